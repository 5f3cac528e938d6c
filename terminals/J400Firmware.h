#pragma once

#include "core/ObjectTypeIds.h"
#include "terminals/ModelTables.h"
#include "terminals/PortEnvironment.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalTypes.h"

#include <array>
#include <span>
#include <string_view>

// What firmware 4 brings to each J-series graphic line (J700, J900, J710): the TCP/IP command
// prompt, 18-byte I/O references, the FX CPU default driver with every driver accepted and
// downloaded, I/O as text, automatic RUN/TRANSFER switching by default and the expansion ports of
// firmware 4.
template <class Base>
class J400Firmware : public Base
{
public:
    int GetIOReferenceSize() const override { return 18; }
    DriverSelectionTexts GetDefaultDriver() const override { return {"FXCPU32", "Orlan FX CPU", "OrlanFXn"}; }
    bool IsDriverSupported(const LegacyDriverIdentity&) const override { return true; }
    bool SupportsDriverDownload() const override { return true; }
    bool WritesIOAsText() const override { return true; }
    bool GetAutoSwitchDefault() const override { return true; }
    bool IsLaterGeneration() const override { return true; }
    bool HasPort(int port) const override { return HasFirmware400Port(port); }
    int GetPortCapabilities(int function, int port) const override
    {
        return this->GetPortCapabilitiesJ(function, port);
    }
    // The tag compares ignoring letter case.
    std::uint32_t GetTypeForTag(std::string_view tag) const override
    {
        static constexpr std::array<TagRow, 1> tags = {{{"CP", kTypeGrTCPIPCmdPrompt}}};
        return FindTagTypeIgnoringCase(tags, tag).value_or(Base::GetTypeForTag(tag));
    }
};

// Firmware 4 of the J700 and J710: block 992 becomes the graphic system-monitor block, and system
// monitors get their tag (compared ignoring letter case).
template <class Base>
class J400MonitorBlockFirmware : public J400Firmware<Base>
{
public:
    std::uint32_t GetTypeForTag(std::string_view tag) const override
    {
        static constexpr std::array<TagRow, 1> tags = {{{"SN", kTypeGrSysMonitor}}};
        return FindTagTypeIgnoringCase(tags, tag).value_or(J400Firmware<Base>::GetTypeForTag(tag));
    }

protected:
    std::span<const int> GetSpecialBlockNumbers() const override
    {
        static constexpr std::array blocks = {Terminal::GetBlockNo997(), Terminal::GetBlockNo990(),
                                              Terminal::GetBlockNo991(), Terminal::GetBlockNo992()};
        return blocks;
    }
    std::span<const int> GetGraphicSpecialBlockNumbers() const override
    {
        static constexpr std::array blocks = {Terminal::GetBlockNo990(), Terminal::GetBlockNo992()};
        return blocks;
    }
};
