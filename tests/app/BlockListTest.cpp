#include "tests/app/ItemListTestSupport.h"

#include "app/AppGlobals.h"
#include "app/COstWinDoc.h"
#include "drivers/DriverSelection.h"
#include "editors/CDiaBlockChange.h"
#include "editors/CDiaBlockHeader.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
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
    QTimer::singleShot(0, [fill] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->isVisible()) {
                fill(*dialog);
                dialog->accept();
            }
    });
}

void SetEditText(QWidget& dialog, int id, const char* text)
{
    Control<QLineEdit>(dialog, id)->setText(QString::fromLatin1(text));
}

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
    void SetUp() override
    {
        ItemListTest::SetUp();
        Open(kModelWithSystemBlocks);
    }

    std::vector<std::uint32_t> RowNumbers() const
    {
        std::vector<std::uint32_t> numbers;
        for (int row = 0; row < List().GetItemCount(); ++row)
            numbers.push_back(List().GetItemData(row));
        return numbers;
    }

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
        List().SetItemSelected(-1, false);
        for (std::uint32_t number : numbers)
            List().SetItemSelected(RowOf(number), true);
        Q_EMIT List().selectionChangedByUser();
    }

    DBlock* NewTextBlock(std::uint32_t number, const char* name)
    {
        DBlock* block = GetBlockContainer()->CreateBlock(number, false);
        block->GetNameField().ReformatText(name);
        m_view->OnUpdate(nullptr, kHintBlockCreated, block);
        return block;
    }

    std::vector<int> HintNumbers() const
    {
        std::vector<int> numbers;
        for (const RecordingHost::Hint& hint : m_host.hints)
            numbers.push_back(hint.hint);
        return numbers;
    }

    std::uint32_t FirstSystemBlock() const
    {
        for (const auto& child : GetBlockContainer()->Children())
            if (auto* block = static_cast<DBlock*>(child.get()); block->IsSystemBlock())
                return block->GetNumber();
        return 65535;
    }
};

TEST_F(BlockList, ListsTheProjectsBlocksInNumberOrder)
{
    EXPECT_EQ(m_view->GetTitleText(), "Block List");
    ASSERT_EQ(List().GetColumnCount(), 4);
    const char* titles[] = {"No:", "Type", "Size", "Block Name"};
    const int widths[] = {50, 75, 50, 100};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(List().headerItem()->text(column).toStdString(), titles[column]);
        EXPECT_EQ(List().GetColumnWidth(column), widths[column]);
    }

    EXPECT_EQ(RowNumbers(), BlockNumbers());
    ASSERT_GT(List().GetItemCount(), 1) << "block 0 and the model's special blocks";
    EXPECT_EQ(List().GetItemText(0, 0), "0");
    EXPECT_EQ(List().GetItemText(0, 3), "Main");
    const DBlock& main = *GetBlockContainer()->FindBlock(0);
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
    m_view->OnUpdate(nullptr, kHintProjectChanged, nullptr);
    EXPECT_EQ(RowNumbers(), BlockNumbers());
}

TEST_F(BlockList, DeleteAsksOnceAndRemovesOnlyOrdinaryBlocks)
{
    NewTextBlock(3, "Three");
    const std::uint32_t system = FirstSystemBlock();

    Select({system});
    EXPECT_TRUE(Button(CViewBlockList::IDC_OPEN).isEnabled());
    EXPECT_FALSE(Button(CViewBlockList::IDC_DELETE).isEnabled());
    EXPECT_FALSE(m_view->IsEditCutEnabled());

    Select({0, 3, system});
    EXPECT_FALSE(Button(CViewBlockList::IDC_HEADER).isEnabled());
    m_user.QueueAnswer(MessageResult::No);
    QTest::keyClick(&List(), Qt::Key_Delete);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "Selected blocks will be deleted. Proceed?");
    EXPECT_EQ(m_user.Messages()[0].caption, "Delete");
    EXPECT_EQ(m_user.Messages()[0].defaultButton, MessageResult::No);
    EXPECT_NE(GetBlockContainer()->FindBlock(3), nullptr);

    m_user.QueueAnswer(MessageResult::Yes);
    m_view->OnCommand(ID_EDIT_CLEAR);
    EXPECT_EQ(GetBlockContainer()->FindBlock(0), nullptr);
    EXPECT_EQ(GetBlockContainer()->FindBlock(3), nullptr);
    EXPECT_NE(GetBlockContainer()->FindBlock(system), nullptr);
    EXPECT_EQ(RowNumbers(), BlockNumbers());
    EXPECT_EQ(HintNumbers(), (std::vector<int>{kHintBlockRemoving, kHintBlockRemoving}));
    EXPECT_TRUE(m_host.documentModified);
    // "&Open" stays the default button while a block other than a system block is left.
    bool ordinaryLeft = false;
    for (const auto& child : GetBlockContainer()->Children())
        ordinaryLeft = ordinaryLeft || !static_cast<DBlock*>(child.get())->IsSystemBlock();
    EXPECT_EQ(Button(CViewBlockList::IDC_OPEN).isDefault(), ordinaryLeft);
    EXPECT_EQ(Button(CViewBlockList::IDC_NEW).isDefault(), !ordinaryLeft);
}

