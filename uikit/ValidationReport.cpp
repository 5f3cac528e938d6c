#include "uikit/ValidationReport.h"

#include "core/StringTable.h"
#include "core/Validation.h"
#include "platform/UserInteraction.h"
#include "uikit/UikitStrings.h"
#include "uikit/WidgetKinds.h"

#include <QPointer>
#include <QWidget>

void ReportValidationFailure(QWidget* focus)
{
    QPointer<QWidget> remembered(focus);
    if (!ShowPendingMessage())
        ShowMessage(LoadResString(kStringUndefinedValidationError), LoadResString(kStringValidationError),
                    MessageIcon::Exclamation);
    if (remembered) {
        remembered->setFocus();
        SelectAllText(remembered);
    }
}
