/*
 * Exercises the block list view twice over: on its own with a recording host, and inside the
 * running program. The first fixture opens a project of a model with reserved blocks, changes the
 * block container directly or through the view's buttons and commands, and compares rows, recorded
 * hints and user messages with the container's contents. Modal dialogs are answered by a timer
 * that has to be armed before the action that opens them. Changes made straight on the container
 * reach the list when a test passes the matching hint to OnUpdate(). The second fixture starts the
 * application and follows new blocks from the list into their editor views.
 */
#include "tests/app/ItemListTestSupport.h"

#include "app/AppGlobals.h"
#include "app/COstWinDoc.h"
#include "drivers/DriverSelection.h"
#include "editors/CDiaBlockChange.h"
#include "editors/CDiaBlockHeader.h"
#include "core/DNumericFields.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGrGroup.h"
#include "model/DGrSymbolKinds.h"
#include "model/DGrTextKinds.h"
#include "model/DGraphicBlock.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/DMacrosContainer.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "model/ItemFields.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CView.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/CViewBlockList.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// Answers the next modal dialog of type Dialog: fill lets the test set its controls, then OK.
template <class Dialog>
void AnswerNextDialog(std::function<void(Dialog&)> fill)
{
    // A zero timer fires as soon as an event loop runs, which here is the loop of the modal dialog
    // itself. It must therefore be armed before the call that opens the dialog, since that call
    // does not return until the dialog closes. The lambda holds its own copy of fill because this
    // function has returned by then.
    QTimer::singleShot(0, [fill] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->isVisible()) {
                // fill runs while the dialog is still open, so a test can check what the dialog
                // proposes before changing it; the OK that follows then takes the changed
                // controls.
                fill(*dialog);
                dialog->accept();
            }
    });
}

// Replaces the whole text of the edit in one step, so what the dialog had proposed is gone. Unlike
// typed keys this works without focus and also on a disabled edit; tests that care about the
// enabled state check it separately.
void SetEditText(QWidget& dialog, int id, const char* text)
{
    Control<QLineEdit>(dialog, id)->setText(QString::fromLatin1(text));
}

// Block numbers in the container's own order, not sorted here. A comparison with RowNumbers()
// therefore checks the order of the rows as well as which blocks are listed.
std::vector<std::uint32_t> BlockNumbers()
{
    std::vector<std::uint32_t> numbers;
    for (const auto& child : GetBlockContainer()->Children())
        numbers.push_back(static_cast<DBlock*>(child.get())->GetNumber());
    return numbers;
}

// A model with reserved blocks: TARVIK 30 V4.00.
constexpr std::uint32_t kModelWithSystemBlocks = 111;

// A new project of a model with reserved blocks and a block list on it in a frame stand-in; the framework's
// hints and questions are recorded.
class BlockList : public ItemListTest<CViewBlockList>
{
protected:
    // The base fixture has to be set up first, as Open() builds the project and the view on top of
    // it.
    void SetUp() override
    {
        ItemListTest::SetUp();
        Open(kModelWithSystemBlocks);
    }

    // Reads the block number kept as item data of each row, from top to bottom, rather than the
    // text of the number column.
    std::vector<std::uint32_t> RowNumbers() const
    {
        std::vector<std::uint32_t> numbers;
        for (int row = 0; row < List().GetItemCount(); ++row)
            numbers.push_back(List().GetItemData(row));
        return numbers;
    }

    // Row showing this block, or -1 if the list has none. Tests use the -1 to prove that a row is
    // gone, so check the result before using it as an index.
    int RowOf(std::uint32_t number) const
    {
        for (int row = 0; row < List().GetItemCount(); ++row)
            if (List().GetItemData(row) == number)
                return row;
        return -1;
    }

    // Selects the rows of these blocks as the user would.
    void Select(std::initializer_list<std::uint32_t> numbers)
    {
        // Row -1 addresses the whole list: this clears the selection first, so Select({}) leaves
        // nothing selected, not even the row 0 chosen when the list opens.
        List().SetItemSelected(-1, false);
        for (std::uint32_t number : numbers)
            List().SetItemSelected(RowOf(number), true);
        // Sent by hand once the selection is complete, because the rows were selected from code.
        // The state of the view's buttons is checked right after this in several tests.
        Q_EMIT List().selectionChangedByUser();
    }

    // Makes a text block and tells the view about it. The hint goes straight to OnUpdate() and not
    // through m_host, so it does not turn up in HintNumbers(). The number must be one the model
    // allows and that is still free, as the result of CreateBlock() is used unchecked.
    DBlock* NewTextBlock(std::uint32_t number, const char* name)
    {
        DBlock* block = GetBlockContainer()->CreateBlock(number, false);
        block->GetNameField().ReformatText(name);
        m_view->OnUpdate(nullptr, kHintBlockCreated, block);
        return block;
    }

    // Hints the host has recorded since m_host.hints was last cleared, oldest first, reduced to
    // their numbers so that a test can compare the whole sequence at once.
    std::vector<int> HintNumbers() const
    {
        std::vector<int> numbers;
        for (const RecordingHost::Hint& hint : m_host.hints)
            numbers.push_back(hint.hint);
        return numbers;
    }

