/*
 * Checks how graphic objects place, size, draw, copy and store themselves on a 320 x 240 test
 * display. Small kinds derived from the model's base classes add a type and the few overrides a
 * test needs. A terminal names an adapter variant per adapter kind and a ScopedCreator supplies
 * the adapter behind such a name, so a test changes how existing objects behave by passing another
 * terminal to Use. The frame switches and the list of painted objects are static and outlive a
 * test: SetUp restores the switches, and the drawing test empties the list before each use.
 */
#include "tests/model/BlockTestSupport.h"

#include "core/Archive.h"
#include "core/TextFormFile.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrDynFontFreeSize.h"
#include "model/DGrDynamic.h"
#include "model/DGrGroup.h"
#include "model/DGrPrimitive.h"
#include "model/GraphicFieldKinds.h"
#include "tests/support/StandInAdapter.h"

namespace {

// A free-size kind; with a frame it paints `frame` pixels beyond its rectangle.
class TestBox : public DGrDynFreeSize
{
public:
    class FrameField : public DFFrame
    {
    public:
        bool IsAvailable() const override { return s_framesOffered; }
        bool IsChoiceAvailable(std::uint32_t n) const override { return n != 1 || s_raisedValid; }
    };

    TestBox(std::int32_t x = 0, std::int32_t y = 0, std::int32_t frame = 0) : DGrDynFreeSize(x, y), m_frameWidth(frame) {}
    std::uint32_t GetType() const override { return kTypeGrKeyBox; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<TestBox>(); }
    // Widens the object's own rectangle by the frame on all four sides: 10..19 with a frame of 2
    // gives 8..21. The result is not clipped, so it may reach beyond the display.
    GrRect GetBoundingRect() const override
    {
        GrRect rect = GetRect();
        return {rect.Left() - m_frameWidth, rect.Top() - m_frameWidth, rect.Right() + m_frameWidth,
                rect.Bottom() + m_frameWidth};
    }
    // Level 0 is this class's own field. Higher levels are passed on less one, so the base class
    // again counts from 0.
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumFrame : DGrDynFreeSize::GetFieldEnumerator(level - 1);
    }

    FrameField m_frame;
    std::int32_t m_frameWidth;
    static inline bool s_framesOffered = true;
    static inline bool s_raisedValid = true;

private:
    // The cast holds because GetFieldEnumerator is the only place that hands this function out,
    // and it does so for a TestBox. The local array only lists pointers; the field itself belongs
    // to the box.
    static bool EnumFrame(DBase& object, int index, FieldRef& ref)
    {
        DDataField* const fields[] = {&static_cast<TestBox&>(object).m_frame};
        return ref.Select(fields, index);
    }
};

// A kind whose size the user cannot set.
class TestSymbol : public DGrDynFixSize
{
public:
    TestSymbol(std::int32_t x, std::int32_t y) : DGrDynFixSize(x, y) { StoreSize(20, 10); }
    std::uint32_t GetType() const override { return kTypeGrStaticSymbol; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<TestSymbol>(0, 0); }
};

class TestClock : public DGrSquareSize
{
public:
    std::uint32_t GetType() const override { return kTypeGrClockAnalog; }
};

class TestLine : public DGrPrimitive
{
public:
    TestLine(std::int32_t width) : DGrPrimitive(0, 0, width, 1) {}
    std::uint32_t GetType() const override { return kTypeGrLine; }
};

// A symbol kind on the base that the terminal may let scale.
class TestScaledSymbol : public DGrDynResize
{
public:
    std::uint32_t GetType() const override { return kTypeGrStaticSymbol; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<TestScaledSymbol>(); }
};

// A free-size kind with a font.
class TestMeter : public DGrDynFontFreeSize
{
public:
    std::uint32_t GetType() const override { return kTypeGrAnaBar; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<TestMeter>(); }
};

