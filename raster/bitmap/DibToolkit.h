#pragma once

#include "platform/DibLayout.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The toolkit of packed device-independent bitmaps (PackedDib): symbols, terminal pictures, the
// frame buffer and the symbol editor keep their bitmaps in this form. Every operation first reads
// the bitmap's layout (ReadDibLayout); bytes that are no bitmap give 0, null or nothing, so a
// bitmap from outside (a symbol, an image, the clipboard) is safe once IsValidDib accepts it.
// Coordinates are pixels with y = 0 the top line.

// Whether the bytes are a bitmap the toolkit works on (see ReadDibLayout).
bool IsValidDib(std::span<const std::uint8_t> dib);

// Width and height; 0 for bytes that are no bitmap.
std::uint32_t GetDibWidth(std::span<const std::uint8_t> dib);
std::uint32_t GetDibHeight(std::span<const std::uint8_t> dib);
// Colour table entries: the colours-used field of a 40-byte header when it is not 0, else 2, 16 or
// 256 for 1, 4 or 8 bits and 0 for 24; and their size in bytes (4 or 3 per entry by the header).
std::uint32_t GetDibNumColors(std::span<const std::uint8_t> dib);
std::size_t GetDibPaletteSize(std::span<const std::uint8_t> dib);
// Offset of the first (bottom) row; 0 for bytes that are no bitmap.
std::size_t FindDibBits(std::span<const std::uint8_t> dib);
// The unpadded length of a row: (bit count x width + 7) / 8.
std::size_t GetDibRowBytes(std::span<const std::uint8_t> dib);

// Offset of the byte that holds pixel (x, y); 0 outside the bitmap.
std::size_t GetDibPixelAddress(std::span<const std::uint8_t> dib, int x, int y);
// 8 bits the byte, 4 bits the nibble (high for even x), 1 bit the bit; 24 bits and pixels outside
// are ignored, and read as 0.
void SetDibPixel(std::span<std::uint8_t> dib, int x, int y, std::uint8_t colour);
std::uint8_t GetDibPixel(std::span<const std::uint8_t> dib, int x, int y);

// Every pixel in a colour: 1 bit all set or clear, 4 bits the colour in both nibbles, else the
// colour byte. On a three-shade display the fill byte 7 becomes the checkerboard of 0 and 15.
void FillDib(std::span<std::uint8_t> dib, std::uint8_t colour);

// Copies the w x h rectangle at (sx, sy) of source to (dx, dy) of dest, clipped to both bitmaps.
// Only between bitmaps of the same depth, 24 bits never. Pixels equal to transparent are not
// copied: 8 bits by value; 4 bits by nibble (16 or more copies every pixel); 1 bit: 0 copies only
// set bits, 1 only clear bits, any other value every bit. On a three-shade display a copied 8-bit
// colour other than 0 and 15 becomes 7. Always 0.
int CopyDibRect(std::span<std::uint8_t> dest, int dx, int dy, int w, int h, std::span<const std::uint8_t> source,
                int sx, int sy, int transparent);
// Copies all rows when both images have the same size in bytes; otherwise nothing.
void CopyDibBits(std::span<std::uint8_t> dest, std::span<const std::uint8_t> source);
// Same size, depth and compression, and the same pixels (the padding of the rows and the colour
// tables are not compared). True for two bitmaps of width or height 0.
bool CompareDibs(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// A new bitmap of the rectangle (x1, y1)-(x2, y2), cut to the bitmap, with the same header kind,
// depth and colour table; empty when nothing of the rectangle lies inside.
PackedDib CropDib(std::span<const std::uint8_t> dib, int x1, int y1, int x2, int y2);

// Results of SaveDib.
enum SaveDibResult : int { kSaveDibOk = 0, kSaveDibWriteFailed = 4, kSaveDibNoBitmap = 20 };
// Writes a Windows .bmp file: the 14-byte file header, then the bitmap with a 40-byte header (a
// 12-byte header is widened) whose image size is filled in. The file is replaced as one step: on
// failure an existing file is left untouched.
int SaveDib(std::span<const std::uint8_t> dib, const std::string& fileName);