    // First reserved block in container order. 65535 means that there is none; tests that depend
    // on such a block assert against that value first.
    std::uint32_t FirstSystemBlock() const
    {
        for (const auto& child : GetBlockContainer()->Children())
            if (auto* block = static_cast<DBlock*>(child.get()); block->IsSystemBlock())
                return block->GetNumber();
        return 65535;
    }
};

// Checks the list as it stands right after opening: columns, one row per block in container order,
// and the buttons that fit the selected first row.
TEST_F(BlockList, ListsTheProjectsBlocksInNumberOrder)
{
    EXPECT_EQ(m_view->GetTitleText(), "Block List");
    ASSERT_EQ(List().GetColumnCount(), 4);
    const char* titles[] = {"No:", "Type", "Size", "Block Name"};
    const int widths[] = {50, 75, 50, 100};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(List().model()->headerData(column, Qt::Horizontal).toString().toStdString(), titles[column]);
        EXPECT_EQ(List().GetColumnWidth(column), widths[column]);
    }

    // Rows and container must agree in order too; with both sides unsorted, a list that sorted
    // differently from the container would fail here.
    EXPECT_EQ(RowNumbers(), BlockNumbers());
    ASSERT_GT(List().GetItemCount(), 1) << "block 0 and the model's special blocks";
    EXPECT_EQ(List().GetItemText(0, 0), "0");
    EXPECT_EQ(List().GetItemText(0, 3), "Main");
    const DBlock& main = *GetBlockContainer()->FindBlock(0);
    // The kind of block 0 depends on the model, so the expected text is taken from the block
    // instead of being fixed.
    EXPECT_EQ(List().GetItemText(0, 1), main.IsGraphicBlock() ? "Graphic" : "Text");
    EXPECT_EQ(List().GetItemText(0, 2), std::to_string(main.GetSize()));
    const std::uint32_t system = FirstSystemBlock();
    ASSERT_NE(system, 65535u);
    EXPECT_EQ(List().GetItemText(RowOf(system), 1), "System");

    // Row 0 is selected: an ordinary block may be opened, given a header and deleted.
    EXPECT_EQ(List().GetSingleSelection(), 0);
    EXPECT_TRUE(Button(CViewBlockList::IDC_OPEN).isEnabled());
    EXPECT_TRUE(Button(CViewBlockList::IDC_HEADER).isEnabled());
    EXPECT_TRUE(Button(CViewBlockList::IDC_DELETE).isEnabled());
    EXPECT_TRUE(Button(CViewBlockList::IDC_OPEN).isDefault());
}

// Plays the hints one after the other against a single block and checks its row after each. The
// block stays in the container throughout, so any row that vanishes does so because of the hint.
TEST_F(BlockList, HintsBringTheRowsInStep)
{
    DBlock* block = NewTextBlock(5, "Five");
    const int row = RowOf(5);
    ASSERT_GE(row, 0);
    EXPECT_EQ(List().GetItemText(row, 3), "Five");
    EXPECT_EQ(RowNumbers(), BlockNumbers());

    block->GetNameField().ReformatText("Changed");
    m_view->OnUpdate(nullptr, kHintBlockChanged, block);
    EXPECT_EQ(List().GetItemText(RowOf(5), 3), "Changed");

    // Removal announced by the list itself: it refreshes after its own deletion.
    m_view->OnUpdate(m_view, kHintBlockRemoving, block);
    EXPECT_GE(RowOf(5), 0);
    // Announced by another view while the block is still in the list: the row goes at once.
    m_view->OnUpdate(nullptr, kHintBlockRemoving, block);
    EXPECT_EQ(RowOf(5), -1);
    EXPECT_NE(GetBlockContainer()->FindBlock(5), nullptr);
    // A project change rebuilds the rows from the container. Block 5 was never removed from it, so
    // its row comes back and both lists agree again.
    m_view->OnUpdate(nullptr, kHintProjectChanged, nullptr);
    EXPECT_EQ(RowNumbers(), BlockNumbers());
}

