#pragma once

#include "drivers/DriverSelection.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DataClasses.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

// The shipped plug-ins stay mapped: a project that changes its driver loads and unloads one, which
// would otherwise cost the mapping anew for every input.
inline void KeepShippedDriversMapped()
{
    for (const auto& entry : std::filesystem::directory_iterator(HMI_DRIVER_DIR))
        if (entry.path().extension() == ".so")
            ::dlopen(entry.path().c_str(), RTLD_NOW | RTLD_NODELETE);
}

// A target's start: its own settings folder, the shipped drivers, the data classes, and a new
// project of the model with the model's default driver as the current project. The application's
// settings object lives as long as the process, as in the program; a replay of several targets in
// one process shares it.
inline void StartFuzzProject(std::uint32_t modelId)
{
    ::setenv(Profile::kSettingsDirVariable, HMI_FUZZ_SETTINGS_DIR, 0);
    Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
    RegisterDataClasses();
    DMain* const main = GetMain() ? GetMain() : new DMain;
    const DriverSelectionTexts driver = CreateTerminal(modelId)->GetDefaultDriver();
    if (!main->NewProjectFor(modelId, DriverSelection(driver.driverId, driver.protocol, driver.model)))
        std::abort();
}
