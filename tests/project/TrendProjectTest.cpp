/*
 * Checks trends inside a whole project: their round trip through archive and text form, the lookup
 * of names already in use, and the limit on how many a project may hold. The fixture opens a fresh
 * project for each test, and the tests add graphic blocks to it and hang trends on them. Ownership
 * moves into the blocks, so the tests keep raw pointers to the objects they ask about later. These
 * pointers are good only while the project lives.
 */
#include "core/Archive.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrGroup.h"
#include "model/DGrTrend.h"
#include "model/DLogger.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ProjectArchive.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

namespace {

// A program-made project of a two-curve trend model.
class TrendProject : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in this function makes gtest skip the test body, so the tests use
        // m_project without checking it.
        UseShippedDrivers();
        constexpr std::uint32_t kTarvik30 = 111;
        ASSERT_TRUE(m_main.NewProjectFor(kTarvik30, DefaultDriverOf(kTarvik30)));
        m_project = m_main.GetCurrentProject();
    }

    DGraphicBlock* NewBlock(std::uint32_t number)
    {
        return NewGraphicBlock(*m_project, number);
    }

    // Declared before m_main, so it is constructed first and destroyed last.
    RecordingUserInteraction m_user;
    DMain m_main;
    // Borrowed from m_main; null until SetUp has created the project.
    DProject* m_project = nullptr;
};

// The trend comes back through the project's archive and its block's text form, curves 2 to 5
// included although the model draws two.
TEST_F(TrendProject, ATrendSurvivesTheProjectsArchiveAndItsBlocksTextForm)
{
    DGraphicBlock* block = NewBlock(12);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->AcceptsChildType(kTypeGrTrend));
    auto trend = std::make_unique<DGrTrend>();
    EXPECT_EQ(trend->GetFrameField().GetValue(), 0u);  // this family's trends have no frame
    EXPECT_FALSE(trend->GetXSampleCount().IsAvailable());
    trend->GetName().SetText("TR1");
    trend->GetCurveIO(0).SetText("D100");
    trend->GetCurveIO(5).SetText("D105");
    trend->GetMinValue().SetValue(-20.0);
    trend->GetXTimeRange().SetText("00:10:00");
    trend->SetRect({10, 10, 200, 120});
    // The move leaves trend null, so every setting has to be made above this line.
    block->AddTail(std::move(trend));

    const std::unique_ptr<DProject> loaded = ReadBackFromArchive(*m_project);
    DProject* back = loaded.get();
    ASSERT_NE(back, nullptr);
    DBlock* backBlock = back->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(backBlock, nullptr);
    EXPECT_TRUE(block->IsEquivalent(*backBlock));
    std::vector<DGrObject*> objects;
    // The cast is unchecked and relies on block 12 having been stored as a graphic block; the
    // trend's own type is tested below with dynamic_cast.
    static_cast<DGraphicBlock*>(backBlock)->AppendChildrenTo(objects);
    ASSERT_EQ(objects.size(), 1u);
    auto* backTrend = dynamic_cast<DGrTrend*>(objects[0]);
    ASSERT_NE(backTrend, nullptr);
    EXPECT_EQ(backTrend->GetCurveIO(5).GetText(), "D105");

    TextFormFile file;
    file.OpenMemory();
    ASSERT_TRUE(block->WriteText(file));
    const std::string text = file.Text();
    TextFormFile reader;
    reader.OpenText(text);
    // Skips whatever precedes the first section and also stops at the end of the text. Enter and
    // one more NextLine then put the reader on the section's first line, where ReadText takes
    // over.
    while (reader.NextLine() && !reader.IsSection()) {
    }
    reader.Enter();
    reader.NextLine();
    DGraphicBlock read;
    ASSERT_TRUE(read.ReadText(reader));
    EXPECT_TRUE(read.IsEquivalent(*block));
    TextFormFile again;
    again.OpenMemory();
    ASSERT_TRUE(read.WriteText(again));
    // Writing the reread block again must give the same text, which also covers differences
    // IsEquivalent might not look at.
    EXPECT_EQ(again.Text(), text);
}