// The test model with or without the models' font adapter for free-size objects.
class FontMeterTerminal : public BlockTestTerminal
{
public:
    explicit FontMeterTerminal(bool hasAdapter) : m_hasAdapter(hasAdapter) {}

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        if (kind == AdapterKind::GrDynFontFreeSize)
            return m_hasAdapter ? "TOGrDynFontFreeSize" : nullptr;
        return BlockTestTerminal::GetAdapterVariant(kind);
    }

private:
    bool m_hasAdapter;
};

// A key box with a property dialog that the user closes with the answer given.
class EditedBox : public TestBox
{
public:
    // The comma expression counts the call first and then returns the current answer, so dialogs
    // the user cancels are counted as well.
    bool EditProperties(int) override { return ++opened, accepts; }
    bool accepts = true;
    int opened = 0;
};

// A key-box adapter that gives a newly placed key box its size and records what it paints.
class NewKeyBoxAdapter : public StandInAdapter, public TGrKindAdapter
{
public:
    using StandInAdapter::StandInAdapter;
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    void InitNewObject(DGrObject& object) override
    {
        object.SetWidth(30);
        object.SetHeight(20);
    }
    void Paint(DGrObject& object) override { painted.push_back(&object); }
    // Static because the tests register a creator and never hold the adapter itself. The pointers
    // own nothing and serve only for comparison.
    static inline std::vector<const DGrObject*> painted;
};

// The test model, with scalable symbols and the key-box adapter above.
class ScalingTerminal : public BlockTestTerminal
{
public:
    bool HasScalableSymbols() const override { return true; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        // The name has to match the one the tests register with ScopedCreator, which is how this
        // terminal gets NewKeyBoxAdapter.
        return kind == AdapterKind::GrKeyBox ? "TestNewKeyBox" : BlockTestTerminal::GetAdapterVariant(kind);
    }
};

class GrObjectTest : public BlockTest
{
protected:
    void SetUp() override
    {
        BlockTest::SetUp();
        UseTestTerminal();  // 320 x 240 pixels
        // The test of model changes ends with s_raisedValid still false, so both switches are set
        // again before each test.
        TestBox::s_framesOffered = true;
        TestBox::s_raisedValid = true;
    }
};

struct FitCase
{
    const char* name;
    std::int32_t frame;
    GrRect requested;
    GrRect expected;
};

TEST_F(GrObjectTest, SetRectKeepsThePaintedAreaOnTheDisplay)
{
    // A rectangle no larger than the display is only shifted: 300..399 is 100 wide and slides to
    // 220..319. A wider one is cut, so 0..399 becomes 0..319. With a frame of 2 the full display
    // shrinks to 2..317, which paints exactly 0..319; with a frame of 3 the small box just moves
    // from 0..9 to 3..12.
    const FitCase cases[] = {
        {"fits", 0, {10, 20, 59, 69}, {10, 20, 59, 69}},
        {"past the right edge", 0, {300, 0, 399, 9}, {220, 0, 319, 9}},
        {"wider than the display", 0, {0, 0, 399, 9}, {0, 0, 319, 9}},
        {"left of the display", 0, {-5, -7, 4, 2}, {0, 0, 9, 9}},
        {"framed, full display", 2, {0, 0, 319, 239}, {2, 2, 317, 237}},
        {"framed, at the corner", 3, {0, 0, 9, 9}, {3, 3, 12, 12}},
    };
    for (const FitCase& row : cases) {
        SCOPED_TRACE(row.name);
        TestBox box(0, 0, row.frame);
        box.SetRect(row.requested);
        EXPECT_EQ(box.GetRect(), row.expected);
    }
}

