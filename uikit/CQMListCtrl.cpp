#include "uikit/CQMListCtrl.h"

#include "uikit/QtText.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kItemDataRole = Qt::UserRole;
constexpr std::size_t kMaxCellText = 255;

} // namespace

std::u16string ListRowSource::CellUnicodeText(std::uint32_t, int) const
{
    return {};
}

std::string FitText(const std::string& text, int width, const std::function<int(std::string_view)>& measure)
{
    const int room = width - 4;
    if (measure(text) <= room)
        return text;
    const int dotsWidth = measure("...");
    std::string shortened = text;
    while (shortened.size() > 1) {
        shortened.pop_back();
        if (measure(shortened) + dotsWidth <= room)
            return shortened + "...";
    }
    return text;
}

// Raises the internal depth for the program's own list operations.
class CQMListCtrl::InternalScope
{
public:
    explicit InternalScope(CQMListCtrl& list) : m_list(list) { ++m_list.m_internalDepth; }
    ~InternalScope() { --m_list.m_internalDepth; }
    InternalScope(const InternalScope&) = delete;
    InternalScope& operator=(const InternalScope&) = delete;

private:
    CQMListCtrl& m_list;
};

// Routes every selection and focus change through the list's guard, until the list detaches it.
class CQMListCtrl::SelectionGuard final : public QItemSelectionModel
{
public:
    SelectionGuard(QAbstractItemModel* model, CQMListCtrl& list) : QItemSelectionModel(model, &list), m_list(&list) {}

    // From now on changes pass straight through: the list is being destroyed.
    void Detach() { m_list = nullptr; }

    void select(const QModelIndex& index, SelectionFlags command) override
    {
        Guard([&] { QItemSelectionModel::select(index, command); });
    }
    void select(const QItemSelection& selection, SelectionFlags command) override
    {
        Guard([&] { QItemSelectionModel::select(selection, command); });
    }
    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override
    {
        Guard([&] { QItemSelectionModel::setCurrentIndex(index, command); });
    }

private:
    void Guard(const std::function<void()>& change)
    {
        if (m_list)
            m_list->GuardChange(change);
        else
            change();
    }

    CQMListCtrl* m_list;
};

// Draws a row: the sort column tinted, cell texts fitted with "...", rows as high as the font
// plus its leading plus 4.
class CQMListCtrl::RowDelegate final : public QStyledItemDelegate
{
public:
    explicit RowDelegate(CQMListCtrl& list) : QStyledItemDelegate(&list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        if (index.column() == m_list.GetSortColumn() && !(cell.state & QStyle::State_Selected))
            cell.backgroundBrush = cell.palette.brush(QPalette::Midlight);
        const QFontMetrics metrics(cell.font);
        cell.textElideMode = Qt::ElideNone;
        cell.text = ToQt(FitText(FromQt(cell.text).substr(0, kMaxCellText), cell.rect.width(),
                                      [&](std::string_view text) { return metrics.horizontalAdvance(ToQt(text)); }));
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QFontMetrics metrics(option.font);
        size.setHeight(metrics.height() + std::max(0, metrics.leading()) + 4);
        return size;
    }

private:
    CQMListCtrl& m_list;
};

// A row that holds only its item data and asks its source for its cell texts.
class CQMListCtrl::SourceRow final : public QTreeWidgetItem
{
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    // A row never has rows of its own: the view then lays it out without asking for its children.
    SourceRow(const ListRowSource& source, std::uint32_t data) : QTreeWidgetItem(kType), m_source(&source), m_data(data)
    {
        setFlags(flags() | Qt::ItemNeverHasChildren);
    }

    QVariant data(int column, int role) const override
    {
        if (role == kItemDataRole && column == 0)
            return QVariant::fromValue(m_data);
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_source->CellText(m_data, column);
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant& value) override
    {
        if (role == kItemDataRole && column == 0) {
            m_data = value.value<std::uint32_t>();
            emitDataChanged();
        } else {
            QTreeWidgetItem::setData(column, role, value);
        }
    }

    const ListRowSource& Source() const { return *m_source; }
    std::uint32_t Data() const { return m_data; }
    // Shows another row's texts, quietly: the caller repaints.
    void Assign(const ListRowSource& source, std::uint32_t data)
    {
        m_source = &source;
        m_data = data;
    }

private:
    const ListRowSource* m_source;
    std::uint32_t m_data;
};

