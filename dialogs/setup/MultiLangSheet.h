#pragma once

#include <QWizard>

#include <array>
#include <functional>
#include <vector>

class CLangChoiceRegPage;
class CLangInformationPage;
class CLangNumLanguages;
class CNewLangCopyFrom;
class CNewLanguage;
class CWizPage;
class DTextLibraryTable;

// The multi-language sheet, in two forms.
//
// Wizard form, adding application languages to the current project:
//     MultiLangSheet sheet(true, parent);
//     if (sheet.exec() == MultiLangSheet::kWizardFinish) ...  // languages made: open the setup
// Pages: [copy-from, when the project has languages], count, one page per new language, the
// language control register, information. Finish is offered on every page: it checks every page
// (the new names against the project and against each other) and creates nothing unless all pass;
// a failing page becomes the active one. Cancel changes nothing in the project.
//
// Property form ("Multi language"), editing the language control register of a project that has
// languages: the register and information pages only.
//     MultiLangSheet sheet(false, parent);
//     if (sheet.exec() == QDialog::Accepted) ...              // the register was stored
//
// The project is the current one (GetProject); it must stay open while the sheet runs.
class MultiLangSheet final : public QWizard
{
public:
    // What exec() answers after Finish in wizard form.
    static constexpr int kWizardFinish = 12325;
    // User languages a project may have.
    static constexpr int kMaxLanguages = 10;

    MultiLangSheet(bool wizard, QWidget* parent = nullptr);
    ~MultiLangSheet() override;

    bool IsWizard() const { return m_wizard; }
    // The number of user languages the project has.
    int GetExistingLanguageCount() const { return m_existing; }
    // Puts count new-language pages in the sheet, before the register page. A page taken out is
    // kept with its entries and comes back when the count grows again.
    void SetLanguageCount(int count);
    int GetLanguageCount() const { return m_languagePages; }
    // The new-language page at a position (0 first) in the sheet; null beyond the count.
    CNewLanguage* GetLanguagePage(int position) const;
    // Every new-language page in the sheet takes the defaults of the (new) source again.
    void ResetLanguageDefaults();
    // The language the new ones copy: the copy-from page's choice, else the current user language;
    // null for a project without languages.
    DTextLibraryTable* GetSourceLanguage() const;

    CNewLangCopyFrom* GetCopyFromPage() const { return m_copyFrom; }
    CLangNumLanguages* GetCountPage() const { return m_count; }
    CLangChoiceRegPage* GetRegisterPage() const { return m_register; }
    CLangInformationPage* GetInformationPage() const { return m_information; }
    // The pages now in the sheet, in order.
    std::vector<CWizPage*> Pages() const;
    CWizPage* GetActivePage() const;
    // Moves to a page of the sheet without checking the pages passed on the way.
    void SetActivePage(CWizPage* page);

    // Finish (OK in property form): every page's check in order, then every page's Apply. False,
    // with the failing page active, when a check fails; nothing is applied then.
    bool Finish();
    // Follows the active page's state: Back, Next and Finish are off while it cannot go on.
    void UpdateButtons();

    // What the program provides: "&Get" fetches the terminal's built-in system languages into the
    // project (the language transfer); after the sheet the main window refills its language box.
    struct Shell
    {
        std::function<void(QWidget* parent)> getBuiltInLanguages;
        std::function<void()> sheetClosed;
    };
    // Installs the shell and returns the one it replaces; without one "&Get" is disabled.
    static Shell SetShell(Shell shell);
    static bool CanGetBuiltInLanguages();
    static void GetBuiltInLanguages(QWidget* parent);

    void accept() override;
    bool validateCurrentPage() override;

private:
    // Page ids: their order is the sheet's order.
    enum : int { kCopyFromId = 0, kCountId = 1, kFirstLanguageId = 10, kRegisterId = 30, kInformationId = 31 };

    void OnCurrentIdChanged(int id);
    void OnBack();

    bool m_wizard;
    int m_existing = 0;
    CNewLangCopyFrom* m_copyFrom = nullptr;  // the pages are the wizard's children,
    CLangNumLanguages* m_count = nullptr;    // in the sheet or not
    CLangChoiceRegPage* m_register = nullptr;
    CLangInformationPage* m_information = nullptr;
    std::array<CNewLanguage*, kMaxLanguages> m_slots{};  // made on first use, kept when taken out
    int m_languagePages = 0;
    bool m_moving = false;     // SetActivePage passes pages unchecked
    bool m_finishing = false;  // Finish has checked and applied: closing needs no further check
};
