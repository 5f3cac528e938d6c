/*
 * Takes digital, multiple and static symbols, texts, fills, jumps and OPC objects through a
 * project's life: building, measuring, saving, reloading and changing the terminal model. Each
 * test makes its own project for a chosen model, fills block 12 and hands the objects over to it.
 * The round trip compares the original block with copies read from the archive and from the text
 * form. The model changes instead work on the live project, and the tests follow the same objects
 * through raw pointers kept from before the hand-over.
 */
#include "core/Archive.h"
#include "core/BlockReferenceSink.h"
#include "core/DFuncContainer.h"
#include "core/ObjectTypeTable.h"
#include "core/TextFormFile.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DFunc.h"
#include "model/DGrDigFill.h"
#include "model/DGrSymbolKinds.h"
#include "model/DGrTextKinds.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ProjectArchive.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kTarvik30_200 = 92;  // no scaled symbols
constexpr std::uint32_t kTarvik30_400 = 111; // scales symbols, names without case
// The model that the controller 2 test changes to, coming from kTarvik30_400.
constexpr std::uint32_t kTarvik30_410 = 117;

// The references of kind 1 (jumps) the project walk reports.
class JumpSink : public BlockReferenceSink
{
public:
    void AddReference(std::uint32_t from, std::uint32_t to, int kind, DBase&) override
    {
        // Other kinds are dropped, so the test can compare the whole list and would also notice an
        // extra or doubled jump.
        if (kind == 1)
            jumps.emplace_back(from, to);
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> jumps;
};

// SetUp makes no project, because the tests start from different models; each calls NewProject
// first.
class GraphicIndicatorsProjectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        m_folder = TestSettingsDir() / "indicators";
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    DProject& NewProject(std::uint32_t modelId)
    {
        // EXPECT is used because gtest's ASSERT macros return without a value and so do not
        // compile in a function that returns a reference. The project remains owned by m_main.
        EXPECT_TRUE(m_main.NewProjectFor(modelId, DefaultDriverOf(modelId)));
        return *m_main.GetCurrentProject();
    }
    static DGraphicBlock& Block(DProject& project, std::uint32_t number)
    {
        auto* block =
            NewGraphicBlock(project, number);
        EXPECT_NE(block, nullptr);
        return *block;
    }
    // Returns void so that ASSERT can be used. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    static void AddSymbol(DProject& project, const char* name, std::uint32_t width, std::uint32_t height)
    {
        auto symbol = std::make_unique<DSymbol>();
        symbol->m_name.SetText(name);
        ASSERT_NE(symbol->CreateBlankBitmap(width, height), 0);
        ASSERT_NE(project.Get<DSymbolContainer>(DProject::kSymbols)->AddSymbolCopy(*symbol), nullptr);
    }

    RecordingUserInteraction m_user;
    DMain m_main;
    fs::path m_folder;
};

