/*
 * Checks the drawing routines of SymbolRaster and the bitmap conversions of SymbolImage pixel by
 * pixel. Shapes are drawn through an ImageSink on a small blank image, and the inked pixels are
 * collected in a set that is compared whole, by its extent or at single points. The later tests
 * work on a SymbolImage directly, for fills and for the way to and from a packed bitmap.
 */
#include "blockmanager/SymbolRaster.h"

#include "raster/bitmap/DibToolkit.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr std::uint8_t kPaper = 0;
constexpr std::uint8_t kInk = 1;
// The position in the array is the colour index, so kPaper is white and kInk is black.
constexpr std::array<std::uint32_t, 2> kPalette = {0xFFFFFF, 0x000000};

using PixelSet = std::set<std::pair<int, int>>;

// A sorted set makes comparisons independent of the order of drawing: the line drawn to the left
// equals its expected pixels in whatever order they are listed.
PixelSet Inked(const SymbolImage& image)
{
    PixelSet pixels;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.Get(x, y) == kInk)
                pixels.insert({x, y});
    return pixels;
}

// The pixels a shape drawn on a blank 32 x 32 image inks.
template <class Draw>
PixelSet Drawn(Draw draw)
{
    // Coordinates passed in should stay within 0 to 31, wide pens included, or the shape would not
    // fit on the image.
    SymbolImage image(32, 32, kPalette, kPaper);
    ImageSink sink(image);
    draw(sink);
    return Inked(image);
}

struct Extent
{
    int left, top, right, bottom;  // inclusive
};

Extent ExtentOf(const PixelSet& pixels)
{
    // The limits start the wrong way round, so the first pixel replaces all four. An empty set
    // leaves left at 1000 and right at -1000.
    Extent e{1000, 1000, -1000, -1000};
    for (const auto& [x, y] : pixels) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
    }
    return e;
}

