/*
 * Paints a red text into the background of the MDI area and repaints it whenever the viewport
 * changes size. The workspace colour is read at construction, before the first picture replaces
 * the background it comes from. The area is the parent object and so deletes the banner.
 */
#include "app/MdiClientBanner.h"

#include "uikit/QtText.h"

#include <QEvent>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

MdiClientBanner::MdiClientBanner(QMdiArea& area, const std::string& text)
    : QObject(&area), m_area(area), m_viewport(area.viewport()), m_workspace(area.background().color()), m_text(ToQt(text))
{
    // Without a text no filter is installed and the background stays as it was.
    if (m_text.isEmpty())
        return;
    m_viewport->installEventFilter(this);
    Repaint();
}

std::string MdiClientBanner::BannerText(const std::string& versionText, bool internalBuild)
{
    // An internal build wins over a beta version text.
    if (internalBuild)
        return "For internal use only";
    return versionText.find("Beta") != std::string::npos ? versionText : std::string();
}

bool MdiClientBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        Repaint();
    return QObject::eventFilter(watched, event);
}

// The area's background becomes a picture of its size: the workspace colour with the text centred
// horizontally, its bottom edge on the middle.
void MdiClientBanner::Repaint()
{
    const QSize size = m_viewport->size();
    if (size.isEmpty())
        return;
    QPixmap picture(size);
    picture.fill(m_workspace);
    QPainter painter(&picture);
    QFont font(QStringLiteral("Arial"));
    // A height of 600 gives 100 pixels; below 6 the division gives 0, which is no valid font size.
    font.setPixelSize(std::max(1, size.height() / 6));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(QColor(255, 0, 0));
    const int width = painter.fontMetrics().horizontalAdvance(m_text);
    const int descent = painter.fontMetrics().descent();
    // The text is placed by its baseline, so the descent is subtracted to bring the bottom edge to
    // the middle.
    painter.drawText(size.width() / 2 - width / 2, size.height() / 2 - descent, m_text);
    painter.end();
    m_area.setBackground(picture);
}
