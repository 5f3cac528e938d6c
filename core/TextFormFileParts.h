#pragma once

// What the files of the text form share: the blank test, and the look at eight characters at a time
// that both the line splitter and the line writer make.
#include <cstdint>
#include <cstring>

namespace TextFormFileParts {

inline bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// Lines are short and scanned eight characters at a time: a word of eight characters, and the
// characters in it that equal c, marked by their high bits.
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;

inline std::uint64_t LoadWord(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

} // namespace TextFormFileParts
