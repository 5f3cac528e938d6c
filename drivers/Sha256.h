#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// SHA-256 of a stream of bytes. Every start hashes each driver plug-in file in whole, so the
// processor's SHA instructions do the rounds where it has them: about ten times the speed of
// portable code, which runs everywhere else.
class Sha256
{
public:
    enum class Engine { Fastest, Portable };

    explicit Sha256(Engine engine = Engine::Fastest);

    void Add(const void* bytes, std::size_t count);
    // The digest of every byte added, in lower-case hex; the hash takes no bytes after it.
    std::string HexResult();

    // Whether this processor does the rounds with its SHA instructions.
    static bool HasShaInstructions();

private:
    using Blocks = void (*)(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);

    Blocks m_blocks;
    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_pending{};
    std::size_t m_pendingCount = 0;
    std::uint64_t m_total = 0;
};
