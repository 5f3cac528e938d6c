/*
 * Converts between packed bitmaps and Qt images or plain pixel arrays, and paints bitmaps through
 * a QPainter. Bytes coming in pass ReadDibLayout first; DibPixels then relies on that layout and
 * reads rows without further bounds checks. Bitmap rows lie bottom-up and image rows top-down, so
 * each conversion turns the row order round. DibFromImage goes the other way, filling a buffer
 * that CreateDib has laid out.
 */
#include "platform/DibImage.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Reads the pixels of a bitmap as 0xFFRRGGBB colours.
class DibPixels
{
public:
    // Keeps a reference to the layout and a view of the bytes, so both must outlive this object.
    DibPixels(const DibLayout& layout, std::span<const std::uint8_t> dib) : m_layout(layout), m_dib(dib)
    {
        m_colors.fill(0xFF000000);
        // A header can claim more than 256 colours; the surplus still counts towards bitsOffset
        // but no index can reach it. A table with fewer entries than the depth allows leaves the
        // other indexes black.
        const std::uint32_t entries = std::min<std::uint32_t>(layout.colorCount, 256);
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::uint8_t* entry = dib.data() + layout.headerSize + std::size_t(i) * layout.entrySize;
            m_colors[i] = 0xFF000000u | std::uint32_t(entry[2]) << 16 | std::uint32_t(entry[1]) << 8 | entry[0];
        }
    }

    // Colours of count pixels of memory row r (0 = bottom): pixel i is the row's pixel columnOf(i).
    // A template, so that a whole row read in order compiles to a plain loop.
    template <class ColumnOf>
    void ReadRow(std::uint32_t r, std::size_t count, ColumnOf columnOf, std::uint32_t* out) const
    {
        const std::uint8_t* row = m_dib.data() + m_layout.bitsOffset + std::size_t(r) * m_layout.stride;
        // ReadDibLayout lets through only 1, 4, 8 and 24 bits, so the default case is 24. Each
        // columnOf(i) must be below the bitmap's width, as nothing here checks it.
        switch (m_layout.bitCount) {
        case 8:
            for (std::size_t i = 0; i < count; ++i)
                out[i] = m_colors[row[columnOf(i)]];
            break;
        case 4:
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t x = columnOf(i);
                // The left pixel of a pair sits in the high half: byte 0x5A gives index 5 for the
                // even column and 10 for the odd one.
                out[i] = m_colors[x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F];
            }
            break;
        case 1:
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t x = columnOf(i);
                // The leftmost pixel is the highest bit: column 10 is in byte 1, shifted down by
                // 5.
                out[i] = m_colors[(row[x / 8] >> (7 - x % 8)) & 1];
            }
            break;
        default:
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t* p = row + std::size_t(columnOf(i)) * 3;
                out[i] = 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
            }
            break;
        }
    }

private:
    const DibLayout& m_layout;
    std::span<const std::uint8_t> m_dib;
    std::array<std::uint32_t, 256> m_colors;  // entries beyond the table stay black
};

} // namespace

int PaintDib(QPainter& painter, const QRect& dest, std::span<const std::uint8_t> dib, const QRect& source)
{
    const auto layout = ReadDibLayout(dib);
    if (!layout || dest.isEmpty() || source.isEmpty())
        return 0;
    // Cut the source to the bitmap and the destination in the same proportion.
    const QRect bitmap(0, 0, int(std::min<std::uint32_t>(layout->width, INT32_MAX)),
                       int(std::min<std::uint32_t>(layout->height, INT32_MAX)));
    // Source y values are memory rows, so the rectangle's top() is its lowest row in the picture
    // and its bottom() the highest.
    const QRect cut = source & bitmap;
    if (cut.isEmpty())
        return 0;
    // The product is formed in 64 bits, since an offset times a destination size can pass the
    // range of int.
    const auto scaleX = [&](int x) { return dest.left() + int(std::int64_t(x - source.left()) * dest.width() / source.width()); };
    const auto scaleY = [&](int y) { return dest.top() + int(std::int64_t(source.bottom() - y) * dest.height() / source.height()); };
    // Each far edge is the start of the next source pixel less one, so neighbouring blocks meet
    // without gap or overlap. Example: source rows 0 to 9 on destination rows 0 to 19, with a
    // bitmap 5 rows high: the cut keeps rows 0 to 4, the top becomes (9 - 4) * 2 = 10 and the
    // bottom (9 + 1) * 2 - 1 = 19.
    const QRect target(QPoint(scaleX(cut.left()), scaleY(cut.bottom())),
                       QPoint(scaleX(cut.right() + 1) - 1, scaleY(cut.top() - 1) - 1));
    if (target.isEmpty())
        return 0;

    // Each target pixel takes the source pixel it falls on; rows falling on the same source row are copied.
    std::vector<std::uint32_t> columns(std::size_t(target.width()));
    // Worked out once for all rows. Three source columns from 0 on six target pixels give 0, 0, 1,
    // 1, 2, 2.
    for (int i = 0; i < target.width(); ++i)
        columns[std::size_t(i)] = std::uint32_t(cut.left() + std::int64_t(i) * cut.width() / target.width());
    QImage image(target.size(), QImage::Format_RGB32);
    if (image.isNull())
        return 0;
    const DibPixels pixels(*layout, dib);
    // No memory row is negative, so the first line is always read and never copied from a line
    // before it.
    std::int64_t previous = -1;
    for (int j = 0; j < target.height(); ++j) {
        // Target rows run downwards, memory rows upwards.
        const std::int64_t memoryRow = cut.bottom() - std::int64_t(j) * cut.height() / target.height();
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(j));
        if (memoryRow == previous)
            std::memcpy(line, image.constScanLine(j - 1), std::size_t(target.width()) * 4);
        else
            pixels.ReadRow(std::uint32_t(memoryRow), columns.size(), [&columns](std::size_t i) { return columns[i]; }, line);
        previous = memoryRow;
    }
    painter.drawImage(target.topLeft(), image);
    // Counts source rows, not the rows covered on the painter: 5 in the example above, though 10
    // were drawn.
    return cut.height();
}