CQMListCtrl::CQMListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(false);
    setItemDelegate(new RowDelegate(*this));
    QItemSelectionModel* previous = selectionModel();
    m_guard = new SelectionGuard(model(), *this);
    setSelectionModel(m_guard);
    delete previous;
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { Q_EMIT rowDoubleClicked(index.row()); });
    m_columnFit = {
        connect(model(), &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { PostColumnFit(first, last, false); }),
        connect(model(), &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    PostColumnFit(topLeft.row(), bottomRight.row(), false);
                }),
        connect(model(), &QAbstractItemModel::headerDataChanged, this, [this] { PostColumnFit(0, -1, true); }),
        connect(model(), &QAbstractItemModel::modelReset, this,
                [this] { PostColumnFit(0, GetItemCount() - 1, true); }),
    };
}

CQMListCtrl::~CQMListCtrl()
{
    // The base classes still take the rows down and move the selection after this: neither this
    // control, whose own part is gone by then, nor its owner, which may be half destroyed, hears of it.
    disconnect(this, &CQMListCtrl::selectionChanging, nullptr, nullptr);
    disconnect(this, &CQMListCtrl::selectionChangedByUser, nullptr, nullptr);
    disconnect(this, &CQMListCtrl::keyPressed, nullptr, nullptr);
    disconnect(this, &CQMListCtrl::rowDoubleClicked, nullptr, nullptr);
    // Nor does the column fit that the model's signals post.
    for (const QMetaObject::Connection& connection : m_columnFit)
        disconnect(connection);
    m_guard->Detach();
}

// ---- user actions

bool CQMListCtrl::event(QEvent* event)
{
    ++m_messageDepth;
    const bool handled = QTreeWidget::event(event);
    EndMessage();
    return handled;
}

bool CQMListCtrl::viewportEvent(QEvent* event)
{
    ++m_messageDepth;
    const bool handled = QTreeWidget::viewportEvent(event);
    EndMessage();
    return handled;
}

void CQMListCtrl::EndMessage()
{
    if (--m_messageDepth > 0)
        return;
    m_querySent = false;
    if (m_changePending) {
        m_changePending = false;
        Q_EMIT selectionChangedByUser();
    }
}

void CQMListCtrl::keyPressEvent(QKeyEvent* event)
{
    Q_EMIT keyPressed(event->key());
    QTreeWidget::keyPressEvent(event);
}

CQMListCtrl::Snapshot CQMListCtrl::TakeSnapshot() const
{
    return {GetSelectedItems(GetItemCount()), currentIndex().isValid() ? currentIndex().row() : -1};
}

void CQMListCtrl::RestoreSnapshot(const Snapshot& snapshot)
{
    InternalScope scope(*this);
    QItemSelectionModel* selection = selectionModel();
    selection->clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(snapshot.current))
        selection->setCurrentIndex(indexFromItem(item), QItemSelectionModel::NoUpdate);
    SelectItems(snapshot.selected);
}

void CQMListCtrl::GuardChange(const std::function<void()>& change)
{
    if (m_internalDepth > 0) {
        change();
        return;
    }
    const Snapshot before = TakeSnapshot();
    change();
    if (TakeSnapshot() == before)
        return;
    if (!m_querySent) {
        m_querySent = true;
        bool refuse = false;
        Q_EMIT selectionChanging(&refuse);
        m_changeAllowed = !refuse;
    }
    if (m_changeAllowed)
        m_changePending = true;
    else
        RestoreSnapshot(before);
}

// ---- columns

void CQMListCtrl::ShiftColumnTexts(QTreeWidgetItem& item, int from, int count, int by) const
{
    if (by > 0)
        for (int column = count - 1; column >= from; --column)
            item.setText(column + by, item.text(column));
    else
        for (int column = from; column + 1 < count; ++column)
            item.setText(column, item.text(column + 1));
}

int CQMListCtrl::InsertColumn(int column, std::string_view title, int width)
{
    if (column < 0)
        return -1;
    InternalScope scope(*this);
    column = std::min(column, m_columnCount);
    std::vector<int> widths;
    for (int i = 0; i < m_columnCount; ++i)
        widths.push_back(columnWidth(i));
    widths.insert(widths.begin() + column, width);
    setColumnCount(m_columnCount + 1);
    ShiftColumnTexts(*headerItem(), column, m_columnCount, 1);
    for (int row = 0; row < GetItemCount(); ++row) {
        ShiftColumnTexts(*topLevelItem(row), column, m_columnCount, 1);
        topLevelItem(row)->setText(column, QString());
    }
    ++m_columnCount;
    if (std::size_t(column) <= m_contentWidths.size())
        m_contentWidths.insert(m_contentWidths.begin() + column, 0);
    headerItem()->setText(column, ToQt(title));
    for (int i = 0; i < m_columnCount; ++i)
        setColumnWidth(i, widths[std::size_t(i)]);
    return column;
}

