/*
 * Converts a packed bitmap to 1, 4 or 8 bits per pixel with a given palette. The source layout is
 * read first, then a new bitmap of the same size gets the palette as its colour table, and each
 * pixel is fetched as an index or colour and written back as a palette index. Plain reduction
 * looks up each table entry once and reuses the answer, while dithering searches per pixel because
 * the carried error changes the colour. Both paths address rows from the top, although they are
 * stored bottom row first.
 */
#include "raster/bitmap/DibPalette.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The channels are signed ints, so that differences between two colours can go below zero.
struct Rgb
{
    int r = 0, g = 0, b = 0;
};

// A COLORREF holds red in its lowest byte, the reverse of a bitmap's colour table: 0x0000FF gives
// r = 255.
Rgb FromColorRef(std::uint32_t color)
{
    return {int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)};
}

// Compares squared distances, which gives the same order as real distances without a root. On a
// tie the lower index wins, and an exact match ends the search. An empty palette would return 0,
// an index callers could not use, so ReduceDibToPalette refuses it beforehand.
int Nearest(const std::vector<Rgb>& palette, int r, int g, int b)
{
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = r - palette[i].r, dg = g - palette[i].g, db = b - palette[i].b;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
            if (distance == 0)
                break;
        }
    }
    return best;
}

// The source's pixels row by row (y = 0 the top): colour-table indexes or 24-bit colours.
class SourcePixels
{
public:
    // Keeps a reference to the layout and a view of the bytes, so both must outlive this object.
    // Bitmaps above 8 bits have their colours in the pixels and leave the table black.
    SourcePixels(const DibLayout& layout, std::span<const std::uint8_t> dib) : m_layout(layout), m_dib(dib)
    {
        if (layout.bitCount > 8)
            return;
        const std::size_t table = layout.headerSize;
        for (std::uint32_t i = 0; i < layout.colorCount && i < 256; ++i) {
            const std::uint8_t* entry = dib.data() + table + std::size_t(i) * layout.entrySize;
            // Table entries are stored blue, green, red; entrySize gives the step from one to the
            // next.
            m_table[i] = {entry[2], entry[1], entry[0]};
        }
    }

    bool IsIndexed() const { return m_layout.bitCount <= 8; }
    std::uint32_t TableSize() const { return std::min<std::uint32_t>(m_layout.colorCount, 256); }
    Rgb TableColor(std::uint32_t index) const { return index < 256 ? m_table[index] : Rgb{}; }

    std::uint32_t Index(std::uint32_t x, std::uint32_t y) const
    {
        const std::uint8_t* row = Row(y);
        switch (m_layout.bitCount) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 lies in byte 1, shifted down by 5.
            return (row[x / 8] >> (7 - x % 8)) & 1;
        case 4:
            return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
        default:
            return row[x];
        }
    }
    Rgb Color(std::uint32_t x, std::uint32_t y) const
    {
        if (IsIndexed())
            return TableColor(Index(x, y));
        const std::uint8_t* pixel = Row(y) + std::size_t(x) * 3;
        return {pixel[2], pixel[1], pixel[0]};
    }

private:
    const std::uint8_t* Row(std::uint32_t y) const
    {
        // The last stored row is the top one: with a height of 5, y = 0 reads row 4.
        return m_dib.data() + m_layout.bitsOffset + std::size_t(m_layout.height - 1 - y) * m_layout.stride;
    }

    const DibLayout& m_layout;
    std::span<const std::uint8_t> m_dib;
    std::array<Rgb, 256> m_table{};
};

// Pixels share bytes at 1 and 4 bits, so the neighbours' bits are read back and kept.
void SetIndex(PackedDib& dib, const DibLayout& layout, std::uint32_t x, std::uint32_t y, std::uint32_t index)
{
    std::uint8_t* row = dib.data() + layout.bitsOffset + std::size_t(layout.height - 1 - y) * layout.stride;
    switch (layout.bitCount) {
    case 1: {
        const auto bit = std::uint8_t(0x80 >> (x % 8));
        row[x / 8] = std::uint8_t(index ? row[x / 8] | bit : row[x / 8] & ~bit);
        break;
    }
    case 4:
        row[x / 2] = x % 2 == 0 ? std::uint8_t((row[x / 2] & 0x0F) | (index << 4))
                                : std::uint8_t((row[x / 2] & 0xF0) | (index & 0x0F));
        break;
    default:
        row[x] = std::uint8_t(index);
    }
}

} // namespace

