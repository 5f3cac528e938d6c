// The main frame's languages: the country settings menu, the language box and the font of Unicode languages.
#include "app/CMainFrame.h"

#include "app/AppGlobals.h"
#include "app/CMainFrameParts.h"
#include "app/COstWinDoc.h"
#include "app/DocumentCommands.h"
#include "app/MenuTable.h"
#include "model/CLangTool.h"
#include "model/DSetup.h"
#include "model/DSetupCountry.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/LanguageMenus.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"

#include <QComboBox>
#include <QFontDialog>
#include <QMenuBar>

#include <utility>

using namespace CMainFrameParts;

namespace {

constexpr unsigned kStringSystemLanguage = 942;
constexpr unsigned kStringFontSize = 14504;
constexpr unsigned kStringCharacterSet = 14982;
constexpr unsigned kStringChooseUnicodeFont = 915;
constexpr unsigned kStringWhyUnicodeFont = 916;
// The stored face name doubles as a flag: an empty value means that no font has been chosen yet,
// and OnLanguageSelected then asks for one.
constexpr const char* kUnicodeFontKey = "UnicodeFontFaceName";
// The size only opens the font dialog. The profile keeps the family name alone, so another size
// picked there is not stored.
constexpr int kUnicodeFontPoints = 16;
// The place of "&Country settings..." in the Setup menu.
constexpr int kCountrySettingsPosition = 2;

} // namespace

// Rebuilds the popup only when the project's language tool reports that a refresh is due.
// ShowDocumentMenu calls this at each adaptation of the menu, so the usual call ends without
// touching the popups.
void CMainFrame::RefreshLanguageMenu()
{
    DProject* project = GetProject();
    CLangTool* tool = project ? project->GetLangTool() : nullptr;
    if (tool && tool->RefreshLanguageMenu())
        RebuildLanguageMenu();
}

// The popup is found by its place alone: the third action of the Setup menu, separators counted.
// The place has to be the same before and after RemoveBrandItems, because RebuildMenus fills the
// popup before that removal and ShowDocumentMenu after it. Asking for the Setup menu builds the
// document menu if it does not exist yet. The result is null when there are too few actions or the
// third one has no sub-menu.
QMenu* CMainFrame::GetCountrySettingsPopup()
{
    QMenu* setup = GetPopup(MenuKind::Document, kPopupSetup);
    const QList<QAction*> items = setup ? setup->actions() : QList<QAction*>();
    return items.size() > kCountrySettingsPosition ? items[kCountrySettingsPosition]->menu() : nullptr;
}

void CMainFrame::RebuildLanguageMenu()
{
    QMenu* country = GetCountrySettingsPopup();
    if (!country)
        return;
    DProject* project = GetProject();
    // The code below uses the project and its language tool unchecked, so it relies on this answer
    // being false when either is absent. The disabled popup keeps its former entries.
    if (!OffersCountrySettings(project)) {
        country->setEnabled(false);
        return;
    }
    CLangTool* tool = project->GetLangTool();
    country->setEnabled(true);
    country->clear();
    // Clearing the country popup removes the entries but not the sub-menus behind them, which are
    // children of the frame. They are deleted here, and the list is emptied first so that it never
    // holds deleted popups.
    for (QMenu* popup : std::exchange(m_countryPopups, {}))
        delete popup;

    LanguageMenu charSets;
    LanguageMenu systemLanguages;
    tool->FillCharSetMenu(nullptr, charSets);
    const bool unicodeLanguage = tool->FillSystemLanguageMenu(nullptr, systemLanguages);
    QMenu* systemPopup = AddLanguagePopup(StringText(kStringSystemLanguage), systemLanguages);
    if (unicodeLanguage) {
        LanguageMenu fonts;
        tool->FillFontMenu(fonts, nullptr);
        // Adding an existing menu does not pass its ownership on. The font popup stays a child of
        // the frame and is deleted through m_countryPopups like the other two, not by the popup
        // that shows it.
        systemPopup->addMenu(AddLanguagePopup(StringText(kStringFontSize), fonts));
    }
    country->addMenu(AddLanguagePopup(StringText(kStringCharacterSet), charSets));
    country->addMenu(systemPopup);
    menuBar()->update();
}

// Each popup made here is recorded in m_countryPopups. A popup left out of that list would survive
// the next rebuild and pile up under the frame.
QMenu* CMainFrame::AddLanguagePopup(const QString& title, const LanguageMenu& items)
{
    auto* popup = new QMenu(title, this);
    m_countryPopups.push_back(popup);
    AppendLanguageMenu(*popup, items, [this](int id) { return Action(id); });
    return popup;
}

// ---- Language box

void CMainFrame::ResetLanguageBox()
{
    // Forgetting the project makes the next UpdateLanguageBox fill the box again, even for the
    // same project. The entries themselves stay until then.
    m_languageBoxProject = nullptr;
}

