/*
 * Drives two modal dialogs inside the started program, one that moves a range of addresses and one
 * that changes a block's options. The fixture starts the program and creates a project with a
 * fixed model and driver. Each test hands its answers to OnNextDialog before the call that opens
 * the dialog, because that call does not return until the dialog is closed. The results are then
 * read from the block in the project, for the addresses a second time after saving and reopening.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/support/NextModalDialog.h"

#include "dialogs/items/CDiaIOChange.h"
#include "dialogs/setup/CDiaBlockOptions.h"
#include "drivers/DriverSelection.h"
#include "editors/CDiaBlockHeader.h"
#include "model/DBlockContainer.h"
#include "model/DGrValueKinds.h"
#include "model/DGraphicBlock.h"
#include "project/DMain.h"
#include "uikit/DialogBuilder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace {

// A monochrome model with numeric tables.
constexpr std::uint32_t kTarvik60 = 112;
constexpr std::uint32_t kBlock = 12;

class ChangeDialogsInProgram : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartApp();
        // Set before OnFileNew, which then calls this function for the new project, so no dialog
        // waits for an answer.
        m_app->SetNewProjectDialog(
            [] { return GetMain()->NewProjectFor(kTarvik60, DriverSelection("FXCPU32", "Orlan FX CPU", "FX2n")); });
        m_app->OnFileNew();
    }

    // Looks the block up by number on each call, because a pointer from before the project was
    // reopened would no longer be valid. A missing block gives an empty list, so the comparison
    // fails without a crash; objects that are not numeric are skipped.
    static std::vector<std::string> BlockAddresses()
    {
        std::vector<std::string> addresses;
        DBlock* block = GetBlockContainer()->FindBlock(kBlock);
        std::vector<DBase*> objects;
        if (block)
            block->AppendChildrenTo(objects);
        for (DBase* object : objects)
            if (auto* numeric = dynamic_cast<DGrAnaNumeric*>(object))
                addresses.push_back(numeric->GetIO()->GetText());
        return addresses;
    }
};

// Edit ▸ I/O change moves a range through the program's own wiring; the document is modified and
// the moved addresses come back from the saved file.
TEST_F(ChangeDialogsInProgram, EditIOChangeMovesARangeThatIsSaved)
{
    auto* block = dynamic_cast<DGraphicBlock*>(GetBlockContainer()->CreateBlock(kBlock, true));
    ASSERT_NE(block, nullptr);
    for (const char* address : {"D10", "D11", "D30"}) {
        auto numeric = std::make_unique<DGrAnaNumeric>();
        numeric->GetIO()->SetText(address);
        ASSERT_TRUE(block->AddTail(std::move(numeric)));
    }
    // Adding the objects may have marked the document, so the flag is cleared to make the later
    // check speak for the move alone.
    GetActiveDocument()->SetModifiedFlag(false);
    OnNextDialog([](QDialog& dialog) {
        // An ASSERT inside the lambda leaves just the lambda; the test itself goes on.
        ASSERT_NE(dynamic_cast<CDiaIOChange*>(&dialog), nullptr);
        Control<QAbstractButton>(dialog, CDiaIOChange::IDC_RANGE)->click();
        Control<QLineEdit>(dialog, CDiaIOChange::IDC_FROM)->setText(QStringLiteral("D10"));
        Control<QLineEdit>(dialog, CDiaIOChange::IDC_END)->setText(QStringLiteral("D11"));
        // The range keeps its spacing: D10 goes to D200 and D11 to D201, while D30 lies outside
        // D10 to D11 and stays.
        Control<QLineEdit>(dialog, CDiaIOChange::IDC_TO)->setText(QStringLiteral("D200"));
        Control<QAbstractButton>(dialog, 1)->click();
        EXPECT_TRUE(dialog.isVisible());
    });
    Run(30122);
    EXPECT_EQ(BlockAddresses(), (std::vector<std::string>{"D200", "D201", "D30"}));
    EXPECT_TRUE(WasShown("Done."));
    EXPECT_TRUE(GetActiveDocument()->IsModified());
    ASSERT_TRUE(SaveCloseAndReopenProject("iochange.prj"));
    EXPECT_EQ(BlockAddresses(), (std::vector<std::string>{"D200", "D201", "D30"}));
}

// The block header's options button opens "Block Options" on the header's copy of the status
// word: the block takes the change with the header's OK.
TEST_F(ChangeDialogsInProgram, BlockHeaderOptionsSetTheStatusWord)
{
    DBlock* block = GetBlockContainer()->CreateBlock(kBlock, true);
    ASSERT_NE(block, nullptr);
    const std::uint32_t before = block->GetStatusWord();
    CDiaBlockHeader header(block);
    header.show();
    auto* options = Control<QPushButton>(header, CDiaBlockHeader::IDC_STATUS);
    ASSERT_TRUE(options->isEnabled());
    std::string caption;
    OnNextDialog([&](QDialog& dialog) {
        caption = dialog.windowTitle().toStdString();
        auto* cursorOff = Control<QCheckBox>(dialog, CDiaBlockOptions::kCheckIds[0]);
        ASSERT_NE(cursorOff, nullptr);
        // Toggled, not set, so that the status word changes whatever value the block started with.
        cursorOff->setChecked(!cursorOff->isChecked());
        dialog.accept();
    });
    options->click();
    EXPECT_EQ(caption, "Block Options");
    EXPECT_EQ(block->GetStatusWord(), before);  // the header's OK stores it
    header.accept();
    // The first check box stands for the lowest bit. The exclusive or expects that bit to flip and
    // the others to stay, so 0 becomes 1 and 5 becomes 4.
    EXPECT_EQ(block->GetStatusWord(), before ^ 1u);
}

}  // namespace
