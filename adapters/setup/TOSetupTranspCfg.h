#pragma once

#include "adapters/setup/TOSetupObject.h"

// The transparent-mode setup adapter of the models with the firmware-4 features.
class TOSetupTranspCfg : public TOSetupObject
{
public:
    explicit TOSetupTranspCfg(Terminal& owner) : TOSetupObject(owner) {}

    // Mode 1 (transparent), controller 1, time-out 5 seconds.
    void SetDefaults(DBase& object) override;
};
