#pragma once

#include "dialogs/setup/SetupLaunchers.h"
#include "terminals/AdapterKind.h"

#include <functional>
#include <span>

class CCmdUI;
class COstWinDoc;
class DProject;
template <class Target>
class CommandMap;

// The dialogs and tools the document's commands open that other parts of the program provide:
// each registers its target here; a command whose target is not registered stays disabled.
enum class DocumentTarget : int {
    OrlanIONaming, IOChange, QLNPStationChange, Macro, DataExchange, SystemSignals, IndexRegisters,
    MultiLanguageWizard, MultiLanguageSetup, ExportTexts, ImportTexts, DateTimeFormat, Disk, Peripherals,
    NetServices, NetAccounts, SerialConnection, EthernetConnection, Recipe, Country, BlockHeader,
    GroupTemplates,
    Count
};

// A target runs with the command's argument (a connection number, a controller) and answers 1 when
// its dialog ended with OK.
using DocumentTargetRunner = std::function<int(int argument)>;
// Registers a target; the previous runner is handed back.
DocumentTargetRunner RegisterDocumentTarget(DocumentTarget target, DocumentTargetRunner runner);
bool HasDocumentTarget(DocumentTarget target);
// 0 without a registered target.
int RunDocumentTarget(DocumentTarget target, int argument = 0);

// Whether the project's country settings (its character set and system language) may be changed:
// not in a project of two or more languages, whose languages each have a character set of their own.
bool OffersCountrySettings(DProject* project);

// What a command does.
enum class CommandAction {
    Launcher,  // runs a settings dialog through its launcher (launcher, argument the mode)
    View,      // opens or activates the view of kind argument
    Target,    // runs a registered target with argument
    Handler,   // runs handler
};

// When a command's item is enabled, besides its action having something to run.
enum class UpdateRule {
    Always,     // while a document is active
    None,       // no update handler: the framework enables the item
    Adapter,    // the current model has the adapter
    Predicate,  // predicate decides (and may check or name the item)
};

struct DocumentCommand
{
    int id = 0;
    CommandAction action = CommandAction::Handler;
    SetupDialog launcher = SetupDialog::Count;
    DocumentTarget target = DocumentTarget::Count;
    int argument = 0;
    void (*handler)(COstWinDoc&) = nullptr;
    bool palettes = false;  // runs with the floating palettes hidden
    UpdateRule rule = UpdateRule::Always;
    AdapterKind adapter = AdapterKind::SecurityLevel;
    void (*predicate)(COstWinDoc&, CCmdUI&) = nullptr;
    int hintAfterOk = 0;  // the views are told with this hint after the dialog's OK
};

// The document's commands, one row each.
std::span<const DocumentCommand> DocumentCommandTable();
// Adds every row to the document's command map.
void AddDocumentCommands(CommandMap<COstWinDoc>& map);
