#include "platform/Profile.h"
#include "platform/ProfileFilePath.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The settings notices name files in their own letters; the tests compare them as UTF-8.
std::string Utf8Of(const std::u16string& text)
{
    return QString::fromStdU16String(text).toStdString();
}

class ProfileTest : public testing::Test
{
protected:
    void SetUp() override { ResetTestSettings(); }
};

TEST_F(ProfileTest, FilesAreNamedByBrandAndTitle)
{
    EXPECT_EQ(Profile::UserFilePath(), (TestSettingsDir() / "TARVIK" / "TARVIK DIVA.ini").string());
    EXPECT_EQ(Profile::SharedFilePath(), (TestSettingsDir() / "Quelmarks" / "Shared Files.ini").string());
}

TEST_F(ProfileTest, ValuesRoundTripThroughTheFile)
{
    EXPECT_EQ(Profile::GetString("General", "Terminal", "none"), "none");
    EXPECT_EQ(Profile::GetInt("Settings", "NoSplash", 5), 5);
    Profile::WriteString("Transfer communication", "Port name", "COM1 \xC4");
    Profile::WriteInt("Settings", "Count", -12);
    Profile::Flush();
    EXPECT_TRUE(std::filesystem::exists(Profile::UserFilePath()));
    EXPECT_EQ(Profile::GetString("Transfer communication", "Port name"), "COM1 \xC4");
    EXPECT_EQ(Profile::GetInt("Settings", "Count", 0), -12);
    EXPECT_EQ(Profile::GetInt("Transfer communication", "Port name", 3), 3);  // not a number
    EXPECT_EQ(Profile::GetKeys("Settings"), std::vector<std::string>{"Count"});
}

TEST_F(ProfileTest, SharedFilesAreSeparate)
{
    Profile::WriteSharedString("HMI Drivers", "Dir", "/opt/drivers");
    Profile::WriteSharedString("HMI Drivers", "Extra", "/srv/more");
    Profile::Flush();
    EXPECT_EQ(Profile::GetSharedString("HMI Drivers", "Dir"), "/opt/drivers");
    EXPECT_EQ(Profile::GetSharedValueNames("HMI Drivers").size(), 2u);
    EXPECT_EQ(Profile::GetString("HMI Drivers", "Dir", "-"), "-");
}

// Settings that name files are read as a person writes them into the file, in any script, and come
// back as the file system's bytes; written, they read back the same.
TEST_F(ProfileTest, FileNamesAreReadInAnyScript)
{
    std::filesystem::create_directories(TestSettingsDir() / "Quelmarks");
    std::filesystem::create_directories(TestSettingsDir() / "TARVIK");
    std::ofstream(Profile::SharedFilePath()) << "[HMI Drivers]\nDir=/opt/Привод\nΈξτρα=/srv/Δρ.so\n";
    std::ofstream(Profile::UserFilePath()) << "[General]\nLanguage_DLL=lang-ру.txt\n";
    Profile::Flush();
    EXPECT_EQ(Profile::GetSharedString("HMI Drivers", "Dir"), "/opt/Привод");
    EXPECT_EQ(Profile::GetSharedValueNames("HMI Drivers"), (std::vector<std::string>{"Dir", "Έξτρα"}));
    EXPECT_EQ(Profile::GetSharedString("HMI Drivers", "Έξτρα"), "/srv/Δρ.so");
    EXPECT_EQ(Profile::GetFilePath("General", "Language_DLL"), "lang-ру.txt");

    Profile::WriteSharedString("HMI Drivers", "Dir", "/opt/Драйвер");
    Profile::WriteFilePath("General", "Language_DLL", "lang-ук.txt");
    Profile::Flush();
    EXPECT_EQ(Profile::GetSharedString("HMI Drivers", "Dir"), "/opt/Драйвер");
    EXPECT_EQ(Profile::GetFilePath("General", "Language_DLL"), "lang-ук.txt");
}

