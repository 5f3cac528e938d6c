/*
 * Wraps a tree view as a flat list over a ListRowModel, with a veto on selection changes and
 * columns that grow to their texts. User input passes through event() and viewportEvent(), which
 * count nested messages; the selection model installed here hands each change to GuardChange,
 * which asks the owner and leaves the report to the end of the outermost message. Program-side
 * row, column and selection changes raise an internal depth that bypasses this. Model signals post
 * one deferred column fit, which leaves kept widths alone. ListSelection records the selected row
 * numbers for a later restore.
 */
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
#include <cctype>

namespace {

constexpr std::size_t kMaxCellText = 255;

} // namespace

std::string FitText(const std::string& text, int width, const std::function<int(std::string_view)>& measure)
{
    // Four pixels stay free. With a width of 60 the room is 56: a text of 70 with dots of 9 loses
    // its last char until the rest measures 47 or less.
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
    // Reached when not even one char fits beside the dots, and for a text that has no more than
    // one: the full text is returned rather than bare dots.
    return text;
}

// Raises the internal depth for the program's own list operations.
class CQMListCtrl::InternalScope
{
public:
    // A count rather than a flag, because operations nest: RestoreSnapshot calls SelectItems,
    // which calls SetItemSelected, and the end of an inner one must not lift the bypass for the
    // outer.
    explicit InternalScope(CQMListCtrl& list) : m_list(list) { ++m_list.m_internalDepth; }
    ~InternalScope() { --m_list.m_internalDepth; }
    InternalScope(const InternalScope&) = delete;
    InternalScope& operator=(const InternalScope&) = delete;

private:
    CQMListCtrl& m_list;
};

// Marks the widths changed meanwhile as the program's own.
class ProgramWidthsScope
{
public:
    // While the depth is above zero the sectionResized handler does not take a new width for the
    // user's, even with the mouse button down on the header.
    explicit ProgramWidthsScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~ProgramWidthsScope() { --m_depth; }
    ProgramWidthsScope(const ProgramWidthsScope&) = delete;
    ProgramWidthsScope& operator=(const ProgramWidthsScope&) = delete;

private:
    int& m_depth;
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
    // The base setCurrentIndex() calls select() in turn, so one user step can enter the guard more
    // than once. Each level compares its own before and after, and m_querySent keeps the question
    // to one.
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
        // Selected cells are left out of the tint, so the highlight shows in the sort column as
        // well.
        if (index.column() == m_list.GetSortColumn() && !(cell.state & QStyle::State_Selected))
            cell.backgroundBrush = cell.palette.brush(QPalette::Midlight);
        const QFontMetrics metrics(cell.font);
        // Qt's own eliding is off because FitText places the dots; both together could shorten a
        // text twice.
        cell.textElideMode = Qt::ElideNone;
        cell.text = ToQt(FitText(FromQt(cell.text).substr(0, kMaxCellText), cell.rect.width(),
                                      [&](std::string_view text) { return metrics.horizontalAdvance(ToQt(text)); }));
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The style draws the prepared option directly. The base paint() would run initStyleOption
        // again and bring back the unfitted text.
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QFontMetrics metrics(option.font);
        // A font height of 15 with a leading of 1 gives 20; a negative leading counts as 0.
        size.setHeight(metrics.height() + std::max(0, metrics.leading()) + 4);
        return size;
    }

private:
    CQMListCtrl& m_list;
};

CQMListCtrl::CQMListCtrl(QWidget* parent) : QTreeView(parent)
{
    // Made once every member has its value: taking in a child sends this control an event.
    m_model = new ListRowModel(this);
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(false);
    setItemDelegate(new RowDelegate(*this));
    // setSelectionModel() does not delete the model it replaces, so the one that setModel()
    // created is fetched first and deleted after the swap.
    QItemSelectionModel* previous = selectionModel();
    m_guard = new SelectionGuard(model(), *this);
    setSelectionModel(m_guard);
    delete previous;
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { Q_EMIT rowDoubleClicked(index.row()); });
    // A section the user drags or double-clicks on the header keeps the width it is given.
    header()->viewport()->installEventFilter(this);
    // Only a resize with the button down on the header and outside ProgramWidthsScope counts as
    // the user's. KeepColumnWidth then marks the column and normally finds the width already in
    // place.
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (m_headerPressed && m_settingWidths == 0 && column >= 0 && column < GetColumnCount())
            KeepColumnWidth(column, width);
    });
    // The connections are stored so that the destructor can cut them. Header and column changes
    // pass the empty row range 0 to -1, which asks for the titles only.
    m_columnFit = {
        connect(m_model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { PostColumnFit(first, last, false); }),
        connect(m_model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    PostColumnFit(topLeft.row(), bottomRight.row(), false);
                }),
        connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this] { PostColumnFit(0, -1, true); }),
        connect(m_model, &QAbstractItemModel::columnsInserted, this, [this] { PostColumnFit(0, -1, true); }),
        connect(m_model, &QAbstractItemModel::modelReset, this,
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
    // The guard is a child object and lives on until the base classes clean up; once detached it
    // no longer reaches back into this list.
    m_guard->Detach();
}

