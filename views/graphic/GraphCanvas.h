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

private:
    CViewGraph& m_view;
};
