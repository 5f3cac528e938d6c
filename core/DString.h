#pragma once

#include "core/DDataField.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A text archived as a length-prefixed string. Which code page it holds (ANSI or the terminal's
// OEM page) is its owner's decision.
class DString : public DDataField
{
public:
    explicit DString(const char* keyName, std::size_t maxLength = 0)
        : DDataField(keyName), m_maxLength(std::uint32_t(maxLength))
    {
    }

    const std::string& GetString() const { return m_text; }

    // A copy converted from ANSI to OEM, and from OEM to ANSI.
    std::string GetTextOem() const;
    std::string GetTextAnsi() const;
    // The longest text in bytes that is valid; 0: no limit.
    virtual std::size_t GetMaxLength() const { return m_maxLength; }

    // Upper- or lower-cases the stored text taken as OEM.
    void MakeUpperOem();
    void MakeLowerOem();
    // Converts the stored text in place.
    void ToAnsi();
    void ToOem();

    bool IsEqual(const DDataField& other) const override;
    void CopyFrom(const DDataField& other) override;
    std::string GetText() const final { return m_text; }
    void SetText(std::string_view text) override { m_text = text; }
    void Serialize(Archive& archive) override;
    // Writes the text as it stands; a kind that writes another value overrides both this and
    // GetTextFormValue.
    bool WriteText(TextFormFile& file, int repeatIndex) const override;
    // Longer than GetMaxLength: records "String is too long".
    bool IsValidText(std::string_view text) const override;
    bool IsValid() const override { return IsValidText(m_text); }
    bool IsKindOf(int kind) const override { return kind == kKindString || DDataField::IsKindOf(kind); }

private:
    // The limit first: it fits in the room the field base leaves at its end, a word less for each of
    // the many text fields every object holds.
    std::uint32_t m_maxLength;
    std::string m_text;
};

// A date stamp "YYYYMMDD" in universal time; made with today's date.
class DFTimeStamp : public DString
{
public:
    explicit DFTimeStamp(const char* keyName) : DString(keyName) { SetNow(); }
    // A stamp made at the same time as sameTime: its date without asking the clock again.
    DFTimeStamp(const char* keyName, const DFTimeStamp& sameTime) : DString(keyName) { SetText(sameTime.GetString()); }

    // Stores today's date (UTC).
    void SetNow();
};
