#include "core/CLzoBuffer.h"

#include <lzo/lzo1x.h>

#include <algorithm>

namespace {

bool LzoReady()
{
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

// The compressor cannot be told the output's capacity, so the storage behind the output buffer
// holds the library's documented worst case; a result beyond the buffer's own size is refused.
std::size_t LibraryWorstCase(std::size_t size)
{
    return size + size / 16 + 64 + 3;
}

} // namespace

CLzoBuffer::CLzoBuffer(std::size_t size)
    : m_input(size), m_output(std::max(OutputSizeFor(size), LibraryWorstCase(size))),
      m_outputSize(OutputSizeFor(size)), m_workMemory(LZO1X_1_MEM_COMPRESS)
{
}

CLzoBuffer::~CLzoBuffer() = default;

bool CLzoBuffer::Compress(std::size_t inputLength, std::size_t& outLength)
{
    outLength = 0;
    if (!LzoReady() || inputLength > m_input.size())
        return false;
    lzo_uint length = 0;
    if (lzo1x_1_compress(m_input.data(), inputLength, m_output.data(), &length, m_workMemory.data()) != LZO_E_OK
        || length > m_outputSize)
        return false;
    outLength = length;
    return true;
}

bool CLzoBuffer::Decompress(std::size_t compressedLength, std::size_t& outLength)
{
    outLength = 0;
    if (!LzoReady() || compressedLength > m_outputSize)
        return false;
    lzo_uint length = m_input.size();
    if (lzo1x_decompress_safe(m_output.data(), compressedLength, m_input.data(), &length, nullptr) != LZO_E_OK)
        return false;
    outLength = length;
    return true;
}
