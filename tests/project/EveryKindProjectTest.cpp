#include "core/DFuncContainer.h"
#include "core/ObjectTypeTable.h"
#include "core/PrintContext.h"
#include "core/TextPrintDevice.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DTextBlock.h"
#include "model/DTxObject.h"
#include "model/DFunc.h"
#include "model/DGrGroup.h"
#include "model/DGrStaticText.h"
#include "terminals/CurrentTerminal.h"
#include "tests/project/EveryKindBlocks.h"
#include "tests/project/ProjectArchive.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;
constexpr std::uint32_t kGraphicBlock = 12;
constexpr std::uint32_t kTextBlock = 13;

// The archive bytes of the project's two test blocks.
std::vector<std::uint8_t> BlockBytes(DProject& project)
{
    auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
    Archive out;
    for (std::uint32_t number : {kGraphicBlock, kTextBlock})
        out.WriteObject(blocks->FindBlock(number));
    return out.GetBytes();
}

class EveryKindProject : public ShippedDriverProjects
{
protected:
    void SetUp() override
    {
        ShippedDriverProjects::SetUp();
        m_folder = TestSettingsDir() / "everykind";
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        fs::remove_all(m_folder);
        ShippedDriverProjects::TearDown();
    }

    // Makes a project of the model with a graphic block of every graphic kind it has (some in a
    // group, with dynamics) and, where it has text blocks, a text block of every text kind; checks
    // that the blocks survive the archive, the text form and the archive again byte for byte and
    // compare equal after each step. Answers the blocks' compact listing and adds the graphic kinds
    // placed to placed.
    std::string RoundTripEveryKind(std::uint32_t modelId, std::set<std::uint32_t>& placed)
    {
        EXPECT_TRUE(m_main.NewProjectFor(modelId, FxDriver()));
        DProject& project = *m_main.GetCurrentProject();
        DBlock* graphic = NewGraphicBlock(project, kGraphicBlock);
        auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
        auto* text = dynamic_cast<DTextBlock*>(blocks->CreateBlock(kTextBlock, false));
        EXPECT_NE(graphic, nullptr);
        if (!graphic)
            return {};
        FillGraphicBlock(*graphic);
        for (std::uint32_t type : TypesOfKind<DGrObject>(*graphic))
            placed.insert(type);
        if (text)
            FillTextBlock(*text);
        EXPECT_TRUE(project.RefreshAllBlockTexts());  // the blocks measure their new objects

        const std::vector<std::uint8_t> bytes = BlockBytes(project);
        const std::unique_ptr<DProject> archived = ReadBackFromArchive(project);
        EXPECT_NE(archived, nullptr);
        if (archived) {
            EXPECT_TRUE(archived->IsEquivalent(project));
            EXPECT_EQ(BlockBytes(*archived), bytes);
        }

        const fs::path first = m_folder / "first.tva";
        const fs::path second = m_folder / "second.tva";
        project.ExportTextForm(first.string());
        const std::unique_ptr<DProject> imported = ReadBackFromTextForm(first.string());
        EXPECT_NE(imported, nullptr);
        if (!imported)
            return {};
        WriteTextFormOf(*imported, second.string());
        EXPECT_EQ(ReadFile(second), ReadFile(first));
        EXPECT_TRUE(imported->IsEquivalent(project));
        EXPECT_EQ(BlockBytes(*imported), bytes);

        PrintSelection selection;
        selection.printAll = 1;
        selection.compact = 1;
        std::string listing;
        for (DBlock* block : {graphic, static_cast<DBlock*>(text)}) {
            if (!block)
                continue;
            TextPrintDevice device;
            PrintDocument(device, *block, selection, 320, 240);
            listing += device.GetText();
        }
        return listing;
    }

    fs::path m_folder;
};

// Every graphic and text kind, on the two models that between them have every graphic kind that a
// model a project can be made with offers, survives the project's archive and text form and lists as the golden
// listing has it.
TEST_F(EveryKindProject, EveryObjectKindSurvivesArchiveAndTextForm)
{
    constexpr std::uint32_t kTarvik60_200 = 93;  // the key box and the numeric table
    std::set<std::uint32_t> placed;
    std::string listing;
    for (std::uint32_t model : {kTarvik30_400, kTarvik60_200}) {
        SCOPED_TRACE(model);
        listing += RoundTripEveryKind(model, placed);
    }
    EXPECT_EQ(listing, ReadFile(fs::path(HMI_TEST_DATA_DIR) / "everykind.listing.txt"));
    EXPECT_TRUE(m_user.Messages().empty());

    // The kinds that no model a project can be made with has yet come with the later models.
    const std::set<std::uint32_t> laterModels = {kTypeGrAnaFill, kTypeGrTouchKey, kTypeGrSysMonitor};
    for (const ObjectTypeRow& row : ObjectTypeRows()) {
        const std::unique_ptr<DBase> object = CreateObjectOfType(row.typeId);
        if (dynamic_cast<DGrObject*>(object.get()) && row.typeId != kTypeGrGroup && !laterModels.contains(row.typeId)) {
            EXPECT_TRUE(placed.contains(row.typeId)) << row.keyName;
        }
    }
}

} // namespace
