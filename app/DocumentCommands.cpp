/*
 * Turns a constant table of menu and tool bar commands into handlers and update rules in the
 * document's command map. Each row names an action and a rule: Execute switches on the action when
 * the command runs, Update on the rule when its item is refreshed. Dialogs provided elsewhere are
 * reached through an array of runners indexed by DocumentTarget, the one piece of changeable state
 * kept here. A runner is looked up at each click or refresh, so it may be registered before or
 * after the map is filled.
 */
#include "app/DocumentCommands.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "blockmanager/CDiaGrahpEdit.h"
#include "core/StringTable.h"
#include "dialogs/setup/ControllerDriverChoice.h"
#include "drivers/DriverDll.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupSystemSignals.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "uikit/CommandRouting.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <array>
#include <utility>

namespace {

// Loaded by command 30167 when the driver's ShowHelp answers 0; the driver's name takes the place
// of %1.
constexpr unsigned kStringNoDriverHelp = 62500;

using enum CommandAction;
using enum UpdateRule;
using A = AdapterKind;
using D = DocumentTarget;
using S = SetupDialog;

// The array is built on the first call, so a target can be registered at any point of start-up.
// Count is the array's size and not a valid index: rows without a target keep it as their default,
// and only rows with the action Target may look one up.
std::array<DocumentTargetRunner, std::size_t(DocumentTarget::Count)>& Targets()
{
    static std::array<DocumentTargetRunner, std::size_t(DocumentTarget::Count)> targets;
    return targets;
}

// Null when the document has no project; callers must test the result before they use the model.
Terminal* ModelOf(COstWinDoc& document)
{
    return document.GetProject() ? document.GetProject()->GetTerminal() : nullptr;
}

// False without a project or model, so a true answer also proves that GetProject() and ModelOf()
// are not null. Several predicates below rely on this.
bool HasAdapter(COstWinDoc& document, AdapterKind kind)
{
    const Terminal* terminal = ModelOf(document);
    return terminal && terminal->HasAdapterKind(kind);
}

DriverDll* SlotDriver(COstWinDoc& document, int slot)
{
    return document.GetProject() ? document.GetProject()->GetSlotDriver(slot) : nullptr;
}

// The project's default controller number serves directly as the slot number: a default of 2
// fetches the driver of slot 2.
DriverDll* DefaultControllerDriver(COstWinDoc& document)
{
    DProject* project = document.GetProject();
    return project ? project->GetSlotDriver(int(project->GetDefaultController())) : nullptr;
}

// A current user language exists and the multi-language setup is enabled.
bool IsMultiLanguageEnabled(COstWinDoc& document)
{
    return document.GetProject() && document.GetProject()->IsMultiLanguageEnabled();
}

// The port selection's field of TCP/IP connection n, when the model offers it.
const DPortSel::PortField* ConnectionField(COstWinDoc& document, int connection)
{
    DProject* project = document.GetProject();
    auto* setup = project ? project->Get<DSetup>(DProject::kSetup) : nullptr;
    if (!setup)
        return nullptr;
    // The guard stands before the lookup so that it covers both GetFieldByRole and IsAvailable; it
    // has ended by the time a caller reads the field's port class.
    ScopedCurrentProject current(project);
    // Every number other than 1 falls to the second role, so callers pass only 1 or 2.
    const DPortSel::PortField* field =
        setup->GetPortSel().GetFieldByRole(connection == 1 ? DPortSel::kRoleTcpIp1 : DPortSel::kRoleTcpIp2);
    return field && field->IsAvailable() ? field : nullptr;
}

// A TCP/IP connection on a serial port has the serial connection's dialog, any other the Ethernet one.
DocumentTarget ConnectionTarget(const DPortSel::PortField& field)
{
    // Port classes 1 and 2 lead to the serial dialog; a class of 0 or 3, for example, leads to the
    // Ethernet one.
    const int portClass = field.GetPortClass();
    return portClass == 1 || portClass == 2 ? D::SerialConnection : D::EthernetConnection;
}

// Passes the connection number on as the runner's argument, so that one dialog can serve both
// connections. Without an available field nothing happens.
void OpenConnection(COstWinDoc& document, int connection)
{
    if (const DPortSel::PortField* field = ConnectionField(document, connection))
        RunDocumentTarget(ConnectionTarget(*field), connection);
}

// Makes the same choice of target as OpenConnection, so the item is on only when a click would
// find a dialog. The check is needed here because these rows have the action Handler, for which
// HasAction sees just the handler and not the target behind it.
void ConnectionRule(COstWinDoc& document, CCmdUI& ui, int connection)
{
    const DPortSel::PortField* field = ConnectionField(document, connection);
    ui.Enable(field && HasDocumentTarget(ConnectionTarget(*field)));
}

// A status pane the document keeps empty and off.
void EmptyPane(COstWinDoc&, CCmdUI& ui)
{
    // Rows with this predicate have no handler, and Update leaves such rows out of its last check,
    // so the pane has to be switched off here.
    ui.SetText({});
    ui.Enable(false);
}

// Fields left out of a row take the defaults of DocumentCommand: action Handler, rule Always, no
// hint. The named fields must keep the order of the struct's declaration. The lambdas may not
// capture anything, since they are stored as plain function pointers. A row with rule Predicate
// must set predicate, which Update calls without a test.
constexpr DocumentCommand kCommands[] = {
    // File menu.
    {.id = 30164, .action = Target, .target = D::OrlanIONaming, .rule = Predicate,
     .predicate = [](COstWinDoc& d, CCmdUI& ui) {
         // Without a project the controller is 0 and the driver null, so the item is off. A driver
         // that supports the naming is not enough: with default controller 4 the item stays off,
         // with 8 it is on.
         const unsigned controller = d.GetProject() ? d.GetProject()->GetDefaultController() : 0;
         DriverDll* driver = DefaultControllerDriver(d);
         ui.Enable(driver && driver->SupportsOrlanIONaming() &&
                   (controller == 1 || controller == 2 || controller == 8));
     }},
    {.id = 30058, .action = Launcher, .launcher = S::ProjectSettings, .palettes = true},
    {.id = 30060, .action = Launcher, .launcher = S::DocumentHeader, .palettes = true},
    {.id = 30064, .handler = [](COstWinDoc& d) { d.OnProjectTest(); }},
    {.id = 30285, .handler = [](COstWinDoc& d) { d.OnExportTransferFile(); }},
    // Edit menu.
    {.id = 30122, .action = Target, .target = D::IOChange, .hintAfterOk = kHintProjectChanged},
    {.id = 30184, .action = Target, .target = D::QLNPStationChange, .hintAfterOk = kHintProjectChanged},
    // View menu.
    {.id = 30020, .action = View, .argument = kViewBlockList},
    {.id = 30107, .action = View, .argument = kViewBlockDiagram},
    {.id = 30055, .action = View, .argument = kViewSymbolManager, .rule = Adapter, .adapter = A::Symbol},
    {.id = 30121, .action = View, .argument = kViewIOXReference, .rule = None},
    {.id = 30157, .action = View, .argument = kViewNameList},
    {.id = 30125,
     .handler =
         [](COstWinDoc& d) {
             // The switch is reversed from the project's own value, and the main object and the
             // frame are set to the result rather than reversed themselves, so all three agree
             // afterwards even if they differed before.
             DProject* project = d.GetProject();
             if (!project)
                 return;
             // The project keeps the switch; the main window's state is what new projects take.
             const bool shown = !project->m_showTerminalAround.GetValue();
             project->m_showTerminalAround.SetValue(shown);
             if (DMain* main = GetMain())
                 main->showTerminalAround = shown;
             if (CMainFrame* frame = GetMainFrame())
                 frame->m_showTerminalAround = shown ? 1 : 0;
             // Sent last, so that a view reading the switch in answer to the hint finds the new
             // value.
             UpdateActiveDocumentViews(nullptr, kHintShowTerminalChanged);
         },
     .rule = Predicate,
     .predicate =
         [](COstWinDoc& d, CCmdUI& ui) {
             // A model without a painter gives a disabled, unchecked item. The project can be used
             // in the check mark because a non-null terminal was reached through it.
             const Terminal* terminal = ModelOf(d);
             const bool offered = terminal && terminal->GetPainter();
             ui.Enable(offered);
             ui.SetCheck(offered && d.GetProject()->m_showTerminalAround.GetValue());
         }},
    {.id = 30152,
     .handler =
         [](COstWinDoc&) {
             // This option lives in the main window alone, not in the project, so it is the same
             // for every document.
             if (CMainFrame* frame = GetMainFrame())
                 frame->m_showToolTips = frame->m_showToolTips ? 0 : 1;
             UpdateActiveDocumentViews(nullptr, kHintToolTipOptionChanged);
         },
     .rule = Predicate,
     .predicate =
         [](COstWinDoc&, CCmdUI& ui) {
             // Sets only the check mark; Update then has nothing to switch off, as the row has a
             // handler.
             const CMainFrame* frame = GetMainFrame();
             ui.SetCheck(frame && frame->m_showToolTips);
         }},
    // Functions menu.
    {.id = 30013, .action = View, .argument = kViewFunctionKeys, .rule = Adapter, .adapter = A::Key},
    {.id = 30014, .action = View, .argument = kViewLed, .rule = Predicate,
     .predicate = [](COstWinDoc& d, CCmdUI& ui) { ui.Enable(ModelOf(d) && ModelOf(d)->GetLeds()); }},
    {.id = 30078, .action = View, .argument = kViewAlarmGroup, .rule = Adapter, .adapter = A::AlarmGroup},
    {.id = 30015, .action = View, .argument = kViewAlarm, .rule = Adapter, .adapter = A::Alarm},
    {.id = 30016, .action = View, .argument = kViewTimeChannel, .rule = Adapter, .adapter = A::TimeChannel},
    {.id = 30079, .action = Launcher, .launcher = S::Password, .rule = Adapter, .adapter = A::Password},
    {.id = 30094, .action = View, .argument = kViewTextLibrary, .rule = Adapter, .adapter = A::TextLibraryTable},
    {.id = 30172, .action = Target, .target = D::Macro, .rule = Predicate,
     .predicate =
         [](COstWinDoc& d, CCmdUI& ui) {
             // Both adapters are required; a model with only one of them leaves the command off.
             ui.Enable(HasAdapter(d, A::MacroEventContainer) && HasAdapter(d, A::MacroKey));
         }},
    {.id = 30174, .action = Target, .target = D::DataExchange, .rule = Adapter, .adapter = A::DDX},
    {.id = 30300, .handler = [](COstWinDoc&) { ConfigureControllerDriver(1); }, .rule = Predicate,
     .predicate = [](COstWinDoc& d, CCmdUI& ui) { ui.Enable(SlotDriver(d, 1) != nullptr); }},
    {.id = 30301, .handler = [](COstWinDoc&) { ConfigureControllerDriver(2); }, .rule = Predicate,
     .predicate = [](COstWinDoc& d, CCmdUI& ui) { ui.Enable(SlotDriver(d, 2) != nullptr); }},
    {.id = 30289, .action = View, .argument = kViewLoggers, .rule = Adapter, .adapter = A::Logger},
    // Setup menu.
    {.id = 30004, .action = Target, .target = D::SystemSignals, .rule = Adapter, .adapter = A::SetupSystemSignals},
    {.id = 30003, .action = Target, .target = D::IndexRegisters, .rule = Adapter, .adapter = A::SetupIndex},
    {.id = 30288,
     .handler =
         [](COstWinDoc&) {
             // The setup dialog follows only when the wizard answers nonzero; a cancelled or
             // unregistered wizard ends the command.
             if (RunDocumentTarget(D::MultiLanguageWizard))
                 RunDocumentTarget(D::MultiLanguageSetup);
         },
     .rule = Predicate,
     .predicate =
         [](COstWinDoc& d, CCmdUI& ui) {
             // The wizard needs room for another text table: with 9 tables the command is offered,
             // with 10 it is off. HasAdapter comes before the count because it proves that a
             // project exists.
             ui.Enable(HasDocumentTarget(D::MultiLanguageWizard) && HasAdapter(d, A::SetupMultiLanguage) &&
                       d.GetProject()->GetTextTableCount() < 10);
         }},
    {.id = 30211, .action = View, .argument = kViewLanguageLibrary, .rule = Predicate,
     .predicate = [](COstWinDoc& d, CCmdUI& ui) { ui.Enable(IsMultiLanguageEnabled(d)); }},
    {.id = 30251,
     .handler =
         [](COstWinDoc& d) {
             if (CMainFrame* frame = GetMainFrame())
                 frame->setFocus();
             // With multi-language already enabled the wizard is skipped and the setup opens at
             // once. Otherwise the wizard runs first, and the setup opens only if it answers
             // nonzero.
             if (IsMultiLanguageEnabled(d) || RunDocumentTarget(D::MultiLanguageWizard))
                 RunDocumentTarget(D::MultiLanguageSetup);
         },
     .rule = Predicate,
     .predicate =
         [](COstWinDoc& d, CCmdUI& ui) {
             // Both targets are checked because the handler may need either, and HasAction cannot
             // see into a handler.
             ui.Enable(HasDocumentTarget(D::MultiLanguageSetup) && HasDocumentTarget(D::MultiLanguageWizard) &&
                       HasAdapter(d, A::SetupMultiLanguage));
         }},
    {.id = 30212, .action = Target, .target = D::ExportTexts, .rule = Predicate,
     .predicate = [](COstWinDoc& d, CCmdUI& ui) { ui.Enable(IsMultiLanguageEnabled(d)); }},
    {.id = 30249, .action = Target, .target = D::ImportTexts, .rule = Predicate,
     .predicate = [](COstWinDoc& d, CCmdUI& ui) { ui.Enable(IsMultiLanguageEnabled(d)); }},
    {.id = 30254, .action = View, .argument = kViewLangXref, .rule = Predicate,
     .predicate = [](COstWinDoc& d, CCmdUI& ui) { ui.Enable(IsMultiLanguageEnabled(d)); }},
    {.id = 30011, .action = Target, .target = D::DateTimeFormat, .rule = Adapter, .adapter = A::SetupClock},
    {.id = 30000, .action = Launcher, .launcher = S::Online, .rule = Adapter, .adapter = A::SetupOnline},
    {.id = 30002, .action = Launcher, .launcher = S::TerminalOptions, .rule = Adapter, .adapter = A::SetupUI},
    {.id = 30005, .action = Launcher, .launcher = S::AlarmSettings, .rule = Adapter, .adapter = A::SetupAlarm},
    {.id = 30059, .action = Launcher, .launcher = S::Databuffer, .rule = Adapter, .adapter = A::SetupDataBuffert},
    {.id = 30073, .action = Target, .target = D::Disk, .rule = Adapter, .adapter = A::SetupDisk},
    {.id = 30161, .action = Target, .target = D::Peripherals},
    // The Network popup takes its state from the update of its first item.
    {.id = 30180, .action = Target, .target = D::NetServices, .rule = Predicate,
     .predicate =
         [](COstWinDoc& d, CCmdUI& ui) {
             // The popup and its first item share this id, so the predicate must tell them apart.
             // The popup is on when at least one of three adapters is there, which keeps the
             // accounts reachable in a model without net services.
             if (ui.IsPopup()) {
                 ui.EnablePopup(HasAdapter(d, A::SetupNetService) || HasAdapter(d, A::SetupNetConnection) ||
                                HasAdapter(d, A::SetupNetAccount));
                 // Leaving here keeps the narrower rule of the first item from being applied to
                 // the whole popup.
                 return;
             }
             ui.Enable(HasAdapter(d, A::SetupNetService));
         }},
    {.id = 30181, .action = Target, .target = D::NetAccounts, .rule = Adapter, .adapter = A::SetupNetAccount},
    {.id = 30126, .handler = [](COstWinDoc& d) { OpenConnection(d, 1); }, .rule = Predicate,
     .predicate = [](COstWinDoc& d, CCmdUI& ui) { ConnectionRule(d, ui, 1); }},
    {.id = 30127, .handler = [](COstWinDoc& d) { OpenConnection(d, 2); }, .rule = Predicate,
     .predicate = [](COstWinDoc& d, CCmdUI& ui) { ConnectionRule(d, ui, 2); }},
    {.id = 30173, .action = Target, .target = D::Recipe, .rule = Predicate,
     .predicate =
         [](COstWinDoc& d, CCmdUI& ui) {
             // The setup object is tested before its signals are read, so a document without a
             // project or setup gets a disabled item.
             DProject* project = d.GetProject();
             auto* setup = project ? project->Get<DSetup>(DProject::kSetup) : nullptr;
             ScopedCurrentProject current(project);
             ui.Enable(setup && setup->GetSystemSignals().m_ioRecipeCtrl.IsAvailable());
         }},
    // Transfer and Help menus.
    {.id = 30051, .handler = [](COstWinDoc& d) { d.OnTransferProject(); }, .rule = Predicate,
     .predicate = [](COstWinDoc&, CCmdUI& ui) { ui.Enable(GetProject() != nullptr); }},
    {.id = 30054, .action = Launcher, .launcher = S::ComParam, .palettes = true},
    {.id = 30167,
     .handler =
         [](COstWinDoc& d) {
             // A driver without help answers 0: the user is told so rather than left without a word.
             if (DriverDll* driver = DefaultControllerDriver(d); driver && driver->ShowHelp(3, 0) == 0)
                 ShowMessage(TextNaming(LoadResString(kStringNoDriverHelp), "%1", AnsiToUtf16(driver->GetName())),
                             {}, MessageIcon::Information);
         },
     .rule = Predicate,
     .predicate = [](COstWinDoc& d, CCmdUI& ui) { ui.Enable(DefaultControllerDriver(d) != nullptr); }},
    {.id = 30069, .action = Launcher, .launcher = S::GraphEditor},
    // Object menu of the graphic block editor.
    {.id = 30150, .action = Target, .target = D::GroupTemplates, .rule = Predicate,
     .predicate =
         [](COstWinDoc&, CCmdUI& ui) {
             // Depends on the window in front and not on the document: the command is on only
             // while the active child frame shows a graphic block.
             const COstMdiChildWnd* frame = GetActiveChildFrame();
             ui.Enable(frame && frame->GetViewKind() == kViewGraphicBlock);
         }},
    // Commands of tool bars, the peripherals tree and the country menu.
    // As the country settings submenu: off in a project of two or more languages.
    {.id = 30001, .action = Target, .target = D::Country, .rule = Predicate,
     .predicate =
         [](COstWinDoc& d, CCmdUI& ui) {
             // Two separate conditions: the model must have the country adapter, and the project
             // must hold fewer than two text tables.
             ui.Enable(HasAdapter(d, A::SetupCountry) && OffersCountrySettings(d.GetProject()));
         }},
    {.id = 30006, .action = Launcher, .launcher = S::ControllerPort, .rule = Adapter, .adapter = A::PLCPort},
    {.id = 30007, .action = Launcher, .launcher = S::PrinterPort, .rule = Adapter, .adapter = A::PTNPort},
    {.id = 30008, .action = Launcher, .launcher = S::Printer, .rule = Adapter, .adapter = A::SetupPrinter},
    // The station network port belongs to the earlier model generations only.
    {.id = 30009, .action = Launcher, .launcher = S::NetworkPort, .rule = Predicate,
     .predicate =
         [](COstWinDoc& d, CCmdUI& ui) { ui.Enable(HasAdapter(d, A::NetPort) && !ModelOf(d)->IsLaterGeneration()); }},
    {.id = 30017, .handler = [](COstWinDoc&) { RunBitmapEditor(); }, .rule = None},
    {.id = 30018, .action = Launcher, .launcher = S::NoProtocol, .rule = Adapter, .adapter = A::SetupNoProt},
    {.id = 30019, .action = Target, .target = D::BlockHeader, .rule = Predicate,
     .predicate = [](COstWinDoc&, CCmdUI& ui) { ui.Enable(GetActiveFrameBlock() != nullptr); }},
    {.id = 30087, .action = Launcher, .launcher = S::ExpansionSlots, .rule = Adapter,
     .adapter = A::SetupExpansionPorts},
    {.id = 30155, .action = Launcher, .launcher = S::Modem, .rule = Adapter, .adapter = A::SetupModem},
    {.id = 30156, .handler = [](COstWinDoc&) { ConfigureControllerDriver(1); }, .rule = Predicate,
     .predicate = [](COstWinDoc& d, CCmdUI& ui) { ui.Enable(DefaultControllerDriver(d) != nullptr); }},
    {.id = 30158, .action = Launcher, .launcher = S::PortParam, .argument = 1},
    {.id = 30159, .action = Launcher, .launcher = S::PortParam, .argument = 2},
    {.id = 30160, .action = Launcher, .launcher = S::PortSelection},
    {.id = 30302, .handler = [](COstWinDoc&) { ConfigureControllerDriver(8); }, .rule = Predicate,
     .predicate = [](COstWinDoc& d, CCmdUI& ui) { ui.Enable(SlotDriver(d, 8) != nullptr); }},
    // Status panes: the document shows no text in them. No tag server can be connected in this
    // program, so the tag-server pane stays off.
    {.id = 30186, .rule = Predicate,
     .predicate = &EmptyPane},
    {.id = 30187, .rule = Predicate,
     .predicate = &EmptyPane},
    {.id = 30189, .rule = Predicate,
     .predicate = &EmptyPane},
};

// Whether the row's action has something to run.
bool HasAction(const DocumentCommand& row)
{
    // The cases match those of Execute; a new action has to be added to both, or its commands stay
    // off.
    switch (row.action) {
    case Launcher: return HasSetupDialog(row.launcher);
    case View: return HasViewClass(row.argument);
    case Target: return HasDocumentTarget(row.target);
    case Handler: return row.handler != nullptr;
    }
    // Reached only by a value outside the four actions.
    return false;
}

// Runs the row's action between hiding and restoring the palettes, then tells the views if a hint
// is due. The row must have something to run: AddDocumentCommands gives no handler to a row that
// lacks one.
void Execute(const DocumentCommand& row, COstWinDoc& document)
{
    if (row.palettes)
        HideFloatingPalettes();
    // Stays 0 for Handler rows, whose functions return nothing. Their hintAfterOk would have no
    // effect, so a handler that changes something tells the views itself, as 30125 does.
    int ok = 0;
    switch (row.action) {
    case Launcher: ok = RunSetupDialog(row.launcher, {row.argument}); break;
    case View:
        // The function keys view has an opener of its own; the other kinds go through the general
        // one.
        ok = row.argument == kViewFunctionKeys ? OpenFunctionKeysView() : OpenOrActivateView(row.argument);
        break;
    case Target: ok = RunDocumentTarget(row.target, row.argument); break;
    case Handler: row.handler(document); break;
    }
    // The palettes come back whatever the dialog answered, and before the views are updated.
    if (row.palettes)
        RestoreFloatingPalettes();
    // Zero means both a cancelled dialog and no hint wanted. The I/O change runner answers 0 at
    // every end, so its row sends no hint from here and the dialog informs the views.
    if (ok && row.hintAfterOk)
        UpdateActiveDocumentViews(nullptr, row.hintAfterOk);
}

// Applies the row's rule first and then a check that can only switch off. If the model has the
// system signals adapter but no runner is registered, 30004 is first enabled and then disabled.
// Popups skip the check, because their state does not depend on one command, and so do the status
// panes, which have no handler.
void Update(const DocumentCommand& row, COstWinDoc& document, CCmdUI& ui)
{
    // Always and None behave alike: the item keeps the state it came with until the last check.
    switch (row.rule) {
    case Always:
    case None: break;
    case Adapter: ui.Enable(HasAdapter(document, row.adapter)); break;
    case Predicate: row.predicate(document, ui); break;
    }
    // A command whose dialog or view is not in the program stays off.
    if (!ui.IsPopup() && (row.action != Handler || row.handler) && !HasAction(row))
        ui.Enable(false);
}

} // namespace

