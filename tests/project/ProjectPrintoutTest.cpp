#include "core/CheckListViews.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/Printable.h"
#include "core/TestList.h"
#include "core/TextPrintDevice.h"
#include "core/VerifyList.h"
#include "model/DBlockContainer.h"
#include "model/DDriverConfig.h"
#include "model/ProjectAccessors.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/TextConversion.h"
#include "project/BlockDiagramPrinter.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/project/ProjectPrintout.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every section of the listing selected.
PrintSelection Everything()
{
    // Four fields are raised here; the other sections come from the defaults of PrintSelection.
    // The gate test depends on this, since it expects function keys, LEDs, passwords, setup and
    // the rest in a listing made with this selection.
    PrintSelection selection;
    selection.printAll = 1;
    selection.macros = 1;
    selection.dataExchange = 1;
    selection.loggers = 1;
    return selection;
}

// Drops the page numbers and keeps the printed order, so that listings of different lengths can be
// compared by their sections.
std::vector<std::string> Captions(const ProjectPrintout& printout)
{
    std::vector<std::string> captions;
    for (const auto& [caption, page] : printout.contents)
        captions.push_back(caption);
    return captions;
}

// The fixture project of a TARVIK 60 opened through the application's DMain, as File/Open does.
class ProjectPrintoutTest : public testing::Test
{
protected:
    // A failed ASSERT in SetUp keeps gtest from running the test body, which is why the tests use
    // m_project without checking it.
    void SetUp() override
    {
        UseShippedDrivers();
        ASSERT_TRUE(m_main.NewProject());
        m_project = m_main.GetCurrentProject();
        const std::string path = (std::filesystem::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva").string();
        ASSERT_TRUE(m_project->ImportTextForm(path));
        // The gate test later searches the listing for the stem of this file name to tell whether
        // the front page was printed.
        m_project->SetDocumentPath(path);
    }

    // The project test flag and the two lists are reached through free functions and belong to no
    // object of the fixture. They are reset here, while m_main still exists, so that one test's
    // listing cannot influence the next.
    void TearDown() override
    {
        SetProjectTestActive(false, true);
        DeleteTestList();
        DeleteVerifyList();
    }

    // The device lives for one call, so its text is copied to m_text before it goes. A check on
    // m_text therefore concerns the latest Print and must come before the next one.
    ProjectPrintout Print(const PrintSelection& selection)
    {
        TextPrintDevice device;
        ProjectPrintout printout = PrintProject(*m_project, device, selection);
        m_text = device.GetText();
        return printout;
    }

    // Declared ahead of m_main so that it is constructed before the application and destroyed
    // after it; messages raised while DMain starts or closes still find it.
    RecordingUserInteraction m_user;
    DMain m_main;
    // Borrowed from m_main, which hands it out as its current project; the fixture doesn't delete
    // it.
    DProject* m_project = nullptr;
    std::string m_text;
};

// The whole listing on the text device, as the print job prints it.
TEST_F(ProjectPrintoutTest, TextListingsOfTheFixture)
{
    // The file name doubles as the trace text, so a failure tells which of the two listings
    // differs.
    struct GoldenCase
    {
        const char* golden;
        PrintSelection selection;
    };
    const GoldenCase cases[] = {
        {"TARVIK60_420.printout-all.txt", Everything()},
        {"TARVIK60_420.printout-defaults.txt", PrintSelection{}},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.golden);
        // A fresh device for each case keeps the first listing out of the text compared for the
        // second.
        TextPrintDevice device;
        EXPECT_GT(PrintDocument(device, *m_project, c.selection, 320, 240), 1);
        // The comparison is exact: a changed space, line break or form feed fails it just as a
        // changed value does.
        EXPECT_EQ(device.GetText(), ReadData(c.golden));
    }
}

