/*
 * Drives a terminal model change through the open document, first cancelled halfway, then
 * completed. A numbered block and the modified flag act as markers that tell an untouched project
 * from a converted one. A recording view captures the hints the document sends to its views.
 */
#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/COstWinDoc.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "terminals/CurrentTerminal.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

namespace {

constexpr std::uint32_t kGraphicModel = 111;   // TARVIK 30 V4.00
constexpr std::uint32_t kTextLineModel = 110;  // TARVIK 20 V4.00

class ModelChangeInProgramTest : public AppTest
{
};

TEST_F(ModelChangeInProgramTest, TheDocumentMovesItsProjectToAnotherModel)
{
    StartApp();
    m_app->OnFileNew();
    COstWinDoc* document = GetActiveDocument();
    ASSERT_NE(document, nullptr);
    HintRecorder recorder;
    document->AddView(&recorder);

    ASSERT_TRUE(document->ChangeTerminalModel(kGraphicModel, DefaultDriverOf(kGraphicModel), DriverSelection()));
    // Taken once and read after both later changes, so the document must keep the same DProject
    // object.
    DProject& project = *document->GetProject();
    ASSERT_NE(project.Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(12, true), nullptr);
    // Cleared so that the flag checks below reflect only the changes that follow.
    document->SetModifiedFlag(false);

    // A cancelled change leaves the project and its modified flag alone.
    m_user.CancelProgressAt(50);
    EXPECT_FALSE(document->ChangeTerminalModel(kTextLineModel, DefaultDriverOf(kTextLineModel), DriverSelection()));
    m_user.CancelProgressAt(-1);
    EXPECT_EQ(project.GetTerminal()->GetModelId(), kGraphicModel);
    EXPECT_NE(project.Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12), nullptr);
    EXPECT_FALSE(document->IsModified());

    // Drops hints from the earlier changes, since the final comparison is exact in order and
    // count.
    recorder.hints.clear();
    ASSERT_TRUE(document->ChangeTerminalModel(kTextLineModel, DefaultDriverOf(kTextLineModel), DriverSelection()));
    EXPECT_EQ(GetCurrentTerminal(), project.GetTerminal());
    EXPECT_EQ(project.GetTerminal()->GetModelId(), kTextLineModel);
    EXPECT_EQ(project.Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12), nullptr);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(recorder.hints, (std::vector<int>{10, 14, 4}));
    // The recorder is a local, so it must be detached before it goes out of scope.
    document->RemoveView(&recorder);
}

} // namespace
