#pragma once

#include <functional>
#include <memory>

class DBase;
class IOFieldBinder;
class QDialog;

// The settings dialogs that commands, the peripherals tree, the transfer dialog and I/O fields open
// through one launcher each, so that a caller needs neither the dialog class nor its arguments.
enum class SetupDialog : int {
    ControllerPort, NetworkPort, PrinterPort, Online, TerminalOptions, ExpansionSlots, AlarmSettings,
    Printer, ComParam, ProjectSettings, IOBrowser, Databuffer, DocumentHeader, GraphEditor, GridSettings,
    Password, PortParam, PortSelection, NoProtocol, TransparentMode, Modem, JkeyProperties,
    Count
};

// What a launcher hands its dialog: a mode (port and slot dialogs), the object to edit (the
// expansion keyboard) or the I/O field binder that asked (the I/O browser).
struct SetupDialogArguments
{
    int mode = 0;
    DBase* object = nullptr;
    IOFieldBinder* binder = nullptr;
};

// Makes a launcher's dialog without parent; null when the arguments are refused (the launcher then
// opens nothing).
using SetupDialogFactory = std::function<std::unique_ptr<QDialog>(const SetupDialogArguments&)>;

// Each settings dialog registers its factory here; the previous one is handed back.
SetupDialogFactory RegisterSetupDialog(SetupDialog kind, SetupDialogFactory factory);
// Whether the kind has a dialog; a command whose launcher has none stays disabled.
bool HasSetupDialog(SetupDialog kind);

// Runs the dialog modally and answers 1 when it ended with OK, else 0.
int RunSetupDialog(QDialog& dialog);
// Builds the kind's dialog with the arguments, runs it and destroys it: 1 for OK, else 0 (also
// when the kind has no dialog or refused the arguments). The alarm settings launcher recounts the
// project's terminal memory after OK.
int RunSetupDialog(SetupDialog kind, const SetupDialogArguments& arguments = {});
