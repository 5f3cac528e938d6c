#pragma once

#include "terminals/TARVIK30_400.h"

// Firmware 4.10 of the TARVIK 30: the expansion keyboard, the 4.10 graphic text objects and the
// eight fixed font sizes of the text line beside the resizable font.
class TARVIK30_410 : public TARVIK30_400
{
public:
    std::uint32_t GetModelId() const override { return 117; }
    std::string GetDisplayName() const override { return "TARVIK 30 V4.10"; }
    int ValidateFontSize(const FontSize& font) const override { return ValidateResizableFontSize(kFontCells8, font); }
    int ValidateFixedFontSize(const FontSize& font) const override { return ValidateFontCell(kFontCells8, font); }
    int GetFontIndex(const FontSize& font) const override { return GetResizableFontIndex(kFontCells8, font); }
    int GetPromptFontIndex(const FontSize& font) const override
    {
        return FindFontCell(kFontCells8, font.width, font.height).value_or(1);
    }
    std::string GetFontName(int index) const override { return GetResizableFontName(kFontCells8, index); }
    std::string GetPromptFontName(int index) const override { return FontCellName(kFontCells8, index); }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return FindAdapterVariant(GetVersion410Adapters(), kind).value_or(TARVIK30_400::GetAdapterVariant(kind));
    }
};