bool CQMListCtrl::DeleteColumn(int column)
{
    if (column < 0 || column >= m_columnCount)
        return false;
    InternalScope scope(*this);
    std::vector<int> widths;
    for (int i = 0; i < m_columnCount; ++i)
        if (i != column)
            widths.push_back(columnWidth(i));
    ShiftColumnTexts(*headerItem(), column, m_columnCount, -1);
    for (int row = 0; row < GetItemCount(); ++row)
        ShiftColumnTexts(*topLevelItem(row), column, m_columnCount, -1);
    --m_columnCount;
    if (std::size_t(column) < m_contentWidths.size())
        m_contentWidths.erase(m_contentWidths.begin() + column);
    setColumnCount(m_columnCount);
    for (int i = 0; i < m_columnCount; ++i)
        setColumnWidth(i, widths[std::size_t(i)]);
    if (m_sortColumn >= m_columnCount)
        m_sortColumn = -1;
    return true;
}

int CQMListCtrl::GetColumnWidth(int column) const
{
    return column >= 0 && column < m_columnCount ? columnWidth(column) : 0;
}

void CQMListCtrl::SetColumnWidth(int column, int width)
{
    if (column >= 0 && column < m_columnCount)
        setColumnWidth(column, width);
}

void CQMListCtrl::PostColumnFit(int firstRow, int lastRow, bool header)
{
    if (firstRow <= lastRow) {
        if (m_fitFirstRow > m_fitLastRow) {
            m_fitFirstRow = firstRow;
            m_fitLastRow = lastRow;
        } else {
            m_fitFirstRow = std::min(m_fitFirstRow, firstRow);
            m_fitLastRow = std::max(m_fitLastRow, lastRow);
        }
    }
    m_fitHeader = m_fitHeader || header;
    if (m_fitPosted)
        return;
    m_fitPosted = true;
    QTimer::singleShot(0, this, [this] { FitColumnsToTexts(); });
}

void CQMListCtrl::FitColumnsToTexts()
{
    m_fitPosted = false;
    const QFontMetrics metrics(font());
    // The cell's margins and the room the "..." fitting keeps free.
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 2 + 8;
    const int lastRow = std::min(m_fitLastRow, GetItemCount() - 1);
    for (int column = 0; column < m_columnCount; ++column) {
        int widest = m_fitHeader ? metrics.horizontalAdvance(headerItem()->text(column)) : 0;
        for (int row = m_fitFirstRow; row <= lastRow; ++row)
            widest = std::max(widest,
                              metrics.horizontalAdvance(topLevelItem(row)->text(column).left(qsizetype(kMaxCellText))));
        m_contentWidths.resize(std::size_t(m_columnCount), 0);
        if (widest > 0)
            m_contentWidths[std::size_t(column)] = std::max(m_contentWidths[std::size_t(column)], widest + padding);
        if (columnWidth(column) < m_contentWidths[std::size_t(column)])
            setColumnWidth(column, m_contentWidths[std::size_t(column)]);
    }
    m_fitFirstRow = 0;
    m_fitLastRow = -1;
    m_fitHeader = false;
    if (m_firstSharingColumn >= 0)
        ShareWidth();
}

void CQMListCtrl::SetColumnsShareWidth(int firstColumn)
{
    m_firstSharingColumn = firstColumn;
    if (firstColumn >= 0)
        ShareWidth();
}

void CQMListCtrl::ShareWidth()
{
    const int sharing = m_columnCount - m_firstSharingColumn;
    if (sharing <= 0)
        return;
    m_contentWidths.resize(std::size_t(m_columnCount), 0);
    int used = 0;
    for (int column = 0; column < m_columnCount; ++column)
        used += column < m_firstSharingColumn ? columnWidth(column) : m_contentWidths[std::size_t(column)];
    const int share = std::max(0, viewport()->width() - used) / sharing;
    for (int column = m_firstSharingColumn; column < m_columnCount; ++column)
        setColumnWidth(column, m_contentWidths[std::size_t(column)] + share);
}

void CQMListCtrl::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    if (m_firstSharingColumn >= 0)
        ShareWidth();
}

// ---- rows

