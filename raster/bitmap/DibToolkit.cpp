/*
 * Reads, changes, compares, crops and saves packed bitmaps: a header, a colour table and the pixel
 * rows in one block of bytes. Each public function parses the header anew through ReadDibLayout
 * and keeps no state between calls, so a block that is no bitmap yields 0, false, an empty result
 * or no change. Callers count lines from the top, and RowOffset turns them into the bottom-up
 * order of the stored rows. The pixel helpers check no bounds, so coordinates are tested or
 * clipped before they are reached.
 */
#include "raster/bitmap/DibToolkit.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "raster/bitmap/DisplayColors.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::size_t kFileHeaderSize = 14;

// Offset of the row holding line y (0 = top).
std::size_t RowOffset(const DibLayout& layout, std::uint32_t y)
{
    return layout.bitsOffset + std::size_t(layout.height - 1 - y) * layout.stride;
}

// The signs are tested before the casts, since a negative coordinate would turn into a large
// unsigned one.
bool Inside(const DibLayout& layout, int x, int y)
{
    return x >= 0 && y >= 0 && std::uint32_t(x) < layout.width && std::uint32_t(y) < layout.height;
}

// Needs coordinates inside the bitmap. Depths other than 1, 4 and 8 bits read as 0, so 24-bit
// pixels cannot be handled through this function.
std::uint8_t ReadPixel(const DibLayout& layout, const std::uint8_t* dib, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* row = dib + RowOffset(layout, y);
    switch (layout.bitCount) {
    case 8: return row[x];
    case 4: return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    default: return 0;
    }
}

// Needs coordinates inside the bitmap. Neighbours in a shared byte are preserved; at 4 bits only
// the low half of colour counts, at 1 bit any value but 0 sets the pixel, and at 24 bits nothing
// is written.
void WritePixel(const DibLayout& layout, std::uint8_t* dib, std::uint32_t x, std::uint32_t y, std::uint8_t colour)
{
    std::uint8_t* row = dib + RowOffset(layout, y);
    switch (layout.bitCount) {
    case 8:
        row[x] = colour;
        break;
    case 4:
        row[x / 2] = x % 2 == 0 ? std::uint8_t((row[x / 2] & 0x0F) | (colour << 4))
                                : std::uint8_t((row[x / 2] & 0xF0) | (colour & 0x0F));
        break;
    case 1:
        if (colour)
            row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        else
            row[x / 8] &= std::uint8_t(~(0x80 >> (x % 8)));
        break;
    default:
        break;
    }
}

// Clips one span [start, start + length) of a copy to [0, size) on both sides, moving the other
// side's start along; false when nothing is left.
bool ClipSpan(std::int64_t& destStart, std::int64_t& sourceStart, std::int64_t& length, std::int64_t destSize,
              std::int64_t sourceSize)
{
    // The larger overhang decides how much is skipped on both sides. Copying 10 from source 2 to
    // destination -3, with sizes 20 and 5, skips 3: destination 0, source 5 and 7 left, which the
    // destination size cuts to 5. In 64 bits, negating even the smallest int does not overflow.
    const std::int64_t skip = std::max<std::int64_t>({0, -destStart, -sourceStart});
    destStart += skip;
    sourceStart += skip;
    length -= skip;
    length = std::min({length, destSize - destStart, sourceSize - sourceStart});
    return length > 0;
}

} // namespace

bool IsValidDib(std::span<const std::uint8_t> dib)
{
    return ReadDibLayout(dib).has_value();
}

std::uint32_t GetDibWidth(std::span<const std::uint8_t> dib)
{
    const auto layout = ReadDibLayout(dib);
    return layout ? layout->width : 0;
}

std::uint32_t GetDibHeight(std::span<const std::uint8_t> dib)
{
    const auto layout = ReadDibLayout(dib);
    return layout ? layout->height : 0;
}

std::uint32_t GetDibNumColors(std::span<const std::uint8_t> dib)
{
    const auto layout = ReadDibLayout(dib);
    return layout ? layout->colorCount : 0;
}

std::size_t GetDibPaletteSize(std::span<const std::uint8_t> dib)
{
    const auto layout = ReadDibLayout(dib);
    return layout ? layout->PaletteSize() : 0;
}

// The result is an offset into the block, not a pointer. 0 can only mean no bitmap, because the
// header comes before the pixels.
std::size_t FindDibBits(std::span<const std::uint8_t> dib)
{
    const auto layout = ReadDibLayout(dib);
    return layout ? layout->bitsOffset : 0;
}

