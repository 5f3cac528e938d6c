#pragma once

#include "platform/Profile.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

// A test that starts with every hidden-model switch off but the one it names, and leaves the
// settings and the model registry as it found them.
class OneModelSwitchOn : public testing::Test
{
protected:
    explicit OneModelSwitchOn(std::string switchName) : m_switchName(std::move(switchName)) {}

    void SetUp() override
    {
        ResetTestSettings();
        ForgetRememberedModelSwitches();
        Profile::WriteString("General", m_switchName, "Yes");
        GetTerminalModelRegistry().LoadSwitches();
    }
    void TearDown() override
    {
        ResetTestSettings();
        ForgetRememberedModelSwitches();
        GetTerminalModelRegistry().Reset();
    }

private:
    std::string m_switchName;
};