// ---- user actions

bool CQMListCtrl::event(QEvent* event)
{
    ++m_messageDepth;
    const bool handled = QTreeView::event(event);
    EndMessage();
    return handled;
}

bool CQMListCtrl::viewportEvent(QEvent* event)
{
    ++m_messageDepth;
    const bool handled = QTreeView::viewportEvent(event);
    EndMessage();
    return handled;
}

// The end of the outermost message closes one user action. The next action asks selectionChanging
// afresh, and an accepted change is reported once, however many select() calls made it up.
void CQMListCtrl::EndMessage()
{
    if (--m_messageDepth > 0)
        return;
    m_querySent = false;
    if (m_changePending) {
        // Cleared before the signal, because a handler that runs a nested event loop can come back
        // here and would report the same change again.
        m_changePending = false;
        Q_EMIT selectionChangedByUser();
    }
}

bool CQMListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the press before the header does, so the flag is already set when the first
    // sectionResized of a drag or double-click arrives.
    if (watched == header()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_headerPressed = false;
    }
    return QTreeView::eventFilter(watched, event);
}

void CQMListCtrl::keyPressEvent(QKeyEvent* event)
{
    // Sent before the tree view handles the key, so a listener still sees the selection as it was.
    Q_EMIT keyPressed(event->key());
    QTreeView::keyPressEvent(event);
}

// The rows are read in full and sorted, so two snapshots compare equal whatever the order in which
// the rows were selected. A focus row of -1 means there is none.
CQMListCtrl::Snapshot CQMListCtrl::TakeSnapshot() const
{
    return {GetSelectedItems(GetItemCount()), currentIndex().isValid() ? currentIndex().row() : -1};
}

void CQMListCtrl::RestoreSnapshot(const Snapshot& snapshot)
{
    InternalScope scope(*this);
    QItemSelectionModel* selection = selectionModel();
    // clearSelection() leaves the focus alone and NoUpdate moves it without selecting, so only the
    // snapshot's rows end up selected.
    selection->clearSelection();
    if (snapshot.current >= 0 && snapshot.current < GetItemCount())
        selection->setCurrentIndex(m_model->index(snapshot.current, 0), QItemSelectionModel::NoUpdate);
    SelectItems(snapshot.selected);
}

// Lets the change happen, compares the state before and after, and undoes it if the owner refuses.
// Example: with row 2 selected and focused, a click on row 4 turns {2} into {4}; selectionChanging
// is emitted, and if a handler sets the flag, row 2 gets selection and focus back. The answer
// holds until the outermost message ends, so a further change in the same message is accepted or
// undone without another question.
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
        // Set before the signal, so a change made inside a handler does not ask a second time.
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

int CQMListCtrl::InsertColumn(int column, std::string_view title, int width)
{
    if (column < 0)
        return -1;
    InternalScope scope(*this);
    ProgramWidthsScope widths(m_settingWidths);
    column = std::min(column, GetColumnCount());
    // Widths are read before the model changes and set again afterwards, so each column keeps its
    // own whatever the header does in between. Widths 50 and 80 with a column of 30 inserted at 1
    // become 50, 30, 80.
    std::vector<int> shown;
    for (int i = 0; i < GetColumnCount(); ++i)
        shown.push_back(columnWidth(i));
    shown.insert(shown.begin() + column, width);
    // m_widths can lag behind the column count, as WidthsOf() grows it on demand; without this the
    // insert position could lie past its end.
    m_widths.resize(std::size_t(GetColumnCount()));
    m_widths.insert(m_widths.begin() + column, ColumnWidths{width});
    m_model->InsertColumn(column, ToQt(title));
    for (int i = 0; i < GetColumnCount(); ++i)
        setColumnWidth(i, shown[std::size_t(i)]);
    return column;
}

