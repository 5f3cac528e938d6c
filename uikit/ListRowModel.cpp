/*
 * Holds the rows and columns of a list for Qt's item views. A row either owns its cell texts or
 * points to a source that makes them from the row's 32-bit data whenever a view asks, so large
 * lists need no stored text. Titles and their alignments are parallel vectors that must grow and
 * shrink together. Each structural change sits between Qt's begin and end calls, while edits
 * inside a row end in RowChanged.
 */
#include "uikit/ListRowModel.h"

#include <algorithm>

std::u16string ListRowSource::CellUnicodeText(std::uint32_t, int) const
{
    return {};
}

ListRowModel::ListRowModel(QObject* parent) : QAbstractTableModel(parent) {}

int ListRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int ListRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

// Text is answered per cell, but the item data and the values stored by role belong to the whole
// row and are answered for column 0 only.
QVariant ListRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Text(index.row(), index.column());
    if (index.column() != 0)
        return {};
    if (role == kItemDataRole)
        return QVariant::fromValue(ItemData(index.row()));
    return Value(index.row(), role);
}

QVariant ListRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_titles[std::size_t(section)];
    // A column without an alignment of its own falls through to the empty answer, which leaves the
    // choice to the header view.
    if (role == Qt::TextAlignmentRole && m_titleAlignments[std::size_t(section)] != Qt::Alignment())
        return int(m_titleAlignments[std::size_t(section)]);
    return {};
}

Qt::ItemFlags ListRowModel::flags(const QModelIndex& index) const
{
    // A row never has rows of its own: the view then lays it out without asking for its children.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

bool ListRowModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::TextAlignmentRole || section < 0 || section >= columnCount())
        return false;
    m_titleAlignments[std::size_t(section)] = Qt::Alignment(value.toInt());
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

// ---- columns

void ListRowModel::InsertColumn(int column, const QString& title)
{
    // With 3 columns, a request for 7 appends at 3 and one for -1 inserts at 0.
    column = std::clamp(column, 0, columnCount());
    beginInsertColumns({}, column, column);
    m_titles.insert(m_titles.begin() + column, title);
    m_titleAlignments.insert(m_titleAlignments.begin() + column, Qt::Alignment());
    // Cells may be fewer than columns, since missing ones read as empty. A row with 2 cells needs
    // no change for a column inserted at 2, but one inserted at 1 must shift its second cell.
    // Source rows hold no cells, so their source is simply asked with the new column numbers.
    for (Row& row : m_rows)
        if (row.cells.size() > std::size_t(column))
            row.cells.insert(row.cells.begin() + column, QString());
    endInsertColumns();
}

void ListRowModel::RemoveColumn(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    beginRemoveColumns({}, column, column);
    m_titles.erase(m_titles.begin() + column);
    m_titleAlignments.erase(m_titleAlignments.begin() + column);
    for (Row& row : m_rows)
        if (row.cells.size() > std::size_t(column))
            row.cells.erase(row.cells.begin() + column);
    endRemoveColumns();
}

QString ListRowModel::Title(int column) const
{
    return column >= 0 && column < columnCount() ? m_titles[std::size_t(column)] : QString();
}

// ---- rows

ListRowModel::Row ListRowModel::MadeRow(OwnRow own)
{
    Row row;
    row.data = own.data;
    row.cells = std::move(own.cells);
    return row;
}

void ListRowModel::InsertRow(int row, OwnRow own)
{
    row = std::clamp(row, 0, RowCount());
    beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + row, MadeRow(std::move(own)));
    endInsertRows();
}

void ListRowModel::AppendRows(std::vector<OwnRow> rows)
{
    if (rows.empty())
        return;
    // Qt wants the last row inclusive: 3 rows added to 5 are announced as 5 to 7. An empty list
    // would give a last row before the first, hence the early return.
    beginInsertRows({}, RowCount(), RowCount() + int(rows.size()) - 1);
    m_rows.reserve(m_rows.size() + rows.size());
    for (OwnRow& own : rows)
        m_rows.push_back(MadeRow(std::move(own)));
    endInsertRows();
}

// Only the address of the source is kept, so it must outlive the rows made here.
void ListRowModel::AppendSourceRows(const ListRowSource& source, std::span<const std::uint32_t> data)
{
    if (data.empty())
        return;
    beginInsertRows({}, RowCount(), RowCount() + int(data.size()) - 1);
    m_rows.reserve(m_rows.size() + data.size());
    for (std::uint32_t value : data)
        m_rows.push_back(Row{value, &source, {}, {}});
    endInsertRows();
}

