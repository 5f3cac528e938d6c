#pragma once

#include "terminals/TARVIK67_400.h"

// The TARVIK 67 in portrait; it shows the display name of the landscape panel.
class TARVIK67PORTRAIT_400 : public TARVIK67_400
{
public:
    std::uint32_t GetModelId() const override { return 95; }
    bool IsPortraitModel() const override { return true; }
};
