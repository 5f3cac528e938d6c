#pragma once

#include "terminals/GraphicTextGenerations.h"
#include "terminals/ModelTables.h"
#include "terminals/TerminalTypes.h"

#include <span>
#include <string>
#include <string_view>

// The firmware generations that the TARVIK 30 and the TARVIK 60 go through alike. Each generation
// adds its answers to the model it derives from (Base), so each model class keeps one predecessor
// and states only its identity and what is its own.

template <class Base>
class GraphicTextFirmware300 : public Base
{
public:
    bool IsOption9() const override { return true; }
    int GetPortCapabilities(int function, int port) const override
    {
        return this->GetPortCapabilitiesJ2(function, port);
    }

protected:
    std::span<const int> GetSpecialBlockNumbers() const override { return GetVersion300SpecialBlocks(); }
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return FindAdapterVariant(GetVersion300Adapters(), kind).value_or(Base::GetAdapterVariant(kind));
    }
};

template <class Base>
class GraphicTextFirmware400 : public Base
{
public:
    TransferMessageKind GetTransferMessageKind() const override { return TransferMessageKind::FourK; }
    bool IsIODataTypeAllowed(std::uint32_t) const override { return true; }
    bool IsOption231() const override { return false; }
    bool SupportsSecondController() const override { return true; }
    bool SupportsModemTransfer() const override { return true; }
    bool UsesTranspModeService() const override { return true; }
    bool HasScalableFonts() const override { return true; }
    bool HasScalableSymbols() const override { return true; }
    int GetPortCapabilities(int function, int port) const override
    {
        return this->GetPortCapabilitiesJ3(function, port);
    }
    std::uint32_t GetTypeForTag(std::string_view tag) const override
    {
        return FindTagType(GetVersion400Tags(), tag).value_or(Base::GetTypeForTag(tag));
    }
    int ValidateFontSize(const FontSize& font) const override { return ValidateResizableFontSize(kFontCells7, font); }
    int ValidateFixedFontSize(const FontSize& font) const override { return ValidateFontCell(kFontCells7, font); }
    int GetFontIndex(const FontSize& font) const override { return GetResizableFontIndex(kFontCells7, font); }
    std::string GetFontName(int index) const override { return GetResizableFontName(kFontCells7, index); }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return FindAdapterVariant(GetVersion400Adapters(), kind).value_or(Base::GetAdapterVariant(kind));
    }
};

// 4.10 adds the eight fixed font sizes of the text line beside the resizable font.
template <class Base>
class GraphicTextFirmware410 : public Base
{
public:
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
        return FindAdapterVariant(GetVersion410Adapters(), kind).value_or(Base::GetAdapterVariant(kind));
    }
};

// 4.20 adds the internal third controller and the CFET card port.
template <class Base>
class GraphicTextFirmware420 : public Base
{
public:
    bool SupportsThirdController() const override { return true; }
    bool HasPort(int port) const override { return port == kPortCfet ? IsCfetPortOffered() : Base::HasPort(port); }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return FindAdapterVariant(GetVersion420Adapters(), kind).value_or(Base::GetAdapterVariant(kind));
    }
};