std::size_t GetDibRowBytes(std::span<const std::uint8_t> dib)
{
    const auto layout = ReadDibLayout(dib);
    // Counts the bytes that hold pixels, without the padding that stride includes: 10 pixels at 1
    // bit take 2 bytes, while the stored row takes 4.
    return layout ? std::size_t((std::uint64_t(layout->bitCount) * layout->width + 7) / 8) : 0;
}

std::size_t GetDibPixelAddress(std::span<const std::uint8_t> dib, int x, int y)
{
    const auto layout = ReadDibLayout(dib);
    if (!layout || !Inside(*layout, x, y))
        return 0;
    // Gives the byte that holds the pixel; below 8 bits the caller must still pick the bits within
    // it. At 4 bits, x = 5 gives 20 / 8 = 2, the third byte of the row.
    return RowOffset(*layout, std::uint32_t(y)) + std::size_t(std::uint64_t(layout->bitCount) * std::uint32_t(x) / 8);
}

void SetDibPixel(std::span<std::uint8_t> dib, int x, int y, std::uint8_t colour)
{
    const auto layout = ReadDibLayout(dib);
    if (layout && Inside(*layout, x, y))
        WritePixel(*layout, dib.data(), std::uint32_t(x), std::uint32_t(y), colour);
}

// A result of 0 may be colour 0, a position outside, a 24-bit bitmap or no bitmap at all; callers
// that must tell these apart have to check first.
std::uint8_t GetDibPixel(std::span<const std::uint8_t> dib, int x, int y)
{
    const auto layout = ReadDibLayout(dib);
    return layout && Inside(*layout, x, y) ? ReadPixel(*layout, dib.data(), std::uint32_t(x), std::uint32_t(y)) : 0;
}

void FillDib(std::span<std::uint8_t> dib, std::uint8_t colour)
{
    const auto layout = ReadDibLayout(dib);
    if (!layout)
        return;
    // The byte is built to hold the colour for each pixel packed in it. At 4 bits, multiplying by
    // 17 repeats the digit, so 5 becomes 0x55; this holds for colours 0 to 15.
    std::uint8_t fill = colour;
    if (layout->bitCount == 1)
        fill = colour ? 0xFF : 0;
    else if (layout->bitCount == 4)
        fill = std::uint8_t(colour * 17);
    std::uint8_t* bits = dib.data() + layout->bitsOffset;
    // On a three-shade display, colour 7 in an 8-bit bitmap is drawn as a checkerboard of 15 and
    // 0. Padding bytes are left alone here, whereas the plain fill below covers them too.
    if (fill == 7 && IsThreeShadeDisplay()) {
        const std::size_t columns = std::min<std::size_t>(layout->width, layout->stride);
        for (std::uint32_t r = 0; r < layout->height; ++r)
            for (std::size_t x = 0; x < columns; ++x)
                bits[std::size_t(r) * layout->stride + x] = (r ^ x) & 1 ? 15 : 0;
        return;
    }
    std::memset(bits, fill, layout->ImageSize());
}

int CopyDibRect(std::span<std::uint8_t> dest, int dx, int dy, int w, int h, std::span<const std::uint8_t> source,
                int sx, int sy, int transparent)
{
    const auto to = ReadDibLayout(dest);
    const auto from = ReadDibLayout(source);
    // Pixels are copied as indexes without translating colours, so both bitmaps need the same
    // depth. 24 bits is refused because the pixel helpers do not handle it. The return value is 0
    // on every path and does not tell whether anything was copied.
    if (!to || !from || to->bitCount != from->bitCount || to->bitCount == 24)
        return 0;
    std::int64_t destX = dx, destY = dy, sourceX = sx, sourceY = sy, width = w, height = h;
    // Both axes are clipped before the loop, which is what allows ReadPixel and WritePixel to go
    // unchecked below.
    if (!ClipSpan(destX, sourceX, width, to->width, from->width) ||
        !ClipSpan(destY, sourceY, height, to->height, from->height))
        return 0;
    const bool threeShade = IsThreeShadeDisplay();
    for (std::int64_t j = 0; j < height; ++j) {
        for (std::int64_t i = 0; i < width; ++i) {
            const auto fx = std::uint32_t(sourceX + i), fy = std::uint32_t(sourceY + j);
            const auto tx = std::uint32_t(destX + i), ty = std::uint32_t(destY + j);
            std::uint8_t pixel = ReadPixel(*from, source.data(), fx, fy);
            switch (to->bitCount) {
            case 8:
                // Transparency is judged on the source's own colour, before the three-shade
                // mapping; after it, many colours would look like 7. A transparent value of -1
                // matches no pixel and copies everything.
                if (pixel == transparent)
                    continue;
                if (threeShade && pixel != 0 && pixel != 15)
                    pixel = 7;
                break;
            case 4:
                if (transparent < 16 && pixel == transparent)
                    continue;
                break;
            default:  // 1 bit: transparent 0 lays only the set bits, 1 only the clear ones
                if ((transparent == 0 && pixel == 0) || (transparent == 1 && pixel == 1))
                    continue;
                break;
            }
            WritePixel(*to, dest.data(), tx, ty, pixel);
        }
    }
    return 0;
}

