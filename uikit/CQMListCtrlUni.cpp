/*
 * Keeps 16-bit texts beside a list's own cells and draws them in the columns marked for them.
 * SetUnicodeColumn marks a column and makes the font; SetItemUnicodeText puts 'W's in the cell and
 * the real text in that column's vector, indexed by row. When painting, the delegate asks
 * GetCellUnicodeText, which reads the vector or, for a source row, the source. The row operations
 * here hide the base class's non-virtual ones, so they must be called through this type for the
 * stored texts to follow their rows.
 */
#include "uikit/CQMListCtrlUni.h"

#include "platform/TextConversion.h"
#include "uikit/UnicodeFont.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr std::size_t kTextGrowth = 256;

// Grows in steps so that filling rows in ascending order seldom resizes: item 0 makes 256 places,
// and the next growth comes at item 256, to 512. A store can therefore be longer than the list has
// rows.
void MakeRoom(std::vector<std::u16string>& texts, int item)
{
    if (texts.size() <= std::size_t(item))
        texts.resize(std::size_t(item) + kTextGrowth);
}

} // namespace

// Draws the Unicode columns from their 16-bit texts, unfitted; the others as the list does.
class CQMListCtrlUni::UnicodeDelegate final : public QStyledItemDelegate
{
public:
    UnicodeDelegate(CQMListCtrlUni& list, QAbstractItemDelegate* rows)
        : QStyledItemDelegate(&list), m_list(list), m_rows(rows)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_list.IsUnicodeColumn(index.column())) {
            m_rows->paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        // With its text emptied the style draws just the background and state; otherwise the
        // cell's 'W's would show under the real text.
        cell.text.clear();
        if (index.column() == m_list.GetSortColumn() && !(cell.state & QStyle::State_Selected))
            cell.backgroundBrush = cell.palette.brush(QPalette::Midlight);
        cell.widget->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        const bool selected = cell.state & QStyle::State_Selected;
        painter->save();
        painter->setClipRect(option.rect);
        painter->setFont(m_list.GetUnicodeFont());
        painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QString::fromStdU16String(m_list.GetCellUnicodeText(index.row(), index.column())));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return m_rows->sizeHint(option, index);
    }

private:
    CQMListCtrlUni& m_list;
    QAbstractItemDelegate* m_rows;  // the list's own row drawing, owned by the list
};

CQMListCtrlUni::CQMListCtrlUni(QWidget* parent) : CQMListCtrl(parent)
{
    // itemDelegate() is read before the new delegate replaces it, so the list's own row drawing
    // stays reachable for the other columns.
    setItemDelegate(new UnicodeDelegate(*this, itemDelegate()));
}

CQMListCtrlUni::ColumnEntry* CQMListCtrlUni::Entry(int column)
{
    // Columns 1 to 20 map to places 0 to 19; column 0 and column 21 give null, which callers must
    // check.
    return column >= 1 && column <= kMaxColumns ? &m_columns[std::size_t(column - 1)] : nullptr;
}

const CQMListCtrlUni::ColumnEntry* CQMListCtrlUni::Entry(int column) const
{
    return column >= 1 && column <= kMaxColumns ? &m_columns[std::size_t(column - 1)] : nullptr;
}

void CQMListCtrlUni::SetUnicodeColumn(int entry)
{
    if (ColumnEntry* column = Entry(entry + 1)) {
        column->unicode = true;
        CreateUnicodeFont();
    }
}

bool CQMListCtrlUni::IsUnicodeColumn(int column) const
{
    const ColumnEntry* entry = Entry(column);
    return entry && entry->unicode;
}

int CQMListCtrlUni::SetItemUnicodeText(int item, int column, const std::u16string& text)
{
    ColumnEntry* entry = Entry(column);
    if (!entry || item < 0)
        return 0;
    // One 'W' stands for each 16-bit unit, so a text of three units puts "WWW" in the cell.
    SetItemText(item, column, std::string(text.size(), 'W'));
    SetCellUnicodeText(item, column, text);
    viewport()->update();
    return 1;
}

