#pragma once

#include <cstdint>
#include <string>

// The block editors' question before a block grows beyond its terminal's block size: "Maximum
// block size reached", Yes or No with No as the default. Counts above 10240 are written in
// kilobytes, rounded up. maximumText names the block kind's limit ("Maximum ... size in this
// terminal is"). True when the user answers Yes.
bool AskBlockGrowth(std::uint64_t bytes, std::uint64_t newSize, std::uint64_t limit, const std::string& maximumText);
