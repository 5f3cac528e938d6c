#pragma once

#include <cstdint>

// The application's brand mask handed to every driver before it initialises (all bits until set).
inline constexpr std::uint32_t kEveryDriverAppFlag = 0xFFFFFFFFu;
void SetDriverAppFlags(std::uint32_t flags);
std::uint32_t DriverAppFlags();
