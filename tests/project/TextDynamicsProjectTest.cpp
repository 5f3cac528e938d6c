/*
 * Checks how text objects and function keys take their results from the surrounding project. The
 * fixture creates a project with a shipped driver, and each test then sets up one source: library
 * texts, clock formats, a description text or an I/O address. Library and clock widths are read
 * through GetLength after a re-measure, while the description tests feed a TextFormFile to the
 * import and read back keys or addresses.
 */
#include "core/TextFormFile.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "model/DKeyContainer.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DSetupClock.h"
#include "model/ProjectAccessors.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;

// Text dynamics in a project of a shipped model: the widths that follow the project's message
// library and clock setup.
class TextDynamicsProject : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        // The driver choice comes from the same model number that the project is created for, so
        // the two agree.
        const DriverSelectionTexts driver = CreateTerminal(kTarvik30_400)->GetDefaultDriver();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // a project.
        ASSERT_TRUE(m_main.NewProjectFor(kTarvik30_400, DriverSelection(driver.driverId, driver.protocol, driver.model)));
        m_project = m_main.GetCurrentProject();
    }

    DTextLibraryTable& AddTable(std::uint32_t number)
    {
        DTextLibraryTable table;
        table.SetNumber(number);
        // The local table only carries the number and dies on return; the reference handed out is
        // to the library's own entry, so texts added through it reach the project.
        return *m_project->Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(table);
    }

    static void AddText(DTextLibraryTable& table, std::uint32_t number, const std::string& text)
    {
        DTextLibraryText entry;
        entry.SetNumber(number);
        entry.m_text.SetText(text);
        table.AddText(entry);
    }

    // Declared before m_main, so it is constructed first and destroyed last.
    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
};

TEST_F(TextDynamicsProject, LibraryTextFollowsItsTableWhenTheProjectRemeasures)
{
    DTextLibraryTable& table = AddTable(4);
    AddText(table, 1, std::string(17, 'a'));
    DBlock* block = GetBlockContainer()->CreateBlock(20, false);
    auto* textBlock = dynamic_cast<DTextBlock*>(block);
    ASSERT_NE(textBlock, nullptr);
    // 40 is wider than either object, even after the automatic one grows to 20.
    textBlock->SetBlockWidth(40);
    auto automatic = std::make_unique<DTxLibText>(0, 0);
    automatic->SetNumber("No", 4);
    automatic->RecomputeSize();
    auto fixed = std::make_unique<DTxLibText>(1, 0);
    fixed->SetNumber("No", 4);
    fixed->SetNumber("Positions", 12);
    fixed->RecomputeSize();
    // The raw pointers are taken before the moves, which leave both unique_ptrs null; the block
    // keeps the objects alive for the later checks.
    DTxLibText* a = automatic.get();
    DTxLibText* f = fixed.get();
    ASSERT_TRUE(textBlock->InsertObject(std::move(automatic)));
    ASSERT_TRUE(textBlock->InsertObject(std::move(fixed)));
    EXPECT_EQ(a->GetLength(), 17u);
    EXPECT_EQ(f->GetLength(), 12u);

    AddText(table, 2, std::string(20, 'b'));
    EXPECT_EQ(a->GetLength(), 17u);  // kept until the project re-measures
    m_project->RefreshAllBlockTexts();
    EXPECT_EQ(a->GetLength(), 20u);
    EXPECT_EQ(f->GetLength(), 12u);

    // The test adds only table 4, so number 9 finds nothing and the width falls to 1, not 0. This
    // object is in no block and is measured by hand.
    DTxLibText missing;
    missing.SetNumber("No", 9);
    missing.RecomputeSize();
    EXPECT_EQ(missing.GetLength(), 1u);
}

TEST_F(TextDynamicsProject, DateTimeWidthComesFromTheClockFormats)
{
    DSetupClock* clock = GetSetupClock();
    ASSERT_NE(clock, nullptr);
    // The format is set before the object exists because the first width is checked without a
    // RecomputeSize call.
    clock->m_timeFormat.SetText("HH:MM:SS");
    DTxDateTime date;
    EXPECT_EQ(date.GetLength(), 8u);  // the time only
    // The weekday adds 3 to the 8 of the time, giving 11. With both parts off the width is 0, and
    // Verify rejects the object.
    date.SetNumber("Weekday", 1);
    date.RecomputeSize();
    EXPECT_EQ(date.GetLength(), 11u);
    date.SetNumber("Weekday", 0);
    date.SetNumber("Time", 0);
    date.RecomputeSize();
    EXPECT_EQ(date.GetLength(), 0u);
    EXPECT_FALSE(date.Verify(0));
}

