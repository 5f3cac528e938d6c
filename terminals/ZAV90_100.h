#pragma once

#include "terminals/ZAV50_300.h"

// The first graphic model: a 240 x 128 monochrome display with graphic blocks and LEDs.
class ZAV90_100 : public ZAV50_300
{
public:
    std::string GetFamilyName() const override { return "90"; }
    std::uint32_t GetModelId() const override { return 7; }
    std::uint32_t GetProjectMemorySize() const override { return 110000; }
    bool IsTextBlockDefault() const override { return false; }
    bool IsOption51() const override { return true; }
    bool IsOption179() const override { return false; }
    TransferMessageKind GetTransferMessageKind() const override { return TransferMessageKind::Zav90; }
    std::uint32_t GetTypeForTag(std::string_view tag) const override;
    bool GetFunctionKeyRect(int key, ScreenRect& rect, int& group) const override;
    int GetFontIndex(const FontSize& font) const override;
    std::string GetFontName(int index) const override;
    TextFontId GetTextFont(int screenSize, int second, int characterSet) const override;
    CharacterSetFontId GetCharacterSetFont(int characterSet) const override;
    // The base kit's glyph sets: those of code page 850 for 850, those of 437 for any other.
    void SelectCodePage(int codePage) const override;
    // The base kit's solid dash pattern.
    void ResetLineStyle() const override;

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const int> GetSpecialBlockNumbers() const override;
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override;
    bool TagsMarkFilledShapes() const override { return true; }
};
