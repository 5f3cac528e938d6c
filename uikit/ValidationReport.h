#pragma once

#include <string>

class QWidget;

// A failed validation as every editing window shows it: the pending field message under "Entry is
// not valid", followed by the caption of the failing control and the form it wants or the range the
// check named when known ("Entry is not valid: Time on (hh:mm as 2200)"), or "Undefined validation error." under
// "Validation error!"; then the focus goes back to focus (when given) with its text selected.
void ReportValidationFailure(QWidget* focus);

// The form a control's text must have, shown after its caption when its value is refused (ANSI,
// an example in words: "hh:mm as 2200"); empty removes it.
void SetFormatHint(QWidget& control, const std::string& hint);
std::string GetFormatHint(const QWidget& control);
// The range of the number a control's field refused last ("0 to 255"), shown after its caption
// when the control has no format hint; empty removes it. The report of the failure removes it too.
void NoteRefusedRange(QWidget& control, const std::string& range);
// The caption a user reads for a control, without mnemonic and closing colon (ANSI): its accessible
// name (for a control of a grid, named by its row and column), else its buddy label, else the label left of it on its row, else the label just above it, else the title of a
// frame it is alone in; its own text for a check box or radio button; empty when it has none.
std::string ControlCaption(const QWidget& control);
// The pending message extended by the control's caption and its format hint or refused range, and
// by the letters its filter refused when it was left blank by them.
std::string DescribeFailure(const std::string& message, const QWidget* control);
