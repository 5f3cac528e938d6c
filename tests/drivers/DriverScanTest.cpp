/*
 * Tests how a driver plug-in is bound when it is loaded and how a scan turns the registered
 * folders and libraries into a list of usable drivers. The binding tests open a DriverDll on a
 * library directly and check which entry points it found; the scan tests install copies in
 * temporary folders, register them and call ScanDriverDlls, which fills the list and returns the
 * number of drivers. A scan's outcome also depends on state shared by the process: the application
 * flags, the family label resolver and what earlier scans learnt. Flags and registrations must
 * therefore be set before the scan or load that should see them.
 */
#include "tests/drivers/DriverTestSupport.h"

#include "drivers/DriverDll.h"
#include "drivers/DriverModule.h"
#include "drivers/DriverScan.h"
#include "platform/RecordingUserInteraction.h"

#include <QLibrary>

#include <fstream>

namespace {

using DriverBindingTest = DriverTest;

// One plug-in and how far its binding gets. The two name lists are samples that show where the
// lookups stopped; a name in neither list is not checked.
struct BindingCase
{
    const char* library;
    bool ok;
    std::vector<const char*> bound;
    std::vector<const char*> unbound;
};

TEST_F(DriverBindingTest, RequiredExportsDecideAndStopTheLookups)
{
    const BindingCase cases[] = {
        {"TestGood", true, {"ld_Init", "ld_SetAppFlags", "ld_SelectPLCModel", "ld_GetDatatypeInfo"}, {"ld_GetBitmaps", "ld_ShowHelp"}},
        // A gap in the first run: nothing after it is looked up but the application flags.
        {"TestNoFindProtocolUI", false, {"ld_GetProtocol", "ld_FindProtocol", "ld_GetAppFlags"},
         {"ld_FindProtocolUI", "ld_GetNoOfPLCModels", "ld_SelectPLCModel", "ld_SupportsOrlanIONaming"}},
        // A gap in the second run: later required exports stay unbound, optional ones are bound.
        {"TestNoSelectedModel", false, {"ld_SelectPLCModel", "ld_IsFunctionValidOnPort", "ld_SupportsOrlanIONaming"},
         {"ld_GetSelectedPLCModel", "ld_ValidateIO", "ld_ShowHelp"}},
        {"TestNoPortCheck", true, {"ld_GetInterfaceVersions"}, {"ld_IsFunctionValidOnPort"}},
        // ld_Init refuses: a driver without protocols.
        {"TestNoProtocols", false, {"ld_Init", "ld_GetDefaultClockIO"}, {}},
    };
    for (const BindingCase& c : cases) {
        SCOPED_TRACE(c.library);
        DriverDll driver(TestPlugin(c.library));
        EXPECT_EQ(driver.IsOk(), c.ok);
        for (const char* name : c.bound)
            EXPECT_TRUE(driver.HasEntryPoint(name)) << name;
        for (const char* name : c.unbound)
            EXPECT_FALSE(driver.HasEntryPoint(name)) << name;
        if (!c.ok) {  // a driver that is not ok is never called
            // Zero is the neutral answer of both calls: no protocols, and an address that is not
            // valid, where a usable driver answers 1 for a valid one.
            EXPECT_EQ(driver.GetNoOfProtocols(), 0);
            EXPECT_EQ(driver.ValidateIO("M1"), 0);
        }
    }
}

TEST_F(DriverBindingTest, MissingOptionalExportsAnswerTheirDefaults)
{
    DriverDll noPortCheck(TestPlugin("TestNoPortCheck"));
    ASSERT_TRUE(noPortCheck.IsOk());
    // Without the export each function counts as valid on the port, so a driver that lacks the
    // check is not restricted by it.
    EXPECT_EQ(noPortCheck.IsFunctionValidOnPort(2, 7), 1);
    DriverDll noTerminalCheck(TestPlugin("TestNoTerminalCheck"));
    ASSERT_TRUE(noTerminalCheck.IsOk());
    // -4 tells "cannot say" apart from a driver's own answer. The family filter relies on this:
    // TerminalFamilyFiltersTheList keeps such a driver for one family and drops it for another.
    EXPECT_EQ(noTerminalCheck.GetDriverSupportsTerminal("J-series"), -4);
    DriverDll shipped(ShippedDriver("DEMO32"));
    EXPECT_EQ(shipped.ShowHelp(3, 0), 0);
}

TEST_F(DriverBindingTest, ApplicationFlagsReachTheDriverBeforeItStarts)
{
    // The flags must be set before the DriverDll is constructed, because loading hands them over.
    // 0x12 differs from the 0x02 of the fixture, so the default cannot make this test pass.
    SetDriverAppFlags(0x12);
    DriverDll driver(TestPlugin("TestGood"));
    ASSERT_TRUE(driver.IsOk());
    // Opening the same file again yields the copy already mapped into the process, so the test
    // export reads the flags that the DriverDll above passed in. The driver has to stay alive
    // until then.
    QLibrary library(QString::fromStdString(TestPlugin("TestGood")));
    auto received = reinterpret_cast<uint32_t (*)()>(library.resolve("test_GetReceivedAppFlags"));
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received(), 0x12u);
}

