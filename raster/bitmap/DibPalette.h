#pragma once

#include "platform/DibLayout.h"

#include <cstdint>
#include <span>

// How ReduceDibToPalette maps colours: each pixel to its nearest palette colour, or the same with
// Floyd-Steinberg error diffusion (dithering) over the image.
enum DibReduceOption : std::uint32_t {
    kReduceNearest = 0x10,
    kReduceDithered = 0x10010,
};

// A new bitmap of bitCount (1, 4 or 8) bits whose colour table is the palette (COLORREF values,
// at most 2^bitCount of them are used) and whose pixels are the palette indexes nearest to the
// source's colours (by squared RGB distance; a source colour-table entry that already holds the
// palette's colour at its own index keeps that index). Empty for bytes that are no bitmap, an
// empty bitmap or an empty palette.
PackedDib ReduceDibToPalette(std::span<const std::uint8_t> dib, unsigned bitCount,
                             std::span<const std::uint32_t> palette, std::uint32_t option);
