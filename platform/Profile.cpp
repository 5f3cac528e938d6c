#include "platform/Profile.h"
#include "platform/ProfileFilePath.h"

#include "platform/AtomicFile.h"
#include "platform/FilePathText.h"
#include "platform/PrivateProfile.h"
#include "platform/SettingsFileText.h"
#include "platform/TextConversion.h"

#include <QByteArray>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace {

const char* kSharedFileName = "Shared Files.ini";

std::string SettingsDirOverride()
{
    const char* dir = std::getenv(Profile::kSettingsDirVariable);
    return dir && *dir ? std::string(dir) : std::string();
}

std::uint64_t g_generation = 1;

// The settings library files the keys of a plain "[General]" as keys of no section, and its own
// section "General" as "[%General]".
constexpr std::string_view kGeneral = "General";

std::optional<Profile::SettingsKeptInMemory::Writes>& KeptWrites()
{
    static std::optional<Profile::SettingsKeptInMemory::Writes> writes;
    return writes;
}

// Notices about settings files, kept until a handler is there to tell them.
struct SettingsNotices
{
    std::function<void(const std::u16string&)> handler;
    std::vector<std::u16string> pending;
};

SettingsNotices& Notices()
{
    static SettingsNotices notices;
    return notices;
}

void Tell(const std::u16string& text)
{
    if (Notices().handler)
        Notices().handler(text);
    else
        Notices().pending.push_back(text);
}

// What a settings path names when it is there and no regular file (links followed); empty else.
std::string NotARegularFile(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return "a folder";
    if (S_ISFIFO(status.st_mode))
        return "a named pipe";
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return "a device";
    if (S_ISSOCK(status.st_mode))
        return "a socket";
    return "no regular file";
}

// One settings file: its text as last read, and the values written since, which reach the file at
// the next Flush. Names and values are the file's bytes (SettingsFileText.h).
struct SettingsFile
{
    using Entry = std::pair<std::string, std::string>;  // section, key

    std::string path;
    SettingsFileText text;
    std::map<Entry, std::string> written;
    bool passedOver = false;  // it cannot be read: its settings live in memory only
    bool failureTold = false;
};

// The file as it is now; a file not there yet holds nothing.
SettingsFileText ReadSettingsFile(const std::string& path)
{
    try {
        return SettingsFileText(ReadWholeFile(path));
    } catch (const FileError& failure) {
        if (failure.GetCause() != FileError::Cause::NotFound)
            throw;
    }
    return {};
}

void PassOver(SettingsFile& file, const std::string& why)
{
    file.passedOver = true;
    Tell(u"The settings file " + FilePathToUtf16(file.path) + u" " + AnsiToUtf16(why) +
         u": it is passed over, and the program goes on with default settings and does not write it.");
}

// A settings file that is no regular file is never opened: opening a FIFO waits for a writer, and a
// write would put a file in a device's place.
void Open(SettingsFile& file, const std::string& path)
{
    file = SettingsFile();
    file.path = path;
    if (const std::string kind = NotARegularFile(path); !kind.empty()) {
        PassOver(file, "is " + kind + ", not a regular file");
        return;
    }
    try {
        file.text = ReadSettingsFile(path);
    } catch (const FileError& failure) {
        PassOver(file, "cannot be read (" + failure.Reason() + ")");
    }
}

// The plain "[General]" heading of a person's file holds the keys of no section.
std::optional<std::string> ValueIn(const SettingsFile& file, const std::string& section, const std::string& key)
{
    if (const auto found = file.written.find({section, key}); found != file.written.end())
        return found->second;
    std::optional<std::string> value = file.text.Value(section, key);
    if (!value && section == kGeneral)
        value = file.text.Value("", key);
    return value;
}

void Store(SettingsFile& file, const std::string& section, const std::string& key, std::string value)
{
    ++g_generation;
    file.written.insert_or_assign({section, key}, std::move(value));
}

// The file as it is now with the values written since; a value of the section "General" replaces
// the one a person put under a plain "[General]", so each key has one value in the file.
SettingsFileText WithWrittenValues(SettingsFileText text, const SettingsFile& file)
{
    for (const auto& [entry, value] : file.written) {
        text.Set(entry.first, entry.second, value);
        if (entry.first == kGeneral)
            text.Remove("", entry.second);
    }
    return text;
}

// Writes the values written since the last time into the file, through the atomic writer (so its
// owner, permissions and hard links stay), then takes in what other programs changed meanwhile.
// The file is rewritten only for a change: the program writes its settings back at every exit. A
// write that fails leaves the file as it was and is told once; the values stay in memory.
void Sync(SettingsFile& file)
{
    if (file.passedOver)
        return;
    SettingsFileText now;
    try {
        now = ReadSettingsFile(file.path);
    } catch (const FileError& failure) {
        PassOver(file, "cannot be read (" + failure.Reason() + ")");
        return;
    }
    if (file.written.empty()) {
        file.text = std::move(now);
        return;
    }
    SettingsFileText changed = WithWrittenValues(now, file);
    if (const std::string text = changed.Text(); text != now.Text()) {
        try {
            std::error_code ignored;
            fs::create_directories(fs::path(file.path).parent_path(), ignored);
            WriteFileAtomically(file.path, text);
        } catch (const FileError& failure) {
            file.text = std::move(now);
            if (!std::exchange(file.failureTold, true))
                Tell(u"The settings file " + FilePathToUtf16(file.path) + u" cannot be written (" +
                     failure.WideReason() + u"): the settings of this run are not kept in it, and it stays as it was.");
            return;
        }
    }
    file.text = std::move(changed);
    file.written.clear();
}

