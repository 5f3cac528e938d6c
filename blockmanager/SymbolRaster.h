#pragma once

#include "platform/DibLayout.h"

#include <cstdint>
#include <span>
#include <vector>

// The symbol editor's image: an 8-bit packed bitmap (bottom-up rows, the terminal palette in its
// colour table) with direct row access, and the rasteriser that draws on it. The shapes follow the
// rules the terminal's pictures were drawn with on the desktop: a one-pixel line stops before its
// end pixel, a box given by two corners leaves out its right column and bottom row, wide pens are
// round. Coordinates are pixels, y = 0 the top line.
class SymbolImage
{
public:
    SymbolImage() = default;
    // A copy of any bitmap the toolkit reads, widened to 8 bits; empty for bytes that are no bitmap.
    explicit SymbolImage(std::span<const std::uint8_t> dib);
    // A blank image in one colour with the palette (COLORREF values) as its colour table.
    SymbolImage(int width, int height, std::span<const std::uint32_t> palette, std::uint8_t colour);

    bool IsEmpty() const { return m_dib.empty(); }
    int Width() const { return int(m_layout.width); }
    int Height() const { return int(m_layout.height); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }
    std::uint8_t Get(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
    void Set(int x, int y, std::uint8_t colour)
    {
        if (Contains(x, y))
            Row(y)[x] = colour;
    }
    void Fill(std::uint8_t colour);
    const PackedDib& Dib() const { return m_dib; }
    // The colour table as COLORREF values.
    std::vector<std::uint32_t> Palette() const;

private:
    std::uint8_t* Row(int y) { return m_dib.data() + m_layout.bitsOffset + std::size_t(Height() - 1 - y) * m_layout.stride; }
    const std::uint8_t* Row(int y) const
    {
        return m_dib.data() + m_layout.bitsOffset + std::size_t(Height() - 1 - y) * m_layout.stride;
    }

    PackedDib m_dib;
    DibLayout m_layout;
};

// Where shapes go: the image itself or a collection of preview pixels.
class PixelSink
{
public:
    virtual ~PixelSink() = default;
    virtual void Plot(int x, int y, std::uint8_t colour) = 0;
};

class ImageSink final : public PixelSink
{
public:
    explicit ImageSink(SymbolImage& image) : m_image(image) {}
    void Plot(int x, int y, std::uint8_t colour) override { m_image.Set(x, y, colour); }

private:
    SymbolImage& m_image;
};

struct PreviewPixel
{
    int x;
    int y;
    std::uint8_t colour;
};

// Collects pixels for a preview drawn over the image; later plots of a pixel win when painted.
class PreviewSink final : public PixelSink
{
public:
    void Plot(int x, int y, std::uint8_t colour) override { m_pixels.push_back({x, y, colour}); }
    const std::vector<PreviewPixel>& Pixels() const { return m_pixels; }
    void Clear() { m_pixels.clear(); }

private:
    std::vector<PreviewPixel> m_pixels;
};

struct PixelPoint
{
    int x;
    int y;
};

namespace SymbolRaster {

// A line with a pen of the width: one pixel wide without its end pixel; wider with round ends.
void Line(PixelSink& sink, PixelPoint from, PixelPoint to, int width, std::uint8_t colour);
// A round dot of the diameter at the pixel.
void Dot(PixelSink& sink, PixelPoint at, int width, std::uint8_t colour);
// The box spanned by two corners, without its right column and bottom row: outlined with the pen;
// filled first with fill when fill is 0 to 255.
void Rectangle(PixelSink& sink, PixelPoint a, PixelPoint b, int width, std::uint8_t colour, int fill = -1);
// The ellipse inside that box, the same way.
void Ellipse(PixelSink& sink, PixelPoint a, PixelPoint b, int width, std::uint8_t colour, int fill = -1);
// Half of the ellipse in the box of start and end, between the points of the two x at the middle
// height start.y + (end.y - start.y) / 2: the upper half for a drag to the right, else the lower.
void Arc(PixelSink& sink, PixelPoint start, PixelPoint end, int width, std::uint8_t colour);
// Paints the pixels connected horizontally and vertically to the start that have its colour; the
// number painted (0 outside the image or when the colour is the same).
std::size_t FloodFill(SymbolImage& image, PixelPoint start, std::uint8_t colour);

} // namespace SymbolRaster
