/*
 * Keeps one installed function pointer, null at first; each append asks it to add to the list, and
 * without one the list stays unchanged.
 */
#include "core/HeldTextObjects.h"

namespace {

HeldTextObjectsFn& Installed()
{
    static HeldTextObjectsFn held = nullptr;
    return held;
}

} // namespace

HeldTextObjectsFn InstallHeldTextObjects(HeldTextObjectsFn held)
{
    const HeldTextObjectsFn previous = Installed();
    Installed() = held;
    return previous;
}

void AppendHeldTextObjects(DBase& object, std::vector<DBase*>& held)
{
    if (const HeldTextObjectsFn answer = Installed())
        answer(object, held);
}
