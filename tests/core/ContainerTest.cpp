/*
 * Exercises the list of owned children: inserting, replacing, deleting, sorting, copying,
 * comparing and checking. The fixture nests one container in another, so that a change made in the
 * inner one can be followed up to the root's size. Children are handed over as unique pointers,
 * while positions and a built-in cursor name places in the list. Size totals depend on a global
 * accounting switch, and reports on the global verify and project test state, so several tests set
 * these before they act.
 */
#include "core/DContainer.h"
#include "core/DMapContainer.h"
#include "core/GlobalSwitches.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// A root, a container inside it, and the container's children; sizes come from the fake adapter.
class ContainerTest : public KernelTest
{
protected:
    ContainerTest()
    {
        auto inner = std::make_unique<DContainer>();
        // The raw pointer is taken before the move; the root owns the inner container from then
        // on.
        m_inner = inner.get();
        m_root.AddTail(std::move(inner));
    }

    // Returns a reference to a child that the container now owns, good until that child is
    // deleted.
    DTestItem& AddItem(std::uint32_t size, std::uint32_t count = 0)
    {
        auto item = Item(size);
        item->m_count.SetValue(count);
        DTestItem& added = *item;
        m_inner->AddTail(std::move(item));
        return added;
    }

    std::vector<std::uint32_t> Counts(const DContainer& container) const
    {
        std::vector<std::uint32_t> counts;
        // The cast holds because the tests call this on containers of DTestItem children alone.
        for (const auto& child : container.Children())
            counts.push_back(static_cast<const DTestItem&>(*child).m_count.GetValue());
        return counts;
    }

    DContainer m_root;
    DContainer* m_inner = nullptr;
};

TEST_F(ContainerTest, SizeChangesReachTheRoot)
{
    AddItem(3);
    DTestItem& ten = AddItem(10);
    EXPECT_EQ(m_inner->GetSize(), 13u);
    EXPECT_EQ(m_root.GetSize(), 13u);

    std::unique_ptr<DBase> four = Item(4);
    // The pointer is passed by reference and swapped: the new item goes in and the old one comes
    // out. The total changes by the difference, 13 - 10 + 4 = 7.
    ASSERT_TRUE(m_inner->ReplaceAt(m_inner->Find(&ten), four));
    EXPECT_EQ(four.get(), &ten);  // handed back to the caller
    EXPECT_EQ(ten.GetParent(), m_inner);
    EXPECT_EQ(m_root.GetSize(), 7u);

    DContainer::Position last;
    m_inner->GetLast(last);
    EXPECT_TRUE(m_inner->DeleteAt(last));
    // Deleting clears the position, so it cannot be used for a second access.
    EXPECT_FALSE(last);
    EXPECT_EQ(m_inner->GetSize(), 3u);
    EXPECT_EQ(m_root.GetSize(), 3u);

    DContainer::Position first;
    m_inner->GetFirst(first);
    std::unique_ptr<DBase> detached = m_inner->DetachAt(first);
    // A detached child still names its former parent. GetParent() therefore does not tell whether
    // an object is in a list.
    EXPECT_EQ(detached->GetParent(), m_inner);
    EXPECT_EQ(m_root.GetSize(), 0u);
}

TEST_F(ContainerTest, ChildrenSizeNeverGoesBelowZero)
{
    AddItem(5);
    // 5 - 100 would be -95; the total stops at 0, and the root follows it.
    m_inner->AdjustChildrenSize(-100);
    EXPECT_EQ(m_inner->GetChildrenSize(), 0);
    EXPECT_EQ(m_root.GetSize(), 0u);
}

