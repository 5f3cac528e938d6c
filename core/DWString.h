#pragma once

#include "core/DDataField.h"

#include <cstddef>
#include <string>

// A 16-bit text. Its display text is the text converted to ANSI; its text form writes every code
// unit as four hexadecimal digits and a blank, so any text survives a file.
class DWString : public DDataField
{
public:
    explicit DWString(const char* keyName, std::size_t maxLength = 0) : DDataField(keyName), m_maxLength(maxLength) {}

    const std::u16string& GetWideText() const { return m_text; }
    void SetWideText(std::u16string_view text) { m_text = text; }
    // Longer than GetMaxLength: records "String is too long".
    bool IsValidWideText(std::u16string_view text) const;
    // The longest text in code units that is valid; 0: no limit.
    virtual std::size_t GetMaxLength() const { return m_maxLength; }

    bool IsEqual(const DDataField& other) const override;
    void CopyFrom(const DDataField& other) override;
    std::string GetText() const override;
    // Each byte becomes the code unit of the same value.
    void SetText(std::string_view text) override;
    // Code units are stored from the last to the first.
    void Serialize(Archive& archive) override;
    bool IsValid() const override { return IsValidWideText(m_text); }
    std::optional<std::string> GetTextFormValue() const override;
    // The same groups, put straight into the file's buffer.
    bool WriteText(TextFormFile& file, int repeatIndex) const override;
    // Reads groups of four hexadecimal digits five characters apart, up to the first that does
    // not parse.
    bool SetFromTextFormValue(std::string_view value) override;
    bool IsKindOf(int kind) const override { return kind == kKindWString || DDataField::IsKindOf(kind); }

private:
    std::u16string m_text;
    std::size_t m_maxLength;
};

class DFTextW : public DWString
{
public:
    using DWString::DWString;
    bool IsKindOf(int kind) const override { return kind == kKindTextW || DWString::IsKindOf(kind); }
};