void CMainFrame::UpdateLanguageBox()
{
    DProject* project = GetProject();
    // Any multi-language project, 8-bit languages too: the box is the one way to make another
    // language current.
    const bool enabled = project && project->IsMultiLanguageEnabled();
    m_languageBox->setEnabled(enabled);
    if (!enabled) {
        ResetLanguageBox();
        return;
    }
    // The box is filled once per project. Later calls for the same project change nothing but the
    // enabled state, unless ResetLanguageBox came in between.
    if (m_languageBoxProject == project)
        return;
    m_languageBoxProject = project;
    m_languageBox->clear();
    // Numbers without a text table are skipped, so an entry's position can differ from its table
    // number, which is therefore kept as item data. With tables 0 and 3 only, the entries 0 and 1
    // carry 0 and 3.
    for (int index = 0; index < 10; ++index) {
        std::string name;
        if (project->GetTextTableName(index, name))
            m_languageBox->addItem(ToQt(name), index);
    }
    SelectCurrentLanguage();
}

void CMainFrame::SelectCurrentLanguage()
{
    DProject* project = GetProject();
    const DTextLibraryTable* current = project ? project->BuiltTextIndex().GetCurrentTextTable() : nullptr;
    // Tables are compared by address, not by name, through the number stored with each entry.
    for (int item = 0; item < m_languageBox->count(); ++item)
        if (current && project->FindTextTable(m_languageBox->itemData(item).toInt()) == current) {
            m_languageBox->setCurrentIndex(item);
            return;
        }
    // Without a project, a current table or a matching entry, the box shows no selection rather
    // than a wrong language.
    m_languageBox->setCurrentIndex(-1);
}

void CMainFrame::OnLanguageSelected()
{
    DProject* project = GetProject();
    const int item = m_languageBox->findText(m_languageBox->currentText(), Qt::MatchExactly);
    if (!project || item < 0)
        return;
    const int index = m_languageBox->itemData(item).toInt();
    const DTextLibraryTable* table = project->FindTextTable(index);
    if (!table)
        return;
    // An edit in progress goes into the language it was made in.
    if (COstWinDoc* document = GetActiveDocument())
        document->CommitPendingEdits();
    project->SelectTextTable(index, true);
    // The lists and edits show a Unicode language in a font of their own: chosen when such a
    // language is first made current.
    if (project->IsUnicodeCharacterSet() && Profile::GetString(kGeneral, kUnicodeFontKey).empty())
        AskUnicodeFontFaceName();
    // The views are told only after the table is switched and a missing font has been asked for,
    // so they update with both in place.
    for (int hint : {kHintProjectChanged, kHintAlarmGroupsChanged, kHintMultiLanguageSaved})
        UpdateActiveDocumentViews(nullptr, hint);
    // The country setup names the language the terminal starts with: that of the language's
    // character set, where the model has a system language of that name (no TARVIK 20 starts in
    // French); else the start language stays.
    if (DSetup* setup = GetProjectSetup()) {
        // This is a reference into the country setup, so SetText below changes the setup itself.
        DEnumerated& startLanguage = setup->GetCountry().m_language;
        const std::string name = setup->GetMultiLanguage().GetLanguageName(table);
        if (startLanguage.IsValidText(name))
            startLanguage.SetText(name);
    }
    // Sent after every selection, whether or not a font was just chosen, because the switch may
    // lead to or from a language with a font of its own.
    UpdateActiveDocumentViews(nullptr, kHintUnicodeFontChanged);
}

// ---- Fonts

bool CMainFrame::OnChooseUnicodeFont()
{
    QFont font(ToQt(Profile::GetString(kGeneral, kUnicodeFontKey)), kUnicodeFontPoints);
    QFontDialog dialog(font, this);
    dialog.setOption(QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written before the views are notified, so that a view reading the key on this hint finds the
    // new family. Cancelling leaves both the key and the views as they were.
    Profile::WriteString(kGeneral, kUnicodeFontKey, FromQt(dialog.selectedFont().family()));
    UpdateActiveDocumentViews(nullptr, kHintUnicodeFontChanged);
    return true;
}

// Explains the need for a font, runs the dialog and reads the profile again instead of taking a
// result from the dialog. The fallback face is returned but not stored, so after a cancelled
// dialog the key is still empty and the next switch to a Unicode language asks again.
std::string CMainFrame::AskUnicodeFontFaceName()
{
    ShowMessage(LoadResString(kStringWhyUnicodeFont), LoadResString(kStringChooseUnicodeFont),
                MessageIcon::Information);
    User().RunDialog(DialogRequest{DialogKind::UnicodeFont});
    const std::string face = Profile::GetString(kGeneral, kUnicodeFontKey);
    return face.empty() ? "Times New Roman" : face;
}
