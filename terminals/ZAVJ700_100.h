/*
 * Declares a colour terminal as a layer over ZAV90_110 that also serves as a base for further
 * models. Public overrides answer questions about identity, colours, fonts, keys and addresses,
 * and the protected ones supply the hardware spec and tables behind them. Several overrides form
 * pairs or groups that a derived model has to replace together.
 */
#pragma once

#include "terminals/ZAV90_110.h"

// The first colour model of the J-series: a 320 x 240, 16-colour display with a key box beside it.
class ZAVJ700_100 : public ZAV90_110
{
public:
    std::string GetFamilyName() const override { return "J700"; }
    std::uint32_t GetModelId() const override { return 27; }
    std::string GetDisplayName() const override { return "J700 V1.00"; }
    std::uint32_t GetProjectMemorySize() const override { return 400000; }
    // Also switches on the range check in ValidateColor; a derived model returning false has its
    // colour indexes accepted unchecked.
    bool HasColors() const override { return true; }
    bool IsOption179() const override { return true; }
    bool ChecksTerminalIdentity() const override { return true; }
    bool HasExtendedSendOptions() const override { return true; }
    int GetCount228() const override { return 40; }
    DefaultColors GetDefaultColors() const override;
    // The display shows the 16-colour scale as it is.
    int ToDisplayColor(int colorIndex) const override { return colorIndex; }
    // Must stay the inverse of ToDisplayColor, or a colour would change on its way to the display
    // and back.
    int FromDisplayColor(int paletteIndex) const override { return paletteIndex; }
    std::uint32_t GetTypeForTag(std::string_view tag) const override;
    int ValidateColor(int colorIndex) const override;
    int ValidateSecurityLevel(int level) const override;
    int ValidateFrameType(int frameType) const override;
    // Goes with GetFontIndex and GetFontName: a model with other cells should override all three,
    // or sizes found valid would be looked up in the wrong table.
    int ValidateFontSize(const FontSize& font) const override;
    int ValidateFixedFontSize(const FontSize& font) const override;
    int GetFontIndex(const FontSize& font) const override;
    int GetPromptFontIndex(const FontSize& font) const override;
    std::string GetFontName(int index) const override;
    std::string GetPromptFontName(int index) const override;
    void SelectCodePage(int codePage) const override;
    // The J kits keep no line style of their own.
    void ResetLineStyle() const override {}
    bool GetFunctionKeyRect(int key, ScreenRect& rect, int& group) const override;
    int DecodeIOAddress(std::uint32_t code, IOAddressParts& parts) const override;
    // Shares its bit layout with DecodeIOAddress, so change both or neither.
    std::uint32_t EncodeIOAddress(const IOAddressParts& parts) const override;
    int GetPortCapabilities(int function, int port) const override;
    ReservedBlockContents GetGraphicBlock990Contents() const override;

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    // The caller gets a view, not a copy, so an override must return storage that outlives the
    // call.
    std::span<const int> GetSpecialBlockNumbers() const override;
    std::span<const int> GetGraphicSpecialBlockNumbers() const override;
    std::span<const int> GetBlocksWithoutPrintSignal() const override;
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override;
    // "FS" and "FC" name the plain kinds here.
    bool TagsMarkFilledShapes() const override { return false; }
};
