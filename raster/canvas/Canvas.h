#pragma once

#include <cstdint>
#include <span>

class ColorScreen;

// The canvas: the process-wide state of one drawing pass that every drawing kit reaches: the
// current frame buffer and draw context, a plot clip and a style clip, and the kit settings
// PixelMode, LineWidth and LineStyle. Only the user-interface thread draws. The state changes only
// through the guards below, which restore it when they leave their scope, also on an exception.
// Outside a pass there is no frame buffer and every drawing operation draws nothing.

// The owner of the frame buffer of a drawing pass (the graphic editor's drawing session).
class DrawContext
{
public:
    virtual ~DrawContext() = default;

    // The frame buffer drawn into through this context; null when it has none.
    virtual ColorScreen* GetScreen() = 0;
    // Called once at the end of the outermost pass: shows what changed (the screen's dirty
    // rectangle). Must not throw.
    virtual void FlushPass(ColorScreen& screen) = 0;

    // Places an 8-bit bitmap's w x h top-left rectangle at (x, y) of the frame buffer when it fits
    // inside, pixels of the transparent colour left out, and marks it dirty; false otherwise.
    bool PutDib(int x, int y, int w, int h, std::span<const std::uint8_t> dib, int transparent);
};

// A drawing pass: makes the context and its frame buffer current. A pass begun while another runs
// does nothing; only the outermost pass, when it ends normally, flushes its context and resets the
// buffer's dirty rectangle. Ending in any way, it clears the frame buffer and context.
class DrawingPass
{
public:
    explicit DrawingPass(DrawContext& context);
    ~DrawingPass();
    DrawingPass(const DrawingPass&) = delete;
    DrawingPass& operator=(const DrawingPass&) = delete;

private:
    bool m_outermost;
    int m_exceptions;  // uncaught exceptions when the pass began
};

struct CanvasClip
{
    bool on = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive

    // Whether a point passes: always when the clip is off.
    bool Passes(int x, int y) const { return !on || (x >= x1 && x <= x2 && y >= y1 && y <= y2); }
};

ColorScreen* GetCurrentScreen();
DrawContext* GetDrawContext();
const CanvasClip& GetPlotClip();
const CanvasClip& GetStyleClip();
// 0 draws colour 0, 1 colour 1, 2 inverts between 0 and 1, any other value the given colour.
std::uint8_t GetPixelMode();
// The width of raster lines and rectangles in pixels; 1 at start.
std::uint8_t GetLineWidth();
// The style of the styled lines: 0 solid, else the halftone of the styled operations.
std::uint8_t GetLineStyle();
// The J300 family's pattern byte: bit 7 down to bit 0 tell whether steps 0 to 7 (of every 8) of a
// diagonal line or a curve are drawn; 0xFF at start.
std::uint8_t GetPatternByte();
// The J300 family's pen width in pixels; 1 at start.
std::uint8_t GetPenWidth();

// A text context: the raster font and the extra spacings a and b around a text line (the low byte
// of each counts in the cell height).
struct RasterTextContext
{
    std::uint8_t font = 2;
    std::int32_t a = 0;
    std::int32_t b = 0;
    bool inUse = false;
};

// The current text context (a copy of a record of the canvas's pool of 8; record 0 at start).
const RasterTextContext& GetTextContext();
// The first free record of the pool, searched from the remembered index on (wrapping), filled and
// marked in use; null when all 8 are in use.
RasterTextContext* AllocTextContext(std::uint8_t font, std::int32_t a, std::int32_t b);
// Makes a copy of a pool record current and remembers its index; returns the record that was
// current. Any other pointer: null, nothing changes.
RasterTextContext* SelectTextContext(RasterTextContext* record);
// Frees a pool record and remembers its index: true. The current record: false. Any other pointer:
// true, nothing changes.
bool FreeTextContext(RasterTextContext* record);

// A text context with its own spacing for a scope: allocated and selected, then the previous one
// selected again and the record freed. With the pool full it changes nothing.
class ScopedTextContext
{
public:
    ScopedTextContext(std::uint8_t font, std::int32_t a, std::int32_t b);
    ~ScopedTextContext();
    ScopedTextContext(const ScopedTextContext&) = delete;
    ScopedTextContext& operator=(const ScopedTextContext&) = delete;

private:
    RasterTextContext* m_record;
    RasterTextContext* m_previous = nullptr;
};

