/*
 * Saves blocks and groups as template files and loads them again, first through BlockTemplateFile
 * directly and then through the dialogs that offer templates. Most tests share one project with
 * graphic block 20, write that block into a temporary folder and check what a load gives back. The
 * containers come from global accessors, so starting another project in mid-test changes what the
 * next load is judged against. The template folders are static state of the dialogs, so each
 * fixture puts its own back afterwards. A file dialog blocks the call that opens it, so its answer
 * is queued on a timer beforehand.
 */
#include "tests/app/AppTestSupport.h"

#include "core/ObjectTypeIds.h"
#include "core/ObjectTypeTable.h"
#include "drivers/DriverSelection.h"
#include "editors/BlockTemplates.h"
#include "editors/CDiaBlockHeader.h"
#include "editors/CDiaBlockHeaderCreate.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGrGroup.h"
#include "model/DGrRectangle.h"
#include "model/DGrSymbolKinds.h"
#include "model/DGraphicBlock.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/ItemFields.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/DTextBlock.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "editors/graphic/GraphBlockEditor.h"
#include "app/COstWinDoc.h"
#include "views/graphic/CViewGraph.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>

namespace {

constexpr std::uint32_t kGraphicModel = 111;   // TARVIK 30 V4.00
constexpr std::uint32_t kTextLineModel = 110;  // TARVIK 20 V4.00

// Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an empty
// string, so a comparison with expected content fails instead of the read.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A project of the graphic model with a graphic block 20 that shows a library symbol and has a
// local key; templates are written into a temporary folder.
class BlockTemplates : public AppTest
{
protected:
    // A failed ASSERT in here ends the set-up and keeps the test body from running, so the tests
    // use m_block without checking it.
    void SetUp() override
    {
        AppTest::SetUp();
        // Comes before the project is made, because the next line already asks for the model's
        // default driver.
        RegisterShippedDrivers();
        ASSERT_TRUE(m_main.NewProjectFor(kGraphicModel, DefaultDriverOf(kGraphicModel)));
        std::unique_ptr<DSymbol> pump = GetSymbolContainer()->CreateSymbol();
        pump->m_name.SetText("PUMP");
        ASSERT_EQ(pump->CreateBlankBitmap(4, 4), 1);
        // The local pump stays owned by this function and is destroyed at its end, so the library
        // has to hold a symbol of its own.
        ASSERT_NE(GetSymbolContainer()->AddSymbolCopy(*pump), nullptr);
        // The cast is unchecked and relies on the argument true giving a graphic block. The
        // container keeps the block; m_block only points to it.
        m_block = static_cast<DGraphicBlock*>(GetBlockContainer()->CreateBlock(20, true));
        m_block->GetNameField().ReformatText("Pumps");
        auto symbol = std::make_unique<DGrStaticSymbol>();
        // The object refers to its library entry by name, so this text has to match the name given
        // to the symbol above.
        symbol->m_symbol.SetText("PUMP");
        m_block->AddTail(std::move(symbol));
        DKey* key = static_cast<DKeyContainer*>(m_block->GetKeyContainer())->AddKey(1);
        ASSERT_NE(key, nullptr);
        key->m_type.SetValue(kKeyFunctionBlockJump);
        key->m_blockNo.SetValue(3);
    }

    // Accepting a template dialog moves the static folder to that of the chosen file. Without the
    // reset a later test would start in this test's temporary folder.
    void TearDown() override
    {
        CDlgBlockTemplates::SetTemplateFolder(m_templateFolder);
        AppTest::TearDown();
    }

    std::string PathOf(const char* name) const { return (m_folder.Path() / name).string(); }

