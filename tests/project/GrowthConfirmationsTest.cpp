/*
 * Checks the questions asked before a project outgrows its terminal, in bytes or in blocks. A fake
 * terminal supplies both limits, and UseTerminal pads one object's size until the project has
 * exactly the wanted size. The confirm functions are then called around those limits, while m_user
 * records the questions and gives back queued answers. An answer therefore has to be queued before
 * the call that asks, and the recorded messages add up until Clear.
 */
#include "model/DBlockContainer.h"
#include "model/DGrDynamic.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/FakeTerminal.h"

#include <gtest/gtest.h>

namespace {

// A terminal with a given project memory and block limit.
class LimitedTerminal final : public FakeTerminal
{
public:
    // A block limit of -1 means no limit.
    LimitedTerminal(std::uint32_t memory, int maxBlocks) : m_memory(memory), m_maxBlocks(maxBlocks) {}
    std::uint32_t GetProjectMemorySize() const override { return m_memory; }
    int GetMaxBlockCount() const override { return m_maxBlocks; }

private:
    std::uint32_t m_memory;
    int m_maxBlocks;
};

// A graphic kind that takes 100 bytes of terminal memory.
class SizedBox final : public DGrDynFreeSize
{
public:
    explicit SizedBox(std::int32_t x = 0) : DGrDynFreeSize(x, 0) {}
    std::uint32_t GetType() const override { return kTypeGrKeyBox; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<SizedBox>(); }
    std::uint32_t GetSize() const override { return 100; }
};

class GrowthConfirmations : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        ASSERT_TRUE(m_main.NewProject());
        m_project = m_main.GetCurrentProject();
        m_blockCount = int(m_project->Get<DBlockContainer>(DProject::kBlockList)->GetCount());
        // One test uses m_blockCount - 1 as its limit; from a count of 0 that would be -1, which
        // stands for no limit.
        ASSERT_GE(m_blockCount, 1);
    }

    // A terminal of that memory and block limit on which the project takes projectSize bytes.
    void UseTerminal(std::uint32_t memory, int maxBlocks, std::uint32_t projectSize = 0)
    {
        auto terminal = std::make_unique<LimitedTerminal>(memory, maxBlocks);
        // The reference survives the move below, because moving the unique_ptr hands over the
        // terminal without relocating it.
        FakeTerminal::Adapter& blockList = terminal->Add(kTypeBlockContainer);
        m_project->SetTerminal(std::move(terminal), true);
        // Measured without padding first, so that base holds what the rest of the project takes.
        blockList.size = 0;
        m_project->RecalcSize();
        const std::uint32_t base = m_project->GetSize();
        // The sizes are unsigned: a base above the target would wrap the subtraction into a huge
        // padding. With the default projectSize, base must be 0.
        ASSERT_LE(base, projectSize);
        blockList.size = projectSize - base;
        m_project->RecalcSize();
        ASSERT_EQ(m_project->GetSize(), projectSize);
    }

    DMain m_main;
    DProject* m_project = nullptr;
    RecordingUserInteraction m_user;
    int m_blockCount = 0;
};