// A child claiming 2 GB or more, as a damaged file can make one, counts as the largest total while
// it is there and takes it away again when it goes.
TEST_F(ContainerTest, ChildrenOfTwoGigabytesOrMoreCountAsTheLargestTotal)
{
    // These sizes do not fit a signed int: 0x80000000 is the first one beyond its range, and
    // 0xFFFFFFFF would turn into -1 and shrink the total.
    for (const std::uint32_t size : {0x80000000u, 0xC0000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        AddItem(size);
        EXPECT_EQ(m_inner->GetChildrenSize(), std::numeric_limits<int>::max());
        DContainer::Position last;
        m_inner->GetLast(last);
        ASSERT_TRUE(m_inner->DeleteAt(last));
        // What is taken away must be limited in the same way as what was added, or a remainder
        // would stay behind.
        EXPECT_EQ(m_inner->GetChildrenSize(), 0);
        EXPECT_EQ(m_root.GetSize(), 0u);
    }
}

TEST_F(ContainerTest, WithoutAccountingTotalsWaitForRecalcSize)
{
    SetSizeAccounting(false);
    AddItem(10);
    AddItem(6);
    EXPECT_EQ(m_root.GetSize(), 0u);
    DContainer::Position first = m_inner->Find(m_inner->Children().front().get());
    // Deletion must leave the totals alone too: the 10 was never added, so there is nothing to
    // subtract.
    m_inner->DeleteAt(first);
    EXPECT_EQ(m_root.GetSize(), 0u);
    SetSizeAccounting(true);

    // Switching accounting on again does not catch up by itself. The recalculation works from the
    // children still present, so only the 6 counts, in the inner container and through it in the
    // root.
    m_root.RecalcSize();
    EXPECT_EQ(m_inner->GetSize(), 6u);
    EXPECT_EQ(m_root.GetSize(), 6u);
    EXPECT_EQ(m_inner->Children().front()->GetParent(), m_inner);
}

TEST_F(ContainerTest, RefusedInsertionsLeaveTheChildWithTheCaller)
{
    std::unique_ptr<DBase> item = Item(1);
    // An empty position is refused, and the pointer is emptied only when the insertion succeeds,
    // so the same item can be offered three times.
    EXPECT_FALSE(m_inner->InsertBefore({}, item));
    EXPECT_FALSE(m_inner->InsertAfter({}, item));
    EXPECT_FALSE(m_inner->ReplaceAt({}, item));
    EXPECT_NE(item, nullptr);
    EXPECT_EQ(m_inner->GetCount(), 0u);

    AddItem(0, 1);
    AddItem(0, 3);
    std::unique_ptr<DBase> two = Item(0);
    static_cast<DTestItem&>(*two).m_count.SetValue(2);
    DContainer::Position position;
    // Indexes start at 0, so 1 is the child with count 3.
    m_inner->FindIndex(1, position);
    EXPECT_TRUE(m_inner->InsertBefore(position, two));
    EXPECT_EQ(two, nullptr);
    EXPECT_EQ(Counts(*m_inner), (std::vector<std::uint32_t>{1, 2, 3}));
    // The position stays with its child and not with its index: child 3 moved from index 1 to 2.
    EXPECT_EQ(m_inner->IndexOf(m_inner->GetAt(position)), 2);
}

TEST_F(ContainerTest, CursorWalksAndDeletes)
{
    for (std::uint32_t count : {1, 2, 3})
        AddItem(0, count);
    std::vector<std::uint32_t> seen;
    for (DBase* child = m_inner->First(); child; child = m_inner->Next())
        seen.push_back(static_cast<DTestItem*>(child)->m_count.GetValue());
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 3}));
    // Last() stands on 3 and Prev() steps back to 2, which is the child deleted.
    m_inner->Last();
    m_inner->Prev();
    EXPECT_TRUE(m_inner->DeleteCurrent());
    // The cursor does not move on to a neighbour after a deletion; a walk has to be started anew.
    EXPECT_EQ(m_inner->Current(), nullptr);
    EXPECT_EQ(Counts(*m_inner), (std::vector<std::uint32_t>{1, 3}));
}

// The list's nodes are reused after deletions and cut afresh once the list was empty: the children
// must come out as they went in whatever the list went through before.
TEST_F(ContainerTest, ChildrenKeepTheirOrderThroughDeletionsAndRefills)
{
    for (std::uint32_t count = 0; count < 40; ++count)
        AddItem(1, count);
    for (std::uint32_t count = 0; count < 40; count += 2) {
        DContainer::Position doomed;
        // Removes the even counts. Each round has already taken count / 2 children out in front:
        // for count 4, the list begins 1, 3, 4 and index 2 is the 4.
        m_inner->FindIndex(count / 2, doomed);
        ASSERT_TRUE(m_inner->DeleteAt(doomed));
    }
    for (std::uint32_t count = 100; count < 130; ++count)
        AddItem(1, count);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t count = 1; count < 40; count += 2)
        expected.push_back(count);
    for (std::uint32_t count = 100; count < 130; ++count)
        expected.push_back(count);
    EXPECT_EQ(Counts(*m_inner), expected);
    // 20 odd counts are left and 30 items were added, each of size 1.
    EXPECT_EQ(m_root.GetSize(), 50u);

    m_inner->DeleteAll();
    AddItem(1, 7);
    // An insertion at the head right after the refill shows that both ends of the emptied list
    // link up again.
    auto head = Item(1);
    head->m_count.SetValue(6);
    m_inner->AddHead(std::move(head));
    AddItem(1, 8);
    EXPECT_EQ(Counts(*m_inner), (std::vector<std::uint32_t>{6, 7, 8}));
    EXPECT_EQ(m_root.GetSize(), 3u);
}

