/*
 * Keeps a table with one factory per dialog kind and runs the dialogs through it. Registration
 * fills the table; RunSetupDialog looks up the factory, builds the dialog, runs it modally and
 * destroys it. For transparent mode the arguments are worked out from the current terminal and
 * project before the factory sees them. Opening nothing answers 0, just as Cancel does.
 */
#include "dialogs/setup/SetupLaunchers.h"

#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <QDialog>

#include <array>

namespace {

// The table is created on first use, so a registration cannot come before it exists. An empty
// function marks a kind without a dialog.
std::array<SetupDialogFactory, std::size_t(SetupDialog::Count)>& Factories()
{
    static std::array<SetupDialogFactory, std::size_t(SetupDialog::Count)> factories;
    return factories;
}

} // namespace

SetupDialogFactory RegisterSetupDialog(SetupDialog kind, SetupDialogFactory factory)
{
    // The old factory is moved out before its place is overwritten, so the caller can put it back
    // later.
    SetupDialogFactory previous = std::move(Factories()[std::size_t(kind)]);
    Factories()[std::size_t(kind)] = std::move(factory);
    return previous;
}

bool HasSetupDialog(SetupDialog kind)
{
    return bool(Factories()[std::size_t(kind)]);
}

int RunSetupDialog(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

TransparentModeDialog ChooseTransparentModeDialog(const Terminal& terminal, bool shared)
{
    if (shared || terminal.UsesTranspModeService())
        return kTranspModeServiceDialog;
    const std::string family = terminal.GetFamilyName();
    return family == "50" || family == "90" ? kTranspModeDialog : kNoTransparentModeDialog;
}

namespace {

// The transparent-mode launcher's arguments for the current project; mode 0 when it opens nothing.
// A caller that asks for the IP settings keeps them; the others get them when the port is shared.
SetupDialogArguments TransparentModeArguments(const SetupDialogArguments& given)
{
    // Starts from the defaults, so a mode or object given by the caller is ignored; only its
    // shared flag counts.
    SetupDialogArguments arguments;
    const Terminal* terminal = GetCurrentTerminal();
    DSetup* setup = GetProjectSetup();
    if (!terminal || !setup)
        return arguments;
    // The flag must be settled before the choice, since sharing alone forces the service's dialog:
    // with a shared port, mode becomes 2 even if the caller passed false.
    arguments.shared = given.shared || setup->GetPortSel().IsTranspPortSharedWithTcpIp();
    arguments.mode = ChooseTransparentModeDialog(*terminal, arguments.shared);
    if (arguments.mode == kTranspModeServiceDialog)
        arguments.object = setup->GetNetServices().FindService(kTypeNetServiceTransparentMode);
    return arguments;
}

} // namespace

int RunSetupDialog(SetupDialog kind, const SetupDialogArguments& given)
{
    const SetupDialogFactory& factory = Factories()[std::size_t(kind)];
    if (!factory)
        return 0;
    const SetupDialogArguments arguments = kind == SetupDialog::TransparentMode ? TransparentModeArguments(given) : given;
    if (kind == SetupDialog::TransparentMode && arguments.mode == kNoTransparentModeDialog)
        return 0;
    std::unique_ptr<QDialog> dialog = factory(arguments);
    if (!dialog || !RunSetupDialog(*dialog))
        return 0;
    // A cancelled dialog has already returned above, so the size is recounted only after OK.
    if (kind == SetupDialog::AlarmSettings)
        if (DProject* project = GetProject())
            project->RecalcSize();
    return 1;
}