TEST_F(GrObjectTest, FixedAndSquareSizesFollowTheirOwnRules)
{
    TestSymbol symbol(5, 5);
    EXPECT_EQ(symbol.SetRight(100), 24);
    // The requested 91 x 51 is ignored, but the position is still fitted: 310..329 would leave the
    // display, so the symbol moves to 300..319.
    symbol.SetRect(GrRect(310, 0, 400, 50));
    EXPECT_EQ(symbol.GetRect(), GrRect(300, 0, 319, 9));

    TestClock clock;
    // The shorter side decides: 40 x 30 becomes 30 x 30 from the same top-left corner. The second
    // request is already 40 x 40 and only moves, 20 to the left and 4 down.
    clock.SetRect(GrRect(10, 20, 49, 49));
    EXPECT_EQ(clock.GetRect(), GrRect(10, 20, 39, 49));
    clock.SetRect(GrRect(300, -4, 339, 35));
    EXPECT_EQ(clock.GetRect(), GrRect(280, 0, 319, 39));
}

TEST_F(GrObjectTest, HandlesSitOnTheOwnRectangle)
{
    // A negative position shows how the middle is rounded: half of -3 + 0 is -1.5, and the top
    // handle is expected at -1, not at -2.
    TestBox box(-3, 0);
    box.SetWidth(4);  // right edge 0
    box.SetHeight(11);
    int kind = 0;
    GrPoint point;
    ASSERT_TRUE(box.GetHandle(1, kind, point));
    EXPECT_EQ(kind, DGrObject::kHandleTop);
    EXPECT_EQ(point, GrPoint(-1, 0));
    ASSERT_TRUE(box.GetHandle(7, kind, point));
    EXPECT_EQ(kind, DGrObject::kHandleBottomRight);
    EXPECT_EQ(point, GrPoint(0, 10));
    // Index 8 is past the last handle. The call fails and leaves the point from the call before
    // untouched.
    EXPECT_FALSE(box.GetHandle(8, kind, point));
    EXPECT_EQ(point, GrPoint(0, 10));
}

TEST_F(GrObjectTest, HitAndOverlapTestsUseThePaintedArea)
{
    TestBox box(10, 10, 2);
    box.SetWidth(10);
    box.SetHeight(10);  // painted area 8..21
    EXPECT_TRUE(box.HitTest(21, 21));
    EXPECT_FALSE(box.HitTest(22, 21));
    EXPECT_TRUE(box.HitTest(GrPoint(8, 8)));
    // Touching is not overlapping: column 21 is the last painted one, and a rectangle starting
    // there shares only that column. Starting at 20, it overlaps.
    EXPECT_FALSE(box.IntersectsRect(21, 0, 40, 40));
    EXPECT_TRUE(box.IntersectsRect(20, 0, 40, 40));
    // This test goes by the object's own rectangle 10..19; the painted area 8..21 would not fit
    // inside.
    EXPECT_TRUE(box.IsInsideRect(GrRect(10, 10, 19, 19)));
    EXPECT_FALSE(box.IsInsideRect(GrRect(11, 10, 19, 19)));
}

TEST_F(GrObjectTest, DraggingKeepsTheOppositeEdge)
{
    TestBox box(10, 10);
    box.SetWidth(20);
    box.SetHeight(20);  // 10..29
    // A drag past the opposite edge stops just before it: the bottom stays at 29 and the top goes
    // to 28 instead of 50, so two rows remain. The top handle ignores the point's x.
    EXPECT_TRUE(box.DragHandle(DGrObject::kHandleTop, GrPoint(15, 50)));
    EXPECT_EQ(box.GetRect(), GrRect(10, 28, 29, 29));
    EXPECT_TRUE(box.DragHandle(DGrObject::kHandleBottomRight, GrPoint(5, 100)));
    EXPECT_EQ(box.GetRect(), GrRect(10, 28, 11, 100));
    EXPECT_FALSE(box.DragHandle(11, GrPoint(0, 0)));

    TestSymbol symbol(100, 100);  // 20 x 10, bottom-right (119, 109)
    // The size is fixed, yet the drag is accepted; the corner opposite the handle is the one that
    // must not move.
    EXPECT_TRUE(symbol.DragHandle(DGrObject::kHandleTopLeft, GrPoint(50, 60)));
    EXPECT_EQ(symbol.GetBottomRight(), GrPoint(119, 109));
}