TEST_F(BlockList, CopyAndPasteBringBlocksBackAndAskForAFreeNumber)
{
    NewTextBlock(7, "Seven");
    Select({7});
    QApplication::clipboard()->clear();
    EXPECT_FALSE(m_view->IsEditPasteEnabled());
    m_view->OnEditCopy();
    EXPECT_TRUE(m_view->IsEditPasteEnabled());

    // Pasted where the number is free: made again, announced as created.
    ASSERT_TRUE(GetBlockContainer()->RemoveBlock(7));
    m_view->OnUpdate(nullptr, kHintProjectChanged, nullptr);
    m_host.hints.clear();
    m_view->OnEditPaste();
    const DBlock* pasted = GetBlockContainer()->FindBlock(7);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(OemToAnsi(const_cast<DBlock*>(pasted)->GetNameField().GetText()), "Seven");
    EXPECT_EQ(HintNumbers(), std::vector<int>{kHintBlockCreated});

    // Pasted where the number is taken: the user gives another one.
    AnswerNextDialog<CDiaBlockChange>([](CDiaBlockChange& dialog) {
        EXPECT_EQ(Control<QLineEdit>(dialog, CDiaBlockChange::IDC_CURRENT)->text(), QStringLiteral("7"));
        SetEditText(dialog, CDiaBlockChange::IDC_NEW, "12");
    });
    m_view->OnEditPaste();
    ASSERT_NE(GetBlockContainer()->FindBlock(12), nullptr);
    EXPECT_EQ(OemToAnsi(GetBlockContainer()->FindBlock(12)->GetNameField().GetText()), "Seven");
    EXPECT_NE(GetBlockContainer()->FindBlock(7), nullptr);
}

TEST_F(BlockList, CutDeletesOnlyWhatReachedTheClipboard)
{
    NewTextBlock(4, "Four");
    Select({4});
    ASSERT_TRUE(m_view->IsEditCutEnabled());

    SetClipboardPlacement([](std::unique_ptr<QMimeData>) { return false; });
    m_view->OnEditCut();
    EXPECT_NE(GetBlockContainer()->FindBlock(4), nullptr);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "The blocks could not be copied to the clipboard. Nothing was deleted.");

    SetClipboardPlacement({});
    m_view->OnEditCut();
    EXPECT_EQ(GetBlockContainer()->FindBlock(4), nullptr);
    EXPECT_EQ(RowOf(4), -1);
    EXPECT_EQ(m_user.Messages().size(), 1u) << "Cut deletes without the question";
    m_view->OnEditPaste();
    EXPECT_NE(GetBlockContainer()->FindBlock(4), nullptr);
}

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
        const char* target;
        std::vector<int> hints;
    };
    const Case cases[] = {
        {"9", {kHintBlockRemoving, kHintBlockCreated}},  // graphic 9 gives way to a text block
        {"8", {kHintBlockChanged}},                       // text 8 is overwritten in place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        m_host.hints.clear();
        m_user.QueueAnswer(MessageResult::Yes);  // the number is used: overwrite it
        AnswerNextDialog<CDiaBlockChange>(
            [&c](CDiaBlockChange& dialog) { SetEditText(dialog, CDiaBlockChange::IDC_NEW, c.target); });
        m_view->OnEditPaste();
        EXPECT_EQ(HintNumbers(), c.hints);
        const DBlock* block = GetBlockContainer()->FindBlock(std::uint32_t(std::stoul(c.target)));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->IsTextBlock());
        EXPECT_EQ(OemToAnsi(const_cast<DBlock*>(block)->GetNameField().GetText()), "Eight");
    }
    EXPECT_EQ(m_user.Messages().back().text, "Selected block will be overwritten. Proceed?");
}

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
        int ApplyTo(DBase& item) override
        {
            numbers.push_back(static_cast<DBlock&>(item).GetNumber());
            return numbers.back() == refuseAt ? 0 : 1;
        }
        std::vector<std::uint32_t> numbers;
        std::uint32_t refuseAt = 65535;
    };
    NewTextBlock(3, "Three");
    NewTextBlock(5, "Five");
    NewTextBlock(7, "Seven");
    Recording request;
    Select({});
    EXPECT_EQ(m_view->ApplyToSelection(request), 1);
    EXPECT_TRUE(request.numbers.empty());

    Select({3, 5, 7});
    EXPECT_EQ(m_view->ApplyToSelection(request), 1);
    EXPECT_EQ(request.numbers, (std::vector<std::uint32_t>{3, 5, 7}));
    request.numbers.clear();
    request.refuseAt = 5;
    EXPECT_EQ(m_view->ApplyToSelection(request), 0);
    EXPECT_EQ(request.numbers, (std::vector<std::uint32_t>{3, 5}));
}

TEST_F(BlockList, HeaderRenamesTheSelectedBlock)
{
    NewTextBlock(6, "Six");
    Select({6});
    AnswerNextDialog<CDiaBlockHeader>([](CDiaBlockHeader& dialog) {
        EXPECT_FALSE(Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_NUMBER)->isEnabled());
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
        int count = 0;
        for (CView* view : GetActiveDocument()->GetViews())
            count += view->GetViewKind() == kViewTextBlock || view->GetViewKind() == kViewGraphicBlock ? 1 : 0;
        return count;
    }

    void SetUp() override
    {
        AppTest::SetUp();
        Profile::WriteInt("General", "BlockListAsDefault", 1);
    }

    StandInViews m_editors{kViewTextBlock, kViewGraphicBlock};
};

TEST_F(BlockListInProgram, NewProjectOpensTheBlockListAndNewBlocksAppearInIt)
{
    StartApp();
    m_app->OnFileNew();
    auto* view = dynamic_cast<CViewBlockList*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    const int rows = view->GetListCtrl()->GetItemCount();
    EXPECT_EQ(std::size_t(rows), GetBlockContainer()->GetCount());

    AnswerNextDialog<CDiaBlockHeader>([](CDiaBlockHeader& dialog) {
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

} // namespace
