#pragma once

#include "adapters/setup/TOSetupObject.h"

class DSetupTranspCfg;

// The transparent-mode setup adapter of the models with the firmware-4 features.
class TOSetupTranspCfg : public TOSetupObject
{
public:
    explicit TOSetupTranspCfg(Terminal& owner) : TOSetupObject(owner) {}

    // Mode 1 (transparent), controller 1, time-out 5 seconds.
    void SetDefaults(DBase& object) override;

    // The configuration travels inside the setup record: these forward to the fields.
    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    // The mode (passthrough 1, transparent 0), the controller (controller 2 1, controller 1 0) and
    // the time-out; 0 when a field did not fit.
    int WriteFields(TransferMessage& message, DSetupTranspCfg& config);
    // The same fields back; an empty or missing field leaves its value. Always 1.
    int ReadFields(TransferMessage& message, DSetupTranspCfg& config);
};