// The file at path, opened again when the path changed (tests move HMI_SETTINGS_DIR), after the
// values written into the one before reached it.
SettingsFile& Opened(SettingsFile& file, const std::string& path)
{
    if (file.path != path) {
        if (!file.path.empty())
            Sync(file);
        Open(file, path);
    }
    return file;
}

SettingsFile& UserFile()
{
    static SettingsFile file;
    return Opened(file, Profile::UserFilePath());
}

SettingsFile& SharedFile()
{
    static SettingsFile file;
    return Opened(file, Profile::SharedFilePath());
}

std::vector<std::string> KeysOf(const SettingsFile& file, const std::string& section)
{
    std::set<std::string> keys;
    for (const std::string& key : file.text.Keys(section))
        keys.insert(key);
    if (section == kGeneral)
        for (const std::string& key : file.text.Keys(""))
            keys.insert(key);
    for (const auto& [entry, value] : file.written)
        if (entry.first == section)
            keys.insert(entry.second);
    return {keys.begin(), keys.end()};
}

// The two settings files, worked out again only when HMI_SETTINGS_DIR changes: settings are read
// often (model switches on every question), the paths rarely change.
struct SettingsPaths
{
    bool known = false;
    std::string overrideDir;
    std::string user;
    std::string shared;
};

const SettingsPaths& Paths()
{
    static SettingsPaths paths;
    std::string dir = SettingsDirOverride();
    if (paths.known && dir == paths.overrideDir)
        return paths;
    paths.known = true;
    paths.overrideDir = dir;
    ++g_generation;
    const std::string company = Profile::kCompanyFolderWord;
    const std::string userDir =
        dir.empty() ? FilePathFromQt(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) : dir;
    paths.user = (fs::path(userDir) / Profile::kUserFolderWord / (std::string(HMI_APP_TITLE) + ".ini")).string();
    if (!dir.empty()) {
        paths.shared = (fs::path(dir) / company / kSharedFileName).string();
    } else {
        fs::path besideProgram = GetProgramFolder() / company / kSharedFileName;
        std::error_code error;
        paths.shared = fs::exists(besideProgram, error) ? besideProgram.string()
                                                         : (fs::path("/etc/xdg") / company / kSharedFileName).string();
    }
    return paths;
}

// A per-user value as the file holds it (UTF-8 for text, the bytes of a file name); a write kept in
// memory is read as it would be written.
std::optional<std::string> UserValue(std::string_view section, std::string_view key)
{
    if (const auto& kept = KeptWrites())
        if (const auto found = kept->find(std::pair(std::string(section), std::string(key))); found != kept->end())
            return found->second;
    return ValueIn(UserFile(), AnsiToUtf8(section), AnsiToUtf8(key));
}

void StoreUserValue(std::string_view section, std::string_view key, std::string inFile)
{
    if (auto& kept = KeptWrites()) {
        ++g_generation;
        kept->insert_or_assign(std::pair(std::string(section), std::string(key)), std::move(inFile));
        return;
    }
    Store(UserFile(), AnsiToUtf8(section), AnsiToUtf8(key), std::move(inFile));
}

} // namespace

namespace Profile {

std::string UserFilePath()
{
    return Paths().user;
}

std::string SharedFilePath()
{
    return Paths().shared;
}

SettingsKeptInMemory::SettingsKeptInMemory() : m_previous(std::exchange(KeptWrites(), Writes()))
{
    ++g_generation;
}

SettingsKeptInMemory::~SettingsKeptInMemory()
{
    KeptWrites() = std::move(m_previous);
    ++g_generation;
}

std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue)
{
    const std::optional<std::string> value = UserValue(section, key);
    return value ? Utf8ToAnsi(*value) : std::string(defaultValue);
}

std::string GetFilePath(std::string_view section, std::string_view key, std::string_view defaultValue)
{
    return UserValue(section, key).value_or(std::string(defaultValue));
}

int GetInt(std::string_view section, std::string_view key, int defaultValue)
{
    const std::string text = GetString(section, key);
    bool ok = false;
    const int value = QByteArray(text.data(), qsizetype(text.size())).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

void WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    StoreUserValue(section, key, AnsiToUtf8(value));
}

void WriteFilePath(std::string_view section, std::string_view key, std::string_view path)
{
    StoreUserValue(section, key, std::string(path));
}

void WriteInt(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

std::vector<std::string> GetKeys(std::string_view section)
{
    std::vector<std::string> keys;
    for (const std::string& key : KeysOf(UserFile(), AnsiToUtf8(section)))
        keys.push_back(Utf8ToAnsi(key));
    if (const auto& kept = KeptWrites())
        for (const auto& [entry, value] : *kept)
            if (entry.first == section && std::find(keys.begin(), keys.end(), entry.second) == keys.end())
                keys.push_back(entry.second);
    return keys;
}

std::string GetSharedString(std::string_view key, std::string_view value, std::string_view defaultValue)
{
    return ValueIn(SharedFile(), std::string(key), std::string(value)).value_or(std::string(defaultValue));
}

void WriteSharedString(std::string_view key, std::string_view value, std::string_view data)
{
    Store(SharedFile(), std::string(key), std::string(value), std::string(data));
}

std::vector<std::string> GetSharedValueNames(std::string_view key)
{
    return KeysOf(SharedFile(), std::string(key));
}

void Flush()
{
    Sync(UserFile());
    Sync(SharedFile());
    ++g_generation;
}

std::uint64_t Generation()
{
    return g_generation;
}

void SetNoticeHandler(std::function<void(const std::u16string&)> handler)
{
    Notices().handler = std::move(handler);
    if (!Notices().handler)
        return;
    for (const std::u16string& text : std::exchange(Notices().pending, {}))
        Notices().handler(text);
}

} // namespace Profile
