/*
 * Drives the grid with real mouse and key events and checks what reaches the text table and the
 * host. Each row's item data is a text number and each language column names a language; together
 * they form the key under which a cell's text is fetched and stored. Cells with 16-bit text keep
 * it beside a placeholder in the ordinary cell, so the two are checked separately. The last test
 * runs one grid through inserting, deleting, refilling, appending and reordering, each step
 * building on the rows left by the one before.
 */
#include "tests/uikit/RecordingHost.h"
#include "uikit/CQMListCtrlUniCell.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <map>
#include <utility>

namespace {

// The texts of two languages, 1 (8-bit, OEM) and 2 (16-bit), by text number.
class TwoLanguageTexts final : public CellTextSource
{
public:
    bool Fetch(std::uint32_t textId, int language, std::string& oem, std::u16string& wide, bool& unicode) override
    {
        // The flag tells the caller which of the two forms counts. Looking up with [] yields an
        // empty text for a number not in the map, so Fetch succeeds for any number.
        unicode = language == 2;
        oem = oemTexts[{textId, language}];
        wide = wideTexts[{textId, language}];
        return true;
    }
    bool Store(std::uint32_t textId, int language, const std::string& oem, const std::u16string& wide,
               bool unicode) override
    {
        // Counted so that a test can prove that nothing was written at all, not merely that the
        // text looks the same.
        ++stores;
        if (unicode)
            wideTexts[{textId, language}] = wide;
        else
            oemTexts[{textId, language}] = oem;
        return true;
    }
    void SetUserTexts(bool) override {}

    std::map<std::pair<std::uint32_t, int>, std::string> oemTexts;
    std::map<std::pair<std::uint32_t, int>, std::u16string> wideTexts;
    int stores = 0;
};

class UnicodeGrid : public testing::Test
{
protected:
    void SetUp() override
    {
        grid.SetTextSource(&texts);
        grid.InsertColumn(0, "No.", 40);
        grid.InsertLanguageColumn(1, 1, "English", Qt::AlignLeft, 120);
        grid.InsertLanguageColumn(2, 2, "Chinese", Qt::AlignLeft, 120);
        grid.SetUnicodeColumn(1);
        for (int row = 0; row < 3; ++row) {
            grid.InsertItem(row, std::to_string(row + 1));
            // Text numbers start at 1 while rows start at 0: row 1 shows text 2, which is why the
            // Chinese text below is entered under {2, 2}.
            grid.SetItemData(row, std::uint32_t(row + 1));
        }
        grid.resize(400, 200);
        grid.show();
        QApplication::setActiveWindow(&grid);
        texts.wideTexts[{2, 2}] = u"\u4e2d";
    }

    QPoint CellCentre(int row, int column)
    {
        // visualRect is in viewport coordinates, so clicks at this point must be sent to the
        // viewport, not to the grid.
        return grid.visualRect(grid.model()->index(row, column)).center();
    }

    // Members are destroyed in reverse order, so the grid goes first, while the host and the text
    // source it was given still exist.
    RecordingHost host;
    TwoLanguageTexts texts;
    CQMListCtrlUniCell grid;
};

TEST_F(UnicodeGrid, ClickingChoosesTheCurrentColumnButNeverTheRowHeader)
{
    EXPECT_EQ(grid.GetCurrentColumn(), 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(1, 2));
    EXPECT_EQ(grid.GetCurrentColumn(), 2);
    EXPECT_EQ(grid.GetSingleSelection(), 1);
    // Stops here when the hint is missing, as the next line indexes the list.
    ASSERT_EQ(host.hints.size(), 1u);
    EXPECT_EQ(host.hints[0].hint, kHintLanguageColumnChanged);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(2, 0));
    EXPECT_EQ(grid.GetCurrentColumn(), 2);
    EXPECT_EQ(grid.GetSingleSelection(), 2);
}

