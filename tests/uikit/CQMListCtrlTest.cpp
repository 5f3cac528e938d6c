#include "uikit/CQMListCtrl.h"

#include <gtest/gtest.h>

#include <QTest>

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
            list.SetItemData(row, std::uint32_t(row * 10));
        }
        list.resize(300, 300);
        list.show();
        QObject::connect(&list, &CQMListCtrl::selectionChanging, [this](bool* refuse) {
            ++questions;
            *refuse = refuseChanges;
        });
        QObject::connect(&list, &CQMListCtrl::selectionChangedByUser, [this] { ++notifications; });
    }

    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect rect = list.visualItemRect(list.topLevelItem(row));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    CQMListCtrl list;
    int questions = 0;
    int notifications = 0;
    bool refuseChanges = false;
};

TEST_F(ListControl, OneUserClickAsksOnceAndNotifiesOnce)
{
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
    EXPECT_FALSE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetColumnCount(), 0);
}

TEST_F(ListControl, SelectionSnapshotRestores)
{
    list.SelectItems(std::vector<int>{1, 3});
    ListSelection selection(list);
    EXPECT_EQ(selection.GetCount(), 2);
    EXPECT_EQ(selection.GetAt(1), 3);
    EXPECT_EQ(selection.GetAt(2), -1);
    EXPECT_EQ(selection.GetAt(-1), -1);
    list.SelectItem(0);
    EXPECT_EQ(selection.Restore(), 2);
    EXPECT_EQ(list.GetSelectedItems(5), (std::vector<int>{0, 1, 3}));
}

TEST(FitText, ShortensFromTheEndWithDots)
{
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
