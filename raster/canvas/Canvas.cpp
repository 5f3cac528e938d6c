/*
 * Keeps one process-wide drawing state and routes pixels, lines and rectangles to the frame buffer
 * of the running pass. The outermost pass stores the context and its screen, the drawing functions
 * look them up on every call, and the end of the pass flushes and clears them. Scoped guards save
 * a setting, replace it and put it back, so they must end in the reverse order of their start.
 * Text contexts live in a fixed pool, from which the selected record is copied into the state.
 */
#include "raster/canvas/Canvas.h"

#include "raster/canvas/ColorScreen.h"
#include "raster/fonts/GlyphSets.h"

#include <algorithm>
#include <exception>

namespace {

struct CanvasState
{
    ColorScreen* screen = nullptr;
    DrawContext* context = nullptr;
    CanvasClip plotClip;
    CanvasClip styleClip;
    std::uint8_t pixelMode = 0;
    std::uint8_t lineWidth = 1;
    std::uint8_t lineStyle = 0;
    std::uint8_t patternByte = 0xFF;
    std::uint8_t penWidth = 1;
    // Record 0 starts in use because it is the selected one; the other seven take the defaults and
    // are free.
    RasterTextContext textPool[8] = {{2, 0, 0, true}};
    RasterTextContext textContext;  // a copy of the selected record
    int currentText = 0;            // the selected record
    int rememberedText = 1;         // where the search for a free record starts
    int codePage = 850;
};

CanvasState& State()
{
    static CanvasState state;
    return state;
}

// The frame buffer of the current draw context: what the operations "through the draw context" reach.
ColorScreen* ContextScreen()
{
    // Asks the context on each call, unlike the screen pointer that the pass stored when it began.
    return State().context ? State().context->GetScreen() : nullptr;
}

} // namespace

// A nested pass, even one given another context, leaves the outer context and screen in place, so
// its drawing goes to the outer buffer.
DrawingPass::DrawingPass(DrawContext& context)
    : m_outermost(State().context == nullptr), m_exceptions(std::uncaught_exceptions())
{
    if (m_outermost) {
        State().screen = context.GetScreen();
        State().context = &context;
    }
}

DrawingPass::~DrawingPass()
{
    if (!m_outermost)
        return;
    DrawContext* context = State().context;
    ColorScreen* screen = State().screen;
    // The count is compared with the one at the start, not with 0: a pass run by a destructor
    // during unwinding begins and ends at 1 and still flushes, while an exception leaving the pass
    // itself raises the count and skips the flush.
    if (screen && std::uncaught_exceptions() == m_exceptions) {
        context->FlushPass(*screen);
        screen->ResetDirtyRect();
    }
    // Cleared only after the flush, so the context can still reach the current screen while it
    // shows the changes.
    State().screen = nullptr;
    State().context = nullptr;
}

ColorScreen* GetCurrentScreen()
{
    return State().screen;
}

DrawContext* GetDrawContext()
{
    return State().context;
}

const CanvasClip& GetPlotClip()
{
    return State().plotClip;
}

const CanvasClip& GetStyleClip()
{
    return State().styleClip;
}

std::uint8_t GetPixelMode()
{
    return State().pixelMode;
}

std::uint8_t GetLineWidth()
{
    return State().lineWidth;
}

std::uint8_t GetLineStyle()
{
    return State().lineStyle;
}

std::uint8_t GetPatternByte()
{
    return State().patternByte;
}

std::uint8_t GetPenWidth()
{
    return State().penWidth;
}

void ResetCanvas()
{
    State() = CanvasState();
}

const RasterTextContext& GetTextContext()
{
    return State().textContext;
}

RasterTextContext* AllocTextContext(std::uint8_t font, std::int32_t a, std::int32_t b)
{
    CanvasState& state = State();
    for (int i = 0; i < 8; ++i) {
        // With a remembered index of 6 the order is 6, 7, 0, 1 and so on to 5.
        RasterTextContext& record = state.textPool[(state.rememberedText + i) % 8];
        if (!record.inUse) {
            record = RasterTextContext{font, a, b, true};
            return &record;
        }
    }
    return nullptr;
}

namespace {

// Compares addresses only and never reads through the pointer, so null or a foreign pointer simply
// gives -1.
int PoolIndex(const RasterTextContext* record)
{
    const RasterTextContext* pool = State().textPool;
    for (int i = 0; i < 8; ++i)
        if (record == pool + i)
            return i;
    return -1;
}

} // namespace