namespace {

// The layout of a bitmap that can become an image: not empty, and within an image's int sizes.
std::optional<DibLayout> ImageLayout(std::span<const std::uint8_t> dib)
{
    const auto layout = ReadDibLayout(dib);
    if (!layout || layout->width == 0 || layout->height == 0 || layout->width > INT32_MAX || layout->height > INT32_MAX)
        return std::nullopt;
    return layout;
}

// Every row of the bitmap, the top one first, into rowAt(y).
template <class RowAt>
void ReadRowsTopFirst(const DibLayout& layout, std::span<const std::uint8_t> dib, RowAt rowAt)
{
    const DibPixels pixels(layout, dib);
    const auto sameColumn = [](std::size_t i) { return std::uint32_t(i); };
    // With a height of 3, rows 0, 1 and 2 come from memory rows 2, 1 and 0. rowAt must give room
    // for width colours.
    for (std::uint32_t y = 0; y < layout.height; ++y)
        pixels.ReadRow(layout.height - 1 - y, layout.width, sameColumn, rowAt(y));
}

} // namespace

QImage DibToImage(std::span<const std::uint8_t> dib)
{
    const auto layout = ImageLayout(dib);
    if (!layout)
        return {};
    QImage image(int(layout->width), int(layout->height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    ReadRowsTopFirst(*layout, dib, [&image](std::uint32_t y) { return reinterpret_cast<std::uint32_t*>(image.scanLine(int(y))); });
    return image;
}

std::vector<std::uint32_t> DibToPixels(std::span<const std::uint8_t> dib)
{
    const auto layout = ImageLayout(dib);
    if (!layout)
        return {};
    // Widened before multiplying, so that the count does not wrap at 32 bits. Rows follow each
    // other without padding.
    std::vector<std::uint32_t> pixels(std::size_t(layout->width) * layout->height);
    ReadRowsTopFirst(*layout, dib, [&](std::uint32_t y) { return pixels.data() + std::size_t(y) * layout->width; });
    return pixels;
}

PackedDib DibFromImage(const QImage& image)
{
    if (image.isNull())
        return {};
    // Both monochrome formats are brought to Format_Mono, whose bit order a bitmap shares;
    // Format_MonoLSB has the leftmost pixel in the low bit.
    const bool mono = image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
    const unsigned bitCount = mono ? 1 : image.format() == QImage::Format_Indexed8 ? 8 : 24;
    const QImage source = mono ? image.convertToFormat(QImage::Format_Mono)
                               : bitCount == 8 ? image : image.convertToFormat(QImage::Format_RGB32);
    PackedDib dib = CreateDib(std::uint32_t(source.width()), std::uint32_t(source.height()), bitCount);
    // Reading back the fresh header gives the offsets, and also catches a failed CreateDib, whose
    // empty buffer has no layout.
    const auto layout = ReadDibLayout(dib);
    if (!layout)
        return {};
    const QList<QRgb> table = source.colorTable();
    // An image's table may be shorter than the 2 or 256 entries made here; the rest stay zero,
    // which is black. With 24 bits there are no entries and the loop does not run.
    for (std::uint32_t i = 0; i < layout->colorCount && i < std::uint32_t(table.size()); ++i) {
        std::uint8_t* entry = dib.data() + layout->headerSize + 4 * std::size_t(i);
        entry[0] = std::uint8_t(qBlue(table[int(i)]));
        entry[1] = std::uint8_t(qGreen(table[int(i)]));
        entry[2] = std::uint8_t(qRed(table[int(i)]));
    }
    // Only the bytes that hold pixels are copied; the padding keeps CreateDib's zero fill. Ten
    // pixels of 1 bit take 2 bytes of a 4-byte row.
    const std::size_t rowBytes = std::size_t((std::uint64_t(bitCount) * layout->width + 7) / 8);
    for (std::uint32_t y = 0; y < layout->height; ++y) {
        std::uint8_t* row = dib.data() + layout->bitsOffset + std::size_t(layout->height - 1 - y) * layout->stride;
        const uchar* line = source.constScanLine(int(y));
        if (bitCount != 24) {
            std::memcpy(row, line, rowBytes);  // Format_Mono: leftmost pixel in the high bit, as in a DIB
            continue;
        }
        const auto* rgb = reinterpret_cast<const QRgb*>(line);
        for (std::uint32_t x = 0; x < layout->width; ++x) {
            row[3 * x] = std::uint8_t(qBlue(rgb[x]));
            row[3 * x + 1] = std::uint8_t(qGreen(rgb[x]));
            row[3 * x + 2] = std::uint8_t(qRed(rgb[x]));
        }
    }
    return dib;
}
