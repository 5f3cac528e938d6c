#pragma once

#include <string>
#include <utility>

// The size of a font field as the validators and the font coding see it.
struct FontSize
{
    FontSize() = default;
    FontSize(int cellWidth, int cellHeight, std::string name = {})
        : width(cellWidth), height(cellHeight), sizeText(std::move(name))
    {
    }

    int width = 0;
    int height = 0;
    std::string sizeText;  // the field's size name ("8x16", or the scalable font's name)
};