    RecordingHost m_host;
    DMain m_main;
    DGraphicBlock* m_block = nullptr;
    ScopedTempFolder m_folder{"block-templates"};
    // Member initialisers run before SetUp, so this holds the folder as it was before the test
    // could change it.
    QString m_templateFolder = CDlgBlockTemplates::GetTemplateFolder();
};

TEST_F(BlockTemplates, ASavedTemplateComesBackWithObjectsKeysAndSymbols)
{
    const std::string path = PathOf("pumps.tvt");
    ASSERT_TRUE(BlockTemplateFile::Write(*m_block, path));
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the file starts with this text; otherwise npos comes back.
    EXPECT_EQ(ReadAll(path).rfind("; TARVIK DIVA import/export file", 0), 0u);

    // Into a project whose library lacks the symbol: it comes along.
    DSymbolContainer& library = *GetSymbolContainer();
    // With the entry deleted, the lookup at the end of the test can find PUMP only if the load has
    // put it back.
    DContainer::Position position = library.Find(library.FindByName("PUMP"));
    library.DeleteAt(position);
    // The caller owns the block that is read. It does not go into the block container, so it can
    // carry number 20 while the project still has its own block 20.
    std::unique_ptr<DBlock> loaded = BlockTemplateFile::Read(path);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->IsGraphicBlock());
    EXPECT_EQ(loaded->GetNumber(), 20u);
    EXPECT_EQ(loaded->GetNameField().GetText(), "Pumps");
    ASSERT_EQ(loaded->GetCount(), 1u);
    EXPECT_EQ(static_cast<DGrStaticSymbol*>(loaded->Children().front().get())->m_symbol.GetText(), "PUMP");
    EXPECT_EQ(loaded->GetKeyContainer()->GetCount(), 1u);
    EXPECT_NE(library.FindByName("PUMP"), nullptr);
    EXPECT_EQ(GetBlockContainer()->FindBlock(20), m_block);  // the project's own block is untouched
}

TEST_F(BlockTemplates, FilesThatAreNoTemplatesAreRefused)
{
    // Fewer bytes than the header line, and another start: refused without a message.
    const std::string shortFile = PathOf("short.tvt");
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // the load starts.
    std::ofstream(shortFile) << "; TARVIK";
    EXPECT_EQ(BlockTemplateFile::Read(shortFile), nullptr);
    EXPECT_EQ(BlockTemplateFile::Read(PathOf("missing.tvt")), nullptr);
    EXPECT_TRUE(m_user.Messages().empty());

    // The header in other letter case is accepted.
    const std::string path = PathOf("case.tvt");
    ASSERT_TRUE(BlockTemplateFile::Write(*m_block, path));
    std::string text = ReadAll(path);
    // Both spellings are 13 characters long, so just the case of the letters changes and
    // everything behind them keeps its position.
    text.replace(0, 13, "; tarvik diva");
    // Binary mode again, so that the rest of the file goes back byte for byte and the letter case
    // remains the one difference.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    EXPECT_NE(BlockTemplateFile::Read(path), nullptr);
}

TEST_F(BlockTemplates, AFailedSaveIsReportedAndLeavesWhatWasThere)
{
    // A folder stands where the file would go: the write fails, the folder and its file stay.
    const std::filesystem::path taken = m_folder.Path() / "taken.tvt";
    // The folder is given a file of its own, so that it is not empty and its loss or replacement
    // would show.
    std::filesystem::create_directory(taken);
    std::ofstream(taken / "inside.txt") << "old";
    EXPECT_FALSE(BlockTemplateFile::Write(*m_block, taken.string()));
    EXPECT_EQ(ReadAll(taken / "inside.txt"), "old");
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().back().text.rfind("The template could not be saved!", 0), 0u);
    // The iterator does not descend into subfolders, so the count of 1 is the folder taken.tvt
    // itself. A temporary file left behind by the failed write would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1);
}

TEST_F(BlockTemplates, AGraphicTemplateIsRefusedOnATextOnlyModel)
{
    const std::string path = PathOf("graphic.tvt");
    ASSERT_TRUE(BlockTemplateFile::Write(*m_block, path));
    // The template is written before this switch, because m_block belongs to the first project.
    // The load is then judged by the text model.
    ASSERT_TRUE(m_main.NewProjectFor(kTextLineModel, DefaultDriverOf(kTextLineModel)));
    EXPECT_EQ(BlockTemplateFile::Read(path), nullptr);
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().back().text, "The template was not valid!");
}

