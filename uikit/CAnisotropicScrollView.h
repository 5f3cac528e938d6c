#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QSize>

class QPainter;
class QPaintDevice;

// A view that draws in logical units of a fixed number per centimetre, shown at a zoom percentage.
// It keeps its own scroll range: a bar ranges over the logical units by which the drawing exceeds
// the window, so that its end can be scrolled into view at every zoom; a bar that is scrolled away
// from 0 stays until the user scrolls back.
class CAnisotropicScrollView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CAnisotropicScrollView(QWidget* parent = nullptr);

    // The derived view's unit; positive.
    void SetLogicalUnitsPerCm(int units) { m_unitsPerCm = units; }
    int GetLogicalUnitsPerCm() const { return m_unitsPerCm; }
    // Page steps are a tenth of the size, line steps a tenth of a page. UpdateScales comes next.
    void SetScrollSizes(QSize logical);
    void UpdateScales();
    void SetZoom(int percent, bool redraw);
    int GetZoom() const { return m_zoom; }
    QSize GetTotalDeviceSize() const { return {m_totalWidth, m_totalHeight}; }
    QPoint GetScrollPosition() const;
    void ScrollToPosition(int x, int y, bool doX, bool doY);
    // Logical units to the painter's device: the zoomed scale, and the scroll origin unless printing.
    void PrepareDC(QPainter& painter, const QPaintDevice* printer = nullptr) const;
    // Zoomed device pixels of one centimetre; at least 1.
    int ZoomedPixelsPerCm(bool vertical) const;

protected:
    // Pixels per centimetre of the screen (x, y); a screen without physical size counts as 96 dpi.
    virtual QSize ScreenPixelsPerCm() const;
    void UpdateScrollBars();
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int m_logicalWidth = 0;
    int m_logicalHeight = 0;
    int m_totalWidth = 0;
    int m_totalHeight = 0;
    bool m_updating = false;
    int m_pixelsPerCmX = 0;
    int m_pixelsPerCmY = 0;
    int m_unitsPerCm = 1;
    int m_zoom = 100;
};
