#pragma once

#include <cstdint>

// The drawing families of the graphic kinds: their font codes, layouts and drawing kits.
enum class GrFamily : std::uint8_t { ZAV90, J700, J300 };
