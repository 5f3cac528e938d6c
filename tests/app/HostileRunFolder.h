#pragma once

#include "tests/app/AppTestSupport.h"
#include "tests/support/ScopedTempFolder.h"

#include <filesystem>
#include <fstream>
#include <set>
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

    // A program of the build as an installation holds it, in a folder of its own: a copy of program
    // under the program's own name, which looks for its files beside itself, with the files the
    // build put beside the program linked in, but for those named in left, which the test puts
    // there or leaves out.
    std::filesystem::path Installation(const std::filesystem::path& program, const std::set<std::string>& left) const
    {
        namespace fs = std::filesystem;
        const fs::path folder = m_folder.Path() / "installed";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path built = HMI_PROGRAM;
        for (const fs::directory_entry& entry : fs::directory_iterator(built.parent_path()))
            if (entry.path() != built && !left.contains(entry.path().filename().string()))
                fs::create_symlink(entry.path(), folder / entry.path().filename());
        fs::copy_file(program, folder / built.filename());
        return folder / built.filename();
    }

    ScopedTempFolder m_folder;
};
