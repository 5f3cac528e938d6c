/*
 * Finds symbols by name and appends copies, refusing a name already in the list.
 */
#include "model/items/DSymbolContainer.h"

#include "model/items/DSymbol.h"

const RuntimeClass DSymbolContainer::kRuntimeClass = {"DSymbolContainer", 0, &DContainer::kRuntimeClass,
                                                      &DSymbolContainer::Create};

DSymbol* DSymbolContainer::FindByName(std::string_view name) const
{
    for (const auto& child : Children())
        if (auto* symbol = static_cast<DSymbol*>(child.get()); symbol->m_name.GetString() == name)
            return symbol;
    return nullptr;
}

DSymbol* DSymbolContainer::AddSymbolCopy(const DSymbol& source)
{
    if (FindByName(source.m_name.GetString()))
        return nullptr;
    auto copy = std::make_unique<DSymbol>();
    copy->CopyFrom(source);
    // The raw pointer is taken before the move empties copy. It is returned only if the list took
    // the symbol, as a refused one is destroyed.
    DSymbol* added = copy.get();
    return AddTail(std::move(copy)) ? added : nullptr;
}
