/*
 * Turns the Qt events of the scroll area's viewport into calls on one block diagram view.
 * Positions go over in viewport pixels and the Control key as a flag; the canvas decides nothing
 * about blocks or arrows itself. It holds only a reference to the view, which must exist as long
 * as events arrive.
 */
#pragma once

#include "blockmanager/CViewBlockDiagram.h"
#include "uikit/CAnisotropicScrollView.h"
#include "uikit/CDataTipCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

// The scroll view the diagram is drawn in; it hands its input and painting to the block manager.
class BlockDiagramCanvas final : public CAnisotropicScrollView
{
public:
    BlockDiagramCanvas(CViewBlockDiagram& view, QWidget* parent) : CAnisotropicScrollView(parent), m_view(view)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking, Qt reports moves only while a button is held.
        viewport()->setMouseTracking(true);
        // Qt no longer clears the background before a paint, so Paint has to cover the whole event
        // rectangle.
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(viewport());
        m_view.Paint(painter, event->rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint point = event->position().toPoint();
        if (event->button() == Qt::LeftButton)
            m_view.OnLButtonDown(point);
        else if (event->button() == Qt::RightButton)
            m_view.OnRButtonDown(point, event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_view.OnMouseMove(event->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view.OnLButtonUp(event->position().toPoint(), event->modifiers() & Qt::ControlModifier);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Qt has already delivered a press and a release for the first click, and another release
        // follows this event.
        if (event->button() == Qt::LeftButton)
            m_view.OnLButtonDblClk(event->position().toPoint());
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // The base class is not called, so its own key scrolling does not run.
        m_view.OnKeyDown(event->key(), event->modifiers() & Qt::ControlModifier);
    }
    bool viewportEvent(QEvent* event) override
    {
        // The tip sees the viewport's input first; a key hides it.
        m_view.m_tip->RelayEvent(viewport(), event);
        return CAnisotropicScrollView::viewportEvent(event);
    }

private:
    CViewBlockDiagram& m_view;
};
