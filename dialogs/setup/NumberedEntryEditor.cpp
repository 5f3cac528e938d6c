/*
 * Keeps a list of numbered entries in step with the store behind its accessors. A button changes
 * the store first, then Fill() rebuilds the list from it and the selection is read again; Changed
 * tells the dialog to follow.
 */
#include "dialogs/setup/NumberedEntryEditor.h"

#include "platform/UserInteraction.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/QtText.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kEntryCount = 16;

std::string Trimmed(const QString& text)
{
    return FromQt(text.trimmed());
}

} // namespace

// Being a child of the list, the editor is deleted with it, and its connections end then too.
NumberedEntryEditor::NumberedEntryEditor(CQMListCtrl& list, QLineEdit& edit, QPushButton& update, QPushButton& append,
                                         QPushButton& remove, Access access, Texts texts)
    : QObject(&list), m_list(list), m_edit(edit), m_access(std::move(access)), m_texts(texts)
{
    connect(&update, &QPushButton::clicked, this, [this] { Update(); });
    connect(&append, &QPushButton::clicked, this, [this] { Append(); });
    connect(&remove, &QPushButton::clicked, this, [this] { Delete(); });
    connect(&m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { Refresh(); });
}

void NumberedEntryEditor::Fill()
{
    m_list.DeleteAllItems();
    for (int n = 1; n <= kEntryCount; ++n) {
        const std::string text = m_access.text(n);
        if (text.empty())
            continue;
        // Free entries get no row, so the row is not the entry number: with entries 1 and 4 used,
        // row 1 shows entry 4. The item data keeps the number for Refresh().
        const int row = m_list.InsertItem(m_list.GetItemCount(), std::to_string(n));
        m_list.SetItemText(row, 1, text);
        m_list.SetItemData(row, std::uint32_t(n));
    }
    m_selected = 0;
    Q_EMIT Changed();
}

// A row past the end, as after deleting the last one, is not selected; Refresh() still runs to
// bring m_selected up to date.
void NumberedEntryEditor::SelectRow(int row)
{
    if (row >= 0 && row < m_list.GetItemCount())
        m_list.SelectItem(row);
    Refresh();
}

void NumberedEntryEditor::Refresh()
{
    const int row = m_list.GetSingleSelection();
    m_selected = row >= 0 ? int(m_list.GetItemData(row)) : 0;
    if (m_selected)
        m_edit.setText(ToQt(m_access.text(m_selected)));
    Q_EMIT Changed();
}

bool NumberedEntryEditor::Append()
{
    const std::string text = Trimmed(m_edit.text());
    if (text.empty())
        return false;
    if (!m_access.add(text)) {
        ShowMessage(m_texts.full, {}, MessageIcon::None);
        return false;
    }
    Fill();
    Refresh();
    return true;
}

bool NumberedEntryEditor::Update()
{
    if (!m_selected)
        return Append();
    // The row is noted first, because Fill() empties the list and resets m_selected.
    const int row = m_list.GetSingleSelection();
    m_access.set(m_selected, Trimmed(m_edit.text()));
    Fill();
    SelectRow(row);
    return true;
}

bool NumberedEntryEditor::Delete()
{
    if (!m_selected)
        return false;
    if (ShowMessage(m_texts.confirm, "Delete", MessageIcon::Exclamation, MessageButtons::YesNo, MessageResult::No) !=
        MessageResult::Yes)
        return false;
    const int row = m_list.GetSingleSelection();
    m_access.set(m_selected, {});
    Fill();
    SelectRow(row);
    return true;
}
