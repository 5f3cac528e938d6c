// Feeds arbitrary bytes to the LZO decompressor as a project file or the clipboard could.
#include "core/CLzoBuffer.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the capacity of the result, so short and long outputs are both tried.
    if (size == 0)
        return 0;
    CLzoBuffer buffer(std::size_t(data[0]) * 64 + 1);
    std::size_t length = std::min(size - 1, buffer.GetOutput().size());
    std::memcpy(buffer.GetOutput().data(), data + 1, length);
    std::size_t decompressed = 0;
    if (buffer.Decompress(length, decompressed) && decompressed > buffer.GetInput().size())
        __builtin_trap();
    return 0;
}
