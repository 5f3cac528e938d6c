/*
 * Filters key presses by the first character of their text: ASCII digits, dots, characters below
 * 32 and keys without text reach QLineEdit.
 */
#include "dialogs/setup/CIPEdit.h"

#include <QKeyEvent>

void CIPEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).unicode() >= 32;
    // isDigit also accepts the digits of other scripts, hence the additional limit of 128. A
    // dropped key is accepted so that it doesn't travel on to the parent widget.
    if (typed && !(text.at(0).isDigit() && text.at(0).unicode() < 128) && text.at(0) != QLatin1Char('.')) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
