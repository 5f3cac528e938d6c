#pragma once

#include <vector>

class DBase;

// The objects an object holds outside its fields and children whose texts are still its own (a
// block's key field). The walks over an object's texts (ForEachMultiLangText) take them in after
// its children, so that a copy, a paste or an undo step carries their texts along. The model
// installs the answer; with none installed an object holds none.
using HeldTextObjectsFn = void (*)(DBase& object, std::vector<DBase*>& held);

// Installs the answer (null: none) and returns the one it replaces.
HeldTextObjectsFn InstallHeldTextObjects(HeldTextObjectsFn held);
// Appends the objects that object holds so.
void AppendHeldTextObjects(DBase& object, std::vector<DBase*>& held);
