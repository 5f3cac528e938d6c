/*
 * Draws a graphic block into an off-screen frame buffer and copies the changed part, enlarged, to
 * a window. Begin opens the surface, makes the buffer and enters a drawing pass; DrawRegion and
 * PutDib then draw and mark what they touched; End leaves the pass, whose flush comes back through
 * FlushPass to BlitToWindow. RenderToDib runs the same cycle but cuts the picture out of the
 * buffer instead of showing it. The session does not own the window, project, block and drawer it
 * is bound to, so they must outlive any pass that uses them.
 */
#include "drawing/DrawingSession.h"

#include "core/DNumericFields.h"
#include "model/CLangTool.h"
#include "model/DBlockContainer.h"
#include "model/DGrObject.h"
#include "model/DGraphicBlock.h"
#include "model/DKeyField.h"
#include "model/ProjectAccessors.h"
#include "model/ProjectContents.h"
#include "raster/bitmap/DibToolkit.h"
#include "raster/canvas/ColorScreen.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

const TDisplay* ProjectDisplay(const ProjectContents* project)
{
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    return terminal ? terminal->GetDisplay() : nullptr;
}

// Each object of the block intersecting the rectangle, from the back (the list's tail) to the front.
template <class Draw>
void ForEachIntersecting(DGraphicBlock& block, const GrRect& rect, Draw draw)
{
    DContainer::Position position;
    for (DGrObject* object = block.FindObjectInRect(rect, position, false); object;
         object = block.FindNextObjectInRect(rect, position, false))
        draw(*object);
}

} // namespace

DrawingSession::DrawingSession() = default;

DrawingSession::~DrawingSession()
{
    // A pass still running is ended here, so the window must still exist at this point.
    End(m_surfaceOpen && m_screen, false);
}

void DrawingSession::Reset()
{
    // The pass ends before the pointers and the zoom are cleared, because its last blit and the
    // closing of the surface still need them.
    End(m_surfaceOpen && m_screen, false);
    m_window = nullptr;
    m_drawer = nullptr;
    m_project = nullptr;
    m_block = nullptr;
    m_zoomX = m_zoomY = 1;
    m_originX = m_originY = m_marginRight = m_marginBottom = 1;
    m_scrollX = m_scrollY = 0;
}

bool DrawingSession::Bind(DrawingWindow* window, ProjectContents* project, DGraphicBlock* block,
                          BlockObjectDrawer* drawer)
{
    m_window = window;
    m_project = project;
    m_block = block;
    m_drawer = drawer;
    return true;
}

void DrawingSession::SetZoom(std::int32_t zoomX, std::int32_t zoomY)
{
    // A zoom of at least 1 keeps the divisions in WindowToTerminalX and WindowToTerminalY away
    // from zero.
    m_zoomX = std::max(zoomX, 1);
    m_zoomY = std::max(zoomY, 1);
}

std::uint32_t DrawingSession::GetScreenWidth() const
{
    const TDisplay* display = ProjectDisplay(m_project);
    // A missing project, terminal or display counts as one pixel, so BlitToWindow does not get an
    // upper limit below 0 for its clamps.
    return display ? std::uint32_t(std::max(display->GetPixelWidth(), 1)) : 1;
}

std::uint32_t DrawingSession::GetScreenHeight() const
{
    const TDisplay* display = ProjectDisplay(m_project);
    return display ? std::uint32_t(std::max(display->GetPixelHeight(), 1)) : 1;
}

GrPoint DrawingSession::WindowToTerminalPoint(const GrPoint& window) const
{
    return {WindowToTerminalX(window.x), WindowToTerminalY(window.y)};
}

GrPoint DrawingSession::TerminalToWindowPoint(const GrPoint& terminal) const
{
    return {TerminalToWindowX(terminal.x), TerminalToWindowY(terminal.y)};
}

GrRect DrawingSession::WindowToTerminalRect(const WindowRect& window) const
{
    return {WindowToTerminalX(window.left), WindowToTerminalY(window.top), WindowToTerminalX(window.right),
            WindowToTerminalY(window.bottom)};
}

WindowRect DrawingSession::TerminalToWindowRect(const GrRect& terminal) const
{
    // With zoom 3, origin 1 and no scroll, terminal columns 2 to 4 become window columns 7 to 15:
    // the right edge is 4 * 3 + 1 plus the 2 remaining pixels of that block. The sum is made in 64
    // bits because TerminalToWindowX may already have returned the 32-bit limit.
    return {TerminalToWindowX(terminal.Left()), TerminalToWindowY(terminal.Top()),
            GrClamp(std::int64_t(TerminalToWindowX(terminal.Right())) + m_zoomX - 1),
            GrClamp(std::int64_t(TerminalToWindowY(terminal.Bottom())) + m_zoomY - 1)};
}

int DrawingSession::CodePageForCharSet(int charSet)
{
    switch (charSet) {
    case 1:
    case 2:
        return 437;
    case 9:
        return 866;
    case 10:
        return 852;
    case 12:
        return 869;
    default:
        return 850;
    }
}