// Covers a selection of a system block alone, then a mixed one, first answered with No and then
// with Yes. Deleting skips system blocks in a mixed selection instead of refusing the whole
// command.
TEST_F(BlockList, DeleteAsksOnceAndRemovesOnlyOrdinaryBlocks)
{
    NewTextBlock(3, "Three");
    const std::uint32_t system = FirstSystemBlock();

    Select({system});
    // A system block may be opened, but with nothing deletable selected both Delete and Cut are
    // off.
    EXPECT_TRUE(Button(CViewBlockList::IDC_OPEN).isEnabled());
    EXPECT_FALSE(Button(CViewBlockList::IDC_DELETE).isEnabled());
    EXPECT_FALSE(m_view->IsEditCutEnabled());

    // Blocks 0 and 3 are ordinary, so deleting is possible again, while Header is off with several
    // rows selected.
    Select({0, 3, system});
    EXPECT_FALSE(Button(CViewBlockList::IDC_HEADER).isEnabled());
    // The answer is queued before the key press because the question is asked and answered within
    // the key's handling. The No leaves the selection in place, which the second attempt relies
    // on.
    m_user.QueueAnswer(MessageResult::No);
    QTest::keyClick(&List(), Qt::Key_Delete);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "Selected blocks will be deleted. Proceed?");
    EXPECT_EQ(m_user.Messages()[0].caption, "Delete");
    EXPECT_EQ(m_user.Messages()[0].defaultButton, MessageResult::No);
    EXPECT_NE(GetBlockContainer()->FindBlock(3), nullptr);

    m_user.QueueAnswer(MessageResult::Yes);
    // The same deletion reached through the edit command instead of the Delete key.
    m_view->OnCommand(ID_EDIT_CLEAR);
    EXPECT_EQ(GetBlockContainer()->FindBlock(0), nullptr);
    EXPECT_EQ(GetBlockContainer()->FindBlock(3), nullptr);
    EXPECT_NE(GetBlockContainer()->FindBlock(system), nullptr);
    EXPECT_EQ(RowNumbers(), BlockNumbers());
    // One removing hint for block 0 and one for block 3. The system block adds none, and neither
    // does the attempt answered with No.
    EXPECT_EQ(HintNumbers(), (std::vector<int>{kHintBlockRemoving, kHintBlockRemoving}));
    EXPECT_TRUE(m_host.documentModified);
    // "&Open" stays the default button while a block other than a system block is left.
    bool ordinaryLeft = false;
    // Whether an ordinary block remains depends on what the model's new project contains, so it is
    // worked out from the container: one such block is enough to make the flag true.
    for (const auto& child : GetBlockContainer()->Children())
        ordinaryLeft = ordinaryLeft || !static_cast<DBlock*>(child.get())->IsSystemBlock();
    EXPECT_EQ(Button(CViewBlockList::IDC_OPEN).isDefault(), ordinaryLeft);
    EXPECT_EQ(Button(CViewBlockList::IDC_NEW).isDefault(), !ordinaryLeft);
}

// Copies block 7, pastes it once where 7 is free and once where it is taken. The first paste opens
// no dialog; the second asks for a number and leaves the existing block 7 alone.
TEST_F(BlockList, CopyAndPasteBringBlocksBackAndAskForAFreeNumber)
{
    NewTextBlock(7, "Seven");
    Select({7});
    // The clipboard belongs to the whole application and may still hold blocks of an earlier test,
    // which would make Paste available too soon.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(m_view->IsEditPasteEnabled());
    m_view->OnEditCopy();
    EXPECT_TRUE(m_view->IsEditPasteEnabled());

    // Pasted where the number is free: made again, announced as created.
    ASSERT_TRUE(GetBlockContainer()->RemoveBlock(7));
    // RemoveBlock() was called on the container directly, so the view has to be told before the
    // paste. The recorded hints are then cleared to leave just those of the paste.
    m_view->OnUpdate(nullptr, kHintProjectChanged, nullptr);
    m_host.hints.clear();
    m_view->OnEditPaste();
    const DBlock* pasted = GetBlockContainer()->FindBlock(7);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(OemToAnsi(const_cast<DBlock*>(pasted)->GetNameField().GetText()), "Seven");
    EXPECT_EQ(HintNumbers(), std::vector<int>{kHintBlockCreated});

    // Pasted where the number is taken: the user gives another one.
    AnswerNextDialog<CDiaBlockChange>([](CDiaBlockChange& dialog) {
        // The dialog names the number that is in use, 7, and the answer 12 is a free one, so the
        // copy becomes block 12 without an overwrite question.
        EXPECT_EQ(Control<QLineEdit>(dialog, CDiaBlockChange::IDC_CURRENT)->text(), QStringLiteral("7"));
        SetEditText(dialog, CDiaBlockChange::IDC_NEW, "12");
    });
    m_view->OnEditPaste();
    ASSERT_NE(GetBlockContainer()->FindBlock(12), nullptr);
    EXPECT_EQ(OemToAnsi(GetBlockContainer()->FindBlock(12)->GetNameField().GetText()), "Seven");
    EXPECT_NE(GetBlockContainer()->FindBlock(7), nullptr);
}

// Cutting is a copy followed by a deletion, and the deletion depends on the copy having worked.
// The test makes the copy fail first, then lets it succeed.
TEST_F(BlockList, CutDeletesOnlyWhatReachedTheClipboard)
{
    NewTextBlock(4, "Four");
    Select({4});
    ASSERT_TRUE(m_view->IsEditCutEnabled());

    // Replaces the step that puts data on the clipboard with one that reports failure. The data is
    // owned by the unique_ptr and so is freed when the function returns.
    SetClipboardPlacement([](std::unique_ptr<QMimeData>) { return false; });
    m_view->OnEditCut();
    EXPECT_NE(GetBlockContainer()->FindBlock(4), nullptr);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "The blocks could not be copied to the clipboard. Nothing was deleted.");

    // An empty function brings the normal placement back. Without this the next cut would fail
    // too, and later tests would inherit the failing clipboard.
    SetClipboardPlacement({});
    m_view->OnEditCut();
    EXPECT_EQ(GetBlockContainer()->FindBlock(4), nullptr);
    EXPECT_EQ(RowOf(4), -1);
    // The one message is still that of the failed attempt, so the successful cut added no
    // question.
    EXPECT_EQ(m_user.Messages().size(), 1u) << "Cut deletes without the question";
    m_view->OnEditPaste();
    EXPECT_NE(GetBlockContainer()->FindBlock(4), nullptr);
}

