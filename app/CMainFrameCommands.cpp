// The main frame's command routing: the actions of the commands, their states, and the frame's own commands.
#include "app/CMainFrame.h"

#include "app/AppGlobals.h"
#include "app/CMainFrameParts.h"
#include "app/COstDocTemplate.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinApp.h"
#include "app/COstWinDoc.h"
#include "app/PrintJob.h"
#include "app/ProgramApplication.h"
#include "app/ProjectReadingCommands.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "model/CLangTool.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CFormViewGeneral.h"
#include "uikit/CIconStatusBar.h"
#include "uikit/COstToolBar.h"
#include "uikit/CView.h"
#include "uikit/CommandIcon.h"
#include "uikit/CommandIds.h"
#include "uikit/ScreenFit.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

#include <utility>

using namespace CMainFrameParts;

// Looks the id up in m_actions first, so menus and bars that ask for the same id share one object
// and a state or icon set on it shows in all of them. The frame is the Qt parent and owns the
// actions; the map only holds plain pointers to them.
QAction* CMainFrame::Action(int id)
{
    auto found = m_actions.find(id);
    if (found != m_actions.end())
        return found->second;
    const QString text = MenuText(id);
    auto* action = new QAction(this);
    // UpdateCommandUI reads the id back from this property, both for the action itself and for the
    // first item of a sub-popup.
    action->setProperty("commandId", id);
    // The menu text carries caption and shortcut separated by a tab: "&Save\tCtrl+S" gives the
    // text "&Save" and the shortcut Ctrl+S. Without a tab the second section is empty and no
    // shortcut is set.
    action->setText(text.section(QLatin1Char('\t'), 0, 0));
    if (const QString accelerator = text.section(QLatin1Char('\t'), 1); !accelerator.isEmpty())
        action->setShortcut(QKeySequence(accelerator));
    action->setIcon(CommandIcon(id));
    // The bars show the pictures; the menus stay plain.
    action->setIconVisibleInMenu(false);
    // Disabled until the first state update asks the routing chain; Qt fires neither a click nor a
    // shortcut for a disabled action.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    m_actions[id] = action;
    return action;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride before it matches a key to a shortcut, and a disabled action would
    // not fire. The states may date from an earlier update, so the matching actions are asked
    // again here. The event itself is not consumed but goes on to the base class.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (auto& [id, action] : m_actions)
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed)
                UpdateCommandUI(action);
    }
    return QMainWindow::eventFilter(watched, event);
}

// The first target that returns true ends the chain, so a view can take a command before the
// document, the frame or the application sees it. False means that no target took it.
bool CMainFrame::RouteCommand(int id)
{
    try {
        // Stands before the first target is tried, so the commit is over when the command's
        // handler starts, and inside the try, so a failure in it is reported too.
        if (ReadsWholeProject(id))
            CommitTypingInEveryProject();
        if (CView* view = GetActiveView(); view && view->OnCommand(id))
            return true;
        if (COstWinDoc* document = GetActiveDocument(); document && document->OnCommand(id))
            return true;
        if (Commands().Execute(*this, id))
            return true;
        COstWinApp* app = AfxGetApp();
        return app && app->OnCommand(id);
    } catch (...) {
        // Actions call this from a Qt signal, and an exception must not travel through Qt's event
        // delivery. After the report the command counts as handled, hence the true below.
        ReportInternalError(CommandName(id), std::current_exception());
    }
    return true;
}

std::u16string CMainFrame::CommandName(int id) const
{
    // Searches the map instead of calling Action(), which would make a missing action and cannot
    // be called from a const method.
    const auto found = m_actions.find(id);
    if (found == m_actions.end())
        return AnsiToUtf16(std::to_string(id));
    // The menu text without its mnemonic marks and its shortcut.
    QString text = found->second->text().section(QLatin1Char('\t'), 0, 0);
    // A doubled ampersand stands for a literal one, so it is parked as \x01 while the single marks
    // are removed: "Cut && &Paste" ends as "Cut & Paste".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&')).toStdU16String();
}

