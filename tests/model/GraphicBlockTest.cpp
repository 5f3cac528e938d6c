#include "tests/model/GraphicTestSupport.h"

#include "core/DFFont.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "model/DGraphicBlock.h"
#include "model/DSystemBlock.h"
#include "model/DGrGroup.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// A stand-in dynamic object whose listing line names its kind and position.
class ListedBar : public TestBar
{
public:
    using TestBar::TestBar;
    // Returns the derived type, so an object made from this one prints the same kind of line.
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<ListedBar>(); }
    bool PrintBody(PrintContext& context, CPageData&, const PrintSelection&) override
    {
        // The text needs at most 31 characters with the terminator: 7 for the words, 11 for each
        // number and a comma.
        char line[64];
        std::snprintf(line, sizeof line, "Bar at %d,%d", int(GetX()), int(GetY()));
        return context.PrintText(line);
    }
};

// Builds an object from the arguments, sizes it and appends it to the block, which becomes its
// owner. The raw pointer is taken before the move, as the unique_ptr is null afterwards.
template <class Object, class... Args>
Object* Add(DContainer& block, Args... args)
{
    auto object = std::make_unique<Object>(args...);
    Object* added = object.get();
    // Decided at compile time, so kinds outside DGrPrimitive need no line width field. The width
    // is set before RecalcSize, which then works on the final state.
    if constexpr (std::is_base_of_v<DGrPrimitive, Object>)
        object->GetLineWidthField().SetValue(1);
    object->RecalcSize();
    block.AddTail(std::move(object));
    return added;
}

// Gives a 10 by 10 rectangle that belongs to no block yet, prepared the same way as in Add, for
// use as a group member or for AddTail.
std::unique_ptr<DGrRectangle> Rectangle(std::int32_t x, std::int32_t y)
{
    auto rectangle = std::make_unique<DGrRectangle>(x, y, 10, 10);
    rectangle->GetLineWidthField().SetValue(1);
    rectangle->RecalcSize();
    return rectangle;
}

// A group at the union of its members' rectangles.
DGrGroup* AddGroup(DGraphicBlock& block, std::vector<std::unique_ptr<DGrObject>> members)
{
    // The list must not be empty, since the union starts from its first member. Rectangles of 10
    // by 10 at 100,100 and 120,130 give a group at 100,100 that is 30 wide and 40 high.
    GrRect area = members.front()->GetRect();
    for (const auto& member : members)
        area.Union(member->GetRect());
    auto group = std::make_unique<DGrGroup>(area.Left(), area.Top(), area.Width(), area.Height());
    // Ownership passes to the group, so the caller's vector is used up; pointers to members have
    // to be taken before the call.
    for (auto& member : members)
        group->AddObject(std::move(member));
    DGrGroup* added = group.get();
    block.AddTail(std::move(group));
    return added;
}

// Installs an empty report and reads the one it replaces, so each call returns the lines gathered
// since the last report was set. Without an earlier report the result is empty.
std::vector<std::string> ReportedChecks()
{
    std::unique_ptr<CTestPointList> report = SetCheckReport(std::make_unique<CTestPointList>());
    std::vector<std::string> lines;
    for (std::size_t i = 0; report && i < report->GetCount(); ++i)
        lines.push_back(Utf16ToAnsi(report->GetAt(i)->text));
    return lines;
}

using GraphicBlockTest = GraphicTest;

