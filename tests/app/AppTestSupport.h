#pragma once

#include "app/COstWinApp.h"
#include "drivers/DriverScan.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <memory>
#include <string>

// The build's folders, found from the test program's own place (build/tests).
inline std::filesystem::path BuildFolder()
{
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()).parent_path();
}

inline std::string ShippedDriverFolder()
{
    return (BuildFolder() / "drivers").string();
}

// A fresh profile and driver scan for each test, the user's answers recorded.
class AppTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetTestSettings();
        ResetDriverScanState();
    }

    void TearDown() override
    {
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        QCoreApplication::processEvents();
        ResetDriverScanState();
        ResetTestSettings();
    }

    static void RegisterShippedDrivers() { Profile::WriteSharedString("HMI Drivers", "Dir", ShippedDriverFolder()); }

    // Starts the program with the shipped drivers registered and these arguments after its name.
    COstWinApp& StartApp(QStringList arguments = {})
    {
        RegisterShippedDrivers();
        m_app = std::make_unique<COstWinApp>();
        arguments.prepend(QStringLiteral("tarvikdiva"));
        EXPECT_TRUE(m_app->InitInstance(arguments));
        QCoreApplication::processEvents();
        return *m_app;
    }

    bool WasShown(const std::string& text) const
    {
        for (const MessageRequest& message : m_user.Messages())
            if (message.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    RecordingUserInteraction m_user;
    std::unique_ptr<COstWinApp> m_app;
};
