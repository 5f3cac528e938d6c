// Reading a project back from the terminal, and comparing the terminal's project with the open one.

#include "project/DProject.h"

#include "core/BrandTexts.h"
#include "core/DFuncContainer.h"
#include "core/GlobalSwitches.h"
#include "core/ObjectTypeIds.h"
#include "core/ProgramVersion.h"
#include "core/StringTable.h"
#include "core/VerifyList.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DKeyField.h"
#include "model/DTextBlock.h"
#include "model/TBlockRules.h"
#include "model/DDriverConfig.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DJkey.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupModem.h"
#include "model/DSetupNetServices.h"
#include "model/DSetupOnline.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/LegacyDriverSubstitution.h"
#include "project/ProjectTransfer.h"
#include "project/TransferControl.h"
#include "terminals/Terminal.h"
#include "transfer/BaseIO.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr unsigned kIdsPortrait = 10352;
constexpr unsigned kIdsLandscape = 10353;
constexpr unsigned kIdsTerminalMismatch = 32650;  // the download's identity message
// Shown by AttachReceivedDynamics when two objects of a graphic block carry the same object id.
constexpr unsigned kIdsErrorReceivingDynamics = 32705;

// The receiver of a record code in the receiving project; null for none.
using Receiver = DBase* (*)(DProject&);
// Maps a received record code to the function that finds its reader in the receiving project.
struct ReceiverRow
{
    std::int32_t code;
    Receiver receiver;
};

// Makes one plain function per part, so that the table below can hold ordinary function pointers
// and stay constexpr.
template <DProject::Part part>
DBase* PartOf(DProject& project)
{
    return project.GetPart(part);
}

// The same for the objects inside the setup, with the getter as template argument. A project
// without a setup gives null, and the record is then passed over.
template <auto Getter>
DBase* SetupPartOf(DProject& project)
{
    auto* setup = project.Get<DSetup>(DProject::kSetup);
    return setup ? &(setup->*Getter)() : nullptr;
}

// ReceiveProjectRecords searches this table for codes its switch does not handle itself. Two codes
// may share a receiver, as the two setup codes and the two key codes do. A record with a new code
// is ignored until it has a row here.
constexpr ReceiverRow kReceivers[] = {
    {kCodeSetup, &PartOf<DProject::kSetup>},
    {kCodeSetupLater, &PartOf<DProject::kSetup>},
    {kCodeBlock, &PartOf<DProject::kBlockList>},
    {kCodeAlarm, &PartOf<DProject::kAlarms>},
    {kCodeTimeChannel, &PartOf<DProject::kTimeChannels>},
    {kCodeFunctionKey, &PartOf<DProject::kKeys>},
    {kCodeExtendedKey, &PartOf<DProject::kKeys>},
    {kCodeLed, &PartOf<DProject::kLeds>},
    {kCodeModem, &SetupPartOf<&DSetup::GetModem>},
    {kCodeDataBuffer, &SetupPartOf<&DSetup::GetDataBuffert>},
    {kCodeSymbol, &PartOf<DProject::kSymbols>},
    {kCodeAlarmGroup, &PartOf<DProject::kAlarmGroups>},
    {kCodePassword, &PartOf<DProject::kPasswords>},
    {kCodeTextLibrary, &PartOf<DProject::kTextLibrary>},
    {kCodeMacro, &PartOf<DProject::kMacros>},
    {kCodeRecipeSignals, &PartOf<DProject::kRecipeSignals>},
    {kCodeDataExchange, &PartOf<DProject::kDataExchange>},
    {kCodeNetConnection, &SetupPartOf<&DSetup::GetNetConnections>},
    {kCodeNetService, &SetupPartOf<&DSetup::GetNetServices>},
    {kCodeNetAccount, &SetupPartOf<&DSetup::GetNetAccounts>},
    {kCodeKeyboard, &SetupPartOf<&DSetup::GetJkeys>},
    {kCodeLogger, &PartOf<DProject::kLoggers>},
};

// Ends an unsuccessful receive: Stop sends EOT (37), a time-out gives 39, anything else 38.
void FailReceive(TransferMessage& message)
{
    if (message.GetAbortFlag()) {
        // The end is sent before the state changes to aborted, the same order as in
        // SendToTerminal.
        EndTransfer(message);
        message.SetState(kStateAborted);
    } else {
        message.SetState(message.GetLastResult() == kResultNoReply ? kStateTimeOut : kStateError);
    }
}