int CQMListCtrl::InsertItem(int row, std::string_view text)
{
    InternalScope scope(*this);
    row = std::clamp(row, 0, GetItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, ToQt(text));
    insertTopLevelItem(row, item);
    return row;
}

bool CQMListCtrl::SetItemText(int row, int column, std::string_view text)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item || SourceOfRow(row) || column < 0 || column >= std::max(1, m_columnCount))
        return false;
    InternalScope scope(*this);
    item->setText(column, ToQt(text));
    return true;
}

void CQMListCtrl::AppendItems(const QList<QTreeWidgetItem*>& items)
{
    InternalScope scope(*this);
    addTopLevelItems(items);
}

void CQMListCtrl::AppendRows(const std::vector<Row>& rows)
{
    const std::size_t columns = std::size_t(std::max(1, m_columnCount));
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    for (const Row& row : rows) {
        auto* item = new QTreeWidgetItem;
        for (std::size_t column = 0; column < std::min(columns, row.cells.size()); ++column)
            item->setText(int(column), row.cells[column]);
        item->setData(0, kItemDataRole, QVariant::fromValue(row.data));
        items.append(item);
    }
    AppendItems(items);
}

void CQMListCtrl::AppendSourceRows(const ListRowSource& source, std::span<const std::uint32_t> data)
{
    // The rows go in by the few hundred: each is still in the cache from its making when the list
    // takes it in, and the list announces each batch, not each row.
    constexpr std::size_t kBatch = 256;
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(std::min(data.size(), kBatch)));
    for (std::size_t first = 0; first < data.size(); first += kBatch) {
        items.clear();
        for (std::uint32_t value : data.subspan(first, std::min(kBatch, data.size() - first)))
            items.append(new SourceRow(source, value));
        AppendItems(items);
    }
}

void CQMListCtrl::ShowSourceRows(const ListRowSource& source, std::span<const std::uint32_t> data)
{
    QTreeWidgetItem* root = invisibleRootItem();
    const int kept = root->childCount();
    // The rows take the new item data in one walk. A row of its own among them, or more rows than
    // the refill needs: the list is made again.
    bool reused = std::size_t(kept) <= data.size();
    {
        InternalScope scope(*this);
        for (int row = 0; reused && row < kept; ++row) {
            QTreeWidgetItem* item = root->child(row);
            reused = item->type() == SourceRow::kType;
            if (reused)
                static_cast<SourceRow*>(item)->Assign(source, data[std::size_t(row)]);
        }
    }
    if (!reused) {
        DeleteAllItems();
        AppendSourceRows(source, data);
        return;
    }
    InternalScope scope(*this);
    EndSourceReorder();
    // The kept rows show other texts: the columns are fitted to them, as to new rows.
    PostColumnFit(0, kept - 1, true);
    AppendSourceRows(source, data.subspan(std::size_t(kept)));
}

const ListRowSource* CQMListCtrl::SourceOfRow(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && item->type() == SourceRow::kType ? &static_cast<const SourceRow*>(item)->Source() : nullptr;
}

void CQMListCtrl::ReorderRows(const std::vector<int>& order)
{
    InternalScope scope(*this);
    if (ReorderSourceRows(order))
        return;
    const QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> reordered;
    reordered.reserve(items.size());
    for (int row : order)
        reordered.append(items[row]);
    addTopLevelItems(reordered);
}

std::optional<std::vector<CQMListCtrl::SourceRow*>> CQMListCtrl::AllSourceRows(const ListRowSource* source) const
{
    const QTreeWidgetItem* root = invisibleRootItem();
    const int count = root->childCount();
    std::vector<SourceRow*> rows(std::size_t(count), nullptr);
    for (int row = 0; row < count; ++row) {
        QTreeWidgetItem* item = root->child(row);
        if (item->type() != SourceRow::kType)
            return std::nullopt;
        rows[std::size_t(row)] = static_cast<SourceRow*>(item);
        if (source && &rows[std::size_t(row)]->Source() != source)
            return std::nullopt;
    }
    return rows;
}

void CQMListCtrl::EndSourceReorder()
{
    selectionModel()->clear();
    viewport()->update();
}

bool CQMListCtrl::ReorderSourceRows(const std::vector<int>& order)
{
    const std::optional<std::vector<SourceRow*>> rows = AllSourceRows(nullptr);
    if (!rows)
        return false;
    // The rows stay where they are and take the item data of the rows they replace: their texts
    // follow from it. The set of texts is the same, so the columns keep their fit.
    std::vector<std::pair<const ListRowSource*, std::uint32_t>> moved;
    moved.reserve(order.size());
    for (int row : order)
        moved.emplace_back(&(*rows)[std::size_t(row)]->Source(), (*rows)[std::size_t(row)]->Data());
    for (std::size_t row = 0; row < moved.size(); ++row)
        (*rows)[row]->Assign(*moved[row].first, moved[row].second);
    EndSourceReorder();
    return true;
}

