/*
 * Makes a project for one model with that model's default driver, then compares the size its setup
 * reports with a sum built from the loaded controller drivers and the project's own terminal. The
 * driver plug-ins must be registered before the project is made, because its controller driver
 * comes from them.
 */
#include "core/ProjectServices.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverSelection.h"
#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/adapters/SetupMemoryCosts.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

namespace {

// A new project's setup takes its size from the model's setup adapter, with the driver's
// configuration strings.
TEST(SetupMemorySizeProjectTest, ANewProjectsSetupHasTheModelsSize)
{
    UseShippedDrivers();
    RecordingUserInteraction user;
    DMain main;
    constexpr std::uint32_t kTarvik5 = 87;
    const DriverSelectionTexts driver = CreateTerminal(kTarvik5)->GetDefaultDriver();
    ASSERT_TRUE(main.NewProjectFor(kTarvik5, DriverSelection(driver.driverId, driver.protocol, driver.model)));
    DProject& project = *main.GetCurrentProject();
    DSetup* setup = GetProjectSetup();
    ASSERT_NE(setup, nullptr);
    std::uint32_t strings = 0;
    // A controller whose driver is no DriverDll adds nothing. Each configuration string counts 4,
    // so three strings would add 12 to the expected size.
    for (unsigned controller : {1u, 2u})
        if (auto* dll = dynamic_cast<DriverDll*>(GetControllerDriver(controller)))
            strings += 4u * dll->GetNoOfConfigurationStrings();
    setup->RecalcSize();
    EXPECT_EQ(setup->GetSize(), 512 + strings + 1 + 5 + UncomparedCosts(*project.GetTerminal(), *setup));
}

} // namespace
