/*
 * Moves email recipients between a chosen and a predefined list while keeping their numbers in a
 * separate comma list. Fill builds both views from that list; Add and Remove then change the views
 * and the list together, so the two must stay in step. The caller's string is held by reference
 * and must outlive the dialog, but it is written only in accept.
 */
#include "dialogs/items/CChooseEmail.h"

#include "model/DSetupNetServices.h"
#include "platform/UserInteraction.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CChooseEmail::CChooseEmail(std::string& recipients, QWidget* parent)
    : QDialog(parent), m_callerText(recipients), m_list(recipients), m_smtp(FindSmtpClient())
{
    setWindowTitle(QStringLiteral("Choose email recipients:"));
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QGridLayout;
    layout->addLayout(lists);
    m_chosen = DialogBuilder::Make<CQMListCtrl>(*this, IDC_CHOSEN);
    m_predefined = DialogBuilder::Make<CQMListCtrl>(*this, IDC_PREDEFINED);
    auto* buttons = new QVBoxLayout;
    QPushButton* add = DialogBuilder::MakeButton(*this, IDC_ADD, "<< &Add");
    QPushButton* remove = DialogBuilder::MakeButton(*this, IDC_REMOVE, "&Remove >>");
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    lists->addWidget(new QLabel(QStringLiteral("Chosen Recipients:"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Predefined Recipients:"), this), 0, 2);
    lists->addWidget(m_chosen, 1, 0);
    lists->addLayout(buttons, 1, 1);
    lists->addWidget(m_predefined, 1, 2);
    for (CQMListCtrl* list : {m_chosen, m_predefined}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->InsertColumn(0, "Index", 38);
        list->InsertColumn(1, "Email Addresses", 120);
        list->setMinimumWidth(180);
    }
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    QPushButton* ok = DialogBuilder::MakeButton(*this, IDOK, "OK");
    ok->setDefault(true);
    okRow->addWidget(ok);
    okRow->addWidget(DialogBuilder::MakeButton(*this, IDCANCEL, "Cancel"));
    layout->addLayout(okRow);

    connect(add, &QPushButton::clicked, this, &CChooseEmail::Add);
    connect(remove, &QPushButton::clicked, this, &CChooseEmail::Remove);
    connect(m_predefined, &CQMListCtrl::rowDoubleClicked, this, &CChooseEmail::Add);
    connect(m_chosen, &CQMListCtrl::rowDoubleClicked, this, &CChooseEmail::Remove);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Control<QPushButton>(*this, IDCANCEL), &QPushButton::clicked, this, &QDialog::reject);
    Fill();
}

void CChooseEmail::InsertRow(CQMListCtrl& list, int row, const EmailRecipient& recipient)
{
    // InsertItem returns the row to use for the other column and the data. The number stored as
    // item data lets Add and Remove identify the entry without parsing shown text.
    row = list.InsertItem(row, std::to_string(recipient.number));
    list.SetItemText(row, 1, recipient.text);
    list.SetItemData(row, std::uint32_t(recipient.number));
}

void CChooseEmail::Fill()
{
    m_predefined->DeleteAllItems();
    m_chosen->DeleteAllItems();
    // Resolves the current numbers into the two groups, so calling this again shows the state of
    // m_list and not that of the views.
    const EmailRecipients recipients = ResolveEmailRecipients(m_list, m_smtp);
    for (const EmailRecipient& recipient : recipients.chosen)
        InsertRow(*m_chosen, m_chosen->GetItemCount(), recipient);
    for (const EmailRecipient& recipient : recipients.free)
        InsertRow(*m_predefined, m_predefined->GetItemCount(), recipient);
}

void CChooseEmail::Add()
{
    std::vector<int> selected = m_predefined->GetSelectedItems(m_predefined->GetItemCount());
    if (selected.empty())
        return;
    // The limit applies to the whole selection before anything moves: 5 chosen plus 3 selected
    // makes 8 and passes, while 6 plus 3 makes 9 and moves none.
    if (m_chosen->GetItemCount() + int(selected.size()) > kMaxChosen) {
        ShowMessage("Max 8 addresses", {}, MessageIcon::Exclamation);
        return;
    }
    std::sort(selected.begin(), selected.end());
    // Goes from the highest row down, so a deletion does not shift rows still to come. With rows 1
    // and 3 selected, 3 moves first and 1 is then inserted above it, which keeps their order.
    for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
        const EmailRecipient recipient{int(m_predefined->GetItemData(*row)), m_predefined->GetItemText(*row, 1)};
        m_predefined->DeleteItem(*row);
        InsertRow(*m_chosen, 0, recipient);
        m_list.push_back(std::to_string(recipient.number));
    }
    m_changed = true;
}

void CChooseEmail::Remove()
{
    std::vector<int> selected = m_chosen->GetSelectedItems(m_chosen->GetItemCount());
    if (selected.empty())
        return;
    std::sort(selected.begin(), selected.end());
    for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
        // Copied before the row is deleted, because the number and text are read from that row.
        const EmailRecipient recipient{int(m_chosen->GetItemData(*row)), m_chosen->GetItemText(*row, 1)};
        m_chosen->DeleteItem(*row);
        m_changed = true;
        if (recipient.text == kIllegalRecipient) {
            // What is not a number cannot be removed alone: every recipient goes.
            m_list.clear();
            // Rebuilding both views makes the remaining selected row numbers meaningless, so the
            // loop has to end here.
            Fill();
            return;
        }
        m_list.Remove(std::to_string(recipient.number));
        // An entry numbered 0 leaves the chosen view without being put among the predefined ones.
        if (recipient.number != 0)
            InsertRow(*m_predefined, 0, recipient);
    }
}

void CChooseEmail::accept()
{
    m_callerText = m_list.GetText();
    QDialog::accept();
}
