/*
 * Gives the port launchers their factories and installs the hooks for the color scheme and for
 * network services opened from lists. No dialog is built here: the lambdas run later, when
 * something is opened. Until this has run, those launchers open nothing.
 */
#include "dialogs/setup/SetupDialogs.h"

#include "dialogs/items/EditProjectObject.h"
#include "dialogs/setup/CDiaColorScheme.h"
#include "dialogs/setup/CDiaSetupPort.h"
#include "dialogs/setup/CDiaSetupPortParam.h"
#include "dialogs/setup/CDiaSetupPortSelection.h"
#include "dialogs/setup/NetServiceDialogs.h"
#include "dialogs/setup/SetupLaunchers.h"

void RegisterSetupDialogs()
{
    // The three serial ports, each launcher with its fixed mode.
    constexpr std::pair<SetupDialog, int> kPorts[] = {{SetupDialog::ControllerPort, CDiaSetupPort::kControllerPort},
                                                      {SetupDialog::NetworkPort, CDiaSetupPort::kNetworkPort},
                                                      {SetupDialog::PrinterPort, CDiaSetupPort::kPrinterPort}};
    // One dialog class serves all three ports. Each lambda keeps its own copy of the mode.
    for (const auto& [kind, mode] : kPorts)
        RegisterSetupDialog(kind, [mode = mode](const SetupDialogArguments&) { return CDiaSetupPort::Create(mode); });
    // Unlike the ports above, the mode comes from the caller at each launch.
    RegisterSetupDialog(SetupDialog::PortParam, [](const SetupDialogArguments& arguments) {
        return CDiaSetupPortParam::Create(arguments.mode);
    });
    RegisterSetupDialog(SetupDialog::PortSelection,
                        [](const SetupDialogArguments&) { return CDiaSetupPortSelection::Create(); });
    RegisterColorSchemeDialogRunner();
    // The lists that open any project object (test list, cross references) open a QLNP service in
    // its own dialog.
    GetProjectObjectOpeners().netService = [](DBase& object) {
        // An object of another type, or a service without a dialog, is silently passed over.
        if (auto* service = dynamic_cast<DSetupNetService*>(&object))
            if (auto dialog = MakeNetServiceDialog(*service))
                RunSetupDialog(*dialog);
    };
}