void CQMListCtrlUni::SetCellUnicodeText(int item, int column, const std::u16string& text)
{
    ColumnEntry* entry = Entry(column);
    if (!entry || item < 0)
        return;
    MakeRoom(entry->texts, item);
    entry->texts[std::size_t(item)] = text;
}

std::u16string CQMListCtrlUni::GetCellUnicodeText(int item, int column) const
{
    // A source row is looked up by its item data, not its row number, so it needs nothing in the
    // vectors.
    if (const ListRowSource* source = SourceOfRow(item))
        return Entry(column) ? source->CellUnicodeText(GetItemData(item), column) : std::u16string();
    const ColumnEntry* entry = Entry(column);
    // A store may be shorter than the list, since it grows when a text is set; a row past its end
    // reads as empty.
    if (!entry || item < 0 || std::size_t(item) >= entry->texts.size())
        return {};
    return entry->texts[std::size_t(item)];
}

int CQMListCtrlUni::InsertItem(int item, std::string_view ansi)
{
    const int index = CQMListCtrl::InsertItem(item, ansi);
    if (index < 0)
        return index;
    // Uses the index the list answered, not the one asked for; a failed insert has already
    // returned and moved no text.
    ShiftTextsForNewItem(index, AnsiToUtf16(ansi));
    return index;
}

void CQMListCtrlUni::ShiftTextsForNewItem(int index, std::u16string text)
{
    // Only the items before it need a place: spare room after them would be shifted on every insert.
    std::vector<std::u16string>& texts = m_columns[0].texts;
    if (texts.size() < std::size_t(index))
        texts.resize(std::size_t(index));
    texts.insert(texts.begin() + index, std::move(text));
}

void CQMListCtrlUni::AppendRows(const std::vector<Row>& rows)
{
    // Taken before the base call adds the rows, so it is the index of the first new one.
    int index = GetItemCount();
    CQMListCtrl::AppendRows(rows);
    for (const Row& row : rows)
        ShiftTextsForNewItem(index++, row.cells.empty() ? std::u16string() : row.cells.front().toStdU16String());
}

void CQMListCtrlUni::ReorderRows(const std::vector<int>& order)
{
    CQMListCtrl::ReorderRows(order);
    for (ColumnEntry& entry : m_columns) {
        if (entry.texts.empty())
            continue;
        // order may name rows past the end of a short store, so it is padded before being read.
        // With order 2, 0, 1 new row 0 takes old text 2. Each text is moved out, so a row named
        // twice would lose its text.
        if (entry.texts.size() < order.size())
            entry.texts.resize(order.size());
        std::vector<std::u16string> moved(entry.texts.size());
        for (std::size_t row = 0; row < order.size(); ++row)
            moved[row] = std::move(entry.texts[std::size_t(order[row])]);
        entry.texts.swap(moved);
    }
}

bool CQMListCtrlUni::DeleteItem(int item)
{
    std::vector<std::u16string>& texts = m_columns[0].texts;
    // Must run before the base delete: with 3 rows, deleting row 2 first would leave a count of 2
    // and this range check would skip the erase.
    if (item >= 0 && item < GetItemCount() && std::size_t(item) < texts.size())
        texts.erase(texts.begin() + item);
    return CQMListCtrl::DeleteItem(item);
}

void CQMListCtrlUni::DeleteAllItems()
{
    // The texts go with their items (the vectors keep their capacity): texts left behind would
    // belong to the rows of the next fill.
    for (ColumnEntry& entry : m_columns) {
        // The column marks go too, so SetUnicodeColumn must be called again before the next fill.
        entry.unicode = false;
        entry.language = -1;
        entry.texts.clear();
    }
    m_fontCreated = false;
    CQMListCtrl::DeleteAllItems();
}

void CQMListCtrlUni::CreateUnicodeFont()
{
    // Lets SetUnicodeColumn call this for every column it marks while the font is made once.
    if (m_fontCreated)
        return;
    m_unicodeFont = MakeUnicodeFont(font());
    m_fontCreated = true;
    setFont(m_unicodeFont);
    viewport()->update();
}
