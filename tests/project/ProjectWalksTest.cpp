/*
 * Tests the order in which a project's walks reach its parts, and how a project loads, applies,
 * keeps and reports colour schemes. For the walks, recording parts take the place of the real
 * containers and append their type to one shared list, which is compared with the expected order
 * after each walk. For the schemes, a derived fixture makes a project through m_main, puts a
 * scheme file under a program folder and lets the tests load schemes by name. Tests that reopen a
 * project export it to text form, rewrite its model line and import it into a second project made
 * current for that time.
 */
#include "core/BlockReferenceSink.h"
#include "core/DataClassRegistry.h"
#include "core/TextFormFile.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DColorScheme.h"
#include "model/DGrTrend.h"
#include "platform/PrivateProfile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAVJ700_100.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/ScopedProgramFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Shared by every instantiation of RecordingPart, since the parts are made by static creators that
// get no reference to the test. It holds the types in visiting order, repeats included, and has to
// be cleared before each walk.
std::vector<std::uint32_t> g_walked;

// A part that writes down each walk that reaches it; the setup's I/O check fails, the loggers link.
template <std::uint32_t Type>
class RecordingPart final : public DContainer
{
public:
    // A static function without arguments, so that its address can be given to ScopedTypeCreator
    // as the way to make this type.
    static std::unique_ptr<DBase> Create() { return std::make_unique<RecordingPart>(); }
    std::uint32_t GetType() const override { return Type; }
    // The comma operator logs the visit first and then yields the result, so a part that fails is
    // still recorded. Only the setup returns false, which lets the test see that the parts after
    // it are visited all the same.
    bool CheckIOAddresses() override { return g_walked.push_back(Type), Type != kTypeSetup; }
    // Only the logger container reports a link. The walk is expected to return true although the
    // other parts return false, and the parts after the loggers must still be asked.
    bool LinkMacroEvents(BlockReferenceSink&) override { return g_walked.push_back(Type), Type == kTypeLoggerContainer; }
    void RecalcSize() override { g_walked.push_back(Type); }
};

// Registers one recording part for each listed type. The creators are members, so they last
// exactly as long as this object.
template <std::uint32_t... Types>
struct StandIns
{
    // The pack expands to one array element per type, pairing each type number with the Create of
    // the RecordingPart for that same number; sizeof...(Types) keeps the array length in step with
    // the list.
    ScopedTypeCreator creators[sizeof...(Types)] = {ScopedTypeCreator(Types, &RecordingPart<Types>::Create)...};
};

// LinkMacroEvents needs a sink, but the test looks only at the visiting order, so references are
// dropped.
struct NoSink final : BlockReferenceSink
{
    void AddReference(std::uint32_t, std::uint32_t, int, DBase&) override {}
};

class ProjectWalksTest : public testing::Test
{
protected:
    // Runs before a test body makes a project, because the projects here are made with a driver
    // selection.
    void SetUp() override { UseShippedDrivers(); }

    RecordingUserInteraction m_user;
    DMain m_main;
};

