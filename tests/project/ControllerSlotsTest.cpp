/*
 * Checks that a project keeps a driver for controller 2 only if its terminal model supports a
 * second controller. For each model id the test creates a project through DMain with the model's
 * default driver, opens that driver once more and offers it to the slot.
 */
#include "drivers/DriverDll.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

namespace {

DriverSelection DefaultDriverOf(std::uint32_t modelId)
{
    DriverSelectionTexts driver = CreateTerminal(modelId)->GetDefaultDriver();
    return DriverSelection(driver.driverId, driver.protocol, driver.model);
}

class ControllerSlotsTest : public testing::Test
{
protected:
    void SetUp() override { UseShippedDrivers(); }

    RecordingUserInteraction m_user;
    DMain m_main;
};

TEST_F(ControllerSlotsTest, ASecondControllerOnlyWhereTheModelHasOne)
{
    struct Case
    {
        std::uint32_t modelId;
        bool second;
    };
    const Case cases[] = {{87, false}, {111, true}};  // TARVIK 5 V1.00, TARVIK 30 V4.00
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelId);
        ASSERT_TRUE(m_main.NewProjectFor(c.modelId, DefaultDriverOf(c.modelId)));
        DProject& project = *m_main.GetCurrentProject();
        ASSERT_EQ(project.GetTerminal()->SupportsSecondController(), c.second);
        std::unique_ptr<DriverDll> driver = OpenDriverForSelection(DefaultDriverOf(c.modelId), int(c.modelId));
        ASSERT_NE(driver, nullptr);
        // Null comes back for both models, so this result cannot tell a stored driver from a
        // refused one. The slot query that follows does. The driver is moved in and must not be
        // used here afterwards.
        EXPECT_EQ(project.SetControllerDriver(std::move(driver), false, 2), nullptr);  // the slot was empty
        EXPECT_EQ(project.GetSlotDriver(2) != nullptr, c.second);
        EXPECT_EQ(project.SetControllerDriver(nullptr, true, 5), nullptr);  // no such slot
    }
}

} // namespace
