#pragma once

#include "uikit/CommandRouting.h"
#include "uikit/GeneralSettings.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <map>
#include <string>
#include <vector>

class CIconStatusBar;
class COemCharComboBox;
class COstMdiChildWnd;
class COstToolBar;
class CPaletteBar;
class CSearchView;
class CView;
class DProject;
class QAction;
class QComboBox;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QString;
class QWidget;
struct LanguageMenuItem;
enum class MenuKind;

// The program's main window: the MDI area with the project windows, the tool bars, the floating
// palettes with their controls, the status bar and the "General" settings that views consult. It
// adapts the document menu to the kind of view in the active child frame and opens views by kind.
class CMainFrame final : public QMainWindow, public GeneralSettings
{
public:
    CMainFrame();
    ~CMainFrame() override;

    QMdiArea& MdiArea() const { return *m_mdiArea; }
    COstMdiChildWnd* GetActiveChildFrame() const;

    // The action of a command id, shared by menus and bars; made on first use.
    QAction* Action(int id);
    // Runs a command along the routing chain: active view, its document, this frame, the application.
    bool RouteCommand(int id);
    // Runs a command after the caller has returned, when its update handler enables it then.
    void PostCommand(int id);
    // Whether the command's update handler enables it now; false when no target handles it.
    bool IsCommandEnabled(int id);
    // Gives every action the state of its command; a command no target handles is disabled.
    void UpdateCommandUI();
    void UpdateCommandUI(QAction* action);

    // Opens a new child frame of the view kind on the active document; its view, or null.
    CView* OpenView(int viewKind);

    // Asks for the menu adaptation once the event loop runs (after activation, a new document ...).
    void PostMenuRefresh();
    // Adapts the menu bar to the view kind of the active child frame.
    void AdaptMenu();

    // Status panes: terminal model, driver, project size, overwrite indicator; the tag-server icon.
    void UpdateStatusPanes();
    // The palette controls' states, from the active view.
    void UpdatePaletteControls();
    void SetPaneTipText(int paneId, const std::string& text);
    void SetTagServerOnline(bool online);
    CIconStatusBar& StatusBar() const { return *m_statusBar; }
    // "%s %d/%d kB " of the project's size; empty without a project or terminal.
    static std::string ProjectSizeText(const DProject* project);

    // The palette of that bar, made on the first ask; null for a bar that is no palette.
    CPaletteBar* GetPalette(int barId);
    // The palette when it has been made; null before.
    CPaletteBar* ExistingPalette(int barId) const;
    // The control of that command id on a palette (its palette made first) or on a tool bar.
    QWidget* GetControl(int commandId);
    COstToolBar* GetToolBar(int barId) const;
    // A popup of the frame's or the document menu (the document menu made first when it has not been).
    QMenu* GetPopup(MenuKind kind, int position);
    // The popups the menu bar shows now, in order.
    std::vector<QMenu*> MenuBarPopups() const;

    bool IsShowIndex() const { return m_showIndex; }
    // Rebuilds the "&Country settings..." popup of the Setup menu from the current project's
    // language tool: character sets (with the Unicode subsets), system languages and, for a
    // Unicode language, the font sizes; greyed while the project has two or more languages.
    void RebuildLanguageMenu();
    // The "&Country settings..." popup of the document menu.
    QMenu* GetCountrySettingsPopup();

    // A palette control's choice goes to the active view when it is of the control's kind.
    void OnPaletteControl(int controlId);
    // A palette colour button: for the active view of its kind, the colour choice, then the view.
    void OnPaletteColorButton(int controlId);

    // The language box of the Language tool bar: filled from the current project's user languages,
    // the chosen one becomes the project's current language.
    void OnLanguageSelected();
    void ResetLanguageBox();
    void SelectCurrentLanguage();
    QComboBox* GetLanguageBox() const { return m_languageBox; }

    // The Unicode font: the font dialog for "General"/"UnicodeFontFaceName" at 16 points; true
    // when a face was chosen.
    bool OnChooseUnicodeFont();
    // When a Unicode language is made current before a Unicode font was chosen: says what the font
    // is for, has the user interaction run the choice (so that a run without a person answers at
    // once), then answers the chosen face name ("Times New Roman" when none was chosen).
    std::string AskUnicodeFontFaceName();

    // The menu language: the choice dialog, then bars, captions and menus from the new table.
    void OnMenuLanguage();
    void RetitleBars();

    // The Find window, made on first use and shown again later.
    void OnFind();
    CSearchView* GetSearchView() const;

    // The frame's own commands; other parts of the program add theirs.
    static CommandMap<CMainFrame>& Commands();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A key that may be a shortcut: the commands it stands for are asked whether they are offered
    // now, before it reaches them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Asks the routing chain's update handlers; false when none handles the command.
    bool UpdateCommand(CCmdUI& ui);
    void ReadSettings();
    void WriteSettings() const;
    void CreateStatusBar();
    void CreateToolBars();
    // Makes the palette of that bar (null for a bar that is no palette) and the palette control of
    // that command id.
    CPaletteBar* MakePalette(int barId);
    QWidget* MakePaletteControl(int commandId);
    void PlacePalette(CPaletteBar& palette, int y, int x);
    // Makes the frame's menu; the document menu waits for its first use.
    void BuildMenus();
    std::vector<QMenu*> BuildMenu(MenuKind kind);
    const std::vector<QMenu*>& DocumentPopups();
    // Makes the menus again from the active string table (after the menu language changed).
    void RebuildMenus();
    void UpdateLanguageBox();
    // The driver update entries: refused while a project is open.
    void OnUpdateDrivers(bool fromDisk);
    void ShowFrameMenu();
    void ShowDocumentMenu(int viewKind);
    void RemoveBrandItems();
    void OnSubWindowActivated(QMdiSubWindow* window);
    // The Window menu's list of open windows, made again each time it opens.
    void FillWindowList(QMenu& popup);
    void SetAboutText();
    void SetPaneText(int paneId, const std::string& text);
    // The picture of a Language bar button that changes with its state, set only when it changes.
    void ShowLanguageButtonImage(int id, int& shown, int image);
    // Builds the language menu again when the current project's language tool asks for it.
    void RefreshLanguageMenu();
    // A command as its menu item names it, for a report; its number when it has no item.
    std::u16string CommandName(int id) const;
    // A popup of the country settings holding the items (sub-popups for items with items).
    QMenu* AddLanguagePopup(const QString& title, const std::vector<LanguageMenuItem>& items);

    QMdiArea* m_mdiArea = nullptr;
    CIconStatusBar* m_statusBar = nullptr;
    std::map<int, COstToolBar*> m_toolBars;
    std::map<int, CPaletteBar*> m_palettes;
    QComboBox* m_languageBox = nullptr;
    std::map<int, QAction*> m_actions;
    std::vector<QMenu*> m_framePopups;
    std::vector<QMenu*> m_documentPopups;  // empty until the document menu is first needed
    std::vector<QMenu*> m_countryPopups;  // the popups of the country settings, rebuilt with it
    std::map<int, std::string> m_paneTexts;  // the text each status pane shows now
    COstMdiChildWnd* m_activeChild = nullptr;
    bool m_menuRefreshPosted = false;
    bool m_firstAdaptationDone = false;
    bool m_brandItemsRemoved = false;
    bool m_showIndex = false;
    int m_indexImage = -1;  // the pictures the show-index and reuse-index buttons show now
    int m_reuseImage = -1;
    const DProject* m_languageBoxProject = nullptr;  // the project the language box was filled for
    QPointer<CSearchView> m_searchView;                // a child window, made again once destroyed
};