// Empties both directions of the link, so that leftover bytes are not read as the first answer of
// a new receive.
void PurgeLink(TransferMessage& message)
{
    if (BaseIO* link = message.GetLink()) {
        link->PurgeRx();
        link->PurgeTx();
    }
}

// Gives 0 for an empty slot and for a driver that cannot report its data, so callers can compare
// codes without a null check.
std::uint32_t DriverCode(DriverDll* driver)
{
    std::string name;
    std::uint32_t version = 0, code = 0;
    return driver && driver->GetDriverInfo(name, version, code) ? code : 0;
}

std::string OrientationText(bool portrait)
{
    return LoadResString(portrait ? kIdsPortrait : kIdsLandscape);
}

// The two "%s" of a message filled in order.
std::string FormatTwo(std::string text, const std::string& first, const std::string& second)
{
    std::size_t from = 0;
    for (const std::string* value : {&first, &second}) {
        const auto at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, *value);
        // The search goes on behind the inserted value, so a "%s" inside a terminal or model name
        // is not filled by mistake. With "%s/%s" and "AB" first, it resumes at position 2, at the
        // slash.
        from = at + value->size();
    }
    return text;
}

// Text blocks as the terminal sent them become rows again.
bool RebuildTextBlock(DProject& target, DTextBlock& block, TransferMessage& message)
{
    block.SortObjects();
    if (message.WaitAndPump() < 0)
        return false;
    // Called for its effect: the index of the target has to be built before its text is adjusted.
    target.BuiltTextIndex();
    if (target.IsMultiLanguageEnabled()) {
        block.ForgetObject(nullptr);
        block.AdjustAllText(1);
        block.ForgetObject(nullptr);
        block.SortObjects();
        block.ForgetObject(nullptr);
    } else if (block.GetBlockWidth() == 0) {
        block.InsertLineEnds();
    } else {
        block.AdjustAllText(1);
    }
    return message.WaitAndPump() >= 0;
}

// The test relies on the type ids from kTypeEvent to kTypeAnalogProperty being consecutive, both
// ends included; the size and move functions are named separately. A type added inside that range
// counts as dynamics without a change here.
bool IsDynamicsType(std::uint32_t type)
{
    return (type >= kTypeEvent && type <= kTypeAnalogProperty) || type == kTypeSizeFunc || type == kTypeMoveFunc;
}

} // namespace

// Takes the project's total size for the progress display. A record without a readable total keeps
// the expected size set earlier and is not treated as an error.
bool ReadProjectInformation(TransferMessage& message)
{
    message.SetState(kStateProjectInformation);
    std::uint32_t total = 0;
    if (message.GetULong(total))
        message.SetBytesExpected(total);
    // Four signed words follow that the project does not use.
    for (int i = 0; i < 4; ++i) {
        // The words are read one by one just to move past them in the record; their values are
        // dropped.
        std::int32_t word = 0;
        message.GetLong(word);
    }
    return true;
}

// Received dynamics lie in the graphic block as siblings of the objects they belong to. This takes
// them out of the block, then moves each run of them into the function container of the object
// with the same object id.
void AttachReceivedDynamics(DBlock& graphicBlock)
{
    std::vector<std::unique_ptr<DBase>> dynamics;
    DContainer::Position position;
    for (DBase* child = graphicBlock.GetFirst(position); child;) {
        // The position is saved and the loop moved on to the next child first, because DetachAt
        // takes the current entry out of the list being walked.
        DContainer::Position current = position;
        child = graphicBlock.GetNext(position);
        if (IsDynamicsType(graphicBlock.GetAt(current)->GetType()))
            dynamics.push_back(graphicBlock.DetachAt(current));
    }
    // Without dynamics there is nothing to hand out, and the check for duplicate ids is left out
    // too.
    if (dynamics.empty())
        return;
    std::vector<std::uint32_t> seen;
    for (const auto& child : graphicBlock.Children()) {
        const std::uint32_t id = child->GetObjectId().GetValue();
        // An id of 0 marks an object that has no dynamics to collect.
        if (id == 0)
            continue;
        // The first object with an id has already taken its dynamics, so a later one with the same
        // id is reported and gets none. The remaining objects are still handled.
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
            ShowMessage(LoadResString(kIdsErrorReceivingDynamics), {}, MessageIcon::Stop);
            continue;
        }
        seen.push_back(id);
        auto first = std::find_if(dynamics.begin(), dynamics.end(),
                                  [id](const auto& entry) { return entry && entry->GetObjectId().GetValue() == id; });
        // Takes the neighbours that share the id, in the order received. With dynamics of ids 5,
        // 5, 7 and an object 5, both first entries move and the loop stops at 7.
        for (auto it = first; it != dynamics.end() && *it && (*it)->GetObjectId().GetValue() == id; ++it) {
            if (!child->GetFuncContainer())
                child->SetFuncContainer(std::make_unique<DFuncContainer>());
            child->GetFuncContainer()->AddTail(std::move(*it));
        }
        // Moved entries are null by now; removing them leaves valid pointers for the next object's
        // search. What is left at the end is destroyed with the vector.
        dynamics.erase(std::remove(dynamics.begin(), dynamics.end(), nullptr), dynamics.end());
    }
}

