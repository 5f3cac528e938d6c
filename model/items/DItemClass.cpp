/*
 * Asks the current terminal model, so the answer can change with it.
 */
#include "model/items/DItemClass.h"

#include "project/CurrentTerminal.h"

bool HasCurrentAdapter(std::uint32_t typeId)
{
    return CurrentModelHasKind(typeId);
}