// Each gate of the print selection takes its sections and their contents lines away, and nothing
// else.
TEST_F(ProjectPrintoutTest, EveryGateTakesItsSectionsAndContentsLines)
{
    // Pairs a field of the selection with the contents captions that must go when it is 0. The
    // pointer to member lets one loop switch off a different field each time.
    struct Gate
    {
        std::int32_t PrintSelection::*member;
        std::vector<std::string> captions;
    };
    // A gate with two captions must take both: with alarms at 0, "Alarm groups" and "Alarms"
    // disappear and the remaining captions keep their order.
    const Gate gates[] = {
        {&PrintSelection::printAll, {"Blocks"}},
        {&PrintSelection::functionKeys, {"Global function keys"}},
        {&PrintSelection::leds, {"LED"}},
        {&PrintSelection::passwords, {"Passwords"}},
        {&PrintSelection::alarms, {"Alarm groups", "Alarms"}},
        {&PrintSelection::timeChannels, {"Time channels"}},
        {&PrintSelection::macros, {"Macros"}},
        {&PrintSelection::dataExchange, {"Controller data exchange container"}},
        {&PrintSelection::setup, {"Setup", "SetupRecipeSignals"}},
        {&PrintSelection::xref, {"I/O cross reference"}},
        {&PrintSelection::testList, {"Project Test"}},
    };
    auto* blocks = m_project->Get<DBlockContainer>(DProject::kBlockList);
    ASSERT_TRUE(blocks->RemoveBlock(0));  // the project test then has something to list
    const std::vector<std::string> all = Captions(Print(Everything()));
    for (const Gate& gate : gates) {
        SCOPED_TRACE(gate.captions.front());
        // Without this check a misspelt caption would go unnoticed: it would be missing from the
        // full listing too, so leaving it out of the expected list would change nothing.
        for (const std::string& caption : gate.captions)
            EXPECT_NE(std::find(all.begin(), all.end(), caption), all.end());
        PrintSelection selection = Everything();
        // The member access binds first, so this reads as selection.*(gate.member) and clears the
        // field the gate points to. Each round starts from a full selection, so one gate at a time
        // is off.
        selection.*gate.member = 0;
        std::vector<std::string> expected;
        // Copying in order means the comparison below also fails when a gate moves other sections
        // or takes one too many.
        std::ranges::copy_if(all, std::back_inserter(expected), [&](const std::string& caption) {
            return std::ranges::find(gate.captions, caption) == gate.captions.end();
        });
        EXPECT_EQ(Captions(Print(selection)), expected);
    }

    // The project's name is searched for in the whole listing, so with the front page off no other
    // section may show it either.
    PrintSelection noFront = Everything();
    noFront.flyLeaf = 0;
    Print(noFront);
    EXPECT_EQ(m_text.find("TARVIK60_420"), std::string::npos);
    PrintSelection noContents = Everything();
    // Switching the contents off must empty the returned list as well as remove the printed
    // heading.
    noContents.contents = 0;
    EXPECT_TRUE(Print(noContents).contents.empty());
    EXPECT_EQ(m_text.find("Contents"), std::string::npos);
}

// Each contents line shows the first page of its section's record, and a section left out moves
// the later numbers.
TEST_F(ProjectPrintoutTest, ContentsNumbersAreTheSectionsFirstPages)
{
    const ProjectPrintout all = Print(Everything());
    ASSERT_EQ(all.contents.size() + 2, all.sectionStarts.size());  // the front page and contents have none
    for (std::size_t i = 0; i < all.contents.size(); ++i) {
        SCOPED_TRACE(all.contents[i].first);
        EXPECT_EQ(all.contents[i].second, all.sectionStarts[i + 2]);
    }

    PrintSelection noBlocks = Everything();
    noBlocks.printAll = 0;
    const ProjectPrintout fewer = Print(noBlocks);
    ASSERT_EQ(fewer.contents.size() + 1, all.contents.size());
    EXPECT_EQ(all.contents[0].first, "Blocks");
    // The blocks reach from their own first page to that of the next section. If they start on
    // page 3 and the next section on page 9, they take 6 pages, and a section that was on page 12
    // must be on page 6 without them.
    const std::int32_t blockPages = all.contents[1].second - all.contents[0].second;
    ASSERT_GT(blockPages, 0);
    for (std::size_t i = 0; i < fewer.contents.size(); ++i) {
        SCOPED_TRACE(fewer.contents[i].first);
        // Index i + 1 skips the "Blocks" line, which the full listing has first and the shorter
        // one lacks.
        EXPECT_EQ(fewer.contents[i].second, all.contents[i + 1].second - blockPages);
        EXPECT_EQ(fewer.contents[i].second, fewer.sectionStarts[i + 2]);
    }
}

