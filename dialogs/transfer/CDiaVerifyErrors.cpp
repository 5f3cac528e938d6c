/*
 * Lists the differences a verify found in two columns and lets the user copy rows as text. The
 * constructor builds the widgets and walks the point list once; after that the dialog works from
 * the texts in its list control alone. OnCopy takes the selected rows from SelectedText and puts
 * them on the clipboard, while Exit closes the dialog through reject.
 */
#include "dialogs/transfer/CDiaVerifyErrors.h"

#include "core/StringTable.h"
#include "core/VerifyList.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/WaitCursor.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr unsigned kIdsErrorDescription = 680, kIdsObject = 681, kIdsTitle = 33124;
constexpr int kListWidth = 520;

} // namespace

CDiaVerifyErrors::CDiaVerifyErrors(const CVerifyPointList& list, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ToQt(LoadResString(kIdsTitle)));
    auto* layout = new QVBoxLayout(this);
    m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_LIST);
    m_list->setMinimumWidth(kListWidth);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    QPushButton* copy = DialogBuilder::MakeButton(*this, IDC_COPY, "&Copy selected to clipboard");
    QPushButton* exit = DialogBuilder::MakeButton(*this, IDC_EXIT, "E&xit");
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, &CDiaVerifyErrors::OnCopy);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    // Two equal columns share the list's minimum width less 20 pixels: (520 - 20) / 2 gives 250
    // each.
    const int width = std::max(kListWidth - 20, 0) / 2;
    m_list->InsertColumn(0, LoadResString(kIdsObject), width);
    m_list->InsertColumn(1, LoadResString(kIdsErrorDescription), width);
    WaitCursor wait;
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllItems();
    // A null from GetAt ends the loop, so an empty list gives no rows.
    for (std::size_t i = 0; const CVerifyPoint* point = list.GetAt(i); ++i) {
        const int row = m_list->InsertItem(int(i), point->objectText);
        m_list->SetItemText(row, 1, point->message);
        m_list->SetItemData(row, std::uint32_t(i));
    }
    m_list->setUpdatesEnabled(true);
}

CDiaVerifyErrors::~CDiaVerifyErrors() = default;

std::string CDiaVerifyErrors::SelectedText() const
{
    std::string text;
    for (int row : m_list->GetSelectedItems(m_list->GetItemCount()))
        text += m_list->GetItemText(row, 0) + '\t' + m_list->GetItemText(row, 1) + "\r\n";
    return text;
}

void CDiaVerifyErrors::OnCopy()
{
    // With no row selected the text is empty and still replaces what the clipboard held.
    QApplication::clipboard()->setText(ToQt(SelectedText()));
}
