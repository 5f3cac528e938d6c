#pragma once

#include <QAbstractScrollArea>

class CViewText;

// The scrolling window of a text block editor: its viewport shows the cells and hands paints,
// resizes, scroll-bar actions, the mouse and the keys to the view.
class TextCanvas final : public QAbstractScrollArea
{
public:
    explicit TextCanvas(CViewText& view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The engine scrolls; the scroll area only reports the scroll bars' actions.
    void scrollContentsBy(int, int) override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    CViewText& m_view;
};
