/*
 * Binds the language wizard and the setup dialog to their document targets; both run modally over
 * the active window, and the int argument is ignored.
 */
#include "app/MultiLanguageSetupTargets.h"

#include "app/DocumentCommands.h"
#include "dialogs/setup/CMultiLangSetup.h"
#include "dialogs/setup/MultiLangSheet.h"

#include <QApplication>

void RegisterMultiLanguageSetupTargets()
{
    RegisterDocumentTarget(DocumentTarget::MultiLanguageWizard, [](int) {
        MultiLangSheet sheet(true, QApplication::activeWindow());
        // Any other way of closing the wizard gives 0, whereas the dialog below always reports 1.
        return sheet.exec() == MultiLangSheet::kWizardFinish ? 1 : 0;
    });
    RegisterDocumentTarget(DocumentTarget::MultiLanguageSetup, [](int) {
        CMultiLangSetup dialog(QApplication::activeWindow());
        dialog.exec();
        return 1;
    });
}

void UnregisterMultiLanguageSetupTargets()
{
    RegisterDocumentTarget(DocumentTarget::MultiLanguageWizard, {});
    RegisterDocumentTarget(DocumentTarget::MultiLanguageSetup, {});
}
