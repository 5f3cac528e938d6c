#pragma once

#include "core/TestList.h"
#include "core/Validation.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

#include <cstdint>

// The shipped FX driver, the controller 1 driver of the projects these tests make.
inline DriverSelection FxDriver()
{
    return DriverSelection("FXCPU32", "Orlan FX CPU", "FX2n");
}

// The controller driver a model proposes for its new projects.
inline DriverSelection DefaultDriverOf(std::uint32_t modelId)
{
    const DriverSelectionTexts driver = CreateTerminal(modelId)->GetDefaultDriver();
    return DriverSelection(driver.driverId, driver.protocol, driver.model);
}

// A new graphic block of the project under the number; null when the project cannot make it.
inline DGraphicBlock* NewGraphicBlock(DProject& project, std::uint32_t number = 12)
{
    return dynamic_cast<DGraphicBlock*>(project.Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(number, true));
}

// Projects made as File/New makes them, with the shipped drivers.
class ShippedDriverProjects : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        ClearPendingMessage();
    }
    void TearDown() override
    {
        SetProjectTestActive(false, true);
        DeleteTestList();
    }

    DProject& NewProject(std::uint32_t modelId, const DriverSelection& driver = FxDriver())
    {
        EXPECT_TRUE(m_main.NewProjectFor(modelId, driver));
        return *m_main.GetCurrentProject();
    }

    RecordingUserInteraction m_user;
    DMain m_main;
};
