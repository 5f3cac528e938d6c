#pragma once

#include "raster/canvas/RasterText.h"

#include <cstddef>

class DDataField;

// The text an object's field shows on the terminal, cut to most characters: the current
// language's 16-bit text while the kits draw 16-bit characters (multi-language projects), else
// its 8-bit text in the terminal's code page. An absent field shows nothing.
KitText PaintedText(const DDataField* field, std::size_t most);