TEST_F(GrowthConfirmations, ProjectGrowthShowsBytesUpTo10240AndKilobytesRoundedUpAbove)
{
    struct Case
    {
        std::uint32_t projectSize, memory, added;
        const char* text;
    };
    // The added amount picks the unit first: adding 500 leaves even 30300 and 30000 in bytes.
    // Above 10240 added, a figure turns into kilobytes only if it exceeds 10240 itself, so the
    // limit of 10240 stays in bytes in the third row. Rounding goes up: 49800 / 1024 = 48.6 gives
    // 49. Where no unit follows, the space before the full stop remains.
    const Case cases[] = {
        {29800, 30000, 500,
         "You are about to add 500 bytes to the project. This would make the project size 30300 . "
         "Maximum project size in this terminal is  30000 . Add the bytes?"},
        {29800, 30000, 20000,
         "You are about to add 20 kbytes to the project. This would make the project size 49 kbytes. "
         "Maximum project size in this terminal is  30 kbytes. Add the bytes?"},
        {0, 10240, 10241,
         "You are about to add 11 kbytes to the project. This would make the project size 11 kbytes. "
         "Maximum project size in this terminal is  10240 . Add the bytes?"},
        {0, 10000, 10240,
         "You are about to add 10240 bytes to the project. This would make the project size 10240 . "
         "Maximum project size in this terminal is  10000 . Add the bytes?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        UseTerminal(c.memory, -1, c.projectSize);
        m_user.QueueAnswer(MessageResult::Yes);
        EXPECT_TRUE(ConfirmProjectGrowth(*m_project, c.added));
        ASSERT_EQ(m_user.Messages().size(), 1u);
        const MessageRequest& asked = m_user.Messages().back();
        EXPECT_EQ(asked.text, c.text);
        EXPECT_EQ(asked.caption, "Project memory full!");
        EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
        EXPECT_EQ(asked.defaultButton, MessageResult::No);
        // Forgets this row's question, so that the next row again expects exactly one.
        m_user.Clear();
    }
    // Within the memory nothing is asked; No refuses.
    UseTerminal(30000, -1, 29800);
    // 29800 + 200 fills the 30000 bytes exactly and still fits; 201 is one byte too many.
    EXPECT_TRUE(ConfirmProjectGrowth(*m_project, 200));
    EXPECT_TRUE(m_user.Messages().empty());
    m_user.QueueAnswer(MessageResult::No);
    EXPECT_FALSE(ConfirmProjectGrowth(*m_project, 201));
}

TEST_F(GrowthConfirmations, BlockGrowthAsksBeyondTheLimitAndNeverWithoutOne)
{
    // One more block reaches the limit without a question, two exceed it. The large memory keeps
    // the byte limit out of play.
    UseTerminal(1000000, m_blockCount + 1);
    EXPECT_TRUE(ConfirmBlockGrowth(*m_project, 1));
    EXPECT_TRUE(m_user.Messages().empty());
    m_user.QueueAnswer(MessageResult::No);
    EXPECT_FALSE(ConfirmBlockGrowth(*m_project, 2));
    ASSERT_EQ(m_user.Messages().size(), 1u);
    const std::string count = std::to_string(m_blockCount + 2), limit = std::to_string(m_blockCount + 1);
    EXPECT_EQ(m_user.Messages()[0].text,
              "You are about to add 2 blocks to the project. This would make the number of blocks " + count +
                  " . Maximum number of blocks in this terminal is  " + limit + " . Add the blocks?");
    EXPECT_EQ(m_user.Messages()[0].caption, "Block limit exceeded");

    UseTerminal(1000000, -1);
    EXPECT_TRUE(ConfirmBlockGrowth(*m_project, 5000));
    // Still the one message from before, so the 5000 blocks raised no question.
    EXPECT_EQ(m_user.Messages().size(), 1u);
}

TEST_F(GrowthConfirmations, DisabledSizeWarningsAskNothingButTheLimitTestStillAnswers)
{
    m_main.disableSizeWarnings = true;
    // Both limits are in reach: 29800 + 500 exceeds the memory, and the project already has one
    // block more than allowed.
    UseTerminal(30000, m_blockCount - 1, 29800);
    EXPECT_TRUE(ConfirmProjectGrowth(*m_project, 500));
    EXPECT_TRUE(ConfirmBlockGrowth(*m_project, 3));
    // False without a question, so a refusal here does not mean that the user answered No.
    EXPECT_FALSE(ConfirmBlockGrowth(*m_project, 0));
    EXPECT_TRUE(m_user.Messages().empty());
}

// The editor's "Create series" asks before the project grows by one more object of the kind.
TEST_F(GrowthConfirmations, ASeriesContinuesOnlyWhenTheProjectMayGrowByTheObject)
{
    // One more box of 100 bytes makes 30050, which is 50 over the memory.
    UseTerminal(30000, -1, 29950);
    const SizedBox a(10);
    const SizedBox b(30);
    bool ioEmptied = false;
    bool moved = false;
    m_user.QueueAnswer(MessageResult::No);
    EXPECT_EQ(DGrObject::CreateSeriesNext(&a, &b, ioEmptied, moved), nullptr);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_NE(m_user.Messages()[0].text.find(" 100 bytes"), std::string::npos) << m_user.Messages()[0].text;
    m_user.QueueAnswer(MessageResult::Yes);
    EXPECT_NE(DGrObject::CreateSeriesNext(&a, &b, ioEmptied, moved), nullptr);

    UseTerminal(30000, -1, 1000);  // room enough: nothing is asked
    EXPECT_NE(DGrObject::CreateSeriesNext(&a, &b, ioEmptied, moved), nullptr);
    // The count covers the whole test: one question answered No, one answered Yes, none for the
    // last call.
    EXPECT_EQ(m_user.Messages().size(), 2u);
}

} // namespace
