#pragma once

#include "core/CLzoBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Where a symbol record stands between the frames that carry it. The symbol being sent or read
// keeps it from the record's first frame until its last pixel, so records of different symbols
// never share a position.
struct SymbolRecordStream
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The plain encoding: the next pixel; the four planes: the next data byte; the uncompressed
    // chunk encoding: the next packed byte.
    std::uint64_t position = 0;

    // The chunk encoding.
    bool compressed = true;
    bool nibbles = false;             // 16 colours: two pixels a byte
    std::uint32_t rowBytes = 0;
    std::uint32_t rowsPerChunk = 0;
    std::uint32_t nextRow = 0;        // the first row of the chunk after the current one
    std::uint32_t chunkRows = 0;      // the rows of the current chunk
    std::unique_ptr<CLzoBuffer> chunk;
    std::size_t chunkLength = 0;      // compressed bytes of the current chunk
    std::size_t chunkDone = 0;        // of them sent or received
    bool chunkDue = true;             // the writer packs the next chunk
    bool lengthDue = false;           // the chunk's length field comes next
};