// Makes the given project current and then rebuilds the index of this one. The two may differ,
// since callers pass the project that was current when they started.
void DProject::BecomeCurrentAgain(DProject* previous)
{
    SetProject(previous);
    RebuildTextIndex();
}

// Sets the target up with this project's model and drivers, asks the terminal for its project and
// reads records until EOT, a failure or Stop. The open project supplies the model, the size and
// the driver kind, while the records go into the target. True means that state 33 was reached.
bool DProject::ReceiveProjectRecords(TransferMessage& message, const TransferOptions& options, DProject* target,
                                     bool compareOnly)
{
    if (message.GetState() >= kStateInitSend && message.GetState() <= kStateVerifying)
        return false;
    message.SetState(kStateInitSend);
    std::uint32_t modelId = 0;
    DriverSelection slot1, slot2;
    GetModelAndDriverInfo(modelId, slot1, 1);
    GetModelAndDriverInfo(modelId, slot2, 2);
    // A missing target is reported in the same way as one whose parts could not be created.
    if (!target || !target->CreateSubObjects(true)) {
        message.SetState(kStateMemoryAllocFailed);
        return false;
    }
    // The model has to be in place before the first record, because it decides which parts the
    // target keeps and how drivers are handled below.
    target->ChangeTerminal(modelId, slot1, slot2);
    target->PurgeUnsupported(true);

    Terminal* model = target->GetTerminal();
    if (model && model->SupportsDriverDownload()) {
        std::uint32_t count = 0;
        std::vector<TerminalDriver> drivers;
        const bool answered = QueryTerminalDrivers(message, count, drivers);
        for (std::size_t i = 0; i < drivers.size(); ++i) {
            // Slots count from 1, so drivers[0] belongs to slot 1.
            const int slot = int(i) + 1;
            if (DriverCode(target->GetSlotDriver(slot)) == drivers[i].code)
                continue;
            // If no driver with the terminal's code is found here, the slot keeps the driver taken
            // from the open project.
            if (std::unique_ptr<DriverDll> driver = FindDriverByCode(drivers[i].code))
                target->SetControllerDriver(std::move(driver), true, slot);
        }
        // A terminal that reports fewer than two drivers has slot 2 emptied. If the query failed,
        // the short list proves nothing and the slot is left alone.
        if (answered && drivers.size() < 2)
            target->SetControllerDriver(nullptr, true, 2);
    }

    // Groups the target was created with are removed, so that they do not mix with those the
    // terminal sends.
    if (auto* groups = target->Get<DContainer>(kAlarmGroups))
        groups->DeleteAll();
    if (auto* setup = target->Get<DSetup>(kSetup)) {
        // Accounts are deleted, but the services stay as objects and merely return to their
        // initial values.
        setup->GetNetAccounts().DeleteAll();
        for (const auto& service : setup->GetNetServices().Children())
            service->Initialize();
    }

    // A Stop left over from an earlier transfer would otherwise end this one at once.
    message.SetAbortFlag(false);
    message.ResetCounters();
    PurgeLink(message);
    // A comparison expects about as much as the open project holds. An upload starts with the
    // model's memory size, or 0 without a model, until a project information record brings the
    // real total.
    message.SetBytesExpected(compareOnly ? GetSize() : model ? model->GetProjectMemorySize() : 0);

    // Each request goes out only if the one before succeeded and the transfer is still running. If
    // one fails, the loop below is not entered.
    const bool asked = target->CheckConnectedTerminal(message, options) && message.KeepRunning()
                       && target->PassVersionText(message) && message.KeepRunning()
                       && target->TransferStep7(message) && message.KeepRunning();
    // Taken from the open project, not from the target; a project without a terminal counts as
    // legacy.
    const bool legacyDrivers = !GetTerminal() || !GetTerminal()->SupportsDriverDownload();
    // Failure states lie above kStateTransmissionReady, so the loop ends on them as well as on
    // EOT: a reader that sets 38 stops it just as 33 does.
    while (asked && message.GetState() < kStateTransmissionReady) {
        // A failed frame leaves the loop without setting a state; FailReceive chooses the final
        // one below.
        if (message.ReceiveFrame() != kResultOk || !message.KeepRunning())
            break;
        const std::int32_t code = message.GetReceivedCode();
        bool read = true;
        switch (code) {
        case kCodeEot: message.SetState(kStateTransmissionReady); break;
        case kCodePR: read = ReadProjectInformation(message); break;
        // The drivers were settled by the query before the loop, so this record is just read past.
        case kCodeDriverRecord: read = SkipDriverSlotRecord(message); break;
        case kCodeDriverConfig: read = target->ReceiveDriverConfiguration(message); break;
        case kCodeExpansionPort: {
            DBase* ports = SetupPartOf<&DSetup::GetExpansionPorts>(*target);
            // For a legacy project, or ports the model does not support, the record is ignored and
            // read stays true, so the receive continues.
            if (!legacyDrivers && ports && ports->IsSupportedByTerminal())
                read = ports->ReadFromTerminal(message);
            break;
        }
        default: {
            const auto row = std::find_if(std::begin(kReceivers), std::end(kReceivers),
                                          [code](const ReceiverRow& r) { return r.code == code; });
            // A code without a row, or a row whose part the target lacks, is passed over without
            // an error.
            if (row != std::end(kReceivers))
                if (DBase* receiver = row->receiver(*target))
                    read = receiver->ReadFromTerminal(message);
            break;
        }
        }
        // A reader that failed has set the state; one that did not leaves the transfer at 38.
        if (!read && message.GetState() < kStateReady)
            message.SetState(kStateError);
    }
    message.WaitAndPump();
    bool ok = message.GetState() == kStateTransmissionReady;
    if (ok) {
        // Only a complete receive is carried over into the legacy settings; a broken one leaves
        // them as they were.
        if (legacyDrivers)
            target->SyncLegacySettings(true);
    } else if (message.GetState() < kStateReady || message.GetAbortFlag()) {
        // Reached when the receive broke off without a final state, or after Stop. An error state
        // a step has already set is kept.
        FailReceive(message);
    }
    // The index is renewed after a failure too, because records read before it may have changed
    // the target's texts.
    target->m_textIndex.Invalidate();
    target->BuiltTextIndex();
    return ok;
}

