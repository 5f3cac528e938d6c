#pragma once

#include <functional>
#include <string>
#include <vector>

class DDataField;
class DGrObject;
class DGraphicBlock;
class DSymbol;
class DSymbolContainer;

// Library symbols travel with copied graphic objects: a copied block or selection carries copies of
// the project symbols its objects name, and a paste merges them into the target project's library.

// The fields naming library symbols that an object's kind carries, in the order they are carried:
// a static symbol and a touch key one, a digital symbol off then on, a multi symbol as many
// entries as the model's multi-symbol adapter takes.
std::vector<DDataField*> SymbolNameFields(DGrObject& object);

// The block's objects with the members of its groups in place of the groups.
std::vector<DGrObject*> LeafObjectsOf(DGraphicBlock& block);

// Adds to the block a copy of the project symbol of that name, unless the name is empty, the
// terminal has a built-in symbol of that name or the block carries one already.
void AddSymbolCopyToBlock(DGraphicBlock& block, const std::string& name);

// Adds to a graphic block copies of all project symbols its objects name; 0.
int CollectBlockSymbols(DGraphicBlock& block);

// Moves the symbols a pasted graphic block carries into the library and out of the block. A carried
// symbol whose picture differs from the library's symbol of that name comes in under a name of its
// own, and the block's objects follow the new name. added is told of each symbol put into the
// library; 0.
int MergeCarriedSymbols(DGraphicBlock& block, DSymbolContainer* library,
                        const std::function<void(DSymbol&)>& added = {});
