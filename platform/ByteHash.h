#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A hash of many bytes (a picture's pixels) to find them again among others; bytes of the same hash
// still have to be compared. Four independent lanes of eight bytes keep the multiplications
// overlapping, so a picture of a hundred kilobytes hashes in a few microseconds.
std::size_t HashBytes(std::span<const std::byte> bytes, std::uint64_t seed = 0);