// A container that goes away destroys its children in their order, each already let go of: a
// child's destructor finds no parent to call back into.
TEST_F(ContainerTest, DestroyedContainerDestroysItsChildrenInOrderWithoutParent)
{
    struct Destroyed
    {
        std::uint32_t count;
        bool hadParent;
    };
    class DWatchedItem : public DTestItem
    {
    public:
        explicit DWatchedItem(std::vector<Destroyed>& log) : m_log(log) {}
        // The count is still readable here, since a derived destructor's body runs before the base
        // class and its members are destroyed.
        ~DWatchedItem() override { m_log.push_back({m_count.GetValue(), GetParent() != nullptr}); }

    private:
        std::vector<Destroyed>& m_log;
    };
    std::vector<Destroyed> log;
    const std::uint32_t sizeBefore = m_root.GetSize();
    {
        auto list = std::make_unique<DContainer>();
        for (std::uint32_t count : {3u, 1u, 2u}) {
            auto item = std::make_unique<DWatchedItem>(log);
            item->m_count.SetValue(count);
            list->AddTail(std::move(item));
        }
        m_inner->AddTail(std::move(list));
        DContainer::Position last;
        m_inner->GetLast(last);
        // Destroys the nested container and with it the three items. This happens while the log
        // still exists, to which the items hold a reference.
        ASSERT_TRUE(m_inner->DeleteAt(last));
    }
    const std::uint32_t order[] = {3, 1, 2};
    ASSERT_EQ(log.size(), std::size(order));
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].count, order[i]);
        EXPECT_FALSE(log[i].hadParent);
    }
    EXPECT_EQ(m_root.GetSize(), sizeBefore);
}

// Three-way order by count: negative puts a first, 0 means equal. A subtraction would not do,
// because the counts are unsigned and 0 - 1 wraps to a huge value.
int ByCount(const DBase& a, const DBase& b)
{
    const auto countA = static_cast<const DTestItem&>(a).m_count.GetValue();
    const auto countB = static_cast<const DTestItem&>(b).m_count.GetValue();
    return countA < countB ? -1 : countA > countB ? 1 : 0;
}

TEST_F(ContainerTest, SortLeavesOrderedListsAlone)
{
    DTestItem& first = AddItem(0, 1);
    DTestItem& second = AddItem(0, 1);
    AddItem(0, 2);
    m_inner->Sort(&ByCount);
    // Two equal children keep their places here: sorting a short list that is in order changes
    // nothing.
    EXPECT_EQ(m_inner->Children().front().get(), &first);
    EXPECT_EQ(std::next(m_inner->Children().begin())->get(), &second);

    AddItem(0, 0);
    m_inner->Sort(&ByCount);
    EXPECT_EQ(Counts(*m_inner), (std::vector<std::uint32_t>{0, 1, 1, 2}));
    EXPECT_EQ(m_inner->GetCount(), 4u);
}

TEST_F(ContainerTest, SortOfLongListsPutsEqualChildrenInReverse)
{
    std::vector<const DBase*> equal;
    // Counts alternate 1, 0, 1, 0, and so on. The first two items with count 1, from i = 0 and i =
    // 2, are remembered.
    for (int i = 0; i < 16400; ++i) {
        DTestItem& item = AddItem(0, i % 2 == 0 ? 1 : 0);
        if (i < 4 && i % 2 == 0)
            equal.push_back(&item);
    }
    m_inner->Sort(&ByCount);
    EXPECT_EQ(static_cast<const DTestItem&>(*m_inner->Children().front()).m_count.GetValue(), 0u);
    // Reversed equals put the very first 1 at the end of the list and the second 1 just before it.
    EXPECT_EQ(m_inner->Children().back().get(), equal.front());
    EXPECT_EQ(std::prev(m_inner->Children().end(), 2)->get(), equal.back());
}

TEST_F(ContainerTest, SortOfLongListsInOrderStillTurnsEqualChildrenRound)
{
    std::vector<const DBase*> ones;
    for (int i = 0; i < 16400; ++i) {
        DTestItem& item = AddItem(0, i < 8200 ? 0 : 1);
        if (i >= 8200)
            ones.push_back(&item);
    }
    m_inner->Sort(&ByCount);  // already in order by count, yet every run of equals is reversed
    std::vector<const DBase*> sorted;
    for (const auto& child : m_inner->Children())
        sorted.push_back(child.get());
    ASSERT_EQ(sorted.size(), 16400u);
    // The 8200 zeros fill the front, so the rest must be the ones from last added to first.
    EXPECT_EQ(std::vector<const DBase*>(sorted.begin() + 8200, sorted.end()),
              std::vector<const DBase*>(ones.rbegin(), ones.rend()));

    // A second sort turns the equals round again and so restores the order of insertion. Sorting a
    // long list twice is not the same as sorting it once.
    m_inner->Sort(&ByCount);
    EXPECT_EQ(m_inner->Children().back().get(), ones.back());
}