TEST_F(BlockTemplates, ATemplateFromAnotherModelLosesWhatTheModelLacks)
{
    // Two graphic models and an object kind the first has and the second lacks.
    constexpr std::uint32_t kinds[] = {kTypeGrEllipse, kTypeGrArc, kTypeGrTrend, kTypeGrDiagram, kTypeGrClockAnalog,
                                       kTypeGrAnaSMeter, kTypeGrSysMonitor, kTypeGrAnaVU, kTypeGrNumericTable,
                                       kTypeGrTouchKey, kTypeGrKeyBox, kTypeGrAnaSlide, kTypeGrOPC};
    // The terminals are kept alive together with their ids, since the search below compares each
    // one with the others.
    std::vector<std::pair<std::uint32_t, std::unique_ptr<Terminal>>> graphic;
    // Both models must know graphic blocks and also the rectangle, because the rectangle is the
    // object that has to survive the load.
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (std::unique_ptr<Terminal> terminal = CreateTerminal(row.id);
            terminal && terminal->GetObjectHandler(kTypeGraphicBlock) && terminal->HasObjectKind(kTypeGrRectangle))
            graphic.emplace_back(row.id, std::move(terminal));
    std::uint32_t source = 0, target = 0, lacking = 0;
    // The first match wins: once lacking is set, the condition fails for the remaining
    // combinations, which saves leaving three loops at once. A model compared with itself cannot
    // match, as it would have to both have and lack the same kind.
    for (const auto& [from, fromTerminal] : graphic)
        for (const auto& [to, toTerminal] : graphic)
            for (std::uint32_t kind : kinds)
                if (!lacking && fromTerminal->HasObjectKind(kind) && !toTerminal->HasObjectKind(kind)) {
                    source = from;
                    target = to;
                    lacking = kind;
                }
    ASSERT_NE(lacking, 0u) << "no graphic model lacks a kind another has";
    ASSERT_TRUE(m_main.NewProjectFor(source, DefaultDriverOf(source)));
    auto* block = static_cast<DGraphicBlock*>(GetBlockContainer()->CreateBlock(20, true));
    ASSERT_NE(block, nullptr);
    std::unique_ptr<DBase> object = CreateObjectOfType(lacking);
    ASSERT_NE(object, nullptr);
    block->AddTail(std::move(object));
    // The counterpart to the lacking kind: a load that simply dropped every object would fail on
    // the missing rectangle.
    block->AddTail(std::make_unique<DGrRectangle>(10, 10, 20, 20));
    const std::string path = PathOf("mixed.tvt");
    ASSERT_TRUE(BlockTemplateFile::Write(*block, path));

    // From here on the target model is the current one, and the load has to measure the file
    // against it.
    ASSERT_TRUE(m_main.NewProjectFor(target, DefaultDriverOf(target)));
    std::unique_ptr<DBlock> loaded = BlockTemplateFile::Read(path);
    ASSERT_NE(loaded, nullptr);
    std::vector<std::uint32_t> types;
    for (const auto& child : loaded->Children())
        types.push_back(child->GetType());
    EXPECT_EQ(std::count(types.begin(), types.end(), lacking), 0);
    EXPECT_EQ(std::count(types.begin(), types.end(), std::uint32_t(kTypeGrRectangle)), 1);
}

TEST_F(BlockTemplates, TheProposedFileNameDropsWhatAFileNameWouldNotTake)
{
    // The name goes in as OEM text and comes back as ANSI text. Space, colon and the byte F6 drop
    // out, which leaves "Tank1x". The x after \xF6 is no hex digit, so it ends the escape and
    // counts as a letter of its own.
    EXPECT_EQ(CDlgBlockTemplates::ProposeFileName(AnsiToOem("Tank 1:\xF6x")), "Tank1x");
    // The underscore and the bytes C4, C5 and D6 are kept, so bytes above 7F are not dropped as a
    // whole.
    EXPECT_EQ(CDlgBlockTemplates::ProposeFileName(AnsiToOem("A_\xC4\xC5\xD6")), "A_\xC4\xC5\xD6");
}

