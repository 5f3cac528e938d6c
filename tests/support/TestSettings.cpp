#include "tests/support/TestSettings.h"

#include "platform/Profile.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path TestSettingsDir()
{
    static const fs::path dir = [] {
        fs::path path = fs::temp_directory_path() / ("hmi-test-settings-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
        ::setenv(Profile::kSettingsDirVariable, path.c_str(), 1);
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
