/*
 * Turns Qt's paint, size, scroll, mouse, key and focus events into calls on the view it was given,
 * and keeps no editing state of its own. Button events go on for the left button only, while moves
 * arrive with no button held too, because mouse tracking is on. Positions are viewport pixels,
 * rounded to whole points. The text caret lives only as long as the focus: gaining it creates the
 * caret and losing it destroys it.
 */
#include "views/graphic/GraphCanvas.h"

#include "views/graphic/CViewGraph.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

GraphCanvas::GraphCanvas(CViewGraph& view) : QAbstractScrollArea(&view), m_view(view)
{
    setFrameShape(QFrame::NoFrame);
    // Qt no longer clears the viewport before a paint, so the view's Paint has to cover the whole
    // region it is given.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { m_view.OnScrollAction(true, action); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { m_view.OnScrollAction(false, action); });
}

void GraphCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    m_view.Paint(painter, event->region());
}

void GraphCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_view.OnSize(viewport()->width(), viewport()->height());
    m_view.InvalidateView();
}

void GraphCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_view.OnLButtonDown(event->position().toPoint());
}

void GraphCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_view.OnLButtonUp(event->position().toPoint());
}

void GraphCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_view.OnLButtonDblClk(event->position().toPoint());
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* event)
{
    m_view.OnMouseMove(event->position().toPoint());
}

void GraphCanvas::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    m_view.ShowPointerPosition(false);
}

void GraphCanvas::keyPressEvent(QKeyEvent* event)
{
    // One press can make both calls: its text goes to OnChar even when OnKeyDown handled the key,
    // unless Ctrl is down.
    const bool handled = m_view.OnKeyDown(event->key(), event->modifiers());
    if (!event->text().isEmpty() && !(event->modifiers() & Qt::ControlModifier))
        m_view.OnChar(event->text());
    if (!handled)
        QAbstractScrollArea::keyPressEvent(event);
}

void GraphCanvas::keyReleaseEvent(QKeyEvent* event)
{
    // A held key sends release events between its repeats; dropping them leaves one OnKeyUp, at
    // the real release.
    if (!event->isAutoRepeat())
        m_view.OnKeyUp(event->key());
}

void GraphCanvas::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    m_view.CreateTextCaret();
}

void GraphCanvas::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_view.DestroyTextCaret();
}

