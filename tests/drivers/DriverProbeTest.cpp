#include "tests/drivers/DriverTestSupport.h"

#include "drivers/DriverDll.h"
#include "drivers/DriverProbe.h"
#include "drivers/DriverVerdictCache.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The probe's cache file: what it writes reads back the same; lines that do not read as a verdict
// are passed over, and a file of another form holds no verdict at all.
TEST(DriverVerdictCache, ReadsBackWhatItWritesAndPassesOverTheRest)
{
    using Stamp = DriverVerdictCache::FileStamp;
    DriverVerdictCache written;
    written.Set("/opt/drivers/DEMO32.so", {812344, 1718000000123456789}, DriverVerdict::Driver);
    written.Set("/opt/Treiber \xC4/Dead.so", {60000, -5}, DriverVerdict::Failed);
    written.Set("/opt/drivers/junk.so", {13, 0}, DriverVerdict::NoDriver);
    written.Set("/opt/two\nlines.so", {1, 1}, DriverVerdict::Driver);  // cannot be written as a line
    const DriverVerdictCache read = DriverVerdictCache::Parse(written.Format());
    EXPECT_EQ(read.Size(), 3u);
    EXPECT_EQ(read.Format(), written.Format());
    EXPECT_EQ(read.Find("/opt/drivers/DEMO32.so", {812344, 1718000000123456789}), DriverVerdict::Driver);
    EXPECT_EQ(read.Find("/opt/Treiber \xC4/Dead.so", {60000, -5}), DriverVerdict::Failed);
    EXPECT_EQ(read.Find("/opt/drivers/junk.so", {13, 0}), DriverVerdict::NoDriver);
    // Another size or time is another file.
    EXPECT_EQ(read.Find("/opt/drivers/DEMO32.so", {812345, 1718000000123456789}), std::nullopt);
    EXPECT_EQ(read.Find("/opt/drivers/DEMO32.so", {812344, 1718000000123456788}), std::nullopt);

    const struct
    {
        const char* name;
        std::string text;
        std::size_t verdicts;
    } rows[] = {
        {"lines that are no verdicts",
         "driver-probe-verdicts 1\npassed 1 2 /a.so\ndriver 1 /b.so\ndriver x 2 /c.so\ndriver 1 2 \ndriver 1 2 /d.so\n",
         1},
        {"another form", "driver-probe-verdicts 2\ndriver 1 2 /d.so\n", 0},
        {"no form line", "driver 1 2 /d.so\n", 0},
        {"a form line with a carriage return", "driver-probe-verdicts 1\r\ndriver 1 2 /d.so\n", 0},
        {"nothing", "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DriverVerdictCache::Parse(row.text).Size(), row.verdicts);
    }
    EXPECT_EQ(DriverVerdictCache::Parse(rows[0].text).Find("/d.so", Stamp{1, 2}), DriverVerdict::Driver);
}

class DriverProbeTest : public DriverTest
{
protected:
    // The verdicts as the cache file in the settings folder holds them.
    static DriverVerdictCache CacheFile()
    {
        return DriverVerdictCache::Parse(
            ReadFile(fs::path(Profile::UserFilePath()).parent_path() / "driver-probe-verdicts.txt"));
    }
};

// Each plug-in is loaded once in the probe before this process loads it: a driver starts there, a
// file that is no library comes through without starting, and a plug-in of full length damaged
// inside kills the probe and fails, without harm to this process; the plug-ins after it are still
// judged, a scan tells the failed one once, and the verdicts are kept in the cache file.
TEST_F(DriverProbeTest, APlugInThatKillsTheProbeFailsAndTheOthersAreStillJudged)
{
    const std::string folder = Folder("drivers");
    std::string dead = ReadFile(ShippedDriver("DEMO32"));
    std::fill(dead.begin() + 60000, dead.end(), '\0');
    const std::string first = Install(TestPlugin("TestGood"), folder, "First.so");
    std::ofstream(folder + "/Junk.so") << "not a library";
    std::ofstream(folder + "/Dead.so", std::ios::binary) << dead;
    const std::string last = Install(TestPlugin("TestJSeriesOnly"), folder, "Last.so");
    RegisterFolder(folder);
    const struct
    {
        std::string path;
        DriverVerdict verdict;
    } rows[] = {
        {folder + "/Dead.so", DriverVerdict::Failed},
        {first, DriverVerdict::Driver},
        {folder + "/Junk.so", DriverVerdict::NoDriver},
        {last, DriverVerdict::Driver},
    };

    RecordingUserInteraction user;
    std::vector<std::string> list;
    EXPECT_EQ(ScanDriverDlls(list, 0), 2);
    EXPECT_EQ(list, (std::vector<std::string>{first, last}));
    std::vector<std::string> told;
    for (const MessageRequest& message : user.Messages())
        told.push_back(message.text.substr(0, message.text.find(". ")));
    EXPECT_EQ(told, (std::vector<std::string>{"Failed to load driver " + folder + "/Dead.so",
                                              "Failed to load driver " + folder + "/Junk.so"}));
    const DriverVerdictCache kept = CacheFile();
    EXPECT_EQ(kept.Size(), std::size(rows));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(DriverProbeVerdict(row.path), row.verdict);
        EXPECT_EQ(PassedDriverProbe(row.path), row.verdict != DriverVerdict::Failed);
        struct stat status {};
        ASSERT_EQ(::stat(row.path.c_str(), &status), 0);
        EXPECT_EQ(kept.Find(row.path, {std::uint64_t(status.st_size),
                                       std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec}),
                  row.verdict);
    }
    EXPECT_FALSE(DriverDll(folder + "/Dead.so").IsOk());
}

// A verdict stands for the file as it was: a process that starts afresh takes it from the cache
// file without loading the plug-in again, and a file written anew is loaded again.
TEST_F(DriverProbeTest, AVerdictIsKeptForAFileOfTheSameSizeAndTime)
{
    const std::string plugIn = Install(TestPlugin("TestGood"), Folder("drivers"), "Kept.so");
    ASSERT_EQ(DriverProbeVerdict(plugIn), DriverVerdict::Driver);
    // A verdict written into the cache file by hand is taken as the probe's own for this file.
    DriverVerdictCache cache = CacheFile();
    struct stat status {};
    ASSERT_EQ(::stat(plugIn.c_str(), &status), 0);
    const DriverVerdictCache::FileStamp stamp{std::uint64_t(status.st_size),
                                              std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
    cache.Set(plugIn, stamp, DriverVerdict::Failed);
    std::ofstream(fs::path(Profile::UserFilePath()).parent_path() / "driver-probe-verdicts.txt",
                  std::ios::binary | std::ios::trunc)
        << cache.Format();
    ForgetDriverProbeVerdicts();
    EXPECT_EQ(DriverProbeVerdict(plugIn), DriverVerdict::Failed);
    EXPECT_FALSE(DriverDll(plugIn).IsOk());
    // Written anew, the file is another one.
    Install(TestPlugin("TestGood"), fs::path(plugIn).parent_path().string(), "Kept.so");
    fs::last_write_time(plugIn, fs::last_write_time(plugIn) + std::chrono::seconds(1));
    EXPECT_EQ(DriverProbeVerdict(plugIn), DriverVerdict::Driver);
    EXPECT_TRUE(DriverDll(plugIn).IsOk());
}

} // namespace