// The setup section prints on the page its contents line names, also in a compact listing, where
// sections run on without page breaks.
TEST_F(ProjectPrintoutTest, TheSetupSectionPrintsOnThePageItsContentsLineNames)
{
    for (const std::int32_t compact : {0, 1}) {
        SCOPED_TRACE(compact);
        PrintSelection selection = Everything();
        selection.compact = compact;
        const ProjectPrintout printout = Print(selection);
        const auto line =
            std::ranges::find_if(printout.contents, [](const auto& entry) { return entry.first == "Setup"; });
        ASSERT_NE(line, printout.contents.end());
        // 0 means that the heading has not been found. The loop stops at the first page holding it
        // and turns the index into a page number counted from 1: a heading in texts[4] gives page
        // 5.
        std::int32_t headingPage = 0;
        for (std::size_t page = 0; page < printout.texts.size() && headingPage == 0; ++page)
            if (std::ranges::find(printout.texts[page], "TERMINAL SETUP") != printout.texts[page].end())
                headingPage = std::int32_t(page + 1);
        EXPECT_EQ(line->second, headingPage);
    }
}

// A driver configuration lists what its controller's driver holds now, under the controller's
// number; a controller without a driver lists nothing.
TEST_F(ProjectPrintoutTest, ADriverConfigurationListsTheStringsItsDriverHoldsNow)
{
    // Prints a single item on a device of its own. The result of PrintDocument is not checked,
    // because an item that lists nothing is one of the cases here.
    const auto listing = [](Printable& item) {
        TextPrintDevice device;
        PrintDocument(device, item, PrintSelection{}, 320, 240);
        return device.GetText();
    };
    DDriverConfig* first = GetDriverConfig(1);
    ASSERT_NE(first, nullptr);
    // The configuration object is given a string its driver doesn't hold. Its absence from the
    // expected listing shows that the strings are fetched from the driver when printing and not
    // taken from what the object stored before.
    first->GetStrings().Clear();
    first->GetStrings().Add(CConfigString("Stale", "1"));
    EXPECT_EQ(listing(*first), "    Driver configuration 1\n"
                               "     CycleTime : 500\n"
                               "     Simulation : Static\n"
                               "     NoTrans_Note : Boiler\n");
    EXPECT_EQ(listing(*GetDriverConfig(2)), "");
}

