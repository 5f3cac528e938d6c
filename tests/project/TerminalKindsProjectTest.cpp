/*
 * Tests what a project does with its terminal-dependent graphic objects, chiefly alarm banners and
 * the TCP/IP prompt. Each test starts with NewProject, because the objects then take their rules
 * and sizes from that project's model rather than through an argument. The shared fixture adds a
 * scratch folder for exported files and small helpers that fill blocks. Objects are handed to
 * their block or group by unique_ptr, and the tests keep raw pointers to look at them afterwards.
 */
#include "adapters/core/TObject.h"
#include "core/Archive.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrDiagram.h"
#include "model/DGrGroup.h"
#include "model/DGrRectangle.h"
#include "model/DGrTrend.h"
#include "model/DGrValueKinds.h"
#include "model/DGrTerminalKinds.h"
#include "model/ProjectAccessors.h"
#include "model/TGrValueRules.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DSetupAlarm.h"
#include "terminals/AdapterCreators.h"
#include "terminals/NamedCreators.h"
#include "tests/project/ProjectArchive.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/StandInCreators.h"
#include "tests/support/TestSettings.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;

// A later family's banner adapter standing in for the shipped model's: it offers the group name.
class OfferingBanner : public TObject, public TGrValueRules
{
public:
    using TObject::TObject;
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    // Says yes for every field, so the group name counts as offered whichever field is asked
    // about.
    bool IsFieldOffered(std::uint32_t, const DDataField&) const override { return true; }
};

// Adds a folder for written files and the block and banner helpers to the base fixture, which
// supplies NewProject and NewGraphicBlock.
class TerminalKindsProjectTest : public ShippedDriverProjects
{
protected:
    void SetUp() override
    {
        ShippedDriverProjects::SetUp();
        m_folder = TestSettingsDir() / "banners";
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the folder goes first, while the base fixture's own set-up
        // still stands.
        fs::remove_all(m_folder);
        ShippedDriverProjects::TearDown();
    }
    static DGraphicBlock& Block(DProject& project, std::uint32_t number)
    {
        auto* block =
            NewGraphicBlock(project, number);
        EXPECT_NE(block, nullptr);
        return *block;
    }
    // The returned pointer does not own the banner; it is valid as long as the block keeps the
    // object.
    static DGrAlarmBanner* AddBanner(DGraphicBlock& block, const char* group)
    {
        auto banner = std::make_unique<DGrAlarmBanner>();
        banner->GetGroupName().SetText(group);
        // Taken before the move, since the unique_ptr is null afterwards.
        DGrAlarmBanner* added = banner.get();
        block.AddTail(std::move(banner));
        return added;
    }
    static std::string ReadFile(const fs::path& path)
    {
        // Binary mode leaves line ends untouched, so two files can be compared byte for byte. A
        // file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path m_folder;
};

TEST_F(TerminalKindsProjectTest, ARenamedGroupIsRenamedInBannersOfEveryBlockAndGroup)
{
    StandInCreators offering;
    for (const char* variant : {"TOGrAlarmBanner_J300", "TOGrAlarmBanner_J300_600", "TOGrAlarmBanner_J300_620"})
        offering.Replace(variant, &CreateAdapter<OfferingBanner>);
    DProject& project = NewProject(kTarvik30_400);
    auto& groups = *project.Get<DAlarmGroupContainer>(DProject::kAlarmGroups);
    DAlarmGroup tanks;
    tanks.m_groupName.SetText("TANKS");
    DAlarmGroup* added = groups.AddGroupCopy(tanks);
    ASSERT_NE(added, nullptr);
    // RenameGroup wants an index but AddGroupCopy returns a pointer, so the index is found by
    // comparing addresses. The container holds a copy, so the address of the local tanks would not
    // match.
    std::size_t index = 0;
    while (groups.FindGroup(index) != added)
        ++index;

    DGraphicBlock& first = Block(project, 12);
    DGraphicBlock& second = Block(project, 13);
    // Three banners name TANKS: one on each block and one inside a group on the second. The PUMPS
    // banner is the control that must keep its name.
    DGrAlarmBanner* direct = AddBanner(first, "TANKS");
    DGrAlarmBanner* other = AddBanner(first, "PUMPS");
    DGrAlarmBanner* onSecond = AddBanner(second, "TANKS");
    auto group = std::make_unique<DGrGroup>();
    auto member = std::make_unique<DGrAlarmBanner>();
    member->GetGroupName().SetText("TANKS");
    DGrAlarmBanner* grouped = member.get();
    ASSERT_TRUE(group->AddObject(std::move(member)));
    second.AddTail(std::move(group));

    // Starts as a copy of the stored group, then gets the new name.
    DAlarmGroup renamed;
    renamed.CopyFrom(*added);
    renamed.m_groupName.SetText("VESSELS");
    ASSERT_NE(groups.RenameGroup(index, renamed), nullptr);
    EXPECT_EQ(direct->GetGroupName().GetText(), "VESSELS");
    EXPECT_EQ(onSecond->GetGroupName().GetText(), "VESSELS");
    EXPECT_EQ(grouped->GetGroupName().GetText(), "VESSELS");
    EXPECT_EQ(other->GetGroupName().GetText(), "PUMPS");

    // The list line is checked against the setup's alarm list length.
    GetSetupAlarm()->m_listLength.SetValue(5);
    EXPECT_TRUE(direct->FindField("ListLineNo")->IsValidText("5"));
    EXPECT_FALSE(direct->FindField("ListLineNo")->IsValidText("6"));
    // Reads the code left by the last validation, so no other check may come between this and the
    // refused "6".
    EXPECT_EQ(GetLastValidationCode(), kErrUndefinedAlarmListLine);
}

// A File/New project with banners and a command prompt comes back from its archive and from its text form file, and the
// text form is written again the same.
TEST_F(TerminalKindsProjectTest, BannersComeBackFromTheProjectsFiles)
{
    DProject& project = NewProject(kTarvik30_400);
    DGraphicBlock& block = Block(project, 12);
    DGrAlarmBanner* banner = AddBanner(block, "");
    banner->SetNumber("Positions", 12);
    banner->SetNumber("ShowTime", 1);
    banner->SetX(10);
    // The second banner differs from the first in its position and numbers, so the two can be told
    // apart.
    AddBanner(block, "")->SetY(40);
    auto prompt = std::make_unique<DGrTCPIPCmdPrompt>();
    prompt->SetNumber("Columns", 20);  // small enough for the model's display
    prompt->SetNumber("Rows", 2);
    prompt->GetAccText(3).SetText("help");
    block.AddTail(std::move(prompt));

    Archive out;
    out.WriteObject(&project);
    Archive in(out.GetBytes());
    // loaded owns the project; back is just a typed view of it and must not outlive it.
    std::unique_ptr<DBase> loaded = in.ReadObject(&DProject::kRuntimeClass);
    auto* back = dynamic_cast<DProject*>(loaded.get());
    ASSERT_NE(back, nullptr);
    DBlock* backBlock = back->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(backBlock, nullptr);
    // Two banners and the prompt.
    EXPECT_EQ(backBlock->GetCount(), 3u);
    EXPECT_TRUE(block.IsEquivalent(*backBlock));

    const fs::path path = m_folder / "banners.tva";
    project.ExportTextForm(path.string());
    const std::string saved = ReadFile(path);
    // Finding real content here also keeps the final file comparison from passing on two empty
    // strings.
    EXPECT_NE(saved.find("[GrAlarmBanner]"), std::string::npos);
    EXPECT_NE(saved.find("AccTextField_3=help"), std::string::npos);
    const std::unique_ptr<DProject> imported = ReadBackFromTextForm(path.string());
    ASSERT_NE(imported, nullptr);
    DBlock* importedBlock = imported->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(importedBlock, nullptr);
    EXPECT_TRUE(block.IsEquivalent(*importedBlock));
    const fs::path again = m_folder / "again.tva";
    // Exporting the imported project again shows up anything that import dropped or changed, even
    // where IsEquivalent would not look.
    WriteTextFormOf(*imported, again.string());
    EXPECT_EQ(ReadFile(again), saved);
}

} // namespace

