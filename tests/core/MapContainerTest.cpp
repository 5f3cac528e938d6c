/*
 * Tests a container that files its children under numbers: adding and refusing, sizes, copying,
 * archiving, purging and two ways to walk. One walk follows the hash buckets, the other rising
 * keys; both keep their place in the map itself, as the key GetWalkKey() returns, so running one
 * moves the other. The children are test items sized by the fake model's adapter, and the map owns
 * them once they are added.
 */
#include "core/Archive.h"
#include "core/DMapContainer.h"
#include "core/DataClassRegistry.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A keyed container that stores each child under its object id, as the message library tables
// store their texts under their numbers.
class DNumberedMap : public DMapContainer
{
public:
    // The id is unsigned and the key signed, so an id with the top bit set becomes a negative key:
    // 4294967292 becomes -4.
    std::int32_t GetChildKey(const DBase& child) const override
    {
        return std::int32_t(child.GetObjectId().GetValue());
    }
};

class MapContainerTest : public KernelTest
{
protected:
    // The id is set before AddChild, which files the child under it. The reference is taken first
    // because a successful AddChild moves the object out of item. For a key in use the expectation
    // fails and the returned reference dangles, since item still owns the child and destroys it on
    // return.
    DBase& Add(std::uint32_t key, std::uint32_t size = 0)
    {
        std::unique_ptr<DBase> item = Item(size);
        item->GetObjectId().SetValue(key);
        DBase& added = *item;
        EXPECT_TRUE(m_map.AddChild(item));
        return added;
    }

    std::vector<std::int32_t> HashOrder() const
    {
        std::vector<std::int32_t> keys;
        for (const auto& [key, child] : m_map.EntriesInHashOrder())
            keys.push_back(key);
        return keys;
    }

    DNumberedMap m_map;
};

TEST_F(MapContainerTest, WalksInTheHashTablesBucketOrder)
{
    // 159056 is 16 * 9941: shifted right by 4 it gives 9941, which wraps to bucket 0, so it lands
    // among 1, 2 and 3.
    for (std::uint32_t key : {3, 1, 17, 159056, 2})
        Add(key);
    // Buckets are (key >> 4) mod 9941: 17 is alone in bucket 1, the others share bucket 0, latest first.
    EXPECT_EQ(HashOrder(), (std::vector<std::int32_t>{2, 159056, 1, 3, 17}));
    std::vector<DBase*> children;
    m_map.AppendChildrenTo(children);
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children.front(), m_map.Lookup(2));

    std::vector<std::int32_t> walked;
    for (DBase* child = m_map.FirstInHashOrder(); child; child = m_map.NextInHashOrder())
        walked.push_back(m_map.GetWalkKey());
    EXPECT_EQ(walked, HashOrder());
}

TEST_F(MapContainerTest, KeyInUseRefusesTheNewChild)
{
    // The sizes differ, so a total of 4 shows that the refused child of size 9 was not counted.
    DBase& first = Add(7, 4);
    std::unique_ptr<DBase> second = Item(9);
    second->GetObjectId().SetValue(7);
    EXPECT_FALSE(m_map.AddChild(second));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_EQ(m_map.Lookup(7), &first);
    EXPECT_EQ(m_map.GetCount(), 1u);
    EXPECT_EQ(m_map.GetSize(), 4u);
    EXPECT_FALSE(m_map.SetChild(second));
}

TEST_F(MapContainerTest, SizesFollowAddAndDelete)
{
    // The map joins the root before it has a child, so the 10 must pass up through the map to the
    // root, and come off again on deletion.
    DContainer root;
    auto map = std::make_unique<DNumberedMap>();
    DNumberedMap& numbered = *map;
    root.AddTail(std::move(map));
    std::unique_ptr<DBase> item = Item(10);
    item->GetObjectId().SetValue(1);
    DBase& added = *item;
    ASSERT_TRUE(numbered.AddChild(item));
    EXPECT_EQ(root.GetSize(), 10u);

    DTestItem stranger;
    stranger.GetObjectId().SetValue(1);
    EXPECT_FALSE(numbered.DeleteChild(stranger));  // another object under that key
    EXPECT_TRUE(numbered.DeleteChild(added));
    EXPECT_EQ(root.GetSize(), 0u);
    EXPECT_EQ(numbered.GetCount(), 0u);
}

TEST_F(MapContainerTest, KeyOrderedWalkAndUnusedKeys)
{
    EXPECT_EQ(m_map.FirstByKey(), nullptr);
    EXPECT_EQ(m_map.FindUnusedKey(), 0);
    for (std::uint32_t key : {5, 2, 9})
        Add(key);
    std::vector<std::int32_t> keys;
    for (DBase* child = m_map.FirstByKey(); child; child = m_map.NextByKey())
        keys.push_back(std::int32_t(child->GetObjectId().GetValue()));
    EXPECT_EQ(keys, (std::vector<std::int32_t>{2, 5, 9}));

    // No walk has run on this map, so its walk key is 0; keys 0 to 2 are taken, which leaves 3.
    DNumberedMap full;
    for (std::uint32_t key : {0, 1, 2}) {
        std::unique_ptr<DBase> item = Item(0);
        item->GetObjectId().SetValue(key);
        full.AddChild(item);
    }
    EXPECT_EQ(full.GetWalkKey(), 0);
    EXPECT_EQ(full.FindUnusedKey(), 3);
}