// The blocks printed are exactly the selection: every block, or those whose number lies in the
// range; the block list prints when asked, with the page of each printed block when the contents
// print too.
TEST_F(ProjectPrintoutTest, TheBlocksPrintedAreExactlyTheSelection)
{
    // One selection and the block headings it must print, in order. The name is used for the
    // trace.
    struct BlockCase
    {
        const char* name;
        // printAll is a mode here: 1 prints every block and 2 the range, whose two ends are
        // included. 5 to 990 gives blocks 5 and 990, 993 to 993 the single block, and the first
        // case ignores its 0 and 0.
        std::int32_t printAll, from, to, blockList, contents;
        std::vector<std::string> headings;
    };
    const std::vector<std::string> all = {"Graphblock 0: Main",           "Textblock 5: Boiler",
                                          "Graphblock 990: Alarm list",   "Systemblock 991: Time channels",
                                          "Systemblock 993: Mail",        "Systemblock 997: Contrast"};
    const BlockCase cases[] = {
        {"every block, no list", 1, 0, 0, 0, 1, all},
        {"a range with the list and its pages", 2, 5, 990, 1, 1, {all[1], all[2]}},
        {"one block, the list without pages", 2, 993, 993, 1, 0, {all[4]}},
        {"a range without blocks", 2, 1, 4, 1, 1, {}},
    };
    // Group 1 is the heading without its indentation and group 3 the block number; the whole line
    // has to match.
    const std::regex heading(R"( *((Graph|Text|System)block ([0-9]+): .*))");
    // Group 1 is the block number and group 4 the page, if the line ends with one. "  5  Text
    // Boiler  7" gives number 5 and page 7; without the last number group 4 stays unmatched and
    // the page is taken as 0.
    const std::regex listLine(R"( +([0-9]+) +(Graphic|Text|System) +.*?( +([0-9]+))?)");
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrintSelection selection = Everything();
        selection.printAll = c.printAll;
        selection.printFrom = c.from;
        selection.printTo = c.to;
        selection.blockList = c.blockList;
        selection.contents = c.contents;
        Print(selection);
        std::vector<std::string> headings;
        std::map<std::string, int> headingPages;
        std::vector<std::pair<std::string, int>> listed;  // number, page (0: none)
        std::istringstream pages(m_text);
        // Pages are counted from 1 and raised at each form feed, which the text device puts on a
        // line of its own.
        int page = 1;
        bool inList = false;
        for (std::string line; std::getline(pages, line);) {
            std::smatch match;
            if (line == "\f") {
                ++page;
            } else if (std::regex_match(line, match, heading)) {
                headings.push_back(match[1].str());
                headingPages[match[3].str()] = page;
            } else if (line.find("Block No") != std::string::npos) {
                // List lines are accepted from the column heading onwards, so a similar looking
                // line in an earlier section is not counted as one.
                inList = true;
                EXPECT_EQ(line.find("Page") != std::string::npos, c.contents != 0);
            } else if (inList && std::regex_match(line, match, listLine)) {
                listed.emplace_back(match[1].str(), match[4].matched ? std::stoi(match[4].str()) : 0);
            }
        }
        EXPECT_EQ(headings, c.headings);
        // The block list names all six blocks of the project even when a range prints fewer, and
        // nothing when it is switched off.
        EXPECT_EQ(listed.size(), c.blockList != 0 ? all.size() : 0u);
        // The list names the page of every block that prints, and no page for the others.
        for (const auto& [number, listedPage] : listed) {
            const auto printed = headingPages.find(number);
            // For the range 5 to 990 the lines of blocks 5 and 990 carry the pages where their
            // headings were found, while 0, 991, 993 and 997 carry none.
            EXPECT_EQ(listedPage, printed != headingPages.end() && c.contents != 0 ? printed->second : 0) << number;
        }
    }
}

// A stand-in block manager whose diagram lists one line, or fails after it.
class StandInDiagrams final : public BlockDiagramPrinter
{
public:
    class Diagram final : public Printable
    {
    public:
        explicit Diagram(bool fails) : m_fails(fails) {}
        // The normal print runs first, so the line reaches the device even when failure is
        // reported afterwards. The failing test uses that line to find where the listing stopped.
        bool Print(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override
        {
            const bool printed = Printable::Print(context, pageData, selection);
            return printed && !m_fails;
        }
        bool StartsOnNewPage(PrintContext&, const PrintSelection&) override { return true; }
        bool PrintBody(PrintContext& context, CPageData&, const PrintSelection&) override
        {
            return context.PrintText("The stand-in diagram");
        }

    private:
        bool m_fails;
    };

