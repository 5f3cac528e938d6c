// Lets the tests see what the program hands to a driver before it initialises. TEST_FAULT_UNDER_APP_FLAGS
// makes the driver fault when it is handed those flags.

#include "drivers/DriverInterface.h"

#include <csignal>

namespace {

uint32_t g_appFlags = 0;

} // namespace

extern "C" {

LD_EXPORT void ld_SetAppFlags(uint32_t flags)
{
#ifdef TEST_FAULT_UNDER_APP_FLAGS
    // A driver that faults under one brand's flags only.
    if (flags == TEST_FAULT_UNDER_APP_FLAGS)
        std::raise(SIGSEGV);
#endif
    g_appFlags = flags;
}

LD_EXPORT uint32_t test_GetReceivedAppFlags()
{
    return g_appFlags;
}

} // extern "C"