// Fills three blocks with the same line, bar and group, two of them in reverse order, and moves
// one grouped rectangle by a pixel in the third. Order must not count in the comparison, but the
// pixel must, even inside a group.
TEST_F(GraphicBlockTest, EqualInAnyOrderAndOneMovedPixelIsReported)
{
    auto fill = [](DGraphicBlock& block, bool reversed, std::int32_t lastX) {
        // Kept as steps so that one list can run forwards or backwards.
        std::vector<std::function<void()>> steps = {
            [&] { Add<DGrLine>(block, 5, 5, 20, 0); },
            [&] { Add<TestBar>(block, 40, 40); },
            [&] {
                std::vector<std::unique_ptr<DGrObject>> members;
                members.push_back(Rectangle(100, 100));
                members.push_back(Rectangle(lastX, 130));
                AddGroup(block, std::move(members));
            },
        };
        if (reversed)
            std::reverse(steps.begin(), steps.end());
        for (auto& step : steps)
            step();
    };
    DGraphicBlock block(3);
    DGraphicBlock same(3);
    DGraphicBlock moved(3);
    fill(block, false, 120);
    fill(same, true, 120);
    fill(moved, true, 121);
    EXPECT_TRUE(block.IsEquivalent(same));
    EXPECT_FALSE(block.IsEquivalent(moved));

    // In verify mode the comparison also records why it failed, in the list that CreateVerifyList
    // sets up.
    SetVerifyMode(true);
    CreateVerifyList();
    EXPECT_FALSE(block.IsEquivalent(moved));
    ASSERT_NE(GetVerifyList(), nullptr);
    std::vector<std::string> messages;
    for (std::size_t i = 0; i < GetVerifyList()->GetCount(); ++i)
        messages.push_back(GetVerifyList()->GetAt(i)->message);
    // Searched for anywhere in the list, because other messages may stand beside it.
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "Block 3:Rectangle found in the terminal has been moved or doesn't exist in the project."),
              messages.end());

    // An extra bar makes the object counts differ. The new list drops the earlier messages, and
    // the count message is expected as its last entry.
    Add<TestBar>(moved, 0, 0);
    CreateVerifyList();
    EXPECT_FALSE(block.IsEquivalent(moved));
    EXPECT_EQ(GetVerifyList()->GetAt(GetVerifyList()->GetCount() - 1)->message,
              "Block 3:Different number of objects in graphic block");
}

TEST_F(GraphicBlockTest, TooManyDynamicObjectsFailTheProjectTest)
{
    // The block gets 30 rectangles, 10 single bars and a group of 2 bars. Only the bars count as
    // dynamic, which makes 12 against a limit of 10.
    Model().maxObjects = 10;
    DGraphicBlock block(3);
    block.GetNameField().SetText("Pumps");
    for (int i = 0; i < 30; ++i)
        block.AddTail(Rectangle(i * 10, 200));
    for (int i = 0; i < 10; ++i)
        Add<TestBar>(block, i * 20, 0);
    std::vector<std::unique_ptr<DGrObject>> grouped;
    grouped.push_back(std::make_unique<TestBar>(0, 100));
    grouped.push_back(std::make_unique<TestBar>(60, 100));
    // Group members are counted one by one, and the group itself adds nothing to the 12.
    AddGroup(block, std::move(grouped));
    EXPECT_TRUE(block.Verify(0));  // counted only in a project test
    SetProjectTestActive(true, true);
    // Starts with an empty report, so the line read below comes from this Verify alone.
    SetCheckReport(std::make_unique<CTestPointList>());
    EXPECT_FALSE(block.Verify(0));
    // The block is identified by its number; the name Pumps does not appear.
    EXPECT_EQ(ReportedChecks(),
              (std::vector<std::string>{"Graphic block 3 - Too many objects used in block  (12 objects) Max is 10."}));
    // The limit is inclusive: 12 objects pass when 12 are allowed.
    Model().maxObjects = 12;
    EXPECT_TRUE(block.Verify(0));
}

// A stand-in static text.
class StaticLabel : public TestBar
{
public:
    using TestBar::TestBar;
    // Reports the static text type, which is what the reordering after a model change has to
    // recognise.
    std::uint32_t GetType() const override { return kTypeGrStaticText; }
    bool IsStatic() const override { return true; }
};

