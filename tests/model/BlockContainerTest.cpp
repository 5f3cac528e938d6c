/*
 * Checks how a project's block list behaves: which reserved blocks it gets from the terminal
 * model, how it orders, creates, removes, compares, copies and downloads blocks, and how it is
 * tested against the model's block limit. The list fills itself when it is constructed, from the
 * terminal that is current at that moment, so every test makes a terminal current before it
 * declares a container. A container made with true starts with the reserved blocks alone; one made
 * without it also holds block 0, "Main". The helpers turn lists and key definitions into plain
 * vectors, so that one comparison covers both content and order.
 */
#include "tests/model/BlockTestSupport.h"

#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DKeyField.h"
#include "core/Archive.h"
#include "model/DTextBlock.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DKeyContainer.h"
#include "model/ReservedBlockFill.h"
#include "terminals/ZAVJ700_100.h"
#include "transfer/TransferMessage.h"

#include <string>
#include <vector>

namespace {

// The numbers come in list order and are not sorted here, so comparing the result also proves that
// the list itself is in order.
std::vector<std::uint32_t> Numbers(const DBlockContainer& blocks)
{
    std::vector<std::uint32_t> numbers;
    for (const auto& child : blocks.Children())
        numbers.push_back(static_cast<const DBlock&>(*child).GetNumber());
    return numbers;
}

// What a new project of a text-line model holds: block 0's kind and width, its reserved blocks and
// the key-field texts of its alarm block (Lower texts of the entries 0 to 5).
struct NewProjectCase
{
    // A row with an empty alarm kind leaves the two alarm lists empty, because the test goes on to
    // the next model before it looks at them.
    const char* model;
    bool graphicMain;
    std::uint32_t mainWidth;
    std::vector<std::uint32_t> numbers;
    const char* alarmKind;  // "graphic", "system" or "" (no block 990)
    std::vector<std::string> alarmLower;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> alarmKeys;  // key number, key function
};

// Pairs follow the key container's own order. A key defined twice would show up as an extra pair,
// which is how the test for filling a block a second time notices duplicates.
std::vector<std::pair<std::uint32_t, std::uint32_t>> KeysOf(const DBlock& block)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;
    for (const auto& child : block.GetKeyContainer()->Children()) {
        const auto& key = static_cast<const DKey&>(*child);
        keys.emplace_back(key.GetNumber(), key.m_type.GetValue());
    }
    return keys;
}

