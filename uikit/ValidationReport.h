#pragma once

class QWidget;

// A failed validation as every editing window shows it: the pending field message under "Entry is
// not valid", or "Undefined validation error." under "Validation error!"; then the focus goes back
// to focus (when given) with its text selected.
void ReportValidationFailure(QWidget* focus);
