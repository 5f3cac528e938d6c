#pragma once

#include "uikit/CDiaGeneral.h"

#include <memory>

class CQMListCtrl;
class DSetupNetAccount;
class DSetupNetAccounts;
class QCheckBox;
class QLineEdit;
class QListWidget;

// "Accounts": the terminal's network accounts, edited in the project's own list. "&Append",
// "&Update" and "&Delete" act at once (and mark the document modified); "E&xit" only closes.
class DIANetAccounts final : public CDiaGeneral
{
    Q_OBJECT
public:
    enum : int {
        IDC_ACCOUNTS = 984, IDC_PASSWORD = 1068, IDC_APPEND = 1116, IDC_UPDATE = 1117, IDC_DELETE = 1118,
        IDC_NAME = 1119, IDC_RIGHTS = 1121, IDC_SHOW_PASSWORD = 1122
    };

    // The dialog on the project's accounts; null without a setup.
    static std::unique_ptr<DIANetAccounts> Create(QWidget* parent = nullptr);
    ~DIANetAccounts() override;

    bool Append();
    bool Update();
    bool Delete();

protected:
    void OnPostInit() override;
    // "E&xit" stores nothing: every change is in the project already.
    bool MarksDocumentModified() const override { return false; }

private:
    DIANetAccounts(DSetupNetAccounts& accounts, QWidget* parent);
    void FillList(const std::string& select);
    void ShowSelection();
    // The entries as a new account, checked by the model; null (with the message shown) when refused.
    std::unique_ptr<DSetupNetAccount> ReadCandidate();
    bool NameTakenByAnother(const std::string& name) const;
    void Changed();

    DSetupNetAccounts& m_accounts;
    DSetupNetAccount* m_current = nullptr;  // the selected account, owned by the list
    CQMListCtrl* m_list;
    QListWidget* m_rights;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QCheckBox* m_showPassword;
};
