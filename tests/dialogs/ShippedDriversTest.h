#pragma once

#include "drivers/DriverSelection.h"
#include "project/DMain.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

#include <cstdint>

// A test in an empty profile with the shipped driver plug-ins registered; both go again afterwards.
class ShippedDriversTest : public testing::Test
{
protected:
    void SetUp() override { UseShippedDrivers(); }
    void TearDown() override
    {
        ResetDriverScanState();
        ResetTestSettings();
    }

    // Makes main's current project of the model, with the driver where the model takes it.
    static bool NewProjectFor(DMain& main, std::uint32_t model, const char* driver = "DEMO32")
    {
        return main.NewProjectFor(model, DriverSelection(driver, "", "")) || main.NewProjectFor(model, {});
    }
};
