#pragma once

#include "terminals/GraphicTextGenerations.h"
#include "terminals/ModelTables.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalTypes.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The firmware generations that the models of a line go through alike. Each generation adds its
// answers to the model it derives from (Base), so each model class keeps one predecessor and states
// only its identity and what is its own. Line holds the generation's adapter variants and fonts.

template <class Base, const FirmwareLine& Line = kGraphicTextLine>
class GraphicTextFirmware300 : public Base
{
public:
    bool IsOption9() const override { return true; }
    int GetPortCapabilities(int function, int port) const override
    {
        return this->GetPortCapabilitiesJ2(function, port);
    }

protected:
    // 993 is created as a system block; nothing fills it.
    std::span<const int> GetSpecialBlockNumbers() const override
    {
        static const std::vector<int> blocks = WithBlock(Base::GetSpecialBlockNumbers(), Terminal::GetBlockNo993());
        return blocks;
    }
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return FindFirmwareVariant(Line.v300, kind).value_or(Base::GetAdapterVariant(kind));
    }
};

template <class Base, const FirmwareLine& Line = kGraphicTextLine>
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
    // Every colour of the display.
    int GetMaxColorIndex() const override { return Terminal::GetMaxColorIndex(); }
    int GetPortCapabilities(int function, int port) const override
    {
        return this->GetPortCapabilitiesJ3(function, port);
    }
    std::uint32_t GetTypeForTag(std::string_view tag) const override
    {
        return FindTagType(GetVersion400Tags(), tag).value_or(Base::GetTypeForTag(tag));
    }
    int ValidateFontSize(const FontSize& font) const override { return ValidateResizableFontSize(Line.fonts400, font); }
    int ValidateFixedFontSize(const FontSize& font) const override { return ValidateFontCell(Line.fonts400, font); }
    int GetFontIndex(const FontSize& font) const override
    {
        return GetResizableFontIndex(Line.fonts400, Line.resizableFontIndex, font);
    }
    std::string GetFontName(int index) const override
    {
        return GetResizableFontName(Line.fonts400, Line.resizableFontIndex, index);
    }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return FindFirmwareVariant(Line.v400, kind).value_or(Base::GetAdapterVariant(kind));
    }
};

// 4.10 lets the user switch automatic RUN/TRANSFER switching off, and takes the line's 4.10 font
// sizes beside the resizable font.
template <class Base, const FirmwareLine& Line = kGraphicTextLine>
class GraphicTextFirmware410 : public Base
{
public:
    bool IsAutoSwitchForced() const override { return false; }
    bool SupportsAutoSwitch() const override { return true; }
    int ValidateFontSize(const FontSize& font) const override { return ValidateResizableFontSize(Line.fonts410, font); }
    int ValidateFixedFontSize(const FontSize& font) const override { return ValidateFontCell(Line.fonts410, font); }
    int GetFontIndex(const FontSize& font) const override
    {
        return GetResizableFontIndex(Line.fonts410, Line.resizableFontIndex, font);
    }
    int GetPromptFontIndex(const FontSize& font) const override
    {
        return FindFontCell(Line.fonts410, font.width, font.height).value_or(1);
    }
    std::string GetFontName(int index) const override
    {
        return GetResizableFontName(Line.fonts410, Line.resizableFontIndex, index);
    }
    std::string GetPromptFontName(int index) const override { return FontCellName(Line.fonts410, index); }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return FindFirmwareVariant(Line.v410, kind).value_or(Base::GetAdapterVariant(kind));
    }
};

// 4.20 adds the internal third controller and the CFET card port.
template <class Base, const FirmwareLine& Line = kGraphicTextLine>
class GraphicTextFirmware420 : public Base
{
public:
    bool SupportsThirdController() const override { return true; }
    bool HasPort(int port) const override { return port == kPortCfet ? IsCfetPortOffered() : Base::HasPort(port); }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return FindFirmwareVariant(Line.v420, kind).value_or(Base::GetAdapterVariant(kind));
    }
};
