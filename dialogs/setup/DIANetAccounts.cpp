/*
 * Edits the network accounts directly in the project's list, with no working copy in between.
 * Selecting a row sets m_current, the account that Update and Delete act on, and fills the name,
 * password and rights controls from it. Append and Update gather those controls into a separate
 * candidate, which has to pass the model's check and the test for a duplicate name before the list
 * is touched. After a change each action marks the document, rebuilds the rows and calls
 * ShowSelection, because rebuilding alone leaves m_current as it was.
 */
#include "dialogs/setup/DIANetAccounts.h"

#include "adapters/setup/TOSetupNet.h"
#include "core/Validation.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "model/ProjectAccessors.h"
#include "platform/UserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/ValidationReport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// Indexed by the number of the right, so the order has to match the model's m_rights.
constexpr const char* kRightLabels[DSetupNetAccount::kRightCount] = {"Serial connect", "Access terminal controller",
                                                                      "FTP Write", "FTP Access"};
constexpr const char* kNameTaken = "An account with that name already exists";

// Strips blanks and tabs at both ends; a text of nothing else gives an empty string. In "  ab "
// the first kept character is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters are taken.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::unique_ptr<DIANetAccounts> DIANetAccounts::Create(QWidget* parent)
{
    DSetup* setup = GetProjectSetup();
    return setup ? std::unique_ptr<DIANetAccounts>(new DIANetAccounts(setup->GetNetAccounts(), parent)) : nullptr;
}

