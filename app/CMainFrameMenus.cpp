// The main frame's menus: built, adapted to the active view's kind, and rebuilt in another menu language.
#include "app/CMainFrame.h"

#include "app/CChooseLanguage.h"
#include "app/CMainFrameParts.h"
#include "app/COstMdiChildWnd.h"
#include "app/MenuTable.h"
#include "app/ToolBarRows.h"
#include "core/ProgramVersion.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CPaletteBar.h"
#include "uikit/CommandIds.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/QtText.h"
#include "uikit/ViewKinds.h"
#include "views/CSearchView.h"

#include <QMenuBar>
#include <QTimer>

#include <functional>
#include <map>
#include <utility>

using namespace CMainFrameParts;

namespace {

constexpr unsigned kStringAbout = 623;

// Removes the action of a command from a menu and its sub-menus; true when found.
bool RemoveCommand(QMenu* menu, int id, bool withSeparatorBelow = false)
{
    if (!menu)
        return false;
    // The list is a copy, so its indexes stay valid while actions are taken off the menu.
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        // The search goes into a sub-menu before it moves on and stops at the first match, so one
        // call removes one entry at most. A sub-menu that loses its last entry remains.
        if (action->menu() && RemoveCommand(action->menu(), id, withSeparatorBelow))
            return true;
        if (action->property("commandId").toInt() == id && !action->isSeparator()) {
            // The action is only taken off the menu, not deleted: it belongs to the frame's
            // command actions, and BuildMenu adds it again after a change of the menu language.
            menu->removeAction(action);
            if (withSeparatorBelow && i + 1 < actions.size() && actions[i + 1]->isSeparator())
                menu->removeAction(actions[i + 1]);
            return true;
        }
    }
    return false;
}

// Visits the commands at every depth. Separators and the entries that open sub-menus are not
// passed to the visitor.
void ForEachCommandAction(QMenu* menu, const std::function<void(QAction*)>& visit)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            ForEachCommandAction(action->menu(), visit);
        else if (!action->isSeparator())
            visit(action);
    }
}

} // namespace

void CMainFrame::PostMenuRefresh()
{
    // Several requests before control returns to the event loop lead to a single AdaptMenu, which
    // clears the flag when it starts.
    if (m_menuRefreshPosted)
        return;
    m_menuRefreshPosted = true;
    QTimer::singleShot(0, this, [this] { AdaptMenu(); });
}

void CMainFrame::BuildMenus()
{
    m_framePopups = BuildMenu(MenuKind::Frame);
    SetAboutText();
}

// The document menu is made when a project window first needs it (or a caller asks for one of its
// popups): a start without a project shows only the frame's menu, and the document menu's commands
// are reachable only through it.
const std::vector<QMenu*>& CMainFrame::DocumentPopups()
{
    // An empty list means not built yet. RebuildMenus relies on this: it empties the list, and the
    // next use builds the popups in the new language.
    if (m_documentPopups.empty())
        m_documentPopups = BuildMenu(MenuKind::Document);
    return m_documentPopups;
}

