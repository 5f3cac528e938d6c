#include "core/Archive.h"
#include "core/BlockReferenceSink.h"
#include "core/TextFormFile.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrArc.h"
#include "model/DGrGroup.h"
#include "model/DGrKeyBox.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "model/DGrTouchKey.h"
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

// A graphic block of a program-made project holds a group of a line and a rectangle and an arc;
// the model's registry makes the kinds, and the block comes back through the project's archive and
// its own text form.
TEST(GraphicBlockProject, GroupsAndDrawingKindsSurviveTheProjectsArchiveAndTextForm)
{
    UseShippedDrivers();
    RecordingUserInteraction user;
    DMain main;
    constexpr std::uint32_t kTarvik30 = 111;
    ASSERT_TRUE(main.NewProjectFor(kTarvik30, DefaultDriverOf(kTarvik30)));
    DProject& project = *main.GetCurrentProject();
    auto* block = NewGraphicBlock(project, 12);
    ASSERT_NE(block, nullptr);
    for (std::uint32_t type : {kTypeGrGroup, kTypeGrLine, kTypeGrArc, kTypeGrEllipse, kTypeGrRectangle})
        EXPECT_TRUE(block->AcceptsChildType(type)) << type;

    auto arc = std::make_unique<DGrArc>();
    EXPECT_EQ(arc->GetStartAngleField().GetValue(), 180u);
    arc->SetRect({30, 30, 69, 58});
    EXPECT_EQ(arc->GetHeight() % 2, 0);
    block->AddTail(std::move(arc));
    auto group = std::make_unique<DGrGroup>(0, 0, 41, 21);
    auto line = std::make_unique<DGrLine>();
    line->SetCorners({40, 20}, {0, 0});
    group->AddObject(std::move(line));
    group->AddObject(std::make_unique<DGrRectangle>(0, 0, 10, 10));
    block->AddTail(std::move(group));
    const std::uint32_t projectSize = project.GetSize();
    EXPECT_TRUE(project.RefreshAllBlockTexts());  // the graphic block re-measures its objects

    const std::unique_ptr<DProject> loaded = ReadBackFromArchive(project);
    DProject* back = loaded.get();
    ASSERT_NE(back, nullptr);
    DBlock* backBlock = back->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(backBlock, nullptr);
    EXPECT_TRUE(block->IsEquivalent(*backBlock));
    EXPECT_EQ(back->GetSize(), projectSize);

    TextFormFile file;
    file.OpenMemory();
    ASSERT_TRUE(block->WriteText(file));
    const std::string text = file.Text();
    TextFormFile reader;
    reader.OpenText(text);
    while (reader.NextLine() && !reader.IsSection()) {
    }
    reader.Enter();
    reader.NextLine();
    DGraphicBlock read;
    ASSERT_TRUE(read.ReadText(reader));
    EXPECT_TRUE(read.IsEquivalent(*block));
    std::vector<DGrObject*> objects;
    read.AppendChildrenTo(objects);
    ASSERT_EQ(objects.size(), 3u);
    GrPoint start, end;
    objects[2]->GetCorners(start, end);  // the group's members come last to first
    EXPECT_EQ(start, GrPoint(40, 20));
    EXPECT_EQ(end, GrPoint(0, 0));
}

// On a program-made project a static text takes the font its model gives a new text (6x8) and its
// size from its characters; "Create series" goes on with the next number; an empty text is dropped when its block
// is read from the text form.
TEST(GraphicBlockProject, StaticTextsOfAProgramMadeProject)
{
    UseShippedDrivers();
    RecordingUserInteraction user;
    DMain main;
    constexpr std::uint32_t kTarvik30 = 111;
    ASSERT_TRUE(main.NewProjectFor(kTarvik30, DefaultDriverOf(kTarvik30)));
    DProject& project = *main.GetCurrentProject();
    auto* block = NewGraphicBlock(project, 12);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->AcceptsChildType(kTypeGrStaticText));

    auto text = [](const char* value, std::int32_t x) {
        auto object = std::make_unique<DGrStaticText>();
        object->GetTextField().SetText(value);
        object->SetX(x);
        object->SetY(20);
        object->RecalcSize();
        return object;
    };
    auto first = text("Tank 1", 10);
    EXPECT_EQ(first->GetFontField().GetSizeText(), "6x8");
    EXPECT_EQ(first->GetWidth(), 6 * 6 + 1);  // the text field: its cells less the margin, plus 2
    EXPECT_TRUE(first->Verify(0));
    auto second = text("Tank 2", 70);
    bool ioEmptied = false;
    bool moved = false;
    std::unique_ptr<DGrObject> third = DGrObject::CreateSeriesNext(first.get(), second.get(), ioEmptied, moved);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(static_cast<DGrStaticText&>(*third).GetTextField().GetText(), "Tank 3");
    EXPECT_EQ(third->GetX(), 130);
    block->AddTail(std::move(first));
    block->AddTail(std::move(second));
    block->AddTail(std::move(third));
    block->AddTail(text("", 100));

    TextFormFile file;
    file.OpenMemory();
    ASSERT_TRUE(block->WriteText(file));
    TextFormFile reader;
    reader.OpenText(file.Text());
    while (reader.NextLine() && !reader.IsSection()) {
    }
    reader.Enter();
    reader.NextLine();
    DGraphicBlock read;
    ASSERT_TRUE(read.ReadText(reader));
    EXPECT_EQ(read.GetCount(), 3u);
}

