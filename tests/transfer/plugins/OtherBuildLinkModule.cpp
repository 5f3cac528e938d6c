// A links module of another build: a library with the module's entry, but not the file this build
// made.
#include "transfer/LinkDevices.h"

extern "C" __attribute__((visibility("default"))) LinkDevices* TarvikDivaLinkModule()
{
    return nullptr;
}
