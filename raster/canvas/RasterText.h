#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The J700 family's raster text: the terminal's bitmap fonts drawn cell by cell into the current
// frame buffer, text measured, centred and scaled into a box, and value scales with labels.
//
// Font indexes: 0 = 5 x 5 cells (the 4 x 5 set), 1 = 6 x 8, 2 = 8 x 8, 3 = 8 x 16, 4 = 16 x 8 (the
// 8 x 8 set doubled in width), 5 = 16 x 16 (8 x 16 doubled in width), 6 = 32 x 32 (8 x 16 in blocks
// of 4 x 2); 127 asks for text scaled to a box. Any other index has a 1 x 1 cell and draws nothing.
// Colour 254 (TRANSPARENT_COLOR) paints nothing.

inline constexpr std::uint8_t kScaledFont = 127;

// A text as the kits take it: 8-bit OEM characters, or 16-bit characters drawn through the Unicode
// character table (the form of a project whose multi-language mode is active). A text ends at its
// first zero character; the drawing loops count in a byte, so at most 255 characters are drawn.
class RasterString
{
public:
    RasterString(std::string_view oem) : m_oem(oem) {}
    RasterString(const char* oem) : m_oem(oem ? oem : "") {}
    RasterString(const std::string& oem) : m_oem(oem) {}
    RasterString(std::u16string_view wide) : m_wide(wide), m_isWide(true) {}
    RasterString(const char16_t* wide) : m_wide(wide ? wide : u""), m_isWide(true) {}
    RasterString(const std::u16string& wide) : m_wide(wide), m_isWide(true) {}

    bool IsWide() const { return m_isWide; }
    // Characters up to the first zero, at most 255.
    std::size_t Length() const;
    char16_t At(std::size_t index) const { return m_isWide ? m_wide[index] : char16_t(std::uint8_t(m_oem[index])); }

private:
    std::string_view m_oem;
    std::u16string_view m_wide;
    bool m_isWide = false;
};

// An owned text in the project's form.
struct KitText
{
    std::string oem;
    std::u16string wide;
    bool isWide = false;

    RasterString View() const { return isWide ? RasterString(wide) : RasterString(oem); }
};

// Whether texts are 16-bit: the current project's multi-language mode is active.
bool IsKitTextWide();
// An 8-bit OEM text in the project's form: in 16-bit form each byte through OemCharToUnicode (at
// most 163 characters, as the terminal's buffer holds).
KitText TextFromOem(std::string_view oem);
// The few OEM characters the terminal shows as other Unicode characters; every other byte as it is.
char16_t OemCharToUnicode(std::uint8_t ch);

// The cell of a font, its height grown by the current text context's two spacings (low bytes).
void GetFontCellSize(std::uint8_t font, int& w, int& h);
// The blank columns and rows a glyph leaves at the right and bottom of its cell.
void GetFontGlyphGap(std::uint8_t font, int& gx, int& gy);

void DrawGlyph8(int x, int y, std::uint8_t ch, std::uint8_t font, std::uint8_t bg, std::uint8_t fg);
// A 16-bit character from the Unicode character table, brought to the font's cell; bg is not used.
void DrawGlyph16(int x, int y, char16_t ch, std::uint8_t font, std::uint8_t bg, std::uint8_t fg);
void FillTextBackground(int x, int y, std::uint8_t font, int count, std::uint8_t bg);
void DrawRasterText(int x, int y, RasterString text, std::uint8_t font, std::uint8_t bg, std::uint8_t fg);
void DrawRasterText8(int x, int y, std::string_view text, std::uint8_t font, std::uint8_t bg, std::uint8_t fg);
// Centred on (x, y) both ways.
void DrawTextCentered(int x, int y, RasterString text, std::uint8_t font, std::uint8_t bg, std::uint8_t fg);
void DrawText8Centered(int x, int y, std::string_view text, std::uint8_t font, std::uint8_t bg, std::uint8_t fg);
// Centred between x1 and x2, never left of x1.
void DrawTextCenteredBetween(int x1, int x2, int y, RasterString text, std::uint8_t font, std::uint8_t bg,
                             std::uint8_t fg);
void DrawText8CenteredBetween(int x1, int x2, int y, std::string_view text, std::uint8_t font, std::uint8_t bg,
                              std::uint8_t fg);
// A centred field text: a fixed font between x1 and x2; the scaled font in the box, narrowed so that
// a short text keeps the character width of fieldChars characters.
void DrawFieldText(int x1, int y1, RasterString text, std::uint8_t font, std::uint8_t bg, std::uint8_t fg, int x2,
                   int y2, std::uint8_t style, std::uint8_t fieldChars);
// Text scaled into the box (x1, y1)-(x2, y2) for font 127, with italic (style bit 7), underline
// (bit 6) and an effect (bits 0 to 5: shadows and reliefs 1 to 8); any other font draws the raster
// text at (x1, y1). spacing is added after each character.
void DrawScaledText(int x1, int y1, RasterString text, std::uint8_t font, std::uint8_t bg, std::uint8_t fg, int x2,
                    int y2, std::int16_t spacing, std::uint8_t style);

// The rectangle of a text of columns x rows cells from (x, y); framed moves it inside a frame.
void GetTextRect(int& x, int& y, int& right, int& bottom, std::uint8_t font, int columns, int rows, bool framed);
// The box around such a text: framed, 5 pixels more on every side.
void GetTextBoxRect(int& x, int& y, int& right, int& bottom, std::uint8_t font, int columns, int rows, bool framed);

// Tick marks and "%g" labels along one side of the rectangle. Orientation 0: vertical, min at the
// bottom; 1: vertical, min at the top (side 0 left of x1, else right of x2); 2 and 4: horizontal,
// min at the left (4 below y1, 2 above); 3: horizontal, min at the right. Returns the longest label
// length.
int DrawScale(int x1, int y1, int x2, int y2, float min, float max, float minorStep, float majorStep,
              std::uint8_t orientation, std::uint8_t side, bool skipFirst, std::uint8_t font, std::uint8_t colour);
// The walk of such a scale for the kits that draw it their own way: the ticks plotted in the colour
// through plot, and labels called at each major division i (0 at the minimum) at its position;
// lastDivisionAtEnd puts a division that ends the range exactly on the far end.
using ScalePlot = void (*)(int x, int y, std::uint8_t colour);
class ScaleLabels
{
public:
    virtual void Label(int position, double i) = 0;

protected:
    ~ScaleLabels() = default;
};
void WalkScale(int x1, int y1, int x2, int y2, float min, float max, float minorStep, float majorStep,
               std::uint8_t orientation, std::uint8_t side, bool skipFirst, ScalePlot plot, std::uint8_t colour,
               ScaleLabels& labels, bool lastDivisionAtEnd);
// The characters the labels of such a scale need.
int GetScaleLabelWidth(float min, float max, float step);

// "%g" of a value, whatever the locale.
std::string FormatG(double value);
// The value taken as 0..65535 in decimal.
std::string FormatUnsigned16(std::uint16_t value);
// width characters: the number right-aligned over the fill character; a longer number cut at width.
std::string FormatPaddedNumber(std::int32_t value, int width, bool isUnsigned, char fill);