// A trend name is in use when another trend (in a group of another block too) or a data logger
// carries it; the object being edited and its working copy never count.
TEST_F(TrendProject, NamesInUseByTrendsInGroupsAndByDataLoggers)
{
    DGraphicBlock* first = NewBlock(12);
    DGraphicBlock* second = NewBlock(13);
    ASSERT_TRUE(first && second);
    auto named = [](const char* name) {
        auto trend = std::make_unique<DGrTrend>();
        trend->GetName().SetText(name);
        return trend;
    };
    // The released pointer is wrapped again at once for AddTail; plain stays behind to name the
    // edited object in the cases.
    DGrTrend* plain = named("TR1").release();
    first->AddTail(std::unique_ptr<DBase>(plain));
    DGrTrend* alone = named("ALONE").release();
    first->AddTail(std::unique_ptr<DBase>(alone));
    auto group = std::make_unique<DGrGroup>(0, 0, 60, 60);
    DGrTrend* grouped = named("TR1").release();
    group->AddObject(std::unique_ptr<DGrObject>(grouped));
    // TR1 now stands on block 12 directly and on block 13 inside a group, so each of the two is
    // the other's duplicate.
    second->AddTail(std::move(group));
    auto logger = std::make_unique<DLogger>();
    logger->m_name.SetText("LOG1");
    DLogger* loggerInProject = logger.get();
    ASSERT_TRUE(m_project->Get<DContainer>(DProject::kLoggers)->AddTail(std::move(logger)));

    auto copyOf = [](DGrTrend& trend, const char* name) {
        auto copy = std::make_unique<DGrTrend>();
        copy->CopyFrom(trend);
        // Set after CopyFrom, so that the case's name and not the source's is the one tested.
        copy->GetName().SetText(name);
        return copy;
    };
    // Never added to the project: it plays the working copy of the logger LOG1, renamed to the
    // trends' TR1.
    DLogger loggerCopy;
    loggerCopy.m_name.SetText("TR1");
    struct Case
    {
        const char* name;
        const DBase* edited;
        std::unique_ptr<DBase> candidate;
        int inUse;
    };
    Case cases[] = {
        {"a trend on the block", plain, copyOf(*plain, "TR1"), 1},
        {"a trend in a group", grouped, copyOf(*grouped, "TR1"), 1},
        {"a data logger's name", plain, copyOf(*plain, "LOG1"), 1},
        {"a logger named as trends", loggerInProject, nullptr, 1},
        {"only the edited trend", alone, copyOf(*alone, "ALONE"), 0},
        {"letter case differs", plain, copyOf(*plain, "tr1"), 0},
        {"an empty name", plain, copyOf(*plain, ""), 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null candidate marks the logger case, which uses loggerCopy instead.
        const DBase& candidate = c.candidate ? *c.candidate : static_cast<const DBase&>(loggerCopy);
        EXPECT_EQ(DGrTrend::IsNameInUse(c.edited, candidate), c.inUse);
    }
}

} // namespace

namespace {

// This family holds at most ten trends in a project: the eleventh makes every trend's check fail.
TEST_F(TrendProject, AnEleventhTrendFailsTheCheck)
{
    DGraphicBlock* block = NewBlock(12);
    ASSERT_NE(block, nullptr);
    std::vector<DGrTrend*> trends;
    for (int i = 0; i < 11; ++i) {
        auto trend = std::make_unique<DGrTrend>();
        trends.push_back(trend.get());
        block->AddTail(std::move(trend));
        // Always asks the first trend, so the failure is shown to reach trends added before the
        // limit was passed. At i = 9 the project holds ten trends and passes; at i = 10 it holds
        // eleven and fails.
        const bool passes = trends.front()->Verify(0);
        EXPECT_EQ(passes, i < 10) << i;
        // Reads the code left by the Verify call just above, so no other check may come between
        // them.
        EXPECT_EQ(GetLastValidationCode(), i < 10 ? kValid : kErrTooManyTrends) << i;
    }
}

} // namespace