// On a program-made project of a model with key boxes and no touch keys, a key box stands on the
// model's key rows; a key box and a touch key come back through the project's archive as they
// went in, and the key box through its block's text form.
TEST(GraphicBlockProject, KeyBoxesAndTouchKeysSurviveTheProjectsArchive)
{
    UseShippedDrivers();
    RecordingUserInteraction user;
    DMain main;
    constexpr std::uint32_t kKeyBoxModel = 93;
    ASSERT_TRUE(main.NewProjectFor(kKeyBoxModel, DefaultDriverOf(kKeyBoxModel)));
    DProject& project = *main.GetCurrentProject();
    ASSERT_TRUE(project.GetTerminal()->HasAdapterKind(AdapterKind::GrKeyBox));
    ASSERT_FALSE(project.GetTerminal()->HasTouchKeys());
    auto* block = NewGraphicBlock(project, 12);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->AcceptsChildType(kTypeGrKeyBox));

    auto box = std::make_unique<DGrKeyBox>();
    ASSERT_TRUE(box->IsSupportedByTerminal());
    box->SetRect({20, 0, 59, 0});
    EXPECT_EQ(box->GetPositionsField().GetValue(), 1u);
    std::int32_t x = 0;
    std::int32_t y = 0;
    box->GetKeyCenter(0, x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, box->GetHeight() / 2);
    box->RecalcSize();
    block->AddTail(std::move(box));
    auto key = std::make_unique<DGrTouchKey>();
    EXPECT_FALSE(key->IsSupportedByTerminal());
    key->GetTypeField().SetValue(DGrTouchKey::kTypeBlockJump);
    key->GetBlockNoField().SetValue(12);
    key->GetTextField(1).SetText("Next");
    block->AddTail(std::move(key));
    auto signal = std::make_unique<DGrTouchKey>();
    signal->GetIOField().SetText("M40");
    block->AddTail(std::move(signal));
    DBlock* mainBlock = project.Get<DBlockContainer>(DProject::kBlockList)->FindBlock(0);
    ASSERT_NE(mainBlock, nullptr);
    mainBlock->GetHeaderField(DBlock::kIODisplay).SetText("M40");

    // The jump key and the key on the main block's display signal, for the block diagram.
    struct Recorder final : BlockReferenceSink
    {
        void AddReference(std::uint32_t from, std::uint32_t to, int kind, DBase& object) override
        {
            if (object.GetType() == kTypeGrTouchKey)
                seen.push_back({from, to, std::uint32_t(kind)});
        }
        std::vector<std::vector<std::uint32_t>> seen;
    } sink;
    project.LinkMacroEvents(sink);
    const std::vector<std::vector<std::uint32_t>> references = {{12, 12, 4}, {12, 0, 5}};
    EXPECT_EQ(sink.seen, references);

    const std::unique_ptr<DProject> loaded = ReadBackFromArchive(project);
    DProject* back = loaded.get();
    ASSERT_NE(back, nullptr);
    DBlock* backBlock = back->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(backBlock, nullptr);
    EXPECT_TRUE(block->IsEquivalent(*backBlock));
    ASSERT_EQ(backBlock->GetCount(), 3u);
    const auto dropLast = [](DContainer& container) {
        DContainer::Position last = container.Find(container.Children().back().get());
        container.DeleteAt(last);
    };
    dropLast(*block);
    dropLast(*backBlock);
    const auto& backKey = static_cast<const DGrTouchKey&>(*backBlock->Children().back());
    EXPECT_EQ(backKey.GetTextField(1).GetText(), "Next");

    dropLast(*block);  // the text form holds only what the model offers
    TextFormFile file;
    file.OpenMemory();
    ASSERT_TRUE(block->WriteText(file));
    TextFormFile reader;
    reader.OpenText(file.Text());
    while (reader.NextLine() && !reader.IsSection()) {
    }
    reader.Enter();
    reader.NextLine();
    DGraphicBlock read;
    ASSERT_TRUE(read.ReadText(reader));
    EXPECT_TRUE(read.IsEquivalent(*block));
}

} // namespace
