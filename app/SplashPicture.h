#pragma once

#include <cstdint>

// The start-up picture, rendered from its drawing when the program is built: width x height pixels,
// row by row from the top, each 0xffRRGGBB.
struct SplashPicture
{
    int width;
    int height;
    const std::uint32_t* pixels;
};

extern const SplashPicture kSplashPicture;