// The header of a new block opens a template into the block it makes, under the number entered;
// Cancel after a load leaves the project as it was.
TEST_F(BlockTemplates, TheNewBlockHeaderMakesABlockFromATemplate)
{
    const std::string path = PathOf("pumps.tvt");
    ASSERT_TRUE(BlockTemplateFile::Write(*m_block, path));
    // The click does not return until the file dialog is closed, so the timer has to be set first;
    // it fires inside the event loop of that dialog. It looks for the dialog among the visible
    // top-level windows, as the test has no pointer to it. Capturing path by reference is fine
    // because path outlives both loads.
    const auto load = [&path](CDiaBlockHeader& dialog) {
        QTimer::singleShot(0, [&path] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* files = dynamic_cast<CDlgBlockTemplates*>(window); files && files->isVisible()) {
                    EXPECT_FALSE(files->IsSaveMode());
                    files->selectFile(QString::fromStdString(path));
                    files->accept();
                }
        });
        Control<QPushButton>(dialog, CDiaBlockHeader::IDC_TEMPLATE)->click();
    };
    // Counted before the first dialog opens, so that a block added by the load itself would show
    // up after the Cancel.
    const std::size_t blocks = GetBlockContainer()->GetCount();
    {
        CDiaBlockHeader dialog(nullptr);
        dialog.show();
        load(dialog);
        // After a load the button is disabled, so one header dialog takes one template.
        EXPECT_FALSE(Control<QPushButton>(dialog, CDiaBlockHeader::IDC_TEMPLATE)->isEnabled());
        dialog.reject();
    }
    EXPECT_EQ(GetBlockContainer()->GetCount(), blocks);

    CDiaBlockHeader dialog(nullptr);
    dialog.show();
    load(dialog);
    EXPECT_EQ(Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_NAME)->text(), QStringLiteral("Pumps"));
    // The template was written from block 20, which still exists. The number entered after the
    // load decides where the new block goes, here 33.
    Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_NUMBER)->setText(QStringLiteral("33"));
    dialog.accept();
    const DBlock* made = GetBlockContainer()->FindBlock(33);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsGraphicBlock());
    EXPECT_EQ(made->GetCount(), 1u);
    EXPECT_EQ(made->GetKeyContainer()->GetCount(), 1u);
    // Comparing the pointer, not just the number, shows that the existing block was not replaced
    // by the one from the template.
    EXPECT_EQ(GetBlockContainer()->FindBlock(20), m_block);
    // The next template dialog offers the folder of the file read.
    EXPECT_EQ(CDlgBlockTemplates::GetTemplateFolder(), QString::fromStdString(m_folder.Path().string()));
}