void CopyDibBits(std::span<std::uint8_t> dest, std::span<const std::uint8_t> source)
{
    const auto to = ReadDibLayout(dest);
    const auto from = ReadDibLayout(source);
    // Only the byte counts of the images have to agree, not their width, height or depth. The
    // destination keeps its own header and colour table, so the copied indexes show in its
    // colours.
    if (to && from && to->ImageSize() == from->ImageSize())
        std::memcpy(dest.data() + to->bitsOffset, source.data() + from->bitsOffset, from->ImageSize());
}

// Compares size, depth, compression and pixels. The colour tables are not compared, so two bitmaps
// with equal indexes but different palettes count as equal.
bool CompareDibs(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    const auto first = ReadDibLayout(a);
    const auto second = ReadDibLayout(b);
    if (!first || !second || first->width != second->width || first->height != second->height ||
        first->bitCount != second->bitCount || first->compression != second->compression)
        return false;
    if (first->width == 0 || first->height == 0)
        return true;
    const std::uint64_t bits = std::uint64_t(first->bitCount) * first->width;
    const std::size_t whole = std::size_t(bits / 8);
    const unsigned rest = unsigned(bits % 8);
    // Masks the used high bits of the last, partly filled byte. A width of 10 at 1 bit gives one
    // whole byte and 2 bits left, hence 0xC0. When no bits are left over, that byte is not read at
    // all, as it may lie beyond the row.
    const auto mask = std::uint8_t(0xFF << (8 - rest));
    for (std::uint32_t y = 0; y < first->height; ++y) {
        const std::uint8_t* rowA = a.data() + RowOffset(*first, y);
        const std::uint8_t* rowB = b.data() + RowOffset(*second, y);
        if (std::memcmp(rowA, rowB, whole) != 0)
            return false;
        if (rest != 0 && ((rowA[whole] ^ rowB[whole]) & mask) != 0)
            return false;
    }
    return true;
}

