#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/ViewHelpers.h"

namespace {

// TARVIK 30 V4.00: its alarm list and time channels have blocks of their own (990, 991).
constexpr std::uint32_t kModelWithListBlocks = 111;

// A text block editor standing in for the real one: it shows the block it was opened for.
class NumberedEditor : public CView
{
public:
    NumberedEditor() : CView(kViewTextBlock), m_number(GetNextViewNumber()) {}
    std::optional<int> GetViewNumber() const override { return m_number; }

private:
    int m_number;
};

class ActiveFrameBlock : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartApp();
        // After the program registered its own text block editor.
        RegisterViewClass(kViewTextBlock, [] { return new NumberedEditor; });
        NewProjectOf(kModelWithListBlocks);
    }

    void TearDown() override
    {
        AppTest::TearDown();
        RegisterViewClass(kViewTextBlock, {});
    }

    StandInViews m_lists{kViewAlarm, kViewTimeChannel};
};

TEST_F(ActiveFrameBlock, IsTheReservedBlockOfAListOrTheEditedBlock)
{
    DBlockContainer* blocks = GetBlockContainer();
    ASSERT_NE(blocks, nullptr);
    EXPECT_EQ(GetActiveFrameBlock(), nullptr);  // the block list works on no one block
    ASSERT_NE(blocks->FindBlock(990), nullptr);
    ASSERT_NE(blocks->FindBlock(991), nullptr);

    struct Case { int kind; int number; DBlock* block; };
    const Case cases[] = {
        {kViewAlarm, 0, blocks->FindBlock(990)},
        {kViewTimeChannel, 0, blocks->FindBlock(991)},
        {kViewTextBlock, 0, blocks->FindBlock(0)},
        {kViewTextBlock, 42, nullptr},  // an editor whose block has gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(OpenOrActivateView(c.kind, c.number));
        EXPECT_EQ(GetActiveFrameBlock(), c.block);
    }
}

} // namespace
