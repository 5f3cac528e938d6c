#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <string>

class QMdiArea;

// The banner of pre-release and internal builds: a large red line in the middle of the empty MDI
// area, redrawn to the area's size.
class MdiClientBanner final : public QObject
{
public:
    // Paints text behind the windows of area; an empty text paints nothing.
    MdiClientBanner(QMdiArea& area, const std::string& text);

    // "For internal use only" for an internal build, the version text when it contains "Beta", else
    // nothing.
    static std::string BannerText(const std::string& versionText, bool internalBuild);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Repaint();

    QMdiArea& m_area;
    // Kept apart from the area: events still reach the filter while the area is being destroyed,
    // when its own members may no longer be asked for.
    QWidget* m_viewport;
    QColor m_workspace;  // the area's own background colour
    QString m_text;
};