TEST_F(DriverBindingTest, FilesThatAreNoDriversAreNotOk)
{
    const std::string folder = Folder("junk");
    std::ofstream(folder + "/Broken.so") << "not a library";
    EXPECT_FALSE(DriverDll(folder + "/Broken.so").IsOk());
    EXPECT_FALSE(DriverDll(folder + "/Missing.so").IsOk());
    DriverDll driver("/nowhere/FXCPU32.so");
    // The name comes from the path alone, without folder and extension, so it is known even when
    // the file does not exist.
    EXPECT_EQ(driver.GetName(), "FXCPU32");
    EXPECT_FALSE(driver.IsOk());
}

using DriverScanTest = DriverTest;

TEST_F(DriverScanTest, FirstScanReportsMissingAndBrokenLibrariesOnce)
{
    const std::string folder = Folder("drivers");
    const std::string good = Install(TestPlugin("TestGood"), folder, "TestGood.so");
    std::ofstream(folder + "/Broken.so") << "not a library";
    // This library loads but belongs to another brand under the flags 0x02. It is left out of the
    // list without a message, unlike the broken one.
    Install(TestPlugin("TestOtherBrand"), folder, "TestOtherBrand.so");
    std::ofstream(folder + "/readme.txt") << "ignored";
    RegisterFolder(folder);
    RegisterLibrary("Gone", "/nowhere/Gone.so");

    RecordingUserInteraction user;
    // The scan must replace what the caller's list held, not append to it.
    std::vector<std::string> list{"stale"};
    EXPECT_EQ(ScanDriverDlls(list, 0), 1);
    EXPECT_EQ(list, std::vector<std::string>{good});
    ASSERT_EQ(user.Messages().size(), 2u);
    // The missing registered library is reported before the broken one in the folder; the two
    // messages are checked by position.
    EXPECT_EQ(user.Messages()[0].text, "Failed to find registered driver /nowhere/Gone.so");
    EXPECT_EQ(user.Messages()[1].text, "Failed to load driver " + folder + "/Broken.so. Please check that the file "
                                       "is a valid driver and that the libraries needed by the driver are "
                                       "correctly installed.");

    // A repeated scan gives the same result but stays silent, so the user is told of each bad
    // library once.
    EXPECT_EQ(ScanDriverDlls(list, 0), 1);
    EXPECT_EQ(user.Messages().size(), 2u);
}

TEST_F(DriverScanTest, InvalidatedListScansWithoutMessages)
{
    const std::string folder = Folder("drivers");
    std::ofstream(folder + "/Broken.so") << "not a library";
    RegisterFolder(folder);
    RecordingUserInteraction user;
    // Invalidating before the first scan takes away its messages: the same kind of broken file is
    // reported in the test above, where this call is absent.
    InvalidateDriverList();
    std::vector<std::string> list;
    EXPECT_EQ(ScanDriverDlls(list, 0), 0);
    EXPECT_TRUE(user.Messages().empty());
}

// Each scan sees the folder as it is now, whatever earlier scans learnt of its libraries.
TEST_F(DriverScanTest, LaterScansSeeLibrariesAddedAndRemovedAndNewFlags)
{
    const std::string folder = Folder("drivers");
    const std::string a = Install(TestPlugin("TestGood"), folder, "A.so");
    RegisterFolder(folder);
    RecordingUserInteraction user;
    std::vector<std::string> list;
    EXPECT_EQ(ScanDriverDlls(list, 0), 1);

    // B and C arrive after the first scan. Only B joins the list, since C is of another brand
    // under 0x02.
    const std::string b = Install(TestPlugin("TestGood"), folder, "B.so");
    const std::string c = Install(TestPlugin("TestOtherBrand"), folder, "C.so");
    EXPECT_EQ(ScanDriverDlls(list, 0), 2);
    EXPECT_EQ(list, (std::vector<std::string>{a, b}));

    // A library that vanishes from a registered folder just leaves the list; the check at the end
    // shows that it is not reported as missing, as one registered by its own path would be.
    std::filesystem::remove(b);
    EXPECT_EQ(ScanDriverDlls(list, 0), 1);
    EXPECT_EQ(list, std::vector<std::string>{a});

    SetDriverAppFlags(0x06);  // the brand test answers anew for other application flags
    // Under 0x06 both remaining libraries pass the brand test: A as before, and C, which 0x02
    // refused.
    EXPECT_EQ(ScanDriverDlls(list, 0), 2);
    EXPECT_EQ(list, (std::vector<std::string>{a, c}));
    EXPECT_TRUE(user.Messages().empty());
}

