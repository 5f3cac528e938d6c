#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;

// The field separator and the column order of an I/O name text file. In mode kSeparatorOnly only
// the separator is asked for. Columns are kept as 0-based indices into the column lists "1" to
// "10" ("-" too for the comment); "10" and "-" mean the column is not in the file.
class CDiaNamefileSeparator final : public QDialog
{
    Q_OBJECT
public:
    enum Mode { kColumns = 0, kSeparatorOnly = 1 };
    enum Column { kName = 0, kAddress = 1, kComment = 2 };

    static constexpr int IDD = 411;
    static constexpr int IDC_SEPARATOR = 987;
    static constexpr int IDC_NAME_COLUMN = 1064;
    static constexpr int IDC_ADDRESS_COLUMN = 1065;
    static constexpr int IDC_COMMENT_COLUMN = 1066;
    static constexpr int IDC_ANSI = 1325;

    explicit CDiaNamefileSeparator(QWidget* parent = nullptr, int mode = kColumns);

    // Tab, ';', ',' and blank are taken; any other character is ignored.
    void SetSeparator(char separator);
    char GetSeparator() const { return m_separator; }
    // Each value 1 to 10 chooses that column; other values leave it as it is.
    void SetColumns(int name, int address, int comment);
    // The 1-based column, 0 when the file has none.
    int GetNameColumn() const { return ColumnNumber(kName); }
    int GetAddressColumn() const { return ColumnNumber(kAddress); }
    int GetCommentColumn() const { return ColumnNumber(kComment); }
    bool IsAnsi() const;
    void SetAnsi(bool ansi);

    // What the user's choice of index for a column makes of the three: the others move on so that
    // no two columns are the same.
    void ChooseColumn(Column column, int index);

    void accept() override;

private:
    int ColumnNumber(Column column) const;
    void ShowColumns();

    std::array<int, 3> m_columns{0, 1, 2};
    char m_separator = '\t';
    QComboBox* m_separatorBox;
    std::array<QComboBox*, 3> m_columnBoxes{};
    QCheckBox* m_ansi;
};
