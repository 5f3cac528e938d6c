/*
 * Passes an item type's adapter question to the current model's lookup.
 */
#include "model/DItemClass.h"

#include "terminals/CurrentTerminal.h"

bool HasCurrentAdapter(std::uint32_t typeId)
{
    return CurrentModelHasKind(typeId);
}