bool CQMListCtrl::ReorderSourceRowsByData(const ListRowSource& source, std::span<const std::uint32_t> data)
{
    const std::optional<std::vector<SourceRow*>> rows = AllSourceRows(&source);
    if (!rows || rows->size() != data.size())
        return false;
    InternalScope scope(*this);
    // As a reorder: the rows stay and show the item data in their new order.
    for (std::size_t row = 0; row < data.size(); ++row)
        (*rows)[row]->Assign(source, data[row]);
    EndSourceReorder();
    return true;
}

std::string CQMListCtrl::GetItemText(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? FromQt(item->text(column)) : std::string();
}

bool CQMListCtrl::SetItemData(int row, std::uint32_t data)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return false;
    InternalScope scope(*this);
    item->setData(0, kItemDataRole, QVariant::fromValue(data));
    return true;
}

std::uint32_t CQMListCtrl::GetItemData(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    if (item && item->type() == SourceRow::kType)
        return static_cast<const SourceRow*>(item)->Data();
    return item ? item->data(0, kItemDataRole).value<std::uint32_t>() : 0;
}

bool CQMListCtrl::DeleteItem(int row)
{
    InternalScope scope(*this);
    QTreeWidgetItem* item = takeTopLevelItem(row);
    delete item;
    return item != nullptr;
}

void CQMListCtrl::DeleteAllItems()
{
    InternalScope scope(*this);
    clear();
}

void CQMListCtrl::EnsureVisible(int row)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        scrollToItem(item);
}

// ---- selection

int CQMListCtrl::SelectItem(int item)
{
    if (m_internalDepth > 0 || item < -1 || item >= GetItemCount())
        return -1;
    InternalScope scope(*this);
    QItemSelectionModel* selection = selectionModel();
    selection->clear();
    if (item >= 0) {
        selection->setCurrentIndex(indexFromItem(topLevelItem(item)), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    return item;
}

int CQMListCtrl::GetSingleSelection() const
{
    const std::vector<int> selected = GetSelectedItems(2);
    return selected.size() == 1 ? selected.front() : -1;
}

int CQMListCtrl::GetFirstSelected() const
{
    const std::vector<int> selected = GetSelectedItems(1);
    return selected.empty() ? -1 : selected.front();
}

std::vector<int> CQMListCtrl::GetSelectedItems(int maximum) const
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    if (int(rows.size()) > std::max(0, maximum))
        rows.resize(std::size_t(std::max(0, maximum)));
    return rows;
}

int CQMListCtrl::SelectItems(std::span<const int> items)
{
    InternalScope scope(*this);
    int selected = 0;
    for (int item : items)
        if (item >= 0 && SetItemSelected(item, true))
            ++selected;
    return selected;
}

int CQMListCtrl::SetItemSelected(int item, bool select)
{
    InternalScope scope(*this);
    const auto command = (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
    if (item == -1) {
        for (int row = 0; row < GetItemCount(); ++row)
            selectionModel()->select(indexFromItem(topLevelItem(row)), command);
        return 1;
    }
    QTreeWidgetItem* row = topLevelItem(item);
    if (!row)
        return 0;
    selectionModel()->select(indexFromItem(row), command);
    return 1;
}

int CQMListCtrl::GetSelectedCount() const
{
    return int(selectionModel()->selectedRows().size());
}

int CQMListCtrl::SetSortColumn(int column)
{
    if (column >= 0) {
        m_sortColumn = column;
        viewport()->update();
    }
    return m_sortColumn;
}

// ---- ListSelection

ListSelection::ListSelection(CQMListCtrl& list) : m_list(list)
{
    Refresh();
}

int ListSelection::Refresh()
{
    m_items = m_list.GetSelectedItems(m_list.GetSelectedCount());
    return GetCount();
}

int ListSelection::GetAt(int i) const
{
    return i >= 0 && i < GetCount() ? m_items[std::size_t(i)] : -1;
}

int ListSelection::Restore()
{
    if (m_items.empty()) {
        m_list.SetItemSelected(-1, false);
        return 0;
    }
    return m_list.SelectItems(m_items);
}
