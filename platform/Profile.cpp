#include "platform/Profile.h"
#include "platform/ProfileFilePath.h"

#include "platform/FilePathText.h"
#include "platform/PrivateProfile.h"
#include "platform/TextConversion.h"

#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

const char* kSharedFileName = "Shared Files.ini";

std::string SettingsDirOverride()
{
    const char* dir = std::getenv(Profile::kSettingsDirVariable);
    return dir && *dir ? std::string(dir) : std::string();
}

QString ToQt(std::string_view ansi)
{
    return QString::fromStdU16String(AnsiToUtf16(ansi));
}

std::string FromQt(const QString& text)
{
    return Utf16ToAnsi(text.toStdU16String());
}

std::uint64_t g_generation = 1;

QString Entry(std::string_view section, std::string_view key)
{
    return ToQt(section) + QLatin1Char('/') + ToQt(key);
}

// The shared keys hold file and folder names: their value names and values are in the system's
// file-name encoding, so that a folder named in any script is found as it is spelt.
QString SharedEntry(std::string_view key, std::string_view value)
{
    return FilePathToQt(key) + QLatin1Char('/') + FilePathToQt(value);
}

// The settings library files the keys of a plain "[General]" as keys of no section, and its own
// section "General" as "[%General]".
constexpr std::string_view kGeneral = "General";

std::optional<Profile::SettingsKeptInMemory::Writes>& KeptWrites()
{
    static std::optional<Profile::SettingsKeptInMemory::Writes> writes;
    return writes;
}

QVariant ValueIn(QSettings& settings, std::string_view section, std::string_view key)
{
    QVariant value = settings.value(Entry(section, key));
    if (!value.isValid() && section == kGeneral)
        value = settings.value(ToQt(key));
    return value;
}

// One QSettings per file, reopened when the file's path changes (tests move HMI_SETTINGS_DIR).
struct OpenSettings
{
    std::string path;
    std::unique_ptr<QSettings> settings;
    bool changed = false;     // a value was stored since the file was last synced
    bool passedOver = false;  // the path names no regular file: its settings live in memory only
};

// Notices about settings files, kept until a handler is there to tell them.
struct SettingsNotices
{
    std::function<void(const std::string&)> handler;
    std::vector<std::string> pending;
};

SettingsNotices& Notices()
{
    static SettingsNotices notices;
    return notices;
}

void Tell(const std::string& text)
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

// A settings file that is no regular file is never opened: opening a FIFO waits for a writer, and a
// write would put a file in a device's place. Its settings are kept in memory under a path below it,
// which can be neither read nor made (a name inside a file); a folder can hold that path, so the
// folder itself is named, which the settings library can neither read nor write as a file.
void Open(OpenSettings& open, const std::string& path)
{
    const std::string kind = NotARegularFile(path);
    open.passedOver = !kind.empty();
    QString file = FilePathToQt(path);
    if (open.passedOver) {
        Tell("The settings file " + FilePathToAnsi(path) + " is " + kind +
             ", not a regular file: it is passed over, and the program goes on with default settings "
             "and does not write it.");
        if (kind != "a folder")
            file += QStringLiteral("/passed-over.ini");
    }
    open.settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    open.path = path;
    open.changed = false;
}

OpenSettings& SettingsFor(const std::string& path, OpenSettings& open)
{
    if (!open.settings || open.path != path) {
        if (open.settings && !open.passedOver)
            open.settings->sync();
        Open(open, path);
    }
    return open;
}

OpenSettings& UserFile()
{
    static OpenSettings open;
    return SettingsFor(Profile::UserFilePath(), open);
}

OpenSettings& SharedFile()
{
    static OpenSettings open;
    return SettingsFor(Profile::SharedFilePath(), open);
}

QSettings& UserSettings()
{
    return *UserFile().settings;
}

QSettings& SharedSettings()
{
    return *SharedFile().settings;
}

void Sync(OpenSettings& open)
{
    if (!open.passedOver)
        open.settings->sync();
    open.changed = false;
}

