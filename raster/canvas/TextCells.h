#pragma once

// Character cells of the terminals' fixed fonts and the rectangles of texts laid out in them.
// A cell is the space one character takes; its margin (gx, gy) is the blank part a glyph leaves at
// the right and the bottom of the cell.

struct TextCell
{
    int w = 1;
    int h = 1;
    int gx = 0;
    int gy = 0;
};

// The monochrome base family's fonts 0 to 5: 5 x 5, 8 x 8, 8 x 16, 16 x 8, 16 x 16, 32 x 32. Any
// other number leaves w and h unchanged.
void GetBaseFontCell(int font, int& w, int& h);

// The J300 family's size indexes 0 to 7: 5 x 5, 6 x 8, 8 x 8, 8 x 16, 16 x 8, 12 x 16, 16 x 16,
// 32 x 32. Any other index leaves the size unchanged and has the margin 0, 0.
void GetCharCellSize(int code, int& w, int& h);
void GetCharCellMargin(int code, int& gx, int& gy);

// The rule every family's text fields share. The text of columns x rows cells from (x, y) ends at
// (right, bottom); framed first moves (x, y) inside the frame, by 5 (y by 6 unless code is 0). The
// 5 x 5 font (code 0) is 3 narrower and 2 lower, the 32 x 32 font (code largest) 2 wider, and the
// 8-high fonts (codes 1, 2 and 4) 1 lower when not framed.
void LayOutTextRect(const TextCell& cell, int code, int largest, int& x, int& y, int& right, int& bottom,
                    int columns, int rows, bool framed);
// The box around such a text at the same (x, y), which is not moved: the unframed text, and framed
// a 5-pixel margin on every side (the 8-high fonts get their row back).
void LayOutTextBoxRect(const TextCell& cell, int code, int largest, int& x, int& y, int& right, int& bottom,
                       int columns, int rows, bool framed);

// The J300 family's text rectangle and frame box in its cells; an index outside the table counts
// as a 1 x 1 cell.
void GetTextBox(int& x, int& y, int& right, int& bottom, int code, int columns, int rows, bool framed);
void GetTextFrameBox(int& x, int& y, int& right, int& bottom, int code, int columns, int rows, bool framed);
