#pragma once

#include "core/DFFont.h"
#include "model/DGrDynamic.h"

// Objects whose size follows from their text: the current model's dynamic-text adapter computes
// width and height from the font, the character count and the frame, and picks the font when the
// object is dragged to a rectangle. Nothing of the size is stored.
class DGrDynText : public DGrDynamic
{
public:
    // Offered and checked by the current model's dynamic-text adapter; without one no size is valid.
    class FontField : public DFFont
    {
    public:
        FontField() = default;
        bool IsAvailable() const override;

    protected:
        int ValidateSize(std::uint32_t width, std::uint32_t height, const std::string& sizeText) const override;
    };

    static const RuntimeClass kRuntimeClass;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    FieldEnumerator GetFieldEnumerator(int level) const override;

    // From the adapter; 0 without a terminal or adapter. The size cannot be set.
    std::int32_t GetWidth() const override;
    std::int32_t GetHeight() const override;
    bool IsTextObject() const override { return true; }
    // The adapter places the object and chooses the font that fits; nothing without one.
    void SetRect(const GrRect& rect) override;
    // The text stays anchored at the first corner, where it was started.
    void SetCorners(const GrPoint& first, const GrPoint& second) override;
    bool GetFont(DFFont& font) const override;
    // Takes the font and refits the object's rectangle to it.
    bool SetFont(const DFFont& font) override;
    bool SetFontNoRefit(const DFFont& font) override;
    bool RefitRect() override;
    // The text's distance from the object's edge as the adapter has it; 0 without one.
    std::int32_t GetTextInsetX() const;
    std::int32_t GetTextInsetY() const;

    // The characters the size is computed for: at least 1 in the kinds.
    virtual std::uint32_t GetCharCount() const { return 1; }
    // The frame value of the kinds that have one.
    virtual std::uint32_t GetFrame() const { return 0; }
    // The text rows the size is computed for; 0 leaves the height of one row.
    virtual std::uint32_t GetRowCount() const { return 1; }

    FontField& GetFontField() { return m_font; }
    const FontField& GetFontField() const { return m_font; }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

protected:
    // The font is the current project's default object font.
    DGrDynText();

private:
    FontField m_font;
};
