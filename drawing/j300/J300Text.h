#pragma once

#include "raster/canvas/RasterText.h"

#include <cstdint>
#include <string_view>

// The J300 family's terminal text: the eight fixed cells (size index 0 to 7: 5 x 5, 6 x 8, 8 x 8,
// 8 x 16, 16 x 8, 12 x 16, 16 x 16, 32 x 32) over the shared raster glyph sets, the resizable font
// that stretches a text into a box, and the text field every J300-family text object draws.
// Texts are 16-bit in a multi-language project (the Unicode character table), else 8-bit OEM.
// Pixels are plotted in PixelMode, which the drawing passes keep at 1 between operations.

// Font code bits: the size index below, the resizable font, the background box and inverse.
inline constexpr std::uint8_t kFontSizeBits = 0x1F;
inline constexpr std::uint8_t kFontResizable = 0x20;
inline constexpr std::uint8_t kFontBackground = 0x40;
inline constexpr std::uint8_t kFontInverse = 0x80;

// Text style bits of the resizable font.
inline constexpr std::uint8_t kTextItalic = 0x80;
inline constexpr std::uint8_t kTextUnderline = 0x40;

// Selects the upper glyph tables for 437, 850, 852, 866 or 869; any other keeps the selection.
void SelectCodePageFont(int codePage);

// One character with its cell's top-left corner at (x, y). Inverse alone inverts the glyph's
// pixels; with the background box the cell is filled and the glyph cleared; the box alone erases
// the cell first. Code 0xFF shows the first upper glyph of the next code page's table (in the
// order 850, 852, 437, 866, 869), nothing after the last.
void DrawTerminalChar8(int x, int y, std::uint8_t code, std::uint8_t font);
// A 16-bit character brought to the cell, its rows from y - 1.
void DrawTerminalChar16(int x, int y, char16_t ch, std::uint8_t font);
// A string in its own form; inverse fills the string's box and draws the glyphs cleared.
void DrawTerminalText(int x, int y, RasterString text, std::uint8_t font);
void DrawTerminalText8(int x, int y, std::string_view text, std::uint8_t font);
// Centred on (cx, cy) by the visible size (the cell's blank margin left out).
void DrawTextCentred(int cx, int cy, RasterString text, std::uint8_t font);
void DrawText8Centred(int cx, int cy, std::string_view text, std::uint8_t font);
// Centred between x1 and x2, never left of x1.
void DrawTextCentredInSpan(int x1, int x2, int y, RasterString text, std::uint8_t font);
// Centred on cx by the whole cells.
void DrawTextCentredOnX(int cx, int y, RasterString text, std::uint8_t font);
// With the resizable font the text stretched into the box (x1, y1)-(x2, y2), italic and underlined
// by the style; gap is added after each character. Any other font: DrawTerminalText at (x1, y1).
void DrawTerminalScaledText(int x1, int y1, RasterString text, std::uint8_t font, int x2, int y2, int gap,
                            std::uint8_t style);
// Centred in the box: a fixed font between x1 and x2; the resizable font in a box narrowed so that
// a text shorter than nominal characters keeps the width of a full one.
void DrawTextInBox(int x1, int y1, RasterString text, std::uint8_t font, int x2, int y2, std::uint8_t style,
                   int nominal);

// The text rectangle inside a field: the text box of one row for fixed fonts; for the resizable
// font the object's rectangle, 5 in on every side when framed.
void GetTextInnerBox(int& x, int& y, int& x2, int& y2, std::uint8_t font, int columns, int rows, bool framed,
                     int objectX2, int objectY2);
// The command prompt's text and frame boxes: the text box rules, the frame box one row higher for
// the fonts 1, 2, 4 and 5.
void GetPromptBox(int& x, int& y, int& x2, int& y2, std::uint8_t font, int columns, int rows, bool framed);
void GetPromptFrameBox(int& x, int& y, int& x2, int& y2, std::uint8_t font, int columns, int rows, bool framed);

// The longest text a field shows.
inline constexpr int kTextFieldMax = 48;

// A text field of len characters (at most 48) from (x, y): with a frame, a fixed font's field is
// its frame box and drawFrame draws the frame; without a text nothing more. Otherwise the text box
// is erased (unless drawFrame) and the text drawn: alignment 2 right, 1 centred, else left.
void DrawTextField(int x, int y, std::uint8_t font, int len, int alignment, const RasterString* text, int frame,
                   int x2, int y2, std::uint8_t style, bool drawFrame);
