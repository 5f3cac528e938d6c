/*
 * Checks how the main frame fits its menu, commands, palettes and child frames to the active view.
 * The tests start the program with a new project, mostly open views by their kind, and then read
 * the frame's state back. AdaptMenu and UpdateCommandUI are called explicitly, so the state is
 * current when it is read. Hiding the palettes is state shared by the whole program: each request
 * needs its own restore before they show again.
 */
#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "app/MenuTable.h"
#include "core/StringTable.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/CPaletteBar.h"
#include "uikit/CView.h"
#include "uikit/CommandIds.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

class MainFrameTest : public AppTest
{
protected:
    // The editor and list kinds whose menus and palettes the frame adapts to.
    StandInViews m_standIns{kViewAlarm, kViewTextBlock, kViewGraphicBlock, kViewBlockDiagram, kViewSymbolEditor};

    // To be called first in a test: it starts the program and makes the document on which OpenKind
    // then opens its views.
    CMainFrame& OpenProject()
    {
        StartApp();
        m_app->OnFileNew();
        CMainFrame& frame = *m_app->GetMainFrame();
        frame.AdaptMenu();
        return frame;
    }

    // Opens a view of the kind on the active document and adapts the menu to it.
    void OpenKind(CMainFrame& frame, int kind)
    {
        // A failed ASSERT leaves just this helper, not the test that called it; the menu then
        // stays as it was.
        ASSERT_NE(frame.OpenView(kind), nullptr);
        frame.AdaptMenu();
    }

    // Compares menu objects, not titles: a popup counts as shown when the document menu's own
    // object is among those in the bar.
    static bool Shows(CMainFrame& frame, int popup)
    {
        const std::vector<QMenu*> shown = frame.MenuBarPopups();
        return std::find(shown.begin(), shown.end(), frame.GetPopup(MenuKind::Document, popup)) != shown.end();
    }

    // Searches submenus at any depth. An action without the property, such as a plain separator,
    // reads as 0, so the id asked for must not be 0.
    static bool HasCommand(QMenu* menu, int id)
    {
        for (QAction* action : menu->actions())
            if (action->property("commandId").toInt() == id || (action->menu() && HasCommand(action->menu(), id)))
                return true;
        return false;
    }
};

} // namespace

TEST_F(MainFrameTest, TheDocumentMenuKeepsOnlyThePopupsOfTheActiveViewKind)
{
    CMainFrame& frame = OpenProject();
    // All rows run on the same frame, so each one also checks that the popups of the kind before
    // it went away.
    const struct { int kind; std::vector<int> popups; } cases[] = {
        {kViewGraphicBlock, {kPopupGraphicObject, kPopupGraphicLayout}},
        {kViewTextBlock, {kPopupTextObject}},
        {kViewAlarm, {kPopupAlarmObject}},
        {kViewBlockDiagram, {kPopupBlockManager}},
        {kViewSymbolEditor, {kPopupDraw}},
        {kViewGraphicBlock, {kPopupGraphicObject, kPopupGraphicLayout}},  // every popup comes back
        {kViewBlockList, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kind);
        OpenKind(frame, row.kind);
        // Relies on the popup constants from kPopupGraphicObject to kPopupDraw following one
        // another without a gap.
        for (int popup = kPopupGraphicObject; popup <= kPopupDraw; ++popup) {
            const bool wanted = std::find(row.popups.begin(), row.popups.end(), popup) != row.popups.end();
            EXPECT_EQ(Shows(frame, popup), wanted) << popup;
        }
        EXPECT_TRUE(Shows(frame, kPopupFile));
        EXPECT_TRUE(Shows(frame, kPopupHelp));
    }
}

TEST_F(MainFrameTest, AFirstStartRemovesTheItemsThisBrandAndProfileDoNotOffer)
{
    CMainFrame& frame = OpenProject();
    QMenu* file = frame.GetPopup(MenuKind::Document, kPopupFile);
    EXPECT_FALSE(HasCommand(file, ID_ORLAN_IO_NAMING));
    EXPECT_FALSE(file->actions()[5]->isSeparator() && file->actions()[6]->isSeparator());  // its separator went too
    EXPECT_FALSE(HasCommand(frame.GetPopup(MenuKind::Document, kPopupFunctions), ID_DATA_LOGGER));
    EXPECT_FALSE(HasCommand(frame.GetPopup(MenuKind::Document, kPopupGraphicObject), ID_OBC_OBJECT));
    EXPECT_FALSE(HasCommand(frame.GetPopup(MenuKind::Document, kPopupSetup), ID_SETUP_DISK));
    EXPECT_TRUE(HasCommand(frame.GetPopup(MenuKind::Document, kPopupSetup), 30011));
    EXPECT_EQ(frame.Action(ID_APP_ABOUT)->text().toStdString(), LoadResString(623) + " " HMI_APP_TITLE);
}

