#pragma once

#include <cstdint>
#include <string_view>

class CCachedFont;
class CTextFont;
class QColor;
class QPainter;

// Terminal text drawn onto a painter with the application's fonts: each glyph copied from the
// font's pixels and enlarged, in the text colour on the background colour.

// One character of a text font into the cell (x, y, width x scale x factor, height x scale x
// factor). A character outside the font's range, or a font without bitmap, draws nothing.
bool DrawTextFontChar(QPainter& painter, const CTextFont& font, int x, int y, std::uint8_t ch, const QColor& text,
                      const QColor& back, int factor);
// count characters of the text (at most its length) from x on, each (width + spacing) x scale x
// factor further right; count 0 draws nothing.
bool DrawTextFontText(QPainter& painter, const CTextFont& font, int x, int y, std::string_view text, int count,
                      const QColor& textColour, const QColor& back, int factor);
// A terminal font's text in its 6 x 8 cells, enlarged by scale, on a clear background.
void DrawTerminalFontText(QPainter& painter, const CCachedFont& font, int x, int y, std::string_view text,
                          const QColor& textColour, int scale);