void CMainFrame::PostCommand(int id)
{
    // The state is checked when the timer fires, not when the command is posted, as the active
    // view may have changed in between. With the frame as context object, the call is dropped if
    // the frame is destroyed first.
    QTimer::singleShot(0, this, [this, id] {
        if (IsCommandEnabled(id))
            RouteCommand(id);
    });
}

bool CMainFrame::IsCommandEnabled(int id)
{
    CCmdUI ui(id);
    return UpdateCommand(ui) && ui.IsEnabled();
}

// Asks in the same order as RouteCommand and stops at the first target that answers, so a view's
// answer hides those of the document, the frame and the application.
bool CMainFrame::UpdateCommand(CCmdUI& ui)
{
    CView* view = GetActiveView();
    COstWinDoc* document = GetActiveDocument();
    COstWinApp* app = AfxGetApp();
    return (view && view->OnUpdateCommand(ui)) || (document && document->OnUpdateCommand(ui)) ||
           Commands().Update(*this, ui) || (app && app->OnUpdateCommand(ui));
}

void CMainFrame::UpdateCommandUI(QAction* action)
{
    const int id = action->property("commandId").toInt();
    CCmdUI ui(id);
    if (!UpdateCommand(ui))
        ui.Enable(false);
    action->setEnabled(ui.IsEnabled());
    // No value means the handler said nothing about a tick, and the action keeps what it had. Qt
    // flips a checkable action by itself on a click; this puts the handler's answer back.
    // setChecked emits toggled, not triggered, so the command does not run again.
    if (ui.Checked()) {
        action->setCheckable(true);
        action->setChecked(*ui.Checked());
    }
    if (ui.Text())
        action->setText(QString::fromStdU16String(*ui.Text()));
    if (ui.Visible())
        action->setVisible(*ui.Visible());
}

void CMainFrame::UpdateCommandUI()
{
    // Comes first so that the loops below run after the language menu has been rebuilt, not
    // before.
    RefreshLanguageMenu();
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        if (auto* child = dynamic_cast<COstMdiChildWnd*>(window); child && child->GetView())
            child->GetView()->OnIdleUpdate();
    // An update handler may call Action() and add an entry during this loop, as
    // ShowLanguageButtonImage can; inserting into a std::map leaves its iterators valid.
    for (auto& [id, action] : m_actions)
        UpdateCommandUI(action);
    // A popup inside a document menu asks the update of its first item whether it is offered.
    CView* view = GetActiveView();
    COstWinDoc* document = GetActiveDocument();
    for (QMenu* popup : m_documentPopups)
        for (QAction* entry : popup->actions())
            if (QMenu* sub = entry->menu(); sub && !sub->actions().isEmpty()) {
                CCmdUI ui(sub->actions().front()->property("commandId").toInt(), true);
                // Separators and items without a command id read as 0 and are skipped. Only the
                // view and the document are asked; without an answer from them the popup entry
                // keeps its state.
                const bool answered = ui.GetId() > 0 && ((view && view->OnUpdateCommand(ui)) ||
                                                         (document && document->OnUpdateCommand(ui)));
                if (answered && ui.PopupEnabled())
                    entry->setEnabled(*ui.PopupEnabled());
            }
    UpdatePaletteControls();
    UpdateLanguageBox();
    UpdateStatusPanes();
}

