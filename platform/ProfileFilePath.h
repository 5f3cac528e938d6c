#pragma once

#include <string>
#include <string_view>

// Per-user settings that name a file or folder (Profile.h): their values are in the system's
// file-name encoding, the bytes the file system has, not ANSI, so that a name in any script, as the
// program or a person wrote it into the settings file, stays whole.
namespace Profile {

std::string GetFilePath(std::string_view section, std::string_view key, std::string_view defaultValue = {});
void WriteFilePath(std::string_view section, std::string_view key, std::string_view path);

} // namespace Profile
