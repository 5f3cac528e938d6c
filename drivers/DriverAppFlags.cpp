/*
 * Keeps one program-wide flag mask, which DriverDll hands to drivers it starts.
 */
#include "drivers/DriverAppFlags.h"

namespace {
std::uint32_t g_driverAppFlags = kEveryDriverAppFlag;
} // namespace

void SetDriverAppFlags(std::uint32_t flags)
{
    g_driverAppFlags = flags;
}

std::uint32_t DriverAppFlags()
{
    return g_driverAppFlags;
}
