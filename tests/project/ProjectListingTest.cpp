#include "core/CheckListViews.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TestList.h"
#include "core/TextPrintDevice.h"
#include "core/VerifyList.h"
#include "drivers/CRefIOCollector.h"
#include "model/DBlockContainer.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string PrintAsText(Printable& item)
{
    TextPrintDevice device;
    PrintDocument(device, item, PrintSelection{}, 320, 240);
    return device.GetText();
}

// The fixture project of a TARVIK 60 opened through the application's DMain, as File/Open does.
class ProjectListing : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        ASSERT_TRUE(m_main.NewProject());
        m_project = m_main.GetCurrentProject();
        ASSERT_TRUE(m_project->ImportTextForm((std::filesystem::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva").string()));
    }

    void TearDown() override
    {
        SetProjectTestActive(false, true);
        DeleteTestList();
        DeleteVerifyList();
    }

    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
};

// Each address is listed once, in controller address order, with every object that uses it in
// the order the project walks its parts.
TEST_F(ProjectListing, CrossReferenceWalksTheProjectInItsOrder)
{
    CRefIOCollector collector;
    ASSERT_TRUE(m_project->CollectIOReferences(collector));
    std::vector<std::string> users;
    CRefIOEntry* entry = collector.FindEntry("M1");
    ASSERT_NE(entry, nullptr);
    for (DBase* user = entry->GetFirstObject(); user; user = entry->GetNextObject())
        users.push_back(user->GetKeyNameOfType());
    EXPECT_EQ(users, (std::vector<std::string>{"SetupSystemSignals", "SetupAlarm", "SetupPrinter", "GraphicBlock",
                                               "TextBlock", "GraphicBlock", "SystemBlock", "SystemBlock", "SystemBlock",
                                               "Alarm", "DriverDataExchange", "AlarmGroup", "Password"}));
    EXPECT_EQ(entry->FindGroup(m_project->GetPart(DProject::kPasswords))->GetFieldCount(), 1u);

    EXPECT_EQ(PrintAsText(collector), ReadData("TARVIK60_420.xref.txt"));
}

// The test list of a project whose block list lost its block 0, as the listing's own quiet test
// run makes it.
TEST_F(ProjectListing, TestListPrintsTheProblemsFound)
{
    auto* blocks = m_project->Get<DBlockContainer>(DProject::kBlockList);
    ASSERT_TRUE(blocks->RemoveBlock(0));
    std::unique_ptr<CTestPointList> previous = SetCheckReport(std::make_unique<CTestPointList>());
    SetProjectTestActive(true, true);
    EXPECT_FALSE(blocks->Verify(0));
    SetProjectTestActive(false, true);
    EXPECT_EQ(PrintAsText(*GetCheckReport()), ReadData("TARVIK60_420.testlist.txt"));
    SetCheckReport(std::move(previous));
}

// The verify errors dialog of the comparison of the current project with the other open ones.
class RecordingVerifyDialog final : public CheckListViews
{
public:
    RecordingVerifyDialog() : m_previous(InstallCheckListViews(this)) {}
    ~RecordingVerifyDialog() override { InstallCheckListViews(m_previous); }
    bool IsTestViewOpen() override { return false; }
    void OpenTestView() override {}
    void ClearTestView() override {}
    void AddToTestView(const std::u16string&, const DBase*) override {}
    void CloseTestView() override {}
    void ShowVerifyErrors(const CVerifyPointList& list) override
    {
        for (std::size_t i = 0; const CVerifyPoint* point = list.GetAt(i); ++i)
            shown.push_back(point->objectText + ": " + point->message);
    }
    std::vector<std::string> shown;

private:
    CheckListViews* m_previous;
};

TEST_F(ProjectListing, ComparingWithTheOpenProjectsShowsTheFirstThatDiffers)
{
    RecordingVerifyDialog dialog;
    DProject* fixture = m_project;
    EXPECT_TRUE(m_main.CompareCurrentWithOpenProjects());  // alone: nothing to compare

    ASSERT_TRUE(m_main.NewProject());
    DProject* other = m_main.GetCurrentProject();
    m_main.SetCurrentProject(fixture);
    EXPECT_FALSE(m_main.CompareCurrentWithOpenProjects());
    EXPECT_FALSE(dialog.shown.empty());
    EXPECT_TRUE(m_user.Messages().empty());  // differences go to the dialog only
    EXPECT_EQ(GetVerifyList(), nullptr);

    dialog.shown.clear();
    other->CopyFrom(*fixture);
    EXPECT_TRUE(m_main.CompareCurrentWithOpenProjects());
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_TRUE(m_user.Messages().empty());  // nothing is shown when none differs
}

// Listing lines of I/O fields split the address through the controller's driver.
TEST_F(ProjectListing, ListingLinesShowTheAddressPartsAndTheName)
{
    struct ListingCase
    {
        const char* address;
        std::int32_t width;
        const char* listing;
    };
    const ListingCase cases[] = {
        {"D10:FLOAT", 0, "D10  FLOAT on\tPressure "},
        {"D10:FLOAT", 14, "D10  FLOAT on\tPres "},
        {"D2", 0, "D2  INT16 on\t "},
    };
    TextPrintDevice device;
    PrintContext context(device, 320, 240);
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.address);
        DIOValue field;
        field.SetText(c.address);
        EXPECT_EQ(DBase::FormatFieldListing(context, field, "on", c.width), c.listing);
    }

    PrintTabStops stops{10, 12};
    ScopedTabStops installed(context, stops);
    DIOValue empty;
    DIOValue signal;
    signal.SetText("D10:FLOAT");
    EXPECT_TRUE(DBase::PrintListingLine(context, "Empty", empty, "on"));
    EXPECT_TRUE(context.IsAtPageTop());  // nothing printed for a field without an address
    context.SetPaginating(false);
    device.StartPage();
    context.BeginPage(1);
    EXPECT_TRUE(DBase::PrintListingLine(context, "Signal", signal, "on"));
    EXPECT_EQ(device.GetText(), "              Signal      D10  FLOAT on Pressure\n");
}

// Two new projects of the same terminal compare equal whichever is current: their empty I/O fields
// (index registers, system signals) are equal even though the driver validates an empty address.
TEST_F(ProjectListing, NewProjectsOfTheSameTerminalCompareEqual)
{
    ASSERT_TRUE(m_main.NewProject());
    DProject* first = m_main.GetCurrentProject();
    ASSERT_TRUE(m_main.NewProject());
    DProject* second = m_main.GetCurrentProject();
    for (auto [mine, theirs] : {std::pair(first, second), std::pair(second, first)}) {
        m_main.SetCurrentProject(mine);
        EXPECT_TRUE(CompareReportingDifferences(*mine, *theirs));
        ASSERT_NE(GetVerifyList(), nullptr);
        EXPECT_EQ(GetVerifyList()->GetCount(), 0u);
        DeleteVerifyList();
    }
}

} // namespace
