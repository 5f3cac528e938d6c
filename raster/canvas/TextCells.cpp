/*
 * Looks up fixed character cells and turns a text's columns and rows into pixel rectangles. Two
 * tables with different numberings serve this: GetBaseFontCell reads the one without margins, and
 * the other functions that take a code read the one with them. GetTextBox and GetTextFrameBox
 * fetch a cell and pass it to the LayOut functions, which span the rectangle from (x, y) and then
 * correct it by code.
 */
#include "raster/canvas/TextCells.h"

#include <array>

namespace {

struct BaseCell
{
    int w;
    int h;
};

constexpr std::array<BaseCell, 6> kBaseCells = {{{5, 5}, {8, 8}, {8, 16}, {16, 8}, {16, 16}, {32, 32}}};

constexpr std::array<TextCell, 8> kMonoCells = {{{5, 5, 0, 0},
                                                  {6, 8, 1, 1},
                                                  {8, 8, 1, 1},
                                                  {8, 16, 1, 2},
                                                  {16, 8, 2, 1},
                                                  {12, 16, 2, 2},
                                                  {16, 16, 2, 2},
                                                  {32, 32, 4, 2}}};

// The index of the 32 x 32 row in kMonoCells, the size that LayOutTextRect widens by 2; it must
// follow any change to the table's order.
constexpr int kMonoLargest = 7;

bool IsEightHigh(int code)
{
    return code == 1 || code == 2 || code == 4;
}

bool IsMonoCode(int code)
{
    return code >= 0 && code < int(kMonoCells.size());
}

// An unknown code gets the default 1 x 1 cell without margin, so callers need no range check.
TextCell MonoCell(int code)
{
    return IsMonoCode(code) ? kMonoCells[std::size_t(code)] : TextCell{};
}

} // namespace

void GetBaseFontCell(int font, int& w, int& h)
{
    if (font < 0 || font >= int(kBaseCells.size()))
        return;
    w = kBaseCells[std::size_t(font)].w;
    h = kBaseCells[std::size_t(font)].h;
}

void GetCharCellSize(int code, int& w, int& h)
{
    if (!IsMonoCode(code))
        return;
    w = kMonoCells[std::size_t(code)].w;
    h = kMonoCells[std::size_t(code)].h;
}

void GetCharCellMargin(int code, int& gx, int& gy)
{
    const TextCell cell = MonoCell(code);
    gx = cell.gx;
    gy = cell.gy;
}

void LayOutTextRect(const TextCell& cell, int code, int largest, int& x, int& y, int& right, int& bottom,
                    int columns, int rows, bool framed)
{
    if (framed) {
        x += 5;
        y += code != 0 ? 6 : 5;
    }
    // The last cell's margin is cut off. Code 3 (8 x 16, margin 1, 2) with 10 columns and 1 row
    // from (0, 0) gives right = 80 - 1 + 1 = 80 and bottom = 16 - 2 + 1 = 15.
    right = x + cell.w * columns - cell.gx + 1;
    bottom = y + cell.h * rows - cell.gy + 1;
    if (code == 0) {
        right -= 3;
        bottom -= 2;
    } else if (code == largest) {
        right += 2;
    }
    if (!framed && IsEightHigh(code))
        bottom -= 1;
}

void LayOutTextBoxRect(const TextCell& cell, int code, int largest, int& x, int& y, int& right, int& bottom,
                       int columns, int rows, bool framed)
{
    // Passing false keeps x and y in place, but also takes the unframed row off the 8-high fonts,
    // which the framed case puts back below.
    LayOutTextRect(cell, code, largest, x, y, right, bottom, columns, rows, false);
    if (framed) {
        if (IsEightHigh(code))
            bottom += 1;
        right += 10;
        bottom += 10;
    }
}

void GetTextBox(int& x, int& y, int& right, int& bottom, int code, int columns, int rows, bool framed)
{
    LayOutTextRect(MonoCell(code), code, kMonoLargest, x, y, right, bottom, columns, rows, framed);
}

void GetTextFrameBox(int& x, int& y, int& right, int& bottom, int code, int columns, int rows, bool framed)
{
    LayOutTextBoxRect(MonoCell(code), code, kMonoLargest, x, y, right, bottom, columns, rows, framed);
}