CommandMap<CMainFrame>& CMainFrame::Commands()
{
    // Built once, on the first call, and shared from then on. The handlers therefore take the
    // frame as a parameter instead of capturing one.
    static CommandMap<CMainFrame> commands = [] {
        CommandMap<CMainFrame> map;
        // The framework's bar toggles and window arrangement.
        const auto toggleBar = [](QWidget* bar) {
            // isHidden tells whether the bar itself was hidden; isVisible would also be false
            // while the frame is not shown.
            if (bar)
                bar->setVisible(bar->isHidden());
        };
        const auto tickBar = [](QWidget* bar, CCmdUI& ui) { ui.SetCheck(bar && !bar->isHidden()); };
        map.Add(ID_VIEW_TOOLBAR, [toggleBar](CMainFrame& frame) { toggleBar(frame.GetToolBar(kBarStandard)); },
                [tickBar](CMainFrame& frame, CCmdUI& ui) { tickBar(frame.GetToolBar(kBarStandard), ui); });
        map.Add(ID_VIEW_STATUS_BAR, [toggleBar](CMainFrame& frame) { toggleBar(frame.m_statusBar); },
                [tickBar](CMainFrame& frame, CCmdUI& ui) { tickBar(frame.m_statusBar, ui); });
        map.Add(ID_WINDOW_CASCADE, [](CMainFrame& frame) { CascadeChildFrames(frame.MdiArea()); });
        map.Add(ID_WINDOW_TILE_HORZ, [](CMainFrame& frame) { frame.MdiArea().tileSubWindows(); });
        map.Add(ID_WINDOW_ARRANGE, [](CMainFrame& frame) { frame.MdiArea().tileSubWindows(); });
        map.Add(
            ID_WINDOW_NEW,
            [](CMainFrame& frame) {
                if (COstMdiChildWnd* child = frame.GetActiveChildFrame())
                    frame.OpenView(child->GetViewKind());
            },
            [](CMainFrame& frame, CCmdUI& ui) { ui.Enable(frame.GetActiveChildFrame() != nullptr); });
        map.Add(ID_APP_EXIT, [](CMainFrame& frame) { frame.close(); });
        map.Add(ID_FILE_PRINT_SETUP, [](CMainFrame&) { RunPrintSetup(); });
        // The init capture copies the bar id into each handler, which outlives the loop variable.
        for (auto [id, bar] : {std::pair{30177, kBarController}, std::pair{30179, kBarLanguage}})
            map.Add(id, [toggleBar, bar = bar](CMainFrame& frame) { toggleBar(frame.GetToolBar(bar)); },
                    [tickBar, bar = bar](CMainFrame& frame, CCmdUI& ui) { tickBar(frame.GetToolBar(bar), ui); });
        map.Add(
            30182,
            [](CMainFrame& frame) {
                frame.m_useOemFont = frame.m_useOemFont ? 0 : 1;
                UpdateActiveDocumentViews(nullptr, kHintUnicodeFontChanged);
            },
            [](CMainFrame& frame, CCmdUI& ui) { ui.SetCheck(frame.m_useOemFont != 0); });
        map.Add(30197, [](CMainFrame& frame) { frame.OnChooseUnicodeFont(); });
        map.Add(
            30196,
            [](CMainFrame& frame) {
                frame.m_showIndex = !frame.m_showIndex;
                frame.OnLanguageSelected();
            },
            [](CMainFrame& frame, CCmdUI& ui) {
                DProject* project = GetProject();
                const bool offered = project && project->IsUnicodeCharacterSet();
                // This update handler also changes state: without a project with a Unicode
                // character set, show-index is switched off before the tick and the picture are
                // set from it.
                if (!offered)
                    frame.m_showIndex = false;
                ui.Enable(offered);
                ui.SetCheck(frame.m_showIndex);
                // Picture 7 stands for on and 1 for off; 1 is also this button's position in the
                // Language bar, so it is the picture the button starts with.
                frame.ShowLanguageButtonImage(30196, frame.m_indexImage, frame.m_showIndex ? 7 : 1);
            });
        map.Add(
            30284, [](CMainFrame&) { DProject::ToggleReUseIndex(); },
            [](CMainFrame& frame, CCmdUI& ui) {
                DProject* project = GetProject();
                // Leaves before the tick and the picture are touched, so both stay as they were
                // while no project is open.
                if (!project) {
                    ui.Enable(false);
                    return;
                }
                frame.m_reUseIndex = project->IsReUseIndexOn() ? 1 : 0;
                ui.SetCheck(frame.m_reUseIndex != 0);
                frame.ShowLanguageButtonImage(30284, frame.m_reuseImage, frame.m_reUseIndex ? 2 : 8);
                // Relies on m_showIndex being up to date: m_actions is sorted by id, so in a full
                // update 30196 is asked before 30284.
                ui.Enable(project->IsUnicodeCharacterSet() && !frame.m_showIndex);
            });
        // The default controller; 30290 only shows that the internal variables are the default.
        for (auto [id, controller] : {std::pair{30175, 1u}, std::pair{30176, 2u}, std::pair{30290, 8u}})
            map.Add(
                id,
                [controller = controller](CMainFrame&) {
                    if (DProject* project = GetProject(); project && controller != 8)
                        project->SetDefaultController(controller);
                },
                [controller = controller](CMainFrame&, CCmdUI& ui) {
                    DProject* project = GetProject();
                    ui.SetCheck(project && project->GetDefaultController() == controller);
                    ui.Enable(project && controller != 8 && project->GetControllerDriver(controller));
                });
        map.Add(30165, [](CMainFrame& frame) { frame.OnUpdateDrivers(false); });
        map.Add(30166, [](CMainFrame& frame) { frame.OnUpdateDrivers(true); });
        map.Add(30168, [](CMainFrame& frame) { frame.OnMenuLanguage(); });
        map.Add(30069, [](CMainFrame&) { RunSetupDialog(SetupDialog::GraphEditor); },
                [](CMainFrame&, CCmdUI& ui) { ui.Enable(HasSetupDialog(SetupDialog::GraphEditor)); });
        map.Add(30255, [](CMainFrame& frame) { frame.OnFind(); },
                [](CMainFrame&, CCmdUI& ui) {
                    // The cast gives null both without an active view and for a view of another
                    // class, and the command is then disabled.
                    auto* view = dynamic_cast<CFormViewGeneral*>(GetActiveView());
                    ui.Enable(view && view->CanFind());
                });
        // The country settings popups: the current project's language tool takes them for its
        // current language and says which it offers.
        using Range = std::pair<int, int>;
        // Both ends of a range are included. The first stops one short of kCmdUserSystemLanguage;
        // the last runs through kCmdFont + 4, which makes five font ids.
        for (auto [first, last] : {Range{CLangTool::kCmdCharSet, CLangTool::kCmdUserSystemLanguage - 1},
                                   Range{CLangTool::kCmdUserDefined, CLangTool::kCmdUserDefined},
                                   Range{CLangTool::kCmdUnicodeSubset, CLangTool::kCmdFont + 4}})
            for (int id = first; id <= last; ++id)
                map.Add(
                    id,
                    [id](CMainFrame& frame) {
                        DProject* project = GetProject();
                        CLangTool* tool = project ? project->GetLangTool() : nullptr;
                        // Only a command the tool reports as taken marks the document modified and
                        // refreshes the menu.
                        if (tool && tool->OnMenuCommand(id, nullptr)) {
                            SetActiveDocumentModified(true);
                            frame.RefreshLanguageMenu();
                        }
                    },
                    [id](CMainFrame&, CCmdUI& ui) {
                        DProject* project = GetProject();
                        ui.Enable(project && project->GetLangTool() && project->GetLangTool()->IsCommandEnabled(id));
                    });
        // Changes only the documents opened later; open windows keep their views.
        map.Add(
            ID_USE_BLOCK_LIST,
            [](CMainFrame& frame) {
                // Flipped first, because the view class below is chosen from the new value: 0
                // becomes 1 and selects kViewBlockList. Without an application or template only
                // the setting changes.
                frame.m_blockListAsDefault = frame.m_blockListAsDefault ? 0 : 1;
                if (COstWinApp* app = AfxGetApp(); app && app->GetDocTemplate())
                    app->GetDocTemplate()->SetViewClass(frame.m_blockListAsDefault ? kViewBlockList
                                                                                   : kViewBlockDiagram);
            },
            [](CMainFrame& frame, CCmdUI& ui) { ui.SetCheck(frame.m_blockListAsDefault != 0); });
        return map;
    }();
    return commands;
}
