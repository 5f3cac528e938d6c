// Feeds arbitrary bytes to the project's LZO buffer: as a compressed stream, as a project file or
// the clipboard could deliver one, and as data that must come back unchanged from a compression.
#include "core/CLzoBuffer.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the capacity of the result, so short and long outputs are both tried.
    if (size == 0)
        return 0;
    const std::size_t capacity = std::size_t(data[0]) * 64 + 1;
    CLzoBuffer buffer(capacity);
    const std::size_t length = std::min(size - 1, buffer.GetOutput().size());
    std::memcpy(buffer.GetOutput().data(), data + 1, length);
    std::size_t decompressed = 0;
    if (buffer.Decompress(length, decompressed) && decompressed > buffer.GetInput().size())
        __builtin_trap();

    // The same bytes as a bitmap: compressed, then decompressed to exactly themselves.
    const std::size_t plain = std::min(size - 1, capacity);
    std::memcpy(buffer.GetInput().data(), data + 1, plain);
    std::size_t compressed = 0;
    if (!buffer.Compress(plain, compressed))
        return 0;  // the result did not fit the output buffer
    std::fill(buffer.GetInput().begin(), buffer.GetInput().end(), std::uint8_t(0xA5));
    if (!buffer.Decompress(compressed, decompressed) || decompressed != plain ||
        std::memcmp(buffer.GetInput().data(), data + 1, plain) != 0)
        __builtin_trap();
    return 0;
}
