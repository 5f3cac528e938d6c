#include "app/MultiLanguageSetupTargets.h"

#include "app/DocumentCommands.h"
#include "dialogs/setup/CMultiLangSetup.h"

#include <QApplication>

void RegisterMultiLanguageSetupTargets()
{
    RegisterDocumentTarget(DocumentTarget::MultiLanguageSetup, [](int) {
        CMultiLangSetup dialog(QApplication::activeWindow());
        dialog.exec();
        return 1;
    });
}

void UnregisterMultiLanguageSetupTargets()
{
    RegisterDocumentTarget(DocumentTarget::MultiLanguageSetup, {});
}
