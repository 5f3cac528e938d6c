/*
 * Tests the two halves of a driver update: reading the tab-separated list of offers with its
 * version numbers, and unpacking a cabinet into the program and driver folders. The list tests
 * call plain functions on literal text. The cabinet tests share a fixture with a scratch folder
 * and target folders below it; they write a cabinet, unpack it, then check the disk and the error
 * text. The plug-in bytes come from a real library, since a plug-in has to load before it is
 * installed.
 */
#include "drivers/DriverCabinet.h"
#include "drivers/DriverUpdateList.h"
#include "tests/support/CabinetWriter.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(DriverUpdateList, SplitsLinesIntoTheFourFields)
{
    // Five lines give four offers, because the blank one is skipped. The text mixes CRLF, LF and a
    // last line with no line end. Lines with too few fields get empty strings for the rest, and
    // the two tabs in a row after "Web" mean an empty description, not a skipped field.
    const std::vector<DriverOffer> offers = ParseDriverList(
        "ACPU32\tA controllers\t2.1.7\tdrivers/acpu32.cab\r\n"
        "\n"
        "Lonely\n"
        "Two\tfields\r\n"
        "Web\t\t1.0.0\thttp://elsewhere.example/web.cab");
    // A wrong count must stop the test here, because the checks below index up to offers[3].
    ASSERT_EQ(offers.size(), 4u);
    const auto fields = [](const DriverOffer& o) {
        return std::vector<std::string>{o.name, o.description, o.version, o.location};
    };
    EXPECT_EQ(fields(offers[0]), (std::vector<std::string>{"ACPU32", "A controllers", "2.1.7", "drivers/acpu32.cab"}));
    EXPECT_EQ(fields(offers[1]), (std::vector<std::string>{"Lonely", "", "", ""}));
    EXPECT_EQ(fields(offers[2]), (std::vector<std::string>{"Two", "fields", "", ""}));
    EXPECT_EQ(fields(offers[3]), (std::vector<std::string>{"Web", "", "1.0.0", "http://elsewhere.example/web.cab"}));
}

TEST(DriverUpdateList, VersionKeysCompareAsTheListMarksNewer)
{
    // The key is (first * 256 + second) * 256 + third, with missing parts counted as zero and
    // trailing text ignored: "3.01.02 Beta" gives 769 * 256 + 2 = 196866. Parts are not clamped,
    // so 1.256.0 gives 65536 + 65536 = 131072, the same key as 2.0.0.
    struct Case { const char* version; std::int32_t key; };
    const Case cases[] = {
        {"1.2.3", (1 * 256 + 2) * 256 + 3},
        {"1.256.0", 2 * 256 * 256},  // a part above 255 spills into the next
        {"2.0.0", 2 * 256 * 256},
        {"3.01.02 Beta", (3 * 256 + 1) * 256 + 2},
        {"Not installed", 0},
        {"4", 4 * 256 * 256},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriverVersionKey(c.version), c.key) << c.version;
}

// Gives a cabinet test its own folder and removes it with all its contents afterwards. The program
// and drivers folders are not created here, so a test can tell from a missing folder that nothing
// was unpacked there.
class DriverCabinet : public testing::Test
{
protected:
    void SetUp() override { fs::create_directories(m_root); }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root = TestSettingsDir() / "cabinets";
    // Built from m_root, so it has to stay declared after it: members are initialised in
    // declaration order.
    DriverCabinetTargets m_targets{(m_root / "program").string(), (m_root / "drivers").string(), ".tva"};
};

// Made-up bytes would not do for a .so entry, because the unpacker refuses a plug-in that does not
// start as a driver.
std::string TestPluginBytes()
{
    return ReadFile(fs::path(HMI_TEST_PLUGIN_DIR) / "TestGood.so");
}