// Pastes a copied text block 8 onto graphic block 9 and then onto itself. The hints tell the two
// ways apart: a block of the other kind is removed and a new one created, one of the same kind is
// changed in place.
TEST_F(BlockList, PasteReplacesABlockOfTheOtherKindAndOverwritesOneOfTheSameKind)
{
    NewTextBlock(8, "Eight");
    DBlock* graphic = GetBlockContainer()->CreateBlock(9, true);
    ASSERT_NE(graphic, nullptr);
    ASSERT_TRUE(graphic->IsGraphicBlock());
    Select({8});
    m_view->OnEditCopy();

    struct Case
    {
        // The number as typed into the dialog; it is converted with stoul() to look the block up
        // afterwards.
        const char* target;
        // Expected hints of this paste, in the order they are sent.
        std::vector<int> hints;
    };
    const Case cases[] = {
        {"9", {kHintBlockRemoving, kHintBlockCreated}},  // graphic 9 gives way to a text block
        {"8", {kHintBlockChanged}},                       // text 8 is overwritten in place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Cleared per case, as the hints of the paste onto 9 would otherwise be counted for the
        // paste onto 8.
        m_host.hints.clear();
        // Two prompts are prepared before the paste: the question takes its answer from the queue,
        // while the number dialog is filled by the timer.
        m_user.QueueAnswer(MessageResult::Yes);  // the number is used: overwrite it
        AnswerNextDialog<CDiaBlockChange>(
            [&c](CDiaBlockChange& dialog) { SetEditText(dialog, CDiaBlockChange::IDC_NEW, c.target); });
        m_view->OnEditPaste();
        EXPECT_EQ(HintNumbers(), c.hints);
        // Looked up afresh after the paste, since the graphic pointer made above refers to a block
        // that has been replaced in the first case.
        const DBlock* block = GetBlockContainer()->FindBlock(std::uint32_t(std::stoul(c.target)));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->IsTextBlock());
        EXPECT_EQ(OemToAnsi(const_cast<DBlock*>(block)->GetNameField().GetText()), "Eight");
    }
    EXPECT_EQ(m_user.Messages().back().text, "Selected block will be overwritten. Proceed?");
}

// Pasting three blocks gives two hints, not three: created for the first block, then one project
// change that covers the rest. The blocks are removed from the container beforehand so that their
// numbers are free and no dialog opens.
TEST_F(BlockList, PastingSeveralBlocksAnnouncesTheFirstThenTheWholeProjectOnce)
{
    for (std::uint32_t number : {20u, 21u, 22u})
        NewTextBlock(number, "Copy");
    Select({20, 21, 22});
    m_view->OnEditCopy();
    for (std::uint32_t number : {20u, 21u, 22u})
        GetBlockContainer()->RemoveBlock(number);
    m_view->OnUpdate(nullptr, kHintProjectChanged, nullptr);
    m_host.hints.clear();

    m_view->OnEditPaste();
    EXPECT_EQ(HintNumbers(), (std::vector<int>{kHintBlockCreated, kHintProjectChanged}));
    for (std::uint32_t number : {20u, 21u, 22u})
        EXPECT_NE(GetBlockContainer()->FindBlock(number), nullptr) << number;
}

// The I/O change dialogs' request reaches the selected blocks through the active list.
TEST_F(BlockList, ARequestGoesToEachSelectedBlockUntilOneRefuses)
{
    struct Recording : SelectionRequest
    {
        // Notes the block before deciding, so the block that refuses is the last entry in numbers.
        // A result of 0 stops the round and 1 lets it go on.
        int ApplyTo(DBase& item) override
        {
            numbers.push_back(static_cast<DBlock&>(item).GetNumber());
            return numbers.back() == refuseAt ? 0 : 1;
        }
        std::vector<std::uint32_t> numbers;
        // No block in this test has this number, so by default nothing refuses.
        std::uint32_t refuseAt = 65535;
    };
    NewTextBlock(3, "Three");
    NewTextBlock(5, "Five");
    NewTextBlock(7, "Seven");
    Recording request;
    // With nothing selected the request reaches no block and still counts as successful, hence the
    // 1.
    Select({});
    EXPECT_EQ(m_view->ApplyToSelection(request), 1);
    EXPECT_TRUE(request.numbers.empty());

    Select({3, 5, 7});
    EXPECT_EQ(m_view->ApplyToSelection(request), 1);
    EXPECT_EQ(request.numbers, (std::vector<std::uint32_t>{3, 5, 7}));
    request.numbers.clear();
    // Of 3, 5 and 7 the second refuses: 3 and 5 are recorded, 7 is not reached, and the 0 is
    // passed back to the caller.
    request.refuseAt = 5;
    EXPECT_EQ(m_view->ApplyToSelection(request), 0);
    EXPECT_EQ(request.numbers, (std::vector<std::uint32_t>{3, 5}));
}

