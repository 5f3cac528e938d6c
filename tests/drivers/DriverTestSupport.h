/*
 * Gives the driver tests their plug-in paths and a fixture that isolates each test. A test copies
 * plug-ins into folders under its own root and registers them in the shared profile, where the
 * next scan finds them.
 */
#pragma once

#include "drivers/DriverDll.h"
#include "drivers/DriverScan.h"
#include "platform/Profile.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// Paths of the built plug-ins.
inline std::string ShippedDriver(const std::string& name)
{
    return (std::filesystem::path(HMI_DRIVER_DIR) / (name + ".so")).string();
}

inline std::string TestPlugin(const std::string& name)
{
    return (std::filesystem::path(HMI_TEST_PLUGIN_DIR) / (name + ".so")).string();
}

// A fresh profile, scan state and temporary driver folders for each test.
class DriverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetTestSettings();
        ResetDriverScanState();
        // Set after the reset, so each test starts from the same flags, under which TestGood
        // passes the brand test.
        SetDriverAppFlags(0x02);
        // The process id separates test processes running side by side, the counter the tests
        // within one.
        m_root = std::filesystem::temp_directory_path() /
                 ("hmi-driver-test-" + std::to_string(::getpid()) + "-" + std::to_string(++s_counter));
        std::filesystem::create_directories(m_root);
    }

    void TearDown() override
    {
        ResetDriverScanState();
        // The resolver outlives the test, so a leftover one would filter later scans.
        SetFamilyLabelResolver({});
        std::filesystem::remove_all(m_root);
        ResetTestSettings();
    }

    // A folder under the test's root.
    std::string Folder(const std::string& name)
    {
        std::filesystem::create_directories(m_root / name);
        return (m_root / name).string();
    }

    // Copies a library into folder under fileName; answers the new path.
    std::string Install(const std::string& library, const std::string& folder, const std::string& fileName)
    {
        const std::string target = folder + "/" + fileName;
        std::filesystem::copy_file(library, target, std::filesystem::copy_options::overwrite_existing);
        return target;
    }

    static void RegisterFolder(const std::string& folder)
    {
        // There is one "Dir" value: a second call replaces the folder.
        Profile::WriteSharedString("HMI Drivers", "Dir", folder);
    }

    static void RegisterLibrary(const std::string& valueName, const std::string& path)
    {
        // valueName must not be "Dir", which would overwrite the folder.
        Profile::WriteSharedString("HMI Drivers", valueName, path);
    }

    // Registers the shipped plug-ins' folder.
    static void RegisterShippedDrivers() { RegisterFolder(HMI_DRIVER_DIR); }

private:
    std::filesystem::path m_root;
    static inline int s_counter = 0;
};
