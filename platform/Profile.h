#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The program's settings, kept in INI files in place of the system registry.
//
// The per-user file lives under the XDG config folder as "<brand word>/<application title>.ini".
// The machine-wide "Shared Files" keys (driver and font folders) live in "<company word>/Shared
// Files.ini": beside the program when the build registered them there, else in the system XDG folder.
// HMI_SETTINGS_DIR, when set, points both files into that folder instead; tests use it.
// Texts are ANSI (code page 1252) as everywhere in the core, but for the shared file names below.
// A section "General" is read whether the file heads it "[%General]", as the settings library writes
// it, or "[General]", as a person editing the file writes it; a write puts the value under the first.
// The files' form is SettingsFileText's: a write changes only the lines of the values it changes.
//
// Values written reach the file at the next Flush (the program flushes when it is idle and at its
// exit) through the atomic writer: the file keeps its owner, permissions and hard links, and one
// that cannot be written (a full disk, a file-size limit, an owner this process cannot give it)
// stays as it was, which is told once (SetNoticeHandler) while the values live on in memory.
namespace Profile {

inline constexpr const char* kSettingsDirVariable = "HMI_SETTINGS_DIR";
// This build's folder words: the application's settings folder and the company's shared one.
inline constexpr const char* kUserFolderWord = "TARVIK";
inline constexpr const char* kCompanyFolderWord = "Quelmarks";

std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue = {});
int GetInt(std::string_view section, std::string_view key, int defaultValue);
void WriteString(std::string_view section, std::string_view key, std::string_view value);
void WriteInt(std::string_view section, std::string_view key, int value);
// Every value name of a section of the per-user file.
std::vector<std::string> GetKeys(std::string_view section);

// The machine-wide keys under the company's "Shared Files" key, such as "HMI Drivers"/"Dir". They
// hold file and folder names: value names and values are in the system's file-name encoding (the
// bytes the file system has), not ANSI, so that a name in any script stays whole.
std::string GetSharedString(std::string_view key, std::string_view value, std::string_view defaultValue = {});
void WriteSharedString(std::string_view key, std::string_view value, std::string_view data);
std::vector<std::string> GetSharedValueNames(std::string_view key);

std::string UserFilePath();
std::string SharedFilePath();

// While one lives, writes to the per-user settings stay in this process: reads see them, the file
// never does, and they are forgotten when it goes. A run from the command line works so, and leaves
// the user's settings as they were.
class SettingsKeptInMemory
{
public:
    // The writes kept, by section and key.
    using Writes = std::map<std::pair<std::string, std::string>, std::string>;

    SettingsKeptInMemory();
    ~SettingsKeptInMemory();
    SettingsKeptInMemory(const SettingsKeptInMemory&) = delete;
    SettingsKeptInMemory& operator=(const SettingsKeptInMemory&) = delete;

private:
    std::optional<Writes> m_previous;  // those of an enclosing one, back when this one goes
};

// Writes the values written since into the files, where they change them, and takes in what other
// programs changed in the files meanwhile.
void Flush();

// A number that changes whenever a value may have changed: on every write, every Flush and when
// the settings folder moves. Answers worked out from profile values stay valid while it stays
// the same, so they can be held instead of read again on every question.
std::uint64_t Generation();

// Where notices about the settings files go (a settings file that is no regular file is passed
// over, and said so); those from before a handler was set are told when one is set. An empty
// handler keeps them until the next.
void SetNoticeHandler(std::function<void(const std::u16string&)> handler);

} // namespace Profile