// Renumbering takes every reference to the block along: jumps of graphic blocks (grouped ones
// too) and of text blocks, "BlockJump" keys of blocks and of the project, other blocks' background
// block, alarms' jump blocks and macros' jump steps; others stay.
TEST_F(BlockList, RenumberingMovesJumpsAndKeysAndSortsTheList)
{
    NewTextBlock(5, "Five");
    auto* graphic = static_cast<DGraphicBlock*>(GetBlockContainer()->CreateBlock(3, true));
    auto* text = static_cast<DTextBlock*>(GetBlockContainer()->CreateBlock(4, false));
    // Makes a jump to the given block. Position 10, 10 has no bearing on the test.
    const auto jumpTo = [](std::uint32_t number) {
        auto jump = std::make_unique<DGrJump>(10, 10);
        jump->m_blockNo.SetValue(number);
        return jump;
    };
    // The raw pointer is kept to read the jump after the renumbering, while AddTail() hands the
    // object itself to the block. The pointer stays valid as long as the block keeps the jump.
    DGrJump* toFive = jumpTo(5).release();
    graphic->AddTail(std::unique_ptr<DBase>(toFive));
    DGrJump* toFour = jumpTo(4).release();
    graphic->AddTail(std::unique_ptr<DBase>(toFour));
    auto group = std::make_unique<DGrGroup>();
    auto grouped = jumpTo(5);
    // Taken before the move, because grouped is empty afterwards.
    DGrJump* groupedJump = grouped.get();
    ASSERT_TRUE(group->AddObject(std::move(grouped)));
    graphic->AddTail(std::move(group));
    auto textJump = std::make_unique<DTxJump>(1, 1);
    textJump->SetNumber("BlockNo", 5);
    DTxJump* textJumpPtr = textJump.get();
    ASSERT_TRUE(text->InsertObject(std::move(textJump)));
    auto* localKeys = static_cast<DKeyContainer*>(text->GetKeyContainer());
    DKey* localJump = localKeys->AddKey(1);
    ASSERT_NE(localJump, nullptr);
    localJump->m_type.SetValue(kKeyFunctionBlockJump);
    localJump->m_blockNo.SetValue(5);
    DKey* projectJump = GetKeyContainer()->AddKey(2);
    DKey* projectIO = GetKeyContainer()->AddKey(3);
    ASSERT_NE(projectJump, nullptr);
    ASSERT_NE(projectIO, nullptr);
    projectJump->m_type.SetValue(kKeyFunctionBlockJump);
    projectJump->m_blockNo.SetValue(5);
    projectIO->m_blockNo.SetValue(5);  // not a jump: stays
    // A reference to the block's own field, so its value after the renumbering can be read through
    // it. The cast to a reference throws if the field is of another type, which would fail the
    // test at this point.
    DUnsigned& background = dynamic_cast<DUnsigned&>(graphic->GetHeaderField(DBlock::kPreloadBlockNo));
    background.SetValue(5);
    DAlarm alarm;
    alarm.m_blockNo.SetValue(5);
    // The container stores a copy and returns a pointer to it. The local alarm can therefore be
    // changed to 4 and appended again without touching the first one.
    DAlarm* alarmToFive = GetAlarmContainer()->AppendCopy(alarm);
    alarm.m_blockNo.SetValue(4);
    DAlarm* alarmToFour = GetAlarmContainer()->AppendCopy(alarm);
    ASSERT_NE(alarmToFive, nullptr);
    ASSERT_NE(alarmToFour, nullptr);
    DMacroEventContainer macro;
    DMacroKey step;
    step.m_type.SetValue(kKeyFunctionBlockJump);
    step.m_blockNo.SetValue(5);
    ASSERT_NE(macro.AppendStepCopy(step), nullptr);
    // Just the type changes here; the step still carries block number 5, so the renumbering has to
    // tell the two steps apart by their type.
    step.m_type.SetValue(kKeyFunctionIO);  // not a jump: stays
    ASSERT_NE(macro.AppendStepCopy(step), nullptr);
    DMacroEventContainer* macroPtr = GetMacrosContainer()->AppendMacroCopy(macro);
    ASSERT_NE(macroPtr, nullptr);
    // Blocks 3 and 4 were created without a hint, so the list is brought up to date before a row
    // is selected.
    m_view->OnUpdate(nullptr, kHintProjectChanged, nullptr);

    Select({5});
    m_host.hints.clear();
    AnswerNextDialog<CDiaBlockHeader>([](CDiaBlockHeader& dialog) { SetEditText(dialog, CDiaBlockHeader::IDC_NUMBER, "7"); });
    Button(CViewBlockList::IDC_HEADER).click();
    EXPECT_EQ(GetBlockContainer()->FindBlock(5), nullptr);
    ASSERT_NE(GetBlockContainer()->FindBlock(7), nullptr);
    EXPECT_EQ(toFive->m_blockNo.GetValue(), 7u);
    EXPECT_EQ(groupedJump->m_blockNo.GetValue(), 7u);
    // Jumps to block 4 are the counter-check: changing 5 to 7 must leave other targets as they
    // are.
    EXPECT_EQ(toFour->m_blockNo.GetValue(), 4u);
    EXPECT_EQ(std::uint32_t(textJumpPtr->GetNumber("BlockNo")), 7u);
    EXPECT_EQ(localJump->m_blockNo.GetValue(), 7u);
    EXPECT_EQ(projectJump->m_blockNo.GetValue(), 7u);
    EXPECT_EQ(projectIO->m_blockNo.GetValue(), 5u);
    EXPECT_EQ(background.GetValue(), 7u);
    EXPECT_EQ(alarmToFive->m_blockNo.GetValue(), 7u);
    EXPECT_EQ(alarmToFour->m_blockNo.GetValue(), 4u);
    EXPECT_EQ(macroPtr->GetStepAt(0)->m_blockNo.GetValue(), 7u);
    EXPECT_NE(macroPtr->GetStepAt(1)->m_blockNo.GetValue(), 7u);  // an I/O step is no jump
    const std::vector<std::uint32_t> numbers = BlockNumbers();
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_NE(std::find(HintNumbers().begin(), HintNumbers().end(), int(kHintProjectChanged)), HintNumbers().end());
    EXPECT_NE(RowOf(7), -1);

    // The same number: the header is announced, nothing moves.
    Select({7});
    m_host.hints.clear();
    AnswerNextDialog<CDiaBlockHeader>([](CDiaBlockHeader&) {});
    Button(CViewBlockList::IDC_HEADER).click();
    EXPECT_EQ(HintNumbers(), std::vector<int>{kHintBlockChanged});
    EXPECT_EQ(toFive->m_blockNo.GetValue(), 7u);

    // Another block's number is refused.
    AnswerNextDialog<CDiaBlockHeader>([](CDiaBlockHeader& dialog) {
        // Number 4 belongs to the text block made above. OK is pressed inside fill, so the refusal
        // can be seen while the dialog is still up.
        SetEditText(dialog, CDiaBlockHeader::IDC_NUMBER, "4");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    EditBlockHeader(7, m_view);
    EXPECT_NE(GetBlockContainer()->FindBlock(7), nullptr);
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().back().text, "Selected block already exists!");
}

// A graphic block copied in the block list takes the symbols it shows along once; pasted where
// the library lacks them they join it, where it has another picture under the name they come in
// renamed; the pasted block holds none.
TEST_F(BlockList, CopiedGraphicBlocksCarryTheirSymbols)
{
    DSymbolContainer& library = *GetSymbolContainer();
    std::unique_ptr<DSymbol> pump = library.CreateSymbol();
    // This symbol stays with the test and the library gets a copy. Its picture thus remains
    // available for comparison after the library's copy has been deleted or redrawn.
    pump->m_name.SetText("PUMP");
    ASSERT_EQ(pump->CreateBlankBitmap(4, 4), 1);
    ASSERT_NE(library.AddSymbolCopy(*pump), nullptr);
    auto* graphic = static_cast<DGraphicBlock*>(GetBlockContainer()->CreateBlock(20, true));
    // Three uses of one symbol, so that a copy which carried the picture once per use would show
    // up in the library's count.
    for (int i = 0; i < 3; ++i) {
        auto symbol = std::make_unique<DGrStaticSymbol>();
        symbol->m_symbol.SetText("PUMP");
        graphic->AddTail(std::move(symbol));
    }
    m_view->OnUpdate(nullptr, kHintBlockCreated, graphic);
    Select({20});
    m_view->OnEditCopy();

    // Pastes the copied block under a new number and returns the symbol names it uses, in child
    // order. Block 20 still exists, so the number dialog opens on each call and has to be
    // answered.
    const auto pasteAs = [this](const char* number) {
        AnswerNextDialog<CDiaBlockChange>(
            [number](CDiaBlockChange& dialog) { SetEditText(dialog, CDiaBlockChange::IDC_NEW, number); });
        m_view->OnEditPaste();
        DBlock* block = GetBlockContainer()->FindBlock(std::uint32_t(std::stoul(number)));
        std::vector<std::string> names;
        if (!block) {
            // A lambda that returns a value cannot use the ASSERT macros, so the failure is
            // recorded and an empty list returned.
            ADD_FAILURE() << "no block " << number;
            return names;
        }
        for (const auto& child : block->Children()) {
            // The carried symbols travel inside the copied block; after pasting they must have
            // moved to the library, leaving no symbol definition among the children.
            EXPECT_EQ(dynamic_cast<const DSymbol*>(child.get()), nullptr);
            if (auto* symbol = dynamic_cast<DGrStaticSymbol*>(child.get()))
                names.push_back(symbol->m_symbol.GetText());
        }
        return names;
    };

    // The target library lacks the symbol: it comes in once.
    const std::size_t before = library.GetCount();
    DContainer::Position position = library.Find(library.FindByName("PUMP"));
    library.DeleteAt(position);
    EXPECT_EQ(pasteAs("21"), (std::vector<std::string>{"PUMP", "PUMP", "PUMP"}));
    EXPECT_EQ(library.GetCount(), before);
    ASSERT_NE(library.FindByName("PUMP"), nullptr);
    EXPECT_EQ(library.FindByName("PUMP")->GetBitmap(), pump->GetBitmap());

    // The target's symbol of that name has another picture: the carried one is renamed.
    DSymbol& own = *library.FindByName("PUMP");
    // An 8 by 8 picture in place of the 4 by 4 one makes the library's PUMP differ from the
    // carried one under the same name.
    ASSERT_EQ(own.CreateBlankBitmap(8, 8), 1);
    const std::vector<std::string> names = pasteAs("22");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_NE(names[0], "PUMP");
    // The uses in the pasted block follow the rename together, so one extra symbol serves them and
    // the library ends at before + 1.
    EXPECT_EQ(names[1], names[0]);
    ASSERT_NE(library.FindByName(names[0]), nullptr);
    EXPECT_EQ(library.FindByName(names[0])->GetBitmap(), pump->GetBitmap());
    EXPECT_EQ(library.GetCount(), before + 1);
}

// The header's controls follow the block: a text block keeps its kind, a system block its number
// and name; the completion Reset box follows its address; the password is masked until shown.
TEST_F(BlockList, HeaderControlsFollowTheBlock)
{
    // The program's start-up may have installed openers; this test wants none.
    struct NoOpeners
    {
        // The current openers are swapped out on construction and put back by the destructor,
        // which also runs when an ASSERT leaves the test early.
        BlockHeaderOpeners previous = SetBlockHeaderOpeners({});
        ~NoOpeners() { SetBlockHeaderOpeners(previous); }
    } noOpeners;
    NewTextBlock(6, "Six");
    {
        CDiaBlockHeader dialog(GetBlockContainer()->FindBlock(6), m_view);
        dialog.show();
        EXPECT_FALSE(Control<QRadioButton>(dialog, CDiaBlockHeader::IDC_GRAPHIC)->isEnabled());
        EXPECT_TRUE(Control<QRadioButton>(dialog, CDiaBlockHeader::IDC_TEXT)->isChecked());
        auto* password = Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_PASSWORD);
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        Control<QCheckBox>(dialog, CDiaBlockHeader::IDC_SHOW_PASSWORD)->setChecked(true);
        EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
        auto* completion = Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_IO_COMPLETION);
        auto* reset = Control<QCheckBox>(dialog, CDiaBlockHeader::IDC_COMPLETION_RESET);
        // Whether the completion address can be edited depends on the model, so the Reset box is
        // checked just where it can. Clearing the address both disables the box and takes its tick
        // away.
        if (completion->isEnabled()) {
            completion->setText(QStringLiteral("M1"));
            EXPECT_TRUE(reset->isEnabled());
            reset->setChecked(true);
            completion->clear();
            EXPECT_FALSE(reset->isEnabled());
            EXPECT_FALSE(reset->isChecked());
        }
        // No opener is installed for the sub-dialogs: their buttons are off.
        EXPECT_FALSE(Control<QPushButton>(dialog, CDiaBlockHeader::IDC_STATUS)->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(dialog, CDiaBlockHeader::IDC_FKEYS)->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(dialog, CDiaBlockHeader::IDC_KEYFIELD)->isEnabled());
        dialog.reject();
    }
    const std::uint32_t system = FirstSystemBlock();
    ASSERT_NE(system, 65535u);
    // For a system block the number, name and background controls are off and the choice of kind
    // is not shown at all.
    CDiaBlockHeader dialog(GetBlockContainer()->FindBlock(system), m_view);
    dialog.show();
    EXPECT_FALSE(Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_NUMBER)->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_NAME)->isEnabled());
    EXPECT_FALSE(Control<QRadioButton>(dialog, CDiaBlockHeader::IDC_GRAPHIC)->isVisibleTo(&dialog));
    EXPECT_FALSE(Control<QCheckBox>(dialog, CDiaBlockHeader::IDC_BACKGROUND)->isEnabled());
    dialog.reject();
}

