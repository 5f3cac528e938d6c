/*
 * Describes a small model as a set of overrides on ZAVJ100_400. Fixed answers are given inline,
 * and those that need a table, a switch or the parent's result are worked out in the source file.
 * A model derived from this one inherits these limits unless it overrides them one by one.
 */
#pragma once

#include "terminals/ModelSwitches.h"
#include "terminals/ZAVJ100_400.h"

// The smallest model: a 16 x 2 character display, 16 kB of project memory, 50 blocks and no
// alarms, index registers or security levels; it speaks short transfer frames.
class ZAVJ50_100 : public ZAVJ100_400
{
public:
    ReservedBlockContents GetSystemBlock990Contents() const override;
    std::string GetFamilyName() const override { return "J50"; }
    std::uint32_t GetModelId() const override { return 9; }
    std::string GetDisplayName() const override { return "J50 V1.00"; }
    // Written differently from the display name, with a small v and one decimal, so neither text
    // can stand in for the other.
    std::string GetSeriesName() const override { return "J50 v1.0"; }
    std::uint32_t GetProjectMemorySize() const override { return 16384; }
    std::uint32_t GetSetupBaseMemory() const override { return 512; }
    // Goes with the block count below: numbers 0 to 49 make 50 blocks, so change both together.
    int GetLastBlockNumber() const override { return 49; }
    int GetMaxBlockCount() const override { return 50; }
    int GetDefaultBaudrate() const override { return 9600; }
    TransferMessageKind GetTransferMessageKind() const override { return TransferMessageKind::J50; }
    bool IsOption5() const override { return true; }
    bool CanReceiveProject() const override { return false; }
    bool CanSetTerminalClock() const override { return false; }
    bool CanStopTransfer() const override { return false; }
    int GetCount12() const override { return 4; }
    bool HasExtendedSendOptions() const override { return false; }
    bool SupportsAutoSwitch() const override { return true; }
    bool SupportsPartialSend() const override { return false; }
    bool SupportsManualSpeed() const override { return true; }
    bool CountsMemorySize() const override { return false; }
    bool IsIODataTypeAllowed(std::uint32_t dataType) const override;
    int GetPortCapabilities(int function, int port) const override;
    int CompareVersionText(std::string_view identity) const override;
    // Names ZAVJ200_100 directly, which skips an override in a class nearer to this one.
    TextFontId GetTextFont(int screenSize, int second, int characterSet) const override
    {
        return ZAVJ200_100::GetTextFont(screenSize, second, characterSet);
    }

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    // An empty span makes loops over the special blocks run zero times, and there is no array to
    // keep alive.
    std::span<const int> GetSpecialBlockNumbers() const override { return {}; }
    // The switch that offers text objects on this model.
    virtual ModelSwitch GetTextObjectSwitch() const;
};