DIANetAccounts::DIANetAccounts(DSetupNetAccounts& accounts, QWidget* parent)
    : CDiaGeneral(parent), m_accounts(accounts)
{
    setWindowTitle(QStringLiteral("Accounts"));
    m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_ACCOUNTS);
    m_rights = DialogBuilder::Make<QListWidget>(*this, IDC_RIGHTS);
    m_name = DialogBuilder::Make<QLineEdit>(*this, IDC_NAME);
    m_password = DialogBuilder::Make<QLineEdit>(*this, IDC_PASSWORD);
    m_password->setEchoMode(QLineEdit::Password);
    m_showPassword = DialogBuilder::Make<QCheckBox>(*this, IDC_SHOW_PASSWORD);
    m_showPassword->setText(QStringLiteral("Show"));
    connect(m_showPassword, &QCheckBox::toggled, this, [this](bool shown) {
        m_password->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Account name"), this), 0, 0);
    fields->addWidget(m_name, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Password"), this), 1, 0);
    fields->addWidget(m_password, 1, 1);
    fields->addWidget(m_showPassword, 1, 2);
    auto* group = new QGroupBox(QStringLiteral("Accessrights"), this);
    (new QVBoxLayout(group))->addWidget(m_rights);

    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addWidget(group);
    auto* buttons = new QHBoxLayout;
    const struct { int id; const char* caption; bool (DIANetAccounts::*action)(); } kButtons[] = {
        {IDC_UPDATE, "&Update", &DIANetAccounts::Update},
        {IDC_APPEND, "&Append", &DIANetAccounts::Append},
        {IDC_DELETE, "&Delete", &DIANetAccounts::Delete},
    };
    for (const auto& b : kButtons) {
        QPushButton* button = DialogBuilder::MakeButton(*this, b.id, b.caption);
        // In a dialog Enter can press an auto-default button, and these three act on the project
        // at once.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, action = b.action] { (this->*action)(); });
        buttons->addWidget(button);
    }
    QPushButton* exit = DialogBuilder::MakeButton(*this, IDOK, "E&xit");
    connect(exit, &QPushButton::clicked, this, &DIANetAccounts::accept);
    buttons->addWidget(exit);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(right, 1);
    // Code that selects a row itself calls ShowSelection afterwards instead of relying on this
    // signal.
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { ShowSelection(); });
}

DIANetAccounts::~DIANetAccounts() = default;

void DIANetAccounts::OnPostInit()
{
    m_list->InsertColumn(0, "Accounts", 135);
    // A default account tells which rights the model offers: those for which GetAccessRight
    // returns false get no row.
    DSetupNetAccount fresh;
    for (int i = 0; i < DSetupNetAccount::kRightCount; ++i) {
        bool value = false;
        if (!fresh.GetAccessRight(i, &value))
            continue;
        auto* item = new QListWidgetItem(QString::fromLatin1(kRightLabels[i]), m_rights);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Rows and rights stop matching once a right is left out, so the item carries its right's
        // number: without right 1, right 2 sits in row 1.
        item->setData(Qt::UserRole, i);
        item->setCheckState(value ? Qt::Checked : Qt::Unchecked);
    }
    // No row is selected at first, so the controls show a default account and Update would append.
    FillList({});
    ShowSelection();
}

// Rebuilds the rows in the order of std::string comparison, which puts "Zoe" before "adam", and
// selects the row named by the argument, or none without a match. Callers follow it with
// ShowSelection to bring m_current into line.
void DIANetAccounts::FillList(const std::string& select)
{
    std::vector<std::string> names;
    for (const auto& child : m_accounts.Children())
        if (const auto* account = dynamic_cast<const DSetupNetAccount*>(child.get()))
            names.push_back(account->m_username.GetText());
    std::sort(names.begin(), names.end());
    // Holds until the function returns, so that no selection signal can run ShowSelection while
    // the rows are incomplete.
    const QSignalBlocker block(m_list);
    m_list->DeleteAllItems();
    int selected = -1;
    for (const std::string& name : names) {
        const int row = m_list->InsertItem(m_list->GetItemCount(), name);
        if (name == select && selected < 0)
            selected = row;
    }
    m_list->SelectItem(selected);
}

void DIANetAccounts::ShowSelection()
{
    const int row = m_list->GetSingleSelection();
    // A row holds only the name, and the account is looked up by it; this is why two accounts must
    // not share a name.
    m_current = row >= 0 ? m_accounts.FindAccount(m_list->GetItemText(row, 0)) : nullptr;
    DSetupNetAccount fresh;
    const DSetupNetAccount& shown = m_current ? *m_current : fresh;
    m_name->setText(ToQt(shown.m_username.GetText()));
    m_password->setText(ToQt(shown.m_password.GetText()));
    for (int i = 0; i < m_rights->count(); ++i) {
        QListWidgetItem* item = m_rights->item(i);
        bool value = false;
        if (shown.GetAccessRight(item->data(Qt::UserRole).toInt(), &value))
            item->setCheckState(value ? Qt::Checked : Qt::Unchecked);
    }
    // Filling the controls is not an edit by the user, so the flag is cleared after the last of
    // them is set.
    SetModified(false);
}

std::unique_ptr<DSetupNetAccount> DIANetAccounts::ReadCandidate()
{
    auto candidate = std::make_unique<DSetupNetAccount>();
    candidate->m_username.SetText(Trimmed(FromQt(m_name->text())));
    // Only the name is trimmed; blanks in a password count.
    candidate->m_password.SetText(FromQt(m_password->text()));
    for (int i = 0; i < m_rights->count(); ++i) {
        const QListWidgetItem* item = m_rights->item(i);
        candidate->SetAccessRight(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked ? 1 : 0);
    }
    // A right the model does not offer keeps the value of the account it replaces.
    if (m_current)
        for (int i = 0; i < DSetupNetAccount::kRightCount; ++i)
            if (!candidate->GetAccessRight(i, nullptr))
                candidate->m_rights[std::size_t(i)].SetValue(m_current->m_rights[std::size_t(i)].GetValue());
    auto* adapter = dynamic_cast<TOSetupNetAccount*>(GetCurrentAdapter(AdapterKind::SetupNetAccount));
    DDataField* failing = nullptr;
    if (adapter && !GetValidationText(adapter->ValidateObject(*candidate, failing))) {
        // The failing pointer refers to a field of the candidate. Anything but the password, null
        // included, is reported at the name.
        ReportValidationFailure(failing == &candidate->m_password ? m_password : m_name);
        return nullptr;
    }
    return candidate;
}

// An account may keep its own name: with accounts "a" and "b", saving "a" as "a" passes, while
// renaming it to "b" is refused.
bool DIANetAccounts::NameTakenByAnother(const std::string& name) const
{
    const DSetupNetAccount* holder = m_accounts.FindAccount(name);
    return holder && holder != m_current;
}

void DIANetAccounts::Changed()
{
    m_accounts.SetModified(true);
    Host().SetActiveDocumentModified(true);
}

bool DIANetAccounts::Append()
{
    auto candidate = ReadCandidate();
    if (!candidate)
        return false;
    // Taken now because the candidate is moved into the list below, while FillList still needs the
    // name.
    const std::string name = candidate->m_username.GetText();
    if (m_accounts.FindAccount(name)) {
        ShowMessage(kNameTaken, {}, MessageIcon::None);
        return false;
    }
    if (!m_accounts.AddTail(std::move(candidate)))
        return false;
    Changed();
    FillList(name);
    ShowSelection();
    return true;
}

bool DIANetAccounts::Update()
{
    if (!m_current)
        return Append();
    auto candidate = ReadCandidate();
    if (!candidate)
        return false;
    const std::string name = candidate->m_username.GetText();
    if (NameTakenByAnother(name)) {
        ShowMessage(kNameTaken, {}, MessageIcon::None);
        return false;
    }
    // The existing account is overwritten rather than replaced, so it keeps its place in the list
    // and m_current stays valid.
    m_current->CopyFrom(*candidate);
    Changed();
    // The name may have changed, and with it the row, so the rows are sorted again and the new
    // name is selected.
    FillList(name);
    ShowSelection();
    return true;
}

bool DIANetAccounts::Delete()
{
    if (!m_current)
        return false;
    if (ShowMessage("Selected account will be deleted. Proceed?", "Delete", MessageIcon::Exclamation,
                    MessageButtons::YesNo, MessageResult::No) != MessageResult::Yes)
        return false;
    // Noted before the rows are rebuilt, which loses the selection.
    const int row = m_list->GetSingleSelection();
    DContainer::Position position = m_accounts.Find(m_current);
    if (!position || !m_accounts.DeleteAt(position))
        return false;
    // The list owned the account, so the pointer must not outlive the deletion.
    m_current = nullptr;
    Changed();
    FillList({});
    // The account that moves up into the freed row is selected, or the last one. With four rows,
    // deleting row 1 selects min(1, 2) = 1, and deleting row 3 selects min(3, 2) = 2. An emptied
    // list has no selection.
    if (m_list->GetItemCount() > 0)
        m_list->SelectItem(std::min(row, m_list->GetItemCount() - 1));
    ShowSelection();
    return true;
}
