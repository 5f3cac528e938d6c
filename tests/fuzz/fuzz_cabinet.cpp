// Feeds arbitrary bytes, as a driver cabinet downloaded from the update address, to the unpacking
// of driver updates, and checks that nothing is written outside the three folders it fills: the
// program's "manual" and "demo" folders and the driver folder.
#include "drivers/DriverCabinet.h"
#include "tests/fuzz/FuzzFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzFolder folder;
    const fs::path cabinet = folder.File("update.cab", data, size);
    const fs::path program = folder.Path() / "program";
    const fs::path drivers = folder.Path() / "drivers";
    std::string error;
    UnpackDriverCabinet(cabinet.string(), {program.string(), drivers.string(), ".tva"}, error);

    for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
        const fs::path parent = entry.path().parent_path();
        if (entry.path() == cabinet || entry.path() == program || entry.path() == drivers ||
            parent == drivers || parent == program / "manual" || parent == program / "demo" ||
            (entry.is_directory() && parent == program))
            continue;
        std::fprintf(stderr, "written outside the targets: %s\n", entry.path().c_str());
        std::abort();
    }
    return 0;
}
