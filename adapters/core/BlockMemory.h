#pragma once

#include <cstdint>

class DBlock;
class Terminal;

// The memory a J-family block header takes: a fixed part and one term for each header field that
// differs from a new block's, shared by the graphic and the system blocks, which differ in what
// a security level and a block key cost.
struct BlockSizeTerms
{
    std::uint32_t securityLevel;  // bytes of a security level that differs
    std::uint32_t perKey;         // bytes of each key of the range beside the I/O reference
};

// The fixed part before the terms: twice the three object-header sizes, plus 1.
std::uint32_t BlockHeadSize(const Terminal& terminal);
// The fixed part after the terms: the two object overheads, plus 1.
std::uint32_t BlockTailSize(const Terminal& terminal);
// The terms of the fields both kinds count, against a new block of the same kind.
std::uint32_t CountHeaderTerms(const Terminal& terminal, const DBlock& block, const DBlock& fresh,
                               const BlockSizeTerms& terms);