// The sub-dialogs work on copies: the block takes what they changed only with the header's OK.
TEST_F(BlockList, HeaderSubDialogsChangeTheBlockOnlyOnOk)
{
    NewTextBlock(6, "Six");
    DBlock* block = GetBlockContainer()->FindBlock(6);
    // Status and key count before any dialog, the base for both runs below.
    const std::uint32_t status = block->GetStatusWord();
    const std::size_t keys = block->GetKeyContainer()->GetCount();
    BlockHeaderOpeners openers;
    openers.status = [](std::uint32_t& word, std::uint32_t, std::uint32_t, bool, QWidget*) {
        // Flips one bit in the word the dialog passes by reference. Two flips would cancel out,
        // which is why the block is checked after the cancelled run and not just at the end.
        word ^= DBlock::kStatusCursorOff;
        return true;
    };
    openers.keys = [](DContainer& container, DKeyField*, QWidget*) {
        // Adds a key to the container it is handed. That is the dialog's copy, so the block's own
        // count must not move until OK.
        return static_cast<DKeyContainer&>(container).AddKey(1) != nullptr;
    };
    const BlockHeaderOpeners previous = SetBlockHeaderOpeners(openers);
    // Opens the header, uses both sub-dialogs and leaves with OK or Cancel. The dialog is shown
    // without its own event loop, so the buttons can be clicked directly and no timer is needed.
    const auto edit = [block](bool ok) {
        CDiaBlockHeader dialog(block);
        dialog.show();
        auto* statusButton = Control<QPushButton>(dialog, CDiaBlockHeader::IDC_STATUS);
        EXPECT_TRUE(statusButton->isEnabled());
        statusButton->click();
        auto* keysButton = Control<QPushButton>(dialog, CDiaBlockHeader::IDC_FKEYS);
        EXPECT_TRUE(keysButton->isEnabled());
        keysButton->click();
        ok ? dialog.accept() : dialog.reject();
    };
    edit(false);
    EXPECT_EQ(block->GetStatusWord(), status);
    EXPECT_EQ(block->GetKeyContainer()->GetCount(), keys);
    edit(true);
    SetBlockHeaderOpeners(previous);
    // Exactly one flip and one added key: the cancelled run has left nothing behind that the
    // second run could have built on.
    EXPECT_EQ(block->GetStatusWord(), status ^ DBlock::kStatusCursorOff);
    EXPECT_EQ(block->GetKeyContainer()->GetCount(), keys + 1);
}

