/*
 * Asks for the field separator and the columns of name, I/O and comment in a text file. The column
 * choices live in m_columns: a pick in a box goes to ChooseColumn, which keeps the three apart,
 * and ShowColumns then copies the result back to the boxes. A column pick therefore counts at
 * once, while the separator box is read only in accept.
 */
#include "uikit/CDiaNamefileSeparator.h"

#include "core/StringTable.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

namespace {

// Ties a list text to its character; the constructor, SetSeparator and accept share this one
// table.
struct SeparatorEntry
{
    // The accept method finds the chosen entry by this text, so two entries must not load the same
    // string.
    unsigned textId;
    char character;
};

// In the order the list offers them.
constexpr SeparatorEntry kSeparators[] = {{21311, '\t'}, {21310, ';'}, {21309, ','}, {21319, ' '}};

constexpr int kColumnCount = 10;  // "1" to "10"; the last one means "not in the file"

// The next column index, "10" wrapping round to "1".
int Next(int index)
{
    // Index 8 ("9") gives 9 ("10"), and 9 gives 0 ("1"). The comment's index 10 ("-") gives 0 as
    // well.
    return index >= kColumnCount - 1 ? 0 : index + 1;
}

} // namespace

CDiaNamefileSeparator::CDiaNamefileSeparator(QWidget* parent, int mode) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Separator"));
    DialogBuilder builder(*this);
    m_separatorBox = builder.Combo(IDC_SEPARATOR, "Separator:", true);
    for (const SeparatorEntry& entry : kSeparators)
        m_separatorBox->addItem(ToQt(LoadResString(entry.textId)));
    QGroupBox* columns = builder.Group("Columns");
    // Indexed by Column, so the rows must stay in the order of that enum.
    const std::pair<int, const char*> boxes[] = {
        {IDC_NAME_COLUMN, "Name"}, {IDC_ADDRESS_COLUMN, "I/O"}, {IDC_COMMENT_COLUMN, "Comment"}};
    for (int column = kName; column <= kComment; ++column) {
        QComboBox* box = builder.Combo(boxes[column].first, boxes[column].second);
        for (int number = 1; number <= kColumnCount; ++number)
            box->addItem(QString::number(number));
        if (column == kComment)
            box->addItem(QStringLiteral("-"));
        // The activated signal comes only from the user's choice, not from setCurrentIndex, so
        // ShowColumns does not call back into ChooseColumn.
        connect(box, &QComboBox::activated, this, [this, column](int index) { ChooseColumn(Column(column), index); });
        m_columnBoxes[std::size_t(column)] = box;
    }
    m_ansi = builder.Check(IDC_ANSI, "&ANSI file format");
    m_ansi->setChecked(true);
    builder.EndGroup();
    builder.OkCancel();
    if (mode == kSeparatorOnly)
        columns->hide();  // the layout makes the dialog lower by the group's height
    // Shows what the members start with: tab, and columns 1, 2 and 3.
    SetSeparator(m_separator);
    ShowColumns();
}

void CDiaNamefileSeparator::SetSeparator(char separator)
{
    for (std::size_t i = 0; i < std::size(kSeparators); ++i)
        if (kSeparators[i].character == separator) {
            m_separator = separator;
            m_separatorBox->setCurrentIndex(int(i));
        }
}

void CDiaNamefileSeparator::SetColumns(int name, int address, int comment)
{
    const int numbers[] = {name, address, comment};
    // SetColumns(2, 1, 0) stores index 1 for the name and 0 for the address, and keeps the
    // comment's index.
    for (std::size_t column = 0; column < m_columns.size(); ++column)
        if (numbers[column] >= 1 && numbers[column] <= kColumnCount)
            m_columns[column] = numbers[column] - 1;
    ShowColumns();
}

bool CDiaNamefileSeparator::IsAnsi() const
{
    return m_ansi->isChecked();
}

void CDiaNamefileSeparator::SetAnsi(bool ansi)
{
    m_ansi->setChecked(ansi);
}

void CDiaNamefileSeparator::ChooseColumn(Column column, int index)
{
    int& name = m_columns[kName];
    int& address = m_columns[kAddress];
    int& comment = m_columns[kComment];
    switch (column) {
    case kName:
        // From indices 0, 1, 2 the choice of 1 for the name pushes the address to 2, where it
        // meets the comment, which moves to 3: the result is 1, 2, 3.
        name = index;
        if (name == address)
            address = Next(address);
        if (name == comment)
            comment = Next(comment);
        if (address == comment) {
            comment = Next(comment);
            // Needed when address and comment were equal before, as after SetColumns(1, 5, 5):
            // choosing index 5 for the name moves the comment from 4 to 5 and then on to 6.
            if (name == comment)
                comment = Next(comment);
        }
        break;
    case kAddress:
        address = index;
        if (name == address)
            name = Next(name);
        if (address == comment)
            comment = Next(comment);
        if (name == comment) {
            comment = Next(comment);
            if (address == comment)
                address = Next(address);
        }
        break;
    case kComment:
        // From 0, 1, 2 the choice of 1 for the comment moves the address to 2 and leaves the name:
        // 0, 2, 1. Index 10 ("-") clashes with neither, since their lists end at 9.
        comment = index;
        if (name == comment)
            name = Next(name);
        if (address == comment)
            address = Next(address);
        if (name == address) {
            address = Next(address);
            if (address == comment)
                address = Next(address);
        }
        break;
    }
    ShowColumns();
}

void CDiaNamefileSeparator::accept()
{
    const QString text = m_separatorBox->currentText();
    // Tab is the result when the text in the box matches no entry.
    m_separator = '\t';
    for (const SeparatorEntry& entry : kSeparators)
        if (text == ToQt(LoadResString(entry.textId)))
            m_separator = entry.character;
    QDialog::accept();
}

int CDiaNamefileSeparator::ColumnNumber(Column column) const
{
    // Indices 0 to 8 give 1 to 9; 9 ("10") and the comment's 10 ("-") give 0.
    const int number = m_columns[std::size_t(column)] + 1;
    return number <= kColumnCount - 1 ? number : 0;
}

void CDiaNamefileSeparator::ShowColumns()
{
    for (std::size_t column = 0; column < m_columns.size(); ++column)
        m_columnBoxes[column]->setCurrentIndex(m_columns[column]);
}
