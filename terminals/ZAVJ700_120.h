#pragma once

#include "terminals/ZAVJ700_110.h"

// Adds the VR128J card and fieldbus controllers; the last model of the root line.
class ZAVJ700_120 : public ZAVJ700_110
{
public:
    std::uint32_t GetModelId() const override { return 29; }
    std::string GetDisplayName() const override { return "J700 V1.20"; }
    int GetIOReferenceSize() const override { return 6; }
    bool IsDriverSupported(const LegacyDriverIdentity& driver) const override;

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
