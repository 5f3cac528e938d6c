/*
 * Routes a project object to whatever edits it. EditProjectObject settles loggers first, replaces
 * a function part by its owner, and then searches in a fixed order: the blocks, the setup objects
 * that have a command, and last the types and containers in EditByKind. Matching is by pointer
 * identity, so the object must be the project's own instance and not a copy. Views, commands,
 * hints and dialogs go through the ProjectObjectEditing in force, which a test can replace; the
 * pending go-to records are written directly, even while a replacement is installed.
 */
#include "dialogs/items/EditProjectObject.h"

#include "core/DContainer.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/items/CLogger.h"
#include "editors/CDiaBlockHeader.h"
#include "model/DBlock.h"
#include "model/DCommPort.h"
#include "model/DKey.h"
#include "model/DKeyField.h"
#include "model/DLED.h"
#include "model/DLogger.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupIndex.h"
#include "model/DSetupModem.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DSetupNetServices.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "model/DSetupUI.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/FrameworkHost.h"
#include "uikit/PendingGoTo.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Returns a reference to the one slot, so the getter reads it and InstallProjectObjectEditing
// writes it through the same function. Null means that nothing is installed.
ProjectObjectEditing*& Installed()
{
    static ProjectObjectEditing* installed = nullptr;
    return installed;
}

// Where an object sits in a block.
enum class InBlock { Nothing, Header, LocalKey, KeyField, Object };

// The null test matters: callers pass GetPart results unchecked, and an object without a parent
// would otherwise count as a child of a part the project does not have.
bool IsChildOf(const DBase& object, const DBase* container)
{
    return container && object.GetParent() == container;
}

// The setup objects and the command whose dialog edits each.
std::vector<std::pair<const DBase*, int>> SetupCommands(const DProject& project)
{
    std::vector<std::pair<const DBase*, int>> commands;
    // Without a setup the list holds at most the passwords entry. The addresses serve only for
    // comparison with the object being opened.
    if (auto* setup = project.Get<DSetup>(DProject::kSetup)) {
        // The five card objects share command 30087, so opening any one of them leads to the same
        // dialog.
        DSetupExpansionPorts& cards = setup->GetExpansionPorts();
        commands = {{&setup->GetSystemSignals(), 30004}, {&setup->GetIndex(), 30003},
                    {&setup->GetClock(), 30011},         {&setup->GetCountry(), 30001},
                    {&setup->GetOnline(), 30000},        {&setup->GetAlarm(), 30005},
                    {&setup->GetUI(), 30002},            {&setup->GetNoProt(), 30018},
                    {&setup->GetPrinter(), 30008},       {&setup->GetDataBuffert(), 30059},
                    {&setup->GetDisk(), 30073},          {&setup->GetPLCPort(), 30006},
                    {&setup->GetPTNPort(), 30007},       {&setup->GetNetPort(), 30009},
                    {&cards.m_keyboardCard, 30087},      {&cards.m_ioCard, 30087},
                    {&cards.m_memoryCard, 30087},        {&cards.m_pbdp1, 30087},
                    {&cards.m_pbdp2, 30087},             {&setup->GetModem(), 30155}};
    }
    // Appended after the block above because the assignment there replaces the whole list; an
    // entry added earlier would be lost.
    if (const DBase* passwords = project.GetPart(DProject::kPasswords))
        commands.emplace_back(passwords, 30079);
    return commands;
}

