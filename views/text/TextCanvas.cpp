/*
 * The Qt widget under the text view: it passes paint, size, mouse, key, focus and scroll events to
 * the CViewText it refers to and makes no editing decisions itself.
 */
#include "views/text/TextCanvas.h"

#include "views/text/CViewText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

TextCanvas::TextCanvas(CViewText& view) : m_view(view)
{
    setFocusPolicy(Qt::StrongFocus);
    // A click on the viewport gives the focus to the canvas, where the key events are handled.
    viewport()->setFocusProxy(this);
    // Moves without a pressed button are needed for the tool tip and the cursor shape.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        const bool horizontal = bar == horizontalScrollBar();
        connect(bar, &QScrollBar::actionTriggered, this, [this, bar, horizontal](int action) {
            // Qt sends this signal once the slider position is set but before the bar's value
            // follows, so the slider position is the one to pass.
            m_view.OnScrollAction(horizontal, action, bar->sliderPosition());
        });
    }
}

void TextCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    m_view.Paint(painter, event->region());
}

void TextCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's size leaves out the scroll bars.
    m_view.OnSize(viewport()->width(), viewport()->height());
}

void TextCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_view.OnLButtonDown(event->position().toPoint());
}

void TextCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_view.OnLButtonUp(event->position().toPoint());
}

void TextCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_view.OnLButtonDblClk(event->position().toPoint());
}

void TextCanvas::mouseMoveEvent(QMouseEvent* event)
{
    m_view.OnMouseMove(event->position().toPoint());
}

void TextCanvas::keyPressEvent(QKeyEvent* event)
{
    // The same rule as in CViewText::OnKeyPress: text is typed only if no key took it and Ctrl is
    // up.
    if (!m_view.OnKeyDown(event->key(), event->modifiers()) && !(event->modifiers() & Qt::ControlModifier))
        m_view.OnChar(event->text());
}

void TextCanvas::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    m_view.OnFocus(true);
}

void TextCanvas::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_view.OnFocus(false);
}
