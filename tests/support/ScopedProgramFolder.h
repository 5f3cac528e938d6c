#pragma once

#include "platform/PrivateProfile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Gives a test a program folder of its own, an empty temporary folder, so that the files it puts
// beside the program meet no other test's; the folder goes and the program's own comes back after.
class ScopedProgramFolder
{
public:
    ScopedProgramFolder() : m_folder(MakeFolder()), m_previous(SetProgramFolder(m_folder)) {}
    ~ScopedProgramFolder()
    {
        SetProgramFolder(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

    const std::filesystem::path& Path() const { return m_folder; }

private:
    static std::filesystem::path MakeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "hmi-test-program-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::filesystem::filesystem_error("no temporary program folder", pattern,
                                                    std::error_code(errno, std::generic_category()));
        return pattern;
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
};
