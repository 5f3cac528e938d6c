#pragma once

#include "render/DrawingSession.h"
#include "views/graphic/CViewGraph.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

// The window point of a terminal point in a graphic block editor.
inline QPoint EditorWindowPoint(CViewGraph& editor, int x, int y)
{
    const DrawingSession& session = editor.Session();
    return {session.TerminalToWindowX(x) + 1, session.TerminalToWindowY(y) + 1};
}

// A left-button drag over the editor between terminal points, with moves on the way.
inline void DragOnEditor(CViewGraph& editor, QPoint from, QPoint to)
{
    QWidget* canvas = editor.GetCanvas();
    const QPoint start = EditorWindowPoint(editor, from.x(), from.y());
    const QPoint end = EditorWindowPoint(editor, to.x(), to.y());
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = start + (end - start) * step / 4;
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, end);
    QCoreApplication::processEvents();
}
