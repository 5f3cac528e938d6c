#pragma once

#include "model/GrRect.h"
#include "platform/DibLayout.h"
#include "raster/canvas/Canvas.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class ColorScreen;
class DGraphicBlock;
class ProjectContents;

// A rectangle of window pixels with inclusive corners.
struct WindowRect
{
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WindowRect&) const = default;
};

// The window a drawing session shows its frame buffer in.
class DrawingWindow
{
public:
    virtual ~DrawingWindow() = default;
    // Makes the window drawable for a pass; false when it cannot be drawn on now.
    virtual bool OpenSurface() = 0;
    virtual void CloseSurface() = 0;
    // Stretches the source rectangle of the bitmap (rows counted from its bottom) onto the
    // destination, each terminal pixel a block of window pixels.
    virtual void PaintDib(const WindowRect& dest, std::span<const std::uint8_t> dib, const WindowRect& source) = 0;
    // Whether the window shows a block's background block beneath it.
    virtual bool ShowsBackgroundBlocks() const = 0;
};

// The editing engine as the session sees it: it draws the objects and has an interaction state.
class BlockObjectDrawer
{
public:
    virtual ~BlockObjectDrawer() = default;
    // Draws the objects touching the rectangle: all, or only the selected ones.
    virtual void DrawObjects(const GrRect& rect, bool selectionOnly) = 0;
    virtual int GetInteractionState() const = 0;
    virtual void SetInteractionState(int state) = 0;
};

// The drawing context of a graphic block: ties a window to a frame buffer of the terminal display
// for one drawing pass, maps between terminal and window pixels, draws a region of the block and
// shows the frame buffer in the window enlarged by the zoom. Passes nest: only the Begin that made
// the pass ends it.
class DrawingSession final : public DrawContext
{
public:
    DrawingSession();
    ~DrawingSession() override;
    DrawingSession(const DrawingSession&) = delete;
    DrawingSession& operator=(const DrawingSession&) = delete;

    // Unbound, zoom 1, every margin 1, no pass.
    void Reset();
    // Any may be null but the block.
    bool Bind(DrawingWindow* window, ProjectContents* project, DGraphicBlock* block, BlockObjectDrawer* drawer);

    DrawingWindow* GetWindow() const { return m_window; }
    ProjectContents* GetProject() const { return m_project; }
    DGraphicBlock* GetBlock() const { return m_block; }

    // Window pixels per terminal pixel; at least 1.
    void SetZoom(std::int32_t zoomX, std::int32_t zoomY);
    std::int32_t GetZoomX() const { return m_zoomX; }
    std::int32_t GetZoomY() const { return m_zoomY; }
    // The window position of the terminal pixel (scrollX, scrollY).
    void SetOrigin(std::int32_t x, std::int32_t y) { m_originX = x, m_originY = y; }
    std::int32_t GetOriginX() const { return m_originX; }
    std::int32_t GetOriginY() const { return m_originY; }
    void SetMargins(std::int32_t right, std::int32_t bottom) { m_marginRight = right, m_marginBottom = bottom; }
    std::int32_t GetMarginRight() const { return m_marginRight; }
    std::int32_t GetMarginBottom() const { return m_marginBottom; }
    void SetScroll(std::int32_t x, std::int32_t y) { m_scrollX = x, m_scrollY = y; }
    std::int32_t GetScrollX() const { return m_scrollX; }
    std::int32_t GetScrollY() const { return m_scrollY; }

    // The display of the bound project's terminal; 1 without a project.
    std::uint32_t GetScreenWidth() const;
    std::uint32_t GetScreenHeight() const;

    // Window to terminal truncates toward zero; terminal to window gives a pixel's top-left corner.
    // Terminal pixels of objects may lie anywhere in the 32-bit range: window ones stop at its limits.
    std::int32_t WindowToTerminalX(std::int32_t x) const { return (x - m_originX) / m_zoomX + m_scrollX; }
    std::int32_t WindowToTerminalY(std::int32_t y) const { return (y - m_originY) / m_zoomY + m_scrollY; }
    std::int32_t TerminalToWindowX(std::int32_t x) const
    {
        return GrClamp((std::int64_t(x) - m_scrollX) * m_zoomX + m_originX);
    }
    std::int32_t TerminalToWindowY(std::int32_t y) const
    {
        return GrClamp((std::int64_t(y) - m_scrollY) * m_zoomY + m_originY);
    }
    GrPoint WindowToTerminalPoint(const GrPoint& window) const;
    GrPoint TerminalToWindowPoint(const GrPoint& terminal) const;
    GrRect WindowToTerminalRect(const WindowRect& window) const;
    // Right and bottom are the last window pixels the last terminal pixels cover.
    WindowRect TerminalToWindowRect(const GrRect& terminal) const;

    // Starts a pass; created tells whether this call started it (only such a caller ends it).
    // A Begin while a pass runs succeeds and does nothing. givenSurface: the caller opened the
    // window's surface itself.
    bool Begin(bool& created, bool givenSurface = false);
    // Ends the pass this caller started: shows what changed, drops the frame buffer and, unless
    // keepSurface, closes the window's surface.
    void End(bool created, bool keepSurface = false);
    bool InPass() const { return m_surfaceOpen; }

    // The frame buffer of the current pass; null outside one.
    ColorScreen* GetScreen() override { return m_screen.get(); }
    void FlushPass(ColorScreen& screen) override;

    // Copies the rectangle, or without one the dirty rectangle, to the window.
    void BlitToWindow(const GrRect* rect = nullptr);
    void ResetDirtyRect();
    // Draws what touches the rectangle into the frame buffer.
    void DrawRegion(const GrRect& rect, bool selectionOnly);
    // The w x h rectangle at (x, y) drawn and cut out as a bitmap; empty when that fails.
    PackedDib RenderToDib(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, bool selectionOnly);
    // Copies the w x h rectangle at the bitmap's origin into the frame buffer at (x, y), leaving the
    // transparent colour out; nothing when it does not fit the display.
    void PutDib(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                std::span<const std::uint8_t> dib, int transparent);

    // The DOS code page of the terminal's bitmap fonts for a language's character set.
    static int CodePageForCharSet(int charSet);

private:
    // The background block the bound block shows beneath it; null when none is to be shown.
    DGraphicBlock* FindBackgroundBlock() const;

    DrawingWindow* m_window = nullptr;
    bool m_surfaceOpen = false;
    bool m_ownSurface = false;
    std::unique_ptr<ColorScreen> m_screen;
    std::optional<DrawingPass> m_pass;
    BlockObjectDrawer* m_drawer = nullptr;
    std::int32_t m_zoomX = 1, m_zoomY = 1;
    std::int32_t m_originX = 1, m_originY = 1;
    std::int32_t m_marginRight = 1, m_marginBottom = 1;
    std::int32_t m_scrollX = 0, m_scrollY = 0;
    ProjectContents* m_project = nullptr;
    DGraphicBlock* m_block = nullptr;
};

// A graphic block drawn on the whole display of the current project's terminal, without a view or
// engine, as a bitmap; empty when it cannot be made.
PackedDib RenderBlockToDib(DGraphicBlock& block);

// The background block of a graphic block: the block its "PreloadBlock" names, when the flag is
// offered and set and that block is a graphic block of the project; null otherwise.
DGraphicBlock* GetBackgroundBlock(const DGraphicBlock& block, const ProjectContents* project);