// A number that is neither an ordinary block number of the model nor a reserved one is refused.
TEST_F(BlockList, HeaderRefusesANumberTheModelHasNoBlockFor)
{
    NewTextBlock(6, "Six");
    const Terminal* terminal = GetProject()->GetTerminal();
    // Starts one above the model's last ordinary number and steps over reserved ones, so the
    // result is refused for being neither, whatever ranges the model has.
    std::uint32_t invalid = std::uint32_t(terminal->GetLastBlockNumber()) + 1;
    while (terminal->IsSpecialBlockNumber(int(invalid)))
        ++invalid;
    ASSERT_LE(invalid, 999u);
    CDiaBlockHeader dialog(GetBlockContainer()->FindBlock(6));
    dialog.show();
    SetEditText(dialog, CDiaBlockHeader::IDC_NUMBER, std::to_string(invalid).c_str());
    // The dialog is not modal here, so OK can be pressed directly. It stays visible when the
    // number is refused, and Cancel is needed to close it.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().back().text, "Block number is not valid: Block no");
    dialog.reject();
    EXPECT_NE(GetBlockContainer()->FindBlock(6), nullptr);
}

// A new name under the same number is a plain block change: a single hint, and the row shows the
// new text.
TEST_F(BlockList, HeaderRenamesTheSelectedBlock)
{
    NewTextBlock(6, "Six");
    Select({6});
    AnswerNextDialog<CDiaBlockHeader>([](CDiaBlockHeader& dialog) {
        EXPECT_TRUE(Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_NUMBER)->isEnabled());
        // This model's blocks have no password.
        EXPECT_FALSE(Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_PASSWORD)->isVisible());
        SetEditText(dialog, CDiaBlockHeader::IDC_NAME, "Renamed");
    });
    Button(CViewBlockList::IDC_HEADER).click();
    EXPECT_EQ(List().GetItemText(RowOf(6), 3), "Renamed");
    EXPECT_EQ(HintNumbers(), std::vector<int>{kHintBlockChanged});
}