// On a model without groups of dynamic objects the group of bars gives its members to the block in
// its place, while the group of lines stays; then dynamic objects and static texts go first, in
// reverse order. Sizes add up.
TEST_F(GraphicBlockTest, DynamicGroupsDissolveInPlaceOnAModelWithoutThem)
{
    // Must outlive the ScopedPreviousTerminal made from its raw pointer, so it is declared first
    // and destroyed last.
    auto previous = std::make_unique<GraphicTestTerminal>();
    auto withoutGroups = std::make_unique<GraphicTestTerminal>();
    withoutGroups->dynamicGroups = false;
    Use(std::move(withoutGroups));
    const ScopedPreviousTerminal change(previous.get());

    DGraphicBlock block(4);
    DGrRectangle* first = Add<DGrRectangle>(block, 0, 0, 10, 10);
    const DGrObject* text = Add<StaticLabel>(block, 0, 100, 10, 10);
    std::vector<std::unique_ptr<DGrObject>> bars;
    bars.push_back(std::make_unique<TestBar>(10, 10, 20, 20));
    bars.push_back(std::make_unique<TestBar>(40, 10, 20, 20));
    // These bars do not go through Add, so their sizes are brought up to date here; the lines
    // below get the same treatment.
    for (auto& bar : bars)
        bar->RecalcSize();
    // Taken now because AddGroup empties the vector's pointers.
    const DGrObject* bar1 = bars[0].get();
    const DGrObject* bar2 = bars[1].get();
    AddGroup(block, std::move(bars));
    std::vector<std::unique_ptr<DGrObject>> lines;
    lines.push_back(std::make_unique<DGrLine>(0, 50, 30, 0));
    lines.push_back(std::make_unique<DGrLine>(0, 60, 30, 0));
    for (auto& line : lines)
        line->RecalcSize();
    DGrGroup* lineGroup = AddGroup(block, std::move(lines));
    block.AddTail(std::make_unique<DGrGroup>(0, 0, 5, 5));  // empty: goes
    const std::uint32_t size = block.GetSize();

    // With false the call only answers and changes nothing: the block still has the rectangle, the
    // label and three groups.
    EXPECT_TRUE(block.PurgeUnsupported(false));
    EXPECT_EQ(block.GetCount(), 5u);
    EXPECT_TRUE(block.PurgeUnsupported(true));
    std::vector<const DBase*> order;
    for (const auto& child : block.Children())
        order.push_back(child.get());
    // Dissolving in place gives first, text, bar1, bar2, lineGroup. Moving text, bar1 and bar2 to
    // the front one after another then gives bar2, bar1, text, first, lineGroup. The count is 5
    // again, as two bars replaced their group and the empty group went.
    EXPECT_EQ(order, (std::vector<const DBase*>{bar2, bar1, text, first, lineGroup}));
    // A freed member has to lose its link to the deleted group and get the block as its parent.
    EXPECT_EQ(bar1->GetGroup(), nullptr);
    EXPECT_EQ(bar1->GetParent(), &block);
    EXPECT_EQ(lineGroup->CountObjects(), 2u);
    EXPECT_EQ(block.GetSize(), size);
    // Recalculating from the children must agree with the total kept during the change.
    block.RecalcSize();
    EXPECT_EQ(block.GetSize(), size);
}

// Objects added later lie on top. The position is filled by each Find call and carries the search
// on to the matching FindNext call.
TEST_F(GraphicBlockTest, HitTestsGoFromTheTopmostObjectDown)
{
    DGraphicBlock block(1);
    DGrObject* below = Add<TestBar>(block, 0, 0, 50, 50);
    Add<TestBar>(block, 100, 100, 10, 10);
    DGrObject* above = Add<TestBar>(block, 20, 20, 50, 50);
    DContainer::Position position;
    // The point 30,30 lies in both large bars, which cover 0 to 49 and 20 to 69, so the second hit
    // is the lower one and the third search finds nothing.
    EXPECT_EQ(block.FindObjectAt({30, 30}, position), above);
    EXPECT_EQ(block.FindNextObjectAt({30, 30}, position), below);
    EXPECT_EQ(block.FindNextObjectAt({30, 30}, position), nullptr);
    // Inside means wholly inside: the upper bar reaches 69 and does not fit into 60.
    EXPECT_EQ(block.FindObjectInsideRect({0, 0, 60, 60}, position), below);
    // Here touching is enough. The upper bar overlaps the area from 60 to 69, while the lower one
    // ends at 49 and must not follow as the next hit.
    EXPECT_EQ(block.FindObjectInRect({60, 60, 105, 105}, position), above);
    EXPECT_NE(block.FindNextObjectInRect({60, 60, 105, 105}, position), below);
    EXPECT_EQ(block.CountTrends(), 0);
}

// A system block of 997 is named by its number and lists its header under "Systemblock".
TEST_F(GraphicBlockTest, SystemBlocksAreNamedByNumberAndListTheirHeader)
{
    DSystemBlock contrast(997);
    EXPECT_EQ(contrast.GetNameField().GetText(), "Contrast");
    EXPECT_EQ(contrast.GetNumber(), 997u);
    EXPECT_EQ(DSystemBlock(992).GetNameField().GetText(), "");

    PrintSelection selection;
    // The header text looked for below is printed in the full listing, so compact is off.
    selection.printAll = 1;
    selection.compact = 0;
    TextPrintDevice device;
    PrintDocument(device, contrast, selection, 320, 240);
    const std::string text = device.GetText();
    EXPECT_NE(text.find("Systemblock 997: Contrast"), std::string::npos) << text;
}