void ListRowModel::RemoveRow(int row)
{
    if (!HasRow(row))
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void ListRowModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// A reset makes views drop their selection and persistent indexes; the columns stay as they are.
void ListRowModel::ResetToSourceRows(const ListRowSource& source, std::span<const std::uint32_t> data)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(data.size());
    for (std::uint32_t value : data)
        m_rows.push_back(Row{value, &source, {}, {}});
    endResetModel();
}

// Position i of the order names the old row that moves there. It must name each row exactly once:
// rows are moved out, so an omitted one is lost and a repeated one arrives emptied. The order {2,
// 0, 1} gives newRowOf {1, 2, 0}, so an index on old row 0 follows it to row 1.
void ListRowModel::Reorder(const std::vector<int>& order)
{
    Q_EMIT layoutAboutToBeChanged({}, VerticalSortHint);
    std::vector<int> newRowOf(m_rows.size(), 0);
    std::vector<Row> reordered;
    reordered.reserve(m_rows.size());
    for (int row : order) {
        newRowOf[std::size_t(row)] = int(reordered.size());
        reordered.push_back(std::move(m_rows[std::size_t(row)]));
    }
    m_rows.swap(reordered);
    // These indexes still carry the old row numbers, although the rows are already swapped;
    // remapping them keeps selection and current item on the same entries.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(index.isValid() ? this->index(newRowOf[std::size_t(index.row())], index.column()) : index);
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, VerticalSortHint);
}

// Also true for an empty list.
bool ListRowModel::AllSourceRowsOf(const ListRowSource& source) const
{
    return std::all_of(m_rows.begin(), m_rows.end(), [&source](const Row& row) { return row.source == &source; });
}

// Overwrites the data in place up to the shorter length: 3 values over 5 rows leave the last two
// alone. Persistent indexes are not remapped, so they stay at their row numbers.
void ListRowModel::ShowSourceData(std::span<const std::uint32_t> data)
{
    Q_EMIT layoutAboutToBeChanged({}, VerticalSortHint);
    for (std::size_t row = 0; row < std::min(data.size(), m_rows.size()); ++row)
        m_rows[row].data = data[row];
    Q_EMIT layoutChanged({}, VerticalSortHint);
}

QString ListRowModel::Text(int row, int column) const
{
    if (!HasRow(row) || column < 0)
        return {};
    const Row& entry = m_rows[std::size_t(row)];
    if (entry.source)
        return entry.source->CellText(entry.data, column);
    return std::size_t(column) < entry.cells.size() ? entry.cells[std::size_t(column)] : QString();
}

bool ListRowModel::SetText(int row, int column, const QString& text)
{
    if (!HasRow(row) || column < 0 || m_rows[std::size_t(row)].source)
        return false;
    std::vector<QString>& cells = m_rows[std::size_t(row)].cells;
    // Cells grow on demand: writing column 3 of a row with one cell leaves columns 1 and 2 empty.
    if (cells.size() <= std::size_t(column))
        cells.resize(std::size_t(column) + 1);
    cells[std::size_t(column)] = text;
    RowChanged(row);
    return true;
}

const ListRowSource* ListRowModel::Source(int row) const
{
    return HasRow(row) ? m_rows[std::size_t(row)].source : nullptr;
}

std::uint32_t ListRowModel::ItemData(int row) const
{
    return HasRow(row) ? m_rows[std::size_t(row)].data : 0;
}

void ListRowModel::SetItemData(int row, std::uint32_t data)
{
    if (!HasRow(row))
        return;
    m_rows[std::size_t(row)].data = data;
    RowChanged(row);
}

QVariant ListRowModel::Value(int row, int role) const
{
    if (!HasRow(row))
        return {};
    for (const auto& [kept, value] : m_rows[std::size_t(row)].values)
        if (kept == role)
            return value;
    return {};
}

// Keeps at most one entry per role, so the first match found by Value is the only one.
void ListRowModel::SetValue(int row, int role, const QVariant& value)
{
    if (!HasRow(row))
        return;
    std::vector<std::pair<int, QVariant>>& values = m_rows[std::size_t(row)].values;
    const auto kept =
        std::find_if(values.begin(), values.end(), [role](const auto& entry) { return entry.first == role; });
    if (kept != values.end())
        kept->second = value;
    else
        values.emplace_back(role, value);
    RowChanged(row);
}

void ListRowModel::RowChanged(int row)
{
    // A list without columns shows no cells, and has none to tell of.
    if (columnCount() > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}
