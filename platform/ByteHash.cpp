/*
 * Hashes 32 bytes a round in four lanes that do not depend on each other, folds them with the
 * length into one value, then mixes in the up to 31 bytes left over one at a time.
 */
#include "platform/ByteHash.h"

#include <bit>
#include <cstring>

std::size_t HashBytes(std::span<const std::byte> bytes, std::uint64_t seed)
{
    constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ULL;
    const auto mix = [](std::uint64_t lane, std::uint64_t word) { return std::rotl(lane ^ word, 31) * kPrime; };
    const auto word = [](const std::byte* at) {
        std::uint64_t value;
        // The copy allows a word at any alignment; its value follows the machine's byte order.
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    std::uint64_t a = seed, b = seed + 1, c = seed + 2, d = seed + 3;
    const std::byte* at = bytes.data();
    const std::byte* const end = at + bytes.size();
    for (; end - at >= 32; at += 32) {
        a = mix(a, word(at));
        b = mix(b, word(at + 8));
        c = mix(c, word(at + 16));
        d = mix(d, word(at + 24));
    }
    std::uint64_t hash = mix(mix(mix(mix(bytes.size(), a), b), c), d);
    for (; at < end; ++at)
        hash = mix(hash, std::uint64_t(*at));
    return std::size_t(hash ^ (hash >> 32));
}