// Finds the block that holds the object and how; Nothing when none does.
std::pair<DBlock*, InBlock> FindInBlocks(const DProject& project, const DBase& object)
{
    // The first block that holds the object wins, and within a block the tests run from the most
    // specific place to the general child list. A missing block list and an object outside all
    // blocks give the same answer, a null block with Nothing.
    auto* blocks = dynamic_cast<DContainer*>(project.GetPart(DProject::kBlockList));
    if (!blocks)
        return {nullptr, InBlock::Nothing};
    for (const auto& child : blocks->Children()) {
        auto* block = dynamic_cast<DBlock*>(child.get());
        if (!block)
            continue;
        if (block == &object)
            return {block, InBlock::Header};
        if (IsChildOf(object, block->GetKeyContainer()))
            return {block, InBlock::LocalKey};
        // Both sides are compared as DBase pointers. A block without a key field yields null here,
        // which cannot equal the address of an object.
        if (static_cast<const DBase*>(block->GetKeyField()) == &object)
            return {block, InBlock::KeyField};
        // Comes last, so a key or key field that is also among the appended children is still
        // reported as LocalKey or KeyField.
        std::vector<DBase*> objects;
        block->AppendChildrenTo(objects);
        if (std::find(objects.begin(), objects.end(), &object) != objects.end())
            return {block, InBlock::Object};
    }
    return {nullptr, InBlock::Nothing};
}

int KeyRow(const DBase& object)
{
    // Key numbers count from 1 and rows from 0: key 1 is row 0, key 8 is row 7. An object that is
    // not a DKey gives -1, no row.
    const auto* key = dynamic_cast<const DKey*>(&object);
    return key ? int(key->GetNumber()) - 1 : -1;
}

// Edits an object that a block holds; true when a dialog ran.
bool EditInBlock(ProjectObjectEditing& e, DBlock& block, InBlock place, DBase& object, bool openInEditor)
{
    // Works in two stages: first the block's editor or the properties dialog, depending on
    // openInEditor, then whatever the place of the object calls for. A block that is neither
    // graphic nor text skips the first stage, so a plain object in it opens nothing and the result
    // stays false.
    const bool editorBlock = block.IsGraphicBlock() || block.IsTextBlock();
    bool dialogRan = false;
    if (!openInEditor) {
        if (editorBlock) {
            e.EditProperties(object);
            dialogRan = true;
        }
    } else if (editorBlock) {
        // Opened before the place is looked at, so a key field or local key dialog comes up after
        // the block's editor.
        e.OpenView(block.IsGraphicBlock() ? kViewGraphicBlock : kViewTextBlock, int(block.GetNumber()));
    }
    if (place == InBlock::KeyField) {
        e.EditKeyField(object);
        // Set because the dialog was asked for, not because of its outcome: the call returns
        // nothing, and true is reported even when no opener is installed.
        dialogRan = true;
    } else if (place == InBlock::LocalKey) {
        // The row goes out twice, as the pending record and as the argument; both must come from
        // KeyRow so that they agree.
        SetPendingGoToRow(GoToList::LocalKeys, KeyRow(object));
        e.EditLocalKeys(block, KeyRow(object));
        dialogRan = true;
    } else if (openInEditor && place == InBlock::Object) {
        // Must follow the OpenView above, since a hint sent earlier could not reach an editor that
        // was not open yet.
        e.Notify(kHintGoToObject, &object);
    }
    return dialogRan;
}

// A list that goes to the object: the record, the view, and hint 12 where the list takes it.
void GoToInList(ProjectObjectEditing& e, GoToList list, int viewKind, DBase& object)
{
    // Recorded before OpenView so that the target is already in place while a new view is being
    // created; the hint afterwards also reaches a view that was open before.
    SetPendingGoToObject(list, &object);
    e.OpenView(viewKind, 0);
    e.Notify(kHintGoToObject, &object);
}

