// Feeds arbitrary bytes, as a settings file a person edited, to its reader: the text reads back as
// the same bytes, and a value written into it reads back as written, in the text and once more after
// the text is read again.
#include "platform/SettingsFileText.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SettingsFileText file(text);
    if (file.Text() != text)
        __builtin_trap();
    // The first line of the input is the value: any bytes, in a section and under a key of its own.
    const std::string value(text.substr(0, text.find('\n')));
    for (const std::string_view section : {"", "General", "Fuzz section", "Gen\\eral"}) {
        file.Set(section, value, value);
        const std::string written = file.Text();
        if (file.Value(section, value) != value || SettingsFileText(written).Value(section, value) != value ||
            SettingsFileText(written).Text() != written)
            __builtin_trap();
    }
    return 0;
}