TEST_F(ProjectWalksTest, EachWalkAsksItsPartsInItsOrder)
{
    // Must stand before the project: CreateSubObjects has to find the recording creators, and as
    // locals are destroyed in reverse order, the creators also outlive the project made with them.
    StandIns<kTypeSetup, kTypePassword, kTypeAlarmContainer, kTypeTimeChContainer, kTypeKeyContainer,
             kTypeLEDContainer, kTypeSymbolContainer, kTypeAlarmGroupContainer, kTypeTextLibrary, kTypeDocHeader,
             kTypeOstPrinterSetup, kTypeBlockDiagramSettings, kTypeTextStripContainer, kTypeMacrosContainer,
             kTypeSetupRecipeSignals, kTypeDriverDataExchangeContainer, kTypeLoggerContainer>
        standIns;
    constexpr std::uint32_t kTarvik30 = 111;
    DriverSelectionTexts driver = CreateTerminal(kTarvik30)->GetDefaultDriver();
    DProject project(kTarvik30, DriverSelection(driver.driverId, driver.protocol, driver.model));
    ASSERT_TRUE(project.CreateSubObjects(false));

    struct Walk
    {
        const char* name;
        std::function<bool()> run;
        bool result;
        // Compared as a whole vector, so a part that is missing, visited twice or out of place
        // fails the test.
        std::vector<std::uint32_t> order;
    };
    NoSink sink;
    // The walks do not cover the same parts. The text library is in the I/O check and the sizes
    // but not in the link walk, while the document header, printer setup, block diagram settings
    // and text strips are in the link walk only. The lambdas capture project and sink by
    // reference, which both outlive the array.
    const Walk walks[] = {
        {"the I/O check: no symbols, and a failed setup does not stop it", [&] { return project.CheckIOAddresses(); },
         false,
         {kTypeSetup, kTypeAlarmContainer, kTypeTimeChContainer, kTypeKeyContainer, kTypeLEDContainer,
          kTypeAlarmGroupContainer, kTypePassword, kTypeTextLibrary, kTypeMacrosContainer, kTypeSetupRecipeSignals,
          kTypeDriverDataExchangeContainer, kTypeLoggerContainer}},
        {"the block jumps, each block's keys in the block list's place", [&] { return project.LinkMacroEvents(sink); },
         true,
         {kTypeMacrosContainer, kTypeSetupRecipeSignals, kTypeDriverDataExchangeContainer, kTypeLoggerContainer,
          kTypeSetup, kTypePassword, kTypeKeyContainer, kTypeKeyContainer, kTypeKeyContainer, kTypeKeyContainer,
          kTypeKeyContainer, kTypeTimeChContainer, kTypeAlarmContainer, kTypeKeyContainer, kTypeLEDContainer,
          kTypeSymbolContainer, kTypeAlarmGroupContainer, kTypeDocHeader, kTypeOstPrinterSetup,
          kTypeBlockDiagramSettings, kTypeTextStripContainer}},
        {"the sizes", [&] { return project.RecalcSize(), true; }, true,
         {kTypeSetup, kTypePassword, kTypeAlarmContainer, kTypeTimeChContainer, kTypeKeyContainer,
          kTypeLEDContainer, kTypeSymbolContainer, kTypeAlarmGroupContainer, kTypeTextLibrary,
          kTypeMacrosContainer, kTypeSetupRecipeSignals, kTypeDriverDataExchangeContainer, kTypeLoggerContainer}},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        // Drops what the previous walk recorded; without this the second comparison would also see
        // the I/O check's visits.
        g_walked.clear();
        EXPECT_EQ(walk.run(), walk.result);
        EXPECT_EQ(g_walked, walk.order);
    }
}

// A colour model's project with a scheme file in the model's colour folder beside the program (a
// program folder of the test's own).
class ColorSchemeTest : public ProjectWalksTest
{
protected:
    static constexpr std::uint32_t kColourModel = 98;

    void SetUp() override
    {
        // The drivers have to be in use before NewProjectFor is called with the model's default
        // driver.
        ProjectWalksTest::SetUp();
        DriverSelectionTexts driver = CreateTerminal(kColourModel)->GetDefaultDriver();
        ASSERT_TRUE(m_main.NewProjectFor(kColourModel, DriverSelection(driver.driverId, driver.protocol, driver.model)));
        m_project = m_main.GetCurrentProject();
        m_folder = m_programFolder.Path() / "LIB" / m_project->GetTerminal()->GetFamilyName() / "COLOR";
        m_name = "Harbour";
        fs::create_directories(m_folder);
        // Without a copy option copy_file throws if the target exists, so this relies on a program
        // folder that does not yet hold the scheme.
        fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "Harbour.clr", m_folder / (m_name + ".clr"));
    }

    // Saves the project into the settings folder as a file of the colour model: the stand-in model
    // saves under its own name.
    fs::path SaveAsColourModelProject(const std::string& fileName)
    {
        const fs::path path = TestSettingsDir() / fileName;
        m_project->ExportTextForm(path.string());
        std::string written = ReadFile(path);
        // The leading newline makes the key match only at the start of a line, and the 1 added
        // steps over it. In "A=1\nTerminal=X\n" the find gives 3, terminal becomes 4, the next
        // newline is at 14, and the 10 characters between are replaced, leaving the newline in
        // place.
        const std::size_t terminal = written.find("\nTerminal=") + 1;
        written.replace(terminal, written.find('\n', terminal) - terminal,
                        "Terminal=" + GetTerminalModelRegistry().GetModelName(kColourModel));
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller opens the file. Binary mode keeps the line ends as they were read.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << written;
        return path;
    }

    const ScopedProgramFolder m_programFolder;
    // The colour models are not built yet: the J700 root model (16 colours) stands in for one.
    ScopedCreator<TerminalCreator> m_colourModel{TerminalModelClasses(), GetTerminalClassName(kColourModel),
                                                 &CreateModel<ZAVJ700_100>};
    // Taken from m_main in SetUp; the fixture does not delete it.
    DProject* m_project = nullptr;
    fs::path m_folder;
    std::string m_name;
};

