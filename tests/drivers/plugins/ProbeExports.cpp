// Lets the tests see what the program hands to a driver before it initialises.

#include "drivers/DriverInterface.h"

namespace {

uint32_t g_appFlags = 0;

} // namespace

extern "C" {

LD_EXPORT void ld_SetAppFlags(uint32_t flags)
{
    g_appFlags = flags;
}

LD_EXPORT uint32_t test_GetReceivedAppFlags()
{
    return g_appFlags;
}

} // extern "C"
