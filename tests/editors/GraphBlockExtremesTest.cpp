/*
 * Feeds the graphic block editor rectangles at the 32-bit limits and checks that coordinates
 * saturate instead of wrapping. The fixture refills the block from one table and selects
 * everything, then a test runs an editor command and inspects the resulting children or selection.
 * Arranging and series are checked against edges recomputed in 64 bits, pasting against the
 * display rectangle. Since the commands change objects in place, the refill has to precede each
 * arranging command.
 */
#include "tests/editors/EditorTestSupport.h"

#include "model/DGrRectangle.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"

#include <climits>
#include <set>

namespace {

// Rectangles a file or a pasted clipboard may hold: positions and sizes at the 32-bit limits,
// beside one ordinary rectangle.
struct Placed
{
    std::int32_t x, y, width, height;
};

constexpr Placed kPlaced[] = {
    {INT_MAX, INT_MAX, 50, 40}, {INT_MIN, INT_MIN, 50, 40},      {10, 10, INT_MAX, INT_MAX},
    {10, 10, INT_MIN, INT_MIN}, {INT_MAX, INT_MIN, INT_MAX, INT_MIN}, {INT_MIN, INT_MAX, -1, 1},
    {20, 30, 40, 20},
};

class GraphBlockExtremesTest : public EditorTest
{
protected:
    // Rebuilds the same starting set on every call, so that one command's results never become the
    // next command's input.
    void PlaceAndSelectAll()
    {
        editor.ClearSelection();
        block->DeleteAll();
        for (const Placed& p : kPlaced)
            block->AddTail(std::make_unique<DGrRectangle>(p.x, p.y, p.width, p.height));
        editor.SelectAll();
    }
    GrRect Display() const
    {
        const TDisplay* display = GetCurrentTerminal()->GetDisplay();
        // Right and bottom are inclusive, hence the minus one: a display 320 pixels wide ends at
        // column 319.
        return {0, 0, display->GetPixelWidth() - 1, display->GetPixelHeight() - 1};
    }
    // Moved and sized by 64-bit differences: no edge wrapped around the 32-bit range.
    static void ExpectEdgesStopAtTheLimits(const DGrObject& object)
    {
        // The sum is formed in 64 bits before clamping. With x = INT_MAX and width 50 it is
        // INT_MAX + 49, so the expected edge is INT_MAX; the ordinary rectangle gives 20 + 40 - 1
        // = 59.
        EXPECT_EQ(object.GetRight(),
                  std::clamp<std::int64_t>(std::int64_t(object.GetX()) + object.GetWidth() - 1, INT_MIN, INT_MAX));
        EXPECT_EQ(object.GetBottom(),
                  std::clamp<std::int64_t>(std::int64_t(object.GetY()) + object.GetHeight() - 1, INT_MIN, INT_MAX));
    }
    void ExpectAllOnTheDisplay()
    {
        for (const auto& child : block->Children()) {
            const auto& object = static_cast<const DGrObject&>(*child);
            EXPECT_TRUE(object.IsInsideRect(Display())) << object.GetX() << "," << object.GetY() << " "
                                                        << object.GetWidth() << "x" << object.GetHeight();
        }
    }
};

TEST_F(GraphBlockExtremesTest, ArrangingObjectsAtTheLimitsMovesThemWithoutWrapping)
{
    struct Command
    {
        const char* name;
        void (GraphBlockEditor::*run)();
    };
    const Command commands[] = {
        {"align left", &GraphBlockEditor::AlignLeft},
        {"align right", &GraphBlockEditor::AlignRight},
        {"align top", &GraphBlockEditor::AlignTop},
        {"align bottom", &GraphBlockEditor::AlignBottom},
        {"vertical centre", &GraphBlockEditor::AlignVerticalCenter},
        {"horizontal centre", &GraphBlockEditor::AlignHorizontalCenter},
        {"same width", &GraphBlockEditor::MakeSameWidth},
        {"same height", &GraphBlockEditor::MakeSameHeight},
        {"same size", &GraphBlockEditor::MakeSameSize},
        {"space evenly vertically", &GraphBlockEditor::SpaceEvenlyVertical},
        {"space evenly horizontally", &GraphBlockEditor::SpaceEvenlyHorizontal},
        {"tile vertically", &GraphBlockEditor::TileVertical},
        {"tile horizontally", &GraphBlockEditor::TileHorizontal},
    };
    for (const Command& command : commands) {
        // Names the running command in a failure message, as the assertions below are shared by
        // all rows.
        SCOPED_TRACE(command.name);
        PlaceAndSelectAll();
        (editor.*command.run)();
        for (const auto& child : block->Children())
            ExpectEdgesStopAtTheLimits(static_cast<const DGrObject&>(*child));
    }
}

TEST_F(GraphBlockExtremesTest, ObjectsAtTheLimitsPasteOntoTheDisplayAndContinueInSeries)
{
    RecordingUserInteraction user;
    PlaceAndSelectAll();
    // The block is emptied between Copy and Paste, so the count below can come from the pasted
    // objects alone.
    ASSERT_TRUE(editor.Copy());
    editor.ClearSelection();
    block->DeleteAll();
    ASSERT_TRUE(editor.Paste());
    EXPECT_EQ(block->GetCount(), std::size(kPlaced));
    ExpectAllOnTheDisplay();


    // A pair a whole 32-bit range apart, continued in its row and in its column.
    const GrRect pairs[] = {{10, INT_MIN, 10, INT_MAX}, {INT_MIN, 10, INT_MAX, 10}};
    // The two corners differ by 4294967295 on one axis, more than a 32-bit difference can hold.
    // Kind 0 spreads the pair over y at x = 10, kind 1 over x at y = 10.
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        editor.ClearSelection();
        block->DeleteAll();
        for (const GrPoint& at : {pairs[kind].TopLeft(), pairs[kind].BottomRight()})
            block->AddTail(std::make_unique<DGrRectangle>(at.x, at.y, 20, 20));
        editor.SelectAll();
        // The 2 asks for two further objects, which with the pair makes the four counted below.
        host.series = {kind, 0, 2};
        editor.CreateSeries();
        EXPECT_EQ(block->GetCount(), 4u);
        for (const DGrObject* object : editor.GetSelection())
            ExpectEdgesStopAtTheLimits(*object);
    }
}

} // namespace