// Builds the popups of one menu from two tables: the titles first, then the rows, each naming its
// popup by index, its sub-menu by a path and its command by id. The popups are children of the
// frame and are not on the menu bar yet; ShowFrameMenu or ShowDocumentMenu puts them there.
std::vector<QMenu*> CMainFrame::BuildMenu(MenuKind kind)
{
    std::vector<QMenu*> popups;
    for (const PopupTitle& title : MenuPopups(kind)) {
        auto* popup = new QMenu(title.stringId ? StringText(title.stringId) : ToQt(title.title), this);
        // The states of the commands are brought up to date each time the popup opens, those in
        // its sub-menus included.
        connect(popup, &QMenu::aboutToShow, this, [this, popup] {
            ForEachCommandAction(popup, [this](QAction* action) { UpdateCommandUI(action); });
        });
        popups.push_back(popup);
    }
    // The Window menu ends with the list of open windows, the active one checked.
    if (kind == MenuKind::Document)
        connect(popups[kPopupWindow], &QMenu::aboutToShow, this,
                [this, popup = popups[kPopupWindow]] { FillWindowList(*popup); });
    // The key is the popup and the whole path, so rows with the same path share one sub-menu,
    // while equal names under different parents stay apart.
    std::map<std::pair<int, std::string>, QMenu*> subPopups;
    for (const MenuRow& row : MenuRows(kind)) {
        QMenu* menu = popups[row.popup];
        std::string path;
        // Takes the path apart from the left. For "A/B" the first round takes "A" and leaves "B",
        // the second takes "B" and leaves nothing; the keys are "/A" and "/A/B", and the row lands
        // in the inner sub-menu.
        for (std::string_view rest = row.path; !rest.empty();) {
            const std::string_view name = rest.substr(0, rest.find('/'));
            rest = name.size() < rest.size() ? rest.substr(name.size() + 1) : std::string_view{};
            path.append("/").append(name);
            QMenu*& sub = subPopups[{row.popup, path}];
            if (!sub) {
                const unsigned titleId = SubPopupTitleId(name);
                sub = menu->addMenu(titleId ? StringText(titleId) : ToQt(name));
            }
            menu = sub;
        }
        // Such a row exists only to create its sub-menu, which the loop above has done by now.
        if (row.id == kEmptySubPopup)
            continue;
        if (row.id == 0) {
            menu->addSeparator();
        } else if (row.id == ID_FILE_MRU_FILE1) {
            // The one row in the table stands for the whole run of recent file commands, so their
            // ids have to be consecutive.
            for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id)
                menu->addAction(Action(id));
        } else {
            menu->addAction(Action(row.id));
        }
    }
    return popups;
}

void CMainFrame::SetAboutText()
{
    Action(ID_APP_ABOUT)->setText(ToQt(LoadResString(kStringAbout) + " " + GetProgramVersion().fileDescription));
}

// Asking for a document popup builds that menu when needed, whereas the frame's popups are taken
// as they are. A position out of range gives null.
QMenu* CMainFrame::GetPopup(MenuKind kind, int position)
{
    const std::vector<QMenu*>& popups = kind == MenuKind::Frame ? m_framePopups : DocumentPopups();
    return position >= 0 && position < int(popups.size()) ? popups[position] : nullptr;
}

std::vector<QMenu*> CMainFrame::MenuBarPopups() const
{
    std::vector<QMenu*> shown;
    for (QAction* action : menuBar()->actions())
        if (action->menu())
            shown.push_back(action->menu());
    return shown;
}

void CMainFrame::ShowFrameMenu()
{
    // Clearing the bar does not delete the popups, which belong to the frame, so the same ones can
    // go on and off the bar at each change of view.
    menuBar()->clear();
    for (QMenu* popup : m_framePopups)
        menuBar()->addMenu(popup);
}

// This build's brand offers neither the ORLAN naming nor the data buffer, disk, modem and OBC items.
void CMainFrame::RemoveBrandItems()
{
    // The removal is done once for each built document menu. RebuildMenus resets the flag, since
    // freshly built popups contain these commands again.
    if (m_brandItemsRemoved)
        return;
    m_brandItemsRemoved = true;
    const std::vector<QMenu*>& popups = DocumentPopups();
    RemoveCommand(popups[kPopupFile], ID_ORLAN_IO_NAMING, true);
    for (int id : {ID_SETUP_DATABUFFER, ID_SETUP_DISK, ID_SETUP_MODEM})
        RemoveCommand(popups[kPopupSetup], id);
    RemoveCommand(popups[kPopupGraphicObject], ID_OBC_OBJECT);
}

