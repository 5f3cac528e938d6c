/*
 * Pins down what callers of the list control rely on: when selection changes are asked about and
 * reported, how rows and columns carry their contents when they move, and how rows fed by a
 * ListRowSource behave. ListControl fills five rows with their own texts and counts the signals.
 * SourceRows gives the list nothing but item data, and SquareTexts makes the texts when the list
 * asks. Several tests use item data as the identity of a row, because it shows where a row went
 * after a move. The last test checks FitText without a control.
 */
#include "uikit/CQMListCtrl.h"

#include "uikit/CQMListCtrlUni.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <numeric>

namespace {

class ListControl : public testing::Test
{
protected:
    void SetUp() override
    {
        list.InsertColumn(0, "No:", 50);
        list.InsertColumn(1, "Name", 100);
        for (int row = 0; row < 5; ++row) {
            list.InsertItem(row, std::to_string(row));
            // Ten times the row number, so that item data cannot be mistaken for a row: row 4
            // carries 40.
            list.SetItemData(row, std::uint32_t(row * 10));
        }
        list.resize(300, 300);
        list.show();
        // The slot answers by writing through the pointer. That works because a connection without
        // a context object is direct, so the slot has finished before the emit returns.
        QObject::connect(&list, &CQMListCtrl::selectionChanging, [this](bool* refuse) {
            ++questions;
            *refuse = refuseChanges;
        });
        QObject::connect(&list, &CQMListCtrl::selectionChangedByUser, [this] { ++notifications; });
    }

    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // list itself.
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    CQMListCtrl list;
    int questions = 0;
    int notifications = 0;
    bool refuseChanges = false;
};

TEST_F(ListControl, OneUserClickAsksOnceAndNotifiesOnce)
{
    // With two rows selected, the click below deselects both and selects a third, and this must
    // still count as one change.
    list.SelectItems(std::vector<int>{0, 1});
    EXPECT_EQ(questions + notifications, 0);  // the program's own changes stay silent
    ClickRow(3);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(list.GetSingleSelection(), 3);
}

TEST_F(ListControl, RefusedChangeKeepsTheOldSelection)
{
    list.SelectItem(1);
    refuseChanges = true;
    ClickRow(4);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(list.GetSelectedItems(5), std::vector<int>{1});
}

// Row 5 is one past the last and leaves row 2 selected. The two negative calls return -1 as well,
// but after them nothing is selected, so the return value alone does not tell whether the
// selection survived.
TEST_F(ListControl, SelectItemRefusesRowsOutOfRange)
{
    list.SelectItem(2);
    EXPECT_EQ(list.SelectItem(5), -1);
    EXPECT_EQ(list.GetSingleSelection(), 2);
    EXPECT_EQ(list.SelectItem(-2), -1);
    EXPECT_EQ(list.SelectItem(-1), -1);
    EXPECT_EQ(list.GetSelectedCount(), 0);
    EXPECT_EQ(list.GetItemData(4), 40u);
}

TEST_F(ListControl, ColumnCountFollowsInsertsAndDeletes)
{
    EXPECT_EQ(list.GetColumnCount(), 2);
    // Marks the "Name" column by its contents. Inserting at 1 pushes the mark to column 2 together
    // with the width of 100, and deleting column 0 brings it back to 1.
    list.SetItemText(0, 1, "x");
    EXPECT_EQ(list.InsertColumn(1, "Size", 40), 1);
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetColumnWidth(1), 40);
    EXPECT_EQ(list.GetColumnWidth(2), 100);
    EXPECT_EQ(list.GetItemText(0, 2), "x");
    EXPECT_TRUE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetItemText(0, 1), "x");
    EXPECT_TRUE(list.DeleteColumn(0));
    EXPECT_TRUE(list.DeleteColumn(0));
    // No column is left, so the call reports failure and the count stays at 0.
    EXPECT_FALSE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetColumnCount(), 0);
}