TEST_F(DriverScanTest, NothingRegisteredFindsNothing)
{
    RecordingUserInteraction user;
    std::vector<std::string> list;
    // The profile is fresh here, so no folder and no library is registered. Each call answers its
    // empty value, and none of them complains to the user.
    EXPECT_EQ(ScanDriverDlls(list, 0), 0);
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_EQ(GetDriverFolder(), "");
    EXPECT_EQ(OpenFirstDriver(0), nullptr);
}

struct DuplicateCase
{
    const char* earlier;  // in the driver folder
    const char* later;    // registered by path
    bool laterStays;
};

TEST_F(DriverScanTest, OfTwoLibrariesWithOneNameTheNewerStays)
{
    const DuplicateCase cases[] = {
        {"TestGood", "TestNewerFirst", true},
        {"TestNewerFirst", "TestGood", false},
        {"TestGood", "TestNewerSecond", true},
        {"TestNewerFirst", "TestNewerSecond", true},  // either number higher is enough
        {"TestGood", "TestGood", false},
    };
    for (const DuplicateCase& c : cases) {
        SCOPED_TRACE(std::string(c.earlier) + " then " + c.later);
        // Registrations of the row before must go, or its libraries would compete with this row's.
        // The folder names carry both library names because all rows share one root folder.
        ResetTestSettings();
        const std::string folder = Folder(std::string("a-") + c.earlier + c.later);
        const std::string other = Folder(std::string("b-") + c.earlier + c.later);
        const std::string earlier = Install(TestPlugin(c.earlier), folder, "Dup.so");
        // The file names differ in case only, and the scan still takes them for the same driver.
        const std::string later = Install(TestPlugin(c.later), other, "DUP.so");
        RegisterFolder(folder);
        RegisterLibrary("Extra", later);
        std::vector<std::string> list;
        EXPECT_EQ(ScanDriverDlls(list, 0), 1);
        // A later library wins only if it is newer. In the last row both are copies of TestGood,
        // so the tie leaves the earlier one in the list.
        EXPECT_EQ(list, std::vector<std::string>{c.laterStays ? later : earlier});
    }
}

TEST_F(DriverScanTest, TerminalFamilyFiltersTheList)
{
    const std::string folder = Folder("drivers");
    const std::string both = Install(TestPlugin("TestGood"), folder, "A.so");
    const std::string jOnly = Install(TestPlugin("TestJSeriesOnly"), folder, "B.so");
    const std::string unknown = Install(TestPlugin("TestNoTerminalCheck"), folder, "C.so");
    RegisterFolder(folder);
    // Stands in for the terminal models: 100 and 101 have a label that the drivers are asked
    // about, other ids have none.
    SetFamilyLabelResolver([](int modelId) -> std::optional<std::string> {
        if (modelId == 100)
            return "J-series";
        if (modelId == 101)
            return "J50 v1.0";
        return std::nullopt;
    });
    std::vector<std::string> list;
    ScanDriverDlls(list, 100);
    // For the J-series the driver without a terminal check stays in the list.
    EXPECT_EQ(list, (std::vector<std::string>{both, jOnly, unknown}));
    ScanDriverDlls(list, 101);
    // For J50 v1.0 a driver has to confirm its support: B does not, and C cannot say, so only A
    // remains.
    EXPECT_EQ(list, std::vector<std::string>{both});
    ScanDriverDlls(list, 0);  // no model and no project: no filter
    EXPECT_EQ(list.size(), 3u);
}

// Whether a library of that path is mapped into this process.
bool IsLoaded(const std::string& path)
{
    // On Linux each line of this file describes one mapping and ends with the path of the mapped
    // file. The blank before the path keeps a longer path with the same ending from matching; the
    // path must be absolute.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.ends_with(" " + path))
            return true;
    return false;
}

