#include "dialogs/setup/MultiLangSheet.h"

#include "core/StringTable.h"
#include "dialogs/setup/MultiLangPages.h"
#include "model/ProjectTextIndex.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/QtText.h"

#include <QAbstractButton>

#include <algorithm>

namespace {

constexpr unsigned kStringSheetTitle = 21085;  // "Multi language"
constexpr unsigned kStringPagePrefix = 947;    // "Multi language setup: "

MultiLangSheet::Shell& InstalledShell()
{
    static MultiLangSheet::Shell shell;
    return shell;
}

} // namespace

MultiLangSheet::MultiLangSheet(bool wizard, QWidget* parent) : QWizard(parent), m_wizard(wizard)
{
    if (DProject* project = GetProject())
        m_existing = project->GetTextTableCount();
    setWizardStyle(ClassicStyle);
    // The pages keep their entries when the user goes back; Finish is offered on every page.
    setOption(IndependentPages);
    setOption(HaveNextButtonOnLastPage);
    if (wizard) {
        if (m_existing > 0) {
            m_copyFrom = new CNewLangCopyFrom(*this);
            setPage(kCopyFromId, m_copyFrom);
        }
        m_count = new CLangNumLanguages(*this);
        setPage(kCountId, m_count);
    } else {
        setWindowTitle(ToQt(LoadResString(kStringSheetTitle)));
        setButtonText(FinishButton, QStringLiteral("OK"));
    }
    m_register = new CLangChoiceRegPage(*this);
    setPage(kRegisterId, m_register);
    m_information = new CLangInformationPage(*this);
    setPage(kInformationId, m_information);

    // Room for the longest page (the new language's note wraps onto two lines).
    resize(sizeHint().expandedTo(QSize(560, 480)));
    connect(this, &QWizard::currentIdChanged, this, &MultiLangSheet::OnCurrentIdChanged);
    // Back checks the page it leaves, as Next does.
    QAbstractButton* back = button(BackButton);
    disconnect(back, nullptr, this, nullptr);
    connect(back, &QAbstractButton::clicked, this, &MultiLangSheet::OnBack);
}

MultiLangSheet::~MultiLangSheet()
{
    if (InstalledShell().sheetClosed)
        InstalledShell().sheetClosed();
}

void MultiLangSheet::SetLanguageCount(int count)
{
    count = std::clamp(count, 0, kMaxLanguages);
    while (m_languagePages < count) {
        CNewLanguage*& slot = m_slots[std::size_t(m_languagePages)];
        if (!slot)
            slot = new CNewLanguage(*this, m_existing + m_languagePages + 1);
        setPage(kFirstLanguageId + m_languagePages, slot);
        ++m_languagePages;
    }
    while (m_languagePages > count) {
        --m_languagePages;
        removePage(kFirstLanguageId + m_languagePages);
        // Kept (and owned) by the sheet until the count grows again.
        CNewLanguage* kept = m_slots[std::size_t(m_languagePages)];
        kept->hide();
        kept->setParent(this);
    }
}

CNewLanguage* MultiLangSheet::GetLanguagePage(int position) const
{
    return position >= 0 && position < m_languagePages ? m_slots[std::size_t(position)] : nullptr;
}

void MultiLangSheet::ResetLanguageDefaults()
{
    for (int position = 0; position < m_languagePages; ++position)
        m_slots[std::size_t(position)]->ResetDefaults();
}

DTextLibraryTable* MultiLangSheet::GetSourceLanguage() const
{
    if (m_copyFrom)
        return m_copyFrom->GetSelectedLanguage();
    DProject* project = GetProject();
    return project ? project->BuiltTextIndex().GetCurrentTextTable() : nullptr;
}

std::vector<CWizPage*> MultiLangSheet::Pages() const
{
    std::vector<CWizPage*> pages;
    for (int id : pageIds())
        if (auto* wizPage = dynamic_cast<CWizPage*>(page(id)))
            pages.push_back(wizPage);
    return pages;
}

CWizPage* MultiLangSheet::GetActivePage() const
{
    return dynamic_cast<CWizPage*>(currentPage());
}

void MultiLangSheet::SetActivePage(CWizPage* target)
{
    const QList<int> ids = pageIds();
    const auto found = std::find_if(ids.begin(), ids.end(), [&](int id) { return page(id) == target; });
    if (found == ids.end())
        return;
    const bool wasMoving = m_moving;
    m_moving = true;
    // The sheet's own steps: back along the pages visited, forward in page order.
    for (int steps = 0; currentId() != *found && steps < 2 * int(ids.size()); ++steps) {
        const int before = currentId();
        if (CWizPage* leaving = GetActivePage())
            leaving->SaveEntries();
        if (before < *found)
            next();
        else
            back();
        if (currentId() == before)
            break;
    }
    m_moving = wasMoving;
}

bool MultiLangSheet::Finish()
{
    // Every page is checked before anything is stored: a language is created only when every new
    // name passed. Leaving the count page may put new-language pages in; they are checked too.
    for (std::size_t position = 0;; ++position) {
        const std::vector<CWizPage*> pages = Pages();
        if (position >= pages.size())
            break;
        CWizPage* page = pages[position];
        if (!page->CanGoOn() || !page->Leave()) {
            SetActivePage(page);
            return false;
        }
    }
    for (CWizPage* page : Pages())
        page->Apply();
    // Each language made became the current one in turn; the wizard ends in the first it made, as
    // the language box then shows.
    for (int position = 0; position < m_languagePages; ++position)
        if (const int made = m_slots[std::size_t(position)]->GetMadeIndex(); made >= 0) {
            if (DProject* project = GetProject())
                project->SelectTextTable(made, true);
            break;
        }
    return true;
}

void MultiLangSheet::UpdateButtons()
{
    CWizPage* page = GetActivePage();
    if (!page || page->CanGoOn())
        return;
    for (WizardButton which : {BackButton, NextButton, FinishButton})
        button(which)->setEnabled(false);
}

MultiLangSheet::Shell MultiLangSheet::SetShell(Shell shell)
{
    std::swap(InstalledShell(), shell);
    return shell;
}

bool MultiLangSheet::CanGetBuiltInLanguages()
{
    return bool(InstalledShell().getBuiltInLanguages);
}

void MultiLangSheet::GetBuiltInLanguages(QWidget* parent)
{
    if (InstalledShell().getBuiltInLanguages)
        InstalledShell().getBuiltInLanguages(parent);
}

void MultiLangSheet::accept()
{
    if (!Finish())
        return;
    m_finishing = true;
    QWizard::done(m_wizard ? kWizardFinish : int(Accepted));
}

bool MultiLangSheet::validateCurrentPage()
{
    if (m_moving || m_finishing)
        return true;
    CWizPage* page = GetActivePage();
    return !page || (page->CanGoOn() && page->Leave());
}

void MultiLangSheet::OnCurrentIdChanged(int id)
{
    if (auto* wizPage = dynamic_cast<CWizPage*>(page(id))) {
        wizPage->Activate();
        if (m_wizard)
            setWindowTitle(ToQt(LoadResString(kStringPagePrefix) + wizPage->GetTitle()));
    }
    UpdateButtons();
}

void MultiLangSheet::OnBack()
{
    if (validateCurrentPage())
        back();
}
