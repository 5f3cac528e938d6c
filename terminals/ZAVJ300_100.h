#pragma once

#include "terminals/ModelTables.h"
#include "terminals/ZAVJ700_120.h"

// The base of the text line: a 240 x 64 monochrome display with a 40 x 8 text grid and a 20 x 4
// large-text grid, six key-field keys along the top edge, the J300 adapters and fonts.
class ZAVJ300_100 : public ZAVJ700_120
{
public:
    ReservedBlockContents GetGraphicBlock990Contents() const override;
    std::string GetFamilyName() const override { return "J300"; }
    std::uint32_t GetModelId() const override { return 16; }
    std::string GetDisplayName() const override { return "J300 V1.00"; }
    std::uint32_t GetProjectMemorySize() const override { return 128000; }
    bool IsTextBlockDefault() const override { return true; }
    bool HasColors() const override { return false; }
    DefaultColors GetDefaultColors() const override { return {.background = 15}; }
    // Two colours again: black is palette index 1.
    int ToDisplayColor(int colorIndex) const override { return Terminal::ToDisplayColor(colorIndex); }
    int FromDisplayColor(int paletteIndex) const override { return Terminal::FromDisplayColor(paletteIndex); }
    int ValidateFrameType(int frameType) const override { return Terminal::ValidateFrameType(frameType); }
    TransferMessageKind GetTransferMessageKind() const override { return TransferMessageKind::J300; }
    std::uint32_t GetTypeForTag(std::string_view tag) const override;
    bool IsDriverSupported(const LegacyDriverIdentity& driver) const override;
    bool GetFunctionKeyRect(int key, ScreenRect& rect, int& group) const override;
    int ValidateFontSize(const FontSize& font) const override;
    int GetFontIndex(const FontSize& font) const override;
    std::string GetFontName(int index) const override;
    TextFontId GetTextFont(int screenSize, int second, int characterSet) const override;

protected:
    // The port answer of the TARVIK text models: the functions' base bits, and the built-in
    // ports, the fieldbus ports and the Ethernet ports of the model where the driver accepts them.
    int GetPortCapabilitiesTarvik(int function, int port) const;
    // Where GetFunctionKeyRect places the block function keys.
    virtual TopEdgeKeyLayout GetTopEdgeKeyLayout() const;

    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override;
};
