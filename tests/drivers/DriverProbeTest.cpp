#include "tests/drivers/DriverTestSupport.h"

#include "drivers/DriverDll.h"
#include "drivers/DriverProbe.h"
#include "drivers/DriverVerdictCache.h"
#include "drivers/PlugInFile.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The probe's cache file: what it writes under a key reads back the same under that key, a driver's
// answers with it; a line whose verdict, answers or fields were edited, or that was sealed under
// another key, and lines that do not read as a verdict are passed over, and a file of another form
// holds no verdict at all. A verdict holds only for a file of the same stamp and hash.
TEST(DriverVerdictCache, ReadsBackWhatItSealedAndPassesOverTheRest)
{
    const std::string key(64, 'a');
    const PlugInFileContent demo{{2049, 131, 812344, 1718000000123456789, 1718000000223456789}, std::string(64, '1')};
    const PlugInFileContent dead{{2049, 7, 60000, -5, 4}, std::string(64, '2')};
    const PlugInFileContent junk{{9, 8, 13, 0, 0}, std::string(64, '3')};
    const DriverAnswers answers{true, {{"J-series", true}, {"J50 v1.0", false}, {"T=7,a%b;c", true}}};
    constexpr std::uint32_t brand = 0x02;
    constexpr std::uint32_t every = 0xFFFFFFFF;
    DriverVerdictCache written;
    written.Set("/opt/drivers/DEMO32.so", demo, brand, DriverVerdict::Driver, answers);
    written.Set("/opt/drivers/DEMO32.so", demo, every, DriverVerdict::Failed);
    written.Set("/opt/Привод \xC4/Dead.so", dead, brand, DriverVerdict::Failed, answers);  // no driver, no answers
    written.Set("/opt/drivers/junk.so", junk, brand, DriverVerdict::NoDriver);
    written.Set("/opt/two\nlines.so", junk, brand, DriverVerdict::Driver, answers);  // cannot be written as a line
    written.Set("/opt/drivers/unjudged.so", junk, brand, DriverVerdict::Unjudged);
    const std::string text = written.Format(key);
    const DriverVerdictCache read = DriverVerdictCache::Parse(text, key);
    EXPECT_EQ(read.Size(), 4u);
    EXPECT_EQ(read.Format(key), text);
    EXPECT_EQ(read.Find("/opt/drivers/DEMO32.so", demo, brand), DriverVerdict::Driver);
    EXPECT_EQ(read.Find("/opt/drivers/DEMO32.so", demo, every), DriverVerdict::Failed);
    EXPECT_EQ(read.Find("/opt/drivers/DEMO32.so", demo, 0x04), std::nullopt);
    EXPECT_EQ(read.Find("/opt/Привод \xC4/Dead.so", dead, brand), DriverVerdict::Failed);
    EXPECT_EQ(read.Find("/opt/drivers/junk.so", junk, brand), DriverVerdict::NoDriver);
    EXPECT_EQ(read.FindAnswers("/opt/drivers/DEMO32.so", demo, brand), answers);
    EXPECT_EQ(read.FindAnswers("/opt/drivers/DEMO32.so", demo, every), std::nullopt);
    EXPECT_EQ(read.FindAnswers("/opt/Привод \xC4/Dead.so", dead, brand), std::nullopt);
    EXPECT_EQ(DriverVerdictCache::Parse(text, std::string(64, 'b')).Size(), 0u);

    // Another content is another file, whatever field tells it.
    const std::function<void(PlugInFileContent&)> changes[] = {
        [](PlugInFileContent& c) { c.stamp.device += 1; },   [](PlugInFileContent& c) { c.stamp.inode += 1; },
        [](PlugInFileContent& c) { c.stamp.size += 1; },     [](PlugInFileContent& c) { c.stamp.modified += 1; },
        [](PlugInFileContent& c) { c.stamp.changed += 1; },  [](PlugInFileContent& c) { c.hash[63] = '0'; },
    };
    for (const auto& change : changes) {
        PlugInFileContent other = demo;
        change(other);
        EXPECT_EQ(read.Find("/opt/drivers/DEMO32.so", other, brand), std::nullopt);
    }
    // A verdict for the file's new content drops those for the content before, under any flags.
    DriverVerdictCache changed = read;
    PlugInFileContent rebuilt = demo;
    rebuilt.hash[0] = '5';
    changed.Set("/opt/drivers/DEMO32.so", rebuilt, brand, DriverVerdict::NoDriver);
    EXPECT_EQ(changed.Size(), 3u);
    EXPECT_EQ(changed.Find("/opt/drivers/DEMO32.so", rebuilt, brand), DriverVerdict::NoDriver);

    std::string failedMadeDriver = text;
    failedMadeDriver.replace(failedMadeDriver.find("failed 2 "), 7, "driver ");
    std::string otherAnswers = text;
    otherAnswers.replace(otherAnswers.find(" 1;J-series"), 11, " 0;J-series");
    std::string otherFlags = text;
    otherFlags.replace(otherFlags.find("\ndriver 2 "), 10, "\ndriver 6 ");
    std::string otherHash = text;
    otherHash.replace(otherHash.find(std::string(64, '1')), 64, std::string(64, '4'));
    const struct
    {
        const char* name;
        std::string text;
        std::size_t verdicts;
    } rows[] = {
        {"a verdict edited", failedMadeDriver, 3},
        {"a hash edited", otherHash, 3},
        {"answers edited", otherAnswers, 3},
        {"flags edited", otherFlags, 3},
        {"lines that are no verdicts", "driver-probe-verdicts 4\npassed 1 2 /a.so\ndriver 1 /b.so\n" + text.substr(24), 4},
        {"the form before", "driver-probe-verdicts 3\n" + text.substr(24), 0},
        {"no form line", text.substr(24), 0},
        {"a form line with a carriage return", "driver-probe-verdicts 4\r\n" + text.substr(24), 0},
        {"nothing", "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DriverVerdictCache::Parse(row.text, key).Size(), row.verdicts);
    }
    EXPECT_EQ(DriverVerdictCache::Parse(failedMadeDriver, key).Find("/opt/Привод \xC4/Dead.so", dead, brand),
              std::nullopt);
}

class DriverProbeTest : public DriverTest
{
protected:
    static fs::path SettingsFolder() { return fs::path(Profile::UserFilePath()).parent_path(); }
    // The key the program seals its cache file under.
    static std::string Key() { return ReadFile(SettingsFolder() / "driver-probe-key"); }
    static std::string CacheText() { return ReadFile(SettingsFolder() / "driver-probe-verdicts.txt"); }
    static void WriteCacheText(const std::string& text)
    {
        std::ofstream(SettingsFolder() / "driver-probe-verdicts.txt", std::ios::binary | std::ios::trunc) << text;
    }
    // The verdicts as the cache file in the settings folder holds them.
    static DriverVerdictCache CacheFile() { return DriverVerdictCache::Parse(CacheText(), Key()); }
};

// Each whole library is loaded once in the probe before this process loads it: a driver starts
// there, and a plug-in of full length damaged inside kills the probe and fails, without harm to
// this process; the plug-ins after it are still judged, a scan tells the failed one once, and the
// verdicts are kept in the cache file. A file that holds no whole library never reaches the probe.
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
        bool kept;
    } rows[] = {
        {folder + "/Dead.so", DriverVerdict::Failed, true},
        {first, DriverVerdict::Driver, true},
        {folder + "/Junk.so", DriverVerdict::Failed, false},
        {last, DriverVerdict::Driver, true},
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
    EXPECT_EQ(kept.Size(), 3u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(DriverProbeVerdict(row.path), row.verdict);
        EXPECT_EQ(PassedDriverProbe(row.path), row.verdict != DriverVerdict::Failed);
        const std::optional<PlugInFileContent> content = ReadPlugInFile(row.path);
        ASSERT_TRUE(content);
        EXPECT_EQ(kept.Find(row.path, *content, DriverAppFlags()), row.kept ? std::optional(row.verdict) : std::nullopt);
    }
    EXPECT_FALSE(DriverDll(folder + "/Dead.so").IsOk());
}