TEST_F(GrObjectTest, PrimitivesKeepLineStyleRules)
{
    TestLine line(10);
    DFPattern dashed;
    dashed.SetValue(2);
    DFLineWidth wide(3);
    // Line width and pattern exclude each other and the later call wins. Pattern 2 set after width
    // 3 brings the width back to 1, and width 3 set once more brings the pattern back to 1.
    line.SetLineWidth(wide);
    line.SetPattern(dashed);
    DFLineWidth width;
    DFPattern pattern;
    ASSERT_TRUE(line.GetLineWidth(width));
    EXPECT_EQ(width.GetValue(), 1u);
    line.SetLineWidth(wide);
    ASSERT_TRUE(line.GetPattern(pattern));
    EXPECT_EQ(pattern.GetValue(), 1u);

    // With a negative extent X does not read back as it was set: 10 returns as 4, that is 10 - 5 -
    // 1.
    TestLine backwards(-5);
    backwards.SetX(10);
    EXPECT_EQ(backwards.GetX(), 4);
    TestLine forwards(5);
    forwards.SetX(10);
    EXPECT_EQ(forwards.GetX(), 10);
}

TEST_F(GrObjectTest, SeriesContinueTheStepAndStayOnTheDisplay)
{
    TestBox a(10, 10);
    TestBox b(30, 10);
    // Both flags start as true, so the checks below show that the call itself clears them.
    bool ioEmptied = true;
    bool moved = true;
    auto next = DGrObject::CreateSeriesNext(&a, &b, ioEmptied, moved);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetX(), 50);
    EXPECT_EQ(next->GetY(), 10);
    EXPECT_FALSE(ioEmptied);
    EXPECT_FALSE(moved);

    // The step from 30 to 250 is 220, which would lead to 470. A box 50 wide fits no further right
    // than 270..319, so x stops at 270 and the flag reports the correction.
    TestBox far(250, 10);
    next = DGrObject::CreateSeriesNext(&b, &far, ioEmptied, moved);
    EXPECT_EQ(next->GetX(), 270);
    EXPECT_TRUE(moved);

    // Two different types give no step, so the new object gets the second one's own x. Without a
    // first object there is no series and the result is null.
    TestSymbol other(200, 200);
    next = DGrObject::CreateSeriesNext(&other, &b, ioEmptied, moved);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetX(), 30);
    EXPECT_EQ(DGrObject::CreateSeriesNext(nullptr, &b, ioEmptied, moved), nullptr);
}

TEST_F(GrObjectTest, ModelChangeResetsFramesTheModelLacksOnlyWhenApplied)
{
    TestBox box(10, 10);
    box.m_frame.SetValue(DFFrame::kRaised);
    TestBox::s_framesOffered = false;
    // With false the call only reports that a change is due and the field keeps its value; with
    // true it carries the change out.
    EXPECT_TRUE(box.PurgeUnsupported(false));
    EXPECT_EQ(box.m_frame.GetValue(), DFFrame::kRaised);
    EXPECT_TRUE(box.PurgeUnsupported(true));
    EXPECT_EQ(box.m_frame.GetValue(), DFFrame::kNone);

    TestBox::s_framesOffered = true;
    // If frames exist but the raised one does not, the fallback is the inset frame instead of
    // none.
    TestBox::s_raisedValid = false;
    box.m_frame.SetValue(DFFrame::kRaised);
    EXPECT_TRUE(box.PurgeUnsupported(true));
    EXPECT_EQ(box.m_frame.GetValue(), DFFrame::kInset);
}