TEST_F(ListControl, SelectionSnapshotRestores)
{
    list.SelectItems(std::vector<int>{1, 3});
    // The snapshot keeps the row numbers of this moment, 1 and 3; positions outside it read as -1.
    ListSelection selection(list);
    EXPECT_EQ(selection.GetCount(), 2);
    EXPECT_EQ(selection.GetAt(1), 3);
    EXPECT_EQ(selection.GetAt(2), -1);
    EXPECT_EQ(selection.GetAt(-1), -1);
    list.SelectItem(0);
    EXPECT_EQ(selection.Restore(), 2);
    // Restore adds to the current selection instead of replacing it: row 0 stays selected beside 1
    // and 3, while the returned 2 counts just the rows of the snapshot.
    EXPECT_EQ(list.GetSelectedItems(5), (std::vector<int>{0, 1, 3}));
}

// A row's text, item data and kept value move as one, and so do indexes that other code holds.
TEST_F(ListControl, RowsKeepTheirTextDataAndValueWhenTheyMove)
{
    constexpr int kRole = Qt::UserRole + 1;
    for (int row = 0; row < 5; ++row)
        list.SetItemValue(row, kRole, row * 100);
    // The selection follows the row, not the position: the insert moves "4" from 4 to 5, and
    // deleting "2" at position 3 brings it back to 4.
    list.SelectItem(4);
    list.InsertItem(1, "new");  // 0 new 1 2 3 4
    EXPECT_TRUE(list.DeleteItem(3));  // 0 new 1 3 4
    EXPECT_EQ(list.GetSingleSelection(), 4);
    const QPersistentModelIndex held = list.model()->index(0, 1);
    // Entry i names the old row that comes to position i. From 0 new 1 3 4 the order {4, 0, 3, 1,
    // 2} makes 4 0 3 new 1, so old row 0 ends at 1 and the held index must follow it there.
    list.ReorderRows({4, 0, 3, 1, 2});
    EXPECT_EQ(list.GetSelectedCount(), 0);
    EXPECT_FALSE(list.currentIndex().isValid());
    EXPECT_EQ(held.row(), 1);
    EXPECT_EQ(held.column(), 1);
    struct Expected
    {
        const char* text;
        std::uint32_t data;
        QVariant value;
    };
    // The inserted row was given neither data nor a value, so it reads as 0 and an invalid
    // QVariant, also after the move.
    const Expected rows[] = {{"4", 40, 400}, {"0", 0, 0}, {"3", 30, 300}, {"new", 0, {}}, {"1", 10, 100}};
    ASSERT_EQ(list.GetItemCount(), 5);
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list.GetItemText(row, 0), rows[row].text);
        EXPECT_EQ(list.GetItemData(row), rows[row].data);
        EXPECT_EQ(list.GetItemValue(row, kRole), rows[row].value);
    }
}

// Cells made from the item data: column 0 "Ä" and the number, column 1 its square, and a 16-bit
// Cyrillic text for column 1 of a Unicode list. Counts what it was asked.
class SquareTexts final : public ListRowSource
{
public:
    QString CellText(std::uint32_t data, int column) const override
    {
        ++asked;
        return column == 0 ? QStringLiteral("\u00c4%1").arg(data) : QString::number(data * data);
    }
    std::u16string CellUnicodeText(std::uint32_t data, int column) const override
    {
        return column == 1 ? u"\u0416\u0443\u043a " + QString::number(data).toStdU16String() : std::u16string();
    }
    // Mutable because the text functions are const. CellText alone counts; the Unicode texts are
    // not included.
    mutable int asked = 0;
};

std::vector<std::string> ColumnTexts(const CQMListCtrl& list, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, column));
    return texts;
}

class SourceRows : public testing::Test
{
protected:
    void SetUp() override { ShowSquaresOf312(list); }

    // Two columns, number and square, and the source rows of 3, 1 and 2, then the change if any.
    void ShowSquaresOf312(CQMListCtrl& rows, void (*change)(CQMListCtrl&) = nullptr)
    {
        // The second column starts at a width of 10, too narrow for long squares, so that a later
        // fit has something to widen.
        rows.InsertColumn(0, "No:", 40);
        rows.InsertColumn(1, "Square", 10);
        rows.AppendSourceRows(source, std::vector<std::uint32_t>{3, 1, 2});
        if (change)
            change(rows);
    }