void CMainFrame::ShowDocumentMenu(int viewKind)
{
    SetAboutText();
    RemoveBrandItems();
    RefreshLanguageMenu();
    if (viewKind == kViewGraphicBlock && Profile::GetString(kGeneral, "OPCObject", "No") != "Yes")
        RemoveCommand(DocumentPopups()[kPopupGraphicObject], ID_OBC_OBJECT);
    // Read once per run, so a change of this setting shows only after a restart.
    static const bool historicalLogger = Profile::GetString(kGeneral, "U30HistoricalLogger") == "Yes";
    // Runs at each adaptation; once the command is gone, the search finds nothing and changes
    // nothing.
    if (!historicalLogger)
        RemoveCommand(DocumentPopups()[kPopupFunctions], ID_DATA_LOGGER);

    // The view popups of the kind stay; the others are taken off the bar.
    const auto keeps = [viewKind](int popup) {
        // Only popups tied to a view kind are listed. For an alarm view the alarm object popup
        // stays and the graphic, text, block manager and draw popups go; the rest fall under the
        // default and are always shown.
        switch (popup) {
        case kPopupGraphicObject:
        case kPopupGraphicLayout: return viewKind == kViewGraphicBlock;
        case kPopupTextObject: return viewKind == kViewTextBlock;
        case kPopupAlarmObject: return viewKind == kViewAlarm;
        case kPopupBlockManager: return viewKind == kViewBlockDiagram;
        case kPopupDraw: return viewKind == kViewSymbolEditor;
        default: return true;
        }
    };
    menuBar()->clear();
    const std::vector<QMenu*>& popups = DocumentPopups();
    for (int popup = 0; popup < int(popups.size()); ++popup)
        if (keeps(popup))
            menuBar()->addMenu(popups[popup]);
}

void CMainFrame::AdaptMenu()
{
    // Cleared before the work, so that a request made while the menu is being adapted posts a new
    // run instead of being lost.
    m_menuRefreshPosted = false;
    COstMdiChildWnd* child = GetActiveChildFrame();
    const int viewKind = child ? child->GetViewKind() : kViewNone;
    // The saved bar layout is restored once per run, at the first adaptation. An empty or rejected
    // state leaves the bars as they were created.
    if (!m_firstAdaptationDone) {
        m_firstAdaptationDone = true;
        const std::string state = Profile::GetString(kBarState, "State");
        // The rows kept were laid out for the window of that run, maybe a wider one: they are laid
        // out again for this one.
        if (!state.empty() && restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state))))
            if (auto* rows = findChild<ToolBarRows*>(QString(), Qt::FindDirectChildrenOnly))
                rows->Arrange();
        // This follows restoreState, which can bring back the visibility saved in an earlier run;
        // done before it, the hiding could be undone.
        if (CPaletteBar* wizard = ExistingPalette(kBarRectWizard))
            wizard->hide();
        ReapplyPaletteRules();
    }
    if (viewKind == kViewNone) {
        ReapplyPaletteRules();
        ShowFrameMenu();
        return;
    }
    ShowDocumentMenu(viewKind);
}

// ---- Menu language

void CMainFrame::RebuildMenus()
{
    // Stored under the key that the first adaptation of the next run reads. The adaptation at the
    // end of this method does not restore it.
    Profile::WriteString(kBarState, "State", saveState().toBase64().toStdString());
    menuBar()->clear();
    // The country popups are listed separately because they are children of the frame and would
    // outlive the document menu. The sub-menus created by BuildMenu belong to their popups and go
    // with them.
    for (std::vector<QMenu*>* popups : {&m_framePopups, &m_documentPopups, &m_countryPopups})
        for (QMenu* popup : std::exchange(*popups, {}))
            delete popup;
    // The command actions outlive the popups and only get new texts. The accelerator after the tab
    // is cut off: "&Open\tCtrl+O" would become "&Open". This also resets the About text, which
    // BuildMenus then completes with the version again.
    for (auto& [id, action] : m_actions)
        action->setText(MenuText(id).section(QLatin1Char('\t'), 0, 0));
    m_brandItemsRemoved = false;
    BuildMenus();
    // The rebuild is called directly, because RefreshLanguageMenu would skip it when the language
    // tool has nothing new to report, although the new country popup has not been filled.
    if (DProject* project = GetProject(); project && project->GetLangTool())
        RebuildLanguageMenu();
    AdaptMenu();
    menuBar()->update();
}

void CMainFrame::OnMenuLanguage()
{
    CChooseLanguage dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RetitleBars();
    // Deleting a null pointer does nothing, so no check is needed when there is no search view.
    delete m_searchView.data();
    RebuildMenus();
}
