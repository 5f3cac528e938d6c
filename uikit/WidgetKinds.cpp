/*
 * Sorts widgets into control roles by run-time type, so subclasses count as their base class and a
 * null pointer belongs to no role.
 */
#include "uikit/WidgetKinds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool IsLineEdit(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) != nullptr;
}

bool IsEditControl(const QWidget* widget)
{
    // QPlainTextEdit and QTextEdit do not derive from one another, so each needs its own test. An
    // editable combo box is not an edit here, although it contains a line edit.
    return IsLineEdit(widget) || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

bool IsComboControl(const QWidget* widget)
{
    return qobject_cast<const QComboBox*>(widget) != nullptr;
}

bool IsButtonControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) != nullptr;
}

bool IsReadOnlyEdit(const QWidget* widget)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->isReadOnly();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return edit->isReadOnly();
    if (auto* edit = qobject_cast<const QTextEdit*>(widget))
        return edit->isReadOnly();
    // False also covers null and widgets that are no edits, so it does not mean that text can be
    // typed.
    return false;
}

void SelectAllText(QWidget* widget)
{
    // QComboBox::lineEdit() is null unless the combo box is editable, hence the extra test in the
    // last branch.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        edit->selectAll();
    else if (auto* edit = qobject_cast<QTextEdit*>(widget))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}
