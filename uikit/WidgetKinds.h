#pragma once

class QWidget;

// The Qt widgets that play the roles of the Win32 control classes the framework tests for.
// "edit": a line edit or a multi-line text edit.
bool IsEditControl(const QWidget* widget);
bool IsLineEdit(const QWidget* widget);
// "combobox".
bool IsComboControl(const QWidget* widget);
// "button": push buttons, check boxes and radio buttons.
bool IsButtonControl(const QWidget* widget);
bool IsReadOnlyEdit(const QWidget* widget);
// Selects the whole text of an edit, or of a combo box's edit part; other widgets are left alone.
void SelectAllText(QWidget* widget);