// Both corners belong to the cut: x1 = 2 and x2 = 5 give 4 columns. Corners outside the bitmap are
// pulled to its edge, and a rectangle that misses it or is turned around gives an empty result.
PackedDib CropDib(std::span<const std::uint8_t> dib, int x1, int y1, int x2, int y2)
{
    const auto layout = ReadDibLayout(dib);
    if (!layout)
        return {};
    const std::int64_t left = std::max(x1, 0), top = std::max(y1, 0);
    const std::int64_t right = std::min<std::int64_t>(x2, std::int64_t(layout->width) - 1);
    const std::int64_t bottom = std::min<std::int64_t>(y2, std::int64_t(layout->height) - 1);
    if (left > right || top > bottom)
        return {};
    const auto width = std::uint32_t(right - left + 1), height = std::uint32_t(bottom - top + 1);

    // The source's header and colour table with the new size, then the rows.
    DibLayout cropped = *layout;
    cropped.width = width;
    cropped.height = height;
    cropped.stride = std::size_t(DibStride(width, layout->bitCount));
    PackedDib result;
    try {
        // The block starts zeroed, so row padding has a defined value.
        result.assign(layout->bitsOffset + cropped.ImageSize(), 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    std::memcpy(result.data(), dib.data(), layout->bitsOffset);
    // Header and table were copied unchanged, so only the size fields need correcting. The 40-byte
    // header has them as 32-bit values at 4 and 8, the 12-byte one as 16-bit values at 4 and 6.
    if (layout->headerSize == kInfoHeaderSize) {
        WriteLe32(result.data() + 4, width);
        WriteLe32(result.data() + 8, height);
        WriteLe32(result.data() + 20, 0);  // image size: left for the writer to fill in
    } else {
        WriteLe16(result.data() + 4, std::uint16_t(width));
        WriteLe16(result.data() + 6, std::uint16_t(height));
    }
    // Rows can be copied bytewise when the left edge starts on a byte: at 4 bits, column 2 does
    // (bit 8) and column 3 does not (bit 12). A 24-bit row is always aligned, which it must be,
    // since the pixel loop below cannot carry it.
    const bool byteAligned = (std::uint64_t(left) * layout->bitCount) % 8 == 0;
    // Rounded up, so the last byte may bring along bits of source pixels beyond the new width;
    // CompareDibs masks such bits out.
    const std::size_t rowBytes = std::size_t((std::uint64_t(layout->bitCount) * width + 7) / 8);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* from = dib.data() + RowOffset(*layout, std::uint32_t(top) + y);
        std::uint8_t* to = result.data() + RowOffset(cropped, y);
        if (byteAligned) {
            std::memcpy(to, from + std::uint64_t(left) * layout->bitCount / 8, rowBytes);
            continue;
        }
        for (std::uint32_t x = 0; x < width; ++x)
            WritePixel(cropped, result.data(), x, y, ReadPixel(*layout, dib.data(), std::uint32_t(left) + x, top + y));
    }
    return result;
}

int SaveDib(std::span<const std::uint8_t> dib, const std::string& fileName)
{
    const auto layout = ReadDibLayout(dib);
    if (!layout)
        return kSaveDibNoBitmap;

    // The header: the bitmap's own 40 bytes, or a 12-byte header widened with its table entries.
    // Run-length bitmaps keep their image size; any other gets stride x height.
    std::string file(kFileHeaderSize + kInfoHeaderSize, '\0');
    // This pointer goes stale once file grows, so both branches finish writing the header before
    // they append.
    auto* header = reinterpret_cast<std::uint8_t*>(file.data()) + kFileHeaderSize;
    std::uint32_t imageSize = std::uint32_t(layout->ImageSize());
    if (layout->headerSize == kInfoHeaderSize) {
        std::memcpy(header, dib.data(), kInfoHeaderSize);
        if (layout->compression == 1 || layout->compression == 2)
            imageSize = ReadLe32(header + 20);
        WriteLe32(header + 20, imageSize);
        file.append(reinterpret_cast<const char*>(dib.data()) + kInfoHeaderSize, layout->PaletteSize());
    } else {
        // Fields not written here keep the zeros the string was created with.
        WriteLe32(header, kInfoHeaderSize);
        WriteLe32(header + 4, layout->width);
        WriteLe32(header + 8, layout->height);
        WriteLe16(header + 12, 1);
        WriteLe16(header + 14, layout->bitCount);
        WriteLe32(header + 20, imageSize);
        // The short header's entries have 3 bytes, and a zero is added to each to reach the 4
        // bytes that go with the 40-byte header.
        for (std::uint32_t i = 0; i < layout->colorCount; ++i) {
            const std::uint8_t* entry = dib.data() + layout->headerSize + 3 * std::size_t(i);
            file.append(reinterpret_cast<const char*>(entry), 3);
            file.push_back('\0');
        }
    }
    // Taken after the table is appended, this is where the pixels start in the file: 14 + 40 +
    // 1024 = 1078 for a table of 256 colours.
    const std::size_t offset = file.size();
    // An image size taken from the header may exceed what the block holds, so the copy stops at
    // the end of the block.
    file.append(reinterpret_cast<const char*>(dib.data()) + layout->bitsOffset,
                std::min<std::size_t>(imageSize, dib.size() - layout->bitsOffset));

    // The address is fetched again because the appends may have moved the string's storage.
    auto* fileHeader = reinterpret_cast<std::uint8_t*>(file.data());
    fileHeader[0] = 'B';
    fileHeader[1] = 'M';
    WriteLe32(fileHeader + 2, std::uint32_t(offset + imageSize));
    WriteLe32(fileHeader + 10, std::uint32_t(offset));
    // Only a FileError becomes a return code; other exceptions pass through to the caller.
    try {
        WriteFileAtomically(fileName, file);
    } catch (const FileError&) {
        return kSaveDibWriteFailed;
    }
    return kSaveDibOk;
}