TEST_F(BlockTest, NewProjectsOfTheTextLineModelsHoldMainAndReservedBlocks)
{
    const NewProjectCase cases[] = {
        {"TARVIK5_100", false, 16, {0}, "", {}, {}},
        {"TARVIK10_200", false, 0, {0, 991}, "", {}, {}},
        {"TARVIK12_420", false, 0, {0, 991}, "", {}, {}},
        {"TARVIK20_200", false, 0, {0, 990, 991}, "system", {"", "TIME", "EXIT", "", "", ""}, {{3, 7}, {4, 2}}},
        {"TARVIK20_420", false, 0, {0, 990, 991}, "system", {"", "TIME", "EXIT", "", "", ""}, {{3, 7}, {4, 2}}},
        {"TARVIK30_200", true, 0, {0, 990, 991, 997}, "graphic", {"", "INFO", "-", "+", "TIME", "EXIT"},
         {{2, 23}, {3, 25}, {4, 20}, {5, 19}, {6, 7}, {7, 2}}},
        {"TARVIK30_410", true, 0, {0, 990, 991, 993, 997}, "graphic", {"", "INFO", "-", "+", "TIME", "EXIT"},
         {{2, 23}, {3, 25}, {4, 20}, {5, 19}, {6, 7}, {7, 2}}},
        {"TARVIK60_200", true, 0, {0, 990, 991, 997}, "graphic", {"", "ACK", "INFO", "+", "TIME", "EXIT"},
         {{10, 23}, {11, 5}, {12, 25}, {13, 19}, {14, 7}, {15, 2}}},
        {"TARVIK60_420", true, 0, {0, 990, 991, 993, 997}, "graphic", {"", "ACK", "INFO", "+", "TIME", "EXIT"},
         {{10, 23}, {11, 5}, {12, 25}, {13, 19}, {14, 7}, {15, 2}}},
    };
    for (const NewProjectCase& row : cases) {
        SCOPED_TRACE(row.model);
        std::unique_ptr<Terminal> terminal = CreateTerminalByName(row.model);
        ASSERT_NE(terminal, nullptr);
        // The fixture takes over the terminal here. The container below is local to the loop body,
        // so it is gone before the next round replaces the terminal it was made for.
        Use(std::move(terminal));
        DBlockContainer blocks;
        EXPECT_EQ(Numbers(blocks), row.numbers);

        DBlock* main = blocks.FindBlock(0);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->IsGraphicBlock(), row.graphicMain);
        EXPECT_EQ(main->GetNameField().GetText(), "Main");
        // Width is a property of text blocks only. For a graphic main block the cast gives null
        // and the width in the table is not looked at.
        if (auto* text = dynamic_cast<DTextBlock*>(main)) {
            EXPECT_EQ(text->GetBlockWidth(), row.mainWidth);
        }

        for (std::uint32_t number : row.numbers) {
            // Block 990 is left out because its kind depends on the model: a system block on
            // TARVIK20_200 but a graphic block on TARVIK30_200. From 991 upwards the reserved
            // blocks in the table are all system blocks.
            if (number >= 991) {
                EXPECT_TRUE(blocks.FindBlock(number)->IsSystemBlock()) << number;
            }
        }
        DBlock* alarms = blocks.FindBlock(990);
        if (std::string(row.alarmKind).empty()) {
            EXPECT_EQ(alarms, nullptr);
            continue;
        }
        // The kind in the table promised a block 990, so the test must stop here if it is absent;
        // everything below dereferences it.
        ASSERT_NE(alarms, nullptr);
        EXPECT_EQ(alarms->IsGraphicBlock(), std::string(row.alarmKind) == "graphic");
        EXPECT_EQ(alarms->GetNameField().GetText(), "Alarms");
        DKeyField& keys = *alarms->GetKeyField();
        EXPECT_EQ(keys.GetRowCount(), 1u);
        for (int entry = 0; entry < int(row.alarmLower.size()); ++entry)
            EXPECT_EQ(keys.GetLower(entry)->GetText(), row.alarmLower[entry]) << entry;
        EXPECT_EQ(KeysOf(*alarms), row.alarmKeys);

        // Filling the block again leaves one definition per key.
        ASSERT_EQ(FillReservedBlock(*m_terminal, *alarms), 1);
        EXPECT_EQ(KeysOf(*alarms), row.alarmKeys);
    }
}

// The J700's block list makes its alarm block as a graphic block holding the model's alarm screen,
// which its archive brings back unchanged.
TEST_F(BlockTest, TheJ700BlockListMakesItsAlarmScreen)
{
    Use(std::make_unique<ZAVJ700_100>());
    DBlockContainer blocks(true);
    auto* alarms = dynamic_cast<DGraphicBlock*>(blocks.FindBlock(990));
    ASSERT_NE(alarms, nullptr);
    EXPECT_EQ(alarms->GetNameField().GetText(), "Alarms");
    EXPECT_EQ(alarms->GetBgColorField().GetValue(), 3u);
    EXPECT_EQ(KeysOf(*alarms), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{5, 5}, {6, 19}, {7, 20}, {8, 7}}));
    ASSERT_EQ(alarms->GetCount(), 10u);
    // Newest first: the minus sign's line heads the list, the outer rectangle ends it.
    auto* line = dynamic_cast<const DGrLine*>(alarms->Children().front().get());
    ASSERT_NE(line, nullptr);
    // Both ends have the vertical position 147, so the line is horizontal, from 302 to 311.
    EXPECT_EQ(line->GetRect(), GrRect(302, 147, 311, 147));
    auto* frame = dynamic_cast<const DGrRectangle*>(alarms->Children().back().get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetRect(), GrRect(0, 0, 292, 239));

    Archive out;
    out.WriteObject(alarms);
    Archive in(out.GetBytes());
    const std::unique_ptr<DBase> read = in.ReadObject(&DGraphicBlock::kRuntimeClass);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsEquivalent(*alarms));
    // Writing the loaded block once more and comparing bytes also catches a value that is stored
    // but that IsEquivalent does not compare.
    Archive again;
    again.WriteObject(read.get());
    EXPECT_EQ(again.GetBytes(), out.GetBytes());
}