// Stores value under entry; plainKey, when not empty, is the same value's key under a plain
// "[General]", which the write replaces.
void StoreIn(OpenSettings& open, const QString& entry, const QString& value, const QString& plainKey = {})
{
    ++g_generation;
    QSettings& settings = *open.settings;
    // The program writes its settings back at every exit: while nothing else is to be written, a
    // value the file holds already is not stored again, so the file is rewritten (and synced to
    // disk) only for a change. The file is read again first if it changed or went away meanwhile.
    const bool compares = !open.changed;
    if (compares && !open.passedOver)
        settings.sync();
    // One value a key: the write replaces the one a person put under a plain "[General]".
    const bool dropsPlainKey =
        !plainKey.isEmpty() && settings.contains(plainKey) && !settings.childGroups().contains(plainKey);
    if (const QVariant stored = settings.value(entry); compares && !dropsPlainKey
                                                       && stored.typeId() == QMetaType::QString
                                                       && stored.toString() == value)
        return;
    open.changed = true;
    settings.setValue(entry, value);
    if (dropsPlainKey)
        settings.remove(plainKey);
}

std::vector<std::string> KeysOf(QSettings& settings, std::string_view group)
{
    std::set<std::string> keys;
    settings.beginGroup(ToQt(group));
    for (const QString& key : settings.childKeys())
        keys.insert(FromQt(key));
    settings.endGroup();
    if (group == kGeneral)
        for (const QString& key : settings.childKeys())
            keys.insert(FromQt(key));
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

// A per-user value, read as text by fromQt; a write kept in memory is read as it was written.
std::string UserValue(std::string_view section, std::string_view key, std::string_view defaultValue,
                      std::string (*fromQt)(const QString&))
{
    if (const auto& kept = KeptWrites())
        if (const auto found = kept->find(std::pair(std::string(section), std::string(key))); found != kept->end())
            return found->second;
    QVariant value = ValueIn(UserSettings(), section, key);
    return value.isValid() ? fromQt(value.toString()) : std::string(defaultValue);
}

void StoreUserValue(std::string_view section, std::string_view key, std::string_view value,
                    QString (*toQt)(std::string_view))
{
    if (auto& kept = KeptWrites()) {
        ++g_generation;
        kept->insert_or_assign(std::pair(std::string(section), std::string(key)), std::string(value));
        return;
    }
    StoreIn(UserFile(), Entry(section, key), toQt(value), section == kGeneral ? ToQt(key) : QString());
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
    return UserValue(section, key, defaultValue, &FromQt);
}

std::string GetFilePath(std::string_view section, std::string_view key, std::string_view defaultValue)
{
    return UserValue(section, key, defaultValue, &FilePathFromQt);
}

int GetInt(std::string_view section, std::string_view key, int defaultValue)
{
    bool ok = false;
    int value = ToQt(GetString(section, key)).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

void WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    StoreUserValue(section, key, value, &ToQt);
}

void WriteFilePath(std::string_view section, std::string_view key, std::string_view path)
{
    StoreUserValue(section, key, path, &FilePathToQt);
}

void WriteInt(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

std::vector<std::string> GetKeys(std::string_view section)
{
    std::vector<std::string> keys = KeysOf(UserSettings(), section);
    if (const auto& kept = KeptWrites())
        for (const auto& [entry, value] : *kept)
            if (entry.first == section && std::find(keys.begin(), keys.end(), entry.second) == keys.end())
                keys.push_back(entry.second);
    return keys;
}

std::string GetSharedString(std::string_view key, std::string_view value, std::string_view defaultValue)
{
    QVariant data = SharedSettings().value(SharedEntry(key, value));
    return data.isValid() ? FilePathFromQt(data.toString()) : std::string(defaultValue);
}

void WriteSharedString(std::string_view key, std::string_view value, std::string_view data)
{
    StoreIn(SharedFile(), SharedEntry(key, value), FilePathToQt(data));
}

std::vector<std::string> GetSharedValueNames(std::string_view key)
{
    QSettings& settings = SharedSettings();
    settings.beginGroup(FilePathToQt(key));
    std::vector<std::string> names;
    for (const QString& name : settings.childKeys())
        names.push_back(FilePathFromQt(name));
    settings.endGroup();
    std::sort(names.begin(), names.end());
    return names;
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

void SetNoticeHandler(std::function<void(const std::string&)> handler)
{
    Notices().handler = std::move(handler);
    if (!Notices().handler)
        return;
    for (const std::string& text : std::exchange(Notices().pending, {}))
        Notices().handler(text);
}

} // namespace Profile
