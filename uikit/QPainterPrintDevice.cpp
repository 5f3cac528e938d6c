#include "uikit/QPainterPrintDevice.h"

#include "uikit/QtText.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

QFont ListingFont(const PrintFont& font)
{
    QFont result(QStringLiteral("Arial"));
    result.setPixelSize(std::max(1, font.height));
    result.setWeight(QFont::Weight(std::clamp(font.weight, 1, 1000)));
    return result;
}

} // namespace

QPainterPrintDevice::QPainterPrintDevice(QPainter& painter, QPagedPaintDevice& device)
    : QtPainterSurface(painter), m_device(device)
{
}

PrintRect QPainterPrintDevice::GetPageRect() const
{
    return {0, 0, m_device.width(), m_device.height()};
}

std::int32_t QPainterPrintDevice::GetVerticalDpi() const
{
    return m_device.logicalDpiY();
}

PrintFontMetrics QPainterPrintDevice::GetFontMetrics(const PrintFont& font)
{
    const QFontMetrics metrics(ListingFont(font), &m_device);
    return {metrics.height(), metrics.leading(), metrics.averageCharWidth()};
}

std::int32_t QPainterPrintDevice::GetTextWidth(const PrintFont& font, std::string_view text)
{
    return QFontMetrics(ListingFont(font), &m_device).horizontalAdvance(ToQt(text));
}

void QPainterPrintDevice::StartPage()
{
    if (m_pagesStarted++ > 0)
        m_device.newPage();
}

void QPainterPrintDevice::DrawText(const PrintFont& font, std::int32_t x, std::int32_t y, std::string_view text,
                                   std::span<const std::int32_t> tabStops)
{
    const QFont qfont = ListingFont(font);
    const QFontMetrics metrics(qfont, &m_device);
    Painter().save();
    Painter().setFont(qfont);
    Painter().setPen(Qt::black);
    int penX = x;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t tab = std::min(text.find('\t', start), text.size());
        const QString piece = ToQt(text.substr(start, tab - start));
        Painter().drawText(penX, y + metrics.ascent(), piece);
        penX += metrics.horizontalAdvance(piece);
        if (tab == text.size())
            break;
        penX = NextTabPosition(penX, metrics.horizontalAdvance(QLatin1Char(' ')), tabStops);
        start = tab + 1;
    }
    Painter().restore();
}

void QPainterPrintDevice::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                   std::int32_t penWidth)
{
    Painter().save();
    Painter().setPen(QPen(Qt::black, penWidth));
    Painter().drawLine(x1, y1, x2, y2);
    Painter().restore();
}

void QPainterPrintDevice::DrawImage(const PrintRect& target, const PrintImage& image)
{
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < std::size_t(image.width) * image.height)
        return;
    // A copy: a preview records the drawing and paints it after the caller's pixels are gone.
    const QImage picture = QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                                  image.width * 4, QImage::Format_RGB32)
                               .copy();
    Painter().drawImage(QRect(target.left, target.top, target.Width(), target.Height()), picture);
}