bool OffersCountrySettings(DProject* project)
{
    // A project without a language tool is refused as well. Zero or one text table gives true, two
    // give false.
    return project && project->GetLangTool() && project->BuiltTextIndex().GetTextTableCount() < 2;
}

DocumentTargetRunner RegisterDocumentTarget(DocumentTarget target, DocumentTargetRunner runner)
{
    // An empty runner unregisters the target. The old runner is returned, so a caller can put it
    // back later.
    return std::exchange(Targets()[std::size_t(target)], std::move(runner));
}

bool HasDocumentTarget(DocumentTarget target)
{
    return bool(Targets()[std::size_t(target)]);
}

int RunDocumentTarget(DocumentTarget target, int argument)
{
    // The runner is called through a reference to its slot and not from a copy, so it must not
    // register or clear its own target while it runs.
    const DocumentTargetRunner& runner = Targets()[std::size_t(target)];
    return runner ? runner(argument) : 0;
}

std::span<const DocumentCommand> DocumentCommandTable()
{
    // The table has static storage, so the span and references to its rows stay valid for the
    // whole run of the program.
    return kCommands;
}

void AddDocumentCommands(CommandMap<COstWinDoc>& map)
{
    // The loop variable is a reference to the table's row, so the lambdas below hold the row
    // itself and stay valid after the loop.
    for (const DocumentCommand& row : kCommands) {
        CommandMap<COstWinDoc>::Handler handler;
        // Stays empty for the status panes, which can be updated but not clicked.
        if (row.action != Handler || row.handler)
            handler = [&row](COstWinDoc& document) { Execute(row, document); };
        // The update function is added for every row, including those with rule None, so a command
        // without a view class or runner is switched off there too.
        map.Add(row.id, std::move(handler),
                [&row](COstWinDoc& document, CCmdUI& ui) { Update(row, document, ui); });
    }
}
