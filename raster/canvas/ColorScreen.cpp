/*
 * Draws pixels, lines, filled rectangles and copied bitmaps into an 8-bit packed bitmap in memory
 * and keeps the rectangle they touched. The constructor settles the background and the three-shade
 * flag, InitScreen then makes the bitmap and finds its rows, and drawing writes through Row, which
 * turns a top-down y into the bottom-up memory row. Drawing widens the shared dirty rectangle
 * through MarkDirtyRect; a reader takes it with GetDirtyRect and begins a new pass with
 * ResetDirtyRect. A failed bitmap leaves a size of 0 x 0, which makes single pixels and lines fail
 * their bounds check.
 */
#include "raster/canvas/ColorScreen.h"

#include "raster/bitmap/DibToolkit.h"
#include "raster/bitmap/DisplayColors.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstring>
#include <utility>

// The result is true even when nothing was drawn; IsModified tells the two cases apart.
bool TerminalScreen::GetDirtyRect(std::uint32_t& left, std::uint32_t& top, std::uint32_t& right,
                                  std::uint32_t& bottom) const
{
    left = m_dirtyLeft;
    top = m_dirtyTop;
    right = m_dirtyRight;
    bottom = m_dirtyBottom;
    return true;
}

void TerminalScreen::ResetDirtyRect()
{
    // The corners start inside out so that the first mark collapses them onto its pixel: in a 320
    // x 240 buffer (319, 239, 0, 0) becomes (5, 7, 5, 7) after marking (5, 7). Starting from zeros
    // would pin left and top to 0.
    m_dirtyLeft = m_width - 1;
    m_dirtyTop = m_height - 1;
    m_dirtyRight = 0;
    m_dirtyBottom = 0;
    m_modified = false;
}

void TerminalScreen::MarkDirtyRect(std::uint32_t x, std::uint32_t y)
{
    m_dirtyLeft = std::min(m_dirtyLeft, x);
    m_dirtyTop = std::min(m_dirtyTop, y);
    m_dirtyRight = std::max(m_dirtyRight, x);
    m_dirtyBottom = std::max(m_dirtyBottom, y);
    m_modified = true;
}

void TerminalScreen::InitScreen(std::uint32_t width, std::uint32_t height, unsigned bitCount, std::uint8_t fill)
{
    m_bitmap = CreateDib(width, height, bitCount, fill);
    // Zeroed before the layout is read, so that the early return below leaves a size that Contains
    // rejects for any pixel.
    m_width = m_height = m_stride = 0;
    m_dirtyLeft = m_dirtyTop = m_dirtyRight = m_dirtyBottom = 0;
    const auto layout = ReadDibLayout(m_bitmap);
    if (!layout)
        return;
    CopyDisplayColorTable(std::span(m_bitmap).subspan(layout->headerSize, layout->PaletteSize()));
    m_width = layout->width;
    m_height = layout->height;
    m_stride = std::uint32_t(layout->stride);
    // Points into the storage of m_bitmap, so replacing or resizing that bitmap means setting this
    // pointer again.
    m_bits = m_bitmap.data() + layout->bitsOffset;
    ResetDirtyRect();
}

// The order matters: NeedsShading reads m_threeShade, and ClearScreen writes through the m_bits
// that InitScreen sets.
ColorScreen::ColorScreen(std::uint32_t width, std::uint32_t height, std::uint8_t background)
{
    m_background = background;
    m_threeShade = IsThreeShadeDisplay();
    if (const Terminal* terminal = GetCurrentTerminal())
        m_background = std::uint8_t(terminal->ToDisplayColor(background));
    // A plain background is laid as the buffer is made; a shaded one is drawn over it.
    const bool shaded = NeedsShading(m_background);
    InitScreen(width, height, 8, shaded ? 0 : m_background);
    if (shaded)
        ClearScreen();
}

void ColorScreen::SetPixelColor(int x, int y, std::uint8_t colour)
{
    if (!Contains(x, y))
        return;
    // The parity of x and y picks the shade: (2, 4) gives 0 and (3, 4) gives 15, so direct
    // neighbours differ.
    if (NeedsShading(colour))
        colour = (x ^ y) & 1 ? 15 : 0;
    Row(std::uint32_t(y))[x] = colour;
    MarkDirtyRect(std::uint32_t(x), std::uint32_t(y));
}

// 0 is also a valid colour index, so the result alone does not show whether the pixel lies inside.
std::uint8_t ColorScreen::GetPixelValue(int x, int y) const
{
    return Contains(x, y) ? Row(std::uint32_t(y))[x] : 0;
}

// A negative x1 or y1 becomes a huge unsigned start, so nothing is erased: -1 starts at
// 4294967295, past any edge. A negative x2 or y2 is cut to the last column or row instead.
void ColorScreen::EraseRect(int x1, int y1, int x2, int y2)
{
    // Unsigned bounds as the terminal compares them; the loops stop at the buffer's edge.
    const std::uint32_t right = std::min<std::uint32_t>(std::uint32_t(x2), m_width - 1);
    const std::uint32_t bottom = std::min<std::uint32_t>(std::uint32_t(y2), m_height - 1);
    // For a size of 0 the subtractions above wrap to the largest unsigned value; this return keeps
    // the loops from running that far.
    if (m_width == 0 || m_height == 0)
        return;
    for (std::uint32_t x = std::uint32_t(x1); x <= right; ++x)
        for (std::uint32_t y = std::uint32_t(y1); y <= bottom; ++y)
            SetPixelColor(int(x), int(y), m_background);
}