bool DrawingSession::Begin(bool& created, bool givenSurface)
{
    created = false;
    // Each language's 8-bit texts are drawn in the character set the terminal shows them in.
    const int codePage = CodePageForCharSet(CLangTool(GetProjectContents()).GetCurrentCharSet());
    // This comes before the early return, so a nested Begin selects the code page again.
    if (const Terminal* terminal = GetCurrentTerminal())
        terminal->SelectCodePage(codePage);
    // An open surface is enough for a plain Begin. With givenSurface a frame buffer must exist
    // too; after an End that kept the surface there is none, and a new one is made below.
    if (m_surfaceOpen && (!givenSurface || m_screen))
        return true;
    if (!givenSurface && m_window && !m_window->OpenSurface())
        return false;
    m_surfaceOpen = true;
    m_ownSurface = !givenSurface;

    const auto background =
        m_block ? std::uint8_t(static_cast<const DFColor&>(m_block->GetHeaderField(DBlock::kBgColor)).GetValue()) : 0;
    m_screen = std::make_unique<ColorScreen>(GetScreenWidth(), GetScreenHeight(), background);
    // Without a bitmap the pass cannot run, so the steps above are undone. Only a surface opened
    // here is closed; one the caller gave stays open.
    if (m_screen->GetBitmap().empty()) {
        m_screen.reset();
        if (m_ownSurface && m_window)
            m_window->CloseSurface();
        m_surfaceOpen = false;
        return false;
    }
    m_pass.emplace(*this);
    // The pass starts with nothing marked, so only what is drawn from here on is shown.
    m_screen->ResetDirtyRect();
    created = true;
    return true;
}

void DrawingSession::End(bool created, bool keepSurface)
{
    if (!created || !m_surfaceOpen)
        return;
    // The order matters: the flush reads m_screen, so the buffer must outlive the pass, and it
    // paints on the window, so the surface is closed last.
    m_pass.reset();  // the outermost pass shows the dirty rectangle and clears the canvas
    m_screen.reset();
    if (!keepSurface) {
        if (m_ownSurface && m_window)
            m_window->CloseSurface();
        m_surfaceOpen = false;
    }
}

void DrawingSession::FlushPass(ColorScreen& screen)
{
    if (screen.IsModified())
        BlitToWindow();
}

void DrawingSession::BlitToWindow(const GrRect* rect)
{
    if (!m_screen || !m_screen->IsModified())
        return;
    std::int32_t left, top, right, bottom;
    // A given rectangle replaces the dirty one, but is copied only when the buffer was modified.
    if (rect) {
        left = rect->Left(), top = rect->Top(), right = rect->Right(), bottom = rect->Bottom();
    } else {
        std::uint32_t l, t, r, b;
        if (!m_screen->GetDirtyRect(l, t, r, b))
            return;
        left = std::int32_t(l), top = std::int32_t(t), right = std::int32_t(r), bottom = std::int32_t(b);
    }
    const auto width = std::int32_t(m_screen->GetWidth());
    const auto height = std::int32_t(m_screen->GetHeight());
    left = std::clamp(left, 0, width - 1);
    top = std::clamp(top, 0, height - 1);
    // An edge that lies before its opposite one collapses to it, so at least one column and one
    // row are copied.
    right = right < left ? left : std::min(right, width - 1);
    bottom = bottom < top ? top : std::min(bottom, height - 1);

    WindowRect dest;
    dest.left = TerminalToWindowX(left);
    dest.top = TerminalToWindowY(top);
    // The size is the inclusive pixel count times the zoom: columns 10 to 19 at zoom 2 cover 20
    // window pixels, from dest.left to dest.left + 19.
    dest.right = dest.left + m_zoomX * (right - left + 1) - 1;
    dest.bottom = dest.top + m_zoomY * (bottom - top + 1) - 1;
    // Bitmap rows count from the bottom, so top and bottom swap: in a buffer 240 high, rows 10 to
    // 19 become 220 to 229.
    const WindowRect source{left, height - 1 - bottom, right, height - 1 - top};
    if (m_window)
        m_window->PaintDib(dest, m_screen->GetBitmap(), source);
    m_screen->ResetDirtyRect();
}

void DrawingSession::ResetDirtyRect()
{
    if (m_screen)
        m_screen->ResetDirtyRect();
}

DGraphicBlock* GetBackgroundBlock(const DGraphicBlock& block, const ProjectContents* project)
{
    const auto& flag = static_cast<const DBoolean&>(block.GetHeaderField(DBlock::kPreloadBlock));
    if (!project || !flag.IsAvailable() || !flag.GetValue())
        return nullptr;
    const auto* blocks = project->Get<DBlockContainer>(ProjectContents::kBlockList);
    const auto number = static_cast<const DUnsigned&>(block.GetHeaderField(DBlock::kPreloadBlockNo)).GetValue();
    DBlock* found = blocks ? blocks->FindBlock(number) : nullptr;
    // A block that names itself gets no background, which would otherwise draw it twice.
    return found && found != &block && found->IsGraphicBlock() ? static_cast<DGraphicBlock*>(found) : nullptr;
}