// A later start takes each driver's answers from what the probe kept: it lists and filters the
// drivers as a scan that loads them does, without loading one. Answers given under other
// application flags do not hold: the probe asks the drivers again under the new ones, and the scan
// still loads none.
TEST_F(DriverScanTest, AStartLoadsNoDriverThatTheProbeAnswered)
{
    const std::string folder = Folder("drivers");
    const std::string both = Install(TestPlugin("TestGood"), folder, "A.so");
    const std::string jOnly = Install(TestPlugin("TestJSeriesOnly"), folder, "B.so");
    RegisterFolder(folder);
    SetFamilyLabelResolver([](int modelId) -> std::optional<std::string> {
        return modelId == 101 ? "J50 v1.0" : "J-series";
    });
    std::vector<std::string> list;
    ScanDriverDlls(list, 100);
    ASSERT_EQ(list, (std::vector<std::string>{both, jOnly}));

    // Imitates a new process: what the scan knows is dropped while the settings, with the probe's
    // cache file, stay. The flags are read before the reset and set again after it, so that the
    // kept answers still apply. Unloading comes last, when the reset has let go of the drivers.
    const auto newStart = [] {
        const std::uint32_t flags = DriverAppFlags();
        ResetDriverScanState();
        SetDriverAppFlags(flags);
        DriverModule::UnloadUnused();
    };
    newStart();
    // Without this the later checks would prove nothing, since a library left over from the first
    // scan would look like one loaded by the second.
    ASSERT_FALSE(IsLoaded(both));
    EXPECT_EQ(ScanDriverDlls(list, 100), 2);
    EXPECT_EQ(list, (std::vector<std::string>{both, jOnly}));
    // The other family is answered from the kept answers too: B drops out without being loaded.
    EXPECT_EQ(ScanDriverDlls(list, 101), 1);
    EXPECT_EQ(list, std::vector<std::string>{both});
    EXPECT_FALSE(IsLoaded(both));
    EXPECT_FALSE(IsLoaded(jOnly));

    newStart();
    SetDriverAppFlags(0x06);
    EXPECT_EQ(ScanDriverDlls(list, 100), 2);
    EXPECT_FALSE(IsLoaded(both));
    EXPECT_FALSE(IsLoaded(jOnly));
}

struct BrandCase
{
    std::uint32_t mask;
    const char* library;
    bool accepted;
};

TEST_F(DriverScanTest, BrandTestComparesFlagsOrAsksForOrlanNaming)
{
    // TestOtherBrand fails under 0x02 and passes once 0x04 is added. TestNoFlagsOrlan is refused
    // under 0x02 and accepted under 0x03, so there the bit 0x01 decides.
    const BrandCase cases[] = {
        {0x02, "TestGood", true},         {0x02, "TestOtherBrand", false}, {0x06, "TestOtherBrand", true},
        {0x02, "TestNoFlagsOrlan", false}, {0x03, "TestNoFlagsOrlan", true},
    };
    for (const BrandCase& c : cases) {
        SCOPED_TRACE(c.library);
        SetDriverAppFlags(c.mask);
        DriverDll driver(TestPlugin(c.library));
        // Each library loads properly, also those refused below: the brand test is separate from
        // the binding.
        ASSERT_TRUE(driver.IsOk());
        EXPECT_EQ(IsDriverOfThisBrand(driver), c.accepted);
    }
}

TEST_F(DriverScanTest, ShippedDriversAreFoundAndOpened)
{
    RegisterShippedDrivers();
    std::vector<std::string> list;
    // An assertion, since front() below needs a list that is not empty.
    ASSERT_EQ(ScanDriverDlls(list, 0), 4);
    EXPECT_EQ(DriverIdOfPath(list.front()), "ACPU32");
    EXPECT_EQ(GetDriverFolder(), HMI_DRIVER_DIR);

    auto first = OpenFirstDriver(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "ACPU32");

    auto internal = OpenInternalDriver();
    ASSERT_NE(internal, nullptr);
    EXPECT_EQ(internal->GetName(), "Intern");
    EXPECT_EQ(internal->ValidateIO("R4095"), 1);  // usable without a selection

    auto fx = FindDriverByCode(1);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetName(), "FXCPU32");
    std::string protocol, model;
    // A driver found by code already has a protocol and model selected, though nothing here
    // selected one.
    ASSERT_TRUE(fx->GetSelectedPLCModel(protocol, model));
    EXPECT_EQ(protocol, "Orlan FX CPU");
    EXPECT_EQ(model, "OrlanFX0");
    EXPECT_EQ(FindDriverByCode(90)->GetName(), "DEMO32");
    // An unknown code gives null, not some default driver.
    EXPECT_EQ(FindDriverByCode(4711), nullptr);
}

TEST_F(DriverScanTest, InternalDriverNeedsToBeInstalled)
{
    // With no folder registered the internal driver is not found either; it is a plug-in like the
    // others, not a built-in fallback.
    EXPECT_EQ(OpenInternalDriver(), nullptr);
}

} // namespace