// The block manager's create dialog proposes the first free number, refuses one in use and one
// beyond the model's last ordinary block, and after a template load Cancel leaves the project as
// it was while OK makes the block from the template.
TEST_F(BlockTemplates, TheCreateDialogRefusesNumbersInUseAndTakesTemplates)
{
    // Fills the gaps among blocks 0 to 4 and leaves those already there alone. Block 20 of the
    // fixture lies above the range, so the first free number is 5.
    for (std::uint32_t number = 0; number < 5; ++number) {
        if (!GetBlockContainer()->FindBlock(number)) {
            ASSERT_NE(GetBlockContainer()->CreateBlock(number, false), nullptr);
        }
    }
    const std::size_t blocks = GetBlockContainer()->GetCount();
    {
        CDiaBlockHeaderCreate dialog;
        dialog.show();
        auto* number = Control<QLineEdit>(dialog, CDiaBlockHeaderCreate::IDC_NUMBER);
        EXPECT_EQ(number->text(), QStringLiteral("5"));
        number->setText(QStringLiteral("4"));
        dialog.accept();
        // A refused number leaves the dialog open, so the same dialog can be used for the next
        // attempt.
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_FALSE(m_user.Messages().empty());
        EXPECT_EQ(m_user.Messages().back().text, "Selected block already exists!");
        // The smallest number beyond the range: the message names 989 as the last one allowed.
        number->setText(QStringLiteral("990"));
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(m_user.Messages().back().text, "Enter an integer between 0 and 989: Block no");
        dialog.reject();
    }
    EXPECT_EQ(GetBlockContainer()->GetCount(), blocks);

    const std::string path = PathOf("pumps.tvt");
    ASSERT_TRUE(BlockTemplateFile::Write(*m_block, path));
    // As in the header test, the answer is queued before the click, because the click returns only
    // when the file dialog has been closed.
    const auto load = [&path](CDiaBlockHeaderCreate& dialog) {
        QTimer::singleShot(0, [&path] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* files = dynamic_cast<CDlgBlockTemplates*>(window); files && files->isVisible()) {
                    files->selectFile(QString::fromStdString(path));
                    files->accept();
                }
        });
        Control<QPushButton>(dialog, CDiaBlockHeaderCreate::IDC_TEMPLATE)->click();
    };
    {
        CDiaBlockHeaderCreate dialog;
        dialog.show();
        load(dialog);
        dialog.reject();
    }
    EXPECT_EQ(GetBlockContainer()->GetCount(), blocks);

    CDiaBlockHeaderCreate dialog;
    dialog.show();
    load(dialog);
    EXPECT_FALSE(Control<QPushButton>(dialog, CDiaBlockHeaderCreate::IDC_TEMPLATE)->isEnabled());
    // The load does not touch the proposed number: the template carries 20, but the field still
    // shows 5, and that is the number the block gets.
    EXPECT_EQ(Control<QLineEdit>(dialog, CDiaBlockHeaderCreate::IDC_NUMBER)->text(), QStringLiteral("5"));
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    const DBlock* made = GetBlockContainer()->FindBlock(5);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsGraphicBlock());
    EXPECT_EQ(made->GetCount(), 1u);
    // The name field holds OEM text, so it is converted before the comparison. The const_cast is
    // needed because made points to a const block.
    EXPECT_EQ(OemToAnsi(const_cast<DBlock*>(made)->GetNameField().GetText()), "Pumps");
    EXPECT_EQ(dialog.GetNumber(), 5u);
}

// A changed header is not exported: the user is asked to save it first.
TEST_F(BlockTemplates, AChangedHeaderIsNotExported)
{
    CDiaBlockHeader dialog(m_block);
    dialog.show();
    // Key events make the line edit emit textEdited as real typing does; setText would emit
    // textChanged alone.
    QTest::keyClicks(Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_NAME), QStringLiteral("X"));
    ASSERT_TRUE(dialog.IsModified());
    // No answer is queued here, since the refusal has to come before a file dialog opens.
    Control<QPushButton>(dialog, CDiaBlockHeader::IDC_TEMPLATE)->click();
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().back().text, "Block header has changed. Save it before exporting it.");
    dialog.reject();
}

