#pragma once

#include <functional>
#include <memory>

class DBase;
class IOFieldBinder;
class QDialog;
class Terminal;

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
    // transparent mode shares its port with a TCP/IP connection, or the caller (the network
    // services) asks for its IP settings
    bool shared = false;
};

// The dialogs the transparent-mode launcher chooses between, handed to its factory as the mode:
// the plain one, or the network service's (with the service as object and the shared flag).
enum TransparentModeDialog : int { kNoTransparentModeDialog = 0, kTranspModeDialog = 1, kTranspModeServiceDialog = 2 };
// The choice for a model: the service's dialog when the port is shared or the model sets transparent
// mode up as a service; else the plain one on the "50" and "90" families, and none elsewhere.
TransparentModeDialog ChooseTransparentModeDialog(const Terminal& terminal, bool shared);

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
// project's terminal memory after OK; the transparent-mode launcher chooses its dialog for the
// current project and opens nothing where the model has none.
int RunSetupDialog(SetupDialog kind, const SetupDialogArguments& arguments = {});
