/*
 * Tests groups of graphic objects: scaling and moving of members, search, iteration, removal,
 * copying, model changes and storage. A group holds records and each record holds one object or
 * none, so the parent of a member is its record while GetGroup leads straight to the group. Layout
 * works from the sizes and corners recorded when members were added, not from the latest ones, so
 * repeated resizing does not add up rounding errors. Several tests keep raw pointers to members,
 * which are valid only while the group still holds them.
 */
#include "tests/model/GraphicTestSupport.h"

#include "model/DGrGroup.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"

namespace {

using Corners = std::pair<GrPoint, GrPoint>;

// Both corners are inclusive: a bar at (10, 10) of 50 x 25 gives (10, 10) and (59, 34).
Corners CornersOf(const DGrObject& object)
{
    Corners corners;
    object.GetCorners(corners.first, corners.second);
    return corners;
}

// The recorded example: a group at (10, 10), 100 x 50, holding a member at (10, 10)-(59, 34).
std::unique_ptr<DGrGroup> RecordedExample(DGrObject** member = nullptr)
{
    auto group = std::make_unique<DGrGroup>(10, 10, 100, 50);
    auto bar = std::make_unique<TestBar>(10, 10, 50, 25);
    // The pointer has to be taken before the move below, which leaves bar empty.
    if (member)
        *member = bar.get();
    group->AddObject(std::move(bar));
    return group;
}

using GrGroupTest = GraphicTest;

TEST_F(GrGroupTest, ResizeAndMoveMapTheRecordedCorners)
{
    struct Case
    {
        const char* name;
        GrRect to;
        Corners expected;
    };
    // In the last case the member would land at 300 to 349, beyond the last column 319. It is
    // moved back by 30 to 270 to 319 and keeps its width of 50.
    const Case cases[] = {
        // 10 + 49 / 100 x 200 + 0.5 = 108.5 and 10 + 24 / 50 x 100 + 0.5 = 58.5 are truncated.
        {"resized to 200 x 100", {10, 10, 209, 109}, {{10, 10}, {108, 58}}},
        {"moved to (30, 20)", {30, 20, 129, 69}, {{30, 20}, {79, 44}}},
        {"past the display's right edge, moved back", {300, 0, 399, 49}, {{270, 0}, {319, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DGrObject* member = nullptr;
        std::unique_ptr<DGrGroup> group = RecordedExample(&member);
        group->SetRect(c.to);
        EXPECT_EQ(CornersOf(*member), c.expected);
        EXPECT_EQ(member->GetGroup(), group.get());
    }
}

TEST_F(GrGroupTest, RepeatedResizesBackToTheRecordedSizeRestoreEveryCorner)
{
    // The odd sizes make the scaled corners fall between pixels, so the intermediate steps really
    // do round.
    DGrGroup group(7, 11, 97, 53);
    std::vector<TestBar*> bars;
    for (auto [x, y, w, h] : {std::array{7, 11, 13, 9}, std::array{40, 30, 57, 34}, std::array{22, 47, 31, 17}}) {
        auto bar = std::make_unique<TestBar>(x, y, w, h);
        bars.push_back(bar.get());
        group.AddObject(std::move(bar));
    }
    std::vector<Corners> recorded;
    for (TestBar* bar : bars)
        recorded.push_back(CornersOf(*bar));
    // The last rectangle is the original one: 7 to 103 is 97 wide and 11 to 63 is 53 high. Scaling
    // each step from the previous one would lose pixels at 30 x 17 that no later step could
    // restore.
    for (GrRect to : {GrRect(0, 0, 30, 17), GrRect(5, 5, 290, 221), GrRect(100, 3, 151, 200), GrRect(7, 11, 103, 63)})
        group.SetRect(to);
    for (std::size_t i = 0; i < bars.size(); ++i)
        EXPECT_EQ(CornersOf(*bars[i]), recorded[i]) << i;
}

TEST_F(GrGroupTest, WidthZeroAndZeroRecordedSizeDivideByNothing)
{
    DGrObject* member = nullptr;
    std::unique_ptr<DGrGroup> narrowed = RecordedExample(&member);
    narrowed->SetX(40);
    narrowed->SetWidth(0);
    // Position and width are set one by one here, so the layout is asked for explicitly. The right
    // corner comes to 40 + 49 / 100 x 0 + 0.5 = 40.5, truncated to 40.
    narrowed->LayoutMembers();
    EXPECT_EQ(member->GetX(), 40);
    EXPECT_EQ(member->GetRight(), 40);  // the member's own rules keep it one pixel wide

    // A group from a file without a recorded size keeps its members where they are.
    DGrGroup unrecorded;
    unrecorded.AddObject(std::make_unique<TestBar>(20, 30, 40, 10));
    const DGrObject& kept = *unrecorded.GetRecords().front()->GetObject();
    // The recorded size would be the divisor here and is zero, so the member is not scaled.
    unrecorded.SetRect({0, 0, 199, 99});
    EXPECT_EQ(CornersOf(kept), Corners({20, 30}, {59, 39}));
}

TEST_F(GrGroupTest, NestedGroupsCountFindAndCollectTheirLeaves)
{
    DGrGroup outer(0, 0, 200, 100);
    auto inner = std::make_unique<DGrGroup>(0, 0, 100, 100);
    // The leaves cover columns 0 to 9, 30 to 39 and 60 to 69 in rows 0 to 9, which leaves gaps
    // between them for the search below.
    for (int i = 0; i < 3; ++i)
        inner->AddObject(std::make_unique<TestBar>(i * 30, 0, 10, 10));
    DGrGroup* innerGroup = inner.get();
    outer.AddObject(std::make_unique<TestBar>(150, 0, 10, 10));
    outer.AddObject(std::move(inner));
    auto under = std::make_unique<TestBar>(0, 0, 100, 100);  // lies under the inner group's gaps
    const DGrObject* big = under.get();
    outer.AddObject(std::move(under));
    // One bar, three leaves of the inner group and the large bar make five; the inner group itself
    // is not counted.
    EXPECT_EQ(outer.CountObjects(), 5u);
    std::vector<DGrObject*> leaves;
    outer.CollectObjects(leaves);
    ASSERT_EQ(leaves.size(), 5u);
    EXPECT_EQ(leaves.front(), big);  // from the last member to the first
    EXPECT_EQ(leaves.back()->GetX(), 150);

    // The large bar covers this point too, but the inner group comes before it in the outer group
    // and its leaf is found first.
    EXPECT_EQ(outer.FindObjectAt({35, 5}), innerGroup->GetRecords()[1]->GetObject());
    // Inside the inner group's area, on none of its leaves: no object, though a later member lies there.
    EXPECT_EQ(outer.FindObjectAt({15, 5}), nullptr);
    // Row 60 is far below the leaves, which end at row 9, so the inner group does not stop the
    // search here, although it was created 100 high.
    EXPECT_EQ(outer.FindObjectAt({50, 60}), big);

    DGrObject* deep = innerGroup->GetRecords()[2]->GetObject();
    // RemoveMember looks at direct members only, while RemoveMemberDeep also goes down into nested
    // groups.
    EXPECT_FALSE(outer.RemoveMember(deep));
    EXPECT_TRUE(outer.RemoveMemberDeep(deep));
    EXPECT_EQ(outer.CountObjects(), 4u);
}

TEST_F(GrGroupTest, MembersIterateBothWaysPastEmptyRecords)
{
    DGrGroup group(0, 0, 100, 100);
    group.AddObject(std::make_unique<TestBar>(1, 0));
    group.AddObject(nullptr);  // a record without an object, as a file may hold one
    group.AddObject(std::make_unique<TestBar>(2, 0));
    group.AddObjectAtHead(std::make_unique<TestBar>(0, 0));
    std::vector<std::int32_t> forward, backward;
    // The cursor for both loops. GetFirstObject and GetLastObject set it themselves, so it needs
    // no reset in between.
    std::ptrdiff_t position = 0;
    for (DGrObject* object = group.GetFirstObject(position); object; object = group.GetNextObject(position))
        forward.push_back(object->GetX());
    for (DGrObject* object = group.GetLastObject(position); object; object = group.GetPrevObject(position))
        backward.push_back(object->GetX());
    EXPECT_EQ(forward, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(backward, (std::vector<std::int32_t>{2, 1, 0}));
    // The empty record must not be taken as a match for null.
    EXPECT_EQ(group.FindRecord(nullptr), nullptr);
    EXPECT_EQ(group.GetRecords().size(), 4u);
    EXPECT_EQ(group.CountObjects(), 3u);
}

TEST_F(GrGroupTest, UngroupKeepsTheMembersWhileDeletingTakesThem)
{
    // The counter is static and shared by all bars, so deletions from earlier tests have to be
    // cleared first.
    TestBar::s_deleted = 0;
    DGrGroup group(0, 0, 100, 100);
    group.AddObject(std::make_unique<TestBar>(0, 0));
    group.AddObject(std::make_unique<TestBar>(50, 50));
    // With true the objects pass to the caller and nothing is deleted; with false the group
    // deletes them and the returned vector is empty.
    std::vector<std::unique_ptr<DGrObject>> kept = group.RemoveAllMembers(true);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(TestBar::s_deleted, 0);
    for (const auto& object : kept) {
        // Both links must be cleared, or a kept object would still point to a group that may be
        // gone before it.
        EXPECT_EQ(object->GetGroup(), nullptr);
        EXPECT_EQ(object->GetParent(), nullptr);
    }
    EXPECT_EQ(group.CountObjects(), 0u);

    // Moving the pointers back leaves only nulls in kept, so the two deletions counted below are
    // the group's own.
    for (auto& object : kept)
        group.AddObject(std::move(object));
    EXPECT_TRUE(group.RemoveAllMembers(false).empty());
    EXPECT_EQ(TestBar::s_deleted, 2);
}

TEST_F(GrGroupTest, ACopyHoldsItsOwnMembersAndOutlivesItsSource)
{
    auto source = RecordedExample();
    auto copy = std::make_unique<DGrGroup>();
    copy->CopyFrom(*source);
    const DGrObject* copied = copy->GetRecords().front()->GetObject();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, source->GetRecords().front()->GetObject());
    EXPECT_EQ(copied->GetGroup(), copy.get());
    EXPECT_TRUE(copy->IsEquivalent(*source));
    // The source goes before the copy is resized, so a record or link still shared with it would
    // show up. The corners then match the 200 x 100 case above, which needs the recorded size to
    // have been copied as well.
    source.reset();
    copy->SetRect({10, 10, 209, 109});
    EXPECT_EQ(CornersOf(*copied), Corners({10, 10}, {108, 58}));

    // A group whose members differ in number says so.
    auto longer = RecordedExample();
    longer->AddObject(std::make_unique<TestBar>());
    // Verify mode and the list must be in place before the comparison, which then leaves its
    // reason as an entry in the list.
    SetVerifyMode(true);
    CreateVerifyList();
    EXPECT_FALSE(RecordedExample()->IsEquivalent(*longer));
    ASSERT_NE(GetVerifyList(), nullptr);
    ASSERT_GE(GetVerifyList()->GetCount(), 1u);
    EXPECT_EQ(GetVerifyList()->GetAt(0)->message, "Number of objects differ");
}

TEST_F(GrGroupTest, StaticOnlyWhileEveryMemberIs)
{
    DGrGroup group(0, 0, 100, 100);
    // A group without members counts as static; a single member that is not static is enough to
    // change that.
    EXPECT_TRUE(group.IsStatic());
    group.AddObject(std::make_unique<DGrRectangle>(0, 0, 10, 10));
    group.AddObject(std::make_unique<DGrRectangle>(20, 0, 10, 10));
    EXPECT_TRUE(group.IsStatic());
    group.AddObject(std::make_unique<TestBar>());
    EXPECT_FALSE(group.IsStatic());
}

// A kind the test model lacks.
class Unsupported : public TestBar
{
public:
    using TestBar::TestBar;
    // Only the reported type differs from TestBar, so the removal below rests on the type alone.
    std::uint32_t GetType() const override { return kTypeGrTrend; }
};

TEST_F(GrGroupTest, ModelChangeRemovesMembersTheModelLacksAndGroupsLeftEmpty)
{
    DGrGroup group(0, 0, 100, 100);
    group.AddObject(std::make_unique<DGrLine>(0, 0, 10, 0));
    group.AddObject(std::make_unique<Unsupported>(20, 20));
    auto inner = std::make_unique<DGrGroup>(50, 50, 10, 10);
    inner->AddObject(std::make_unique<Unsupported>(50, 50, 10, 10));
    group.AddObject(std::move(inner));
    // With false the call only reports that something would go, and all three records stay.
    EXPECT_TRUE(group.PurgeUnsupported(false));
    EXPECT_EQ(group.GetRecords().size(), 3u);
    // The inner group loses its only member and is then removed because it is empty, which leaves
    // the line alone.
    EXPECT_TRUE(group.PurgeUnsupported(true));
    ASSERT_EQ(group.GetRecords().size(), 1u);
    EXPECT_EQ(group.GetRecords().front()->GetObject()->GetType(), kTypeGrLine);
    EXPECT_FALSE(group.PurgeUnsupported(false));
}

// Nested groups of lines and rectangles come back through the text form (each record one section
// deeper, its member one deeper again) and the archive.
TEST_F(GrGroupTest, TextFormAndArchiveRoundTripsKeepNestedMembers)
{
    DGrGroup group(0, 0, 200, 100);
    // The negative value checks that a sign survives both ways of storing.
    group.AddObject(std::make_unique<DGrLine>(5, 6, 21, -4));
    auto inner = std::make_unique<DGrGroup>(50, 50, 60, 40);
    inner->AddObject(std::make_unique<DGrRectangle>(50, 50, 60, 40));
    group.AddObject(std::move(inner));

    const std::string text = WriteTextForm(group);
    EXPECT_NE(text.find("\n    [[GrGroupObject]]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n        [[[GrLine]]]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n            [[[[GrGroupObject]]]]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n                [[[[[GrRectangle]]]]]\n"), std::string::npos) << text;
    DGrGroup read;
    ASSERT_TRUE(ReadTextForm(text, read));
    EXPECT_EQ(read.CountObjects(), 2u);
    EXPECT_TRUE(read.IsEquivalent(group));
    EXPECT_EQ(WriteTextForm(read), text);

    std::unique_ptr<DBase> loaded = ArchiveRoundTrip(group);
    // The result is null if nothing was loaded or if it is another class; loaded remains the
    // owner.
    auto* back = dynamic_cast<DGrGroup*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEquivalent(group));
    // The links are whole again on both sides after storing.
    for (const DGrGroup* g : {static_cast<const DGrGroup*>(&group), static_cast<const DGrGroup*>(back)})
        for (const auto& record : g->GetRecords()) {
            // Walks the chain from object to record to group, for the stored source as well as the
            // loaded copy, at the outer level.
            EXPECT_EQ(record->GetParent(), g);
            EXPECT_EQ(record->GetObject()->GetParent(), record.get());
            EXPECT_EQ(record->GetObject()->GetGroup(), g);
        }
}

} // namespace