// The DOS code page of the raster glyph sets' upper halves: 850 until one is selected.
int GetRasterCodePage();
// Selects 437, 850, 852, 866 or 869; any other value keeps the selection.
void SelectRasterCodePage(int codePage);

// Clears the whole canvas (both clips off, PixelMode 0, LineWidth 1, LineStyle 0, pattern byte 0xFF,
// PenWidth 1, the text contexts and code page as at start): the state at start, and what a test
// fixture begins from.
void ResetCanvas();

// Switches a clip on with a rectangle for a scope.
class ScopedPlotClip
{
public:
    ScopedPlotClip(int x1, int y1, int x2, int y2);
    ~ScopedPlotClip();
    ScopedPlotClip(const ScopedPlotClip&) = delete;
    ScopedPlotClip& operator=(const ScopedPlotClip&) = delete;

private:
    CanvasClip m_previous;
};

class ScopedStyleClip
{
public:
    ScopedStyleClip(int x1, int y1, int x2, int y2);
    ~ScopedStyleClip();
    ScopedStyleClip(const ScopedStyleClip&) = delete;
    ScopedStyleClip& operator=(const ScopedStyleClip&) = delete;

private:
    CanvasClip m_previous;
};

// Sets one kit setting for a scope.
class ScopedKitSetting
{
public:
    ~ScopedKitSetting();
    ScopedKitSetting(const ScopedKitSetting&) = delete;
    ScopedKitSetting& operator=(const ScopedKitSetting&) = delete;

protected:
    ScopedKitSetting(std::uint8_t& setting, std::uint8_t value);

private:
    std::uint8_t& m_setting;
    std::uint8_t m_previous;
};

class ScopedPixelMode : public ScopedKitSetting
{
public:
    explicit ScopedPixelMode(std::uint8_t mode);
};

class ScopedLineWidth : public ScopedKitSetting
{
public:
    explicit ScopedLineWidth(std::uint8_t width);
};

class ScopedLineStyle : public ScopedKitSetting
{
public:
    explicit ScopedLineStyle(std::uint8_t style);
};

class ScopedPenWidth : public ScopedKitSetting
{
public:
    explicit ScopedPenWidth(std::uint8_t width);
};

// The J300 family's line style for a scope: LineStyle and the pattern byte together.
class ScopedPatternStyle
{
public:
    ScopedPatternStyle(std::uint8_t style, std::uint8_t patternByte);
    ~ScopedPatternStyle();
    ScopedPatternStyle(const ScopedPatternStyle&) = delete;
    ScopedPatternStyle& operator=(const ScopedPatternStyle&) = delete;

private:
    std::uint8_t m_style;
    std::uint8_t m_pattern;
};

// The colour that means "draw nothing" to every operation taking a colour from a kit.
inline constexpr std::uint8_t TRANSPARENT_COLOR = 254;

// Operations on the current frame buffer. Coordinates are inclusive; y grows downwards.
// Colour 1; no clip.
void PlotPixelFg(int x, int y);
// Tests the plot clip.
void PlotPixel(int x, int y, std::uint8_t colour);
// 0 without a frame buffer.
std::uint8_t GetScreenPixel(int x, int y);
// The colour PixelMode chooses; tests the style clip.
void PlotPixelMode(int x, int y, std::uint8_t colour);
// Only while a draw context is set; no clip.
void DrawScreenHLine(int x1, int y, int x2, std::uint8_t colour);
// Only while a draw context is set; the plot clip tests the start point. Nothing for a length below 1.
void DrawScreenVLine(int x, int y, int length, std::uint8_t colour);
// Row by row one-pixel lines through the draw context; a row with an end outside the buffer is left out.
void FillScreenRect(int x1, int y1, int x2, int y2, std::uint8_t colour);
// The outline as two vertical sides and, when higher than 2 pixels, the rows between; colour 253
// is drawn as 255.
void DrawFrame(int x1, int y1, int x2, int y2, std::uint8_t colour);
// A straight line in colour 1 with the halftone style; 0 and nothing drawn unless it is horizontal
// or vertical.
int DrawStyledLine(int x1, int y1, int x2, int y2, int width, std::uint8_t style);
// One-pixel lines in colour 1 in LineStyle; the style clip tests the start point.
void DrawStyledHLine(int x1, int y, int x2);
void DrawStyledVLine(int x, int y1, int y2);
void DrawStyledFrame(int x1, int y1, int x2, int y2);
// The rectangle in the background colour, through the draw context.
void EraseScreenRect(int x1, int y1, int x2, int y2);
