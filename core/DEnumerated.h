#pragma once

#include "core/DDataField.h"

#include <cstdint>
#include <span>
#include <string>

// One choice of an enumeration: its value, the keyword the text form writes, the string-table id
// of its display text (0: none) and a word free for the owning class.
struct EnumEntry
{
    std::uint32_t value;
    const char* keyword;
    std::uint32_t displayStringId;
    std::uint32_t extra = 0;
};

// A class's choice table, in the order the choices are offered.
using EnumArray = std::span<const EnumEntry>;

// A value chosen from a table. Display texts come from the string table each time they are needed,
// so a change of the user-interface language shows at once; only keywords reach files.
class DEnumerated : public DDataField
{
public:
    DEnumerated(const char* keyName, EnumArray choices, std::uint32_t value = 0)
        : DDataField(keyName), m_value(value), m_choices(choices)
    {
    }

    virtual EnumArray GetEnumArray() const { return m_choices; }
    int GetEnumCount() const { return int(GetEnumArray().size()); }
    std::uint32_t SetValue(std::uint32_t n) { return m_value = n; }
    std::uint32_t GetValue() const { return m_value; }
    // The keyword of the current value; empty when no entry has it.
    std::string GetKeyword() const;
    // The display text of the current value in the OEM code page.
    std::string GetTextOem() const;
    // Sets the value of the entry whose keyword equals text exactly; unchanged when none.
    void SetFromKeyword(std::string_view text);
    virtual bool IsChoiceAvailable(std::uint32_t n) const { return n != GetUnavailableChoice(); }
    // A value that is never offered.
    virtual std::uint32_t GetUnavailableChoice() const { return 0; }

    bool IsChoiceSelected(int index) const;
    std::uint32_t GetChoiceExtra(int index) const;
    static std::string DisplayText(const EnumEntry& entry);

    bool IsEqual(const DDataField& other) const override;
    void CopyFrom(const DDataField& other) override;
    std::string GetText() const override;
    // Takes the first entry whose display text matches, letter case ignored.
    void SetText(std::string_view text) override;
    void Serialize(Archive& archive) override;
    bool IsValidText(std::string_view text) const override;
    bool IsValid() const override { return IsChoiceAvailable(m_value); }
    // The keyword; nothing when the value matches no entry.
    std::optional<std::string> GetTextFormValue() const override;
    // Keywords compare exactly; without a match the line is not taken.
    bool SetFromTextFormValue(std::string_view value) override;
    std::optional<std::string> GetChoiceText(int index) const override;
    int GetChoiceCount() const override { return GetEnumCount(); }
    bool IsKindOf(int kind) const override { return kind == kKindEnumerated || DDataField::IsKindOf(kind); }

protected:
    // The display text of an entry as this field shows it; the entry's string by default.
    virtual std::string EntryText(const EnumEntry& entry) const { return DisplayText(entry); }

private:
    const EnumEntry* FindValue(std::uint32_t value) const;

    std::uint32_t m_value;  // first: it fits in the room the field base leaves at its end
    EnumArray m_choices;
};

// The parity of a serial port: None, Odd, Even.
class DFParity : public DEnumerated
{
public:
    DFParity();
    bool IsKindOf(int kind) const override { return kind == kKindParity || DEnumerated::IsKindOf(kind); }
};

// The line pattern: Solid, Dashed.
class DFPattern : public DEnumerated
{
public:
    DFPattern();
    bool IsKindOf(int kind) const override { return kind == kKindPattern || DEnumerated::IsKindOf(kind); }
};