TEST_F(ColorSchemeTest, ASchemeFileLoadsOverTheDefaultsAndColoursTheObjects)
{
    DProject& project = *m_project;
    const DColorScheme defaults;
    ASSERT_TRUE(project.LoadColorScheme(m_name));
    const DColorScheme* scheme = project.GetColorScheme();
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(project.m_colorScheme.GetText(), m_name);
    EXPECT_EQ(scheme->GetNumberOfColors(), 16u);
    EXPECT_EQ(scheme->GetColor(0), 4u);
    EXPECT_EQ(scheme->GetColor(1), 12u);  // key names are read without regard to case
    EXPECT_EQ(scheme->GetColor(55), 9u);
    EXPECT_EQ(scheme->GetColor(2), defaults.GetColor(2));  // only the scheme's own section counts
    EXPECT_EQ(scheme->GetColor(54), defaults.GetColor(54));
    EXPECT_EQ(DColorScheme::FindEntry(kTypeGrTrend, "PlotColor"), 54u);
    EXPECT_EQ(DColorScheme::FindEntry(51, "FgColor"), DColorScheme::kNoEntry);

    DBlock* block = project.Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(20, true);
    ASSERT_NE(block, nullptr);
    // Starts from a colour other than the scheme's, so that the 4 expected below, the scheme's
    // entry 0, can only come from applying it.
    block->GetBgColorField().SetValue(1);
    EXPECT_TRUE(block->ApplyColorScheme());
    EXPECT_EQ(block->GetBgColorField().GetValue(), 4u);
}

TEST_F(ColorSchemeTest, NamesThatLoadNothingEmptyTheSchemeField)
{
    DProject& project = *m_project;
    const std::string names[] = {"[Current default]", "../" + m_name, "COLOR/" + m_name, ".."};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Loads a good scheme anew in each round, so that the empty name and null scheme below
        // show what the refused name cleared and not what the round before left behind.
        ASSERT_TRUE(project.LoadColorScheme(m_name));
        EXPECT_FALSE(project.LoadColorScheme(name));
        EXPECT_EQ(project.GetColorScheme(), nullptr);
        EXPECT_EQ(project.m_colorScheme.GetText(), "");
    }
}

// A scheme whose file is missing keeps its name; the built-in colours stand in.
TEST_F(ColorSchemeTest, ANameWithoutAFileIsKeptWithTheBuiltInColours)
{
    DProject& project = *m_project;
    ASSERT_TRUE(project.LoadColorScheme(m_name));
    // False here does not mean the name was refused: unlike the names in the test above, this one
    // stays in the field, and only the scheme is null.
    EXPECT_FALSE(project.LoadColorScheme("Nowhere"));
    EXPECT_EQ(project.GetColorScheme(), nullptr);
    EXPECT_EQ(project.m_colorScheme.GetText(), "Nowhere");
}

// A scheme saved into the colour folder loads back by name, and applied to a trend it gives each of
// the six curves its own plot colour although all six share one key.
TEST_F(ColorSchemeTest, ASavedSchemeLoadsBackAndColoursEveryTrendCurve)
{
    DProject& project = *m_project;
    DColorScheme scheme;
    // Gives entries 54 to 59 the distinct colours 10 down to 5, so curve 0 must get 10 and curve 5
    // must get 5. Equal values would hide a curve that took its neighbour's entry.
    for (std::size_t i = 0; i < 6; ++i)
        scheme.SetColor(54 + i, 10 - std::uint32_t(i));
    scheme.SetColor(52, 3);
    const std::string saved = m_name + "-saved";
    scheme.SaveFile(m_folder / (saved + ".clr"));
    const bool loaded = project.LoadColorScheme(saved);
    std::error_code ignored;
    // Removed before the assertion on loaded, which would leave the test on failure. The overload
    // with an error code reports a failed removal there instead of throwing.
    fs::remove(m_folder / (saved + ".clr"), ignored);
    ASSERT_TRUE(loaded);
    for (std::size_t i = 0; i <= DColorScheme::kNoEntry; ++i)
        EXPECT_EQ(project.GetColorScheme()->GetColor(i), scheme.GetColor(i)) << i;

    // This trend is in no block and is handed no scheme, so the colours have to reach it through
    // the scheme loaded above.
    DGrTrend trend;
    EXPECT_TRUE(trend.ApplyColorScheme());
    EXPECT_EQ(trend.GetBgColorField().GetValue(), 3u);
    for (int c = 0; c < DGrTrend::kCurves; ++c)
        EXPECT_EQ(trend.GetPlotColor(c).GetValue(), 10u - std::uint32_t(c)) << c;
}

// A project whose scheme file is missing here keeps naming it through open and save; the open says
// the file is missing.
TEST_F(ColorSchemeTest, AProjectWhoseSchemeFileIsMissingKeepsItsName)
{
    const std::string missing = m_name + "-missing";
    // Sets the field directly instead of calling LoadColorScheme, so the name is exported without
    // any attempt to find its file.
    m_project->m_colorScheme.SetText(missing);
    const fs::path path = SaveAsColourModelProject("scheme.tva");
    ASSERT_NE(ReadFile(path).find("\nColorScheme=" + missing + "\n"), std::string::npos);

    DProject back;
    ScopedCurrentProject current(&back);
    ASSERT_TRUE(back.CreateSubObjects(false));
    TextFormLoadReport report;
    ASSERT_TRUE(back.ImportTextForm(path.string(), &report));
    EXPECT_EQ(back.m_colorScheme.GetText(), missing);
    EXPECT_EQ(back.GetColorScheme(), nullptr);
    EXPECT_EQ(report.missingColorScheme, missing);
    EXPECT_NE(report.Describe().find(missing), std::string::npos) << report.Describe();
    back.ExportTextForm(path.string());
    EXPECT_NE(ReadFile(path).find("\nColorScheme=" + missing + "\n"), std::string::npos);
    fs::remove(path);
}

