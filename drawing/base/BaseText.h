#pragma once

#include "raster/canvas/InstrumentLayout.h"

#include <cstdint>
#include <string_view>

// The base family's text and scales, drawn with the kit of drawing/base/BaseKit.h in colour 1. Font
// indexes 0 to 5 (as the base models' font code gives them): 0 the terminal's own small font in
// 5 x 5 cells, 1 to 5 the 8 x 8 set drawn 1 x 1, 1 x 2, 2 x 1, 2 x 2 and 4 x 4 times. The 8 x 8 set
// has characters 30 to 254, the small font 32 to 254; other characters draw nothing. A text draws
// at most 255 characters, as the terminal counts them in a byte.

inline constexpr std::size_t kMonoTextMax = 255;

// The cell and the blank columns and rows a glyph leaves at the right and bottom of it; 0 x 0 for
// an index outside 0 to 5.
void MonoGetCharCell(int font, int& w, int& h);
void MonoGetCharGap(int font, int& gx, int& gy);
// 850 selects the code page 850 glyph sets, any other value those of code page 437.
void MonoSelectCodePage(int codePage);
int GetMonoCodePage();

void MonoDrawChar(int x, int y, std::uint8_t ch, int font);
void MonoDrawText(int x, int y, std::string_view text, int font);
// Centred on the point both ways.
void MonoDrawTextCentred(int x, int y, std::string_view text, int font);
// Centred on x, the top at y.
void MonoDrawTextCentredOnX(int x, int y, std::string_view text, int font);

// Orientation of the scales: 0 vertical counted up from y2, 1 vertical down from y1, 2 horizontal
// right from x1, 3 horizontal left from x2, 4 (whole numbers only) horizontal with its marks and
// labels below the line. side: the marks and labels right of x2 (else left of x1). skipFirst leaves
// out the label at the minimum. A step of 0 leaves out its marks; the result is the longest label's
// length, 0 without major marks.
struct MonoScaleArgs
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int orientation = 0;
    bool side = false;
    bool skipFirst = false;
    int font = 0;
};
int MonoDrawScale(const MonoScaleArgs& at, std::int32_t min, std::int32_t max, std::int32_t minor, std::int32_t major);
// The values in single precision and "%g" labels; orientation 4 draws nothing.
int MonoDrawScaleG(const MonoScaleArgs& at, float min, float max, float minor, float major);
// The characters of the longest "%g" text of the three values.
inline int MonoScaleLabelWidth(float a, float b, float c)
{
    return ScaleLabelChars(a, b, c);
}