// Completes a received project. It attaches the dynamics, rebuilds the text blocks and counts
// sizes, then copies over what the open project knows and the transfer did not bring, matching
// blocks by number, symbols by name and connections by number. False means that WaitAndPump gave a
// negative answer.
bool DProject::FinishReceivedProject(TransferMessage& message, const TransferOptions&, DProject* target)
{
    message.SetState(kStateSortingBlock);
    auto* blocks = target->Get<DBlockContainer>(kBlockList);
    if (blocks) {
        // The target is current just for this step, while its objects work out their sizes.
        ScopedCurrentProject current(target);
        for (const auto& child : blocks->Children()) {
            auto* block = static_cast<DBlock*>(child.get());
            // Dynamics are attached first, so they are out of the block's own list when the sizes
            // of its objects are counted.
            if (block->IsGraphicBlock())
                AttachReceivedDynamics(*block);
            if (block->IsGraphicBlock() || block->IsTextBlock())
                for (const auto& object : block->Children())
                    object->RecalcSize();
        }
    }
    if (blocks) {
        for (const auto& child : blocks->Children()) {
            auto* text = dynamic_cast<DTextBlock*>(child.get());
            // Set for blocks without text as well, so the displayed number moves through the whole
            // list.
            message.SetBlockNumber(static_cast<DBlock&>(*child).GetNumber());
            if (text && !RebuildTextBlock(*target, *text, message))
                return false;
        }
    }
    // ReceiveFromTerminal switched the accounting off for the receive; it has to be on again
    // before the total is counted.
    SetSizeAccounting(true);
    target->RecalcSize();

    auto* mine = Get<DBlockContainer>(kBlockList);
    if (mine && blocks && !mine->Children().empty()) {
        const TBlockRules* rules = DBlock::GetBlockAdapter();
        const auto& first = static_cast<const DBlock&>(*mine->Children().front());
        // One block answers for the whole model. If the model has no name field for blocks, the
        // received ones take their names from the open project: received block 7 gets the name of
        // the open block 7, and a block without a counterpart keeps its own.
        if (rules && !rules->IsFieldOffered(first, DBlock::kName))
            for (const auto& child : blocks->Children()) {
                auto& block = static_cast<DBlock&>(*child);
                if (const DBlock* own = mine->FindBlock(block.GetNumber()))
                    block.GetNameField().SetText(own->GetHeaderField(DBlock::kName).GetText());
            }
    }
    if (mine && blocks) {
        for (const auto& child : mine->Children()) {
            const auto& own = static_cast<const DBlock&>(*child);
            const DBlock* received = blocks->FindBlock(own.GetNumber());
            // The show-empty choice is copied only where both versions of the block have a key
            // field.
            if (received && own.GetKeyField() && received->GetKeyField())
                received->GetKeyField()->SetShowEmpty(own.GetKeyField()->GetShowEmpty());
        }
    }
    const auto* symbols = Get<DSymbolContainer>(kSymbols);
    auto* receivedSymbols = target->Get<DSymbolContainer>(kSymbols);
    if (symbols && receivedSymbols) {
        for (const auto& child : symbols->Children()) {
            const auto& own = static_cast<const DSymbol&>(*child);
            // Names link the two lists. A received symbol with no counterpart stays as it came,
            // and one that exists only in the open project is not added.
            if (DSymbol* symbol = receivedSymbols->FindByName(own.m_name.GetText())) {
                symbol->m_source.SetValue(own.m_source.GetValue());
                for (auto [to, from] : {std::pair<DDataField*, const DDataField*>{&symbol->m_blockNo, &own.m_blockNo},
                                        {&symbol->m_x, &own.m_x}, {&symbol->m_y, &own.m_y},
                                        {&symbol->m_filename, &own.m_filename},
                                        {&symbol->m_dateCreated, &own.m_dateCreated},
                                        {&symbol->m_comment, &own.m_comment}})
                    to->SetText(from->GetText());
            }
        }
    }
    // The receiver table has no row for these parts, so they are copied whole from the open
    // project when both projects have them.
    for (Part part : {kDocHeader, kBlockDiagramSettings, kTextStrips, kIONames1, kIONames2, kIONames8})
        if (m_parts[part] && target->m_parts[part])
            target->m_parts[part]->CopyFrom(*m_parts[part]);
    // These fields belong to the project itself and not to a part, so no receiver in the table
    // fills them; without this step an upload would lose them.
    for (auto [to, from] : {std::pair<DDataField*, const DDataField*>{&target->m_uid, &m_uid}, {&target->m_pwd, &m_pwd},
                            {&target->m_tcpipAddress, &m_tcpipAddress},
                            {&target->m_tcpipTransferPort, &m_tcpipTransferPort},
                            {&target->m_tcpipZavCtrlPort, &m_tcpipZavCtrlPort},
                            {&target->m_defaultQlnpStation, &m_defaultQlnpStation}})
        to->SetText(from->GetText());
    const auto* setup = Get<DSetup>(kSetup);
    const auto* receivedSetup = target->Get<DSetup>(kSetup);
    if (setup && receivedSetup) {
        for (const auto& child : setup->GetNetConnections().Children()) {
            const auto* own = dynamic_cast<const DSetupNetConn*>(child.get());
            if (!own)
                continue;
            for (const auto& other : receivedSetup->GetNetConnections().Children()) {
                auto* received = dynamic_cast<DSetupNetConn*>(other.get());
                // Connections are paired by their number and not by their place in the list, which
                // may differ in the terminal.
                if (!received || received->m_connectionNumber.GetValue() != own->m_connectionNumber.GetValue())
                    continue;
                received->m_oldRequestedRemoteAddress.SetText(own->m_oldRequestedRemoteAddress.GetText());
                received->m_oldRequestedLocalAddress.SetText(own->m_oldRequestedLocalAddress.GetText());
                // The first connection with the number is taken and the search ends there.
                break;
            }
        }
    }
    return message.WaitAndPump() >= 0;
}

