#include "views/graphic/GraphCanvas.h"

#include "views/graphic/CViewGraph.h"

#include <QPaintEvent>
#include <QPainter>

GraphCanvas::GraphCanvas(CViewGraph& view) : QAbstractScrollArea(&view), m_view(view)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void GraphCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    m_view.Paint(painter, event->region());
}

void GraphCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_view.InvalidateView();
}
