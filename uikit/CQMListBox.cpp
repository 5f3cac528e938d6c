/*
 * Paints marked rows of a list widget in red through a delegate that asks the list about each row
 * as it is drawn. The marks are row numbers in a vector, and the model's row removal signal drops
 * those of the rows about to go. A separate map holds a value per key and has no tie to the rows.
 */
#include "uikit/CQMListBox.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

// Marked items in red; a selected item that is not marked in the highlight's text colour.
class CQMListBox::MarkDelegate final : public QStyledItemDelegate
{
public:
    explicit MarkDelegate(CQMListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_list.IsMarked(index.row())) {
            option->palette.setColor(QPalette::Text, Qt::red);
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
        }
    }

private:
    CQMListBox& m_list;
};

CQMListBox::CQMListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new MarkDelegate(*this));
    // Every item that leaves the list, one by one or by clear(), takes its mark with it.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        // The signal comes before the rows go, so count() still covers them and SetMarked lets the
        // index through.
        for (int index = first; index <= last; ++index)
            SetMarked(index, false);
    });
}

void CQMListBox::SetMarked(int index, bool marked)
{
    if (index < 0 || index >= count())
        return;
    const int at = FindMarked(index);
    if (marked && at < 0)
        m_marked.push_back(index);
    else if (!marked && at >= 0)
        m_marked.erase(m_marked.begin() + at);
    viewport()->update();
}

int CQMListBox::FindMarked(int index) const
{
    const auto it = std::ranges::find(m_marked, index);
    return it == m_marked.end() ? -1 : int(it - m_marked.begin());
}

std::uint32_t CQMListBox::GetItemValue(std::uint32_t key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? 0 : it->second;
}

void CQMListBox::DeleteString(int index)
{
    if (index < 0 || index >= count())
        return;
    // takeItem() hands the item to the caller, which then has to delete it.
    delete takeItem(index);
}
