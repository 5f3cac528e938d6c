/*
 * Works the Dynamics page of a rectangle's property sheet as a user would, in the running program.
 * The fixture starts a project on a model that has the needed dynamics, draws a rectangle on the
 * main block and opens its sheet by double click. The sheet is modal, so a WhenSheetRuns object
 * made beforehand acts on it from a timer and has to close it, after which the double click
 * returns. The tests cover saving and cancelling, keyboard focus and the width of captions.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/app/GraphicEditorMouse.h"
#include "tests/support/MouseDoubleClick.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "core/DFuncContainer.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/objects/CMoveFuncPage.h"
#include "dialogs/objects/CPropPage.h"
#include "dialogs/objects/DiaDynamics.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DFunc.h"
#include "model/DGrObject.h"
#include "model/ProjectAccessors.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/CTabCtrlDialogGeneral.h"
#include "uikit/CTabCtrlGeneral.h"
#include "uikit/DialogBuilder.h"
#include "uikit/PropertySheetLaunchers.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/graphic/CViewGraph.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Command id of the frame action that picks the rectangle tool.
constexpr int kRectangleTool = 30032;

// The name of the first model that offers move, size and property dynamics.
std::string ModelWithDynamics()
{
    // Models are tried in table order; one for which no terminal can be created is passed over.
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (auto terminal = CreateTerminal(row.id))
            if (terminal->HasObjectKind(kTypeMoveFunc) && terminal->HasObjectKind(kTypeSizeFunc) &&
                terminal->HasObjectKind(kTypeDigitalProperty))
                return row.name;
    // An empty name means that no model fits; OpenMainBlockWithARectangle then returns null and
    // the test fails at its first assertion.
    return {};
}

// Acts on the graphic object sheet once it runs modally.
class WhenSheetRuns
{
public:
    explicit WhenSheetRuns(std::function<void(GraphicObjectSheet&)> act) : m_act(std::move(act))
    {
        // The timer ticks inside the sheet's own event loop. The object must outlive the action
        // that opens the sheet, as its destruction ends the timer.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* sheet = qobject_cast<GraphicObjectSheet*>(QApplication::activeModalWidget())) {
                // Stopped before acting, because the action may process events itself and a
                // further tick would then start it a second time on the same sheet.
                m_timer.stop();
                m_ran = true;
                m_act(*sheet);
            }
        });
        m_timer.start(5);
    }
    bool Ran() const { return m_ran; }

private:
    std::function<void(GraphicObjectSheet&)> m_act;
    QTimer m_timer;
    bool m_ran = false;
};

DiaDynamics& DynamicsOf(GraphicObjectSheet& sheet)
{
    auto* page = dynamic_cast<DiaDynamics*>(sheet.FindPage("DiaDynamics"));
    EXPECT_NE(page, nullptr);
    // The page is brought to the front before callers use it, since focus and visibility depend on
    // it being shown.
    sheet.SetActivePage(page);
    return *page;
}

// The rectangle of the main block, drawn by a user, given dynamics in its sheet, saved and reopened.
class DynamicsInProgram : public AppTest
{
protected:
    void TearDown() override
    {
        // The factory is registered per object type outside the fixture, so the one noted in
        // m_previous is put back for whatever runs next.
        SetPropertySheetFactory(kTypeGrRectangle, m_previous);
        AppTest::TearDown();
    }

    CViewGraph* OpenMainBlock()
    {
        if (!OpenOrActivateView(kViewGraphicBlock, 0))
            return nullptr;
        // Lets pending events run, so the view is laid out before the mouse is used on it.
        QCoreApplication::processEvents();
        return dynamic_cast<CViewGraph*>(GetActiveView());
    }

    // A new project of a model with dynamics, its main block open and a rectangle drawn on it (its
    // sheet, the program's own where the program has none yet, kept as drawn).
    CViewGraph* OpenMainBlockWithARectangle()
    {
        const std::string model = ModelWithDynamics();
        if (model.empty())
            return nullptr;
        // The setting must be stored before the new project is made, which takes its model from
        // it.
        Profile::WriteString("General", "Terminal", model);
        StartApp();
        // Setting a factory hands back the one before it, so a null is put in just to read the
        // current one. The next line registers that one again, or the general sheet where there
        // was none.
        m_previous = SetPropertySheetFactory(kTypeGrRectangle, nullptr);
        SetPropertySheetFactory(kTypeGrRectangle, m_previous ? m_previous : &GraphicObjectSheet::Create);
        m_app->OnFileNew();
        CViewGraph* editor = OpenMainBlock();
        if (!editor)
            return nullptr;
        // Drawing the rectangle opens its sheet, so the answer must be in place before the drag;
        // it accepts the sheet without a change.
        WhenSheetRuns drawn([](GraphicObjectSheet& sheet) { sheet.accept(); });
        QAction* tool = Frame().Action(kRectangleTool);
        // Brings the action's enabled state up to date first; triggering a disabled QAction does
        // nothing.
        Frame().UpdateCommandUI(tool);
        tool->trigger();
        // The rectangle spans 20 to 80 across and 20 to 60 down, so the tests' double clicks at
        // 40, 40 land inside it.
        DragOnEditor(*editor, {20, 20}, {80, 60});
        return editor;
    }

    void DoubleClick(CViewGraph& editor, int x, int y)
    {
        // Takes a position on the block and turns it into one on the editor's window, which is
        // what the mouse event needs.
        const QPoint at = EditorWindowPoint(editor, x, y);
        MouseDoubleClick(editor.GetCanvas(), at);
        QCoreApplication::processEvents();
    }

    static DGrObject* Rectangle(CViewGraph& editor)
    {
        // Gives the first rectangle among the block's children. The block owns it, so the pointer
        // is of no use once the project is closed and has to be fetched again.
        for (const auto& child : editor.GetGraphicBlock()->Children())
            if (child->GetType() == kTypeGrRectangle)
                return static_cast<DGrObject*>(child.get());
        return nullptr;
    }

    PropertySheetFactory m_previous = nullptr;
};

// Sets one property and one move signal, reopens the project to see both again, then clears them
// in the sheet and cancels to see that they stay.
TEST_F(DynamicsInProgram, AMoveSignalAndAColourPropertyLastAndCancelKeepsThem)
{
    // A new object's sheet opens as it is drawn: OK keeps it as drawn.
    CViewGraph* editor = OpenMainBlockWithARectangle();
    ASSERT_NE(editor, nullptr);
    DGrObject* rectangle = Rectangle(*editor);
    ASSERT_NE(rectangle, nullptr);

    std::string property;
    WhenSheetRuns edit([&](GraphicObjectSheet& sheet) {
        DiaDynamics& page = DynamicsOf(sheet);
        CPropPage& properties = *page.GetPropertyTab();
        QListWidget& list = *properties.GetList();
        const auto colours = list.findItems(QStringLiteral("color"), Qt::MatchContains);
        // Falls back to the first property when none has "color" in its text; the chosen text is
        // kept and compared with what the saved project yields.
        list.setCurrentItem(colours.isEmpty() ? list.item(0) : colours.front());
        property = list.currentItem()->text().toStdString();
        // The signal typed here comes back through GetIO, and the 4 in control 1401 through
        // GetOnValue.
        Control<QLineEdit>(properties, 338)->setText(QStringLiteral("M0"));
        Control<QLineEdit>(properties, 1402)->setText(QStringLiteral("1"));
        Control<QLineEdit>(properties, 1401)->setText(QStringLiteral("4"));
        // Tabs are looked up by kind, since their position may differ from the kind's number.
        page.GetTabs()->SelectPage(page.GetTabIndex(DiaDynamics::kMove));
        Control<QLineEdit>(*page.GetMoveTab(), 1435)->setText(QStringLiteral("D10"));
        QCoreApplication::processEvents();
        // Leaves a picture of the page in the build folder; no check depends on it.
        sheet.grab().save(QString::fromStdString((BuildFolder() / "dynamics-page.png").string()));
        sheet.accept();
    });
    DoubleClick(*editor, 40, 40);
    ASSERT_TRUE(edit.Ran());
    ASSERT_FALSE(property.empty());

    // Closing the project ends the life of the old view and rectangle, so both are fetched again
    // before use.
    ASSERT_TRUE(SaveCloseAndReopenProject("dynamics.tva"));
    editor = OpenMainBlock();
    ASSERT_NE(editor, nullptr);
    rectangle = Rectangle(*editor);
    ASSERT_NE(rectangle, nullptr);
    // Captures by reference and so reads the reopened rectangle. It runs twice, after the
    // reopening and after the cancelled edit; a failed ASSERT in it leaves the lambda, not the
    // test.
    const auto check = [&] {
        const DFuncContainer* functions = rectangle->GetFuncContainer();
        ASSERT_NE(functions, nullptr);
        // Exactly two: the tabs that were left alone must not add functions of their own.
        ASSERT_EQ(functions->GetCount(), 2u);
        const DMoveFunc* move = nullptr;
        const DDigProp* colour = nullptr;
        for (const auto& child : functions->Children()) {
            if (child->GetType() == kTypeMoveFunc)
                move = static_cast<const DMoveFunc*>(child.get());
            if (child->GetType() == kTypeDigitalProperty)
                colour = static_cast<const DDigProp*>(child.get());
        }
        ASSERT_TRUE(move && colour);
        // The cast is needed because the signal is reached through a non-const call here; it is
        // just read.
        EXPECT_EQ(const_cast<DMoveFunc*>(move)->GetIOX().GetText(), "D10");
        EXPECT_EQ(colour->GetIO().GetText(), "M0");
        EXPECT_EQ(colour->GetOnValue().GetText(), "4");
        std::string shown;
        // The file keeps a property name, while the list shows a display text. The name is turned
        // back into that text for a rectangle, so it can be compared with the row picked earlier.
        colour->GetPropertyDisplayText(shown, colour->GetPropertyName().GetText(), kTypeGrRectangle);
        EXPECT_EQ(shown, property);
    };
    check();
    // The starting point for the last check: without it, a modified flag after the cancel could
    // stem from the reopening.
    ASSERT_FALSE(GetActiveDocument()->IsModified());

    // Edited again and cancelled: nothing changes, the document stays unmodified. The property list
    // marks the one defined property.
    std::string marked;
    WhenSheetRuns cancelled([&marked](GraphicObjectSheet& sheet) {
        DiaDynamics& page = DynamicsOf(sheet);
        const CQMListBox& list = *page.GetPropertyTab()->GetList();
        for (int row = 0; row < list.count(); ++row)
            if (list.IsMarked(row))
                marked += list.item(row)->text().toStdString();
        page.GetTabs()->SelectPage(page.GetTabIndex(DiaDynamics::kMove));
        Control<QLineEdit>(*page.GetMoveTab(), 1435)->setText(QString());
        page.GetTabs()->SelectPage(page.GetTabIndex(DiaDynamics::kProperty));
        // Both the move signal and the property are cleared before the reject, so the second
        // check() would notice either one getting through.
        page.GetPropertyTab()->OnClear();
        sheet.reject();
    });
    DoubleClick(*editor, 40, 40);
    ASSERT_TRUE(cancelled.Ran());
    EXPECT_EQ(marked, property);
    check();
    EXPECT_FALSE(GetActiveDocument()->IsModified());
}

// Shift+Tab on the sheet's OK goes back into the tab the Dynamics page shows, onto its last control,
// for each of its tabs.
TEST_F(DynamicsInProgram, ShiftTabFromOkGoesToTheLastControlOfTheShownTab)
{
    CViewGraph* editor = OpenMainBlockWithARectangle();
    ASSERT_NE(editor, nullptr);
    std::vector<std::string> missed;
    WhenSheetRuns keys([&](GraphicObjectSheet& sheet) {
        DiaDynamics& page = DynamicsOf(sheet);
        // Qt reports a focus widget just for the active window; without this the focus checks
        // could not work.
        QApplication::setActiveWindow(&sheet);
        QPushButton* ok = sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        for (int tab = 0; tab < page.GetTabs()->count(); ++tab) {
            page.GetTabs()->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            // The controls of this tab in tabbing order; going backwards from OK must land on the
            // last of them. A tab without such controls has nothing to land on and is skipped.
            const std::vector<QWidget*> stops = CTabCtrlDialogGeneral::TabChain(*page.GetTabs()->widget(tab));
            if (stops.empty())
                continue;
            ok->setFocus();
            // Qt reports Shift+Tab as Key_Backtab, so that key is sent together with the modifier.
            QTest::keyClick(ok, Qt::Key_Backtab, Qt::ShiftModifier);
            // Misses are collected by caption instead of failing at once, so one run names all the
            // tabs concerned.
            if (QApplication::focusWidget() != stops.back())
                missed.push_back(page.GetTabs()->tabText(tab).toStdString());
        }
        sheet.reject();
    });
    DoubleClick(*editor, 40, 40);
    ASSERT_TRUE(keys.Ran());
    EXPECT_TRUE(missed.empty()) << ::testing::PrintToString(missed);
}

// Every caption of the Dynamics page's tabs shows whole: each text is at least as wide as it needs.
TEST_F(DynamicsInProgram, EveryTabShowsItsCaptionsWhole)
{
    CViewGraph* editor = OpenMainBlockWithARectangle();
    ASSERT_NE(editor, nullptr);
    std::vector<std::string> cut;
    WhenSheetRuns look([&](GraphicObjectSheet& sheet) {
        DiaDynamics& page = DynamicsOf(sheet);
        for (int tab = 0; tab < page.GetTabs()->count(); ++tab) {
            page.GetTabs()->setCurrentIndex(tab);
            // Lets the newly shown tab be laid out; widths read earlier could be those from before
            // the layout.
            QCoreApplication::processEvents();
            QWidget* shown = page.GetTabs()->widget(tab);
            // Controls hidden within the tab and empty texts are passed over. A label "Speed" that
            // is 40 wide but needs 52, on a tab "Move", would be noted as "Move: Speed 40 < 52".
            const auto whole = [&](QWidget* widget, const QString& text, int needed) {
                if (widget->isVisibleTo(shown) && !text.isEmpty() && widget->width() < needed)
                    cut.push_back(page.GetTabs()->tabText(tab).toStdString() + ": " + text.toStdString() + " " +
                                  std::to_string(widget->width()) + " < " + std::to_string(needed));
            };
            for (QLabel* label : shown->findChildren<QLabel*>())
                whole(label, label->text(), label->sizeHint().width());
            for (QAbstractButton* button : shown->findChildren<QAbstractButton*>())
                whole(button, button->text(), button->sizeHint().width());
            // A group box is measured by its title alone, since its size hint also takes in the
            // controls it holds.
            for (QGroupBox* group : shown->findChildren<QGroupBox*>())
                whole(group, group->title(), group->fontMetrics().horizontalAdvance(group->title()));
        }
        sheet.reject();
    });
    DoubleClick(*editor, 40, 40);
    ASSERT_TRUE(look.Ran());
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

} // namespace