TEST_F(BlockTest, AModelChangeRemovesBlockKeysOutsideTheKeyRange)
{
    UseTestTerminal();  // function keys 1 to 8
    DGraphicBlock block(4);
    auto& keys = static_cast<DKeyContainer&>(*block.GetKeyContainer());
    for (std::uint32_t number : {1u, 8u, 9u, 20u})
        keys.AddKey(number);
    // With false the call only reports that something would have to go, so all four keys are still
    // there afterwards. With true it removes them: of 1, 8, 9 and 20 only 1 and 8 lie in the
    // range, which leaves two.
    EXPECT_TRUE(block.PurgeUnsupported(false));
    EXPECT_EQ(keys.GetCount(), 4u);
    block.PurgeUnsupported(true);
    ASSERT_EQ(keys.GetCount(), 2u);
    EXPECT_NE(keys.FindKey(8), nullptr);
    EXPECT_EQ(keys.FindKey(9), nullptr);
    // A second look finds nothing more to remove, so the answer turns to false.
    EXPECT_FALSE(block.PurgeUnsupported(false));
}

TEST_F(BlockTest, BlocksStayInNumberOrderAndKeepTheirKind)
{
    UseTestTerminal();
    DBlockContainer blocks(true);
    ASSERT_EQ(Numbers(blocks), (std::vector<std::uint32_t>{990, 991, 998, 999}));
    // The second argument asks for a graphic block (true) or a text block (false). The numbers are
    // created as 7, 3, 5 so that appending at the end would give the wrong order.
    DBlock* seven = blocks.CreateBlock(7, true);
    DBlock* three = blocks.CreateBlock(3, false);
    blocks.CreateBlock(5, false);
    EXPECT_EQ(Numbers(blocks), (std::vector<std::uint32_t>{3, 5, 7, 990, 991, 998, 999}));
    // Positions count from zero: blocks 3 and 5 come before block 7.
    EXPECT_EQ(blocks.IndexOfBlock(7), 2);

    EXPECT_EQ(blocks.CreateBlock(5, true), nullptr);   // a text block is never replaced
    // Asking for an existing number with the same kind returns the block already there, so the
    // pointers are equal and the count below stays at seven: three created and four reserved.
    EXPECT_EQ(blocks.CreateBlock(3, false), three);
    EXPECT_EQ(blocks.CreateBlock(7, true), seven);
    EXPECT_EQ(blocks.GetCount(), 7u);

    // A reserved number keeps the model's kind whatever is asked for.
    ASSERT_TRUE(blocks.RemoveBlock(998));
    // The first removal succeeded, so the number is no longer in the list and a second one reports
    // failure.
    EXPECT_FALSE(blocks.RemoveBlock(998));
    DBlock* keys = blocks.CreateBlock(998, true);
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->IsSystemBlock());
    EXPECT_EQ(keys->GetNameField().GetText(), "LED indicators");
}

TEST_F(BlockTest, ProjectTestChecksTheModelsBlockLimit)
{
    auto& terminal = static_cast<BlockTestTerminal&>(UseTestTerminal());
    DBlockContainer blocks(true);  // the four reserved blocks
    // Numbers 0 to 46 give 47 blocks, which with the four reserved ones makes 51. Reserved blocks
    // therefore count towards the limit.
    for (std::uint32_t number = 0; number < 47; ++number)
        blocks.CreateBlock(number, true);
    SetProjectTestActive(true, true);
    SetCheckReport(std::make_unique<CTestPointList>());

    // The limit is inclusive: 51 blocks pass at 51 and fail at 50.
    terminal.maxBlocks = 51;
    EXPECT_TRUE(blocks.Verify(0));
    terminal.maxBlocks = 50;
    EXPECT_FALSE(blocks.Verify(0));
    ASSERT_NE(GetCheckReport(), nullptr);
    // Exactly one entry shows that the passing run before added nothing to the report.
    ASSERT_EQ(GetCheckReport()->GetCount(), 1u);
    EXPECT_NE(GetCheckReport()->GetAt(0)->text.find(u"Block limit exceeded"), std::u16string::npos);
    // A limit of -1 means that the model sets none, so the same 51 blocks pass.
    terminal.maxBlocks = -1;
    EXPECT_TRUE(blocks.Verify(0));
}

