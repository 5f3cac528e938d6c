#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Gives the cell texts of a list's source rows from their item data, whenever a row is drawn, fitted
// or read: a long list then holds no texts of its own. It outlives the rows it gives.
class ListRowSource
{
public:
    virtual ~ListRowSource() = default;
    virtual QString CellText(std::uint32_t data, int column) const = 0;
    // The 16-bit text of a Unicode column's cell (CQMListCtrlUni); none by default.
    virtual std::u16string CellUnicodeText(std::uint32_t data, int column) const;
};

// The rows and column titles of a report list (CQMListCtrl). Each row holds its item data and
// either cell texts of its own or the source that gives them; rows have no rows of their own.
// Indexes out of range read as empty and change nothing.
class ListRowModel final : public QAbstractTableModel
{
public:
    // The role under which column 0 gives a row's item data.
    static constexpr int kItemDataRole = Qt::UserRole;

    // A row with texts of its own: its item data and its cell texts from column 0 on.
    struct OwnRow
    {
        std::uint32_t data = 0;
        std::vector<QString> cells;
    };

    explicit ListRowModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Takes a column title's alignment (Qt::TextAlignmentRole, as an int).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

    // Columns: a row's texts move with the columns.
    void InsertColumn(int column, const QString& title);
    void RemoveColumn(int column);
    QString Title(int column) const;

    int RowCount() const { return int(m_rows.size()); }
    void InsertRow(int row, OwnRow own);
    void AppendRows(std::vector<OwnRow> rows);
    void AppendSourceRows(const ListRowSource& source, std::span<const std::uint32_t> data);
    void RemoveRow(int row);
    // Removes every row in one reset.
    void Clear();
    // Replaces every row with one source row per item data, in one reset.
    void ResetToSourceRows(const ListRowSource& source, std::span<const std::uint32_t> data);
    // New row i is the old row order[i] (order holds each row once); the persistent indexes follow
    // their rows.
    void Reorder(const std::vector<int>& order);
    // Every row is a source row of source.
    bool AllSourceRowsOf(const ListRowSource& source) const;
    // Row i of a list of source rows shows data[i], as a reorder: the rows stay, their texts follow
    // the item data. The caller checks the counts.
    void ShowSourceData(std::span<const std::uint32_t> data);

    QString Text(int row, int column) const;
    // False for a source row, whose texts are its source's.
    bool SetText(int row, int column, const QString& text);
    const ListRowSource* Source(int row) const;
    std::uint32_t ItemData(int row) const;
    void SetItemData(int row, std::uint32_t data);
    // A value the list's owner keeps with a row under a role of its own.
    QVariant Value(int row, int role) const;
    void SetValue(int row, int role, const QVariant& value);

private:
    struct Row
    {
        std::uint32_t data = 0;
        const ListRowSource* source = nullptr;  // null: the row holds its own texts
        std::vector<QString> cells;
        std::vector<std::pair<int, QVariant>> values;
    };

    bool HasRow(int row) const { return row >= 0 && row < RowCount(); }
    static Row MadeRow(OwnRow own);
    void RowChanged(int row);

    std::vector<Row> m_rows;
    std::vector<QString> m_titles;
    std::vector<Qt::Alignment> m_titleAlignments;  // none: the header's own
};