TEST_F(UnicodeGrid, TypingStartsAnEditWithTheLetterAndEnterStoresIt)
{
    grid.SelectCell(0, 1);
    // The key goes to the grid, which has no editor yet; the letter itself must open one and
    // become its text, with the cursor behind it.
    QTest::keyClicks(&grid, QStringLiteral("H"));
    CEditItemUni* editor = grid.GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("H"));
    EXPECT_EQ(editor->cursorPosition(), 1);
    QTest::keyClicks(editor, QStringLiteral("i"));
    QKeyEvent accent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(u'\u00e9')));
    QApplication::sendEvent(editor, &accent);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid.GetEditor(), nullptr);
    // Row 0 holds text 1 and column 1 is language 1. The table gets é as 82, while the cell keeps
    // the ANSI form.
    EXPECT_EQ(texts.oemTexts[std::pair(1u, 1)], "Hi\x82");  // stored in OEM form
    EXPECT_EQ(grid.GetItemText(0, 1), FromQt(QString::fromUtf16(u"Hi\u00e9")));
    EXPECT_TRUE(host.documentModified);
}

TEST_F(UnicodeGrid, EscapeLeavesTheTextTableAsItWas)
{
    grid.SelectCell(1, 2);
    grid.StartEdit(0);
    CEditItemUni* editor = grid.GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString::fromUtf16(u"\u4e2d"));
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(grid.GetEditor(), nullptr);
    EXPECT_EQ(texts.stores, 0);
    EXPECT_EQ(texts.wideTexts[std::pair(2u, 2)], u"\u4e2d");
    EXPECT_FALSE(host.documentModified);
}

TEST_F(UnicodeGrid, SixteenBitTextsFollowTheirRows)
{
    grid.SetItemUnicodeText(1, 2, u"\u4e2d\u6587");
    EXPECT_EQ(grid.GetItemText(1, 2), "WW");
    EXPECT_EQ(grid.GetCellUnicodeText(1, 2), u"\u4e2d\u6587");
    EXPECT_EQ(grid.GetCellUnicodeText(2, 2), u"");  // nothing stored: drawn empty

    // Column 1's texts move with an item inserted in the middle.
    grid.SetItemUnicodeText(1, 1, u"one");
    grid.SetItemUnicodeText(2, 1, u"two");
    // The new row's own string also becomes its 16-bit text in column 1, the column given to
    // SetUnicodeColumn. The texts of rows 1 and 2 shift to 2 and 3.
    grid.InsertItem(1, "new");
    EXPECT_EQ(grid.GetCellUnicodeText(1, 1), u"new");
    EXPECT_EQ(grid.GetCellUnicodeText(2, 1), u"one");
    EXPECT_EQ(grid.GetCellUnicodeText(3, 1), u"two");
    grid.DeleteItem(1);
    EXPECT_EQ(grid.GetCellUnicodeText(1, 1), u"one");

    // A refill starts without the texts of the rows before it.
    grid.DeleteAllItems();
    grid.SetUnicodeColumn(1);
    grid.InsertItem(0, "a");
    grid.InsertItem(1, "b");
    EXPECT_EQ(grid.GetCellUnicodeText(1, 1), u"b");
    EXPECT_EQ(grid.GetCellUnicodeText(1, 2), u"");

    // Rows appended in one step end as rows inserted one by one, with their item data; a 16-bit
    // cell's text is given after.
    grid.AppendRows({{7, {QStringLiteral("7"), QStringLiteral("seven"), QStringLiteral("WW")}},
                     {9, {QStringLiteral("9"), QStringLiteral("nine")}}});
    grid.SetCellUnicodeText(2, 2, u"\u4e03\u4e03");
    ASSERT_EQ(grid.GetItemCount(), 4);
    EXPECT_EQ(grid.GetItemData(2), 7u);
    EXPECT_EQ(grid.GetItemData(3), 9u);
    EXPECT_EQ(grid.GetItemText(2, 1), "seven");
    EXPECT_EQ(grid.GetItemText(3, 2), "");
    EXPECT_EQ(grid.GetCellUnicodeText(2, 1), u"7");
    EXPECT_EQ(grid.GetCellUnicodeText(3, 1), u"9");
    EXPECT_EQ(grid.GetCellUnicodeText(2, 2), u"\u4e03\u4e03");

    // Rows put in a new order take their item data, cells and 16-bit texts along.
    grid.ReorderRows({2, 3, 0, 1});
    ASSERT_EQ(grid.GetItemCount(), 4);
    EXPECT_EQ(grid.GetItemData(0), 7u);
    EXPECT_EQ(grid.GetItemText(1, 1), "nine");
    EXPECT_EQ(grid.GetCellUnicodeText(0, 2), u"\u4e03\u4e03");
    EXPECT_EQ(grid.GetCellUnicodeText(1, 1), u"9");
    EXPECT_EQ(grid.GetCellUnicodeText(2, 2), u"");
}

} // namespace
