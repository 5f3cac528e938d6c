#pragma once

#include "drivers/DriverSelection.h"
#include "model/DSetupClock.h"
#include "model/ProjectAccessors.h"
#include "platform/Clock.h"
#include "project/DMain.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

// Registers the shipped driver plug-ins before the project's DMain is made.
struct ShippedDriversInstalled
{
    ShippedDriversInstalled() { UseShippedDrivers(); }
};

// A project of a graphic model made as File/New makes it, with the clock pictures a test chooses.
class GraphicProject : ShippedDriversInstalled
{
public:
    GraphicProject(const char* datePicture, const char* timePicture)
    {
        const std::uint32_t id = GetTerminalModelRegistry().FindModelId("TARVIK30_400");
        const DriverSelectionTexts driver = CreateTerminal(id)->GetDefaultDriver();
        EXPECT_TRUE(m_main.NewProjectFor(id, DriverSelection(driver.driverId, driver.protocol, driver.model)));
        DSetupClock* clock = GetSetupClock();
        EXPECT_NE(clock, nullptr);
        if (clock) {
            clock->m_dateFormat.SetText(datePicture);
            clock->m_timeFormat.SetText(timePicture);
        }
    }
    ~GraphicProject()
    {
        m_main.SetCurrentProject(nullptr);
        Clock::ResetLocalTime();
        ResetTestSettings();
    }

private:
    DMain m_main;
};