// The program itself: the document opens the block list first, and the list's commands reach the
// other views through the document.
class BlockListInProgram : public AppTest
{
protected:
    // Open views of the block editor kinds (stand-ins while the editors are not built).
    static int EditorViews()
    {
        // Counts text and graphic editors together, as the kind of a new block depends on the
        // model. The whole || condition decides between 1 and 0.
        int count = 0;
        for (CView* view : GetActiveDocument()->GetViews())
            count += view->GetViewKind() == kViewTextBlock || view->GetViewKind() == kViewGraphicBlock ? 1 : 0;
        return count;
    }

    void SetUp() override
    {
        AppTest::SetUp();
        // Written before a test calls StartApp(), so the setting is in place when the program
        // opens its first project.
        Profile::WriteInt("General", "BlockListAsDefault", 1);
    }

    StandInViews m_editors{kViewTextBlock, kViewGraphicBlock};
};

// Follows a new block through the program: the list is the active view of a new project, New adds
// a row and opens an editor, and Open does the same for a block already listed.
TEST_F(BlockListInProgram, NewProjectOpensTheBlockListAndNewBlocksAppearInIt)
{
    StartApp();
    m_app->OnFileNew();
    auto* view = dynamic_cast<CViewBlockList*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    const int rows = view->GetListCtrl()->GetItemCount();
    EXPECT_EQ(std::size_t(rows), GetBlockContainer()->GetCount());

    AnswerNextDialog<CDiaBlockHeader>([](CDiaBlockHeader& dialog) {
        // The header proposes number 1, block 0 being already there. The click on New below
        // returns after this dialog has been accepted.
        EXPECT_EQ(Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_NUMBER)->text(), QStringLiteral("1"));
        SetEditText(dialog, CDiaBlockHeader::IDC_NAME, "Second");
    });
    Control<QPushButton>(*view, CViewBlockList::IDC_NEW)->click();
    DBlock* block = GetBlockContainer()->FindBlock(1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(OemToAnsi(block->GetNameField().GetText()), "Second");
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), rows + 1);
    // The new block's editor frame was opened; Open opens it for a listed block too.
    EXPECT_EQ(EditorViews(), 1);
    view->GetListCtrl()->SelectItem(0);
    Control<QPushButton>(*view, CViewBlockList::IDC_OPEN)->click();
    EXPECT_EQ(EditorViews(), 2);
}

// Creating a block leaves its editor active, and the header command then works on that editor's
// block, not on a selection in the list.
TEST_F(BlockListInProgram, TheHeaderCommandEditsTheBlockOfTheActiveEditor)
{
    StartApp();
    m_app->OnFileNew();
    auto* view = dynamic_cast<CViewBlockList*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    AnswerNextDialog<CDiaBlockHeader>([](CDiaBlockHeader&) {});
    Control<QPushButton>(*view, CViewBlockList::IDC_NEW)->click();
    const DBlock* active = GetActiveFrameBlock();
    ASSERT_NE(active, nullptr);
    // The number is kept rather than the block, so the check at the end looks the block up again
    // in the container.
    const std::uint32_t number = active->GetNumber();
    AnswerNextDialog<CDiaBlockHeader>(
        [](CDiaBlockHeader& dialog) { SetEditText(dialog, CDiaBlockHeader::IDC_NAME, "Header"); });
    EXPECT_TRUE(GetActiveDocument()->OnCommand(30019));
    EXPECT_EQ(OemToAnsi(GetBlockContainer()->FindBlock(number)->GetNameField().GetText()), "Header");
}

} // namespace
