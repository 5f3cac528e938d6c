#pragma once

#include "uikit/ListRowModel.h"

#include <QTreeView>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Shortens text from the end with "..." until it fits width less 4 (measure gives a text's width);
// a text that fits is kept, and so is one that would lose every character (the cell clips it).
std::string FitText(const std::string& text, int width, const std::function<int(std::string_view)>& measure);

// The report-style list of the list views and many dialogs: full-row selection, rows drawn with
// a tinted sort column and texts fitted with "...". The user's selection changes reach the owner
// as one question (selectionChanging; setting *refuse keeps the old selection) and one
// notification (selectionChangedByUser) per user action; changes the program makes through the
// control's operations stay silent. Texts are ANSI. The rows are the list's own model's.
class CQMListCtrl : public QTreeView
{
    Q_OBJECT
public:
    explicit CQMListCtrl(QWidget* parent = nullptr);
    ~CQMListCtrl() override;

    // Columns: the count follows successful inserts and deletes. A column has its own width, given
    // by the program, which the fit to texts and the sharing of the list's width may widen; a width
    // the user gives it (dragging the header) is kept as it is until the program gives another.
    int InsertColumn(int column, std::string_view title, int width);
    bool DeleteColumn(int column);
    int GetColumnCount() const { return m_model->columnCount(); }
    int GetColumnWidth(int column) const;
    // The program's width for the column, in place of the user's.
    void SetColumnWidth(int column, int width);
    // A width the user chose for the column (kept before, or a drag of the header).
    void KeepColumnWidth(int column, int width);
    bool IsColumnWidthKept(int column) const;
    // The layout as the profile holds it: each column's width, joined by ",": the user's width
    // where one is kept, else the column's own.
    std::string GetLayoutText() const;
    // Takes a layout held so: white space and commas are skipped, and the number that follows, when
    // there is one, is the next column's width; a width other than the column's own is the user's.
    void RestoreLayout(std::string_view text);

    // Rows: an index out of range does nothing (answers -1, false or empty).
    int GetItemCount() const { return m_model->RowCount(); }
    int InsertItem(int row, std::string_view text);
    // A row whose text is of any letters (a name in a 16-bit language's).
    int InsertWideItem(int row, std::u16string_view text);
    bool SetItemText(int row, int column, std::string_view text);
    // A row for AppendRows: its item data and its cell texts from column 0 on.
    using Row = ListRowModel::OwnRow;
    // Appends rows with their item data in one step.
    void AppendRows(const std::vector<Row>& rows);
    // Appends one source row per item data, in one step. A source row's texts are the source's:
    // SetItemText refuses them.
    void AppendSourceRows(const ListRowSource& source, std::span<const std::uint32_t> data);
    // Makes the list show one source row per item data, in their order, as DeleteAllItems and
    // AppendSourceRows do, in one step. The selection is cleared.
    void ShowSourceRows(const ListRowSource& source, std::span<const std::uint32_t> data);
    // Puts the rows in a new order in one step: new row i is the old row order[i] (order holds
    // each row once). The selection is cleared.
    void ReorderRows(const std::vector<int>& order);
    // Puts a list of source rows of one source in a new order in one step, given by their item
    // data: row i then shows data[i] (data holds each row's item data once). False, changing
    // nothing, when a row is not a source row of source or the counts differ. The selection is
    // cleared.
    bool ReorderSourceRowsByData(const ListRowSource& source, std::span<const std::uint32_t> data);
    std::string GetItemText(int row, int column) const;
    // The cell's text as it shows it, every letter kept.
    std::u16string GetItemWideText(int row, int column) const;
    // A source row then shows the texts of its new item data.
    bool SetItemData(int row, std::uint32_t data);
    std::uint32_t GetItemData(int row) const;
    // A value the owner keeps with a row under a role of its own (above Qt::UserRole).
    bool SetItemValue(int row, int role, const QVariant& value);
    QVariant GetItemValue(int row, int role) const;
    bool DeleteItem(int row);
    void DeleteAllItems();
    void EnsureVisible(int row);

