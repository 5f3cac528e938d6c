#pragma once

#include "core/DContainer.h"
#include "model/items/DItemClass.h"

class DDriverDataExchange;

// The project's controller data exchanges in the user's order.
class DDDXContainer final : public DItemClass<DDDXContainer, DContainer, kTypeDriverDataExchangeContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeDriverDataExchange; }

    using DContainer::GetAt;
    // The entry at a list position; null past the end.
    DDriverDataExchange* GetAt(std::size_t index);
};