// Receives into a separate project and copies it over this one only after everything has
// succeeded, so a failed or stopped upload does not replace the open project's content.
// compareOnly leaves out the fitting of blocks to the screen.
bool DProject::ReceiveFromTerminal(TransferMessage& message, const TransferOptions& options, bool compareOnly)
{
    if (options.TextLibraryOnly)
        return ReceiveTextLibrary(message, options);
    SetDefaultController(1);
    // The upload talks to S5 and S7 controllers through the legacy driver whatever the model. Made
    // first, it is undone last; the wrapper the copy installs is the one it then discards.
    LegacyDriverSubstitution substitution(*this, true);
    // Whatever the outcome, this project is current again with its text index built, the
    // received project is gone and the sizes are counted again.
    struct Restore
    {
        DProject& project;
        DProject* previous;
        ~Restore()
        {
            project.BecomeCurrentAgain(previous);
            SetSizeAccounting(true);
        }
    } restore{*this, GetProject()};
    // Turned on again by FinishReceivedProject, or by Restore if the receive ends before that.
    SetSizeAccounting(false);
    // Made for this model and driver from the start, so that its parts begin with this model's
    // values wherever the terminal sends none.
    std::uint32_t modelId = 0;
    DriverSelection slot1;
    GetModelAndDriverInfo(modelId, slot1, 1);
    auto target = std::make_unique<DProject>(modelId, slot1);
    // The message refers to the target while records are read. It has to point back to this
    // project on both ways out, since the target is destroyed when the function returns.
    message.SetProject(target.get());

    SetMultiLanguageEnable(false);
    // The value -1 means that no orientation has been received; the check after the receive skips
    // negative values.
    SetUploadedOrientation(-1);
    SetReceiving(true);
    // The second step runs only on a complete set of records. Either failure leaves its own state
    // in the message.
    if (!ReceiveProjectRecords(message, options, target.get(), compareOnly)
        || !FinishReceivedProject(message, options, target.get())) {
        SetReceiving(false);
        message.SetProject(this);
        return false;
    }
    message.SetProject(this);

    Terminal* model = GetTerminal();
    const int orientation = GetUploadedOrientation();
    // 0 stands for landscape and any other value from 1 up for portrait. An uploaded 1 with a
    // landscape model therefore asks the user, while -1 asks nothing.
    if (model && orientation >= 0 && (orientation != 0) != model->IsPortraitModel()) {
        const std::string text =
            FormatTwo(LoadResString(kIdsTerminalMismatch),
                      message.GetTerminalVersionText() + " " + OrientationText(orientation != 0),
                      model->GetDisplayName() + " " + OrientationText(model->IsPortraitModel()));
        // Yes gives the upload up with the error state, before anything has been copied; No
        // accepts the other orientation.
        if (ShowMessage(text, {}, MessageIcon::Question, MessageButtons::YesNo, MessageResult::No) == MessageResult::Yes) {
            message.SetState(kStateError);
            SetReceiving(false);
            return false;
        }
    }
    // The port roles are set through SetPort once more with the target as current project, now
    // that its records are in.
    if (target->GetTerminal() && target->GetTerminal()->SupportsDriverDownload()) {
        ScopedCurrentProject current(target.get());
        if (auto* setup = target->Get<DSetup>(kSetup))
            for (DPortSel::PortField& role : setup->GetPortSel().m_roles)
                role.SetPort(role.GetPort());
    }
    SetReceiving(false);
    // Here the open project takes over the received content. Its language texts are updated
    // afterwards because they have to match the new content.
    CopyFrom(*target);
    UpdateLanguageTexts();
    // A comparison keeps the objects where the terminal had them, so that fitting does not show up
    // as a difference.
    if (!compareOnly)
        if (auto* blocks = Get<DBlockContainer>(kBlockList))
            blocks->FitObjectsToScreen();
    message.SetState(kStateReady);
    message.WaitAndPump();
    return true;
}

