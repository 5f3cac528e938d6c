/*
 * Draws terminal painters' output through a QPainter, turning their device rectangles, packed
 * colours and font records into Qt calls. SelectFont only stores the font and its angle; the two
 * measuring methods and DrawText read them later, so a font must be selected first. Save and
 * Restore cover the painter's state, not that stored font. FrameRect and DrawText restore the
 * painter themselves, so their pens and clips do not reach later drawing.
 */
#include "uikit/QtPainterSurface.h"

#include "core/DTextFields.h"
#include "platform/DibImage.h"
#include "terminalpicture/TerminalPainter.h"
#include "uikit/QtText.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstdlib>

namespace {

QColor ToColor(std::uint32_t rgb)
{
    // Red is the low byte: 0x0000FF gives pure red, 0xFF0000 pure blue.
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// Right and bottom one past the last pixel.
QRect ToQRect(const DeviceRect& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

int QtPainterSurface::GetLogPixelsY() const
{
    return m_painter.device() ? m_painter.device()->logicalDpiY() : 96;
}

void QtPainterSurface::Save()
{
    m_painter.save();
}

void QtPainterSurface::Restore()
{
    m_painter.restore();
}

void QtPainterSurface::ExcludeClip(const DeviceRect& rect)
{
    // Without a clip the whole plane counts as inside.
    constexpr int kFar = 1 << 24;
    // An unclipped painter reports an empty region, and subtracting from that would leave nothing
    // drawable.
    const QRegion clip = m_painter.hasClipping() ? m_painter.clipRegion() : QRegion(-kFar, -kFar, 2 * kFar, 2 * kFar);
    m_painter.setClipRegion(clip.subtracted(QRegion(ToQRect(rect))));
}

void QtPainterSurface::PaintPicture(const DeviceRect& dest, std::span<const std::uint8_t> dib, const DeviceRect& source)
{
    PaintDib(m_painter, QRect(QPoint(dest.left, dest.top), QPoint(dest.right, dest.bottom)), dib,
             QRect(QPoint(source.left, source.top), QPoint(source.right, source.bottom)));
}

void QtPainterSurface::FillRect(const DeviceRect& rect, std::uint32_t rgb)
{
    m_painter.fillRect(ToQRect(rect), ToColor(rgb));
}

void QtPainterSurface::FrameRect(const DeviceRect& rect, std::uint32_t rgb)
{
    m_painter.save();
    m_painter.setPen(QPen(ToColor(rgb), 0));
    m_painter.setBrush(Qt::NoBrush);
    // The outline covers one pixel beyond the rectangle's size, hence the -1: left 10 and right 20
    // paint columns 10 to 19.
    m_painter.drawRect(QRect(rect.left, rect.top, rect.right - rect.left - 1, rect.bottom - rect.top - 1));
    m_painter.restore();
}

QFont QFontOf(const LogFont& font)
{
    QFont result(ToQt(font.faceName));
    // Qt refuses a pixel size of 0 or less, so height 0 becomes 1, while -13 and 13 both give 13.
    result.setPixelSize(std::max(1, std::abs(font.height)));
    if (font.weight > 0)
        result.setWeight(QFont::Weight(std::clamp(font.weight, 1, 1000)));
    result.setItalic(font.italic != 0);
    result.setUnderline(font.underline != 0);
    result.setStrikeOut(font.strikeOut != 0);
    return result;
}

void QtPainterSurface::SelectFont(const LogFont& font)
{
    m_font = QFontOf(font);
    m_escapement = font.escapement;
}

SurfaceTextMetrics QtPainterSurface::GetTextMetrics() const
{
    const QFontMetrics metrics(m_font, m_painter.device());
    return {metrics.height(), std::max(0, metrics.height() - m_font.pixelSize()), metrics.leading()};
}

int QtPainterSurface::GetTextWidth(std::string_view text) const
{
    return QFontMetrics(m_font, m_painter.device()).horizontalAdvance(ToQt(text));
}

void QtPainterSurface::DrawText(int x, int y, Align align, const DeviceRect& clip, std::uint32_t rgb,
                                std::string_view text)
{
    const QString line = ToQt(text);
    const QFontMetrics metrics(m_font, m_painter.device());
    const int width = metrics.horizontalAdvance(line);
    m_painter.save();
    // Set before the translation and rotation, so clip stays in device coordinates; intersecting
    // keeps areas already excluded.
    m_painter.setClipRect(ToQRect(clip), Qt::IntersectClip);
    m_painter.setFont(m_font);
    m_painter.setPen(ToColor(rgb));
    m_painter.translate(x, y);
    // Qt turns clockwise for positive angles, so an escapement of 900 becomes -90 degrees.
    m_painter.rotate(-m_escapement / 10.0);
    // The shift runs along the rotated baseline: a centred text 40 wide starts at -20.
    const int start = align == Align::Right ? -width : align == Align::Center ? -width / 2 : 0;
    m_painter.drawText(start, metrics.ascent(), line);
    m_painter.restore();
}

void PaintTerminalPainter(QPainter& painter, TerminalPainter& terminalPainter, const QRect& clip, int scrollX,
                          int scrollY, int zoom)
{
    QtPainterSurface surface(painter);
    // QRect's right() and bottom() are the last pixels inside, DeviceRect's lie one past them.
    terminalPainter.Draw(surface, {clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1}, scrollX, scrollY,
                         zoom);
}
