/*
 * Tells text files from binary ones by looking for control characters in the first 4096 bytes, so
 * a binary byte further on is not looked for here.
 */
#include "core/BinaryData.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"

#include <algorithm>

namespace {

constexpr std::size_t kHeadSize = 4096;

} // namespace

bool IsBinaryByte(char c)
{
    // Where char is signed, bytes from 0x80 up are negative and so below 0x20; without the cast
    // 0xE4 would count as binary.
    return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

std::size_t FindBinaryByte(std::string_view text)
{
    const auto binary = std::find_if(text.begin(), text.end(), IsBinaryByte);
    return binary == text.end() ? std::string_view::npos : std::size_t(binary - text.begin());
}

void RefuseBinaryFileHead(const std::string& path, std::string_view kind)
{
    if (const std::size_t at = FindBinaryByte(ReadFileHead(path, kHeadSize)); at != std::string_view::npos)
        throw FileError(path, FileError::Cause::Generic,
                        "not a " + std::string(kind) + " (binary data at byte " + std::to_string(at) + ")");
}
