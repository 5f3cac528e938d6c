/*
 * Declares a model as a set of overrides on ZAVJ700_100: fixed answers stand inline, and those
 * drawn from tables or built on the parent's result are in the source file. The protected hooks
 * are overridden again by later models, which call these versions for whatever they leave
 * unchanged.
 */
#pragma once

#include "terminals/ZAVJ700_100.h"

// Adds expansion cards, the OPC object, partial sending and automatic RUN/TRANSFER switching.
class ZAVJ700_110 : public ZAVJ700_100
{
public:
    std::uint32_t GetModelId() const override { return 28; }
    std::string GetDisplayName() const override { return "J700 V1.10"; }
    bool SupportsAutoSwitch() const override { return true; }
    bool IsOption184() const override { return true; }
    bool SupportsPartialSend() const override { return true; }
    bool SupportsManualSpeed() const override { return true; }
    DefaultColors GetDefaultColors() const override;
    std::uint32_t GetTypeForTag(std::string_view tag) const override;
    bool HasPort(int port) const override;
    int GetPortCapabilities(int function, int port) const override;

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
