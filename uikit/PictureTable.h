#pragma once

#include <span>

// One SVG picture built into the program from resources/icons or resources/pictures.
struct PictureSource
{
    const char* name;  // the file name without ".svg"
    const char* text;
    unsigned size;
};

// Every built-in picture.
std::span<const PictureSource> PictureTable();