RasterTextContext* SelectTextContext(RasterTextContext* record)
{
    const int index = PoolIndex(record);
    if (index < 0)
        return nullptr;
    CanvasState& state = State();
    RasterTextContext* previous = &state.textPool[state.currentText];
    // Being a copy, the current context does not follow later changes to the record until it is
    // selected again.
    state.textContext = *record;
    state.currentText = index;
    state.rememberedText = index;
    return previous;
}

bool FreeTextContext(RasterTextContext* record)
{
    const int index = PoolIndex(record);
    if (index < 0)
        return true;
    CanvasState& state = State();
    if (index == state.currentText)
        return false;
    record->inUse = false;
    state.rememberedText = index;
    return true;
}

ScopedTextContext::ScopedTextContext(std::uint8_t font, std::int32_t a, std::int32_t b)
    : m_record(AllocTextContext(font, a, b))
{
    if (m_record)
        m_previous = SelectTextContext(m_record);
}

ScopedTextContext::~ScopedTextContext()
{
    if (m_record) {
        // The previous record must be selected first, because the current record is refused by
        // FreeTextContext and would stay in use.
        SelectTextContext(m_previous);
        FreeTextContext(m_record);
    }
}

int GetRasterCodePage()
{
    return State().codePage;
}

void SelectRasterCodePage(int codePage)
{
    if (GlyphCodePageIndex(codePage) >= 0)
        State().codePage = codePage;
}

// The new rectangle replaces the outer clip and is not intersected with it, so an inner guard can
// also widen the drawing area.
ScopedPlotClip::ScopedPlotClip(int x1, int y1, int x2, int y2) : m_previous(State().plotClip)
{
    State().plotClip = CanvasClip{true, x1, y1, x2, y2};
}

ScopedPlotClip::~ScopedPlotClip()
{
    State().plotClip = m_previous;
}

ScopedStyleClip::ScopedStyleClip(int x1, int y1, int x2, int y2) : m_previous(State().styleClip)
{
    State().styleClip = CanvasClip{true, x1, y1, x2, y2};
}

ScopedStyleClip::~ScopedStyleClip()
{
    State().styleClip = m_previous;
}

// The old value is read in the initialisers, before the body overwrites it through the reference.
ScopedKitSetting::ScopedKitSetting(std::uint8_t& setting, std::uint8_t value) : m_setting(setting), m_previous(setting)
{
    m_setting = value;
}

ScopedKitSetting::~ScopedKitSetting()
{
    m_setting = m_previous;
}

ScopedPixelMode::ScopedPixelMode(std::uint8_t mode) : ScopedKitSetting(State().pixelMode, mode)
{
}

ScopedLineWidth::ScopedLineWidth(std::uint8_t width) : ScopedKitSetting(State().lineWidth, width)
{
}

ScopedLineStyle::ScopedLineStyle(std::uint8_t style) : ScopedKitSetting(State().lineStyle, style)
{
}

ScopedPenWidth::ScopedPenWidth(std::uint8_t width) : ScopedKitSetting(State().penWidth, width)
{
}

ScopedPatternStyle::ScopedPatternStyle(std::uint8_t style, std::uint8_t patternByte)
    : m_style(State().lineStyle), m_pattern(State().patternByte)
{
    State().lineStyle = style;
    State().patternByte = patternByte;
}

ScopedPatternStyle::~ScopedPatternStyle()
{
    State().lineStyle = m_style;
    State().patternByte = m_pattern;
}

void PlotPixelFg(int x, int y)
{
    if (ColorScreen* screen = State().screen)
        screen->SetPixelColor(x, y, 1);
}

void PlotPixel(int x, int y, std::uint8_t colour)
{
    ColorScreen* screen = State().screen;
    if (screen && colour != TRANSPARENT_COLOR && State().plotClip.Passes(x, y))
        screen->SetPixelColor(x, y, colour);
}

std::uint8_t GetScreenPixel(int x, int y)
{
    const ColorScreen* screen = State().screen;
    return screen ? screen->GetPixelValue(x, y) : 0;
}

void PlotPixelMode(int x, int y, std::uint8_t colour)
{
    ColorScreen* screen = State().screen;
    if (!screen || !State().styleClip.Passes(x, y))
        return;
    // Mode 2 keeps no other colours: a pixel of 7 becomes 0, and inverting again gives 1, not 7.
    switch (State().pixelMode) {
    case 0: colour = 0; break;
    case 1: colour = 1; break;
    case 2: colour = GetScreenPixel(x, y) == 0 ? 1 : 0; break;
    default: break;
    }
    screen->SetPixelColor(x, y, colour);
}