// The objects' listings come sorted by position after the header.
TEST_F(GraphicBlockTest, ListingSortsTheObjectsByPosition)
{
    // Sorting goes by y and then by x, across group borders: the member at 0,20 comes before the
    // single bar at 50,20, and its neighbour at 5,60 comes last.
    DGraphicBlock block(7);
    Add<ListedBar>(block, 50, 20);
    std::vector<std::unique_ptr<DGrObject>> members;
    members.push_back(std::make_unique<ListedBar>(5, 60));
    members.push_back(std::make_unique<ListedBar>(0, 20));
    AddGroup(block, std::move(members));
    Add<ListedBar>(block, 9, 5);

    PrintSelection selection;
    selection.printAll = 1;
    selection.compact = 1;
    TextPrintDevice device;
    PrintDocument(device, block, selection, 320, 240);
    const std::string text = device.GetText();
    EXPECT_NE(text.find("Graphblock 7:"), std::string::npos) << text;
    std::vector<std::size_t> at;
    for (const char* line : {"TYPE", "Bar at 9,5", "Bar at 0,20", "Bar at 50,20", "Bar at 5,60"})
        at.push_back(text.find(line));
    // Offsets that rise in the order of the list prove the order in the text, with the column
    // header ahead of the bars.
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
    // npos is the largest value, so a missing last line would still look sorted; this count
    // catches it.
    EXPECT_EQ(std::count(at.begin(), at.end(), std::string::npos), 0) << text;
}

// An object's listing of several lines is never split by a page end: it moves whole to the next page.
TEST_F(GraphicBlockTest, AnObjectsListingMovesWholeToTheNextPage)
{
    class TallBar : public TestBar
    {
    public:
        using TestBar::TestBar;
        std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<TallBar>(); }
        bool PrintBody(PrintContext& context, CPageData&, const PrintSelection&) override
        {
            // Stops at the first line that cannot be printed and passes that failure on.
            bool printed = true;
            for (int line = 1; line <= 5 && printed; ++line)
                printed = context.PrintText("Bar " + std::to_string(GetY()) + " line " + std::to_string(line));
            return printed;
        }
    };
    // Twelve bars of 5 lines give 60 lines, each labelled with the bar's y.
    DGraphicBlock block(3);
    for (int y = 1; y <= 12; ++y)
        Add<TallBar>(block, 0, y);

    PrintSelection selection;
    selection.printAll = 1;
    selection.compact = 1;
    TextPrintDevice device(120, 24);
    PrintDocument(device, block, selection, 320, 240);
    const std::string text = device.GetText();
    // Without a page end the comparisons below would pass without testing anything.
    ASSERT_NE(text.find('\f'), std::string::npos) << "the listing should run over several pages";
    for (int y = 1; y <= 12; ++y) {
        // The space behind the number keeps bar 1 from matching bars 10, 11 and 12.
        const std::string bar = "Bar " + std::to_string(y) + " line ";
        const std::size_t first = text.find(bar + "1");
        const std::size_t last = text.find(bar + "5");
        ASSERT_NE(first, std::string::npos) << text;
        ASSERT_NE(last, std::string::npos) << text;
        // First and last line share a page when the next form feed after both is the same one. On
        // the last page both searches give npos, which is equal too.
        EXPECT_EQ(text.find('\f', first), text.find('\f', last)) << "bar " << y << " is split:\n" << text;
    }
}

// A text-like stand-in whose font sets its width; it counts as modified by a new font.
class Label : public TestBar
{
public:
    using TestBar::TestBar;
    bool GetFont(DFFont&) const override { return true; }
    // The fixed width of 77 shows that the font was set again, and the modified mark imitates an
    // ordinary change that RefitFonts has to undo.
    bool SetFont(const DFFont&) override
    {
        SetWidth(77);
        SetModified(true);
        return true;
    }
};