// An object placed in the editor takes its first size from the adapter of the project's model;
// kinds whose size the model does not fix keep theirs.
TEST_F(TerminalKindsProjectTest, PlacedObjectsTakeTheirFirstSizeFromTheModelsAdapter)
{
    NewProject(kTarvik30_400);
    DGrTrend trend;
    DGrDiagram diagram;
    // The casts give the list one element type; a braced list of two different pointer types would
    // not compile.
    for (DGrObject* placed : {static_cast<DGrObject*>(&trend), static_cast<DGrObject*>(&diagram)}) {
        placed->InitByAdapter();
        EXPECT_EQ(placed->GetWidth(), 100);
        EXPECT_EQ(placed->GetHeight(), 50);
    }
    DGrRectangle rectangle;
    // A copy taken beforehand, so the later comparison covers position as well as size.
    const GrRect drawn = rectangle.GetRect();
    rectangle.InitByAdapter();
    EXPECT_EQ(rectangle.GetRect(), drawn);
}

// A text object dragged out in any direction stays anchored at the corner the drag started from:
// the TCP/IP prompt, whose size its columns and font fix, as the numbers whose size their font fixes.
TEST_F(TerminalKindsProjectTest, TextObjectsDraggedOutAnchorAtTheFirstCorner)
{
    NewProject(kTarvik30_400);
    DGrTCPIPCmdPrompt prompt;
    prompt.SetNumber("Columns", 5);
    prompt.SetNumber("Rows", 2);
    DGrAnaNumeric numeric;
    const GrPoint first{100, 30};
    // Each object is dragged twice from the same corner, so the second drag must replace the first
    // placement completely.
    for (DGrObject* object : {static_cast<DGrObject*>(&prompt), static_cast<DGrObject*>(&numeric)}) {
        SCOPED_TRACE(object->GetTypeDisplayName());
        // The point (47, 20) lies left of and above (100, 30), so the start corner becomes the
        // bottom right: Right is 100 and Bottom is 30. Left is merely checked to be below 100,
        // because the object's own size, not the drag, decides where it falls.
        object->SetCorners(first, {47, 20});  // up and to the left
        GrRect placed = object->GetRect();
        EXPECT_EQ(placed.Right(), first.x);
        EXPECT_EQ(placed.Bottom(), first.y);
        EXPECT_LT(placed.Left(), first.x);
        // Now (130, 50) lies right of and below the start, so the same corner becomes the top
        // left: Left is 100 and Top is 30.
        object->SetCorners(first, {130, 50});  // down and to the right
        placed = object->GetRect();
        EXPECT_EQ(placed.Left(), first.x);
        EXPECT_EQ(placed.Top(), first.y);
    }
}
