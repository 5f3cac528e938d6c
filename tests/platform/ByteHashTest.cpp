#include "platform/ByteHash.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <numeric>
#include <vector>

namespace {

std::size_t Hash(const std::vector<std::byte>& bytes, std::uint64_t seed = 0)
{
    return HashBytes(bytes, seed);
}

// Pictures of 77 bytes (two whole blocks of four words and a tail) that differ in one byte, wherever
// it lies (each of the four word lanes, the tail), in their length or in the seed hash differently;
// the same bytes hash alike.
TEST(ByteHash, EveryByteLengthAndSeedCounts)
{
    std::vector<std::byte> bytes(77);
    std::iota(reinterpret_cast<unsigned char*>(bytes.data()), reinterpret_cast<unsigned char*>(bytes.data()) + 77,
              static_cast<unsigned char>(1));
    const std::size_t original = Hash(bytes);
    EXPECT_EQ(Hash(std::vector<std::byte>(bytes)), original);
    for (const std::size_t at : {0u, 8u, 16u, 24u, 39u, 63u, 64u, 76u}) {
        SCOPED_TRACE(at);
        std::vector<std::byte> changed = bytes;
        changed[at] ^= std::byte{0x10};
        EXPECT_NE(Hash(changed), original);
    }
    std::vector<std::byte> longer = bytes;
    longer.push_back(std::byte{0});
    EXPECT_NE(Hash(longer), original);
    EXPECT_NE(Hash(bytes, 1), original);
    EXPECT_NE(Hash({}), Hash({std::byte{0}}));
}

} // namespace
