/*
 * Answers from Qt's input state, but only once a QGuiApplication exists.
 */
#include "platform/KeyboardState.h"

#include <QGuiApplication>

namespace {

bool ModifierDown(Qt::KeyboardModifier modifier)
{
    // The cast gives null without an application and with a plain QCoreApplication alike, so the
    // query never runs without a GUI.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
}

} // namespace

bool IsLeftButtonDown()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

bool IsShiftDown() { return ModifierDown(Qt::ShiftModifier); }
bool IsAltDown() { return ModifierDown(Qt::AltModifier); }
bool IsCtrlDown() { return ModifierDown(Qt::ControlModifier); }
