#pragma once

#include <QAbstractScrollArea>

class CViewGraph;

// The scrolling window of a graphic block editor: its viewport shows the block and hands paints,
// resizes, scroll-bar actions, the mouse and the keys to the view.
class GraphCanvas final : public QAbstractScrollArea
{
public:
    explicit GraphCanvas(CViewGraph& view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The engine scrolls; the scroll area only reports the scroll bars' actions.
    void scrollContentsBy(int, int) override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    CViewGraph& m_view;
};
