/*
 * Checks the two global lists that collect findings: differences from a compare and errors from a
 * project test. Reports go through free functions, which drop or merely count them while no list
 * exists. The tests therefore create or activate a list first, report into it and then read the
 * entries back.
 */
#include "core/TestList.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

namespace {

class CheckLists : public KernelTest
{
};

TEST_F(CheckLists, DifferenceFoundOncePerObjectInARow)
{
    DTestItem a;
    DTestItem b;
    AddVerifyDifference({}, "A", &a);  // no list: dropped
    CreateVerifyList();
    // The second report of a in a row is swallowed, but a counts again after b: a, b, a make 3
    // entries.
    const DBase* const reports[] = {&a, &a, &b, &a};
    for (const DBase* object : reports)
        AddVerifyDifference({}, "name", object);
    const CVerifyPointList& list = *GetVerifyList();
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetAt(0)->message, "Difference found");
    EXPECT_EQ(list.GetAt(2)->object, &a);
    // The last entry is already about a; a text of its own gets the report in all the same.
    AddVerifyDifference("own text", "name", &a);
    EXPECT_EQ(list.GetAt(3)->message, "own text");
    EXPECT_EQ(list.GetLastObject(), &a);
}

TEST_F(CheckLists, VerifyListStopsAfterAThousandEntries)
{
    CreateVerifyList();
    for (int i = 0; i < 1000; ++i)
        AddVerifyDifference("x", "name", nullptr);
    // The first 1000 entries are kept as they are. Report 1001 is replaced by the stop entry and
    // report 1002 is dropped, which leaves 1001.
    AddVerifyDifference("x", "name", nullptr);
    AddVerifyDifference("x", "name", nullptr);
    const CVerifyPointList& list = *GetVerifyList();
    ASSERT_EQ(list.GetCount(), 1001u);
    EXPECT_EQ(list.GetAt(1000)->objectText, "Verify stopped");
    EXPECT_EQ(list.GetAt(1000)->message, "Error count exceeds 1000");
    EXPECT_EQ(list.GetAt(1000)->object, nullptr);
}

TEST_F(CheckLists, TestErrorsAreCountedAndListed)
{
    DTestItem item;
    SetPendingMessage("Bad");
    ReportTestError(u"Alarm", &item);  // no list: counted only
    EXPECT_EQ(GetTestErrorCount(), 1);

    SetProjectTestActive(true, false);
    EXPECT_EQ(GetTestErrorCount(), 0);
    SetPendingMessage("Bad");
    ReportTestError(u"Alarm", &item);
    // Longer than an entry may be: the text is cut to 399 characters, so the message after the
    // name is lost.
    ReportTestError(std::u16string(500, u'x'), &item);
    const CTestPointList& list = *GetCheckReport();
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(0)->text, u"Alarm - Bad");
    EXPECT_EQ(list.GetAt(0)->object, &item);
    EXPECT_EQ(list.GetAt(1)->text.size(), 399u);
    EXPECT_EQ(list.GetAt(2), nullptr);

    // Swapping lists passes ownership both ways: the caller gets the old list with its entries and
    // can put it back, as a nested check would need.
    std::unique_ptr<CTestPointList> previous = SetCheckReport(std::make_unique<CTestPointList>());
    EXPECT_EQ(previous->GetCount(), 2u);
    ReportTestError(u"Key", &item);
    EXPECT_EQ(SetCheckReport(std::move(previous))->GetCount(), 1u);
    EXPECT_EQ(GetCheckReport()->GetCount(), 2u);
}

} // namespace
