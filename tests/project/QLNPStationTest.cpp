/*
 * Checks how a station prefix is split off an address, judged against a controller's port and
 * joined back on. The splitter is called on its own, while the fixture's tests need a current
 * project: IsValidStationText and ComposeStationAddress take just a controller number, and their
 * answers change with the port roles set in that project.
 */
#include "drivers/DriverSelection.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "platform/RecordingUserInteraction.h"
#include "project/CQLNPStation.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

namespace {

TEST(QLNPStation, PrefixedNamesSplitAtTheFirstGreaterThanSign)
{
    struct Case
    {
        const char* text;
        bool prefixed;
        const char* name;
        const char* prefix;
    };
    const Case cases[] = {
        {"12>M5", true, "M5", "12"},
        {"a>b>c", true, "b>c", "a"},
        {"M5", false, "M5", "unchanged"},
        {">M5", true, "M5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string name;
        // The row without a sign must leave this text as it is, while ">M5" must overwrite it with
        // an empty prefix.
        std::string prefix = "unchanged";
        EXPECT_EQ(SplitPrefixedName(c.text, &name, &prefix), c.prefixed);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(prefix, c.prefix);
    }
    // Both outputs are optional; null pointers still give the yes or no.
    EXPECT_TRUE(SplitPrefixedName("1>D0", nullptr, nullptr));
}

class QLNPProjectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        constexpr std::uint32_t kTarvik30 = 111;
        DriverSelectionTexts driver = CreateTerminal(kTarvik30)->GetDefaultDriver();
        // A fatal failure here also skips the test body, which would otherwise work on a null
        // m_project.
        ASSERT_TRUE(m_main.NewProjectFor(kTarvik30, DriverSelection(driver.driverId, driver.protocol, driver.model)));
        m_project = m_main.GetCurrentProject();
    }

    // Controller 1's or 2's port role.
    DPortSel::PortField& ControllerPort(int controller)
    {
        // The result refers to the role inside the live project, so SetPort on it changes what the
        // station checks see.
        for (DPortSel::PortField& role : m_project->Get<DSetup>(DProject::kSetup)->GetPortSel().m_roles)
            if (std::string_view(role.GetKeyName()) == (controller == 1 ? "PLCPort" : "PLC2Port"))
                return role;
        throw std::logic_error("no port role");
    }

    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
};

TEST_F(QLNPProjectTest, StationZeroIsTheControllersOwnPort)
{
    struct Case
    {
        const char* prefix;
        std::uint32_t controller;
        std::uint32_t port1;
        std::uint32_t port2;
        bool valid;
    };
    // Station 0 holds for controller 1 on port 2 and for controller 2 on port 3, but for neither
    // on port 1. Controller 8 is accepted with both roles on port 1.
    const Case cases[] = {
        {"0", 1, 2, 1, true},   {"0", 1, 1, 2, false}, {"0", 2, 1, 3, true}, {"0", 2, 2, 1, false},
        {"0", 8, 1, 1, true},   {"x", 1, 2, 2, false}, {"-1", 1, 2, 2, false},
        // Stations above 0 are server entries of a QLNP client, which this project has not.
        {"3", 1, 2, 2, false},  {"17", 1, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + " on controller " + std::to_string(c.controller));
        // The rows share one project, so both ports are set in each pass; otherwise a row would
        // inherit its predecessor's.
        ControllerPort(1).SetPort(c.port1);
        ControllerPort(2).SetPort(c.port2);
        EXPECT_EQ(IsValidStationText(c.prefix, c.controller), c.valid);
        std::string result;
        EXPECT_EQ(ComposeStationAddress(c.prefix, "D100", result, c.controller), c.valid);
        if (c.valid) {
            EXPECT_EQ(result, std::string(c.prefix) + ">D100");
        }
    }
}

TEST_F(QLNPProjectTest, AnAddressGetsOneStationAtMostAndNoDefaultWithoutTheClient)
{
    // Port 2 makes station 0 valid for controller 1, so the refusals below come from the address:
    // one already has a station, the other is empty.
    ControllerPort(1).SetPort(2);
    std::string result = "kept";
    EXPECT_FALSE(ComposeStationAddress("0", "1>D100", result, 1));
    EXPECT_FALSE(ComposeStationAddress("0", "", result, 1));
    EXPECT_EQ(result, "kept");

    // A default station stored in the project is not enough to have one handed out.
    m_project->m_defaultQlnpStation.SetValue(3);
    std::uint32_t station = 0;
    EXPECT_FALSE(GetDefaultStation(station));
    EXPECT_FALSE(CQLNPStation().AddDefaultStation("D100", result, 1));
    EXPECT_EQ(result, "kept");
}

} // namespace
