/*
 * Reads one named section of the older import text line by line and picks numbers out of its
 * texts.
 */
#include "model/LegacySection.h"

#include "core/TextFormFile.h"
#include "platform/TextConversion.h"

int ReadLegacySection(TextFormFile& file, std::string_view name,
                      const std::function<void(std::string_view key, const std::string& value)>& take)
{
    while (!file.IsEnd() && !file.IsSection())
        file.NextLine();
    // On another name the file stays at that section line, so a reader for a different section can
    // try it next.
    if (file.IsEnd() || !AnsiEqualsNoCase(file.GetSectionNameView(), name))
        return 0;
    for (file.NextLine(); !file.IsEnd() && !file.IsSection(); file.NextLine()) {
        const std::optional<std::string> key = file.GetKey();
        std::string value;
        // Lines without a key or a value are passed over, not treated as errors.
        if (key && file.GetValue(value))
            take(*key, value);
    }
    return 1;
}

std::uint32_t FirstNumberIn(std::string_view text)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    while (i < text.size() && !digit(text[i]))
        ++i;
    std::uint32_t number = 0;
    // "F12" skips the F, then gives 1 and 1 * 10 + 2 = 12; "A1B2" stops at the B and gives 1.
    for (; i < text.size() && digit(text[i]); ++i)
        number = number * 10 + std::uint32_t(text[i] - '0');
    return number;
}
