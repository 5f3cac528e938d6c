#pragma once

#include "tests/app/AppTestSupport.h"
#include "tests/support/ScopedTempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

// A test folder for runs of the program under damaged input: a projects folder holding one good
// project, made afresh for each row.
class HostileRunFolder : public AppTest
{
protected:
    explicit HostileRunFolder(const char* name) : m_folder(name) {}

    // A fresh start for a row: an empty settings folder with the shipped drivers registered, no
    // driver scan yet, and the projects folder holding one good project.
    void Fresh()
    {
        StartAfresh();
        RegisterShippedDrivers();
        std::filesystem::remove_all(Projects());
        std::filesystem::create_directories(Projects());
        std::filesystem::copy_file(std::filesystem::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva",
                                   Projects() / "good.tva");
    }
    std::filesystem::path Projects() const { return m_folder.Path() / "projects"; }

    static void WriteFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    ScopedTempFolder m_folder;
};