// The general section is read under the heading the settings library writes and under the plain
// one a person writes; a write puts the value under the library's heading and takes the plain one
// away, so each key has one value in the file.
TEST_F(ProfileTest, TheGeneralSectionIsReadUnderEitherHeading)
{
    const struct
    {
        const char* name;
        const char* file;
        const char* terminal;
        std::vector<std::string> keys;
        const char* gone;  // no longer in the file after the write
    } rows[] = {
        {"the library's heading", "[%General]\nTerminal=Kessel \xC3\x84\n", "Kessel \xC4", {"Terminal"}, "Kessel"},
        {"a plain heading", "[General]\nTerminal=Kessel \xC3\x84\nMaximized=1\n", "Kessel \xC4",
         {"Maximized", "Terminal"}, "Kessel"},
        {"both: the library's counts", "[General]\nTerminal=old\n[%General]\nTerminal=J900\n", "J900", {"Terminal"},
         "old"},
        {"another section", "[Settings]\nTerminal=J900\n", "", {}, nullptr},
        {"a plain heading holding the value written", "[General]\nTerminal=J700\n", "J700", {"Terminal"},
         "[General]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ResetTestSettings();
        std::filesystem::create_directories(std::filesystem::path(Profile::UserFilePath()).parent_path());
        std::ofstream(Profile::UserFilePath(), std::ios::binary) << row.file;
        Profile::Flush();
        EXPECT_EQ(Profile::GetString("General", "Terminal"), row.terminal);
        EXPECT_EQ(Profile::GetKeys("General"), row.keys);

        Profile::WriteString("General", "Terminal", "J700");
        Profile::Flush();
        EXPECT_EQ(Profile::GetString("General", "Terminal"), "J700");
        const std::string written = ReadFile(Profile::UserFilePath());
        if (row.gone) {
            EXPECT_EQ(written.find(row.gone), std::string::npos) << written;
        }
        EXPECT_EQ(Profile::GetKeys("Settings").size(), row.keys.empty() ? 1u : 0u);
    }
}

ino_t FileNode(const std::string& path)
{
    struct stat status = {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The program writes its settings back at every exit: values the file holds already leave the file
// as it is (not even replaced by an equal copy); one changed value writes it.
TEST_F(ProfileTest, OnlyAChangedValueRewritesTheFile)
{
    const auto writeAll = [](const char* port) {
        Profile::WriteString("General", "Terminal", "J900 \xC4");
        Profile::WriteInt("General", "Maximized", 1);
        Profile::WriteString("Transfer communication", "Port", port);
        Profile::Flush();
    };
    writeAll("COM1");
    const std::string file = ReadFile(Profile::UserFilePath());
    const ino_t node = FileNode(Profile::UserFilePath());
    ASSERT_NE(node, 0u);

    writeAll("COM1");
    EXPECT_EQ(FileNode(Profile::UserFilePath()), node);
    EXPECT_EQ(ReadFile(Profile::UserFilePath()), file);

    writeAll("COM2");
    EXPECT_NE(FileNode(Profile::UserFilePath()), node);
    EXPECT_EQ(Profile::GetString("Transfer communication", "Port"), "COM2");
    EXPECT_EQ(Profile::GetString("General", "Terminal"), "J900 \xC4");
}

// What the file holds is compared, not what the program last saw: a file removed, or changed by
// someone else, since the last write gets the values written again.
TEST_F(ProfileTest, ValuesAreWrittenAgainWhenTheFileChangedMeanwhile)
{
    Profile::WriteString("General", "Terminal", "J900 \xC4");
    Profile::WriteSharedString("HMI Drivers", "Dir", "/opt/drivers");
    Profile::Flush();
    std::filesystem::remove(Profile::UserFilePath());
    std::filesystem::remove(Profile::SharedFilePath());
    Profile::WriteString("General", "Terminal", "J900 \xC4");
    Profile::WriteSharedString("HMI Drivers", "Dir", "/opt/drivers");
    Profile::Flush();
    EXPECT_NE(ReadFile(Profile::UserFilePath()).find("Terminal="), std::string::npos);
    EXPECT_NE(ReadFile(Profile::SharedFilePath()).find("Dir=/opt/drivers"), std::string::npos);

    std::ofstream(Profile::UserFilePath(), std::ios::binary | std::ios::trunc)
        << "[%General]\nTerminal=J700 from another program\n";
    Profile::WriteString("General", "Terminal", "J900 \xC4");
    Profile::Flush();
    EXPECT_EQ(Profile::GetString("General", "Terminal"), "J900 \xC4");
    EXPECT_EQ(ReadFile(Profile::UserFilePath()).find("another"), std::string::npos);
}

// While settings are kept in memory the program reads what it wrote, and the file stays as it was;
// when the scope ends the writes are forgotten.
TEST_F(ProfileTest, SettingsKeptInMemoryNeverReachTheFile)
{
    Profile::WriteString("General", "Terminal", "J900");
    Profile::Flush();
    const std::string file = ReadFile(Profile::UserFilePath());
    {
        Profile::SettingsKeptInMemory kept;
        Profile::WriteString("General", "Terminal", "J700 \xC4");
        Profile::WriteInt("Position", "Frame", 3);
        EXPECT_EQ(Profile::GetString("General", "Terminal"), "J700 \xC4");
        EXPECT_EQ(Profile::GetInt("Position", "Frame", -1), 3);
        EXPECT_EQ(Profile::GetKeys("Position"), std::vector<std::string>{"Frame"});
        Profile::Flush();
        EXPECT_EQ(ReadFile(Profile::UserFilePath()), file);
    }
    EXPECT_EQ(Profile::GetString("General", "Terminal"), "J900");
    EXPECT_EQ(Profile::GetInt("Position", "Frame", -1), -1);
    Profile::Flush();
    EXPECT_EQ(ReadFile(Profile::UserFilePath()), file);
}

// A settings file that cannot be written (here under a file-size limit) stays as it was and is told
// once, however often the program flushes; the values written live on in memory and reach the file
// at the first flush that can write them.
TEST_F(ProfileTest, AWriteThatFailsLeavesTheFileAsItWasAndIsToldOnce)
{
    Profile::WriteString("General", "Terminal", "J900");
    Profile::Flush();
    const std::string file = ReadFile(Profile::UserFilePath());
    std::vector<std::string> told;
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    struct Restore
    {
        rlimit limit;
        void (*handler)(int);
        ~Restore()
        {
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, handler);
            Profile::SetNoticeHandler({});
        }
    } restore{unlimited, std::signal(SIGXFSZ, SIG_IGN)};
    Profile::SetNoticeHandler([&told](const std::u16string& text) { told.push_back(Utf8Of(text)); });
    const rlimit small{16, unlimited.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    Profile::WriteString("Transfer communication", "Port", "COM2 \xC4");
    Profile::Flush();
    Profile::Flush();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);

    EXPECT_EQ(ReadFile(Profile::UserFilePath()), file);
    EXPECT_EQ(told, std::vector<std::string>{"The settings file " + Profile::UserFilePath() +
                                             " cannot be written (File too large): the settings of this run are "
                                             "not kept in it, and it stays as it was."});
    EXPECT_EQ(Profile::GetString("Transfer communication", "Port"), "COM2 \xC4");
    Profile::Flush();
    EXPECT_EQ(ReadFile(Profile::UserFilePath()), file + "\n[Transfer%20communication]\nPort=COM2 \xC3\x84\n");
    EXPECT_EQ(told.size(), 1u);
}

// A settings file that is no regular file (a named pipe, which an open would wait on; a link to a
// device, which a write would replace) is never opened: it is told once, its values are the
// defaults and what the program writes stays in memory, and the file stays what it was.
TEST_F(ProfileTest, ASettingsFileThatIsNoRegularFileIsToldAndPassedOver)
{
    // A folder of Cyrillic letters: the notices must name it as it is, not as "?".
    const std::filesystem::path folder = TestSettingsDir() / "\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";
    const std::filesystem::path user = folder / "TARVIK" / "TARVIK DIVA.ini";
    const std::filesystem::path shared = folder / "Quelmarks" / "Shared Files.ini";
    std::filesystem::create_directories(user.parent_path());
    std::filesystem::create_directories(shared.parent_path());
    ASSERT_EQ(::mkfifo(user.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "pipe", shared);
    std::vector<std::string> told;
    struct Restore
    {
        ~Restore()
        {
            ::setenv(Profile::kSettingsDirVariable, TestSettingsDir().c_str(), 1);
            Profile::SetNoticeHandler({});
        }
    } restore;
    Profile::SetNoticeHandler([&told](const std::u16string& text) { told.push_back(Utf8Of(text)); });
    ::setenv(Profile::kSettingsDirVariable, folder.c_str(), 1);

    EXPECT_EQ(Profile::GetString("Settings", "NoSplash", "default"), "default");
    EXPECT_EQ(Profile::GetSharedString("HMI Drivers", "Dir", "none"), "none");
    Profile::WriteString("Settings", "NoSplash", "Yes");
    Profile::WriteSharedString("HMI Drivers", "Dir", "/opt/drivers");
    Profile::Flush();
    EXPECT_EQ(Profile::GetString("Settings", "NoSplash"), "Yes");

    EXPECT_EQ(told, (std::vector<std::string>{
                        "The settings file " + user.string() + " is a named pipe, not a regular file: it is passed "
                            "over, and the program goes on with default settings and does not write it.",
                        "The settings file " + shared.string() + " is a named pipe, not a regular file: it is passed "
                            "over, and the program goes on with default settings and does not write it."}));
    EXPECT_TRUE(std::filesystem::is_fifo(user));
    EXPECT_TRUE(std::filesystem::is_symlink(shared));
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user.parent_path()), {}), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared.parent_path()), {}), 1);
}

} // namespace