// Reads just the text library, into a local object, and replaces the project's tables after EOT
// has arrived. A failed receive therefore leaves the project's library as it was.
bool DProject::ReceiveTextLibrary(TransferMessage& message, const TransferOptions& options)
{
    message.SetState(kStateInitSend);
    DTextLibrary received;
    message.SetAbortFlag(false);
    message.ResetCounters();
    PurgeLink(message);
    message.SetBytesExpected(0);
    const bool asked = CheckConnectedTerminal(message, options) && message.KeepRunning()
                       && PassVersionText(message) && message.KeepRunning() && TransferStep9(message)
                       && message.KeepRunning();
    while (asked && message.GetState() < kStateTransmissionReady) {
        if (message.ReceiveFrame() != kResultOk || !message.KeepRunning())
            break;
        // Records other than EOT and text library are read and dropped. A reader that fails
        // without setting a final state leaves the transfer in the error state, which ends the
        // loop.
        if (message.GetReceivedCode() == kCodeEot)
            message.SetState(kStateTransmissionReady);
        else if (message.GetReceivedCode() == kCodeTextLibrary && !received.ReadFromTerminal(message)
                 && message.GetState() < kStateReady)
            message.SetState(kStateError);
    }
    message.WaitAndPump();
    if (message.GetState() != kStateTransmissionReady) {
        // An error state that is already set is kept, unless Stop was pressed.
        if (message.GetState() < kStateReady || message.GetAbortFlag())
            FailReceive(message);
        return false;
    }
    auto* library = Get<DTextLibrary>(kTextLibrary);
    if (!library)
        return false;
    library->RemoveBuiltInTables();
    // The index still describes the old tables, so it is marked for rebuilding before they change.
    m_textIndex.Invalidate();
    // The pointers are borrowed from the local library, which lives until the function returns.
    std::vector<const DTextLibraryTable*> tables;
    for (const auto& child : received.Children())
        if (const auto* table = dynamic_cast<const DTextLibraryTable*>(child.get()))
            tables.push_back(table);
    // Tables are added by ascending number. The sort is stable, so tables with equal numbers keep
    // the order they arrived in: 3, 1, 3 becomes 1 and then the two 3s as received.
    std::stable_sort(tables.begin(), tables.end(), [](const DTextLibraryTable* a, const DTextLibraryTable* b) {
        return a->GetNumber() < b->GetNumber();
    });
    for (const DTextLibraryTable* table : tables)
        library->AddTable(*table);
    message.SetState(kStateReady);
    return true;
}

