/*
 * Maps a number to and from the entries of a choice table. The text form uses an entry's keyword,
 * the user interface its display text, and the archive the bare number. Lookups go through the
 * virtual GetEnumArray, so a class that returns another table changes them all at once. A number
 * without an entry is kept, but it shows as empty text and writes no text-form line.
 */
#include "core/DEnumerated.h"

#include "core/Archive.h"
#include "core/StringTable.h"
#include "platform/TextConversion.h"

namespace {

constexpr std::size_t kMaxKeywordLength = 79;  // the text-form reader's keyword buffer

constexpr EnumEntry kParityChoices[] = {
    {1, "None", 11403},
    {2, "Odd", 11404},
    {3, "Even", 11405},
};

constexpr EnumEntry kPatternChoices[] = {
    {1, "Solid", 11000},
    {2, "Dashed", 11001},
};

} // namespace

std::string DEnumerated::DisplayText(const EnumEntry& entry)
{
    return entry.displayStringId != 0 ? LoadResString(entry.displayStringId) : std::string();
}

// The first entry with the value wins. The pointer leads into the table behind the span, so it is
// good for as long as that table exists.
const EnumEntry* DEnumerated::FindValue(std::uint32_t value) const
{
    for (const EnumEntry& entry : GetEnumArray())
        if (entry.value == value)
            return &entry;
    return nullptr;
}

std::string DEnumerated::GetKeyword() const
{
    const EnumEntry* entry = FindValue(m_value);
    return entry ? entry->keyword : std::string();
}

std::string DEnumerated::GetTextOem() const
{
    return AnsiToOem(GetText());
}

void DEnumerated::SetFromKeyword(std::string_view text)
{
    for (const EnumEntry& entry : GetEnumArray())
        if (text == entry.keyword) {
            m_value = entry.value;
            return;
        }
}

bool DEnumerated::IsChoiceSelected(int index) const
{
    const EnumArray choices = GetEnumArray();
    // The bounds come first because a span's index operator checks nothing. The index is a place
    // in the table, not a value: in the parity table index 0 holds value 1.
    return index >= 0 && index < int(choices.size()) && choices[index].value == m_value;
}

std::uint32_t DEnumerated::GetChoiceExtra(int index) const
{
    const EnumArray choices = GetEnumArray();
    return index >= 0 && index < int(choices.size()) ? choices[index].extra : 0;
}

bool DEnumerated::IsEqual(const DDataField& other) const
{
    // The cast is unchecked, so other has to be an enumerated field. Only the numbers are
    // compared: parity None and pattern Solid, both 1, would count as equal.
    return m_value == static_cast<const DEnumerated&>(other).GetValue();
}

void DEnumerated::CopyFrom(const DDataField& other)
{
    m_value = static_cast<const DEnumerated&>(other).GetValue();
}

std::string DEnumerated::GetText() const
{
    const EnumEntry* entry = FindValue(m_value);
    return entry ? EntryText(*entry) : std::string();
}

void DEnumerated::SetText(std::string_view text)
{
    for (const EnumEntry& entry : GetEnumArray())
        if (AnsiEqualsNoCase(EntryText(entry), text)) {
            m_value = entry.value;
            return;
        }
}

void DEnumerated::Serialize(Archive& archive)
{
    // The archive holds 16 bits, so table values have to stay within 65535; 65537 would come back
    // as 1.
    if (archive.IsStoring())
        archive.WriteWord(std::uint16_t(m_value));
    else
        m_value = archive.ReadWord();
}

bool DEnumerated::IsValidText(std::string_view text) const
{
    // Stricter than SetText, which also takes an entry that is not available.
    for (const EnumEntry& entry : GetEnumArray())
        if (IsChoiceAvailable(entry.value) && AnsiEqualsNoCase(EntryText(entry), text))
            return true;
    return false;
}

std::optional<std::string> DEnumerated::GetTextFormValue() const
{
    const EnumEntry* entry = FindValue(m_value);
    return entry ? std::optional<std::string>(entry->keyword) : std::nullopt;
}

bool DEnumerated::SetFromTextFormValue(std::string_view value)
{
    // The value is cut to 79 characters before comparing, so a longer keyword in a table could not
    // match.
    const std::string_view keyword = value.substr(0, kMaxKeywordLength);
    for (const EnumEntry& entry : GetEnumArray())
        if (keyword == entry.keyword) {
            m_value = entry.value;
            return true;
        }
    return false;
}

std::optional<std::string> DEnumerated::GetChoiceText(int index) const
{
    const EnumArray choices = GetEnumArray();
    if (index < 0 || index >= int(choices.size()))
        return std::nullopt;
    return EntryText(choices[index]);
}

// Starts at 1 because 0 has no entry here and is the default unavailable choice: such a field
// would be invalid and write no line.
DFParity::DFParity() : DEnumerated("Parity", kParityChoices, 1)
{
}

DFPattern::DFPattern() : DEnumerated("Pattern", kPatternChoices, 1)
{
}