    // Declared before the list and therefore destroyed after it, since the list goes on asking the
    // source for texts.
    SquareTexts source;
    CQMListCtrlUni list;
};

TEST_F(SourceRows, TextsComeFromTheSourceWhenAskedAndFollowTheItemData)
{
    // Appending the rows must not fetch any text; the source is first asked when a cell is read.
    EXPECT_EQ(source.asked, 0);
    ASSERT_EQ(list.GetItemCount(), 3);
    // The source's Ä comes back as the single byte C4, so GetItemText gives 8-bit text. The
    // literals are split because a digit straight after \xC4 would be read as part of the escape.
    EXPECT_EQ(ColumnTexts(list, 0), (std::vector<std::string>{"\xC4" "3", "\xC4" "1", "\xC4" "2"}));
    EXPECT_EQ(ColumnTexts(list, 1), (std::vector<std::string>{"9", "1", "4"}));
    EXPECT_EQ(list.GetItemData(1), 1u);
    // The texts are the source's: the list does not take others.
    EXPECT_FALSE(list.SetItemText(0, 1, "x"));
    // New item data is enough to change the texts: 5 shows as 25 without a refill.
    EXPECT_TRUE(list.SetItemData(0, 5));
    EXPECT_EQ(list.GetItemText(0, 1), "25");
    // The column fit measures the source's texts.
    list.SetItemData(2, 12345);
    list.FitColumnsToTexts();
    EXPECT_GT(list.GetColumnWidth(1), 10);
}

TEST_F(SourceRows, ReorderingMovesTheItemDataAndClearsTheSelection)
{
    list.SelectItem(0);
    // Old row 2, holding 2, comes first, then 3 and 1, hence the squares 4, 9, 1.
    list.ReorderRows({2, 0, 1});
    EXPECT_EQ(ColumnTexts(list, 1), (std::vector<std::string>{"4", "9", "1"}));
    EXPECT_EQ(list.GetItemData(1), 3u);
    EXPECT_EQ(list.GetSelectedCount(), 0);

    // A row with texts of its own among them: the rows themselves move.
    list.InsertItem(3, "own");
    list.ReorderRows({3, 0, 1, 2});
    EXPECT_EQ(ColumnTexts(list, 0), (std::vector<std::string>{"own", "\xC4" "2", "\xC4" "3", "\xC4" "1"}));
}

