#pragma once

#include "core/DDataField.h"

#include <cstdint>
#include <string>

// A terminal font: a name ("Standard") and a cell size, kept both as the size text ("8x16") and as
// width and height in pixels. The terminal model judges whether it has the font.
class DFFixedFont : public DDataField
{
public:
    explicit DFFixedFont(const char* keyName = "Font") : DDataField(keyName) {}

    // Stores the size text and reads width and height from "<width>x<height>"; numbers that are
    // not there keep their values.
    virtual void SetSize(std::string_view sizeText);
    virtual int GetSizeCount() const { return 8; }
    const std::string& GetSizeText() const { return m_sizeText; }
    // The size texts offered: "5x5" ... "32x32"; empty past them.
    virtual std::string GetSizeChoice(int index) const;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string_view name) { m_name = name; }
    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    // "Standard" for 0; empty otherwise.
    static std::string GetNameChoice(int index);
    std::uint32_t GetWidthClass() const { return m_width / 8; }
    std::uint32_t GetHeightClass() const { return m_height < 32 ? m_height / 8 : 2; }

    // "<name>,<size text>".
    std::string GetText() const override;
    // The name up to the first comma; after it, up to the next comma, the size.
    void SetText(std::string_view text) override;
    bool IsEqual(const DDataField& other) const override { return GetText() == other.GetText(); }
    void CopyFrom(const DDataField& other) override { SetText(other.GetText()); }
    void Serialize(Archive& archive) override;
    // The terminal's font check (its code goes to the validation message); valid without a terminal.
    bool IsValid() const override;
    // Whether the font would be valid with this size text.
    bool IsValidText(std::string_view sizeText) const override;
    bool IsKindOf(int kind) const override { return kind == kKindFixedFont || DDataField::IsKindOf(kind); }

protected:
    // The current terminal's code for a font of this kind with that size; 0 (valid) without a
    // terminal.
    virtual int ValidateSize(std::uint32_t width, std::uint32_t height, const std::string& sizeText) const;

    std::string m_name = "Standard";
    std::string m_sizeText = "8x8";
    std::uint32_t m_width = 8;
    std::uint32_t m_height = 8;
};

// A font with a style: relief and shadow (the effect, 3 x relief + shadow), italic, underline; on
// terminals with scalable fonts also a free ("Resizable") pixel size.
class DFFont : public DFFixedFont
{
public:
    using DFFixedFont::DFFixedFont;

    int GetSizeCount() const override;
    // Choice 8 is "Resizable".
    std::string GetSizeChoice(int index) const override;

    std::uint32_t GetEffect() const { return m_effect; }
    // 0 none, 1 raised, 2 sunken.
    std::uint32_t GetRelief() const { return m_effect / 3; }
    // Any other value means none; the shadow stays.
    void SetRelief(std::uint32_t relief);
    // 0 none, 3 up, 4 down.
    std::uint32_t GetShadow() const;
    // 3 up, 4 down, any other value none; the relief stays.
    void SetShadow(std::uint32_t shadow);
    bool GetItalic() const { return m_italic != 0; }
    void SetItalic(bool italic) { m_italic = italic ? 1 : 0; }
    bool GetUnderline() const { return m_underline != 0; }
    void SetUnderline(bool underline) { m_underline = underline ? 1 : 0; }
    // One byte: italic 0x80, underline 0x40, effect in bits 0-5.
    std::uint8_t PackStyle() const;
    void UnpackStyle(std::uint8_t style);

    // Whether the size is free: the terminal has scalable fonts and the size text is "Resizable".
    bool IsResizable() const;
    // Stores a pixel size; only a resizable font takes it.
    void SetResizableSize(std::uint32_t width, std::uint32_t height);

    void CopyFrom(const DDataField& other) override;
    void Serialize(Archive& archive) override;
    // "<name>,<width>x<height>"; with scalable fonts followed by ",<resizable>,<effect>,<italic>,
    // <underline>".
    std::optional<std::string> GetTextFormValue() const override;
    bool SetFromTextFormValue(std::string_view value) override;
    // Kind 11 alone: a style font does not count as a fixed font.
    bool IsKindOf(int kind) const override { return kind == kKindFont || DDataField::IsKindOf(kind); }

protected:
    int ValidateSize(std::uint32_t width, std::uint32_t height, const std::string& sizeText) const override;

private:
    static constexpr std::uint32_t kMaxEffect = 8;

    std::uint32_t m_effect = 0;
    std::uint8_t m_italic = 0;
    std::uint8_t m_underline = 0;
};