// A block of every kind, with values and on the display, goes through the project's archive and its text form file
// and comes back the same; sizes follow the project's symbols.
TEST_F(GraphicIndicatorsProjectTest, AProjectWithEveryKindComesBackFromItsFiles)
{
    DProject& project = NewProject(kTarvik30_400);
    // The two sizes cross on purpose: one symbol is wider, the other higher, so a rectangle taken
    // from just one of them would be wrong.
    AddSymbol(project, "PUMPOFF", 16, 8);
    AddSymbol(project, "PUMPON", 12, 20);
    DGraphicBlock& block = Block(project, 12);
    for (std::uint32_t type : {kTypeGrDigFill, kTypeGrDigSymbol, kTypeGrDigText, kTypeGrMultiSymbol, kTypeGrJump,
                               kTypeGrOPC, kTypeGrStaticSymbol}) {
        EXPECT_TRUE(block.AcceptsChildType(type)) << type;
        std::unique_ptr<DBase> made = CreateObjectOfType(type);
        ASSERT_NE(made, nullptr) << type;
        EXPECT_EQ(made->GetType(), type);
    }

    auto fill = std::make_unique<DGrDigFill>();
    fill->SetX(5);
    fill->m_io.SetText("M10");
    fill->RecalcSize();  // its counted size follows the fields set here, as after an edit
    auto digital = std::make_unique<DGrDigSymbol>();
    digital->SetX(20);
    digital->m_io.SetText("M11");
    digital->m_symbolOff.SetText("PUMPOFF");
    digital->m_symbolOn.SetText("PUMPON");
    // The rectangle covers both states: the width 16 comes from PUMPOFF and the height 20 from
    // PUMPON. The corners are inclusive, so x runs from 20 to 20+16-1=35 and y from 0 to 19.
    EXPECT_EQ(digital->GetRect(), GrRect(20, 0, 35, 19));
    auto text = std::make_unique<DGrDigText>();
    text->SetY(40);
    text->m_io.SetText("M12");
    text->m_textOff.SetText("Off");
    text->m_textOn.SetText("On");
    text->m_frame.SetValue(DFFrame::kRaised);
    text->RecalcSize();
    auto multi = std::make_unique<DGrMultiSymbol>();
    multi->SetX(60);
    multi->m_io.SetText("D1");
    multi->m_symbols[0].SetText("PUMPON");
    multi->m_symbols[7].SetText("PUMPOFF");
    // Same rule with the two symbols in slots 0 and 7 and the empty slots between them adding
    // nothing: 60+16-1=75.
    EXPECT_EQ(multi->GetRect(), GrRect(60, 0, 75, 19));
    auto jump = std::make_unique<DGrJump>(100, 30);
    jump->m_blockNo.SetValue(13);
    jump->m_text.SetText("Next");
    jump->RecalcSize();
    auto opc = std::make_unique<DGrOPC>();
    opc->SetX(150);
    opc->m_io.SetText("D2");
    opc->m_commandIO.SetText("D3");
    opc->SetCodeValue(0x00FF);
    opc->m_codeOn.SetValue(4660);
    opc->m_symbolOff.SetText("PUMPOFF");
    opc->RecalcSize();
    auto fixed = std::make_unique<DGrStaticSymbol>(200, 20);
    fixed->m_symbol.SetText("PUMP.BMP");
    fixed->SetStoredWidth(40);
    fixed->SetStoredHeight(30);
    // This size comes from the stored width and height, as the project has no symbol of that name:
    // 200+40-1=239 and 20+30-1=49.
    EXPECT_EQ(fixed->GetRect(), GrRect(200, 20, 239, 49));
    // The symbol objects' counted sizes follow their names and positions too.
    for (DBase* edited : std::initializer_list<DBase*>{digital.get(), multi.get(), fixed.get()})
        edited->RecalcSize();
    // The order of these calls is the order in the block. Each pointer is null afterwards, so all
    // fields and sizes have to be set before.
    block.AddTail(std::move(fill));
    block.AddTail(std::move(digital));
    block.AddTail(std::move(text));
    block.AddTail(std::move(multi));
    block.AddTail(std::move(jump));
    block.AddTail(std::move(opc));
    block.AddTail(std::move(fixed));
    // Taken after the last object is added, to be compared with the size of the project read back
    // from the archive.
    const std::uint32_t projectSize = project.GetSize();

    // The objects' symbols count as used, and the jump is a reference to its target block.
    EXPECT_EQ(project.Get<DSymbolContainer>(DProject::kSymbols)->MarkUsedSymbols(), 2);
    JumpSink sink;
    project.LinkMacroEvents(sink);
    // The pair is the jump's own block and its target. The test adds no block 13, so the reference
    // is reported from the number alone.
    EXPECT_EQ(sink.jumps, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{12, 13}}));

    const std::unique_ptr<DProject> loaded = ReadBackFromArchive(project);
    DProject* back = loaded.get();
    ASSERT_NE(back, nullptr);
    DBlock* backBlock = back->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(backBlock, nullptr);
    EXPECT_EQ(backBlock->GetCount(), 7u);
    EXPECT_TRUE(block.IsEquivalent(*backBlock));
    EXPECT_EQ(back->GetSize(), projectSize);

    const fs::path path = m_folder / "indicators.tva";
    project.ExportTextForm(path.string());
    const std::string saved = ReadFile(path);
    const std::size_t digText = saved.find("[GrDigText]");
    ASSERT_NE(digText, std::string::npos);
    // Searching from digText + 1 steps over the section's own header, so the cut falls at the next
    // object's header and frame entries of other objects are not counted.
    const std::string digTextSection = saved.substr(digText, saved.find("[Gr", digText + 1) - digText);
    std::size_t frames = 0;
    // Moves on by one character after each hit, so the loop ends when find gives npos.
    for (std::size_t at = digTextSection.find("Frame=TRUE"); at != std::string::npos;
         at = digTextSection.find("Frame=TRUE", at + 1))
        ++frames;
    EXPECT_EQ(frames, 2u) << digTextSection;
    const std::unique_ptr<DProject> imported = ReadBackFromTextForm(path.string());
    ASSERT_NE(imported, nullptr);
    DBlock* importedBlock = imported->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(importedBlock, nullptr);
    EXPECT_TRUE(block.IsEquivalent(*importedBlock));
    const fs::path again = m_folder / "again.tva";
    WriteTextFormOf(*imported, again.string());
    // The whole file has to match, which also catches a changed order or a value that IsEquivalent
    // might not compare.
    EXPECT_EQ(ReadFile(again), saved);
}