TEST(SymbolRaster, OnePixelLinesStopBeforeTheirEndPixel)
{
    struct Case { const char* name; PixelPoint from, to; PixelSet expected; };
    const Case cases[] = {
        {"right", {2, 2}, {6, 2}, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {"left", {6, 2}, {2, 2}, {{6, 2}, {5, 2}, {4, 2}, {3, 2}}},
        {"down", {4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
        {"diagonal", {1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        {"no length", {3, 3}, {3, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Drawn([&](PixelSink& s) { SymbolRaster::Line(s, c.from, c.to, 1, kInk); }), c.expected);
    }
}

TEST(SymbolRaster, BoxesLeaveOutTheirRightColumnAndBottomRow)
{
    // A fill of -1 leaves the shape hollow; a value from 0 up is the colour index of its inside.
    struct Case { const char* name; PixelPoint a, b; bool ellipse; int fill; };
    const Case cases[] = {
        {"rectangle", {2, 3}, {9, 8}, false, -1},
        {"rectangle from the other corner", {9, 8}, {2, 3}, false, -1},
        {"filled rectangle", {2, 3}, {9, 8}, false, kInk},
        {"ellipse", {2, 3}, {12, 10}, true, -1},
        {"filled ellipse", {12, 10}, {2, 3}, true, kInk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelSet pixels = Drawn([&](PixelSink& s) {
            if (c.ellipse)
                SymbolRaster::Ellipse(s, c.a, c.b, 1, kInk, c.fill);
            else
                SymbolRaster::Rectangle(s, c.a, c.b, 1, kInk, c.fill);
        });
        // The corners may come in either order, so the expected edges use the smaller and larger
        // coordinate. From (2, 3) to (9, 8) the extent is 2 to 8 across and 3 to 7 down.
        const Extent e = ExtentOf(pixels);
        EXPECT_EQ(e.left, std::min(c.a.x, c.b.x));
        EXPECT_EQ(e.top, std::min(c.a.y, c.b.y));
        EXPECT_EQ(e.right, std::max(c.a.x, c.b.x) - 1);
        EXPECT_EQ(e.bottom, std::max(c.a.y, c.b.y) - 1);
        // Outlines are hollow, filled shapes are not.
        const int cx = (e.left + e.right) / 2, cy = (e.top + e.bottom) / 2;
        // For that rectangle the centre is (5, 5), which is clear of the one-pixel outline and so
        // inked only by a fill.
        EXPECT_EQ(pixels.count({cx, cy}) == 1, c.fill >= 0);
    }
    // Both corners share x = 4. With the right column left out no column remains, so nothing is
    // drawn.
    EXPECT_TRUE(Drawn([](PixelSink& s) { SymbolRaster::Rectangle(s, {4, 4}, {4, 9}, 1, kInk); }).empty());
}

TEST(SymbolRaster, WidePensAreRound)
{
    // A dot of each width covers width pixels across; from four on its corners are cut off.
    for (int width = 1; width <= 10; ++width) {
        SCOPED_TRACE(width);
        const PixelSet dot = Drawn([&](PixelSink& s) { SymbolRaster::Dot(s, {15, 15}, width, kInk); });
        const Extent e = ExtentOf(dot);
        EXPECT_EQ(e.right - e.left + 1, width);
        EXPECT_EQ(e.bottom - e.top + 1, width);
        // Tests the top-left corner of the dot's extent: inked for widths 1 to 3, cut off from 4
        // on.
        EXPECT_EQ(dot.count({e.left, e.top}) == 1, width < 4);
    }
    // A wide line reaches past its end pixel with a round end and keeps its width along the way.
    const PixelSet line = Drawn([](PixelSink& s) { SymbolRaster::Line(s, {5, 10}, {20, 10}, 5, kInk); });
    const Extent e = ExtentOf(line);
    // A width of 5 reaches two pixels to each side of the path: 5 - 2 = 3, 20 + 2 = 22, and rows 8
    // to 12 around row 10.
    EXPECT_EQ(e.left, 3);
    EXPECT_EQ(e.right, 22);
    EXPECT_EQ(e.top, 8);
    EXPECT_EQ(e.bottom, 12);
    // The corner of the extent is cut off by the round end, while (12, 8) on the same row shows
    // the full width along the way.
    EXPECT_EQ(line.count({3, 8}), 0u);
    EXPECT_EQ(line.count({12, 8}), 1u);
    // A wide rectangle's corners are round outside and its inside stays free.
    const PixelSet box = Drawn([](PixelSink& s) { SymbolRaster::Rectangle(s, {6, 6}, {25, 25}, 5, kInk); });
    // The outline is centred on the path through (6, 6), so its outer edge lies at 4; the corner
    // pixel there is rounded off, and (15, 15) is far inside the 5-pixel border.
    EXPECT_EQ(box.count({4, 4}), 0u);
    EXPECT_EQ(box.count({6, 6}), 1u);
    EXPECT_EQ(box.count({15, 15}), 0u);
}

TEST(SymbolRaster, ArcsAreTheHalvesOfTheEllipseByTheDragDirection)
{
    const PixelPoint start{4, 4}, end{24, 20};
    // Here 4 + 16 / 2 = 12. Both halves may touch this row, hence the comparisons below include
    // it.
    const int middle = start.y + (end.y - start.y) / 2;
    const PixelSet right = Drawn([&](PixelSink& s) { SymbolRaster::Arc(s, start, end, 1, kInk); });
    // The same box with its x coordinates swapped, so the drag runs to the left and gives the
    // other half.
    const PixelSet left = Drawn([&](PixelSink& s) { SymbolRaster::Arc(s, {end.x, start.y}, {start.x, end.y}, 1, kInk); });
    const PixelSet whole = Drawn([&](PixelSink& s) { SymbolRaster::Ellipse(s, start, end, 1, kInk); });
    ASSERT_FALSE(right.empty());
    ASSERT_FALSE(left.empty());
    for (const auto& [x, y] : right)
        EXPECT_LE(y, middle);  // to the right: the upper half
    for (const auto& [x, y] : left)
        EXPECT_GE(y, middle);  // to the left: the lower half
    PixelSet both = right;
    both.insert(left.begin(), left.end());
    // Together the halves must give the whole outline, with no gap or extra pixel where they meet.
    EXPECT_EQ(both, whole);
}

TEST(SymbolRaster, FillsPaintTheFourConnectedRegionOfTheStartColour)
{
    SymbolImage image(16, 16, kPalette, kPaper);
    ImageSink sink(image);
    SymbolRaster::Rectangle(sink, {2, 2}, {8, 8}, 1, kInk);  // a closed box 2..7
    image.Set(10, 10, kInk);                                  // a diagonal wall does not close
    image.Set(11, 11, kInk);

    struct Case { const char* name; PixelPoint start; std::uint8_t colour; std::size_t painted; };
    // The cases share one image and depend on their order: the second finds the inside already
    // inked by the first and paints nothing. The last one covers 256 pixels less the 36 of the
    // box, now solid, and the 2 of the wall, which is 218. Column 16 is the first one outside the
    // image.
    const Case cases[] = {
        {"inside the box", {4, 4}, kInk, 16},                   // 3..6 x 3..6
        {"its own colour", {4, 4}, kInk, 0},
        {"outside the image", {16, 3}, kInk, 0},
        {"around the box and through the gap", {0, 0}, kInk, 16 * 16 - 36 - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SymbolRaster::FloodFill(image, c.start, c.colour), c.painted);
    }
    // The outline, the wall and the two fills together leave no paper.
    EXPECT_EQ(Inked(image).size(), 16u * 16u);

    // A whole display in one colour fills without running out of stack.
    SymbolImage large(640, 480, kPalette, kPaper);
    EXPECT_EQ(SymbolRaster::FloodFill(large, {320, 240}, kInk), 640u * 480u);
}

TEST(SymbolImage, ComesFromAndGoesBackToThePackedBitmap)
{
    SymbolImage image(5, 3, kPalette, kPaper);
    // The last pixel of the top row. Its counterpart in the bottom row is checked to be paper
    // below, so rows read upside down would show; a width of 5 also makes the padding of DIB rows
    // matter.
    image.Set(4, 0, kInk);
    const SymbolImage copy(std::span<const std::uint8_t>(image.Dib()));
    EXPECT_EQ(copy.Width(), 5);
    EXPECT_EQ(copy.Height(), 3);
    EXPECT_EQ(copy.Get(4, 0), kInk);
    EXPECT_EQ(copy.Get(4, 2), kPaper);
    ASSERT_GE(copy.Palette().size(), 2u);
    EXPECT_EQ(copy.Palette()[0], kPalette[0]);
    EXPECT_EQ(copy.Palette()[1], kPalette[1]);
    EXPECT_TRUE(SymbolImage(std::span<const std::uint8_t>()).IsEmpty());
}

TEST(SymbolImage, WidensBitmapsOfFewerBitsAndRefusesTrueColour)
{
    struct Case { unsigned bits; std::uint8_t colour; bool kept; };
    // Each colour fits its depth: 9 needs four bits and 200 needs eight. Index values must survive
    // unchanged, whereas 24-bit pixels hold no index, so that bitmap gives an empty image.
    const Case cases[] = {{1, 1, true}, {4, 9, true}, {8, 200, true}, {24, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        PackedDib dib = CreateDib(3, 2, c.bits);
        SetDibPixel(dib, 2, 1, c.colour);
        const SymbolImage image{std::span<const std::uint8_t>(dib)};
        EXPECT_EQ(image.IsEmpty(), !c.kept);
        // An empty image has no pixels to compare.
        if (!c.kept)
            continue;
        EXPECT_EQ(image.Width(), 3);
        EXPECT_EQ(image.Height(), 2);
        EXPECT_EQ(image.Get(2, 1), c.colour);
        // The neighbour in the same row must keep 0, which shows that packed pixels are separated
        // properly where several share a byte.
        EXPECT_EQ(image.Get(1, 1), 0);
    }
    // Five bytes are too few for a bitmap header, so the result has to be an empty image.
    const std::uint8_t truncated[] = {40, 0, 0, 0, 3};
    EXPECT_TRUE(SymbolImage(std::span<const std::uint8_t>(truncated)).IsEmpty());
}

} // namespace
