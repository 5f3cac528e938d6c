#pragma once

#include "core/DFFont.h"
#include "model/DGrDynamic.h"

// Free-size objects that carry a font (bars, meters, trends, diagrams). Whether the font applies
// and which font texts pass is up to the current model's font adapter for these objects; without
// one the font is unavailable and no text passes.
class DGrDynFontFreeSize : public DGrDynFreeSize
{
public:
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

    FontField& GetFontField() { return m_font; }
    const FontField& GetFontField() const { return m_font; }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

protected:
    using DGrDynFreeSize::DGrDynFreeSize;

private:
    FontField m_font;
};
