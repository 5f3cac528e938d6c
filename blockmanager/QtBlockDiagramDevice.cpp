#include "blockmanager/QtBlockDiagramDevice.h"

#include "uikit/QtText.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>

QFont BlockDiagramFont(const LogFont& font)
{
    QFont result(ToQt(font.faceName));
    // A negative height is the character height, a positive one the cell height; taken alike.
    result.setPixelSize(std::max(1, std::abs(font.height)));
    if (font.weight > 0)
        result.setWeight(QFont::Weight(std::clamp(font.weight, 1, 1000)));
    result.setItalic(font.italic != 0);
    result.setUnderline(font.underline != 0);
    result.setStrikeOut(font.strikeOut != 0);
    // Plain pixels: the diagram is drawn without antialiasing, texts included.
    result.setStyleStrategy(QFont::NoAntialias);
    return result;
}

BlockDiagramDevice::Metrics QtBlockDiagramDevice::SelectFont(const LogFont& font)
{
    m_font = BlockDiagramFont(font);
    const QFontMetrics metrics = m_device ? QFontMetrics(m_font, m_device) : QFontMetrics(m_font);
    return {metrics.height(), metrics.averageCharWidth()};
}

int QtBlockDiagramDevice::TextWidth(const std::string& text) const
{
    const QFontMetrics metrics = m_device ? QFontMetrics(m_font, m_device) : QFontMetrics(m_font);
    return metrics.horizontalAdvance(ToQt(text));
}
