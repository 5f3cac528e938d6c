#include "app/PeripheralTargets.h"

#include "app/DocumentCommands.h"
#include "dialogs/setup/CDiaSetupPeripherals.h"

void RegisterPeripheralTargets()
{
    RegisterDocumentTarget(DocumentTarget::Peripherals, [](int) {
        CDiaSetupPeripherals dialog;
        return RunSetupDialog(dialog);
    });
}