// Moving a project to a model with move dynamics and case-free symbol names turns a multiple
// symbol's move signal into a move function and upper-cases symbol names.
TEST_F(GraphicIndicatorsProjectTest, AModelChangeAdaptsTheObjects)
{
    DProject& project = NewProject(kTarvik30_200);
    DGraphicBlock& block = Block(project, 12);
    auto multi = std::make_unique<DGrMultiSymbol>();
    multi->m_io.SetText("D1");
    multi->m_ioMove.SetText("D10");
    multi->m_symbols[0].SetText("rocker0");
    // Taken before the move, which leaves multi null. The block keeps the object alive, and since
    // the checks below read this same pointer, the model change must adapt the object in place.
    DGrMultiSymbol* moved = multi.get();
    block.AddTail(std::move(multi));
    auto fixed = std::make_unique<DGrStaticSymbol>(10, 10);
    fixed->m_symbol.SetText("Rocker1");
    DGrStaticSymbol* named = fixed.get();
    block.AddTail(std::move(fixed));

    ASSERT_EQ(project.ChangeModel(kTarvik30_400, DefaultDriverOf(kTarvik30_400), DriverSelection()),
              DProject::ModelChange::Changed);
    ASSERT_TRUE(moved->SupportsMoveDynamics());
    ASSERT_NE(moved->GetFuncContainer(), nullptr);
    // front() below needs a child, so the count is asserted and not merely expected.
    ASSERT_EQ(moved->GetFuncContainer()->Children().size(), 1u);
    auto& move = static_cast<DMoveFunc&>(*moved->GetFuncContainer()->Children().front());
    EXPECT_EQ(move.GetIOX().GetText(), "D10");
    // The upper end of the horizontal move is the pixel width of the new model's display, read
    // after the change.
    EXPECT_EQ(move.GetValHighX().GetValue(), std::uint32_t(project.GetTerminal()->GetDisplay()->GetPixelWidth()));
    // The signal has moved, not been copied: the old field must be empty once the function holds
    // it.
    EXPECT_TRUE(moved->m_ioMove.GetText().empty());
    EXPECT_EQ(moved->m_symbols[0].GetText(), "ROCKER0");
    EXPECT_EQ(named->m_symbol.GetText(), "ROCKER1");
}

// The move function takes the whole move signals: a signal of controller 2 stays controller 2's,
// with its name, in both directions.
TEST_F(GraphicIndicatorsProjectTest, AModelChangeKeepsTheControllerAndNameOfAMoveSignal)
{
    DProject& project = NewProject(kTarvik30_400);
    const DriverSelection first = DefaultDriverOf(kTarvik30_400);
    const DriverSelection second("DEMO32", "DEMO", "DEMO");
    // Keeps the model and adds a second driver, so that there is a controller 2 for the signals
    // below to refer to.
    ASSERT_TRUE(project.ChangeTerminal(kTarvik30_400, first, second));
    auto multi = std::make_unique<DGrMultiSymbol>();
    multi->m_ioMove.SetText("D10@2");
    // The umlauts are single bytes above 0x7F, so the later comparison would show a name that was
    // converted or cut on the way.
    multi->m_ioMove.SetName("F\xFCllh\xF6he");
    multi->m_ioMoveY.SetText("D11@2");
    DGrMultiSymbol* moved = multi.get();
    Block(project, 12).AddTail(std::move(multi));
    // Makes sure that the @2 suffix was understood as controller 2 before the change; otherwise
    // the checks afterwards would prove nothing.
    ASSERT_EQ(moved->m_ioMove.GetController(), 2u);

    // Both drivers are passed again, so the project still has its second controller on the new
    // model.
    ASSERT_EQ(project.ChangeModel(kTarvik30_410, first, second), DProject::ModelChange::Changed);
    ASSERT_NE(moved->GetFuncContainer(), nullptr);
    // Two signals, one function: the horizontal and the vertical signal end up in the same move
    // function, as its X and Y inputs.
    ASSERT_EQ(moved->GetFuncContainer()->Children().size(), 1u);
    auto& move = static_cast<DMoveFunc&>(*moved->GetFuncContainer()->Children().front());
    // The formatted address includes the controller suffix, so a signal that fell back to the
    // first controller would not match.
    EXPECT_EQ(move.GetIOX().FormatAddress(true), "D10@2");
    EXPECT_EQ(move.GetIOX().GetName(), "F\xFCllh\xF6he");
    EXPECT_EQ(move.GetIOY().FormatAddress(true), "D11@2");
    EXPECT_TRUE(moved->m_ioMove.GetText().empty());
}

} // namespace
