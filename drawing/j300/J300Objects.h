#pragma once

#include "raster/canvas/RasterText.h"

#include <array>
#include <cstdint>

// The J300 family's text-like graphic objects as the terminal shows them, drawn from the object's
// rectangle (x, y)-(right, bottom) and its field values. No controller is connected while editing,
// so run-time texts show samples: runs of 'A' or 'L', the value of a zero reading, the PC's clock.
//
// font: the J300 font code; style: the font field's italic and underline bits; alignment: 2 right,
// 1 centred, else left; frame: 0 none. Texts come in the project's form, at most 48 characters
// shown. Most objects draw their frame first and then the sample in the erased text box.

// On models without the resizable font only the text at (x, y), without frame or alignment.
void DrawStaticTextObject(int x, int y, std::uint8_t font, int length, int alignment, RasterString text, int frame,
                          int right, int bottom, std::uint8_t style, bool scalableFonts);
void DrawAlarmBanner(int x, int y, std::uint8_t font, int positions, int frame, int right, int bottom,
                     std::uint8_t style);
// An empty text shows "JUMP" in a multi-language project, else only without a frame.
void DrawJumpObject(int x, int y, std::uint8_t font, int length, int alignment, RasterString text, int frame,
                    int right, int bottom, std::uint8_t style);
// Shows the off text, the on text when the off text is empty; both empty: "DIGTX" (in 8-bit texts
// only without a frame). length 0: the longer text's.
void DrawDigTextObject(int x, int y, std::uint8_t font, int length, int alignment, RasterString onText,
                       RasterString offText, int frame, int right, int bottom, std::uint8_t style);
// Shows the first non-empty text; all empty: "MULTX" as DrawDigTextObject. length 0: the longest's.
void DrawMultipleChoice(int x, int y, std::uint8_t font, int length, int alignment,
                        const std::array<RasterString, 8>& texts, int frame, int right, int bottom,
                        std::uint8_t style);
void DrawAsciiObject(int x, int y, std::uint8_t font, int positions, int alignment, int frame, int right, int bottom,
                     std::uint8_t style);
// length: the object's Position, or the longest text of its library group.
void DrawLibTextObject(int x, int y, std::uint8_t font, int length, int alignment, int frame, int right, int bottom,
                       std::uint8_t style);
void DrawNumericObject(int x, int y, std::uint8_t font, int width, int decimals, bool zeroFill, int alignment,
                       float offset, float gain, int frame, int right, int bottom, std::uint8_t style);
// Cells of columns x rows in the rectangle (4 in with the table frame), each a framed value field;
// byColumn visits them column by column.
void DrawNumericTable(int x, int y, int right, int bottom, std::uint8_t font, int width, int decimals, bool zeroFill,
                      int alignment, float offset, float gain, int itemFrame, bool tableFrame, int columns, int rows,
                      bool byColumn, std::uint8_t style);
// The PC's local time in the clock setup's pictures; nothing without a project.
void DrawDigitalClock(int x, int y, std::uint8_t font, bool weekday, bool date, bool time, bool ampm, int frame,
                      int right, int bottom, std::uint8_t style);
// The J600 key boxes: up to 4 framed boxes of a quarter of the display's height each.
void DrawKeyBoxes(int x, int y, int right, int positions, int displayHeight);
// The command prompt: its frame, the sample command line above the empty prompt line.
void DrawTcpipPrompt(int x, int y, std::uint8_t font, int columns, int rows, int frame);

// The label of function key k (0 to 5, from the left) on the display's bottom text row (row 0) or
// the one above (row 1): a solid bar with the text in inverse, cut to the slot.
void DrawKeyLabel(int k, int row, RasterString text, std::uint8_t font, int displayHeight);
