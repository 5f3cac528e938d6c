#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class RasterString;

// The J700 family's preview of the objects that stand for keys and for the terminal's own screens:
// the key box, the touch key, the system monitor and the TCP/IP command prompt. Rectangles are
// inclusive; colour 254 draws nothing.

// Button kinds of a touch key: 1 circular, 2 rectangular, any other value invisible.
inline constexpr int kCircularButton = 1;
inline constexpr int kRectangularButton = 2;

// Rows of raised key fields under each other, as many as the display has key rows (4 on a
// 240-pixel display, 6 on a 480-pixel one, else 3) and at most the count's low byte.
void DrawKeyBox_J700(int left, int top, int right, int count, std::uint8_t colour);

// Moves the area's left and top (and, for placement 9 "Fill" on a circular button, its right and
// bottom) so that a block of width x height sits at the placement 0 to 9 (upper left ... lower
// right, fill). A circular button's corners lie on its ellipse at the diagonals.
void PlaceInButton(int& left, int& top, int& right, int& bottom, int width, int height, int placement, int kind);

// The touch key's body, bevels, symbol (when named) at the symbol placement and up to five text
// lines at the text placement. lengthOverride 0: the longest text gives the length.
void DrawTouchKey_J700(int left, int top, int right, int bottom, std::uint8_t bg, int kind, std::string_view symbol,
                       int symbolPlacement, const std::array<const RasterString*, 5>& texts, std::uint8_t fg, std::uint8_t font,
                       int textPlacement, std::uint8_t alignment, std::uint8_t fontValue, int lengthOverride);

// The monitor screen from (left, top) to the display's bottom, rightMargin pixels short of its right.
void DrawSystemMonitor(int left, int top, std::uint8_t font, std::uint8_t bg, std::uint8_t fg, int rightMargin);

// The prompt box of columns x rows cells with the sample command on its last but one line and, on a
// terminal with touch keys and accelerator keys on, a row of five keys below it.
void DrawTcpIpPrompt_J700(int left, int top, std::string_view command, std::uint8_t font, int rows, int columns,
                          std::uint8_t frame, std::uint8_t bg, std::uint8_t fg, bool accKeys, bool touchKeys);