TEST_F(GrObjectTest, NamesAndPositionsOnTheirBlock)
{
    auto box = std::make_unique<TestBox>(40, 16);
    EXPECT_NE(box->GetTypeDisplayName().find(" -1: "), std::string::npos);
    EXPECT_FALSE(box->IsOrdinaryBlockMember());

    DBlockContainer blocks(true);
    DBlock& block = *blocks.CreateBlock(12, true);
    // Taken before the move, because box is empty afterwards. The block then owns the object.
    TestBox* placed = box.get();
    block.AddTail(std::move(box));
    EXPECT_EQ(placed->GetTypeDisplayName().substr(0, 10), "Block 12: ");
    EXPECT_NE(placed->GetTypeDisplayName().find(", [40,16]"), std::string::npos);
    EXPECT_TRUE(placed->IsOrdinaryBlockMember());

    TestBox lower(0, 20);
    TestBox right(50, 16);
    // Rows decide before columns: (40,16) comes before (0,20) despite its larger x. x counts when
    // y is equal, as with (50,16).
    EXPECT_EQ(placed->CompareByPosition(lower), -1);
    EXPECT_EQ(placed->CompareByPosition(right), -1);
    EXPECT_EQ(right.CompareByPosition(*placed), 1);
}

TEST_F(GrObjectTest, BlockListMovesObjectsBackOntoTheDisplay)
{
    DBlockContainer blocks(true);
    DBlock& block = *blocks.CreateBlock(1, true);
    // 270 + 51 - 1 = 320 is one pixel past the last column, and the list still accepts it without
    // moving the box.
    auto inside = std::make_unique<TestBox>(270, 0);  // right edge 319 + 1 = the display width
    inside->SetWidth(51);
    auto outside = std::make_unique<TestBox>(-1, 0);
    TestBox* moved = outside.get();
    block.AddTail(std::move(inside));
    EXPECT_FALSE(blocks.FitObjectsToScreen());
    block.AddTail(std::move(outside));
    EXPECT_TRUE(blocks.FitObjectsToScreen());
    EXPECT_EQ(moved->GetX(), 0);
}

TEST_F(GrObjectTest, DoubleClickEditsThePropertiesAndANewObjectTakesItsSizeFromTheAdapter)
{
    TestBox plain(10, 10);
    EXPECT_FALSE(plain.ActionAt(GrPoint(12, 12)));  // a kind without property dialog
    EditedBox edited;
    // The result is the dialog's answer, not whether one was opened; the count of 2 shows that it
    // opened both times.
    EXPECT_TRUE(edited.ActionAt(GrPoint(0, 0)));
    edited.accepts = false;
    EXPECT_FALSE(edited.ActionAt(GrPoint(0, 0)));
    EXPECT_EQ(edited.opened, 2);

    plain.InitByAdapter();  // the test model has no key-box adapter
    EXPECT_EQ(plain.GetRect(), GrRect(10, 10, 59, 59));
    ScopedCreator<AdapterCreator> keyBoxes(AdapterCreators(), "TestNewKeyBox", &CreateAdapter<NewKeyBoxAdapter>);
    Use(std::make_unique<ScalingTerminal>());
    plain.InitByAdapter();
    EXPECT_EQ(plain.GetRect(), GrRect(10, 10, 39, 29));
}

TEST_F(GrObjectTest, GroupsDrawTheirMembersHeadToTailInTheLayerAsked)
{
    class StaticBox : public TestBox
    {
    public:
        bool IsStatic() const override { return true; }
    };
    ScopedCreator<AdapterCreator> keyBoxes(AdapterCreators(), "TestNewKeyBox", &CreateAdapter<NewKeyBoxAdapter>);
    Use(std::make_unique<ScalingTerminal>());
    DGrGroup group(0, 0, 10, 10);
    std::vector<const DGrObject*> members;
    // A static member between two dynamic ones makes a wrong order and a wrong layer both visible.
    // The raw pointers are noted before the group takes ownership.
    for (bool isStatic : {false, true, false}) {
        std::unique_ptr<DGrObject> member = isStatic ? std::make_unique<StaticBox>() : std::make_unique<TestBox>();
        members.push_back(member.get());
        group.AddObject(std::move(member));
    }
    // Empties the shared list, calls the draw method given as a member pointer and returns a copy,
    // so a later call cannot alter an earlier result.
    const auto paintedBy = [&](void (DGrObject::*draw)()) {
        NewKeyBoxAdapter::painted.clear();
        (group.*draw)();
        return NewKeyBoxAdapter::painted;
    };
    EXPECT_EQ(paintedBy(&DGrObject::Draw), members);
    EXPECT_EQ(paintedBy(&DGrObject::DrawIfStatic), std::vector<const DGrObject*>{members[1]});
    EXPECT_EQ(paintedBy(&DGrObject::DrawIfDynamic), (std::vector<const DGrObject*>{members[0], members[2]}));

    Use(std::make_unique<BlockTestTerminal>());  // no key-box adapter: nothing is painted
    EXPECT_TRUE(paintedBy(&DGrObject::Draw).empty());
}