// The background block: ticking it offers the named graphic blocks; a number typed with trailing
// letters counts as its digits and selects that block; OK stores it.
TEST_F(BlockTemplates, TheHeaderChoosesABackgroundBlock)
{
    // A project of a model whose graphic blocks have background blocks.
    bool found = false;
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable()) {
        std::unique_ptr<Terminal> terminal = CreateTerminal(row.id);
        if (!terminal || !terminal->GetObjectHandler(kTypeGraphicBlock))
            continue;
        // The project comes first because whether the field is available is asked of a block under
        // the current model. The block used for asking is a temporary that never enters the
        // container.
        ASSERT_TRUE(m_main.NewProjectFor(row.id, DefaultDriverOf(row.id)));
        if (DGraphicBlock(5).GetHeaderField(DBlock::kPreloadBlock).IsAvailable()) {
            found = true;
            break;
        }
    }
    ASSERT_TRUE(found) << "no model has background blocks";
    // The loop has replaced the fixture's project, so m_block is of no use here and the test makes
    // its own two blocks. Just block 3 gets a name, which is why the list can show "Back".
    DBlock* back = GetBlockContainer()->CreateBlock(3, true);
    DBlock* edited = GetBlockContainer()->CreateBlock(21, true);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(edited, nullptr);
    back->GetNameField().ReformatText("Back");
    CDiaBlockHeader dialog(edited);
    dialog.show();
    auto* background = Control<QCheckBox>(dialog, CDiaBlockHeader::IDC_BACKGROUND);
    ASSERT_TRUE(background->isEnabled());
    background->click();
    auto* number = Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_BACKGROUND_NUMBER);
    auto* list = Control<QComboBox>(dialog, CDiaBlockHeader::IDC_BACKGROUND_LIST);
    EXPECT_TRUE(number->isEnabled());
    EXPECT_EQ(list->currentText(), QStringLiteral("Back"));
    number->clear();
    // Typed key by key: after "3" the list shows block 3, and the "x" that follows must not lose
    // the selection.
    QTest::keyClicks(number, QStringLiteral("3x"));
    EXPECT_EQ(list->currentText(), QStringLiteral("Back"));
    number->setText(QStringLiteral("x"));
    // setText does not emit textEdited, so the signal is sent by hand to make the dialog react as
    // if the user had typed. With no digits in the text, the field is emptied and the list loses
    // its selection.
    Q_EMIT number->textEdited(number->text());
    EXPECT_TRUE(number->text().isEmpty());
    EXPECT_EQ(list->currentIndex(), -1);
    // This time no textEdited follows, so the dialog sees "3x" unchanged when OK is pressed and
    // has to reduce it to 3 itself.
    number->setText(QStringLiteral("3x"));
    dialog.accept();
    EXPECT_EQ(edited->GetHeaderField(DBlock::kPreloadBlock).GetText(), "TRUE");
    EXPECT_EQ(edited->GetHeaderField(DBlock::kPreloadBlockNo).GetText(), "3");
    // Opened again, the header shows the block's background block.
    CDiaBlockHeader again(edited);
    again.show();
    EXPECT_TRUE(Control<QCheckBox>(again, CDiaBlockHeader::IDC_BACKGROUND)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(again, CDiaBlockHeader::IDC_BACKGROUND_NUMBER)->text(), QStringLiteral("3"));
    again.reject();
}

// On a display with a large text grid a text block is sized by screen, not by width: the header
// shows the screen size group and stores the choice; "Report" gives the value 1.
TEST_F(BlockTemplates, TextBlocksOfALargeGridDisplayAreSizedByScreen)
{
    std::uint32_t model = 0;
    // The first fitting model is kept, because !model is false from then on. GetDisplay is tested
    // before HasLargeText is called on it, since a terminal may have no display.
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (std::unique_ptr<Terminal> terminal = CreateTerminal(row.id); !model && terminal &&
            terminal->GetDisplay() && terminal->GetDisplay()->HasLargeText() &&
            terminal->GetObjectHandler(kTypeTextBlock))
            model = row.id;
    ASSERT_NE(model, 0u) << "no model with a large text grid";
    ASSERT_TRUE(m_main.NewProjectFor(model, DefaultDriverOf(model)));
    CDiaBlockHeader dialog(nullptr);
    dialog.show();
    auto* text = Control<QRadioButton>(dialog, CDiaBlockHeader::IDC_TEXT);
    if (!text->isChecked())
        text->click();
    ASSERT_TRUE(text->isChecked());
    auto* screen = Control<QRadioButton>(dialog, CDiaBlockHeader::IDC_REPORT);
    // isVisibleTo asks whether the button would show once the dialog does, so the result does not
    // depend on the state of the window.
    EXPECT_TRUE(screen->isVisibleTo(&dialog));
    EXPECT_FALSE(Control<QRadioButton>(dialog, CDiaBlockHeader::IDC_EOL)->isVisibleTo(&dialog));
    screen->click();
    // Read before OK, as this proposed number is the only way to find the new block afterwards.
    const std::uint32_t number = Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_NUMBER)->text().toUInt();
    dialog.accept();
    auto* made = dynamic_cast<DTextBlock*>(GetBlockContainer()->FindBlock(number));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetScreenSizeField().GetValue(), 1);

    // The existing block shows its size.
    CDiaBlockHeader again(made);
    again.show();
    EXPECT_TRUE(Control<QRadioButton>(again, CDiaBlockHeader::IDC_REPORT)->isChecked());
    // The kind of an existing block is fixed: a text block cannot be turned into a graphic one
    // here.
    EXPECT_FALSE(Control<QRadioButton>(again, CDiaBlockHeader::IDC_GRAPHIC)->isEnabled());
    again.reject();
}

