// The control records of a transfer and the driver slot and configuration records.
#include "project/TransferControl.h"

#include "core/MsTimer.h"
#include "drivers/DriverDll.h"
#include "platform/Clock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "transfer/BaseIO.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t kEraseExtraMs = 1000;
// The configuration text is split at this size, and a piece that finds no room moves whole into
// the next frame.
constexpr std::size_t kConfigPiece = 10;

// The cast yields null when the message has no DProject, and a project may have no terminal; both
// cases fall back to the current model. That one may be null too, so callers test the result
// before using it.
const Terminal* ModelOf(const TransferMessage& message)
{
    const auto* project = dynamic_cast<const DProject*>(message.GetProject());
    return project && project->GetTerminal() ? project->GetTerminal() : GetCurrentTerminal();
}

// The state after a refused or unanswered record: 39 when nothing came in time.
void FailExchange(TransferMessage& message)
{
    message.SetState(message.GetLastResult() == kResultNoReply ? kStateTimeOut : kStateError);
}

// An exchange that completed is not enough: the terminal may have answered with another code,
// which counts as a refusal.
bool Acknowledged(TransferMessage& message, int result)
{
    return result == kResultOk && message.GetReceivedCode() == kCodeAck;
}

// Sends an empty record and requires its ACK; the terminal gets extraMs more to answer.
bool SendEmptyRecord(TransferMessage& message, std::int32_t code, std::uint32_t extraMs = 0)
{
    message.BeginMessage(code);
    message.BuildFrame();
    // The longer wait holds for this one exchange: with the 4000 ms default, an erase waits 5000
    // ms. The old value is put back before the result is examined, so a failure leaves no longer
    // time-out behind.
    const std::uint32_t timeout = message.GetTimeout();
    message.SetTimeout(timeout + extraMs);
    const bool ok = Acknowledged(message, message.SendAndWaitAck());
    message.SetTimeout(timeout);
    if (!ok)
        message.SetState(kStateError);
    return ok;
}

// The state after a failed step: a stopped transfer stays aborted.
void FailStep(TransferMessage& message)
{
    // The abort flag is looked at first because a stopped transfer also makes the exchange fail,
    // and would otherwise be reported as an error.
    message.SetState(message.GetAbortFlag() ? kStateAborted : kStateError);
}

// Waits pumping; false, the transfer aborted, when it was stopped meanwhile.
bool WaitUnlessStopped(TransferMessage& message, std::uint32_t ms)
{
    MsTimer timer;
    // Poll runs continuously during the wait, and a negative result is taken as the stop request.
    // A wait of 0 ms returns true without polling.
    while (timer.GetElapsed() < ms)
        if (message.Poll() < 0) {
            message.SetState(kStateAborted);
            return false;
        }
    return true;
}

// Finishes what the caller began: the code, any values and the progress state must already be in
// the message, since the frame is closed here. A breakCount of 0 also turns the break flag off.
bool SendModeRecord(TransferMessage& message, int breakCount)
{
    message.BuildFrame();
    if (Acknowledged(message, message.SendFrameAndWait(message.GetTimeout(), breakCount > 0, breakCount)))
        return true;
    FailStep(message);
    return false;
}

// Unlike ModelOf, this hands out a project that can be modified, and falls back to the current
// project rather than to a model. Null remains possible.
DProject* ProjectOf(const TransferMessage& message)
{
    auto* project = dynamic_cast<DProject*>(message.GetProject());
    return project ? project : GetProject();
}

} // namespace

void ResetTransferMessage(TransferMessage& message)
{
    message.ResetCounters();
    message.SetInfoText({});
    message.SetTimeout(4000);
    message.SetDirection(kDirectionIdle);
    message.SetRetries(3);
}

bool EraseTrendData(TransferMessage& message)
{
    return SendEmptyRecord(message, kCodeET, kEraseExtraMs);
}

bool EraseRecipeData(TransferMessage& message)
{
    return SendEmptyRecord(message, kCodeER, kEraseExtraMs);
}

bool EraseAlarms(TransferMessage& message)
{
    return SendEmptyRecord(message, kCodeAD);
}

bool EraseSymbols(TransferMessage& message)
{
    return SendEmptyRecord(message, kCodeSD);
}

bool SendTerminalClock(TransferMessage& message)
{
    // The message's own retries are switched off so that this loop does the repeating. Each
    // attempt then builds a new record with the time just read, instead of repeating one that has
    // grown old. With 3 retries the loop makes up to 4 attempts.
    const std::uint32_t retries = message.GetRetries();
    message.SetRetries(0);
    bool sent = false;
    for (std::uint32_t attempt = 0; attempt <= retries && !sent; ++attempt) {
        message.BeginMessage(kCodeClock);
        message.SetState(kStateSettingClock);
        const Clock::LocalDateTime now = Clock::LocalNow();
        for (int value : {now.year, now.month, now.day, now.hour, now.minute, now.second})
            message.PutULong(std::uint32_t(value));
        message.BuildFrame();
        sent = Acknowledged(message, message.SendAndWaitAck());
    }
    // Restored after success and failure alike, so later records get their usual retries.
    message.SetRetries(retries);
    if (!sent)
        FailExchange(message);
    return sent;
}

