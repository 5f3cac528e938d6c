#pragma once

#include "uikit/IOFieldBinder.h"

#include <QWizardPage>

#include <memory>
#include <string>

class CZAVEditOem;
class DIOValue;
class DTextLibraryTable;
class MultiLangSheet;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// A page of the multi-language sheet. The sheet activates it (Activate), checks it when it is
// left and at Finish (Leave, Validate) and, at Finish, applies it (Apply). A page "has a window"
// once it was first shown: only then are its controls read.
class CWizPage : public QWizardPage
{
public:
    CWizPage(MultiLangSheet& sheet, std::string title);

    MultiLangSheet& GetSheet() const { return m_sheet; }
    const std::string& GetTitle() const { return m_title; }
    bool IsCreated() const { return m_created; }
    // On every activation: the first one initialises the page.
    void Activate();

    // Takes the controls' entries without judging them (the sheet moving past the page).
    virtual void SaveEntries() {}
    // The page's entries are acceptable; refusals show their message.
    virtual bool Validate() { return true; }
    // Leaving the page (either way) or passing it at Finish: its check, then what its entries
    // decide for the sheet.
    virtual bool Leave() { return Validate(); }
    // Stores the page's entries in the project (at Finish, after every page passed its check).
    virtual void Apply() {}
    // Whether the user may leave the page or finish from it.
    virtual bool CanGoOn() const { return true; }
    bool isComplete() const override { return CanGoOn(); }

protected:
    virtual void OnInitDialog() {}
    virtual void OnSetActive() {}
    // The page's CanGoOn changed.
    void StateChanged();

private:
    MultiLangSheet& m_sheet;
    std::string m_title;
    bool m_created = false;
};

// "Which language do you wish to copy to create the new language(s)?"
class CNewLangCopyFrom final : public CWizPage
{
public:
    enum : int { IDC_LANGUAGE = 1551 };

    explicit CNewLangCopyFrom(MultiLangSheet& sheet);
    // The chosen user language; null when the project has none.
    DTextLibraryTable* GetSelectedLanguage() const;

private:
    QComboBox* m_languages;
};

// How many languages to add: 1 up to the ten a project may have.
class CLangNumLanguages final : public CWizPage
{
public:
    enum : int { IDC_COUNT = 1543 };

    explicit CLangNumLanguages(MultiLangSheet& sheet);
    int GetMaximum() const;
    int GetCount() const;
    bool Validate() override;
    // The new-language pages follow the count.
    bool Leave() override;
    void Apply() override;

private:
    QSpinBox* m_number;
};

// One new language: its name, character set and system language, built in or a user-defined one
// copied from another system language.
class CNewLanguage final : public CWizPage
{
public:
    enum : int {
        IDC_CHARSET = 1060, IDC_SYSTEM_LANGUAGE = 1004, IDC_USER_DEFINED = 1420, IDC_NAME = 1425,
        IDC_BUILT_IN = 1545, IDC_COPY_FROM = 1547, IDC_NOTE = 1550, IDC_GET = 758,
    };

    // title and the default name: "Language <number>".
    CNewLanguage(MultiLangSheet& sheet, int number);

    // The source's character set and system language, once until ResetDefaults.
    void InitDefaults();
    void ResetDefaults();
    // Refills the system-language list for the kind and enables what goes with it.
    void UpdateSystemLanguageControls();
    void OnKind(bool userDefined);
    void OnGet();

    void SaveEntries() override;
    bool Validate() override;
    void Apply() override;
    bool CanGoOn() const override;

    const std::string& GetName() const { return m_name; }
    const std::string& GetCharSetText() const { return m_charSetText; }
    const std::string& GetSystemLanguageText() const { return m_systemText; }
    bool IsUserDefined() const { return m_userDefined; }
    DTextLibraryTable* GetSource() const { return m_source; }
    // The user-language index of the language Apply made; -1 before, or when none was made.
    int GetMadeIndex() const { return m_madeIndex; }

protected:
    void OnSetActive() override;

private:
    void CreateLanguage();

    CZAVEditOem* m_nameEdit;
    QComboBox* m_charSets;
    QRadioButton* m_builtInButton;
    QRadioButton* m_userDefinedButton;
    QGroupBox* m_copyGroup;
    QComboBox* m_systemLanguages;
    QPushButton* m_get;
    QLabel* m_note;

    std::string m_name;
    std::string m_charSetText;
    std::string m_systemText;  // the entry chosen last; empty: the source's
    bool m_userDefined = false;
    DTextLibraryTable* m_source = nullptr;  // the project's table
    int m_sourceCommand = 0;                // the source's system language as a menu command
    bool m_defaultsTaken = false;
    int m_madeIndex = -1;
};

// The controller register through which the terminal chooses the language at runtime.
class CLangChoiceRegPage final : public CWizPage
{
public:
    enum : int { IDC_ADDRESS = 338, IDC_BROWSE = 339, IDC_IO_NAME = 1034 };

    explicit CLangChoiceRegPage(MultiLangSheet& sheet);
    ~CLangChoiceRegPage() override;

    // The entry as the summary describes it: " (I/O: <address>[, <name>])", empty without one.
    std::string GetDescription();
    void SaveEntries() override;
    bool Validate() override;
    void Apply() override;

protected:
    void OnInitDialog() override;

private:
    std::unique_ptr<DIOValue> m_register;  // a copy of the setup's, stored at Finish
    IOFieldBinder m_binder;
};

// What right-clicking in the language tree offers, and in wizard form the summary of the sheet.
class CLangInformationPage final : public CWizPage
{
public:
    enum : int { IDC_SUMMARY = 1001, IDC_SUMMARY_GROUP = 1548, IDC_FINISH_LINE = 1549 };

    explicit CLangInformationPage(MultiLangSheet& sheet);
    // The summary of the sheet's entries; lines end with "\r\r\n".
    std::string BuildSummary() const;
    const std::string& GetSummary() const { return m_summary; }

protected:
    void OnSetActive() override;

private:
    QLabel* m_finishLine;
    QGroupBox* m_summaryGroup;
    QPlainTextEdit* m_summaryEdit;
    std::string m_summary;
};
