/*
 * Checks two small text readers. The comma list sorts its pieces by numeric value yet keeps the
 * exact text of each, so the tests compare both the pieces and the joined text. The property
 * lookup finds KEY=value entries that end with the byte 0x05 or with the string.
 */
#include "core/CCommaList.h"
#include "core/PropertyString.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> Entries(const CCommaList& list)
{
    return {list.begin(), list.end()};
}

TEST(CCommaListTest, ReadsPiecesInAscendingOrderOfValue)
{
    struct Row
    {
        const char* text;
        std::vector<std::string> entries;
        const char* backAgain;
    };
    const Row rows[] = {
        {"", {}, ""},
        {"5,1,3", {"1", "3", "5"}, "1,3,5"},
        {"3,1,2,1", {"1", "1", "2", "3"}, "1,1,2,3"},
        {"2,", {"", "2"}, ",2"},
        {"1,,x", {"", "x", "1"}, ",x,1"},  // no digits: value 0, in the order they came
        {" 7,-1,+3", {"-1", "+3", " 7"}, "-1,+3, 7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const CCommaList list(row.text);
        EXPECT_EQ(Entries(list), row.entries);
        EXPECT_EQ(list.GetText(), row.backAgain);
    }
}

TEST(CCommaListTest, RemovalComparesTextsAndTakesOnlyTheFirst)
{
    CCommaList list("1,2,1");
    // "01" has the value of "1" but not its text, so nothing is removed.
    EXPECT_FALSE(list.Remove("01"));
    EXPECT_EQ(list.GetText(), "1,1,2");
    EXPECT_TRUE(list.Remove("1"));
    EXPECT_EQ(list.GetText(), "1,2");
    // 10 ends up behind 2: insertion goes by number, as comparing characters would put it first.
    list.AddSorted("10");
    list.AddSorted("2");
    EXPECT_EQ(list.GetText(), "1,2,2,10");
}

TEST(PropertyStringTest, ReadsValuesByKey)
{
    // The literals are split because a hex escape takes all hex digits after it: "\x05B" would be
    // the one character 0x5B.
    const std::string text = "A=1\x05" "B=xyz\x05" "E=\x05" "XPLCID=9\x05" "PLCID=4\x05";
    EXPECT_EQ(GetIntProperty(text, "A", -1), 1);
    EXPECT_EQ(GetStringProperty(text, "B", "none"), "xyz");
    EXPECT_EQ(GetStringProperty(text, "C", "none"), "none");
    EXPECT_EQ(GetIntProperty(text, "C", -1), -1);
    EXPECT_EQ(GetStringProperty(text, "E", "none"), "");
    // A key with an empty value reads as 0; the default stands for a missing key.
    EXPECT_EQ(GetIntProperty(text, "E", -1), 0);
    // The search ignores entry boundaries: XPLCID holds the first PLCID=.
    EXPECT_EQ(GetIntProperty(text, "PLCID", -1), 9);
    EXPECT_EQ(GetStringProperty("K=last", "K", ""), "last");
}

} // namespace