TEST_F(ContainerTest, VerifyCollectsEveryFailureOnlyDuringAProjectTest)
{
    AddItem(0).m_valid = false;
    DTestItem& second = AddItem(0);
    second.m_valid = false;
    EXPECT_FALSE(m_root.Verify(0));

    // Starting a project test sets the error count to 0, so the earlier failure does not count.
    SetProjectTestActive(true, false);
    EXPECT_FALSE(m_root.Verify(0));
    // One error for each failing item; the two containers around them add none of their own.
    EXPECT_EQ(GetTestErrorCount(), 2);
}

TEST_F(ContainerTest, PurgeChecksOrRemovesUnsupportedChildren)
{
    AddItem(0, 1);
    class DKeyItem : public DTestItem
    {
    public:
        std::uint32_t GetType() const override { return kTypeKey; }  // no adapter for keys
    };
    m_inner->AddTail(std::make_unique<DKeyItem>());
    AddItem(0, 2);

    // With false it is a question: true means that something unsupported was found, and nothing is
    // removed. The call on the root also looks into the inner container.
    EXPECT_TRUE(m_root.PurgeUnsupported(false));
    EXPECT_EQ(m_inner->GetCount(), 3u);
    EXPECT_TRUE(m_root.PurgeUnsupported(true));
    EXPECT_EQ(Counts(*m_inner), (std::vector<std::uint32_t>{1, 2}));
    // The key item is gone, so the same question now gets false.
    EXPECT_FALSE(m_root.PurgeUnsupported(false));
}

TEST_F(ContainerTest, CopyIsDeepAndKeepsSizes)
{
    AddItem(4, 1).GetDoc().SetText("doc");
    AddItem(4, 2);
    DContainer copy;
    copy.CopyFrom(m_root);
    // Zero even though accounting is on: copying does not add up sizes, so a caller needs
    // RecalcSize() before relying on them.
    EXPECT_EQ(copy.GetSize(), 0u);  // copies count once their sizes are computed
    copy.RecalcSize();
    EXPECT_EQ(copy.GetSize(), 8u);
    ASSERT_EQ(copy.GetCount(), 1u);
    const auto& inner = static_cast<const DContainer&>(*copy.Children().front());
    EXPECT_EQ(inner.GetParent(), &copy);
    EXPECT_EQ(Counts(inner), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_NE(inner.Children().front().get(), m_inner->Children().front().get());
    EXPECT_TRUE(copy.IsEquivalent(m_root));
}

TEST_F(ContainerTest, CompareReportsCountsAndChildren)
{
    AddItem(0, 1);
    AddItem(0, 2);
    DContainer other;
    other.CopyFrom(m_root);
    // Changes the copy's second item from 2 to 9, one level below the copied root's child.
    static_cast<DTestItem&>(*static_cast<DContainer&>(*other.Children().front()).Children().back()).m_count.SetValue(9);
    CreateVerifyList();
    EXPECT_FALSE(m_root.IsEquivalent(other));
    // The list exists, but without verify mode a compare just answers and writes nothing.
    EXPECT_EQ(GetVerifyList()->GetCount(), 0u);

    ScopedVerifyMode verify(true);
    // Now 3 children stand against 2, so both the number and the second child differ.
    AddItem(0, 3);
    EXPECT_FALSE(m_root.IsEquivalent(other));
    const CVerifyPointList& list = *GetVerifyList();
    // Entries come from the inside out: the inner container's child count, the child's field, then
    // the inner container and the root as their own compares fail. A differing count does not end
    // the compare in verify mode.
    ASSERT_EQ(list.GetCount(), 4u);
    EXPECT_EQ(list.GetAt(0)->message, "Different number of objects");
    EXPECT_EQ(list.GetAt(0)->object, m_inner);
    EXPECT_EQ(list.GetAt(1)->message, "\nVerify failed on Object Alarm, Count:[2] != [9]\n");
    EXPECT_EQ(list.GetAt(2)->message, "Difference found");
    EXPECT_EQ(list.GetAt(2)->object, m_inner);
    EXPECT_EQ(list.GetAt(3)->object, &m_root);

    EXPECT_FALSE(DContainer().IsEquivalent(DMapContainer()));  // same type id, other class
}

} // namespace
