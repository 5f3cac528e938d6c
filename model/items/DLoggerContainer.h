#pragma once

#include "core/DContainer.h"
#include "model/items/DItemClass.h"

// The project's data loggers in the user's order.
class DLoggerContainer final : public DItemClass<DLoggerContainer, DContainer, kTypeLoggerContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeLogger; }
};
