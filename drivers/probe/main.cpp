#include "drivers/DriverProbeRun.h"

// The driver probe: loads each driver plug-in named on its command line once, in this process of
// its own, and reports which came through (DriverProbeRun.h).
int main(int argc, char* argv[])
{
    return RunDriverProbe(argc, argv);
}