TEST_F(GrObjectTest, SymbolSizesAreStoredAndFixedWhereTheTerminalCannotScaleThem)
{
    TestScaledSymbol symbol;
    EXPECT_EQ(symbol.GetStoredWidth(), 0);
    EXPECT_EQ(symbol.GetStoredHeight(), 0);
    EXPECT_TRUE(symbol.IsFixedSize());
    symbol.SetStoredWidth(24);
    symbol.SetStoredHeight(16);
    symbol.SetMarker(1);
    EXPECT_EQ(symbol.GetWidth(), 1);  // the kind, not this base, turns the stored size into its size

    TestScaledSymbol copy;
    copy.CopyFrom(symbol);
    EXPECT_EQ(copy.GetStoredWidth(), 24);
    EXPECT_EQ(copy.GetStoredHeight(), 16);
    EXPECT_EQ(copy.GetMarker(), 0);  // the marker is neither stored nor copied
    TextFormFile file;
    file.OpenMemory();
    ASSERT_TRUE(copy.WriteText(file));
    EXPECT_NE(file.Text().find("xSize=24\nySize=16\n"), std::string::npos) << file.Text();

    Use(std::make_unique<ScalingTerminal>());
    // The same symbol now answers differently: whether its size is fixed follows the terminal in
    // use and is not stored in the object.
    EXPECT_FALSE(symbol.IsFixedSize());
}

TEST_F(GrObjectTest, FreeSizeFontsAreLeftToTheModelsFontAdapter)
{
    TestMeter meter;
    EXPECT_EQ(meter.GetFieldEnumerator(0), &DGrDynFontFreeSize::EnumFields);
    EXPECT_EQ(meter.GetWidth(), 50);

    Use(std::make_unique<FontMeterTerminal>(true));
    // Being offered and accepting a text are separate questions: the font is offered in neither
    // model, but the text is valid only while the adapter exists.
    EXPECT_FALSE(meter.GetFontField().IsAvailable());  // the models' adapter never offers it
    EXPECT_TRUE(meter.GetFontField().IsValidText("12x16"));
    Use(std::make_unique<FontMeterTerminal>(false));
    EXPECT_FALSE(meter.GetFontField().IsAvailable());
    EXPECT_FALSE(meter.GetFontField().IsValidText("12x16"));

    // The font is kept in the project file and in copies though no model offers it.
    meter.GetFontField().SetText("16x16");
    // 80 differs from the default width of 50, so the object read back can only have it from the
    // archive.
    meter.SetWidth(80);
    Archive out;
    // Serialize serves both directions: the archive built empty is written, the one built from
    // bytes is read.
    meter.Serialize(out);
    Archive in(out.GetBytes());
    TestMeter readMeter;
    readMeter.Serialize(in);
    EXPECT_EQ(readMeter.GetFontField().GetText(), meter.GetFontField().GetText());
    EXPECT_EQ(readMeter.GetWidth(), 80);
    TestMeter copy;
    copy.CopyFrom(meter);
    EXPECT_EQ(copy.GetFontField().GetText(), meter.GetFontField().GetText());
}

} // namespace
