#pragma once

#include <QPoint>
#include <QPointer>
#include <QTest>
#include <QWidget>

// A double click as the window system delivers it: a click, the second press, the double click and
// its release. QTest's double click alone leaves its button held for every later mouse event.
inline void MouseDoubleClick(QWidget* widget, QPoint at)
{
    QPointer<QWidget> target = widget;
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    if (target) {
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    } else {
        // What the double click opened closed the widget; the button is let go all the same.
        QWidget elsewhere;
        QTest::mouseRelease(&elsewhere, Qt::LeftButton, {}, at);
    }
}