// The key sections nested in "TxtFKeys" are keys in their own text form; they go into the block's
// keys by number, a later key of a number replacing the earlier one. Other sections there are passed
// over with what they nest, and the block's objects after them are read.
TEST_F(TextDynamicsProject, DescriptionKeysGoIntoTheBlocksKeys)
{
    auto* block = dynamic_cast<DTextBlock*>(GetBlockContainer()->CreateBlock(20, false));
    ASSERT_NE(block, nullptr);
    TextFormFile file;
    // Key 3 comes first as AlarmList and is replaced by the later I/O key with M7. The numbers 9
    // in Note and 8 in Deeper must not leak into the keys around them, so key 1 stays number 1
    // with its jump to block 5.
    file.OpenText("[TextBlock]\nBlockNo=20\n[[TxtFKeys]]\nDummy=1\n"
                  "[[[Key]]]\nNo=3\nType=AlarmList\n[[[Note]]]\nNo=9\n"
                  "[[[Key]]]\nNo=1\nType=BlockJump\nBlockNo=5\n[[[[Deeper]]]]\nNo=8\n"
                  "[[[Key]]]\nNo=3\nType=I/O\nIO=M7\n"
                  "[[Text]]\nText=\n#1\n\\e\n[[Analog]]\nHandle=1\n");
    file.NextLine();
    EXPECT_EQ(block->ImportDescription(file), 0);
    std::vector<std::string> keys;
    for (const auto& child : block->GetKeyContainer()->Children()) {
        const auto& key = static_cast<const DKey&>(*child);
        // A jump shows its target block and any other type its I/O, so each line holds the value
        // that matters for its type.
        const bool jump = key.m_type.GetValue() == 11;
        keys.push_back(key.GetTypeDisplayName() + ": " + key.m_type.GetText() + " " +
                       (jump ? key.m_blockNo.GetText() : key.m_io.GetText()));
    }
    const std::vector<std::string> expected = {"Block 20: Local Function key F1: Jump to specified block 5",
                                               "Block 20: Local Function key F3: I/O M7"};
    EXPECT_EQ(keys, expected);
    // The one object is the Analog section, which shows that reading resumed after the nested key
    // sections.
    EXPECT_EQ(block->GetCount(), 1u);
}

struct IndexCase
{
    const char* name;
    // Builds a fresh object per case, so no address carries over from the one before.
    std::function<std::unique_ptr<DTxFieldObject>()> make;
    const char* section;
    const char* address;
};

// The index keys of a description set the index register of the signal through the controller's
// driver; one the driver refuses leaves the address as it was.
TEST_F(TextDynamicsProject, DescriptionIndexKeysSetTheSignalsIndexRegister)
{
    // Index 8 is accepted and 9 refused, which leaves plain D100. The lower-case ioindex shows
    // that key names match in any case. Order counts too: an index read before its address is
    // lost, since the IO line that follows gives plain D100.
    const IndexCase cases[] = {
        {"numeric", [] { return std::make_unique<DTxAnaNumeric>(); }, "[Analog]\nIO=D100\nIOIndex=2\n", "D100I2"},
        {"bar", [] { return std::make_unique<DTxAnaBar>(); }, "[Bar graph]\nIO=D7\nioindex=8\n", "D7I8"},
        {"digital", [] { return std::make_unique<DTxDigText>(); }, "[Digital]\nIO=M5\nIOIndex=1\n", "M5I1"},
        {"string", [] { return std::make_unique<DTxText>(); }, "[String]\nIO=D10\nIOIndex=3\n", "D10I3"},
        {"choice", [] { return std::make_unique<DTxMultipleChoice>(); }, "[Choice]\nFirstIO=M1\nFirstIOIndex=2\n",
         "M1I2"},
        {"beyond the driver's registers", [] { return std::make_unique<DTxAnaNumeric>(); },
         "[Analog]\nIO=D100\nIOIndex=9\n", "D100"},
        {"index before the address", [] { return std::make_unique<DTxAnaNumeric>(); },
         "[Analog]\nIOIndex=2\nIO=D100\n", "D100"},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextFormFile file;
        file.OpenText(c.section);
        file.NextLine();
        auto object = c.make();
        int handle = 0;
        object->ReadDescription(file, handle);
        // The choice object is read through "IO" as well, although its section calls the entry
        // FirstIO.
        EXPECT_EQ(object->GetFieldText("IO"), c.address);
    }
}

} // namespace