bool CQMListCtrl::DeleteColumn(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    InternalScope scope(*this);
    ProgramWidthsScope widths(m_settingWidths);
    std::vector<int> shown;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (i != column)
            shown.push_back(columnWidth(i));
    // Brought to the column count first, so that the entry to erase is sure to exist.
    m_widths.resize(std::size_t(GetColumnCount()));
    m_widths.erase(m_widths.begin() + column);
    m_model->RemoveColumn(column);
    for (int i = 0; i < GetColumnCount(); ++i)
        setColumnWidth(i, shown[std::size_t(i)]);
    if (m_sortColumn >= GetColumnCount())
        m_sortColumn = -1;
    return true;
}

int CQMListCtrl::GetColumnWidth(int column) const
{
    return column >= 0 && column < GetColumnCount() ? columnWidth(column) : 0;
}

// Grows the vector on demand. A later growth invalidates the returned reference, and the column
// must not be negative, since the cast would make it a huge index.
CQMListCtrl::ColumnWidths& CQMListCtrl::WidthsOf(int column)
{
    if (std::size_t(column) >= m_widths.size())
        m_widths.resize(std::size_t(column) + 1);
    return m_widths[std::size_t(column)];
}

void CQMListCtrl::ResizeColumn(int column, int width)
{
    // A posted fit can run while the user drags a header section; the scope keeps its resize from
    // being taken for the drag.
    ProgramWidthsScope widths(m_settingWidths);
    setColumnWidth(column, width);
}

void CQMListCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    // A width set by the program becomes the column's own and releases a kept one, so fitting may
    // widen the column again.
    ColumnWidths& widths = WidthsOf(column);
    widths.own = width;
    widths.kept = false;
    ResizeColumn(column, width);
}

// Serves header drags and RestoreLayout. A kept column is passed over by FitColumnsToTexts and
// ShareWidth; its own width stays recorded for comparison with a layout text.
void CQMListCtrl::KeepColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    WidthsOf(column).kept = true;
    if (columnWidth(column) != width)
        ResizeColumn(column, width);
}

bool CQMListCtrl::IsColumnWidthKept(int column) const
{
    return column >= 0 && std::size_t(column) < m_widths.size() && m_widths[std::size_t(column)].kept;
}

// Writes the shown width for kept columns and the program's own width for the others, so that a
// column widened by fitting does not come back as a user's choice. Own widths 100 and 60, with the
// first fitted to 130 and the second dragged to 90, give "100,90".
std::string CQMListCtrl::GetLayoutText() const
{
    std::string text;
    for (int column = 0; column < GetColumnCount(); ++column) {
        if (column > 0)
            text.push_back(',');
        const bool known = std::size_t(column) < m_widths.size();
        text += std::to_string(!known || m_widths[std::size_t(column)].kept ? columnWidth(column)
                                                                             : m_widths[std::size_t(column)].own);
    }
    return text;
}

// A number equal to the column's own width leaves the column free to be fitted: with own widths
// 100 and 60, "100,90" keeps only the second. When the numbers run out, or at a character that is
// neither digit nor separator, the cursor stops and the remaining columns stay as they are.
void CQMListCtrl::RestoreLayout(std::string_view text)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t cursor = 0;
    for (int column = 0; column < GetColumnCount(); ++column) {
        while (cursor < text.size() && (std::isspace(static_cast<unsigned char>(text[cursor])) || text[cursor] == ','))
            ++cursor;
        if (cursor >= text.size() || !isDigit(text[cursor]))
            continue;
        int width = 0;
        // The cap applies at each digit, so a long run of digits cannot overflow: the largest
        // value formed is 100000 * 10 + 9.
        for (; cursor < text.size() && isDigit(text[cursor]); ++cursor)
            width = std::min(width * 10 + (text[cursor] - '0'), 100000);
        if (width != WidthsOf(column).own)
            KeepColumnWidth(column, width);
    }
}

// Gathers changes until the event loop runs again, so filling many rows costs one fit. Ranges
// merge into one span: rows 2 to 3 and then row 10 give 2 to 10. A range whose first row lies
// after its last adds no rows.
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
    // With this as the context object the call is dropped if the list is destroyed first.
    QTimer::singleShot(0, this, [this] { FitColumnsToTexts(); });
}