void DrawScreenHLine(int x1, int y, int x2, std::uint8_t colour)
{
    ColorScreen* screen = State().screen;
    if (screen && State().context && colour != TRANSPARENT_COLOR)
        screen->DrawHLine(x1, x2, y, colour);
}

void DrawScreenVLine(int x, int y, int length, std::uint8_t colour)
{
    ColorScreen* screen = State().screen;
    // The last row is y + length - 1, so y 10 with length 5 ends at 14. The sum is formed in 64
    // bits and capped, as a large length could overflow an int.
    if (screen && State().context && colour != TRANSPARENT_COLOR && length > 0 && State().plotClip.Passes(x, y))
        screen->DrawVLine(x, y, int(std::min<long long>(std::int64_t(y) + length - 1, INT32_MAX)), colour);
}

void FillScreenRect(int x1, int y1, int x2, int y2, std::uint8_t colour)
{
    ColorScreen* screen = ContextScreen();
    if (!screen || colour == TRANSPARENT_COLOR || y1 > y2)
        return;
    // Rows outside the buffer draw nothing; the loop covers only the buffer's rows.
    const int first = std::max(y1, 0);
    // With 200 rows, a request for -5 to 1000 loops over 0 to 199; a rectangle wholly above or
    // below gives last < first and draws nothing.
    const int last = int(std::min<std::int64_t>(y2, std::int64_t(screen->GetHeight()) - 1));
    for (int y = first; y <= last; ++y)
        screen->DrawHLine(x1, x2, y, colour);
}

void DrawFrame(int x1, int y1, int x2, int y2, std::uint8_t colour)
{
    if (colour == 253)
        colour = 255;
    // Rows 10 to 14 give a height of 5. It is computed in 64 bits because extreme coordinates
    // overflow an int; a y2 above y1 gives 0 or less, and nothing is drawn.
    const std::int64_t h = std::int64_t(y2) - y1 + 1;
    const int length = int(std::clamp<std::int64_t>(h, INT32_MIN, INT32_MAX));
    DrawScreenVLine(x1, y1, length, colour);
    DrawScreenVLine(x2, y1, length, colour);
    if (h > 2) {
        // The sides already hold the corners, so the top and bottom rows run from x1 + 1 to x2 -
        // 1.
        DrawScreenHLine(x1 + 1, y1, x2 - 1, colour);
        DrawScreenHLine(x1 + 1, y2, x2 - 1, colour);
    }
}

// The result tells only whether the line is straight: it is 1 even when there is no screen to draw
// on. A single point takes the vertical branch.
int DrawStyledLine(int x1, int y1, int x2, int y2, int width, std::uint8_t style)
{
    ColorScreen* screen = ContextScreen();
    if (x1 == x2) {
        if (screen)
            screen->DrawThickVLine(x1, y1, y2, width, 1, style != 0);
        return 1;
    }
    if (y1 == y2) {
        if (screen)
            screen->DrawThickHLine(x1, x2, y1, width, 1, style != 0);
        return 1;
    }
    return 0;
}

void DrawStyledHLine(int x1, int y, int x2)
{
    ColorScreen* screen = ContextScreen();
    if (screen && State().styleClip.Passes(x1, y))
        screen->DrawThickHLine(x1, x2, y, 1, 1, State().lineStyle != 0);
}

void DrawStyledVLine(int x, int y1, int y2)
{
    ColorScreen* screen = ContextScreen();
    if (screen && State().styleClip.Passes(x, y1))
        screen->DrawThickVLine(x, y1, y2, 1, 1, State().lineStyle != 0);
}

// Each side is clipped by its own start point: when (x1, y1) lies outside the style clip, the top
// and left sides vanish whole, while the other two can still appear.
void DrawStyledFrame(int x1, int y1, int x2, int y2)
{
    DrawStyledHLine(x1, y1, x2);
    DrawStyledHLine(x1, y2, x2);
    DrawStyledVLine(x1, y1, y2);
    DrawStyledVLine(x2, y1, y2);
}

void EraseScreenRect(int x1, int y1, int x2, int y2)
{
    if (ColorScreen* screen = ContextScreen())
        screen->EraseRect(x1, y1, x2, y2);
}

// Uses this context's own screen, not the current one, so it does not depend on a running pass.
bool DrawContext::PutDib(int x, int y, int w, int h, std::span<const std::uint8_t> dib, int transparent)
{
    ColorScreen* screen = GetScreen();
    return screen && screen->PutDib(x, y, w, h, dib, transparent);
}
