#pragma once

#include "core/DFFont.h"
#include "model/DGrDynamic.h"

// Text objects in one of the terminal's fixed fonts: like the dynamic texts, the current model's
// dynamic-text adapter sizes them from the font, the characters, the rows and the frame; nothing of
// the size is stored.
class DGrDynTextFixedFont : public DGrDynamic
{
public:
    // Offered where the model's dynamic-text adapter uses the font; checked by the terminal.
    class FontField : public DFFixedFont
    {
    public:
        FontField() = default;
        bool IsAvailable() const override;
    };

    static const RuntimeClass kRuntimeClass;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    FieldEnumerator GetFieldEnumerator(int level) const override;

    // From the adapter; 0 without a terminal or adapter.
    std::int32_t GetWidth() const override;
    std::int32_t GetHeight() const override;
    bool IsTextObject() const override { return true; }
    // The adapter places the object and chooses the fixed font that fits; nothing without one.
    void SetRect(const GrRect& rect) override;
    // The text stays anchored at the first corner, where it was started.
    void SetCorners(const GrPoint& first, const GrPoint& second) override;
    // Takes the font, re-applies the rectangle and marks the object modified.
    void SetFontAndRefit(const DFFixedFont& font);

    // The characters of a row, at least 1 in the kinds.
    virtual std::uint32_t GetCharCount() const { return 1; }
    virtual std::uint32_t GetFrame() const { return 0; }
    // The rows; 0 leaves the height of one row.
    virtual std::uint32_t GetRowCount() const { return 0; }

    FontField& GetFontField() { return m_font; }
    const FontField& GetFontField() const { return m_font; }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

protected:
    // The font is the current project's default object font.
    DGrDynTextFixedFont();

private:
    FontField m_font;
};