TEST_F(GraphicBlockTest, RefittedFontsKeepTheModifiedMarksAndGroupsRecordTheirLayout)
{
    DGraphicBlock block(2);
    Label* alone = Add<Label>(block, 0, 0, 10, 10);
    std::vector<std::unique_ptr<DGrObject>> members;
    members.push_back(std::make_unique<Label>(100, 100, 20, 10));
    members.push_back(std::make_unique<TestBar>(130, 100, 20, 10));
    const DGrObject* grouped = members[0].get();
    DGrGroup* group = AddGroup(block, std::move(members));
    // Cleared first, so that a mark found after the refit could only come from the refit.
    alone->SetModified(false);
    block.RefitFonts();
    EXPECT_EQ(alone->GetWidth(), 77);
    EXPECT_FALSE(alone->IsModified());
    // The refit also reaches members of groups and leaves them in their group.
    EXPECT_EQ(grouped->GetWidth(), 77);
    EXPECT_EQ(grouped->GetGroup(), group);
    // The refitted member is the group's layout from now on: a move keeps its new width.
    group->SetRect({0, 200, group->GetWidth() - 1, 200 + group->GetHeight() - 1});
    // The rectangle passed to the group has inclusive edges, hence the minus 1, and keeps its
    // size. It is a pure move, so a width other than 77 would mean the group restored an older
    // layout.
    EXPECT_EQ(grouped->GetWidth(), 77);
    EXPECT_EQ(grouped->GetY(), 200);
}

// A kind the new model lacks that turns itself into another kind where it stands: in its group
// and directly on the block; the walk over the block goes on with the objects after it.
class SelfReplacing : public TestBar
{
public:
    using TestBar::TestBar;
    std::uint32_t GetType() const override { return kTypeGrKeyBox; }
    // The trial call reports success without a change. The real call builds the replacement from
    // this object's own rectangle and then swaps it in through the group, or through the block
    // when there is no group.
    bool PurgeUnsupported(bool apply) override
    {
        if (!apply)
            return true;
        auto replacement = std::make_unique<TestBar>(GetX(), GetY(), GetWidth(), GetHeight());
        if (DGrGroup* group = GetGroup())
            return group->ReplaceMember(this, std::move(replacement));
        auto* block = static_cast<DContainer*>(GetParent());
        // ReplaceAt exchanges the pointers through a reference to the base type, so a named
        // variable is needed. Afterwards it owns this object, and no member may be used once it
        // goes out of scope.
        std::unique_ptr<DBase> swapped = std::move(replacement);
        block->ReplaceAt(block->Find(this), swapped);
        return true;  // swapped, holding this object, goes now
    }
};

// The graphic test terminal with a separate adapter for touch keys; other kinds are answered by
// the base class.
class TouchTestTerminal : public GraphicTestTerminal
{
protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return kind == AdapterKind::GrTouchKey ? "TestTouchKey" : GraphicTestTerminal::GetAdapterVariant(kind);
    }
};

TEST_F(GraphicBlockTest, ObjectsReplaceThemselvesDuringTheModelChange)
{
    auto previous = std::make_unique<GraphicTestTerminal>();
    Use(std::make_unique<TouchTestTerminal>());
    const ScopedPreviousTerminal change(previous.get());
    DGraphicBlock block(5);
    // One self-replacing object stands before the group, one in it and one after it, so the walk
    // has to continue correctly after each swap.
    Add<SelfReplacing>(block, 0, 0, 10, 10);
    std::vector<std::unique_ptr<DGrObject>> members;
    members.push_back(std::make_unique<SelfReplacing>(50, 50, 10, 10));
    members.push_back(std::make_unique<TestBar>(70, 50, 10, 10));
    AddGroup(block, std::move(members));
    Add<SelfReplacing>(block, 100, 0, 10, 10);
    // Reset right before the change, so only deletions caused by it are counted.
    TestBar::s_deleted = 0;
    EXPECT_TRUE(block.PurgeUnsupported(true));
    // Exactly the three replaced objects are gone, each deleted once; the ordinary bar in the
    // group stays.
    EXPECT_EQ(TestBar::s_deleted, 3);
    std::vector<DGrObject*> objects;
    block.AppendChildrenTo(objects);
    // Two objects from the block and two from the group make four; the group itself is not in the
    // list.
    ASSERT_EQ(objects.size(), 4u);
    for (const DGrObject* object : objects)
        EXPECT_EQ(object->GetType(), kTypeGrAnaBar);
}

} // namespace
