#pragma once

#include "terminals/J400Firmware.h"
#include "terminals/ZAVJ700_200.h"

// The J700 of firmware 4: the system-monitor block 992, system monitors, network services and the
// port selection of the TARVIK models.
class ZAVJ700_400 : public J400MonitorBlockFirmware<ZAVJ700_200>
{
public:
    std::uint32_t GetModelId() const override { return 32; }
    std::string GetDisplayName() const override { return "J700 V4.00"; }
    ReservedBlockContents GetGraphicBlock992Contents() const override;

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