bool SwitchToTransferMode(TransferMessage& message, int breakCount)
{
    // This puts the time-out and retry count back to their defaults, so values a caller set
    // earlier do not survive the switch.
    ResetTransferMessage(message);
    message.BeginMessage(kCodeTransferMode);
    message.SetState(kStateSwitchingToTransfer);
    const Terminal* model = ModelOf(message);
    // An unknown model is treated like one without a manual speed setting: a breakCount of 0
    // becomes 1, and the wait is the long one of 10000 ms.
    const bool manualSpeed = model && model->SupportsManualSpeed();
    // Without a manual speed setting the terminal is always woken by a break first.
    if (!SendModeRecord(message, manualSpeed ? breakCount : std::max(breakCount, 1)))
        return false;
    return WaitUnlessStopped(message, manualSpeed ? 1000 : 10000);
}

bool SwitchToRunMode(TransferMessage& message, int breakCount)
{
    message.BeginMessage(kCodeRunMode);
    message.SetState(kStateSwitchingToRun);
    return SendModeRecord(message, breakCount);
}

bool SetTransferSpeed(TransferMessage& message, std::uint32_t baud, int breakCount)
{
    ResetTransferMessage(message);
    message.BeginMessage(kCodeTransferSpeed);
    message.PutULong(baud);
    message.SetState(kStateSettingSpeed);
    message.BuildFrame();
    if (Acknowledged(message, message.SendFrameAndWait(message.GetTimeout(), breakCount > 0, breakCount)))
        return true;
    // The link is left quiet for a second before the failure is reported. If the user stops the
    // transfer in that second, the wait has already set the aborted state and FailStep is skipped;
    // the answer is false either way.
    if (WaitUnlessStopped(message, 1000))
        FailStep(message);
    return false;
}

bool EndTransfer(TransferMessage& message)
{
    message.BeginMessage(kCodeEot);
    BaseIO* link = message.GetLink();
    if (!link)
        return false;
    // Both directions are emptied before the write, so that a leftover byte from an earlier
    // exchange is not taken for the answer to the EOT.
    link->PurgeRx();
    link->PurgeTx();
    if (!link->Write(message.GetSendBytes()))
        return false;
    const Terminal* model = ModelOf(message);
    // Without a model, without modem transfer or when writing to a file, no reply is expected, and
    // a successful write is the whole result.
    if (!model || !model->SupportsModemTransfer() || message.IsFileMode())
        return true;
    if (Acknowledged(message, message.ReceiveReply()))
        return true;
    // A stop during the wait has already set its state, which must not be overwritten by an error
    // or time-out.
    if (message.GetState() != kStateAborted)
        FailExchange(message);
    return false;
}

bool SendDriverSlot(TransferMessage& message, int selector)
{
    message.BeginMessage(kCodeDriverRecord);
    message.PutShort(1);
    message.PutEnq();
    message.PutShort(selector);
    message.PutShort(0);
    message.PutByte(0x01, false);
    message.PutBel();
    message.BuildFrame();
    // Only the exchange's result counts here; the received code is not compared with ACK, and no
    // failure state is set by this function.
    return message.SendAndWaitAck() == kResultOk;
}

bool SendDriverConfiguration(TransferMessage& message, int controller)
{
    // With no project or no driver the record is still sent, with code 0 and an empty text.
    DProject* project = ProjectOf(message);
    DriverDll* driver = project ? project->GetControllerDriver(unsigned(controller)) : nullptr;
    std::uint32_t code = 0, version = 0;
    std::string name, text;
    if (driver) {
        driver->GetDriverInfo(name, version, code);
        driver->GetConfigurationTransactionString(text);
    }
    message.BeginMessage(kCodeDriverConfig);
    // Controllers count from 1 in the project but from 0 in the record, so controller 1 goes out
    // as 0.
    message.PutShort(controller - 1);
    message.PutULong(code);
    message.PutEnq();
    // A piece that does not fit closes the frame; the record goes on in the next one.
    auto put = [&](std::span<const std::uint8_t> bytes, auto writer) {
        // A writer reports false when its bytes do not fit. The frame is then sent as one with
        // more to follow, and the same bytes are tried once more; a second refusal ends the record
        // with false.
        if (writer(bytes))
            return true;
        return message.SendAndConfirm(message.GetDataLength(), true) && writer(bytes);
    };
    auto raw = [&](std::span<const std::uint8_t> bytes) { return message.PutRaw(bytes) != 0; };
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // A text of 23 characters goes out as pieces of 10, 10 and 3. An empty text skips the loop and
    // leaves just the closing BEL.
    for (std::size_t at = 0; at < text.size(); at += kConfigPiece)
        if (!put({bytes + at, std::min(kConfigPiece, text.size() - at)}, raw))
            return false;
    // The BEL goes through put as well, because the last piece may have filled the frame.
    if (!put({}, [&](std::span<const std::uint8_t>) { return message.PutBel() != 0; }))
        return false;
    // The false marks the last frame, where put passes true for a frame that is continued.
    return message.SendAndConfirm(message.GetDataLength(), false);
}

bool SkipDriverSlotRecord(TransferMessage& message)
{
    std::uint32_t value = 0;
    std::string rest;
    // The reads serve to move the message past the record; their results and values are dropped.
    message.GetULong(value);
    message.SkipPastEnq();
    message.GetUntil(rest, 511, 0x01);
    return true;
}
