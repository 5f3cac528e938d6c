#pragma once

#include "terminals/J400Firmware.h"
#include "terminals/ZAVJ710_200.h"

// The J710 of firmware 4: the system-monitor block 992, system monitors, network services and the
// port selection of the TARVIK models.
class ZAVJ710_400 : public J400MonitorBlockFirmware<ZAVJ710_200>
{
public:
    std::uint32_t GetModelId() const override { return 36; }
    std::string GetDisplayName() const override { return "J710 V4.00"; }
    ReservedBlockContents GetGraphicBlock992Contents() const override;

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
