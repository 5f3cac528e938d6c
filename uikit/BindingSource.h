#pragma once

#include "uikit/ControlBinding.h"

class DDataField;
class QWidget;

// A window that describes its editable fields as bindings numbered from 0. The walks below are
// the binding operations shared by dialogs, form views and property sheets.
class BindingSource
{
public:
    // Fills binding number index; false past the last.
    virtual bool GetBinding(int index, ControlBinding& binding) = 0;
    // Whether binding index shows a library text that another binding of the window shows too;
    // such a changed text is stored as a text of its own.
    virtual bool IsDuplicateName(int index, const ControlBinding& binding);

protected:
    ~BindingSource() = default;
};

// The first binding whose control, variable or field is the given one; false when none.
bool FindBindingByWnd(BindingSource& source, const QWidget* control, ControlBinding& binding);
bool FindBindingByVariable(BindingSource& source, const void* variable, ControlBinding& binding);
bool FindBindingByField(BindingSource& source, const DDataField* field, ControlBinding& binding);
// Puts the focus on the control bound to field, where a binding has one (field may be null).
void FocusBoundControl(BindingSource& source, const DDataField* field);

// After a binding was refused: a number outside its field's range notes the range on the control
// for the report and, when the field's own check left no message, says too small or too large.
void NoteRefusal(const ControlBinding& binding);

enum class DisabledControls { Skip, Test };
// False with the first invalid binding in binding; a binding whose control is disabled is skipped
// or tested as asked. A number refused for its field's range notes the range on its control for the
// report and, when the field's check left no message, the message says too small or too large.
bool AreBindingsValid(BindingSource& source, ControlBinding& binding, DisabledControls disabled);
// Text limits of the number variables, then each binding's enabling, filter and own limit.
void LimitTexts(BindingSource& source);
// Every field into its variable.
void LoadAll(BindingSource& source);
// Stores only the variables that differ from their fields (first finding them all, then storing),
// so untouched fields keep their exact stored form.
void StoreChanged(BindingSource& source);
// Stores every binding, sharing library texts.
void StoreAll(BindingSource& source);