// A verdict holds for the file's content: a process that starts afresh takes a sealed verdict from
// the cache file without loading the plug-in again, passes over a line edited by hand, and probes
// again a file whose bytes changed though its size and modification time stayed.
TEST_F(DriverProbeTest, AVerdictHoldsForTheFilesContent)
{
    const std::string plugIn = Install(TestPlugin("TestGood"), Folder("drivers"), "Kept.so");
    ASSERT_EQ(DriverProbeVerdict(plugIn), DriverVerdict::Driver);
    const std::string sealedDriver = CacheText();

    // A verdict sealed under the program's key is taken as the probe's own.
    DriverVerdictCache cache = CacheFile();
    const PlugInFileContent before = *ReadPlugInFile(plugIn);
    cache.Set(plugIn, before, DriverAppFlags(), DriverVerdict::Failed);
    WriteCacheText(cache.Format(Key()));
    ForgetDriverProbeVerdicts();
    EXPECT_EQ(DriverProbeVerdict(plugIn), DriverVerdict::Failed);
    EXPECT_FALSE(DriverDll(plugIn).IsOk());

    // The probe's own verdict edited by hand is no verdict: the plug-in is probed again.
    std::string edited = sealedDriver;
    edited.replace(edited.find("\ndriver "), 8, "\nfailed ");
    WriteCacheText(edited);
    ForgetDriverProbeVerdicts();
    EXPECT_EQ(DriverProbeVerdict(plugIn), DriverVerdict::Driver);

    // Bytes changed at the same size and modification time (here in the section headers, which
    // the loader does not read): the sealed verdict of the bytes before does not hold.
    WriteCacheText(cache.Format(Key()));
    ForgetDriverProbeVerdicts();
    const fs::file_time_type modified = fs::last_write_time(plugIn);
    std::string bytes = ReadFile(plugIn);
    std::fill(bytes.end() - 64, bytes.end(), '\0');
    std::ofstream(plugIn, std::ios::binary | std::ios::trunc) << bytes;
    fs::last_write_time(plugIn, modified);
    const PlugInFileContent after = *ReadPlugInFile(plugIn);
    ASSERT_EQ(after.stamp.size, before.stamp.size);
    ASSERT_EQ(after.stamp.modified, before.stamp.modified);
    EXPECT_EQ(DriverProbeVerdict(plugIn), DriverVerdict::Driver);
    EXPECT_TRUE(DriverDll(plugIn).IsOk());
    EXPECT_EQ(CacheFile().Find(plugIn, after, DriverAppFlags()), DriverVerdict::Driver);
}

