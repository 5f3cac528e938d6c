/*
 * Translates the Qt events of a scroll area into calls on a BlockCanvasInput and keeps no editing
 * state of its own. Mouse positions arrive in viewport coordinates, and only the left button is
 * passed on. Resize, leave and focus events go to the base class first, so the editor sees the
 * viewport as the scroll area left it.
 */
#include "views/graphic/BlockCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

BlockCanvas::BlockCanvas(BlockCanvasInput& input, QWidget* parent) : QAbstractScrollArea(parent), m_input(input)
{
    setFocusPolicy(Qt::StrongFocus);
    // A click lands on the viewport, but the key handlers are on the scroll area, so the focus is
    // led there.
    viewport()->setFocusProxy(this);
    viewport()->setMouseTracking(true);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        const bool horizontal = bar == horizontalScrollBar();
        // Qt emits actionTriggered after the slider position has moved but before the value
        // follows, so the position is the one the action asks for.
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, bar, horizontal](int action) { m_input.OnScrollAction(horizontal, action, bar->sliderPosition()); });
    }
}

void BlockCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    m_input.Paint(painter, event->region());
}

void BlockCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_input.OnSize(viewport()->width(), viewport()->height());
}

void BlockCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_input.OnLButtonDown(event->position().toPoint());
}

void BlockCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_input.OnLButtonUp(event->position().toPoint());
}

void BlockCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_input.OnLButtonDblClk(event->position().toPoint());
}

void BlockCanvas::mouseMoveEvent(QMouseEvent* event)
{
    m_input.OnMouseMove(event->position().toPoint());
}

void BlockCanvas::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    m_input.OnMouseLeave();
}

void BlockCanvas::keyPressEvent(QKeyEvent* event)
{
    if (!m_input.OnKeyPress(event->key(), event->modifiers(), event->text()))
        QAbstractScrollArea::keyPressEvent(event);
}

void BlockCanvas::keyReleaseEvent(QKeyEvent* event)
{
    // A held key produces repeated releases; only the real one counts as letting go.
    if (!event->isAutoRepeat())
        m_input.OnKeyUp(event->key());
}

void BlockCanvas::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    m_input.OnFocus(true);
}

void BlockCanvas::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_input.OnFocus(false);
}