// Uploads into a second project that starts as a copy of this one, then reports the differences
// between the two. False also stands for a comparison that could not be carried out.
bool DProject::CompareWithTerminal(TransferMessage& message, const TransferOptions& options)
{
    SetMultiLanguageEnable(false);
    auto comparison = std::make_unique<DProject>();
    std::uint32_t modelId = 0;
    DriverSelection slot1, slot2;
    // Returns before the current project has been changed, so there is nothing to restore yet.
    if (!GetModelAndDriverInfo(modelId, slot1, 1))
        return false;
    GetModelAndDriverInfo(modelId, slot2, 2);
    // Declared after the comparison project, so it runs before that project is destroyed and the
    // current project does not point to a deleted object.
    struct Restore
    {
        DProject& project;
        DProject* previous;
        ~Restore() { project.BecomeCurrentAgain(previous); }
    } restore{*this, GetProject()};
    if (!comparison->CreateSubObjects(false) || !comparison->ChangeTerminal(modelId, slot1, slot2))
        return false;
    comparison->PurgeUnsupported(true);
    // Without a model and a driver in slot 1 the comparison project cannot take part in a
    // transfer.
    if (!comparison->GetTerminal() || !comparison->GetSlotDriver(1))
        return false;
    // The comparison project has to be current before the receive, because ReceiveFromTerminal
    // remembers the current project and returns to it.
    SetProject(comparison.get());
    // Copying first gives it this project's names, comments and addresses. FinishReceivedProject
    // then carries them into the result, so values the terminal does not send do not count as
    // differences.
    comparison->CopyFrom(*this);
    if (!comparison->ReceiveFromTerminal(message, options, true))
        return false;
    SetProject(this);
    // Both projects are brought to the same form of text before the comparison; otherwise a
    // reference on one side and plain text on the other would differ.
    ShowTextsAsReferences();
    comparison->ShowTextsAsReferences();
    return CompareReportingDifferences(*this, *comparison);
}
