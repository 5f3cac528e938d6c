#pragma once

#include "model/items/DItemClass.h"
#include "model/items/DKey.h"
#include "model/items/DNumberedContainer.h"

// Key definitions in ascending key-number order, one per number: the project's global keys, a
// block's local keys or an expansion keyboard's keys.
class DKeyContainer final : public DItemClass<DKeyContainer, DNumberedContainer<DKey>, kTypeKeyContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    DKey* FindKey(std::uint32_t number) { return FindNumber(number); }
    DKey* AddKey(std::uint32_t number) { return AddNumber(number); }
    bool RemoveByNumber(std::uint32_t number) { return RemoveNumber(number); }
    void GetKey(std::uint32_t number, DKey& out) { GetNumbered(number, out); }
    bool SetKey(std::uint32_t number, const DKey& key) { return SetNumbered(number, key); }
};