TEST_F(BlockTest, BlockListsCompareBlocksOfEqualNumber)
{
    UseTestTerminal();
    DBlockContainer first(true);
    DBlockContainer second(true);
    for (std::uint32_t number : {0u, 1u})
        first.CreateBlock(number, true);
    // Created in the opposite order, yet equal, since each list sorts its blocks by number.
    for (std::uint32_t number : {1u, 0u})
        second.CreateBlock(number, true);
    EXPECT_TRUE(first.IsEquivalent(second));

    SetVerifyMode(true);
    CreateVerifyList();
    // The extra block makes the counts differ, and in the verify mode that difference must be the
    // first entry of the list.
    second.CreateBlock(2, true);
    EXPECT_FALSE(first.IsEquivalent(second));
    ASSERT_NE(GetVerifyList(), nullptr);
    ASSERT_GT(GetVerifyList()->GetCount(), 0u);
    EXPECT_EQ(GetVerifyList()->GetAt(0)->message, "Different number of blocks");

    SetVerifyMode(false);
    // Without block 2 the counts match again, so the status word of block 1 is the only difference
    // left to find.
    second.RemoveBlock(2);
    second.FindBlock(1)->GetHeaderField(DBlock::kStatusWord).SetText("1");
    EXPECT_FALSE(first.IsEquivalent(second));
}

TEST_F(BlockTest, DownloadSendsTheSelectedBlocksOnly)
{
    UseTestTerminal();
    DBlockContainer blocks(true);
    for (std::uint32_t number : {5u, 10u, 12u})
        blocks.CreateBlock(number, true);
    TransferMessage message;

    // Selection 2 takes the range given by the other two numbers, so 10 to 10 writes one block out
    // of seven. The message keeps the number of the block it carried last.
    EXPECT_TRUE(blocks.WriteBlocksToTerminal(message, {2, 10, 10}));
    EXPECT_EQ(TestBlockAdapter::s_written, 1);
    EXPECT_EQ(message.GetBlockNumber(), 10u);

    // The counter is static and adds up across calls, so it has to be cleared before the next
    // selection is measured.
    TestBlockAdapter::s_written = 0;
    // Selection 3 writes nothing, although its numbers span the whole list, and still counts as a
    // success. Selection 1 ignores the range and writes all seven blocks, the four reserved ones
    // included.
    EXPECT_TRUE(blocks.WriteBlocksToTerminal(message, {3, 0, 999}));
    EXPECT_EQ(TestBlockAdapter::s_written, 0);
    EXPECT_TRUE(blocks.WriteBlocksToTerminal(message, {1, 0, 0}));
    EXPECT_EQ(TestBlockAdapter::s_written, 7);
}

TEST_F(BlockTest, CopiedListsGetTheModelsReservedBlocksBack)
{
    UseTestTerminal();
    DBlockContainer source(true);
    // The source lacks a block that the model requires. Taking over its list as it stands would
    // lose 999 in the copy too, but the copy ends up with it.
    source.RemoveBlock(999);
    source.CreateBlock(4, true)->GetNameField().SetText("Copied");
    DBlockContainer copy(true);
    copy.CopyFrom(source);
    EXPECT_EQ(Numbers(copy), (std::vector<std::uint32_t>{4, 990, 991, 998, 999}));
    EXPECT_EQ(copy.FindBlock(4)->GetNameField().GetText(), "Copied");
}

} // namespace