    // Clears every selection, then selects and focuses item (item 0 when that fails); -1 only
    // clears. Refused (-1) for an item out of range or while another operation runs.
    int SelectItem(int item);
    // The selected item when exactly one is selected, else -1.
    int GetSingleSelection() const;
    int GetFirstSelected() const;
    // The selected items in ascending order, at most maximum.
    std::vector<int> GetSelectedItems(int maximum) const;
    // Selects each listed item that is not negative; answers how many.
    int SelectItems(std::span<const int> items);
    // Item -1 selects or deselects every item.
    int SetItemSelected(int item, bool select);
    int GetSelectedCount() const;
    int CountItems() const { return GetItemCount(); }
    // Widens every column that is narrower than its title or its widest text in the rows changed
    // since the last fit; the list does this by itself once the event loop runs after a change.
    void FitColumnsToTexts();
    // The columns from firstColumn on share the width the list has beyond their texts (a grid of
    // equal columns); -1 ends the sharing.
    void SetColumnsShareWidth(int firstColumn);
    // A column of 0 or more becomes the sort column; a negative argument only reads it.
    int SetSortColumn(int column);
    int GetSortColumn() const { return m_sortColumn; }

Q_SIGNALS:
    void selectionChanging(bool* refuse);
    void selectionChangedByUser();
    void keyPressed(int key);
    void rowDoubleClicked(int row);

protected:
    // The source that gives the texts of row, or null for a row holding its own texts.
    const ListRowSource* SourceOfRow(int row) const;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class SelectionGuard;
    class RowDelegate;
    class InternalScope;
    friend class SelectionGuard;
    friend class InternalScope;

    struct Snapshot
    {
        std::vector<int> selected;
        int current;
        bool operator==(const Snapshot&) const = default;
    };

    // A user change of selection or focus: asks the owner once per user action, undoes a refused one.
    void GuardChange(const std::function<void()>& change);
    Snapshot TakeSnapshot() const;
    void RestoreSnapshot(const Snapshot& snapshot);
    void EndMessage();
    int InsertRowOfText(int row, QString text);

    ListRowModel* m_model = nullptr;  // owned by the list as a Qt child
    bool m_querySent = false;
    bool m_changePending = false;
    bool m_changeAllowed = false;
    int m_messageDepth = 0;
    int m_internalDepth = 0;  // the program's own operations: never queried, never notified
    int m_sortColumn = -1;
    // The rows whose texts changed since the last fit of the columns; first > last: none.
    int m_fitFirstRow = 0;
    int m_fitLastRow = -1;
    bool m_fitHeader = false;
    bool m_fitPosted = false;
    int m_firstSharingColumn = -1;
    struct ColumnWidths
    {
        int own = 0;        // the program's width
        int content = 0;    // the width of the column's widest text so far
        bool kept = false;  // the user's width: neither fitted nor shared
    };
    std::vector<ColumnWidths> m_widths;  // by column
    bool m_headerPressed = false;  // a mouse button is down on the header
    int m_settingWidths = 0;  // the program is changing widths: a resized header section is not the user's
    ColumnWidths& WidthsOf(int column);
    // Sets a column's width as the program does, without taking it for the user's.
    void ResizeColumn(int column, int width);
    void PostColumnFit(int firstRow, int lastRow, bool header);
    void ShareWidth();
    SelectionGuard* m_guard = nullptr;  // owned by the list as a Qt child
    std::vector<QMetaObject::Connection> m_columnFit;  // the model's signals that fit the columns
};

// A snapshot of a list's selected rows that can be put back.
class ListSelection
{
public:
    explicit ListSelection(CQMListCtrl& list);

    int Refresh();
    int GetCount() const { return int(m_items.size()); }
    // The i-th selected row; -1 for an index out of range.
    int GetAt(int i) const;
    // Selects the collected rows again, or deselects every row when none were collected.
    int Restore();

private:
    CQMListCtrl& m_list;
    std::vector<int> m_items;
};
