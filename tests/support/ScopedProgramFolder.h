#pragma once

#include "platform/PrivateProfile.h"
#include "tests/support/ScopedTempFolder.h"

#include <filesystem>

// Gives a test a program folder of its own, an empty temporary folder, so that the files it puts
// beside the program meet no other test's; the folder goes and the program's own comes back after.
class ScopedProgramFolder
{
public:
    ScopedProgramFolder() : m_previous(SetProgramFolder(m_folder.Path())) {}
    ~ScopedProgramFolder() { SetProgramFolder(m_previous); }
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

    const std::filesystem::path& Path() const { return m_folder.Path(); }

private:
    const ScopedTempFolder m_folder{"hmi-test-program"};
    std::filesystem::path m_previous;
};