void CQMListCtrl::FitColumnsToTexts()
{
    m_fitPosted = false;
    const QFontMetrics metrics(font());
    // The cell's margins and the room the "..." fitting keeps free.
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 2 + 8;
    // Rows may have been deleted since the fit was posted; for an emptied list this gives -1 and
    // no row is measured.
    const int lastRow = std::min(m_fitLastRow, GetItemCount() - 1);
    for (int column = 0; column < GetColumnCount(); ++column) {
        int widest = m_fitHeader ? metrics.horizontalAdvance(m_model->Title(column)) : 0;
        for (int row = m_fitFirstRow; row <= lastRow; ++row)
            widest = std::max(widest,
                              metrics.horizontalAdvance(m_model->Text(row, column).left(qsizetype(kMaxCellText))));
        ColumnWidths& widths = WidthsOf(column);
        // The content width only grows here, because just the gathered rows are measured and
        // others may be wider: after 120, a new row that needs 80 leaves 120.
        if (widest > 0)
            widths.content = std::max(widths.content, widest + padding);
        if (!widths.kept && columnWidth(column) < widths.content)
            ResizeColumn(column, widths.content);
    }
    // Back to the empty span that PostColumnFit takes as nothing gathered.
    m_fitFirstRow = 0;
    m_fitLastRow = -1;
    m_fitHeader = false;
    if (m_firstSharingColumn >= 0)
        ShareWidth();
}

void CQMListCtrl::SetColumnsShareWidth(int firstColumn)
{
    // A negative column switches the sharing off and leaves the widths as they are.
    m_firstSharingColumn = firstColumn;
    if (firstColumn >= 0)
        ShareWidth();
}

void CQMListCtrl::ShareWidth()
{
    // Columns the user sized keep their widths; the others share what is left.
    const auto shares = [this](int column) { return column >= m_firstSharingColumn && !WidthsOf(column).kept; };
    int sharing = 0;
    int used = 0;
    for (int column = 0; column < GetColumnCount(); ++column) {
        sharing += shares(column) ? 1 : 0;
        used += shares(column) ? WidthsOf(column).content : columnWidth(column);
    }
    // Also keeps the division below from dividing by zero.
    if (sharing == 0)
        return;
    // With a viewport of 400, a fixed column of 100 and two sharing ones with contents of 60 and
    // 80, 240 is used; the 160 left gives each 80, so they become 140 and 160. With no room left
    // the share is 0 and they take their content widths.
    const int share = std::max(0, viewport()->width() - used) / sharing;
    for (int column = m_firstSharingColumn; column < GetColumnCount(); ++column)
        if (shares(column))
            ResizeColumn(column, WidthsOf(column).content + share);
}

void CQMListCtrl::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    if (m_firstSharingColumn >= 0)
        ShareWidth();
}

// ---- rows

int CQMListCtrl::InsertItem(int row, std::string_view text)
{
    return InsertRowOfText(row, ToQt(text));
}

int CQMListCtrl::InsertWideItem(int row, std::u16string_view text)
{
    return InsertRowOfText(row, QString::fromUtf16(text.data(), qsizetype(text.size())));
}

int CQMListCtrl::InsertRowOfText(int row, QString text)
{
    InternalScope scope(*this);
    // With 3 items, row 10 becomes 3 and appends, and -1 becomes 0; the caller gets the row really
    // used.
    row = std::clamp(row, 0, GetItemCount());
    m_model->InsertRow(row, Row{0, {std::move(text)}});
    return row;
}

bool CQMListCtrl::SetItemText(int row, int column, std::string_view text)
{
    // Column 0 takes a text even while the list has no columns.
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= std::max(1, GetColumnCount()))
        return false;
    InternalScope scope(*this);
    return m_model->SetText(row, column, ToQt(text));
}

void CQMListCtrl::AppendRows(const std::vector<Row>& rows)
{
    // Surplus cells are cut off: with 2 columns a row of 3 cells keeps 2, and without columns it
    // keeps 1.
    const std::size_t columns = std::size_t(std::max(1, GetColumnCount()));
    std::vector<Row> kept;
    kept.reserve(rows.size());
    for (const Row& row : rows) {
        const auto shown = std::ptrdiff_t(std::min(columns, row.cells.size()));
        kept.push_back(Row{row.data, {row.cells.begin(), row.cells.begin() + shown}});
    }
    InternalScope scope(*this);
    m_model->AppendRows(std::move(kept));
}

void CQMListCtrl::AppendSourceRows(const ListRowSource& source, std::span<const std::uint32_t> data)
{
    InternalScope scope(*this);
    m_model->AppendSourceRows(source, data);
}

void CQMListCtrl::ShowSourceRows(const ListRowSource& source, std::span<const std::uint32_t> data)
{
    InternalScope scope(*this);
    m_model->ResetToSourceRows(source, data);
}

const ListRowSource* CQMListCtrl::SourceOfRow(int row) const
{
    return m_model->Source(row);
}

void CQMListCtrl::ReorderRows(const std::vector<int>& order)
{
    InternalScope scope(*this);
    // Selection and focus are dropped before the rows move; a caller that wants them back has to
    // record and set them itself.
    selectionModel()->clear();
    m_model->Reorder(order);
}

