#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Where the parts of a packed device-independent bitmap lie: the Windows bitmap header (40-byte
// BITMAPINFOHEADER or 12-byte BITMAPCOREHEADER), the colour table, then the rows bottom-up, each
// padded to a multiple of 4 bytes.
struct DibLayout
{
    std::uint32_t headerSize = 0;    // 40 or 12
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bitCount = 0;      // 1, 4, 8 or 24
    std::uint32_t compression = 0;   // 0 for the 12-byte header
    std::uint32_t colorCount = 0;    // entries of the colour table
    std::uint32_t entrySize = 0;     // 4 (blue, green, red, 0) or 3 (blue, green, red)
    std::size_t stride = 0;          // bytes per row
    std::size_t bitsOffset = 0;      // first (bottom) row

    std::size_t PaletteSize() const { return std::size_t(colorCount) * entrySize; }
    std::size_t ImageSize() const { return stride * height; }
};

// Bytes per row of a bitmap: ((bitCount x width + 31) / 32) x 4.
constexpr std::uint64_t DibStride(std::uint64_t width, unsigned bitCount)
{
    return (bitCount * width + 31) / 32 * 4;
}

// The one check every bitmap from outside passes before use: a 12- or 40-byte header, a depth of 1,
// 4, 8 or 24, a width and height that are not negative, and enough bytes for the colour table and
// every row. Answers the layout, or nothing for bytes that are no bitmap.
std::optional<DibLayout> ReadDibLayout(std::span<const std::uint8_t> dib);

// A packed DIB: one owned buffer holding the header, the colour table and the rows. An empty buffer
// is "no bitmap".
using PackedDib = std::vector<std::uint8_t>;

// A bitmap with a 40-byte header (1 plane, no compression, zero in the later fields), a colour
// table of 2, 16 or 256 entries for 1, 4 or 8 bits (none for 24), left zero, and every byte of its
// rows set to fill. The bit count is raised to 1, 4, 8 or 24; a request above 24 gives 4. Empty
// when it cannot be made.
PackedDib CreateDib(std::uint32_t width, std::uint32_t height, unsigned bitCount, std::uint8_t fill = 0);

// Little-endian fields of the header and of the .bmp file header.
std::uint32_t ReadLe32(const std::uint8_t* bytes);
std::uint16_t ReadLe16(const std::uint8_t* bytes);
void WriteLe32(std::uint8_t* bytes, std::uint32_t value);
void WriteLe16(std::uint8_t* bytes, std::uint16_t value);