// "Library" in the running program: a selected group is saved as a group template; with no group
// selected a template is opened and its objects are inserted into the edited block.
class GroupTemplatesInProgram : public AppTest
{
protected:
    void TearDown() override
    {
        // Group templates have a static folder of their own, apart from the one for block
        // templates, and it needs the same reset.
        CDlgGrGroupTemplates::SetGroupTemplateFolder(m_folderBefore);
        AppTest::TearDown();
    }

    ScopedTempFolder m_folder{"group-templates"};
    QString m_folderBefore = CDlgGrGroupTemplates::GetGroupTemplateFolder();
};

TEST_F(GroupTemplatesInProgram, ASavedGroupComesBackIntoTheBlock)
{
    // Written before the program starts, so that the new project below is made for the graphic
    // model.
    Profile::WriteString("General", "Terminal", CreateTerminal(kGraphicModel)->GetModelName());
    StartApp();
    m_app->OnFileNew();
    ASSERT_TRUE(OpenOrActivateView(kViewGraphicBlock, 0));
    // Lets the events queued by opening the view run before the active view is asked for.
    QCoreApplication::processEvents();
    auto* view = dynamic_cast<CViewGraph*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    DBlock* block = GetBlockContainer()->FindBlock(0);
    ASSERT_NE(block, nullptr);
    auto group = std::make_unique<DGrGroup>();
    ASSERT_TRUE(group->AddObject(std::make_unique<DGrRectangle>(10, 10, 30, 20)));
    ASSERT_TRUE(group->AddObject(std::make_unique<DGrRectangle>(50, 10, 30, 20)));
    // Taken before the move, which leaves group empty. The block owns the object from then on, and
    // the pointer serves for selecting it.
    DGrObject* placed = group.get();
    block->AddHead(std::move(group));
    view->Engine().Select(placed);

    const std::string path = (m_folder.Path() / "pair.tvl").string();
    // save is captured by value because the timer fires after this lambda has returned and its
    // parameter is gone; path belongs to the test and can be captured by reference.
    const auto answer = [&path](bool save) {
        QTimer::singleShot(0, [&path, save] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* files = dynamic_cast<CDlgGrGroupTemplates*>(window); files && files->isVisible()) {
                    EXPECT_EQ(files->IsSaveMode(), save);
                    files->selectFile(QString::fromStdString(path));
                    files->accept();
                }
        });
    };
    answer(true);
    // The same command is sent twice. The selection alone decides between saving and opening, and
    // the check of IsSaveMode in the answer confirms which one came up.
    EXPECT_TRUE(GetActiveDocument()->OnCommand(30150));
    ASSERT_TRUE(std::filesystem::exists(path));

    // The original group stays in the block. The loaded one adds a single object, not its two
    // rectangles, so the count grows by 1.
    const std::size_t before = block->GetCount();
    view->Engine().ClearSelection();
    answer(false);
    EXPECT_TRUE(GetActiveDocument()->OnCommand(30150));
    EXPECT_EQ(block->GetCount(), before + 1);
    ASSERT_EQ(view->Engine().GetSelectionCount(), 1u);
    EXPECT_TRUE(view->Engine().GetSelection().front()->IsGroup());
    EXPECT_EQ(static_cast<DGrGroup*>(view->Engine().GetSelection().front())->CountObjects(), 2u);
}

} // namespace
