#include "tests/app/AppTestSupport.h"

#include "core/ObjectTypeIds.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGrDigFill.h"
#include "model/DGraphicBlock.h"
#include "model/DKey.h"
#include "model/DLED.h"
#include "model/ProjectAccessors.h"
#include "platform/Exceptions.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/CommandIds.h"
#include "uikit/ProjectClipboard.h"

namespace {

constexpr std::uint32_t kTarvik30 = 111;

// Two projects of different models: blocks are copied in one and pasted in the other.
class ProjectClipboard : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterShippedDrivers();
        ASSERT_TRUE(m_main.NewProjectFor(kTarvik30, DefaultDriverOf(kTarvik30)));
        m_source = m_main.GetCurrentProject();
        ASSERT_TRUE(m_main.NewProject());
        m_target = m_main.GetCurrentProject();
        ASSERT_NE(m_target->GetTerminal()->GetModelId(), kTarvik30);
    }

    // A block list with one text block, as the source project writes it for the clipboard.
    QByteArray CopiedBlock()
    {
        ScopedCurrentProject current(m_source);
        DBlockContainer copies(true);
        copies.DeleteAll();
        DBlock* block = copies.CreateBlock(7, false);
        block->GetNameField().ReformatText("Seven");
        return WriteProjectClipboardData(copies);
    }

    DMain m_main;
    DProject* m_source = nullptr;
    DProject* m_target = nullptr;
};

TEST_F(ProjectClipboard, BlocksOfAnotherModelAreReadInTheirOwnConfigurationThenTheProjectGetsItsOwnBack)
{
    const QByteArray data = CopiedBlock();
    const Terminal* ownTerminal = m_target->GetTerminal();
    const DriverDll* ownDriver = m_target->GetSlotDriver(1);

    DBlockContainer pasted(true);
    pasted.DeleteAll();
    ASSERT_TRUE(ReadProjectClipboardData(data, pasted));
    ASSERT_EQ(pasted.GetCount(), 1u);
    EXPECT_EQ(OemToAnsi(pasted.FindBlock(7)->GetNameField().GetText()), "Seven");
    EXPECT_EQ(m_target->GetTerminal(), ownTerminal);
    EXPECT_EQ(m_target->GetSlotDriver(1), ownDriver);
    EXPECT_EQ(GetPreviousTerminal(), nullptr);
}

TEST_F(ProjectClipboard, WrongTypesAndFaultyBytesPasteNothingAndRestoreTheProject)
{
    const QByteArray data = CopiedBlock();
    const Terminal* ownTerminal = m_target->GetTerminal();

    DBlock wrongType;
    EXPECT_FALSE(ReadProjectClipboardData(data, wrongType));

    DBlockContainer pasted(true);
    pasted.DeleteAll();
    EXPECT_THROW(ReadProjectClipboardData(data.left(data.size() - 3), pasted), ArchiveError);
    EXPECT_EQ(m_target->GetTerminal(), ownTerminal);
    EXPECT_EQ(GetPreviousTerminal(), nullptr);
}

// A block whose function keys hold an LED, copied under another model: the paste refuses the data
// before the purge would treat the LED as a key, and the project gets its own configuration back.
TEST_F(ProjectClipboard, AWrongTypedChildIsRefusedBeforeThePurge)
{
    QByteArray data;
    {
        ScopedCurrentProject current(m_source);
        DBlockContainer copies(true);
        copies.DeleteAll();
        copies.CreateBlock(7, false)->GetKeyContainer()->AddTail(std::make_unique<DLED>(1));
        data = WriteProjectClipboardData(copies);
    }
    const Terminal* ownTerminal = m_target->GetTerminal();

    EXPECT_THROW(ReadProjectClipboardObject(data), ArchiveError);
    EXPECT_EQ(m_target->GetTerminal(), ownTerminal);
    EXPECT_EQ(GetPreviousTerminal(), nullptr);
}

// Two projects of one model, their controllers on drivers of different address notations: the
// simulation driver counts its inputs in decimal, the FX driver in octal.
class PasteBetweenDrivers : public AppTest
{
protected:
    static constexpr std::uint32_t kTarvik60 = 112;

    void NewProjectOn(const DriverSelection& driver)
    {
        m_app->SetNewProjectDialog([driver] { return GetMain()->NewProjectFor(kTarvik60, driver); });
        m_app->OnFileNew();
        ASSERT_NE(dynamic_cast<CViewBlockList*>(GetActiveView()), nullptr);
    }
};

// Edit/Copy in one project's block list and Edit/Paste in the other's: the block's signals, its
// objects' and its own function keys', come in the notation of the driver of the project they are
// pasted into.
TEST_F(PasteBetweenDrivers, PastedAddressesTakeTheNotationOfTheProjectsDriver)
{
    Profile::WriteInt("General", "BlockListAsDefault", 1);
    StartApp();
    NewProjectOn(DriverSelection("DEMO32", "DEMO", "DEMO"));
    auto* block = dynamic_cast<DGraphicBlock*>(GetBlockContainer()->CreateBlock(7, true));
    ASSERT_NE(block, nullptr);
    block->GetNameField().ReformatText(AnsiToOem("T\xFCr"));
    for (const char* input : {"X10", "X7"}) {
        auto fill = std::make_unique<DGrDigFill>();
        fill->m_io.SetText(input);
        ASSERT_TRUE(block->AddTail(std::move(fill)));
    }
    auto key = std::make_unique<DKey>(1);
    key->m_io.SetText("X11");
    block->GetKeyContainer()->AddTail(std::move(key));
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    ASSERT_TRUE(SelectBlockInList(7));
    Run(ID_EDIT_COPY);

    NewProjectOn(DriverSelection("FXCPU32", "Orlan FX CPU", "FX2n"));
    Run(ID_EDIT_PASTE);
    auto* pasted = dynamic_cast<DGraphicBlock*>(GetBlockContainer()->FindBlock(7));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(OemToAnsi(pasted->GetNameField().GetText()), "T\xFCr");
    std::vector<std::string> inputs;
    for (const auto& child : pasted->Children())
        if (const auto* fill = dynamic_cast<const DGrDigFill*>(child.get()))
            inputs.push_back(fill->m_io.GetText());
    EXPECT_EQ(inputs, (std::vector<std::string>{"X12", "X7"}));
    ASSERT_EQ(pasted->GetKeyContainer()->GetCount(), 1u);
    EXPECT_EQ(static_cast<const DKey&>(*pasted->GetKeyContainer()->Children().front()).m_io.GetText(), "X13");
}

} // namespace
