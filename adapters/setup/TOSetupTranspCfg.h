#pragma once

#include "adapters/core/TOSetupObject.h"

class DSetupTranspCfg;

// The transparent-mode setup adapter of the models with the firmware-4 features. Its three fields
// travel inside the setup record of the family, which calls WriteFields and ReadFields.
class TOSetupTranspCfg : public TOSetupObject
{
public:
    explicit TOSetupTranspCfg(Terminal& owner) : TOSetupObject(owner) {}

    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;

    // Mode 1 (transparent), controller 1, time-out 5 seconds.
    void SetDefaults(DBase& object) override;

    // Appends the mode code (passthrough 1, transparent 0), the controller code (controller 2 1,
    // controller 1 0) and the time-out; 0 when a field did not fit, so that the record holding them
    // is not sent in part.
    int WriteFields(TransferMessage& message, DSetupTranspCfg& config);
    // Reads the three fields back; an empty or missing field keeps its value. Always 1.
    int ReadFields(TransferMessage& message, DSetupTranspCfg& config);
};
