// The project's download to a terminal: identity check, announcement, drivers and the sections in
// their fixed order, each written by the adapter the current model keeps for its kind.
#include "project/DProject.h"

#include "core/BrandTexts.h"
#include "core/DownloadCounter.h"
#include "core/ProgramVersion.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "drivers/DriverSelection.h"
#include "model/CLangTool.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DTextLibrary.h"
#include "model/DUnicodeCharacters.h"
#include "model/DJkey.h"
#include "model/DSetup.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupModem.h"
#include "model/DSetupNetServices.h"
#include "model/DSetupOnline.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/LegacyDriverSubstitution.h"
#include "project/TransferControl.h"
#include "terminals/Terminal.h"
#include "transfer/BaseIO.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include <cstdio>
#include <functional>

namespace {

// CheckConnectedTerminal fills this message with the terminal's version text first and the model's
// display name second.
constexpr unsigned kStringTerminalMismatch = 32650;
// These two legacy controller codes are the ones LegacyDriverSubstitution acts on; with another
// code the project keeps its driver.
constexpr std::uint32_t kLegacyS5 = 36;
constexpr std::uint32_t kLegacyS7 = 37;

// Steps 7 to 23 of a download. Returns as soon as the transfer stops running; a walk that gets
// through every section leaves state 33.
void RunDownload(DProject& project, TransferMessage& message, const TransferOptions& options)
{
    // SendToTerminal returns before this call when the project has no terminal, so the pointer can
    // be dereferenced here.
    Terminal& model = *project.GetTerminal();
    const bool complete = options.CompleteProject != 0;
    // A complete download includes the setup even when WithSetup is off.
    const bool withSetup = complete || options.WithSetup;
    const bool driverDownload = model.SupportsDriverDownload();
    // A part that fails sets the transfer state itself; the state alone decides whether to go on
    // (a part whose kind the model lacks writes nothing and may answer false).
    auto write = [&](DBase* part) {
        // A part the project does not have is skipped, and the answer then depends on the transfer
        // state as for a written part.
        if (part)
            part->WriteToTerminal(message);
        return message.KeepRunning();
    };
    // An unsupported part counts as success, so a false answer here means that the transfer has
    // stopped.
    auto writeSupported = [&](DBase& part) { return !part.IsSupportedByTerminal() || write(&part); };

    // The return values of the steps are ignored on purpose: KeepRunning also notices a Stop that
    // arrived while the step was working.
    project.CheckConnectedTerminal(message, options);
    if (!message.KeepRunning())
        return;
    project.PassVersionText(message);
    if (!message.KeepRunning())
        return;

    // Both slots are decided before the clock or a driver is sent. d2 stays false when the model
    // has no second controller.
    bool d1 = false, d2 = false;
    if (driverDownload) {
        d1 = project.DecideDriverDownload(message, project.GetSlotDriver(1), int(options.DriverDownload), 1);
        if (!message.KeepRunning())
            return;
        if (model.SupportsSecondController()) {
            d2 = project.DecideDriverDownload(message, project.GetSlotDriver(2), int(options.DriverDownload), 2);
            if (!message.KeepRunning())
                return;
        }
    }
    if (options.SetClock) {
        SendTerminalClock(message);
        if (!message.KeepRunning())
            return;
    }
    if (driverDownload && (d1 || d2)) {
        // The last argument names the slot, with 0 for both. If only slot 2 is wanted, d1 is false
        // and the call gets slot 2's driver and 2; if both are wanted, it gets slot 1's driver and
        // 0.
        project.DownloadDrivers(message, d1 ? project.GetSlotDriver(1) : project.GetSlotDriver(2),
                               d1 && d2 ? 0 : d1 ? 1 : 2);
        if (!message.KeepRunning())
            return;
    }
    // The erase request has to precede the first section, and a partial download leaves it out so
    // that sections it does not send stay in the terminal.
    if (complete) {
        project.TransferStep6(message);
        if (!message.KeepRunning())
            return;
    }
    if (withSetup && driverDownload) {
        // Controller 1 is announced even when its slot is empty. Controller 2 needs both a driver
        // in its slot and a model that supports it.
        std::vector<int> controllers = {1};
        if (project.GetSlotDriver(2) && model.SupportsSecondController())
            controllers.push_back(2);
        for (int controller : controllers) {
            SendDriverSlot(message, controller);
            if (!message.KeepRunning())
                return;
            SendDriverConfiguration(message, controller);
            if (!message.KeepRunning())
                return;
        }
    }
    // Trend and recipe data have their own options; a complete download does not imply either of
    // them.
    if (options.EraseTrends) {
        EraseTrendData(message);
        if (!message.KeepRunning())
            return;
    }
    if (options.EraseRecipes) {
        EraseRecipeData(message);
        if (!message.KeepRunning())
            return;
    }

    // Without a setup part, both this group and the modem and data buffer further down are left
    // out.
    auto* setup = project.Get<DSetup>(DProject::kSetup);
    if (withSetup && setup) {
        if (!write(setup))
            return;
        if (driverDownload && !writeSupported(setup->GetExpansionPorts()))
            return;
        // The array order is the order of transmission, and the first part that stops the transfer
        // ends the download.
        for (DBase* part : std::initializer_list<DBase*>{&setup->GetNetConnections(), &setup->GetNetServices(),
                                                         &setup->GetNetAccounts(), &setup->GetJkeys()})
            if (!writeSupported(*part))
                return;
    }

    // The block step is not tied to an option of its own: it runs in every download that gets this
    // far, and the selection tells the container which blocks to write.
    BlockSelection selection;
    selection.mode = int(options.BlockRange);
    selection.first = options.FromBlock;
    selection.last = options.ToBlock;
    auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
    if (blocks)
        blocks->WriteBlocksToTerminal(message, selection);
    if (!message.KeepRunning())
        return;

    // A partial download to a model that supports it erases the terminal's old alarms or symbols
    // before sending the new ones. A complete download has no need of this, since TransferStep6
    // came first.
    const bool partial = model.SupportsPartialSend() && !complete;
    if (complete || options.WithAlarms) {
        // The comma drops the result of EraseAlarms, so the transfer state alone decides, as in
        // the other steps.
        if (partial && !(EraseAlarms(message), message.KeepRunning()))
            return;
        if (!write(project.GetPart(DProject::kAlarmGroups)))
            return;
        // The separate alarm list is written only for a model without an adapter for alarm groups.
        if (!model.GetAdapter(AdapterKind::AlarmGroup) && !write(project.GetPart(DProject::kAlarms)))
            return;
    }
    // Each row pairs a part with its option. The rows are sent in this order, and a complete
    // download takes them all whatever the options say.
    const std::pair<DProject::Part, std::uint32_t> items[] = {
        {DProject::kTimeChannels, options.WithTimeChannels}, {DProject::kKeys, options.WithFunctionKeys},
        {DProject::kLeds, options.WithLEDs}, {DProject::kPasswords, options.WithPasswords}};
    for (const auto& [part, wanted] : items)
        if ((complete || wanted) && !write(project.GetPart(part)))
            return;
    if (complete || options.WithMessageLibrary) {
        if (!write(project.GetPart(DProject::kTextLibrary)))
            return;
        // The character data follows the library it is taken from. A project without a language
        // tool counts as not Unicode.
        if (auto* library = project.Get<DTextLibrary>(DProject::kTextLibrary))
            DUnicodeCharacters::WriteToTerminal(message, *library,
                                                project.GetLangTool() && project.GetLangTool()->IsUnicode());
        if (!message.KeepRunning())
            return;
    }
    if (complete || options.WithSymbols) {
        if (partial && !(EraseSymbols(message), message.KeepRunning()))
            return;
        if (!write(project.GetPart(DProject::kSymbols)))
            return;
    }
    // The modem and data buffer belong to the setup but are sent after the symbols. If the modem
    // write stops the transfer, the data buffer is not tried.
    if (withSetup && setup && (!write(&setup->GetModem()) || !write(&setup->GetDataBuffert())))
        return;
    // Recipe signals have no option of their own here and follow WithSetup.
    const std::pair<DProject::Part, std::uint32_t> functions[] = {
        {DProject::kMacros, options.WithMacros}, {DProject::kDataExchange, options.WithDataExchange},
        {DProject::kLoggers, options.WithDataLoggers}, {DProject::kRecipeSignals, options.WithSetup}};
    for (const auto& [part, wanted] : functions)
        if ((complete || wanted) && !write(project.GetPart(part)))
            return;

    // EndTransfer runs for every model, but its failure matters only for one that supports modem
    // transfer; for the others the download counts as finished either way.
    if (EndTransfer(message) || !model.SupportsModemTransfer())
        message.SetState(kStateTransmissionReady);
}

// Orders blocks by ascending number for SendToTerminal. The numbers are unsigned, so they are
// compared and not subtracted: 1 minus 2 would wrap to 4294967295. The casts require that the
// container holds nothing but DBlock objects.
int CompareBlockNumbers(const DBase& a, const DBase& b)
{
    const std::uint32_t x = static_cast<const DBlock&>(a).GetNumber();
    const std::uint32_t y = static_cast<const DBlock&>(b).GetNumber();
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace

// Puts a temporary driver in slot 1 for as long as this object lives. With code 37 and a model
// that supports driver download, the download (anyModel false) changes nothing, while the upload
// (anyModel true) still substitutes.
LegacyDriverSubstitution::LegacyDriverSubstitution(DProject& project, bool anyModel) : m_project(project)
{
    std::uint32_t modelId = 0;
    DriverSelection selection;
    project.GetModelAndDriverInfo(modelId, selection, 1);
    const Terminal* model = project.GetTerminal();
    const std::uint32_t code = selection.GetLegacyModelCode();
    // The legacy controller table carries no row flags here: every row counts as flag 0.
    if ((code != kLegacyS5 && code != kLegacyS7) || !model || (!anyModel && model->SupportsDriverDownload()))
        return;
    std::unique_ptr<DriverDll> temporary =
        OpenDriverForLegacyCode(code, 1, 0, selection.IsLegacyFieldbus(), int(modelId));
    // If no driver opens, m_held stays empty and the destructor has nothing to undo.
    if (!temporary)
        return;
    // SetControllerDriver hands back the driver it replaced, and m_held owns it until the
    // destructor puts it back.
    m_held = project.SetControllerDriver(std::move(temporary), false, 1);
    m_previous = std::make_unique<ScopedPreviousDriver>(m_held.get(), 1);
    project.CheckIOAddresses();
}

// Puts the held driver back and checks the I/O addresses again, this time with the temporary
// driver as the previous one.
LegacyDriverSubstitution::~LegacyDriverSubstitution()
{
    if (!m_held)
        return;
    // This wrapper points at the driver in m_held, so it has to go before that driver is moved
    // back into the project.
    m_previous.reset();
    // Declared before the wrapper below, the temporary driver is destroyed after it and outlives
    // both the wrapper and the address check.
    std::unique_ptr<DriverDll> temporary = m_project.SetControllerDriver(std::move(m_held), false, 1);
    ScopedPreviousDriver previous(temporary.get(), 1);
    m_project.CheckIOAddresses();
}

// Only raises the flag. The running transfer stops at its next check of the message, and
// SendToTerminal or FailReceive then sets the aborted state.
void DProject::AbortTransfer(TransferMessage& message)
{
    message.SetAbortFlag(true);
}

void DProject::InitTransfer(TransferMessage& message)
{
    ResetTransferMessage(message);
}

// Asks the terminal for its identity, stores the answer in the message and, if the option and the
// model call for it, compares it with the project's model. False means that the state is already
// kStateError.
bool DProject::CheckConnectedTerminal(TransferMessage& message, const TransferOptions& options)
{
    message.BeginMessage(kCodeVersionQuery);
    // Cleared before the query so that a failed exchange does not leave the previous terminal's
    // text behind.
    message.SetTerminalText(2, {});
    message.BuildFrame();
    // The reply to this query repeats the query code, whereas the other requests in this file
    // expect kCodeAck.
    if (message.SendAndWaitAck() != kResultOk || message.GetReceivedCode() != kCodeVersionQuery) {
        message.SetState(kStateError);
        return false;
    }
    std::string first, second;
    message.GetString(first);
    message.GetString(second);
    message.SetTerminalText(0, first);
    message.SetTerminalText(1, second);
    // The combined text puts the second string first: "A" and "B" received in that order give "B
    // A".
    message.SetTerminalText(2, second + " " + first);
    if (!options.CheckTerminalVersion || !m_terminal || !m_terminal->ChecksTerminalIdentity())
        return true;
    const int comparison = m_terminal->CompareVersionText(message.GetTerminalVersionText());
    // Only 1 and -1 count as a mismatch; any other result lets the transfer go on.
    if (comparison != 1 && comparison != -1)
        return true;
    const std::string format = LoadResFormat(kStringTerminalMismatch);
    // The 256 extra characters leave room for the display name and the terminator. snprintf cuts a
    // longer text instead of writing past the buffer.
    std::vector<char> text(format.size() + message.GetTerminalVersionText().size() + 256);
    std::snprintf(text.data(), text.size(), format.c_str(), message.GetTerminalVersionText().c_str(),
                  m_terminal->GetDisplayName().c_str());
    // With 1 the user may choose: No goes on with the transfer, Yes ends it in the error state.
    // With -1 the message has just an OK button and the transfer ends.
    if (comparison == 1 &&
        ShowMessage(text.data(), {}, MessageIcon::Question, MessageButtons::YesNo, MessageResult::Yes) ==
            MessageResult::No)
        return true;
    if (comparison == -1)
        ShowMessage(text.data(), {}, MessageIcon::Exclamation, MessageButtons::Ok);
    message.SetState(kStateError);
    return false;
}

bool DProject::PassVersionText(TransferMessage& message)
{
    if (!m_terminal)
        return false;
    return m_terminal->SendProgramVersion(message, GetProductText(m_terminal->GetBrand(), kProductShortName),
                                          GetProgramVersion().productVersion);
}

// Sends the erase request of a complete download and waits for its acknowledgement.
bool DProject::TransferStep6(TransferMessage& message)
{
    message.BeginMessage(kCodeEraseProject);
    message.BuildFrame();
    const std::uint32_t timeout = message.GetTimeout();
    // The terminal gets 1000 more than the normal timeout for this one exchange. The old value is
    // put back before the result is looked at, so a failure does not leave the longer wait in
    // force.
    message.SetTimeout(timeout + 1000);
    const bool ok = message.SendAndWaitAck() == kResultOk && message.GetReceivedCode() == kCodeAck;
    message.SetTimeout(timeout);
    if (!ok)
        message.SetState(kStateError);
    return ok;
}

// The last request of ReceiveProjectRecords before it starts to read records. It keeps the normal
// timeout.
bool DProject::TransferStep7(TransferMessage& message)
{
    message.BeginMessage(kCodeEraseProjectAlt);
    message.BuildFrame();
    const bool ok = message.SendAndWaitAck() == kResultOk && message.GetReceivedCode() == kCodeAck;
    if (!ok)
        message.SetState(kStateError);
    return ok;
}

// Takes the place of TransferStep7 when ReceiveTextLibrary reads just the text library.
bool DProject::TransferStep9(TransferMessage& message)
{
    message.BeginMessage(kCodeML);
    message.BuildFrame();
    const bool ok = message.SendAndWaitAck() == kResultOk && message.GetReceivedCode() == kCodeAck;
    if (!ok)
        message.SetState(kStateError);
    return ok;
}

// Prepares the project and the message, runs the sections through RunDownload and turns the state
// they leave into a final one. True means that the state is kStateReady.
bool DProject::SendToTerminal(TransferMessage& message, const TransferOptions& options)
{
    ResetDownloadObjectIds();
    message.SetProject(this);
    const std::int32_t state = message.GetState();
    // A message already in use for a transfer is refused and keeps its state, so that the running
    // transfer is not disturbed.
    if ((state >= kStateInitSend && state <= kStateVerifying) || !m_terminal)
        return false;
    ScopedCurrentProject current(this);
    // The argument gives the direction: false before sending, true in ReceiveProjectRecords after
    // a successful receive.
    if (!m_terminal->SupportsDriverDownload())
        SyncLegacySettings(false);
    // This sorts the project's own container, so the new block order remains after the download.
    if (auto* blocks = Get<DBlockContainer>(kBlockList))
        blocks->Sort(&CompareBlockNumbers);

    message.SetState(kStateInitSend);
    // Lives until the function returns, so the expected size and the whole download are handled
    // with the substituted driver.
    LegacyDriverSubstitution substitution(*this, false);
    message.ResetCounters();
    message.SetInfoText({});
    message.SetDirection(kDirectionSend);
    message.SetBytesExpected(GetSize());
    // Bytes left from an earlier exchange could otherwise be taken for the answer to the first
    // request.
    if (BaseIO* link = message.GetLink()) {
        link->PurgeRx();
        link->PurgeTx();
    }

    RunDownload(*this, message, options);

    if (message.GetState() == kStateTransmissionReady) {
        message.SetState(kStateReady);
        return true;
    }
    // Stop is looked at first, since an aborted transfer still has to be ended at the terminal.
    // Otherwise a missing reply gives the time-out state and any other failure the error state,
    // whatever state the failing step left.
    if (message.GetAbortFlag()) {
        EndTransfer(message);
        message.SetState(kStateAborted);
    } else {
        message.SetState(message.GetLastResult() == kResultNoReply ? kStateTimeOut : kStateError);
    }
    return false;
}
