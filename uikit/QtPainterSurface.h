#pragma once

#include "terminalpicture/PainterSurface.h"

#include <QFont>

class QPainter;
class QRect;
class TerminalPainter;

// The Qt font of a LOGFONT record, its height in the device's pixels: a negative height (the
// character height) and a positive one (the cell height) are taken alike.
QFont QFontOf(const LogFont& font);

// The terminal painters' surface on a QPainter: a window, an image or a printer. Fonts come from the
// strips' LOGFONT fields, sized in the device's pixels.
class QtPainterSurface : public PainterSurface
{
public:
    explicit QtPainterSurface(QPainter& painter) : m_painter(painter) {}

    int GetLogPixelsY() const override;
    void Save() override;
    void Restore() override;
    void ExcludeClip(const DeviceRect& rect) override;
    void PaintPicture(const DeviceRect& dest, std::span<const std::uint8_t> dib, const DeviceRect& source) override;
    void FillRect(const DeviceRect& rect, std::uint32_t rgb) override;
    void FrameRect(const DeviceRect& rect, std::uint32_t rgb) override;
    void SelectFont(const LogFont& font) override;
    SurfaceTextMetrics GetTextMetrics() const override;
    int GetTextWidth(std::string_view text) const override;
    void DrawText(int x, int y, Align align, const DeviceRect& clip, std::uint32_t rgb, std::string_view text) override;

protected:
    QPainter& Painter() const { return m_painter; }

private:
    QPainter& m_painter;
    QFont m_font;
    int m_escapement = 0;  // tenths of a degree, counter-clockwise
};

// Paints the front of a terminal (picture and strip labels) into clip at a zoom, scrolled by
// (scrollX, scrollY) terminal pixels: what a view shows around the terminal's screen.
void PaintTerminalPainter(QPainter& painter, TerminalPainter& terminalPainter, const QRect& clip, int scrollX,
                          int scrollY, int zoom);
