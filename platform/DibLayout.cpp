/*
 * Builds packed bitmaps and works out where the parts of given ones lie. CreateDib writes a header
 * that ReadDibLayout accepts, and both take the row size from DibStride, so writer and reader
 * agree on the offsets. Sizes are computed in 64 bits and checked before they become buffer sizes
 * or offsets.
 */
#include "platform/DibLayout.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCoreHeaderSize = 12;

} // namespace

std::uint32_t ReadLe32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::uint16_t ReadLe16(const std::uint8_t* bytes)
{
    return std::uint16_t(bytes[0] | bytes[1] << 8);
}

void WriteLe32(std::uint8_t* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = std::uint8_t(value >> (8 * i));
}

void WriteLe16(std::uint8_t* bytes, std::uint16_t value)
{
    bytes[0] = std::uint8_t(value);
    bytes[1] = std::uint8_t(value >> 8);
}

PackedDib CreateDib(std::uint32_t width, std::uint32_t height, unsigned bitCount, std::uint8_t fill)
{
    // 0 becomes 1, 2 to 4 become 4, 5 to 8 become 8, and 9 to 24 become 24.
    if (bitCount <= 1)
        bitCount = 1;
    else if (bitCount <= 4 || bitCount > 24)
        bitCount = 4;
    else if (bitCount <= 8)
        bitCount = 8;
    else
        bitCount = 24;
    // The header fields are signed, so a larger value would read back as negative and be refused
    // by ReadDibLayout.
    if (std::int32_t(width) < 0 || std::int32_t(height) < 0)
        return {};
    const std::uint64_t colors = bitCount == 24 ? 0 : 1u << bitCount;
    const std::uint64_t bitsOffset = kInfoHeaderSize + colors * 4;
    const std::uint64_t size = bitsOffset + DibStride(width, bitCount) * height;
    // With both sides below 2^31 the 64-bit size cannot wrap. This bound keeps assign from
    // throwing length_error, which the catch below does not handle.
    if (size > std::uint64_t(PTRDIFF_MAX))
        return {};
    PackedDib dib;
    try {
        dib.assign(std::size_t(size), fill);
    } catch (const std::bad_alloc&) {
        return {};
    }
    // The fill is meant for the rows only; header fields not written below, and the colour table,
    // must be zero.
    std::fill_n(dib.begin(), std::size_t(bitsOffset), std::uint8_t(0));
    WriteLe32(dib.data(), kInfoHeaderSize);
    WriteLe32(dib.data() + 4, width);
    WriteLe32(dib.data() + 8, height);
    WriteLe16(dib.data() + 12, 1);
    WriteLe16(dib.data() + 14, std::uint16_t(bitCount));
    return dib;
}

std::optional<DibLayout> ReadDibLayout(std::span<const std::uint8_t> dib)
{
    if (dib.size() < 4)
        return std::nullopt;
    DibLayout layout;
    layout.headerSize = ReadLe32(dib.data());
    const std::uint8_t* header = dib.data();
    std::uint32_t colorsUsed = 0;
    if (layout.headerSize == kInfoHeaderSize && dib.size() >= kInfoHeaderSize) {
        const auto width = std::int32_t(ReadLe32(header + 4));
        const auto height = std::int32_t(ReadLe32(header + 8));
        if (width < 0 || height < 0)  // top-down bitmaps are not used here
            return std::nullopt;
        layout.width = std::uint32_t(width);
        layout.height = std::uint32_t(height);
        layout.bitCount = ReadLe16(header + 14);
        layout.compression = ReadLe32(header + 16);
        colorsUsed = ReadLe32(header + 32);
        layout.entrySize = 4;
    } else if (layout.headerSize == kCoreHeaderSize && dib.size() >= kCoreHeaderSize) {
        // The short header has 16-bit unsigned sizes, so no sign check is needed, and no colour
        // count, so the depth alone decides the table's length.
        layout.width = ReadLe16(header + 4);
        layout.height = ReadLe16(header + 6);
        layout.bitCount = ReadLe16(header + 10);
        layout.entrySize = 3;
    } else {
        return std::nullopt;
    }
    switch (layout.bitCount) {
    case 1: case 4: case 8: layout.colorCount = 1u << layout.bitCount; break;
    case 24: layout.colorCount = 0; break;
    default: return std::nullopt;
    }
    // A stated count replaces the depth's own, even for 24 bits, where the table only moves the
    // rows further back.
    if (colorsUsed != 0)
        layout.colorCount = colorsUsed;

    const std::uint64_t stride = DibStride(layout.width, layout.bitCount);
    const std::uint64_t bitsOffset = std::uint64_t(layout.headerSize) + std::uint64_t(layout.colorCount) * layout.entrySize;
    // The first test keeps the subtraction from wrapping. Example: 10 x 2 pixels at 1 bit with a
    // 40-byte header have a stride of 4 and rows from 40 + 2 * 4 = 48, so 56 bytes are needed;
    // extra bytes are accepted.
    if (bitsOffset > dib.size() || stride * layout.height > dib.size() - bitsOffset)
        return std::nullopt;
    layout.stride = std::size_t(stride);
    layout.bitsOffset = std::size_t(bitsOffset);
    return layout;
}
