#include "model/items/DItemClass.h"

#include "core/CurrentTerminal.h"

bool HasCurrentAdapter(std::uint32_t typeId)
{
    return CurrentTerminalHasKind(typeId);
}
