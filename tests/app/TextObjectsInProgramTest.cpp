/*
 * Places a static text and a jump in the graphic editor with mouse and keys, finishes both in
 * their property sheets, and checks that the block holds the same objects after saving and
 * reopening. The sheets are modal and block the code that opens them, so what is to happen in a
 * sheet is queued before the click that opens it. The block's text objects are copied into plain
 * values, which allows comparing them after the first document is gone.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/support/MouseDoubleClick.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrStaticText.h"
#include "model/DGrTextKinds.h"
#include "model/ProjectAccessors.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ViewHelpers.h"
#include "views/CViewBlockList.h"
#include "views/graphic/CViewGraph.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kTextTool = 30035;
constexpr int kJumpTool = 30057;

// Text objects placed and edited in the graphic editor as a new user would, then saved and reopened.
class TextObjectsInProgram : public AppTest
{
protected:
    // Turns a terminal position into a window point through the editor's current drawing session,
    // so it is called anew for each click. The extra pixel puts the click inside the spot and not
    // on its edge.
    static QPoint At(CViewGraph& editor, int x, int y)
    {
        const DrawingSession& session = editor.Session();
        return {session.TerminalToWindowX(x) + 1, session.TerminalToWindowY(y) + 1};
    }

    // The sheet that opens next gets the script; OK when the script leaves it open.
    static void OnNextSheet(std::function<void(GraphicObjectSheet&)> script)
    {
        // The timer fires in the event loop of the modal sheet, since the call that opens the
        // sheet does not return before it closes. The script is moved into the lambda because this
        // function has returned by then.
        QTimer::singleShot(0, [script = std::move(script)] {
            auto* sheet = qobject_cast<GraphicObjectSheet*>(QApplication::activeModalWidget());
            if (!sheet) {
                ADD_FAILURE() << "no sheet opened";
                // Another modal window is closed after the failure is noted; left open, it would
                // keep the test waiting forever.
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            script(*sheet);
            // A failed ASSERT in the script leaves only the script, so the sheet is still closed
            // here and the test goes on.
            if (sheet->isVisible())
                sheet->accept();
        });
    }

    // A copy of what is compared of an object. A static text has no target and gets 0; the
    // defaulted comparison covers all three fields.
    struct Placed
    {
        std::uint32_t type;
        std::string text;
        std::uint32_t target;
        bool operator==(const Placed&) const = default;
    };
    // Keeps the order of the block's children and leaves out objects of other kinds.
    static std::vector<Placed> Objects(const DGraphicBlock& block)
    {
        std::vector<Placed> placed;
        for (const auto& child : block.Children()) {
            if (const auto* text = dynamic_cast<const DGrStaticText*>(child.get()))
                placed.push_back({text->GetType(), text->GetTextField().GetText(), 0});
            else if (const auto* jump = dynamic_cast<const DGrJump*>(child.get()))
                placed.push_back({jump->GetType(), jump->m_text.GetText(), jump->m_blockNo.GetValue()});
        }
        return placed;
    }
};

TEST_F(TextObjectsInProgram, PlaceATextAndAJumpChosenByNameSaveAndReopen)
{
    // Both settings are written before the program starts; the first makes the block list the
    // active view of the new project, which the cast below relies on.
    Profile::WriteInt("General", "BlockListAsDefault", 1);
    Profile::WriteString("General", "Terminal", "TARVIK70_410");
    StartApp();
    m_app->OnFileNew();
    DBlock* target = GetBlockContainer()->CreateBlock(5, true);
    ASSERT_NE(target, nullptr);
    // The jump's sheet offers its targets by name, so the block is named before that sheet opens.
    target->GetNameField().SetText("Valves");
    auto* list = dynamic_cast<CViewBlockList*>(GetActiveView());
    ASSERT_NE(list, nullptr);
    list->GetListCtrl()->SelectItem(0);
    Control<QPushButton>(*list, CViewBlockList::IDC_OPEN)->click();
    QCoreApplication::processEvents();
    auto* editor = dynamic_cast<CViewGraph*>(GetActiveView());
    ASSERT_NE(editor, nullptr);
    // Belongs to the document that is open now and must not be used once that is closed for
    // reopening.
    DGraphicBlock& block = *editor->GetGraphicBlock();

    // A static text: click, type, Enter; a double-click opens its sheet, where the text is finished.
    Run(kTextTool);
    QTest::mouseClick(editor->GetCanvas(), Qt::LeftButton, {}, At(*editor, 20, 20));
    QTest::keyClicks(&editor->ScrollArea(), QStringLiteral("Tank"));
    QTest::keyClick(&editor->ScrollArea(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // Checks that Enter has stored the text before the double-click looks for it.
    ASSERT_EQ(Objects(block).size(), 1u);
    OnNextSheet([](GraphicObjectSheet& sheet) {
        auto* text = Control<QLineEdit>(*sheet.GetActivePage(), 296);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QStringLiteral("Tank"));
        text->setText(QStringLiteral("Tank 1"));
    });
    // Two units right of and below the place where the text was put, so the click hits the text
    // itself.
    MouseDoubleClick(editor->GetCanvas(), At(*editor, 22, 22));
    QCoreApplication::processEvents();

    // A jump: its sheet opens on the click; the target is chosen by its name.
    Run(kJumpTool);
    OnNextSheet([](GraphicObjectSheet& sheet) {
        QWidget& page = *sheet.GetActivePage();
        auto* names = Control<QComboBox>(page, 312);
        ASSERT_NE(names, nullptr);
        names->setCurrentIndex(names->findText(QStringLiteral("Valves")));
        // Setting the index from code does not send activated, which Qt sends only for a choice by
        // the user, so it is sent by hand. The sheet's handler then shows the target's number, 5.
        Q_EMIT names->activated(names->currentIndex());
        EXPECT_EQ(Control<QComboBox>(page, 342)->currentText(), QStringLiteral("5"));
        Control<QLineEdit>(page, 296)->setText(QStringLiteral("To valves"));
        EXPECT_TRUE(sheet.grab().save(QString::fromStdString((BuildFolder() / "jump-sheet.png").string())));
    });
    // Far enough below the text at 20 that the click does not hit it.
    QTest::mouseClick(editor->GetCanvas(), Qt::LeftButton, {}, At(*editor, 20, 80));
    QCoreApplication::processEvents();

    const std::vector<Placed> placed = Objects(block);
    ASSERT_EQ(placed.size(), 2u);
    // Searches the list, so this check does not depend on the order of the two objects.
    EXPECT_NE(std::find(placed.begin(), placed.end(), Placed{kTypeGrStaticText, "Tank 1", 0}), placed.end());
    EXPECT_NE(std::find(placed.begin(), placed.end(), Placed{kTypeGrJump, "To valves", 5}), placed.end());
    if (QWidget* frame = editor->parentWidget()) {
        EXPECT_TRUE(frame->grab().save(QString::fromStdString((BuildFolder() / "text-objects.png").string())));
    }

    auto* reopened = dynamic_cast<CViewGraph*>(SaveCloseAndReopen("text-objects.tva", kViewGraphicBlock, 0));
    ASSERT_NE(reopened, nullptr);
    // Compares the whole lists, so here the order of the objects has to survive saving too.
    EXPECT_EQ(Objects(*reopened->GetGraphicBlock()), placed);
}

} // namespace