// The objects found neither in a block nor among the setup objects: by type and container.
void EditByKind(ProjectObjectEditing& e, const DProject& project, DBase& object)
{
    // The first matching branch wins, and the two text types are tested ahead of the containers.
    // An object that matches no branch opens nothing, yet EditProjectObject still answers 1 for
    // it.
    const std::uint32_t type = object.GetType();
    const DBase* parent = object.GetParent();
    const DBase* alarms = project.GetPart(DProject::kAlarms);
    auto* setup = project.Get<DSetup>(DProject::kSetup);
    if (type == kTypeTextLanguageLibraryText) {
        e.OpenView(kViewLanguageLibrary, 0);
    } else if (type == kTypeTextLibraryText) {
        // Only the view is opened for library texts; no record or hint tells it which text was
        // meant.
        e.OpenView(kViewTextLibrary, 0);
    } else if (IsChildOf(object, alarms) || (parent && IsChildOf(*parent, alarms))) {
        // Reached for a direct child of the alarms part and also for a child of such a child. The
        // parent is tested for null before it is dereferenced.
        GoToInList(e, GoToList::Alarms, kViewAlarm, object);
    } else if (IsChildOf(object, project.GetPart(DProject::kAlarmGroups))) {
        GoToInList(e, GoToList::AlarmGroups, kViewAlarmGroup, object);
    } else if (IsChildOf(object, project.GetPart(DProject::kTimeChannels))) {
        GoToInList(e, GoToList::TimeChannels, kViewTimeChannel, object);
    } else if (IsChildOf(object, project.GetPart(DProject::kKeys))) {
        // Global keys and LEDs are addressed by row instead of by object, and no hint follows the
        // opening of their views.
        SetPendingGoToRow(GoToList::GlobalKeys, KeyRow(object));
        e.OpenView(kViewFunctionKeys, 0);
    } else if (IsChildOf(object, project.GetPart(DProject::kLeds))) {
        const auto* led = dynamic_cast<const DLED*>(&object);
        // LED numbers count from 1 like key numbers, so LED 5 is row 4; -1 stands for an object
        // that is no DLED.
        SetPendingGoToRow(GoToList::Leds, led ? int(led->m_no.GetValue()) - 1 : -1);
        e.OpenView(kViewLed, 0);
    } else if (IsChildOf(object, project.GetPart(DProject::kSymbols))) {
        GoToInList(e, GoToList::Symbols, kViewSymbolManager, object);
    } else if (setup && (&object == setup->GetNetServices().FindService(kTypeNetServiceQLNPClnt) ||
                         &object == setup->GetNetServices().FindService(kTypeNetServiceQLNPSvr))) {
        // The service needs no null test: a service that was not found compares as null and cannot
        // equal the object. The setup itself must be tested first, in this and the later setup
        // branches, because it is dereferenced.
        e.EditNetService(object);
    } else if (setup && &object == static_cast<const DBase*>(setup->GetNetConnections().FindConnection(1))) {
        e.PostCommand(30126);
    } else if (setup && &object == static_cast<const DBase*>(setup->GetNetConnections().FindConnection(2))) {
        e.PostCommand(30127);
    } else if (&object == project.GetPart(DProject::kRecipeSignals)) {
        e.PostCommand(30173);
    } else if (setup && &object == static_cast<const DBase*>(&setup->GetPortSel())) {
        e.PostCommand(30161);
    } else if (IsChildOf(object, project.GetPart(DProject::kDataExchange))) {
        e.PostCommand(30174);
    } else if (setup && &object == static_cast<const DBase*>(&setup->GetMultiLanguage())) {
        e.PostCommand(30251);
    } else if (type == kTypeTextLibraryTable) {
        e.PostCommand(30211);
    }
}

} // namespace

bool ProjectObjectEditing::OpenView(int viewKind, int number)
{
    // The function keys view has its own opening function, which takes no number, so number is
    // ignored for this kind.
    if (viewKind == kViewFunctionKeys)
        return OpenFunctionKeysView();
    return OpenOrActivateView(viewKind, number);
}

void ProjectObjectEditing::PostCommand(int commandId)
{
    Host().PostFrameCommand(commandId);
}

void ProjectObjectEditing::Notify(int hint, DBase* object)
{
    UpdateActiveDocumentViews(nullptr, hint, object);
}

bool ProjectObjectEditing::HasView(int viewKind)
{
    return FindViewOfKind(viewKind) != nullptr;
}

void ProjectObjectEditing::EditBlockHeader(std::uint32_t number)
{
    ::EditBlockHeader(number);
}

void ProjectObjectEditing::EditProperties(DBase& object)
{
    object.EditProperties(0);
}

