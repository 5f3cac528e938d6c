#pragma once

#include "core/ObjectAdapter.h"

#include <typeinfo>

// The rules interface Rules that an adapter implements beside ObjectAdapter; null without an
// adapter or when it implements no such rules. The drawing and measuring of objects ask for their
// rules at every step, so the last answer is kept with the adapter's address and class: an adapter
// of the same class at the same address has its rules at the same place, whatever became of the
// adapter first seen there. All on the user-interface thread.
template <class Rules>
const Rules* AdapterRules(const ObjectAdapter* adapter)
{
    static const ObjectAdapter* lastAdapter = nullptr;
    static const std::type_info* lastClass = nullptr;
    static const Rules* lastRules = nullptr;
    if (!adapter)
        return nullptr;
    const std::type_info& adapterClass = typeid(*adapter);
    if (adapter != lastAdapter || &adapterClass != lastClass) {
        lastRules = dynamic_cast<const Rules*>(adapter);
        lastAdapter = adapter;
        lastClass = &adapterClass;
    }
    return lastRules;
}

// The same for an adapter whose rules are called through non-const members (a key's rules).
template <class Rules>
Rules* ChangeableAdapterRules(ObjectAdapter* adapter)
{
    return const_cast<Rules*>(AdapterRules<Rules>(static_cast<const ObjectAdapter*>(adapter)));
}
