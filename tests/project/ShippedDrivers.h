#pragma once

#include "drivers/DriverScan.h"
#include "platform/Profile.h"
#include "tests/support/TestSettings.h"

// An empty profile in which the shipped driver plug-ins are registered, as a fresh installation
// has them, so that projects can be made.
inline void UseShippedDrivers()
{
    ResetTestSettings();
    ResetDriverScanState();
    Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
    Profile::Flush();
}
