#include "core/Archive.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DFunc.h"
#include "model/DGrDiagram.h"
#include "model/DynPropertyTable.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAVJ700_120.h"
#include "tests/project/ProjectArchive.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr std::uint32_t kTwoCurveModel = 100;

// The two-curve diagram models are not built yet: a J700 model naming the first two-curve diagram
// family stands in for one under that model's id.
class TwoCurveModel final : public ZAVJ700_120
{
public:
    std::uint32_t GetModelId() const override { return kTwoCurveModel; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return kind == AdapterKind::GrDiagram ? "TOGrDiagram_J900" : ZAVJ700_120::GetAdapterVariant(kind);
    }
};

bool OffersCurveOperatorInput()
{
    for (int i = 0; i < DProp::GetPropertyCount(); ++i)
        if (kDynPropertyTable[i].type == kTypeGrDiagram && std::string_view(kDynPropertyTable[i].name) == "MAN0")
            return DProp::IsPropertyAvailable(i);
    return false;
}

// A project of a two-curve model holds a diagram whose second curve is set; the project file
// written and opened by the project keeps it, and the property dynamics offer the curves' operator
// input as the model's diagram does.
TEST(DiagramProject, TwoCurveDiagramSurvivesTheProjectFile)
{
    UseShippedDrivers();
    RecordingUserInteraction user;
    ScopedCreator<TerminalCreator> model(TerminalModelClasses(), GetTerminalClassName(kTwoCurveModel),
                                         &CreateModel<TwoCurveModel>);
    DMain main;
    ASSERT_TRUE(main.NewProjectFor(kTwoCurveModel, DefaultDriverOf(kTwoCurveModel)));
    DProject& project = *main.GetCurrentProject();
    EXPECT_TRUE(OffersCurveOperatorInput());

    auto* block = NewGraphicBlock(project, 12);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->AcceptsChildType(kTypeGrDiagram));
    auto diagram = std::make_unique<DGrDiagram>();
    ASSERT_EQ(DGrDiagram::GetCurveCount(), 2u);
    diagram->GetXIO(1).SetText("D300");
    diagram->GetYIO(1).SetText("D400");
    diagram->GetRegCount(1).SetValue(4);
    diagram->GetGraphName(1).SetText("Flow");
    const DGrDiagram& placed = *diagram;
    block->AddTail(std::move(diagram));

    const std::filesystem::path path = TestSettingsDir() / "diagram.tva";
    ASSERT_EQ(project.ExportTextForm(path.string()), DProject::ExportResult::Saved);
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_NE(text.str().find("GraphName_1=Flow"), std::string::npos);

    const std::unique_ptr<DProject> opened = ReadBackFromTextForm(path.string());
    ASSERT_NE(opened, nullptr);
    std::filesystem::remove(path);
    EXPECT_EQ(opened->GetTerminal()->GetModelId(), kTwoCurveModel);
    DBlock* openedBlock = opened->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(openedBlock, nullptr);
    std::vector<DBase*> objects;
    openedBlock->AppendChildrenTo(objects);
    ASSERT_EQ(objects.size(), 1u);
    auto& back = dynamic_cast<DGrDiagram&>(*objects[0]);
    EXPECT_EQ(back.GetXIO(1).GetText(), "D300");
    EXPECT_EQ(back.GetYIO(1).GetText(), "D400");
    EXPECT_EQ(back.GetRegCount(1).GetValue(), 4u);
    EXPECT_EQ(back.GetGraphName(1).GetText(), "Flow");
    EXPECT_TRUE(back.IsEquivalent(placed));

    // The project's archive, written and read with the project current, keeps it as well.
    const std::unique_ptr<DProject> loaded = ReadBackFromArchive(project);
    DProject* archived = loaded.get();
    ASSERT_NE(archived, nullptr);
    objects.clear();
    archived->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12)->AppendChildrenTo(objects);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(static_cast<DGrDiagram&>(*objects[0]).GetGraphName(1).GetText(), "Flow");
    EXPECT_EQ(static_cast<DGrDiagram&>(*objects[0]).GetRegCount(1).GetValue(), 4u);
}

// On a one-curve model the property dynamics do not offer the curves' operator input.
TEST(DiagramProject, OneCurveModelOffersNoCurveOperatorInput)
{
    UseShippedDrivers();
    RecordingUserInteraction user;
    DMain main;
    constexpr std::uint32_t kTarvik30 = 111;
    ASSERT_TRUE(main.NewProjectFor(kTarvik30, DefaultDriverOf(kTarvik30)));
    EXPECT_FALSE(OffersCurveOperatorInput());
}

} // namespace
