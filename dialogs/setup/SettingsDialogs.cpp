/*
 * Connects the settings dialogs to the two ways they are opened. RegisterSettingsDialogs hands the
 * launcher table one factory per kind, which runs when that launcher is used; CreateSettingsDialog
 * and RunSettingsDialog serve a separate enum directly, without the table. Transparent mode has a
 * factory of its own because it chooses between two dialogs by the launcher's arguments. A null
 * dialog means that there is nothing to open.
 */
#include "dialogs/setup/SettingsDialogs.h"

#include "dialogs/setup/CDiaDocumentHeader.h"
#include "dialogs/setup/CDiaPassword.h"
#include "dialogs/setup/CDiaSetupAlarm.h"
#include "dialogs/setup/CDiaSetupClock.h"
#include "dialogs/setup/CDiaSetupCountry.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "dialogs/setup/SignalDialogs.h"
#include "dialogs/setup/TerminalOptionsDialogs.h"
#include "dialogs/setup/TransparentModeDialogs.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "model/ProjectAccessors.h"

namespace {

// Relies on the launcher having chosen the mode and looked up the object. The plain dialog takes
// no arguments; the service dialog also needs the project's setup. An unknown mode or a missing
// setup gives null.
std::unique_ptr<QDialog> CreateTransparentModeDialog(const SetupDialogArguments& arguments)
{
    if (arguments.mode == kTranspModeDialog)
        return CDiaTranspMode::Create();
    DSetup* setup = GetProjectSetup();
    if (arguments.mode != kTranspModeServiceDialog || !setup)
        return nullptr;
    // The cast gives null when the object is null or of another type, and the dialog is then made
    // with a null service.
    return std::make_unique<CDiaSetupNetServiceTranspMode>(
        dynamic_cast<DSetupNetServiceTranspMode*>(arguments.object), setup->GetTranspCfg(), arguments.shared);
}

} // namespace

void RegisterSettingsDialogs()
{
    using Factory = std::unique_ptr<QDialog> (*)();
    // The Create functions return different pointer types, so each lambda converts its result to
    // the common one. Without captures the lambdas fit a plain function pointer.
    const std::pair<SetupDialog, Factory> plain[] = {
        {SetupDialog::Online, [] { return std::unique_ptr<QDialog>(CDiaSetupOnline::Create()); }},
        {SetupDialog::TerminalOptions, [] { return std::unique_ptr<QDialog>(CDiaSetupTerminal::Create()); }},
        {SetupDialog::AlarmSettings, [] { return std::unique_ptr<QDialog>(CDiaSetupAlarm::Create()); }},
        {SetupDialog::Printer, [] { return std::unique_ptr<QDialog>(CDiaSetupPrinter::Create()); }},
        {SetupDialog::Databuffer, [] { return std::unique_ptr<QDialog>(CDiaSetupBuffer::Create()); }},
        {SetupDialog::Password, [] { return std::unique_ptr<QDialog>(CDiaPassword::Create()); }},
        {SetupDialog::NoProtocol, [] { return std::unique_ptr<QDialog>(CDiaSetupNoProt::Create()); }},
        {SetupDialog::Modem, [] { return std::unique_ptr<QDialog>(CDlgSetupModem::Create()); }},
    };
    // The factory is copied into the stored lambda, which outlives this local table.
    for (const auto& [kind, factory] : plain)
        RegisterSetupDialog(kind, [factory = factory](const SetupDialogArguments&) { return factory(); });
    RegisterSetupDialog(SetupDialog::TransparentMode, &CreateTransparentModeDialog);
}

// The return after the switch answers a value outside the enumerators.
std::unique_ptr<QDialog> CreateSettingsDialog(SettingsDialog kind)
{
    switch (kind) {
    case SettingsDialog::DateTimeFormat: return CDiaSetupClock::Create();
    case SettingsDialog::Country: return CDiaSetupCountry::Create();
    case SettingsDialog::SystemSignals: return CDiaSetupSystemSignals::Create();
    case SettingsDialog::IndexRegisters: return CDiaSetupIndex::Create();
    case SettingsDialog::Disk: return CDiaSetupDisk::Create();
    }
    return nullptr;
}

std::unique_ptr<QDialog> CreateDocumentHeaderDialog(const std::string& documentPath)
{
    return CDiaDocumentHeader::Create(documentPath);
}

// A dialog that could not be made counts as cancelled, so callers see 0 for both. The dialog is
// destroyed on return.
int RunSettingsDialog(SettingsDialog kind)
{
    std::unique_ptr<QDialog> dialog = CreateSettingsDialog(kind);
    return dialog ? RunSetupDialog(*dialog) : 0;
}