bool CQMListCtrl::ReorderSourceRowsByData(const ListRowSource& source, std::span<const std::uint32_t> data)
{
    // False leaves the list untouched, and the caller has to fill it another way. Only the number
    // of entries is compared, so the data must be the present rows' in a new order for the column
    // fit to hold.
    if (std::size_t(GetItemCount()) != data.size() || !m_model->AllSourceRowsOf(source))
        return false;
    InternalScope scope(*this);
    selectionModel()->clear();
    // The set of texts is the same, so the columns keep their fit.
    m_model->ShowSourceData(data);
    return true;
}

std::string CQMListCtrl::GetItemText(int row, int column) const
{
    return FromQt(m_model->Text(row, column));
}

std::u16string CQMListCtrl::GetItemWideText(int row, int column) const
{
    return m_model->Text(row, column).toStdU16String();
}

bool CQMListCtrl::SetItemData(int row, std::uint32_t data)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    InternalScope scope(*this);
    m_model->SetItemData(row, data);
    return true;
}

std::uint32_t CQMListCtrl::GetItemData(int row) const
{
    return m_model->ItemData(row);
}

bool CQMListCtrl::SetItemValue(int row, int role, const QVariant& value)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    InternalScope scope(*this);
    m_model->SetValue(row, role, value);
    return true;
}

QVariant CQMListCtrl::GetItemValue(int row, int role) const
{
    return m_model->Value(row, role);
}

bool CQMListCtrl::DeleteItem(int row)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    InternalScope scope(*this);
    m_model->RemoveRow(row);
    return true;
}

void CQMListCtrl::DeleteAllItems()
{
    InternalScope scope(*this);
    m_model->Clear();
}

void CQMListCtrl::EnsureVisible(int row)
{
    if (row >= 0 && row < GetItemCount())
        scrollTo(m_model->index(row, 0));
}

// ---- selection

int CQMListCtrl::SelectItem(int item)
{
    // Refused while another program operation is running. An item of -1 clears the selection and
    // also returns -1.
    if (m_internalDepth > 0 || item < -1 || item >= GetItemCount())
        return -1;
    InternalScope scope(*this);
    QItemSelectionModel* selection = selectionModel();
    // clear() removes the focus row too, unlike clearSelection().
    selection->clear();
    if (item >= 0) {
        selection->setCurrentIndex(m_model->index(item, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    return item;
}

int CQMListCtrl::GetSingleSelection() const
{
    // Two rows are enough to tell a single selection from a multiple one.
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
    // Sorted before the cut, since selectedRows() promises no order: rows 7, 2, 5 with a maximum
    // of 2 give 2 and 5.
    std::sort(rows.begin(), rows.end());
    if (int(rows.size()) > std::max(0, maximum))
        rows.resize(std::size_t(std::max(0, maximum)));
    return rows;
}

int CQMListCtrl::SelectItems(std::span<const int> items)
{
    InternalScope scope(*this);
    int selected = 0;
    // Adds to the present selection. Negative entries are skipped here because SetItemSelected
    // would read -1 as the whole list.
    for (int item : items)
        if (item >= 0 && SetItemSelected(item, true))
            ++selected;
    return selected;
}

int CQMListCtrl::SetItemSelected(int item, bool select)
{
    InternalScope scope(*this);
    const auto command = (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
    // -1 stands for every row and returns 1 even for an empty list. The focus does not move.
    if (item == -1) {
        for (int row = 0; row < GetItemCount(); ++row)
            selectionModel()->select(m_model->index(row, 0), command);
        return 1;
    }
    if (item < 0 || item >= GetItemCount())
        return 0;
    selectionModel()->select(m_model->index(item, 0), command);
    return 1;
}

int CQMListCtrl::GetSelectedCount() const
{
    return int(selectionModel()->selectedRows().size());
}

int CQMListCtrl::SetSortColumn(int column)
{
    // Records the column for the tint and moves no rows. A negative value changes nothing, so it
    // serves to read the current column.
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
    // The selected count as the maximum means that nothing is cut off.
    m_items = m_list.GetSelectedItems(m_list.GetSelectedCount());
    return GetCount();
}

int ListSelection::GetAt(int i) const
{
    return i >= 0 && i < GetCount() ? m_items[std::size_t(i)] : -1;
}

int ListSelection::Restore()
{
    // With nothing stored, every row is deselected. Otherwise the stored rows are added to what is
    // selected now, and numbers past the end are passed over. Rows are stored by position, so
    // after a reorder they mean other items.
    if (m_items.empty()) {
        m_list.SetItemSelected(-1, false);
        return 0;
    }
    return m_list.SelectItems(m_items);
}