// A verdict holds for the application flags it was reached under: a plug-in that faults only under
// the brand's flags passes the probe under every flag, is probed again under the brand's, fails there
// without harm to this process, and neither verdict is lost to the other, in the process or in the
// cache file.
TEST_F(DriverProbeTest, APlugInIsProbedAgainUnderFlagsItHasNotMet)
{
    const std::string plugIn = Install(TestPlugin("TestFaultsUnderBrand"), Folder("drivers"), "Brand.so");
    const PlugInFileContent content = *ReadPlugInFile(plugIn);
    SetDriverAppFlags(kEveryDriverAppFlag);
    EXPECT_EQ(DriverProbeVerdict(plugIn), DriverVerdict::Driver);
    SetDriverAppFlags(0x02);
    EXPECT_EQ(DriverProbeVerdict(plugIn), DriverVerdict::Failed);
    EXPECT_FALSE(PassedDriverProbe(plugIn));
    EXPECT_EQ(DriverProbeAnswers(plugIn), std::nullopt);
    EXPECT_FALSE(DriverDll(plugIn).IsOk());

    ForgetDriverProbeVerdicts();
    const DriverVerdictCache kept = CacheFile();
    EXPECT_EQ(kept.Find(plugIn, content, kEveryDriverAppFlag), DriverVerdict::Driver);
    EXPECT_EQ(kept.Find(plugIn, content, 0x02), DriverVerdict::Failed);
    EXPECT_EQ(DriverProbeVerdict(plugIn), DriverVerdict::Failed);
    SetDriverAppFlags(kEveryDriverAppFlag);
    EXPECT_TRUE(DriverDll(plugIn).IsOk());
}

} // namespace
