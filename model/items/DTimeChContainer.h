#pragma once

#include "core/DContainer.h"
#include "model/items/DItemClass.h"

class DTimeChannel;

// The project's time channels in the user's order; a channel is addressed by its position.
class DTimeChContainer final : public DItemClass<DTimeChContainer, DContainer, kTypeTimeChContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeTimeChannel; }

    using DContainer::GetAt;
    // The channel at a list position; null past the end.
    DTimeChannel* GetAt(std::size_t index);
};
