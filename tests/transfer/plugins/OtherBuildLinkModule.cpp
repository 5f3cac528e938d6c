// A links module of another build: its entry gives a stamp that no program of this build carries.
#include "transfer/LinkDevices.h"

extern "C" __attribute__((visibility("default"))) const LinkModuleEntry* TarvikDivaLinkModule()
{
    static const LinkModuleEntry entry{"0.9.0 0123456789abcdef", nullptr};
    return &entry;
}