// Each kind of file goes to its folder; folders stored in the cabinet are dropped.
TEST_F(DriverCabinet, PutsEachFileIntoItsFolder)
{
    const std::string cabinet = (m_root / "update.cab").string();
    const std::string library = TestPluginBytes();
    // The names mix upper and lower case and both slashes: Sample.TVA must match the ".tva" of the
    // targets, and the folders bin and samples must be cut off.
    WriteCabinet(cabinet, {{"bin\\New32.so", library},
                           {"Manual.PDF", "manual"},
                           {"Sample.TVA", "project"},
                           {"samples/set.zip", "zip"},
                           {"readme.txt", "text"},
                           {"New32.cfg", "config"}});
    std::vector<std::string> shown;
    std::string error;
    ASSERT_TRUE(UnpackDriverCabinet(cabinet, m_targets, error, [&](const std::string& t) { shown.push_back(t); }))
        << error;
    const std::pair<fs::path, std::string> placed[] = {
        {m_root / "drivers" / "New32.so", library},      {m_root / "program/manual/Manual.PDF", "manual"},
        {m_root / "program/demo/Sample.TVA", "project"}, {m_root / "program/demo/set.zip", "zip"},
        {m_root / "program/demo/readme.txt", "text"},    {m_root / "drivers" / "New32.cfg", "config"},
    };
    for (const auto& [path, contents] : placed)
        EXPECT_TRUE(ReadFile(path) == contents) << path;
    // The callback reports the full target path once per file, beginning with the first cabinet
    // entry.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown.front(), (m_root / "drivers" / "New32.so").string());
    EXPECT_FALSE(fs::exists(m_root / "drivers" / "bin"));
}

// Refusals: no cabinet at all, a name that is no file, a manual without a program folder. Files
// unpacked before a refusal stay; nothing lands outside the target folders.
TEST_F(DriverCabinet, RefusesWhatItCannotPlace)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        bool withProgramFolder;
    };
    const std::string library = TestPluginBytes();
    const Case cases[] = {
        {"a name of parent folders", {{"..\\..", "x"}}, true},
        {"a manual without program folder", {{"First.so", library}, {"guide.pdf", "m"}}, false},
    };
    const std::string cabinet = (m_root / "bad.cab").string();
    for (const Case& c : cases) {
        WriteCabinet(cabinet, c.entries);
        // A copy, so that clearing the program folder for one case leaves m_targets whole for the
        // last check.
        DriverCabinetTargets targets = m_targets;
        if (!c.withProgramFolder)
            targets.programFolder.clear();
        std::string error;
        EXPECT_FALSE(UnpackDriverCabinet(cabinet, targets, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // First.so stands before the manual in its cabinet, so it is already in place when the manual
    // is refused.
    EXPECT_TRUE(ReadFile(m_root / "drivers" / "First.so") == library);
    EXPECT_FALSE(fs::exists(m_root / "program"));

    // Starting with the cabinet signature MSCF is not enough to pass. The temporary stream closes
    // at the end of this statement, so the bytes are on disk before the unpacker reads them.
    std::ofstream(cabinet, std::ios::binary) << "MSCF but nothing else";
    std::string error;
    EXPECT_FALSE(UnpackDriverCabinet(cabinet, m_targets, error));
    EXPECT_NE(error.find("no cabinet"), std::string::npos);
}

// A plug-in of the cabinet replaces the installed one only when it loads and starts as a driver in
// the probe: one cut short, one of full length damaged inside, or one that is no library at all
// leaves the installed plug-in as it was, and no temporary file behind.
TEST_F(DriverCabinet, ADamagedPlugInNeverReplacesTheInstalledOne)
{
    const std::string library = TestPluginBytes();
    const fs::path installed = m_root / "drivers" / "New32.so";
    fs::create_directories(installed.parent_path());
    std::ofstream(installed, std::ios::binary) << library;
    // Equal contents would not reveal a swap for an identical copy, so the inode number is
    // compared too.
    const ino_t identity = FileIdentity(installed);
    std::string zeroedTail = library;
    // Keeps the full length and the first 60,000 bytes. The plug-in has to be longer than that,
    // both for this iterator to be valid and for the cut row to differ from it.
    std::fill(zeroedTail.begin() + 60000, zeroedTail.end(), '\0');
    const struct
    {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"its tail zeroed from byte 60,000", zeroedTail},
        {"cut at 60,000 bytes", library.substr(0, 60000)},
        {"no library", "library"},
    };
    const std::string cabinet = (m_root / "update.cab").string();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteCabinet(cabinet, {{"New32.so", row.bytes}});
        std::string error;
        EXPECT_FALSE(UnpackDriverCabinet(cabinet, m_targets, error));
        EXPECT_EQ(error, installed.string() + " does not load as a driver; the installed file is kept");
        EXPECT_TRUE(ReadFile(installed) == library);
        EXPECT_EQ(FileIdentity(installed), identity);
        // One entry in the folder means that just the installed plug-in is there and no temporary
        // file.
        EXPECT_EQ(std::distance(fs::directory_iterator(installed.parent_path()), fs::directory_iterator()), 1);
    }
}

} // namespace
