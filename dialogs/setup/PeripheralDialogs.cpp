/*
 * Opens the dialogs for expansion slots, cards, TCP/IP connections and the expansion keyboard. Two
 * are registered as launchers that create a dialog from the arguments they are given; the rest are
 * run from here. For these, a Has function tells the caller beforehand whether the matching Run
 * function applies.
 */
#include "dialogs/setup/PeripheralDialogs.h"

#include "dialogs/setup/CDiaJkey.h"
#include "dialogs/setup/DIASetupTCPIPEthConn.h"
#include "dialogs/setup/DIASetupTCPIPSerConn.h"
#include "dialogs/setup/DiaJkeyProperties.h"
#include "dialogs/setup/DiaSetupExpansionPorts.h"
#include "dialogs/setup/ExpansionCardDialogs.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <QDialog>

void RegisterPeripheralDialogs()
{
    RegisterSetupDialog(SetupDialog::ExpansionSlots, [](const SetupDialogArguments& arguments) {
        return std::unique_ptr<QDialog>(DiaSetupExpansionPorts::Create(arguments.mode));
    });
    RegisterSetupDialog(SetupDialog::JkeyProperties, [](const SetupDialogArguments& arguments) {
        // The cast gives null for a null object as well as for one of another class, and no dialog
        // is created then.
        auto* keyboard = dynamic_cast<DJkey*>(arguments.object);
        return keyboard ? std::unique_ptr<QDialog>(std::make_unique<DiaJkeyProperties>(*keyboard)) : nullptr;
    });
}

bool HasCardDialog(int cardType)
{
    return cardType >= 2 && cardType <= 6;
}

void RunCardDialog(int slot, int cardType)
{
    DSetup* setup = GetProjectSetup();
    // Nothing opens without a project setup or when MakeCardDialog() returns no dialog.
    if (auto dialog = setup ? MakeCardDialog(setup->GetExpansionPorts(), setup->GetNetPort(), slot, cardType) : nullptr)
        RunSetupDialog(*dialog);
}

bool HasConnectionDialog(ConnectionDialogKind kind)
{
    return kind != ConnectionDialogKind::None;
}

int RunConnectionDialog(ConnectionDialogKind kind, int connection)
{
    if (kind == ConnectionDialogKind::Serial) {
        DIASetupTCPIPSerConn dialog(connection);
        return RunSetupDialog(dialog);
    }
    if (kind == ConnectionDialogKind::Ethernet) {
        DIASetupTCPIPEthConn dialog(connection);
        return RunSetupDialog(dialog);
    }
    // The kind None opens nothing and gives the same result as a dialog that was not confirmed.
    return 0;
}

bool HasKeyboardPicture()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->HasAdapterKind(AdapterKind::Jkey);
}

void RunKeyboardPicture(DJkey& keyboard)
{
    if (auto dialog = CDiaJkey::Create(keyboard))
        dialog->exec();
}
