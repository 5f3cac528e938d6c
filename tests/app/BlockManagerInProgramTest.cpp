#include "tests/app/AppTestSupport.h"

#include "blockmanager/BlockDiagram.h"
#include "blockmanager/CViewBlockDiagram.h"
#include "model/DBlockDiagramSettings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CommandIds.h"
#include "uikit/CChildFrame.h"

#include <QMenu>
#include <QMenuBar>

namespace {

class BlockManagerInProgram : public AppTest
{
};

TEST_F(BlockManagerInProgram, AProjectOpensInTheBlockManagerWhichFollowsItsBlocks)
{
    StartApp();
    m_app->OnFileNew();
    auto* view = dynamic_cast<CViewBlockDiagram*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetDiagram(), nullptr);
    EXPECT_NE(view->GetDiagram()->FindNode(0), nullptr);
    EXPECT_EQ(GetParentFrame(*view)->GetHelpId(), 334);
    EXPECT_NE(GetParentFrame(*view)->windowTitle().indexOf(QStringLiteral("Block Manager")), -1);

    // A block made elsewhere appears as the program tells its views.
    DBlock* block = GetBlockContainer()->CreateBlock(12, false);
    ASSERT_NE(block, nullptr);
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    EXPECT_NE(view->GetDiagram()->FindNode(12), nullptr);

    // Its zoom is the project's.
    Run(30061);
    EXPECT_EQ(GetProject()->Get<DBlockDiagramSettings>(DProject::kBlockDiagramSettings)->m_scale.GetValue(),
              std::uint32_t(view->GetZoom()));

    // From the block list, View/Block manager comes back to it.
    Run(ID_VIEW_BLOCK_LIST);
    ASSERT_EQ(GetActiveView()->GetViewKind(), kViewBlockList);
    Run(30107);
    EXPECT_EQ(GetActiveView()->GetViewKind(), kViewBlockDiagram);
}

TEST_F(BlockManagerInProgram, UseBlockListMakesTheBlockListTheFirstView)
{
    Profile::WriteInt("General", "BlockListAsDefault", 1);
    StartApp();
    m_app->OnFileNew();
    ASSERT_NE(GetActiveView(), nullptr);
    EXPECT_EQ(GetActiveView()->GetViewKind(), kViewBlockList);
    Run(30107);
    EXPECT_EQ(GetActiveView()->GetViewKind(), kViewBlockDiagram);
}

} // namespace
