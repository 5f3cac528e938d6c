/*
 * Translates Qt's paint, mouse and key events into calls on the symbol view, which does the
 * painting and editing. The widget holds nothing but a reference to the view, so the view must
 * outlive its use here.
 */
#pragma once

#include "blockmanager/CSymbolView.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWidget>

// The authored cursors: a cross-hair, a pencil and a pipette, each with its hot spot.
QCursor ToolCursor(int tool);

// The surface the image is painted on; it hands the mouse and the keys to the view.
class SymbolCanvas final : public QWidget
{
public:
    explicit SymbolCanvas(CSymbolView& view) : m_view(view)
    {
        // Without tracking Qt sends moves only while a button is held, and the cursor shape and
        // m_pointer would go stale.
        setMouseTracking(true);
        // Lets a click or Tab give the canvas the keyboard; the key handlers need that focus.
        setFocusPolicy(Qt::StrongFocus);
        // Qt no longer clears the background, so Paint has to cover the whole rectangle it is
        // given.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        m_view.Paint(painter, event->rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view.LeftButtonDown(event->position().toPoint(), event->modifiers() & Qt::ControlModifier);
        else if (event->button() == Qt::RightButton)
            m_view.RightButtonDown(event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view.LeftButtonUp(event->position().toPoint());
        else if (event->button() == Qt::RightButton)
            m_view.RightButtonUp();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view.LeftDoubleClick(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Stored first, because the cursor choice and the move call below read it.
        m_view.m_pointer = event->position().toPoint();
        setCursor(m_view.IsOnImage(m_view.m_pointer) ? ToolCursor(m_view.m_tool) : QCursor(Qt::ArrowCursor));
        m_view.MouseMove(m_view.m_pointer);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // A held space bar reaches the view once; its repeats are dropped here, while other keys
        // may repeat. Keys the view declines go on to QWidget.
        if (!event->isAutoRepeat() || event->key() != Qt::Key_Space)
            if (!m_view.KeyDown(event->key(), event->modifiers() & Qt::ControlModifier))
                QWidget::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (!event->isAutoRepeat())
            m_view.KeyUp(event->key());
    }

private:
    CSymbolView& m_view;
};
