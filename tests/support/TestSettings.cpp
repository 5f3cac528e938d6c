#include "tests/support/TestSettings.h"

#include "platform/Profile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char kFolderPrefix[] = "hmi-test-settings-";

// A test process that was killed (a time-out, an interrupted run) could not remove its folder: the
// next run removes the folders of processes that no longer exist.
void RemoveFoldersOfEndedRuns(const fs::path& temp)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(temp, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kFolderPrefix))
            continue;
        const std::string digits = name.substr(sizeof kFolderPrefix - 1);
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), error);
    }
}

}  // namespace

fs::path TestSettingsDir()
{
    static const fs::path dir = [] {
        RemoveFoldersOfEndedRuns(fs::temp_directory_path());
        fs::path path = fs::temp_directory_path() / (kFolderPrefix + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
        ::setenv(Profile::kSettingsDirVariable, path.c_str(), 1);
        // The files the user makes go to the user's data folder: the test's own, too.
        ::setenv("XDG_DATA_HOME", (path / "data").c_str(), 1);
        return path;
    }();
    return dir;
}

void ResetTestSettings()
{
    Profile::Flush();
    for (const auto& entry : fs::directory_iterator(TestSettingsDir()))
        fs::remove_all(entry.path());
    Profile::Flush();
}
