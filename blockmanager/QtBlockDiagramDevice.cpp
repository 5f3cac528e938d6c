/*
 * Turns the settings' fonts into Qt fonts and measures text with them. SelectFont keeps the font
 * that TextWidth measures with, so it has to run first.
 */
#include "blockmanager/QtBlockDiagramDevice.h"

#include "uikit/QtPainterSurface.h"
#include "uikit/QtText.h"

#include <QFontMetrics>


QFont BlockDiagramFont(const LogFont& font)
{
    QFont result = QFontOf(font);
    // Plain pixels: the diagram is drawn without antialiasing, texts included.
    result.setStyleStrategy(QFont::NoAntialias);
    return result;
}

BlockDiagramDevice::Metrics QtBlockDiagramDevice::SelectFont(const LogFont& font)
{
    m_font = BlockDiagramFont(font);
    // With a device Qt measures at that device's resolution; a null one leaves the font alone to
    // decide.
    const QFontMetrics metrics = m_device ? QFontMetrics(m_font, m_device) : QFontMetrics(m_font);
    return {metrics.height(), metrics.averageCharWidth()};
}

int QtBlockDiagramDevice::TextWidth(const std::string& text) const
{
    const QFontMetrics metrics = m_device ? QFontMetrics(m_font, m_device) : QFontMetrics(m_font);
    return metrics.horizontalAdvance(ToQt(text));
}