void ColorScreen::ClearScreen()
{
    if (m_bits) {
        if (NeedsShading(m_background)) {
            for (std::uint32_t r = 0; r < m_height; ++r) {
                std::uint8_t* row = m_bits + std::size_t(r) * m_stride;
                for (std::uint32_t x = 0; x < m_stride; ++x)
                    row[x] = (r ^ x) & 1 ? 15 : 0;
            }
        } else {
            // Rows follow each other without gaps when their padding is counted, so one call over
            // stride x height covers them all.
            std::memset(m_bits, m_background, std::size_t(m_stride) * m_height);
        }
    }
    ResetDirtyRect();
}

void ColorScreen::DrawHLine(int x1, int x2, int y, std::uint8_t colour)
{
    if (x1 < 0 || x2 < 0 || y < 0 || !Contains(x1, y) || !Contains(x2, y))
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (NeedsShading(colour)) {
        for (int x = x1; x <= x2; ++x)
            SetPixelColor(x, y, colour);
    } else {
        // Both ends are inclusive and ordered by the swap: 3 to 7 is 5 bytes.
        std::memset(Row(std::uint32_t(y)) + x1, colour, std::size_t(x2 - x1 + 1));
    }
    MarkDirtyRect(std::uint32_t(x1), std::uint32_t(y));
    MarkDirtyRect(std::uint32_t(x2), std::uint32_t(y));
}

void ColorScreen::DrawVLine(int x, int y1, int y2, std::uint8_t colour)
{
    if (x < 0 || y1 < 0 || y2 < 0 || !Contains(x, y1) || !Contains(x, y2))
        return;
    if (y1 > y2)
        std::swap(y1, y2);
    for (int y = y1; y <= y2; ++y) {
        if (NeedsShading(colour))
            SetPixelColor(x, y, colour);
        else
            Row(std::uint32_t(y))[x] = colour;
    }
    MarkDirtyRect(std::uint32_t(x), std::uint32_t(y1));
    MarkDirtyRect(std::uint32_t(x), std::uint32_t(y2));
}

// An even width puts its extra pixel above the line: at y = 10, width 4 covers rows 8 to 11 and
// width 5 covers rows 8 to 12.
void ColorScreen::DrawThickHLine(int x1, int x2, int y, int width, std::uint8_t colour, bool halftone)
{
    if (width <= 0)
        return;
    FillRectColor(x1, x2, y - width / 2, y - width / 2 + width - 1, colour, halftone);
}

void ColorScreen::DrawThickVLine(int x, int y1, int y2, int width, std::uint8_t colour, bool halftone)
{
    if (width <= 0)
        return;
    FillRectColor(x - width / 2, x - width / 2 + width - 1, y1, y2, colour, halftone);
}

// Writes the colour index as given, without the shading test that single pixels and lines go
// through.
void ColorScreen::FillRectColor(int x1, int x2, int y1, int y2, std::uint8_t colour, bool halftone)
{
    if (y1 > y2)
        std::swap(y1, y2);
    if (x1 > x2)
        std::swap(x1, x2);
    // Rejecting must come before clamping: x1 = -9, x2 = -3 would clamp to 0 and -3, and the
    // length of -2 would turn into a huge size_t.
    if (y2 < 0 || std::int64_t(y1) >= std::int64_t(m_height) || x2 < 0 || std::int64_t(x1) >= std::int64_t(m_width))
        return;
    y1 = std::max(y1, 0);
    x1 = std::max(x1, 0);
    y2 = int(std::min<std::int64_t>(y2, std::int64_t(m_height) - 1));
    x2 = int(std::min<std::int64_t>(x2, std::int64_t(m_width) - 1));
    MarkDirtyRect(std::uint32_t(x1), std::uint32_t(y1));
    MarkDirtyRect(std::uint32_t(x2), std::uint32_t(y2));
    for (int y = y1; y <= y2; ++y) {
        std::uint8_t* row = Row(std::uint32_t(y));
        if (!halftone) {
            std::memset(row + x1, colour, std::size_t(x2 - x1 + 1));
            continue;
        }
        // The pattern hangs on buffer coordinates, not on the rectangle's corner, so halftone
        // fills that touch continue each other's pattern.
        for (int x = x1; x <= x2; ++x)
            row[x] = (x + y) % 2 == 0 ? colour : 0;
    }
    m_modified = true;
}

bool ColorScreen::PutDib(int x, int y, int w, int h, std::span<const std::uint8_t> dib, int transparent)
{
    // The sums are taken in 64 bits because x + w could overflow an int and slip past the test.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || std::int64_t(x) + w > std::int64_t(m_width) ||
        std::int64_t(y) + h > std::int64_t(m_height) || m_bitmap.empty())
        return false;
    CopyDibRect(m_bitmap, x, y, w, h, dib, 0, 0, transparent);
    MarkDirtyRect(std::uint32_t(x), std::uint32_t(y));
    MarkDirtyRect(std::uint32_t(x + w - 1), std::uint32_t(y + h - 1));
    return true;
}
