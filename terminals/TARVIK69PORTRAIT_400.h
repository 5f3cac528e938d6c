#pragma once

#include "terminals/TARVIK69_400.h"

// The TARVIK 69 in portrait; it shows the display name of the landscape panel.
class TARVIK69PORTRAIT_400 : public TARVIK69_400
{
public:
    std::uint32_t GetModelId() const override { return 97; }
    bool IsPortraitModel() const override { return true; }
};
