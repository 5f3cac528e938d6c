/*
 * Connects the peripherals and network commands to their dialogs, each created anew when its
 * target runs. The int argument matters only to the two connection targets, which pass it on as
 * the connection to edit.
 */
#include "app/PeripheralTargets.h"

#include "app/DocumentCommands.h"
#include "dialogs/setup/CDiaSetupNetServices.h"
#include "dialogs/setup/CDiaSetupPeripherals.h"
#include "dialogs/setup/DIANetAccounts.h"
#include "dialogs/setup/PeripheralDialogs.h"

void RegisterPeripheralTargets()
{
    RegisterPeripheralDialogs();
    RegisterDocumentTarget(DocumentTarget::Peripherals, [](int) {
        CDiaSetupPeripherals dialog;
        return RunSetupDialog(dialog);
    });
    RegisterDocumentTarget(DocumentTarget::NetServices, [](int) {
        auto dialog = CDiaSetupNetServices::Create();
        // Create can return null, and the target then reports 0 without running a dialog.
        return dialog ? RunSetupDialog(*dialog) : 0;
    });
    RegisterDocumentTarget(DocumentTarget::NetAccounts, [](int) {
        auto dialog = DIANetAccounts::Create();
        return dialog ? RunSetupDialog(*dialog) : 0;
    });
    RegisterDocumentTarget(DocumentTarget::SerialConnection, [](int connection) {
        return RunConnectionDialog(ConnectionDialogKind::Serial, connection);
    });
    RegisterDocumentTarget(DocumentTarget::EthernetConnection, [](int connection) {
        return RunConnectionDialog(ConnectionDialogKind::Ethernet, connection);
    });
}
