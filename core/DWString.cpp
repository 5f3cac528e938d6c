/*
 * Keeps a text as 16-bit code units and moves it between its outside forms: a byte string, a
 * binary archive and a text form of hexadecimal groups. Writer and reader mirror each other, so a
 * change to one side needs the same change on the other. Both readers build a local string first
 * and replace the field's text only at the end.
 */
#include "core/DWString.h"

#include "core/Archive.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "platform/TextConversion.h"

#include <algorithm>

namespace {

constexpr std::size_t kGroupWidth = 5;  // four digits and a blank

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool DWString::IsValidWideText(std::u16string_view text) const
{
    const std::size_t maxLength = GetMaxLength();
    if (maxLength == 0 || text.size() <= maxLength)
        return true;
    return GetValidationText(kErrStringTooLong);
}

// The cast is unchecked: the caller must pass another DWString.
bool DWString::IsEqual(const DDataField& other) const
{
    return m_text == static_cast<const DWString&>(other).m_text;
}

void DWString::CopyFrom(const DDataField& other)
{
    m_text = static_cast<const DWString&>(other).m_text;
}

std::string DWString::GetText() const
{
    return Utf16ToAnsi(m_text);
}

void DWString::SetText(std::string_view text)
{
    m_text.clear();
    // Through unsigned char, since a signed char would extend its sign: byte 0xE9 becomes 0x00E9,
    // not 0xFFE9.
    for (char c : text)
        m_text.push_back(char16_t(static_cast<unsigned char>(c)));
}

void DWString::Serialize(Archive& archive)
{
    if (archive.IsStoring()) {
        archive.WriteDWord(std::uint32_t(m_text.size()));
        for (auto unit = m_text.rbegin(); unit != m_text.rend(); ++unit)
            archive.WriteWord(*unit);
        return;
    }
    // Grown unit by unit: a damaged count ends at the end of the input, not in a huge allocation.
    const std::uint32_t count = archive.ReadDWord();
    std::u16string text;
    for (std::uint32_t i = 0; i < count; ++i)
        text.push_back(char16_t(archive.ReadWord()));
    std::ranges::reverse(text);
    m_text = std::move(text);
}

std::optional<std::string> DWString::GetTextFormValue() const
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(m_text.size() * kGroupWidth);
    for (char16_t unit : m_text) {
        for (int shift = 12; shift >= 0; shift -= 4)
            text.push_back(kHex[(unit >> shift) & 0xF]);
        text.push_back(' ');
    }
    return text;
}

bool DWString::WriteText(TextFormFile& file, int repeatIndex) const
{
    return file.WriteWString(GetKeyView(), m_text, repeatIndex);
}

bool DWString::SetFromTextFormValue(std::string_view value)
{
    std::u16string text;
    // The fifth character is skipped unread. "0041 00E9" has groups at 0 and 5 and gives 0x41 and
    // 0xE9; a short last group such as "41" still gives 0x41.
    for (std::size_t start = 0; start < value.size(); start += kGroupWidth) {
        const std::string_view group = value.substr(start, 4);
        std::uint32_t unit = 0;
        std::size_t digits = 0;
        for (; digits < group.size() && HexDigit(group[digits]) >= 0; ++digits)
            unit = unit * 16 + std::uint32_t(HexDigit(group[digits]));
        // Only a group without a leading digit ends the text; "00G1" counts as 0x00 and reading
        // goes on.
        if (digits == 0)
            break;
        text.push_back(char16_t(unit));
    }
    m_text = std::move(text);
    return true;
}
