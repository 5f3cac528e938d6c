#pragma once

#include "core/DContainer.h"
#include "model/items/DItemClass.h"

#include <string_view>

class DSymbol;

// The project's symbol library in insertion order; graphic objects refer to symbols by name.
class DSymbolContainer final : public DItemClass<DSymbolContainer, DContainer, kTypeSymbolContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeSymbol; }

    // The first symbol of that name (exact compare); null when none.
    DSymbol* FindByName(std::string_view name) const;
    // A copy of the source appended; null when a symbol of its name exists or the list refuses it.
    DSymbol* AddSymbolCopy(const DSymbol& source);
};
