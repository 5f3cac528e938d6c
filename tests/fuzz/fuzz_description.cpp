// Feeds arbitrary text to the text-block description import, as an older block description of any
// quality could arrive, in a project of a text model with the shipped drivers. The block it makes
// must keep its layout and write again.
#include "core/Archive.h"
#include "core/TextFormFile.h"
#include "drivers/DriverSelection.h"
#include "model/blocks/DTextBlock.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DataClasses.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/model/TextBlockTestSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::uint32_t kTextModel = 111;  // text dynamics, function keys and multi-language texts

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv(Profile::kSettingsDirVariable, HMI_FUZZ_SETTINGS_DIR, 0);
    Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
    RegisterDataClasses();
    // The application's settings object lives as long as the process, as in the program; a replay
    // of several targets in one process shares it.
    DMain* const main = GetMain() ? GetMain() : new DMain;
    const DriverSelectionTexts driver = CreateTerminal(kTextModel)->GetDefaultDriver();
    if (!main->NewProjectFor(kTextModel, DriverSelection(driver.driverId, driver.protocol, driver.model)))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TextFormFile file;
    file.OpenText(std::string(reinterpret_cast<const char*>(data), size));
    while (file.NextLine() && !file.IsSection()) {
    }
    DTextBlock block;
    block.ImportDescription(file);
    if (const std::string fault = FindLayoutFault(block); !fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    TextFormFile out;
    out.OpenMemory();
    block.WriteText(out);
    Archive archive;
    archive.WriteObject(&block);
    return 0;
}