    // Registers itself as the diagram printer and keeps the one it replaced for the destructor.
    // Two of these must be destroyed in reverse order of construction for the right one to come
    // back.
    explicit StandInDiagrams(bool fails) : m_fails(fails), m_previous(SetBlockDiagramPrinter(this)) {}
    ~StandInDiagrams() override { SetBlockDiagramPrinter(m_previous); }
    std::unique_ptr<Printable> MakeDiagram(DProject&, PrintContext&) override
    {
        ++made;
        return std::make_unique<Diagram>(m_fails);
    }
    int made = 0;

private:
    bool m_fails;
    BlockDiagramPrinter* m_previous;
};

// With no printer registered the section and its contents line are absent; with one it stands
// directly before the project test; and when its print fails, no later section follows.
TEST_F(ProjectPrintoutTest, TheBlockManagerSectionNeedsARegisteredPrinterAndAFailureEndsTheWalk)
{
    auto* blocks = m_project->Get<DBlockContainer>(DProject::kBlockList);
    // Gives the project test something to report, so that a section follows the diagram. It marks
    // the expected position below and is what a failure has to suppress.
    ASSERT_TRUE(blocks->RemoveBlock(0));
    const std::vector<std::string> without = Captions(Print(Everything()));
    EXPECT_EQ(std::ranges::find(without, "Block Manager"), without.end());
    {
        StandInDiagrams diagrams(false);
        const ProjectPrintout printout = Print(Everything());
        EXPECT_TRUE(printout.printed);
        EXPECT_EQ(diagrams.made, 1);  // the counting pass only
        std::vector<std::string> expected = without;
        expected.insert(std::ranges::find(expected, "Project Test"), "Block Manager");
        EXPECT_EQ(Captions(printout), expected);
        EXPECT_NE(m_text.find("The stand-in diagram"), std::string::npos);
    }
    StandInDiagrams failing(true);
    const ProjectPrintout printout = Print(Everything());
    EXPECT_FALSE(printout.printed);
    // Nothing after the failed section: the listing ends with its line.
    const std::string tail = m_text.substr(m_text.rfind("The stand-in diagram"));
    // The search starts behind the diagram's own 20 characters; spaces, line breaks and form feeds
    // may follow, but any other character means that a later section was printed.
    EXPECT_EQ(tail.find_first_not_of(" \n\f", std::string("The stand-in diagram").size()), std::string::npos) << tail;
}

// What a view supplies for one job: its cross reference and its block diagram, each printed in the
// project's place only with its "as view" switch.
TEST_F(ProjectPrintoutTest, AViewsCrossReferenceAndDiagramPrintInTheProjectsPlace)
{
    class ViewContents final : public Printable
    {
    public:
        explicit ViewContents(const char* line) : m_line(line) {}
        bool StartsOnNewPage(PrintContext&, const PrintSelection&) override { return true; }
        bool PrintBody(PrintContext& context, CPageData&, const PrintSelection&) override
        {
            return context.PrintText(m_line);
        }

    private:
        const char* m_line;
    };
    // The project's own diagram is available as well, so the text tells which of the two was
    // printed.
    StandInDiagrams diagrams(false);
    ViewContents xref("The view's cross reference");
    ViewContents diagram("The view's diagram");
    PrintSelection selection = Everything();
    // The selection receives plain pointers to objects on this test's stack. Setting them changes
    // nothing by itself, as the first print shows; the switches set later bring the views in.
    selection.xrefView = &xref;
    selection.blockDiagramView = &diagram;

    Print(selection);
    EXPECT_EQ(m_text.find("The view's"), std::string::npos);
    EXPECT_NE(m_text.find("The stand-in diagram"), std::string::npos);
    EXPECT_EQ(diagrams.made, 1);

    selection.xrefAsView = 1;
    selection.blockDiagramAsView = 1;
    const std::vector<std::string> captions = Captions(Print(selection));
    EXPECT_NE(m_text.find("The view's cross reference"), std::string::npos);
    EXPECT_NE(m_text.find("The view's diagram"), std::string::npos);
    EXPECT_EQ(m_text.find("The stand-in diagram"), std::string::npos);
    EXPECT_EQ(diagrams.made, 1);  // the project's diagram is not made for a view's
    EXPECT_NE(std::ranges::find(captions, "I/O cross reference"), captions.end());
    EXPECT_NE(std::ranges::find(captions, "Block Manager"), captions.end());

    // Never kept in the profile.
    selection.SaveToProfile();
    // The pointers serve one print job. Loaded into a later selection they would refer to views
    // that may be gone, so they have to come back null.
    PrintSelection loaded;
    loaded.LoadFromProfile();
    EXPECT_EQ(loaded.xrefView, nullptr);
    EXPECT_EQ(loaded.blockDiagramView, nullptr);
}

// An open test view of the user's last test run, recording what is done to it.
class UsersTestView final : public CheckListViews
{
public:
    // Reports itself as open, so code that refreshes an open test view has one to act on, and
    // every such call except the open query is recorded.
    UsersTestView() : m_previous(InstallCheckListViews(this)) {}
    ~UsersTestView() override { InstallCheckListViews(m_previous); }
    bool IsTestViewOpen() override { return true; }
    void OpenTestView() override { calls.push_back("open"); }
    void ClearTestView() override { calls.push_back("clear"); }
    void AddToTestView(const std::u16string& text, const DBase*) override { calls.push_back("add " + Utf16ToAnsi(text)); }
    void CloseTestView() override { calls.push_back("close"); }
    void ShowVerifyErrors(const CVerifyPointList&) override { calls.push_back("verify"); }
    std::vector<std::string> calls;

private:
    CheckListViews* m_previous;
};

// The project is exported before and after a listing that includes the project test, and the two
// files must be equal. The user's view, messages, test flag and check report must be unchanged
// too.
TEST_F(ProjectPrintoutTest, TheListingsTestRunLeavesTheUserAndTheProjectAlone)
{
    auto* blocks = m_project->Get<DBlockContainer>(DProject::kBlockList);
    ASSERT_TRUE(blocks->RemoveBlock(0));
    ScopedTempFolder folder("printout");
    const std::filesystem::path before = folder.Path() / "before.tva";
    const std::filesystem::path after = folder.Path() / "after.tva";
    ASSERT_EQ(m_project->ExportTextForm(before.string()), DProject::ExportResult::Saved);

    UsersTestView view;
    auto userList = std::make_unique<CTestPointList>();
    userList->Add(u"the user's own line", nullptr);
    // The address is noted before ownership moves into SetCheckReport, so that the test can later
    // tell the user's own list from an equal replacement.
    CTestPointList* const userListAddress = userList.get();
    std::unique_ptr<CTestPointList> previous = SetCheckReport(std::move(userList));

    const std::vector<std::string> captions = Captions(Print(Everything()));
    EXPECT_NE(std::ranges::find(captions, "Project Test"), captions.end());
    ASSERT_NE(m_project->GetPrintTestList(), nullptr);
    // The findings of the listing's test run are kept in the project's print list; the user's
    // report still has its one line.
    EXPECT_GT(m_project->GetPrintTestList()->GetCount(), 0u);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(m_user.Messages().empty());
    EXPECT_FALSE(IsProjectTestActive());
    EXPECT_EQ(GetCheckReport(), userListAddress);
    EXPECT_EQ(GetCheckReport()->GetCount(), 1u);
    ASSERT_EQ(m_project->ExportTextForm(after.string()), DProject::ExportResult::Saved);
    EXPECT_EQ(ReadFile(after), ReadFile(before));
    // Puts back the report that was in place before the test; the user's list was installed for
    // this test alone.
    SetCheckReport(std::move(previous));
}

// A new project: the sections printed even when empty are there, the empty containers are not.
TEST(ProjectPrintoutOfNewProject, EmptySectionsPrintOnlyWhereTheyAlwaysDoAndTheTerminalHoldsThem)
{
    UseShippedDrivers();
    RecordingUserInteraction user;
    DMain main;
    ASSERT_TRUE(main.NewProject());
    DProject& project = *main.GetCurrentProject();
    auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
    // A new project already has blocks, so they are removed until the container is empty.
    while (blocks->GetCount() > 0)
        blocks->RemoveHead();
    PrintSelection selection = Everything();
    selection.testList = 0;  // a project without blocks fails its test
    TextPrintDevice device;
    const ProjectPrintout printout = PrintProject(project, device, selection);
    EXPECT_TRUE(printout.printed);
    // The new project's terminal holds no passwords and no recipe signals: those sections print
    // nothing and get no contents line (they named page 0). Every line names a page the listing prints.
    EXPECT_EQ(Captions(printout), (std::vector<std::string>{"Controller data exchange container", "Setup"}));
    for (const auto& [caption, page] : printout.contents) {
        SCOPED_TRACE(caption);
        EXPECT_GE(page, 1);
        EXPECT_LE(page, printout.pages);
    }
    // Everything() asks for the loggers too, so the heading is missing because the project has
    // none to list.
    EXPECT_EQ(device.GetText().find("Data logging"), std::string::npos);
}

} // namespace