// Values of a scheme file that the model cannot show or that are no whole numbers are told by their
// lines, each giving the built-in value; the open of a project naming the scheme tells them too,
// and neither the open nor the save touches the scheme file.
TEST_F(ColorSchemeTest, BadValuesAreToldByTheirLinesAndGiveTheBuiltInValues)
{
    const DColorScheme defaults;
    struct Row
    {
        const char* line;
        std::size_t entry;  // kNoEntry: "NumberOfColors"
        bool bad;
        std::uint32_t value;  // when it is good
    };
    // The rows probe the limits: 257 is one above the largest colour count, 16 one above the last
    // colour and 15 just inside. 4294967300 is 2^32 + 4, which would pass as colour 4 if it were
    // cut to 32 bits. Blanks around the 9 are accepted, while a sign, a trailing letter or an
    // empty value is not.
    const Row rows[] = {
        {"NumberOfColors=257", DColorScheme::kNoEntry, true, 0},
        {"GraphicBlockBgColor=16", 0, true, 0},  // the model shows colours 0 to 15
        {"GraphicBlockCursorColor=15", 1, false, 15},
        {"TextBlockFgColor=-1", 2, true, 0},
        {"TextBlockBgColor=7a", 3, true, 0},
        {"AlarmGroupActiveBgColor=", 4, true, 0},
        {"AlarmGroupActiveFgColor=4294967300", 5, true, 0},
        {"GrTrendPlotTwoColor= 9 ", 55, false, 9},
    };
    std::string text = "[ColorScheme]\r\n";
    for (const Row& row : rows)
        text.append(row.line).append("\r\n");
    const fs::path file = m_folder / "Rough.clr";
    std::ofstream(file, std::ios::binary) << text;

    ASSERT_TRUE(m_project->LoadColorScheme("Rough"));
    const DColorScheme& scheme = *m_project->GetColorScheme();
    const std::vector<std::string>& problems = m_project->GetColorSchemeProblems();
    // Counts the bad rows met so far and serves as the index into problems, which must therefore
    // be in file order. The good rows do not advance it, so it ends at 6 and any extra message
    // fails the size check after the loop.
    std::size_t told = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.line);
        const bool colours = row.entry == DColorScheme::kNoEntry;
        const std::uint32_t builtIn = colours ? defaults.GetNumberOfColors() : defaults.GetColor(row.entry);
        EXPECT_EQ(colours ? scheme.GetNumberOfColors() : scheme.GetColor(row.entry), row.bad ? builtIn : row.value);
        if (!row.bad)
            continue;
        // An assertion that ends the test, since the next line would otherwise index past the end
        // of problems when a message is missing.
        ASSERT_LT(told, problems.size());
        EXPECT_EQ(problems[told++], "Color scheme " + file.string() + ", line " + std::to_string(i + 2) + ": \"" +
                                        row.line + "\" is not a whole number from " + (colours ? "1 to 256" : "0 to 15") +
                                        "; the built-in value " + std::to_string(builtIn) + " is used.");
    }
    EXPECT_EQ(told, problems.size());
    EXPECT_TRUE(ReadFile(file) == text);

    m_project->m_colorScheme.SetText("Rough");
    const fs::path path = SaveAsColourModelProject("rough.tva");
    DProject back;
    ScopedCurrentProject current(&back);
    ASSERT_TRUE(back.CreateSubObjects(false));
    TextFormLoadReport report;
    // The import is expected to succeed in spite of the bad values; they appear only in the
    // report, with the same messages that the direct load gave m_project.
    ASSERT_TRUE(back.ImportTextForm(path.string(), &report));
    EXPECT_EQ(report.colorSchemeProblems, problems);
    // The values are no changes of the project file, which is read as it stands (but for the name of
    // the stand-in model).
    for (const TextFormLoadReport::Changed& change : report.changed)
        EXPECT_TRUE(change.text.starts_with("Terminal=")) << change.text;
    EXPECT_NE(report.Describe().find(problems.back()), std::string::npos) << report.Describe();
    back.ExportTextForm(path.string());
    EXPECT_TRUE(ReadFile(file) == text);
    fs::remove(path);
}

} // namespace