DGraphicBlock* DrawingSession::FindBackgroundBlock() const
{
    // Without a window the background is included, so bitmaps made by RenderBlockToDib show it as
    // well.
    if (!m_block || (m_window && !m_window->ShowsBackgroundBlocks()))
        return nullptr;
    return GetBackgroundBlock(*m_block, m_project);
}

void DrawingSession::DrawRegion(const GrRect& rect, bool selectionOnly)
{
    if (m_screen) {
        // Marking two opposite corners makes the dirty rectangle span the whole region, whatever
        // the objects really cover.
        m_screen->MarkDirtyRect(std::uint32_t(rect.Left()), std::uint32_t(rect.Top()));
        m_screen->MarkDirtyRect(std::uint32_t(rect.Right()), std::uint32_t(rect.Bottom()));
    }
    if (m_drawer) {
        m_drawer->DrawObjects(rect, selectionOnly);
    } else if (m_block) {
        // Static objects of both blocks come first and dynamic ones after, so a dynamic object of
        // the background lies above the static objects of the block itself. Objects that belong to
        // a group are skipped in all four rounds.
        DGraphicBlock* background = FindBackgroundBlock();
        if (background)
            ForEachIntersecting(*background, rect, [](DGrObject& o) { if (!o.GetGroup()) o.DrawIfStatic(); });
        ForEachIntersecting(*m_block, rect, [](DGrObject& o) { if (!o.GetGroup()) o.DrawIfStatic(); });
        if (background)
            ForEachIntersecting(*background, rect, [](DGrObject& o) { if (!o.GetGroup()) o.DrawIfDynamic(); });
        ForEachIntersecting(*m_block, rect, [](DGrObject& o) { if (!o.GetGroup()) o.DrawIfDynamic(); });
    }
    // The texts for the terminal's keys beside the screen, drawn by the model's key-field adapter.
    if (m_block)
        if (DKeyField* keys = m_block->GetKeyField())
            keys->Paint();
}

PackedDib DrawingSession::RenderToDib(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                      bool selectionOnly)
{
    // The drawer is put in state 0 for the drawing and gets its old state back below, even when
    // Begin fails.
    const int state = m_drawer ? m_drawer->GetInteractionState() : 0;
    if (m_drawer)
        m_drawer->SetInteractionState(0);
    PackedDib result;
    bool created = false;
    if (Begin(created)) {
        GrRect area(x, y, x, y);
        area.SetWidth(width);
        area.SetHeight(height);
        DrawRegion(area, selectionOnly);
        if (m_screen && width > 0 && height > 0)
            result = CropDib(m_screen->GetBitmap(), x, y, area.Right(), area.Bottom());
        // Clearing the marks before End leaves its flush nothing to show, so the window keeps its
        // present picture.
        ResetDirtyRect();
        End(created);
    }
    if (m_drawer)
        m_drawer->SetInteractionState(state);
    return result;
}

void DrawingSession::PutDib(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            std::span<const std::uint8_t> dib, int transparent)
{
    // The sums are made in 64 bits, so a large position plus a width cannot overflow and pass the
    // test.
    if (!m_screen || std::int64_t(x) + width > std::int64_t(GetScreenWidth()) ||
        std::int64_t(y) + height > std::int64_t(GetScreenHeight()))
        return;
    // A bitmap smaller than the given size is copied as far as it goes, but the whole given
    // rectangle is marked below. A transparent value outside 0 to 255, such as -1, matches no
    // pixel, so every pixel is copied.
    const std::int32_t columns = std::min<std::int32_t>(width, std::int32_t(GetDibWidth(dib)));
    const std::int32_t rows = std::min<std::int32_t>(height, std::int32_t(GetDibHeight(dib)));
    for (std::int32_t row = 0; row < rows; ++row)
        for (std::int32_t column = 0; column < columns; ++column)
            if (const std::uint8_t colour = GetDibPixel(dib, column, row); colour != transparent)
                m_screen->SetPixelColor(x + column, y + row, colour);
    m_screen->MarkDirtyRect(std::uint32_t(x), std::uint32_t(y));
    m_screen->MarkDirtyRect(std::uint32_t(x + width - 1), std::uint32_t(y + height - 1));
}

PackedDib RenderBlockToDib(DGraphicBlock& block)
{
    DrawingSession session;
    // With no window Begin opens no surface, and with no drawer DrawRegion draws the block's
    // objects itself.
    session.Bind(nullptr, GetProjectContents(), &block, nullptr);
    return session.RenderToDib(0, 0, std::int32_t(session.GetScreenWidth()), std::int32_t(session.GetScreenHeight()),
                               false);
}