TEST_F(MainFrameTest, CommandsWithoutAHandlerAreDisabled)
{
    CMainFrame& frame = OpenProject();
    frame.UpdateCommandUI();
    for (CommandId id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE, ID_VIEW_STATUS_BAR,
                         ID_APP_ABOUT, ID_TIP_OF_THE_DAY, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(frame.Action(id)->isEnabled());
    }
    for (int id : {30015, 30164, 30027}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(frame.Action(id)->isEnabled());
    }
    EXPECT_FALSE(frame.Action(ID_FILE_MRU_FILE1)->isEnabled());  // no recent file yet
}

TEST_F(MainFrameTest, PalettesStayHiddenUntilTheOutermostDialogEnds)
{
    CMainFrame& frame = OpenProject();
    OpenKind(frame, kViewGraphicBlock);
    CPaletteBar* graphic = frame.GetPalette(kBarGraphic);
    EXPECT_TRUE(graphic->isVisible());

    // Two requests, as from a dialog opened over another. The first restore leaves one
    // outstanding, so the palette stays hidden; the second leaves none and it shows again.
    HideFloatingPalettes();
    HideFloatingPalettes();
    EXPECT_FALSE(graphic->isVisible());
    RestoreFloatingPalettes();
    EXPECT_FALSE(graphic->isVisible());
    EXPECT_TRUE(ArePalettesHidden());
    RestoreFloatingPalettes();
    EXPECT_TRUE(graphic->isVisible());

    RestoreFloatingPalettes();  // without a request: nothing changes
    EXPECT_FALSE(ArePalettesHidden());
    EXPECT_FALSE(frame.GetPalette(kBarAlign)->isVisible());  // fewer than two objects selected

    // A minimized child frame hides its palette too, although no hide request is outstanding here.
    GetActiveChildFrame()->showMinimized();
    EXPECT_FALSE(graphic->isVisible());
}

// A dialog's own buttons may end it through done(): the palettes it hid come back all the same.
TEST_F(MainFrameTest, ADialogEndedThroughDoneGivesThePalettesBack)
{
    CMainFrame& frame = OpenProject();
    OpenKind(frame, kViewGraphicBlock);
    CPaletteBar* graphic = frame.GetPalette(kBarGraphic);
    for (int result : {QDialog::Accepted, QDialog::Rejected}) {
        // A new dialog for each result: showing it makes the hide request and done() must return
        // it. A request left over from the first round would keep the palette hidden in the
        // second.
        CDiaGeneral dialog;
        dialog.show();
        EXPECT_FALSE(graphic->isVisible());
        dialog.done(result);
        EXPECT_TRUE(graphic->isVisible());
        EXPECT_FALSE(ArePalettesHidden());
    }
}

TEST_F(MainFrameTest, ViewsOfAKindAreActivatedInsteadOfOpenedTwiceAndHearOfChanges)
{
    CMainFrame& frame = OpenProject();
    COstWinDoc* document = GetActiveDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetViews().size(), 1u);  // the block diagram, the first view by default
    ASSERT_TRUE(OpenOrActivateView(kViewAlarm));
    ASSERT_TRUE(OpenOrActivateView(kViewBlockList));
    ASSERT_TRUE(OpenOrActivateView(kViewAlarm));
    // The block diagram, the alarm view and the block list make three; the second request for the
    // alarm view activated the one already open.
    EXPECT_EQ(document->GetViews().size(), 3u);
    EXPECT_EQ(GetActiveChildFrame()->GetViewKind(), kViewAlarm);
    EXPECT_EQ(GetActiveChildFrame()->windowTitle(), QString::fromStdString(document->GetTitle() + ":Alarm messages"));

    // Frames of numbered kinds match only their own number.
    SetNextViewNumber(3);
    // Setting the next number opens no view by itself, so there is none with number 3 to find or
    // activate.
    EXPECT_EQ(FindViewOfKind(kViewTextBlock, 3), nullptr);
    EXPECT_FALSE(ActivateViewOfKind(kViewTextBlock, 3, true));

    // Every view but the sender hears of a change.
    struct CountingView : CView
    {
        CountingView() : CView(kViewLoggers) {}
        // Keeps the hints in the order they arrive, so the test sees both what came and what did
        // not.
        void OnUpdate(CView*, int hint, DBase*) override { hints.push_back(hint); }
        std::vector<int> hints;
    };
    // The factory is needed just for the one OpenView below. The empty one set right after it
    // keeps later openings of this kind in the same process from building this local class.
    RegisterViewClass(kViewLoggers, [] { return new CountingView; });
    auto* counting = dynamic_cast<CountingView*>(frame.OpenView(kViewLoggers));
    RegisterViewClass(kViewLoggers, {});
    ASSERT_NE(counting, nullptr);
    UpdateActiveDocumentViews(nullptr, 21);
    // Here the view is itself the sender, so hint 50 must be missing from its list, while 21, sent
    // with no view as sender, has arrived.
    UpdateActiveDocumentViews(counting, 50);
    EXPECT_EQ(counting->hints, (std::vector<int>{0, 21}));  // 0: the initial update
}