// The rows take the given item data in one step; a list the call does not fit keeps its rows.
TEST_F(SourceRows, ReorderingByItemDataTakesTheGivenOrderOrChangesNothing)
{
    // The same class and the same texts, but another object: the list must compare the source
    // itself, not what it shows.
    SquareTexts other;
    const auto withOwnRow = [](CQMListCtrl& rows) { rows.InsertItem(3, "own"); };
    struct Case
    {
        const char* name;
        const ListRowSource* source;  // null: the list's own source
        std::vector<std::uint32_t> data;
        void (*change)(CQMListCtrl&);
        bool reordered;
    };
    // The last case passes four values for four rows, so the count fits and the row with its own
    // text is the one reason for the refusal.
    const Case cases[] = {
        {"new order", nullptr, {2, 3, 1}, nullptr, true},
        {"too few", nullptr, {2, 3}, nullptr, false},
        {"another source", &other, {2, 3, 1}, nullptr, false},
        {"a row of its own", nullptr, {2, 3, 1, 4}, withOwnRow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQMListCtrlUni rows;
        ShowSquaresOf312(rows, c.change);
        // A selection to lose: a successful reorder clears it, a refused one must leave it on row
        // 1.
        rows.SelectItem(1);
        const std::vector<std::string> before = ColumnTexts(rows, 1);
        EXPECT_EQ(rows.ReorderSourceRowsByData(c.source ? *c.source : source, c.data), c.reordered);
        if (c.reordered) {
            EXPECT_EQ(ColumnTexts(rows, 1), (std::vector<std::string>{"4", "9", "1"}));
            EXPECT_EQ(rows.GetItemData(2), 1u);
            EXPECT_EQ(rows.GetSelectedCount(), 0);
        } else {
            EXPECT_EQ(ColumnTexts(rows, 1), before);
            EXPECT_EQ(rows.GetSelectedItems(2), std::vector<int>{1});
        }
    }
}

// A refill shows exactly the given rows, whatever rows the list held, with no selection; the
// column fit measures the new texts of rows it kept.
TEST_F(SourceRows, ShowingSourceRowsRefillsTheListAsAFreshFill)
{
    SquareTexts other;
    const auto withOwnRow = [](CQMListCtrl& rows) { rows.InsertItem(1, "own"); };
    // More rows than the list takes in at once.
    std::vector<std::uint32_t> many(600);
    // Running over reverse iterators fills from the back, so the data falls from 600 at the top to
    // 1 at the bottom.
    std::iota(many.rbegin(), many.rend(), 1U);
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> data;
        void (*change)(CQMListCtrl&);
    };
    const Case cases[] = {
        {"as many", {7, 60000, 9}, nullptr},
        {"more", {7, 8, 9, 10, 60000}, nullptr},
        {"many more", many, nullptr},
        {"fewer", {60000}, nullptr},
        {"none", {}, nullptr},
        {"a row of its own among them", {7, 60000, 9, 10}, withOwnRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQMListCtrlUni rows;
        ShowSquaresOf312(rows, c.change);
        rows.FitColumnsToTexts();
        // The width for the squares 9, 1 and 4. The refilled cases that have rows contain larger
        // squares, so the column must end up wider.
        const int fitted = rows.GetColumnWidth(1);
        rows.SelectItem(1);
        rows.ShowSourceRows(other, c.data);
        std::vector<std::string> squares;
        // Squared in unsigned 32-bit arithmetic like the source does it; 60000 gives 3600000000,
        // which still fits below 4294967296.
        for (std::uint32_t data : c.data)
            squares.push_back(std::to_string(data * data));
        EXPECT_EQ(ColumnTexts(rows, 1), squares);
        EXPECT_EQ(rows.GetSelectedCount(), 0);
        EXPECT_EQ(rows.currentIndex().isValid(), false);
        for (int row = 0; row < rows.GetItemCount(); ++row)
            EXPECT_EQ(rows.GetItemData(row), c.data[std::size_t(row)]);
        // No fit is asked for after the refill. The list has to widen the column by itself, at the
        // latest while these events are handled.
        QApplication::processEvents();
        if (!c.data.empty()) {
            EXPECT_GT(rows.GetColumnWidth(1), fitted);
        }
    }
    EXPECT_GT(other.asked, 0);
}

TEST_F(SourceRows, UnicodeCellsComeFromTheSourceToo)
{
    list.SetUnicodeColumn(0);
    EXPECT_EQ(list.GetCellUnicodeText(0, 1), u"\u0416\u0443\u043a 3");
    EXPECT_EQ(list.GetCellUnicodeText(2, 1), u"\u0416\u0443\u043a 2");
    // Empty because the source has no 16-bit text for column 0. Row 3 below does not exist and
    // reads as empty too.
    EXPECT_EQ(list.GetCellUnicodeText(0, 0), u"");
    EXPECT_EQ(list.GetCellUnicodeText(3, 1), u"");
    list.resize(200, 100);
    // Grabbing renders the list off the screen, which runs the painting of the Unicode cells;
    // their pixels are not compared.
    EXPECT_FALSE(list.grab().isNull());
}

TEST(FitText, ShortensFromTheEndWithDots)
{
    // A fixed ten per character makes the limits exact and independent of fonts. With width 53 and
    // the margin of 4, 49 remain: "Bl..." needs 50 and fails, "B..." needs 40 and fits.
    const auto tenPerChar = [](std::string_view text) { return int(text.size()) * 10; };
    struct Case
    {
        const char* text;
        int width;
        const char* shown;
    };
    const Case cases[] = {
        {"Block", 54, "Block"},         // 50 fits in 54 - 4
        {"Block", 53, "B..."},          // "Bl..." is 50, more than 49
        {"Block", 34, "Block"},         // even "B..." does not fit: clipped, not emptied
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FitText(c.text, c.width, tenPerChar), c.shown);
    }
}

} // namespace
