#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class CLzoBuffer;
class TextFormFile;

// The bitmap lines of a symbol's text-form section, in two encodings: scan lines, each pixel row
// packed by the terminal's colour count ("Scanline<r>", "Sc<r>,<byte>"), and LZO1X-1 chunks of the
// 8-bit pixel array ("CS,<chunk>,<compressed length>", "CC,<chunk>,<offset>"). Values are hex digit
// pairs, at most 30 bytes a line, written upper case and read in either case. The bitmap is any
// packed bitmap the DIB toolkit accepts; pixels are colour indexes with y = 0 the top row.
namespace SymbolBitmapText {

inline constexpr std::size_t kChunkSize = 5000;

enum class LineKind { Field, ScanLine, Chunk };

// What a key names: a scan line, a chunk line or a field (also any key of more than 19 characters).
LineKind Classify(std::string_view key);

// The packing of scan lines: 1, 4 or 8 bits a pixel for up to 2, up to 16 and more colours.
unsigned ScanLineBits(int colorCount);

// Each row as scan lines; false as soon as a line cannot be written.
bool WriteScanLines(TextFormFile& file, std::span<const std::uint8_t> dib, int colorCount);
// The pixel array in chunks; false as soon as a line cannot be written.
bool WriteChunks(TextFormFile& file, std::span<const std::uint8_t> dib);

// One scan line into the bitmap; rows outside it and pixels beyond its width are ignored. False
// for a key that is no scan line.
bool ReadScanLine(std::string_view key, std::string_view value, std::span<std::uint8_t> dib, int colorCount);

// The chunk lines of one symbol, read in order: the current chunk, its compressed length (0 for a
// plain chunk), the bytes received and the compressed data gathered so far.
class ChunkReader
{
public:
    ChunkReader();
    ~ChunkReader();
    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    // False for a "CS" line whose compressed length exceeds the largest compressed chunk and for a
    // "CC" line without two numbers; data beyond the chunk or the pixel array are ignored.
    bool ReadLine(std::string_view key, std::string_view value, std::span<std::uint8_t> dib);

private:
    void Place(std::span<std::uint8_t> dib, std::uint64_t arrayOffset, std::uint8_t byte) const;
    void Finish(std::span<std::uint8_t> dib);

    std::uint32_t m_chunk = 0;
    std::uint32_t m_compressedLength = 0;
    std::uint32_t m_received = 0;
    bool m_refused = false;  // the current chunk's "CS" line was refused: its data are ignored
    std::unique_ptr<CLzoBuffer> m_buffer;  // while a compressed chunk is being gathered
};

} // namespace SymbolBitmapText
