/*
 * Holds one process-wide hook; while it is empty, PumpEvents returns at once.
 */
#include "platform/PumpHook.h"

namespace {

std::function<void()>& Hook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void SetPumpHook(std::function<void()> pump)
{
    Hook() = std::move(pump);
}

void PumpEvents()
{
    if (Hook())
        Hook()();
}
