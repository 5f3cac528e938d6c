#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// LZO1X-1 compression of symbol bitmaps: an input buffer of the given size and an output buffer
// of size + size / 64 + 19 bytes. Compress reads the input and writes the output; Decompress reads
// the output and writes the input, never beyond its size: a corrupt stream is refused.
class CLzoBuffer
{
public:
    explicit CLzoBuffer(std::size_t size);
    ~CLzoBuffer();

    std::span<std::uint8_t> GetInput() { return {m_input.data(), m_input.size()}; }
    std::span<std::uint8_t> GetOutput() { return {m_output.data(), m_outputSize}; }

    // Compresses inputLength bytes of the input; false when the library fails or the result would
    // not fit the output buffer.
    bool Compress(std::size_t inputLength, std::size_t& outLength);
    // Decompresses compressedLength bytes of the output; false for a corrupt or oversized stream.
    bool Decompress(std::size_t compressedLength, std::size_t& outLength);

    static std::size_t OutputSizeFor(std::size_t size) { return size + size / 64 + 19; }

private:
    std::vector<std::uint8_t> m_input;
    std::vector<std::uint8_t> m_output;  // sized for the library's own worst case, see the .cpp
    std::size_t m_outputSize;
    std::vector<std::uint8_t> m_workMemory;
};
