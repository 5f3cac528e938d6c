#pragma once

#include <filesystem>

// A fresh, empty settings folder for this test process (HMI_SETTINGS_DIR points at it, and
// XDG_DATA_HOME at its "data" folder).
std::filesystem::path TestSettingsDir();
// Removes every settings file written so far, so that a test starts from an empty profile.
void ResetTestSettings();
