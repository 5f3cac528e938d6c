#pragma once

#include "platform/DibLayout.h"

#include <cstdint>
#include <span>
#include <vector>

class QImage;
class QPainter;
class QRect;

// Packed device-independent bitmaps shown and made through Qt: what stands in for the GDI's
// StretchDIBits, CreateDIBitmap and GetDIBits. Colour indexes beyond a bitmap's colour table show black.

// Paints the source rectangle of a bitmap onto the destination rectangle, each source pixel
// stretched as a block (nearest neighbour, no smoothing). Both rectangles are inclusive; the
// source's top and bottom count memory rows from the bottom of the bitmap, as the GDI counts them.
// A source reaching outside the bitmap is cut to it, and the destination with it. Answers the rows
// painted; 0 for bytes that are no bitmap or an empty rectangle.
int PaintDib(QPainter& painter, const QRect& dest, std::span<const std::uint8_t> dib, const QRect& source);

// The bitmap as a 32-bit image; a null image for bytes that are no bitmap.
QImage DibToImage(std::span<const std::uint8_t> dib);
// The same pixels without Qt: width x height colours 0xFFRRGGBB, the top row first; empty for bytes
// that are no bitmap.
std::vector<std::uint32_t> DibToPixels(std::span<const std::uint8_t> dib);
// An image as a bitmap with a 40-byte header: 1 bit for a monochrome image, 8 bits with its colour
// table for an indexed one, 24 bits otherwise. Empty for a null image.
PackedDib DibFromImage(const QImage& image);
