/*
 * Works through the property sheets of text objects from the text block editor: inserting,
 * applying, cancelling, editing by double-click, and saving and reopening. A timer queued before
 * each command acts inside the modal sheet, and the block's rows and objects are then read back as
 * strings. The last test fills a block to its limit of dynamic objects, checks that the editor
 * refuses one more, and then inserts it directly to see the project test report it.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/support/MouseDoubleClick.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "core/ObjectTypeTable.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "model/ProjectAccessors.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "views/CViewBlockList.h"
#include "views/CViewTest.h"
#include "views/text/CViewText.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kInsertAnalogNumeric = 30021;
constexpr int kInsertJump = 30023;

// The text objects' sheets tried as a new user would: inserted from the text block editor's
// commands, filled in, opened again with a double-click, saved and reopened.
class TextSheetsInProgram : public AppTest
{
protected:
    // Runs a command whose sheet opens modally; what the user does in it runs once it is up.
    void RunWithSheet(const std::function<void()>& trigger, const std::function<void(GraphicObjectSheet&)>& inSheet)
    {
        // The timer's lambda refers to this variable and to both arguments. That holds because the
        // trigger returns only after the sheet has closed, and the events handled below run a
        // timer still waiting before this function ends.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* sheet = qobject_cast<GraphicObjectSheet*>(QApplication::activeModalWidget());
            // Without a sheet the flag stays false, and the check at the end reports it.
            if (!sheet)
                return;
            seen = true;
            // The script has to close the sheet itself with accept or reject; otherwise the
            // trigger does not return.
            inSheet(*sheet);
        });
        trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(seen);
    }
    // Updates the action first, so a command that is off in the editor's present state fails here
    // and is not silently ignored.
    void Run(int id)
    {
        QAction* action = Frame().Action(id);
        Frame().UpdateCommandUI(action);
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }
    static std::vector<std::string> Rows(DTextBlock& block)
    {
        std::vector<std::string> rows;
        std::string text;
        // GetRowText returning false ends the loop, so the number of rows need not be known.
        for (std::uint32_t row = 0; block.GetRowText(row, 0, 30000, text); ++row)
            rows.push_back(text);
        // Empty rows at the end are dropped, so {"#----", "", ""} compares as {"#----"}; empty
        // rows between others stay.
        while (!rows.empty() && rows.back().empty())
            rows.pop_back();
        return rows;
    }
    // Gives each field object as type, address and positions: an analog numeric with address D10
    // and five positions becomes "62 D10 5".
    static std::vector<std::string> Objects(DTextBlock& block)
    {
        std::vector<std::string> objects;
        for (const auto& child : block.Children())
            if (auto* object = dynamic_cast<DTxFieldObject*>(child.get()))
                objects.push_back(std::to_string(object->GetType()) + " " + object->GetFieldText("IO") + " " +
                                  object->GetFieldText("Positions"));
        return objects;
    }
};

// Looks on the first page, where the edits used by these tests are.
QLineEdit* EditOf(GraphicObjectSheet& sheet, int id)
{
    return Control<QLineEdit>(*sheet.GetPage(0), id);
}

TEST_F(TextSheetsInProgram, InsertFillSeeEditCancelSaveAndReopen)
{
    auto* editor = dynamic_cast<CViewText*>(OpenBlockFromList("TARVIK70_410", 1));
    ASSERT_NE(editor, nullptr);
    DTextBlock& block = *editor->GetTextBlock();
    editor->GetCanvas()->setFocus();

    // An analog numeric: its sheet opens as new (as in the graphic editor), takes a signal and five
    // positions, OK puts it in the block.
    RunWithSheet([&] { Run(kInsertAnalogNumeric); }, [](GraphicObjectSheet& sheet) {
        // A title ending in " *" marks something not yet stored; a new object has it from the
        // start, and Apply is on for the same reason.
        EXPECT_TRUE(sheet.windowTitle().endsWith(QStringLiteral(" *")));
        EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());
        EditOf(sheet, 338)->setText(QStringLiteral("D10"));
        EditOf(sheet, 222)->setText(QStringLiteral("5"));
        sheet.accept();
    });
    // Five positions appear in the row's text as "#" and four dashes.
    ASSERT_EQ(Rows(block), (std::vector<std::string>{"#----"}));
    // Kept as the measure for the cancelled jump and for the reopened project.
    const std::vector<std::string> objects = Objects(block);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0], "62 D10 5");

    // A double-click on it shows what was stored.
    std::string shownSignal, shownPositions;
    const QRect grid = editor->GetGridRect();
    // Half a cell in from the grid's corner is the middle of the first cell, where the object
    // begins.
    const QPoint onObject = grid.topLeft() + QPoint(editor->CellWidth() / 2, editor->CellHeight() / 2);
    RunWithSheet([&] { MouseDoubleClick(editor->GetCanvas(), onObject); },
                 [&](GraphicObjectSheet& sheet) {
                     // An object already stored opens without the mark.
                     EXPECT_FALSE(sheet.windowTitle().endsWith(QStringLiteral(" *")));
                     shownSignal = EditOf(sheet, 338)->text().toStdString();
                     shownPositions = EditOf(sheet, 222)->text().toStdString();
                     if (QWidget* frame = editor->parentWidget()) {
                         EXPECT_TRUE(sheet.grab().save(
                             QString::fromStdString((BuildFolder() / "text-object-sheet.png").string())));
                         EXPECT_TRUE(frame->grab().save(
                             QString::fromStdString((BuildFolder() / "text-object-in-block.png").string())));
                     }
                     // Leaves without storing, so the object stays as it was inserted.
                     sheet.reject();
                 });
    EXPECT_EQ(shownSignal, "D10");
    EXPECT_EQ(shownPositions, "5");

    // A jump cancelled: nothing is inserted.
    QTest::keyClick(&editor->ScrollArea(), Qt::Key_End);
    // Neither the objects nor the row's text may change, so a placeholder left behind would show
    // as well.
    RunWithSheet([&] { Run(kInsertJump); }, [](GraphicObjectSheet& sheet) { sheet.reject(); });
    EXPECT_EQ(Objects(block), objects);
    EXPECT_EQ(Rows(block), (std::vector<std::string>{"#----"}));

    auto* reopened = dynamic_cast<CViewText*>(SaveCloseAndReopen("text-sheets.tva", kViewTextBlock, 1));
    ASSERT_NE(reopened, nullptr);
    // The block reference from before belongs to the closed document, so the objects are read from
    // the reopened editor.
    EXPECT_EQ(Objects(*reopened->GetTextBlock()), objects);
}

// Apply takes a new object into the block at once; what OK changes after it counts once in the
// block's size.
TEST_F(TextSheetsInProgram, AnObjectAppliedAndThenChangedCountsOnceInItsBlock)
{
    auto* editor = dynamic_cast<CViewText*>(OpenBlockFromList("TARVIK70_410", 1));
    ASSERT_NE(editor, nullptr);
    DTextBlock& block = *editor->GetTextBlock();
    editor->GetCanvas()->setFocus();
    std::size_t inBlockOnApply = 0;
    RunWithSheet([&] { Run(kInsertAnalogNumeric); }, [&](GraphicObjectSheet& sheet) {
        sheet.GetApplyButton()->click();
        // Counted while the sheet is still open, which shows that Apply alone puts the object in
        // the block.
        inBlockOnApply = Objects(block).size();
        // Applied, the object is no longer new, so the mark is gone before the next changes are
        // made.
        EXPECT_FALSE(sheet.windowTitle().endsWith(QStringLiteral(" *")));
        EditOf(sheet, 338)->setText(QStringLiteral("D10"));
        EditOf(sheet, 222)->setText(QStringLiteral("7"));
        sheet.accept();
    });
    EXPECT_EQ(inBlockOnApply, 1u);
    EXPECT_EQ(Objects(block), (std::vector<std::string>{"62 D10 7"}));
    // The size kept up to date through Apply and OK is set against one computed afresh. An object
    // counted twice would make the first one larger.
    const std::uint32_t counted = block.GetSize();
    block.RecalcSize();
    EXPECT_EQ(block.GetSize(), counted);
}

// A TARVIK 5 block holds at most four dynamic objects: the editor refuses a fifth with its message
// and opens no sheet, and the project test reports a block that came to hold five.
TEST_F(TextSheetsInProgram, AFifthDynamicObjectOnATarvik5BlockIsRefused)
{
    auto* editor = dynamic_cast<CViewText*>(OpenBlockFromList("TARVIK5_100", 1));
    ASSERT_NE(editor, nullptr);
    DTextBlock& block = *editor->GetTextBlock();
    editor->GetCanvas()->setFocus();
    for (const char* address : {"D10", "D11", "D12", "D13"}) {
        RunWithSheet([&] { Run(kInsertAnalogNumeric); }, [address](GraphicObjectSheet& sheet) {
            EditOf(sheet, 338)->setText(QString::fromLatin1(address));
            EditOf(sheet, 222)->setText(QStringLiteral("3"));
            sheet.accept();
        });
        // Moves the caret behind the object just inserted, so that the next one does not meet it.
        QTest::keyClick(&editor->ScrollArea(), Qt::Key_End);
    }
    ASSERT_EQ(Objects(block).size(), 4u);

    bool sheetOpened = false;
    // RunWithSheet would fail without a sheet, so the timer is set by hand here. Should a sheet
    // open after all, it is noted and rejected, so that the test does not hang.
    QTimer::singleShot(0, [&] {
        if (auto* sheet = qobject_cast<GraphicObjectSheet*>(QApplication::activeModalWidget())) {
            sheetOpened = true;
            sheet->reject();
        }
    });
    Run(kInsertAnalogNumeric);
    // Runs the timer now if no sheet did, while the variable it refers to still exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheetOpened);
    EXPECT_TRUE(WasShown("This operation would lead to too many dynamic objects in the block"));
    EXPECT_EQ(Objects(block).size(), 4u);

    // A fifth object that came in another way fails the block's check in the project test.
    std::unique_ptr<DBase> made = CreateObjectOfType(62);
    auto* fifth = dynamic_cast<DTxObject*>(made.get());
    ASSERT_NE(fifth, nullptr);
    // Given up only after the cast has succeeded, so the object has an owner on every way out. The
    // insertion below wraps the same pointer as the type the block takes.
    made.release();
    // Row 1 is free, as the four others stand in row 0.
    fifth->SetCell({1, 0});
    // Goes straight to the block and so past the editor's refusal, which leaves the block with
    // five objects.
    ASSERT_TRUE(block.InsertObject(std::unique_ptr<DTxObject>(fifth)));
    Run(30064);
    QCoreApplication::processEvents();
    auto* results = dynamic_cast<CViewTest*>(FindViewOfKind(kViewProjectTest));
    ASSERT_NE(results, nullptr);
    bool reported = false;
    const CQMListCtrl& list = *results->GetListCtrl();
    // Searches every cell, so the test does not depend on where the list shows the message; the
    // two blanks before the bracket are part of the text looked for.
    for (int row = 0; row < list.GetItemCount(); ++row)
        for (int column = 0; column < list.GetColumnCount(); ++column)
            reported = reported ||
                       list.GetItemText(row, column).find("Too many objects used in block  (5 objects) Max is 4.") !=
                           std::string::npos;
    EXPECT_TRUE(reported);
}

} // namespace