PackedDib ReduceDibToPalette(std::span<const std::uint8_t> dib, unsigned bitCount,
                             std::span<const std::uint32_t> palette, std::uint32_t option)
{
    const auto layout = ReadDibLayout(dib);
    if (!layout || layout->width == 0 || layout->height == 0 || palette.empty()
        || (bitCount != 1 && bitCount != 4 && bitCount != 8))
        return {};
    PackedDib result = CreateDib(layout->width, layout->height, bitCount);
    const auto target = ReadDibLayout(result);
    if (!target)
        return {};

    std::vector<Rgb> colors;
    // Only entries an index can reach are used, so 300 colours at 4 bits leave the first 16.
    // Nearest searches this shortened list, and its answers therefore fit the pixel size.
    const std::size_t count = std::min<std::size_t>(palette.size(), std::size_t(1) << bitCount);
    for (std::size_t i = 0; i < count; ++i) {
        colors.push_back(FromColorRef(palette[i]));
        // The new table has 4-byte entries; the fourth byte is left as CreateDib made it.
        std::uint8_t* entry = result.data() + target->headerSize + i * 4;
        entry[0] = std::uint8_t(colors.back().b);
        entry[1] = std::uint8_t(colors.back().g);
        entry[2] = std::uint8_t(colors.back().r);
    }

    const SourcePixels source(*layout, dib);
    const std::uint32_t width = layout->width, height = layout->height;
    if (option != kReduceDithered) {
        // One answer per colour-table entry, or per colour of a 24-bit image.
        std::array<int, 256> mapped{};
        for (std::uint32_t i = 0; i < source.TableSize(); ++i) {
            const Rgb c = source.TableColor(i);
            // This check matters when the palette holds a colour twice: if entries 0 and 7 are
            // both black, a black source entry 7 stays 7, where Nearest would answer 0.
            const bool same = i < colors.size() && colors[i].r == c.r && colors[i].g == c.g && colors[i].b == c.b;
            mapped[i] = same ? int(i) : Nearest(colors, c.r, c.g, c.b);
        }
        const int beyondTable = Nearest(colors, 0, 0, 0);  // indexes past the table show black
        // No 24-bit colour can equal this start value, so the first pixel is always searched.
        // After that, a run of equal pixels costs a single search.
        std::uint32_t lastColor = 0xFFFFFFFF;
        int lastIndex = 0;
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                int index = 0;
                if (source.IsIndexed()) {
                    const std::uint32_t i = source.Index(x, y);
                    index = i < source.TableSize() ? mapped[i] : beyondTable;
                } else {
                    const Rgb c = source.Color(x, y);
                    const std::uint32_t key = std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | std::uint32_t(c.b);
                    if (key != lastColor) {
                        lastColor = key;
                        lastIndex = Nearest(colors, c.r, c.g, c.b);
                    }
                    index = lastIndex;
                }
                SetIndex(result, *target, x, y, std::uint32_t(index));
            }
        return result;
    }

    // Floyd-Steinberg: each pixel's error goes 7/16 right, 3/16 below left, 5/16 below, 1/16 below right.
    std::vector<std::array<int, 3>> current(std::size_t(width) + 2), next(std::size_t(width) + 2);
    // Pixel x keeps its error in slot x + 1. The extra slot at each end takes what falls outside
    // the image, so the edge pixels need no special case.
    for (std::uint32_t y = 0; y < height; ++y) {
        std::fill(next.begin(), next.end(), std::array<int, 3>{});
        for (std::uint32_t x = 0; x < width; ++x) {
            const Rgb c = source.Color(x, y);
            const std::array<int, 3>& error = current[x + 1];
            // Errors are stored in sixteenths and divided only here. With a black and white
            // palette, a grey of 100 becomes black and passes 100 * 7 = 700 to the right; a
            // neighbour of 100 then counts as 100 + 43 = 143 and becomes white.
            const int r = std::clamp(c.r + error[0] / 16, 0, 255);
            const int g = std::clamp(c.g + error[1] / 16, 0, 255);
            const int b = std::clamp(c.b + error[2] / 16, 0, 255);
            const int index = Nearest(colors, r, g, b);
            SetIndex(result, *target, x, y, std::uint32_t(index));
            const int diff[3] = {r - colors[std::size_t(index)].r, g - colors[std::size_t(index)].g,
                                 b - colors[std::size_t(index)].b};
            // The weights 7, 3, 5 and 1 add up to 16, matching the division above.
            for (int k = 0; k < 3; ++k) {
                current[x + 2][std::size_t(k)] += diff[k] * 7;
                next[x][std::size_t(k)] += diff[k] * 3;
                next[x + 1][std::size_t(k)] += diff[k] * 5;
                next[x + 2][std::size_t(k)] += diff[k];
            }
        }
        // The errors gathered for the row below become the current ones; the used row is cleared
        // at the top of the loop.
        std::swap(current, next);
    }
    return result;
}
