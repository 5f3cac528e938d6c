/*
 * Implements the pages of a sheet that makes new application languages from an existing one, sets
 * the index register and sums up the choices. A page is filled when it is activated, SaveEntries
 * takes its controls into members, Validate judges them and Apply changes the project. The pages
 * work together through MultiLangSheet, which gives them the source language, the count and the
 * other language pages. A language page may be finished without having been shown; it then works
 * from its source's defaults, and so the code asks IsCreated before it trusts the controls.
 */
#include "dialogs/setup/MultiLangPages.h"

#include "core/StringTable.h"
#include "core/Validation.h"
#include "dialogs/setup/MultiLangSheet.h"
#include "model/CLangTool.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectAccessors.h"
#include "model/ProjectTextIndex.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CZAVEdit.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/UikitStrings.h"
#include "uikit/WaitCursor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cstdio>
#include <type_traits>

namespace {

constexpr unsigned kStringNameUsed = 866;          // "Name already used"
constexpr unsigned kStringSystemLanguage = 942;    // "System language"
constexpr unsigned kStringUserDefined = 943;       // "User defined"
constexpr unsigned kStringLanguageNumber = 946;    // "Language %d"
constexpr unsigned kStringCopiedFrom = 973;        // "copied from"
constexpr unsigned kStringCharacterSet = 14982;    // "Character set"
constexpr unsigned kStringApplicationLanguages = 21084;

// The name check's answer for a name a user language has already.
constexpr int kNameInUse = -1;
// The summary's line end.
constexpr const char* kLineEnd = "\r\r\n";

// Looked up at every use instead of being kept; null without a project.
CLangTool* Tool()
{
    DProject* project = GetProject();
    return project ? project->GetLangTool() : nullptr;
}

// Names are compared as the project stores them: without blanks and tabs at either end.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // For " ab " the first kept character is at 1 and the last at 2, which gives a length of 2 and
    // "ab". Blanks inside the name stay.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string LanguageNumberText(int number)
{
    std::string text = LoadResString(kStringLanguageNumber);
    // Only the first %d is replaced, and a text without one comes back unchanged, so the loaded
    // string is not used as a printf format: number 3 turns "Language %d" into "Language 3".
    if (const std::size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

// Fills a combo box with a choice list: the entry of text when there is one, else the list's own
// choice, else the first.
void FillChoices(QComboBox& combo, const ChoiceList& list, const std::string& text = {})
{
    // A refill is not a choice by the user, so the combo's index signal is held back.
    const QSignalBlocker blocker(combo);
    combo.clear();
    // The entry's number travels as item data; callers read it back with currentData().
    for (const ChoiceList::Entry& entry : list.entries)
        combo.addItem(ToQt(entry.text), entry.data);
    // The search wants the whole text in the same case. With an empty or unknown text the list's
    // own choice counts; if that is negative too, entry 0 is taken, and an empty combo ends with
    // index -1.
    int selected = text.empty() ? -1 : combo.findText(ToQt(text));
    if (selected < 0)
        selected = list.selected;
    if (selected < 0 && combo.count() > 0)
        selected = 0;
    combo.setCurrentIndex(selected);
}

// A built-in (1100-) or user-defined (1200-) system-language table by its number.
DTextLibraryTable* SystemTableOfNumber(DProject& project, int number)
{
    ProjectTextIndex& textIndex = project.BuiltTextIndex();
    // Built-in tables are searched first, so they win if both groups hold the number.
    for (const auto* tables : {&textIndex.BuiltInTables(), &textIndex.SystemTables()})
        for (const auto& [index, table] : *tables)
            if (table && int(table->GetNumber()) == number)
                return table;
    return nullptr;
}

DSetupMultiLanguage* MultiLanguageSetup()
{
    DSetup* setup = GetProjectSetup();
    return setup ? &setup->GetMultiLanguage() : nullptr;
}

using RegisterField = std::remove_cvref_t<decltype(DSetupMultiLanguage::m_io)>;

} // namespace

// ---- CWizPage

CWizPage::CWizPage(MultiLangSheet& sheet, std::string title) : QWizardPage(&sheet), m_sheet(sheet), m_title(std::move(title))
{
    setTitle(ToQt(m_title));
    // Finish may end the sheet from any page.
    setFinalPage(true);
}

void CWizPage::Activate()
{
    if (!m_created) {
        m_created = true;
        // Runs once, at the first activation, while OnSetActive runs at every one. The flag is set
        // beforehand, so the page already counts as created inside this call.
        OnInitDialog();
    }
    OnSetActive();
}

void CWizPage::StateChanged()
{
    // The signal makes QWizard ask the page again whether it is complete; the sheet then updates
    // its own buttons.
    Q_EMIT completeChanged();
    m_sheet.UpdateButtons();
}

// ---- CNewLangCopyFrom

CNewLangCopyFrom::CNewLangCopyFrom(MultiLangSheet& sheet) : CWizPage(sheet, "New Language")
{
    DialogBuilder b(*this);
    b.Label("Which language do you wish to copy to create the new language(s)?");
    m_languages = b.Combo(IDC_LANGUAGE, "Copy from:");
    // Without a tool the combo stays empty and GetSelectedLanguage returns null.
    if (CLangTool* tool = Tool())
        FillChoices(*m_languages, tool->FillLanguageCombo());
    // Another source makes the defaults already taken by the language pages out of date.
    connect(m_languages, &QComboBox::currentIndexChanged, this, [this] { GetSheet().ResetLanguageDefaults(); });
}

DTextLibraryTable* CNewLangCopyFrom::GetSelectedLanguage() const
{
    DProject* project = GetProject();
    if (!project || m_languages->currentIndex() < 0)
        return nullptr;
    // The item data is a table number, while FindTextTable takes an index: the number
    // kFirstUserLanguage gives index 0.
    return project->FindTextTable(m_languages->currentData().toInt() - int(DTextLibraryTable::kFirstUserLanguage));
}

// ---- CLangNumLanguages

CLangNumLanguages::CLangNumLanguages(MultiLangSheet& sheet)
    : CWizPage(sheet, "Multi Languages wizard: Number of languages")
{
    DialogBuilder b(*this);
    m_number = b.Labelled<QSpinBox>(IDC_COUNT, "Number of new languages:");
    m_number->setRange(1, GetMaximum());
    m_number->setValue(1);
}

int CLangNumLanguages::GetMaximum() const
{
    // At least 1, so that the spin box range starting at 1 stays valid when the subtraction gives
    // 0 or less.
    return std::max(1, MultiLangSheet::kMaxLanguages - GetSheet().GetExistingLanguageCount());
}

int CLangNumLanguages::GetCount() const
{
    return m_number->value();
}

bool CLangNumLanguages::Validate()
{
    // A page not yet shown still holds the 1 set by the constructor. An empty or half-typed number
    // makes hasAcceptableInput false.
    if (!IsCreated() || m_number->hasAcceptableInput())
        return true;
    char text[128];
    // The loaded format has to take two ints, the lower and the upper limit; snprintf cuts the
    // message at 127 characters.
    std::snprintf(text, sizeof text, LoadResFormat(kStringEnterIntegerBetween).c_str(), 1, GetMaximum());
    ShowMessage(text, {}, MessageIcon::Exclamation);
    m_number->setFocus();
    m_number->selectAll();
    return false;
}

bool CLangNumLanguages::Leave()
{
    if (!Validate())
        return false;
    // The sheet gets the count only after the check, so a refused entry leaves its language pages
    // as they are.
    GetSheet().SetLanguageCount(GetCount());
    return true;
}

void CLangNumLanguages::Apply()
{
    // Takes the count without checking it, so Validate has to come first.
    GetSheet().SetLanguageCount(GetCount());
}

// ---- CNewLanguage

CNewLanguage::CNewLanguage(MultiLangSheet& sheet, int number)
    : CWizPage(sheet, LanguageNumberText(number)), m_name(GetTitle())
{
    DialogBuilder b(*this);
    m_nameEdit = b.Labelled<CZAVEditOem>(IDC_NAME, "Name:");
    m_charSets = b.Combo(IDC_CHARSET, "Character set:");
    b.Group(LoadResString(kStringSystemLanguage));
    m_builtInButton = b.Radio(IDC_BUILT_IN, "Built in");
    m_userDefinedButton = b.Radio(IDC_USER_DEFINED, "User defined");
    b.EndGroup();
    m_copyGroup = b.Group("Copy from", IDC_COPY_FROM);
    m_systemLanguages = DialogBuilder::Make<QComboBox>(*this, IDC_SYSTEM_LANGUAGE);
    b.Place(m_systemLanguages);
    m_get = b.Button(IDC_GET, "&Get");
    m_note = b.Label("To create a user defined system language you have to get the built in languages from the "
                     "terminal.",
                     IDC_NOTE);
    m_note->setWordWrap(true);
    b.EndGroup();
    // The name starts as the page title, such as "Language 3". m_name is kept in ANSI and the edit
    // works in OEM, so both directions convert.
    m_nameEdit->SetTextOem(AnsiToOem(m_name));
    m_builtInButton->setChecked(true);
    // clicked comes from the user only and not from setChecked, so UpdateSystemLanguageControls
    // can set the buttons without calling OnKind again.
    connect(m_builtInButton, &QRadioButton::clicked, this, [this] { OnKind(false); });
    connect(m_userDefinedButton, &QRadioButton::clicked, this, [this] { OnKind(true); });
    connect(m_get, &QPushButton::clicked, this, [this] { OnGet(); });
}

void CNewLanguage::InitDefaults()
{
    // Defaults are taken once until ResetDefaults, so paging back and forth keeps what the user
    // entered.
    if (m_defaultsTaken)
        return;
    m_source = GetSheet().GetSourceLanguage();
    CLangTool* tool = Tool();
    if (m_source && tool) {
        m_charSetText = tool->GetCharSetName(m_source);
        bool builtIn = true;
        // builtIn is filled in by the call and tells which kind of system language the source has.
        m_sourceCommand = tool->GetSystemLanguageCommand(m_source, builtIn);
        m_userDefined = !builtIn;
    }
    // The system language follows the source until the user chooses another.
    m_systemText.clear();
    // Set even when there was no source or tool; only ResetDefaults tries again.
    m_defaultsTaken = true;
}

void CNewLanguage::ResetDefaults()
{
    m_defaultsTaken = false;
    InitDefaults();
}

void CNewLanguage::UpdateSystemLanguageControls()
{
    CLangTool* tool = Tool();
    if (!tool)
        return;
    // The kind decides the list, and the source's own system language is offered as its choice: a
    // table for a user-defined one, a command number for a built-in one.
    const ChoiceList list = m_userDefined ? tool->FillUserSystemLanguageCombo(tool->GetUserSystemLanguageTable(m_source))
                                          : tool->FillBuiltInSystemLanguageCombo(m_sourceCommand);
    // A system language saved earlier wins over the list's choice as long as the list still
    // contains it.
    FillChoices(*m_systemLanguages, list, m_systemText);
    m_builtInButton->setChecked(!m_userDefined);
    m_userDefinedButton->setChecked(m_userDefined);
    m_get->setEnabled(m_userDefined && MultiLangSheet::CanGetBuiltInLanguages());
    m_note->setEnabled(m_userDefined);
    // Last, because CanGoOn depends on the number of entries just filled in.
    StateChanged();
}

void CNewLanguage::OnKind(bool userDefined)
{
    m_userDefined = userDefined;
    UpdateSystemLanguageControls();
}

void CNewLanguage::OnGet()
{
    MultiLangSheet::GetBuiltInLanguages(this);
    // The list is filled again because the fetched languages may add entries to it.
    UpdateSystemLanguageControls();
}

void CNewLanguage::OnSetActive()
{
    // The defaults come first, since the system language and character set lists are chosen from
    // them.
    InitDefaults();
    UpdateSystemLanguageControls();
    if (CLangTool* tool = Tool())
        FillChoices(*m_charSets, tool->FillCharSetCombo(m_charSetText), m_charSetText);
    m_nameEdit->SetTextOem(AnsiToOem(m_name));
}

// Names typed in the terminal's OEM font become ANSI.
void CNewLanguage::SaveEntries()
{
    // The combos are filled only on activation. Saving a page that was not shown would replace the
    // defaults from the source with empty texts.
    if (!IsCreated())
        return;
    m_name = OemToAnsi(m_nameEdit->GetTextOem());
    m_charSetText = FromQt(m_charSets->currentText());
    m_systemText = FromQt(m_systemLanguages->currentText());
    m_userDefined = m_userDefinedButton->isChecked();
}

bool CNewLanguage::CanGoOn() const
{
    // A page never shown takes its source's system language.
    return !IsCreated() || m_systemLanguages->count() > 0;
}

bool CNewLanguage::Validate()
{
    // Names are kept in the terminal's 8-bit code page, whatever the language's texts.
    if (IsCreated() && RefuseLettersOutside(m_nameEdit, m_nameEdit->text().toStdU16String(), StoredCodePage(m_nameEdit)))
        return false;
    SaveEntries();
    DProject* project = GetProject();
    if (!project)
        return false;
    // Zero or more means the project accepts the name, kNameInUse that a language has it already,
    // and any other negative value a refusal for which this method shows no message of its own.
    const int check = project->ValidateTextTableName(m_name);
    bool used = check == kNameInUse;
    // The pages before this one make their languages first: their names are taken too.
    for (int position = 0; check >= 0 && GetSheet().GetLanguagePage(position) != this; ++position) {
        // The walk stops at this page, so later pages are not compared here; they find the clash
        // in their own check. Page 1 with "Dutch" and page 2 with "Dutch " clash, because both are
        // trimmed.
        const CNewLanguage* earlier = GetSheet().GetLanguagePage(position);
        if (!earlier)
            break;
        used = used || Trimmed(earlier->GetName()) == Trimmed(m_name);
    }
    if (used)
        ShowMessage(LoadResString(kStringNameUsed), {}, MessageIcon::Exclamation);
    if (check >= 0 && !used)
        return true;
    // A page that was not shown gets no focus; the result is false all the same.
    if (IsCreated()) {
        m_nameEdit->setFocus();
        m_nameEdit->selectAll();
    }
    return false;
}

void CNewLanguage::Apply()
{
    WaitCursor wait;
    CreateLanguage();
}

void CNewLanguage::CreateLanguage()
{
    // Checked again at this point, which also saves the controls into the members used below.
    if (!Validate())
        return;
    DProject* project = GetProject();
    CLangTool* tool = Tool();
    // A character set whose texts the copied language does not have converts the new language: the
    // question comes before the language is made, so that Cancel leaves the project (and the
    // language box) as it was.
    const DTextLibraryTable* copied = m_source ? m_source : project->BuiltTextIndex().GetCurrentTextTable();
    // Kept apart because ResetDefaults below can change m_charSetText after the question has been
    // answered.
    const std::string confirmedCharSet = m_charSetText;
    if (!confirmedCharSet.empty() && !CLangTool::ConfirmCharSetConversion(confirmedCharSet, copied))
        return;
    // A negative index means that no table was made; nothing further is set then.
    const int index = project->AddTextTable(m_source, m_name);
    DTextLibraryTable* table = index >= 0 ? project->FindTextTable(index) : nullptr;
    if (!table || !tool)
        return;
    m_madeIndex = index;
    const std::string name = Trimmed(m_name);
    // A shown page takes the system language from its combo, by the number in the item data. That
    // number names a table for a user-defined language and a command for a built-in one.
    if (IsCreated()) {
        if (!m_charSetText.empty())
            tool->SetCharSet(m_charSetText, table, true);
        const int chosen = m_systemLanguages->currentData().toInt();
        if (m_userDefined) {
            // The user-defined system language is a new one under the trimmed name, and it is
            // assigned to the table only when it could be added.
            if (project->AddLanguage(SystemTableOfNumber(*project, chosen), name) >= 0)
                tool->SetUserSystemLanguage(table);
        } else {
            tool->FillBuiltInSystemLanguageCombo(chosen);
            tool->SetBuiltInSystemLanguage(chosen, table);
        }
        return;
    }
    // The page had no source when its defaults were taken, or has not taken them yet, so the sheet
    // is asked once more. If there is still none, the language stays as AddTextTable made it.
    if (!m_source) {
        ResetDefaults();
        if (!m_source)
            return;
    }
    // The last argument is true only if this is the character set the question above was asked
    // for; a set that came in with ResetDefaults was not covered by it.
    if (!m_charSetText.empty())
        tool->SetCharSet(m_charSetText, table, m_charSetText == confirmedCharSet);
    if (m_userDefined) {
        if (project->AddLanguage(tool->GetUserSystemLanguageTable(m_source), name) >= 0)
            tool->SetUserSystemLanguage(table);
    } else {
        tool->FillBuiltInSystemLanguageCombo(m_sourceCommand);
        tool->SetBuiltInSystemLanguage(m_sourceCommand, table);
    }
}

// ---- CLangChoiceRegPage

CLangChoiceRegPage::CLangChoiceRegPage(MultiLangSheet& sheet) : CWizPage(sheet, "Choose index register")
{
    // The page edits a register of its own, so the setup stays unchanged until Apply. Without a
    // setup a fresh field is used instead.
    if (DSetupMultiLanguage* setup = MultiLanguageSetup())
        m_register = std::make_unique<RegisterField>(setup->m_io);
    else
        m_register = std::make_unique<RegisterField>("IO");
    DialogBuilder b(*this);
    // The address and its browse button share a row.
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(new QLabel(QStringLiteral("Address:"), row));
    rowLayout->addWidget(DialogBuilder::Make<CIOEdit>(*row, IDC_ADDRESS), 1);
    rowLayout->addWidget(DialogBuilder::Make<CIOButton>(*row, IDC_BROWSE));
    b.Place(row);
    b.Edit(IDC_IO_NAME, "Name:")->setReadOnly(true);
}

CLangChoiceRegPage::~CLangChoiceRegPage() = default;

void CLangChoiceRegPage::OnInitDialog()
{
    // The binder is set up at the first activation only, and for this reason SaveEntries and
    // Validate leave it alone on a page that was not shown.
    auto* address = Control<CIOEdit>(*this, IDC_ADDRESS);
    // The address's label shares its row.
    m_binder.Init(address->parentWidget()->findChild<QLabel*>(), address, Control<CIOButton>(*this, IDC_BROWSE), nullptr,
                  nullptr, Control<QLineEdit>(*this, IDC_IO_NAME), m_register.get());
}

std::string CLangChoiceRegPage::GetDescription()
{
    // Gives the register as last saved; an entry still in the edit counts only after SaveEntries.
    return m_register->GetListingText();
}

void CLangChoiceRegPage::SaveEntries()
{
    if (IsCreated())
        m_binder.UpdateData(true);
}

bool CLangChoiceRegPage::Validate()
{
    SaveEntries();
    // The driver reads the entry first (a refusal becomes the pending message), then the setup's
    // own field judges it.
    DSetupMultiLanguage* setup = MultiLanguageSetup();
    // A page that was not shown skips the binder, but its register still has to pass the setup's
    // field. Without a setup that second test is dropped.
    if ((!IsCreated() || m_binder.Validate()) && (!setup || setup->m_io.IsAddressAccepted(*m_register)))
        return true;
    // A general message stands in when the refusal left no pending text.
    if (!ShowPendingMessage())
        ShowMessage(LoadResString(kStringUndefinedValidationError), LoadResString(kStringValidationError),
                    MessageIcon::Exclamation);
    if (CIOEdit* address = m_binder.GetAddressEdit()) {
        address->setFocus();
        address->selectAll();
    }
    return false;
}

void CLangChoiceRegPage::Apply()
{
    DSetupMultiLanguage* setup = MultiLanguageSetup();
    DProject* project = GetProject();
    // An unchanged register returns early, so the project is not marked as modified for nothing.
    if (!setup || !project || setup->m_io.IsEqual(*m_register))
        return;
    setup->m_io.Assign(*m_register);
    project->SetModified(true);
}

// ---- CLangInformationPage

CLangInformationPage::CLangInformationPage(MultiLangSheet& sheet) : CWizPage(sheet, "Information")
{
    DialogBuilder b(*this);
    b.Group("Help");
    for (const char* line : {"Right click on a language to:", "- Create new languages.", "- Delete the language",
                             "- Change character set", "- Rename the language"})
        b.Label(line);
    b.EndGroup();
    m_finishLine = b.Label("If the following information is correct, click \"Finish\" to save settings.",
                           IDC_FINISH_LINE);
    m_summaryGroup = b.Group("Summary", IDC_SUMMARY_GROUP);
    m_summaryEdit = DialogBuilder::Make<QPlainTextEdit>(*this, IDC_SUMMARY);
    m_summaryEdit->setReadOnly(true);
    b.Place(m_summaryEdit);
    b.EndGroup();
}

std::string CLangInformationPage::BuildSummary() const
{
    MultiLangSheet& sheet = GetSheet();
    // The summary opens with the count, the label and the register's description, if there is a
    // register page. One block per language page follows, with name, character set and system
    // language.
    std::string text = std::to_string(sheet.GetLanguageCount()) + " " + LoadResString(kStringApplicationLanguages);
    if (CLangChoiceRegPage* registerPage = sheet.GetRegisterPage())
        text += registerPage->GetDescription();
    text += std::string(kLineEnd) + kLineEnd;
    // The sheet ends the walk by returning null for the position after its last language page.
    for (int position = 0; const CNewLanguage* page = sheet.GetLanguagePage(position); ++position) {
        text += page->GetName() + kLineEnd;
        text += LoadResString(kStringCharacterSet) + ": " + page->GetCharSetText() + kLineEnd;
        text += LoadResString(kStringSystemLanguage) + ": ";
        // For a user-defined language the text names the one it is copied from, as in "System
        // language: User defined copied from" and then the name.
        if (page->IsUserDefined())
            text += LoadResString(kStringUserDefined) + " " + LoadResString(kStringCopiedFrom) + " ";
        text += page->GetSystemLanguageText() + kLineEnd + kLineEnd;
    }
    return text;
}

void CLangInformationPage::OnSetActive()
{
    // Outside the wizard there is nothing to finish, so only the help lines remain and no summary
    // is built.
    if (!GetSheet().IsWizard()) {
        m_finishLine->hide();
        m_summaryGroup->hide();
        return;
    }
    // Built anew at every activation, since the user may have gone back and changed other pages.
    m_summary = BuildSummary();
    // The edit shows each of the summary's line ends as one line break.
    QString shown = ToQt(m_summary);
    // Only the shown text is changed; m_summary keeps its own line ends.
    shown.replace(QStringLiteral("\r\r\n"), QStringLiteral("\n"));
    m_summaryEdit->setPlainText(shown);
}
