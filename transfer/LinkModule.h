#pragma once

#include "transfer/LinkDevices.h"

#include <string>

// The links module's devices, loaded the first time a link asks for them, never at start: the
// module file beside the program (for the build's other programs, the one the build made). The
// file is checked before anything of it is loaded: it must be a regular file (opened without
// waiting, so a FIFO in its place hangs nothing) whose content is the one the build made, whose
// hash the build records in the program; a module cut short, damaged, replaced or of another build
// would fault the loader or the program. Null when the module cannot be loaded; LinkModuleFailure()
// says why, and the next ask tries again.
LinkDevices* GetLinkDevices();
// Why the module could not be loaded, naming its file and the loader's reason; empty when it was.
const std::u16string& LinkModuleFailure();

// One load of the module file at path, as GetLinkDevices makes it: the devices, or null and why not.
struct LinkModuleLoad
{
    LinkDevices* devices = nullptr;
    std::u16string failure;
};
LinkModuleLoad LoadLinkModule(const std::string& path);