int ProjectObjectEditing::EditLogger(DLogger& logger)
{
    // The modal dialog blocks here until it is closed; everything but Accepted, including closing
    // the window, counts as 0.
    CLogger dialog(logger);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

void ProjectObjectEditing::EditLocalKeys(DBlock& block, int row)
{
    // Tested first because calling an empty std::function throws std::bad_function_call. The key
    // field and net service openers below are guarded in the same way.
    if (GetProjectObjectOpeners().localKeys)
        GetProjectObjectOpeners().localKeys(block, row);
}

void ProjectObjectEditing::EditKeyField(DBase& keyField)
{
    if (GetProjectObjectOpeners().keyField)
        GetProjectObjectOpeners().keyField(keyField);
}

void ProjectObjectEditing::EditNetService(DBase& service)
{
    if (GetProjectObjectOpeners().netService)
        GetProjectObjectOpeners().netService(service);
}

ProjectObjectOpeners& GetProjectObjectOpeners()
{
    // Built on first use, so a part that installs its opener during static initialisation already
    // finds the object constructed.
    static ProjectObjectOpeners openers;
    return openers;
}

ProjectObjectEditing& GetProjectObjectEditing()
{
    static ProjectObjectEditing programOwn;
    // Asked anew on each call, so an installation takes effect from the next object opened.
    return Installed() ? *Installed() : programOwn;
}

ProjectObjectEditing* InstallProjectObjectEditing(ProjectObjectEditing* editing)
{
    // The caller keeps the returned pointer and installs it again when done, which lets
    // installations nest. The installed object is not owned and must outlive its installation.
    return std::exchange(Installed(), editing);
}

int EditProjectObject(DBase* object, bool openInEditor)
{
    if (!object)
        return 0;
    ProjectObjectEditing& e = GetProjectObjectEditing();
    switch (object->GetType()) {
    case kTypeLoggerContainer:
        // A loggers view that did not open also answers 0, besides a null object and a cancelled
        // logger dialog.
        return e.OpenView(kViewLoggers, 0) ? 1 : 0;
    case kTypeLogger:
        if (openInEditor)
            e.OpenView(kViewLoggers, 0);
        // The cast relies on the type id alone. Returning from here skips the block search and the
        // change hint at the end.
        return e.EditLogger(static_cast<DLogger&>(*object));
    // The owner is two parents up: part, container, owner. If either parent is missing, the part
    // itself is looked up below.
    case kTypeEvent:
    case kTypeDigitalProperty:
    case kTypeAnalogProperty:
    case kTypeSizeFunc:
    case kTypeMoveFunc:
        // A part of an object's function container stands for the object that owns the container.
        if (DBase* container = object->GetParent(); container && container->GetParent())
            object = container->GetParent();
        break;
    default:
        break;
    }
    // Without a project nothing is searched or opened, but the hint below may still go out and the
    // answer is still 1.
    DProject* project = GetProject();
    bool dialogRan = false;
    if (project) {
        const auto [block, place] = FindInBlocks(*project, *object);
        if (place == InBlock::Header) {
            // The header is opened by block number and leaves dialogRan false, so the change hint
            // below still applies.
            e.EditBlockHeader(block->GetNumber());
        } else if (place != InBlock::Nothing) {
            dialogRan = EditInBlock(e, *block, place, *object, openInEditor);
        } else {
            const auto commands = SetupCommands(*project);
            const auto match = std::find_if(commands.begin(), commands.end(),
                                            [object](const auto& row) { return row.first == object; });
            if (match != commands.end())
                e.PostCommand(match->second);
            else
                EditByKind(e, *project, *object);
        }
    }
    // Sent only when EditInBlock reported no dialog and one of these two views exists. After the
    // switch above, object may be the owner and not the part that was passed in.
    if (!dialogRan && (e.HasView(kViewIOXReference) || e.HasView(kViewProjectTest)))
        e.Notify(kHintObjectChanged, object);
    return 1;
}