// The key-ordered walk goes on from the key it stands at when children come and go during it or
// another walk moved it; a walk begun after a change sees the change.
TEST_F(MapContainerTest, KeyOrderedWalkFollowsChanges)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> keys;
        std::int32_t changeAfter;  // the key after whose step the change is made
        std::function<void()> change;
        std::vector<std::int32_t> walked;
    };
    // The child is looked up when the change runs, not here, because each case fills the map anew.
    const auto remove = [this](std::int32_t key) {
        return [this, key] { ASSERT_TRUE(m_map.DeleteChild(*m_map.Lookup(key))); };
    };
    // A step goes to the next key above the one the walk stands at. With 3 deleted after its own
    // step, the walk still stands at 3 and finds 5, so it cannot lean on the deleted child. In the
    // last case the inner walk ends at 49, with no key above it, so the outer walk stops after 1.
    const Case cases[] = {
        {"a later child deleted", {1, 3, 5, 7}, 3, remove(5), {1, 3, 7}},
        {"the current child deleted", {1, 3, 5, 7}, 3, remove(3), {1, 3, 5, 7}},
        {"a child added before", {1, 3, 5, 7}, 3, [this] { Add(2); }, {1, 3, 5, 7}},
        {"moved to the end by a hash-order walk", {1, 17, 33, 49}, 1,
         [this] {
             for (DBase* child = m_map.FirstInHashOrder(); child; child = m_map.NextInHashOrder()) {
             }
         },
         {1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        m_map.DeleteAll();
        for (std::uint32_t key : test.keys)
            Add(key);
        std::vector<std::int32_t> walked;
        for (DBase* child = m_map.FirstByKey(); child; child = m_map.NextByKey()) {
            walked.push_back(m_map.GetWalkKey());
            if (m_map.GetWalkKey() == test.changeAfter)
                test.change();
        }
        EXPECT_EQ(walked, test.walked);
    }

    // Negative keys are never reached; a new walk after an addition includes it.
    m_map.DeleteAll();
    for (std::uint32_t key : {std::uint32_t(-4), 6u, 2u})
        Add(key);
    std::vector<std::int32_t> walked;
    for (DBase* child = m_map.FirstByKey(); child; child = m_map.NextByKey())
        walked.push_back(m_map.GetWalkKey());
    EXPECT_EQ(walked, (std::vector<std::int32_t>{2, 6}));
    Add(4);
    walked.clear();
    for (DBase* child = m_map.FirstByKey(); child; child = m_map.NextByKey())
        walked.push_back(m_map.GetWalkKey());
    EXPECT_EQ(walked, (std::vector<std::int32_t>{2, 4, 6}));
}

TEST_F(MapContainerTest, CopyAndCompareByKey)
{
    for (std::uint32_t key : {4, 20, 36})
        Add(key, 2);
    DNumberedMap copy;
    copy.CopyFrom(m_map);
    EXPECT_EQ(copy.GetCount(), 3u);
    EXPECT_NE(copy.Lookup(20), m_map.Lookup(20));
    EXPECT_TRUE(copy.IsEquivalent(m_map));

    static_cast<DTestItem*>(copy.Lookup(20))->m_count.SetValue(1);
    EXPECT_FALSE(copy.IsEquivalent(m_map));
    // With verify mode on and a list to write to, the comparison also records what differs. The
    // fixture's TearDown deletes the list.
    CreateVerifyList();
    ScopedVerifyMode verify(true);
    EXPECT_FALSE(copy.IsEquivalent(m_map));
    EXPECT_EQ(GetVerifyList()->GetCount(), 2u);  // the field, then the map itself
}

// Children of one bucket go out latest first; read back or copied, they keep that order, so that a
// project file comes back as it went in.
TEST_F(MapContainerTest, ReadAndCopiedChildrenKeepTheirOrder)
{
    for (std::uint32_t key : {3, 1, 17, 2})
        Add(key);
    const std::vector<std::int32_t> order = HashOrder();
    ASSERT_EQ(order, (std::vector<std::int32_t>{2, 1, 3, 17}));

    // Simply adding the children in walk order would turn bucket 0 round: 2, 1, 3 added with the
    // latest first reads 3, 1, 2.
    DNumberedMap copy;
    copy.CopyFrom(m_map);
    std::vector<std::int32_t> copied;
    for (const auto& [key, child] : copy.EntriesInHashOrder())
        copied.push_back(key);
    EXPECT_EQ(copied, order);

    // The map read back needs a way to make children of this type, so the creator is in place
    // before it reads.
    ScopedTypeCreator items(kTypeAlarm, [] { return std::unique_ptr<DBase>(std::make_unique<DTestItem>()); });
    Archive out;
    m_map.Serialize(out);
    Archive in(out.GetBytes());
    DNumberedMap back;
    back.Serialize(in);
    std::vector<std::int32_t> read;
    for (const auto& [key, child] : back.EntriesInHashOrder())
        read.push_back(key);
    EXPECT_EQ(read, order);
    Archive again;
    back.Serialize(again);
    EXPECT_EQ(again.GetBytes(), out.GetBytes());
}

TEST_F(MapContainerTest, PurgeDeletesUnsupportedChildren)
{
    Add(1);
    // Add(1) gave the model an adapter for kTypeAlarm; it has none for kTypeKey, which makes this
    // child unsupported.
    class DKeyItem : public DTestItem
    {
    public:
        std::uint32_t GetType() const override { return kTypeKey; }
    };
    std::unique_ptr<DBase> key = std::make_unique<DKeyItem>();
    key->GetObjectId().SetValue(2);
    m_map.AddChild(key);
    // With false the purge reports that it found something but keeps both children; with true it
    // deletes the unsupported one.
    EXPECT_TRUE(m_map.PurgeUnsupported(false));
    EXPECT_EQ(m_map.GetCount(), 2u);
    EXPECT_TRUE(m_map.PurgeUnsupported(true));
    EXPECT_EQ(m_map.GetCount(), 1u);
    EXPECT_NE(m_map.Lookup(1), nullptr);
}

} // namespace
