#pragma once

#include "terminals/TARVIK41_420.h"

// The TARVIK 41 in portrait; it shows the display name of the landscape panel.
class TARVIK41PORTRAIT_420 : public TARVIK41_420
{
public:
    std::uint32_t GetModelId() const override { return 134; }
    bool IsPortraitModel() const override { return true; }
};
