#pragma once

#include "terminals/TARVIK30_300.h"

// Firmware 4 of the TARVIK 30: a second controller, modem transfer, macros, events, properties,
// languages, the resizable font and scalable symbols; long transfer frames.
class TARVIK30_400 : public TARVIK30_300
{
public:
    std::uint32_t GetModelId() const override { return 111; }
    std::string GetDisplayName() const override { return "TARVIK 30 V4.00"; }
    TransferMessageKind GetTransferMessageKind() const override { return TransferMessageKind::FourK; }
    bool IsIODataTypeAllowed(std::uint32_t) const override { return true; }
    bool IsOption231() const override { return false; }
    bool SupportsSecondController() const override { return true; }
    bool SupportsModemTransfer() const override { return true; }
    bool HasScalableFonts() const override { return true; }
    bool HasScalableSymbols() const override { return true; }
    int GetPortCapabilities(int function, int port) const override { return GetPortCapabilitiesJ3(function, port); }
    std::uint32_t GetTypeForTag(std::string_view tag) const override
    {
        return FindTagType(GetVersion400Tags(), tag).value_or(TARVIK30_300::GetTypeForTag(tag));
    }
    int ValidateFontSize(const FontSize& font) const override { return ValidateResizableFontSize(kFontCells7, font); }
    int ValidateFixedFontSize(const FontSize& font) const override { return ValidateFontCell(kFontCells7, font); }
    int GetFontIndex(const FontSize& font) const override { return GetResizableFontIndex(kFontCells7, font); }
    std::string GetFontName(int index) const override { return GetResizableFontName(kFontCells7, index); }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return FindAdapterVariant(GetVersion400Adapters(), kind).value_or(TARVIK30_300::GetAdapterVariant(kind));
    }
};
