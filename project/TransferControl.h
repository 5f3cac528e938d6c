#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TransferMessage;

// The control records of a transfer: small records that steer the terminal rather than carry
// project data. Each answers true when the terminal acknowledged it; a refused or unanswered
// record sets state 38 (39 where a time-out is told apart). Model-dependent steps ask the model of
// the message's project, else the current model.

// Idle message, 4000 ms reply time-out, 3 retries.
void ResetTransferMessage(TransferMessage& message);

// "ET", "ER": erase the terminal's trend or recipe data (the terminal gets 1000 ms more to answer).
bool EraseTrendData(TransferMessage& message);
bool EraseRecipeData(TransferMessage& message);
// "AD", "SD": erase the terminal's alarms or symbols before a partial send of them.
bool EraseAlarms(TransferMessage& message);
bool EraseSymbols(TransferMessage& message);

// "SC" with the PC's local date and time (state 23); tried once more than the retry count, each
// try without retries of its own. A missing or refused answer: state 38, or 39 on a time-out.
bool SendTerminalClock(TransferMessage& message);

// "TF", "RU", "BS" for the transfer dialog, each sent after breakCount line breaks (none for 0).
// The terminal takes a while to switch to transfer mode: the wait (10 s, or 1 s on models with a
// manual speed setting) ends early only when the transfer is stopped.
bool SwitchToTransferMode(TransferMessage& message, int breakCount);
bool SwitchToRunMode(TransferMessage& message, int breakCount);
bool SetTransferSpeed(TransferMessage& message, std::uint32_t baud, int breakCount);

// EOT, written straight to the link without waiting. Models with modem transfer answer it with one
// frame, which must be an ACK: else state 38, or 39 on a time-out.
bool EndTransfer(TransferMessage& message);

// "DS": which controller slots the terminal's drivers serve (0 both, 1, 2); true when sent.
bool SendDriverSlot(TransferMessage& message, int selector);
// "DC": the configuration text of the driver of controller 1 or 2 of the message's project, over as
// many frames as it needs, in pieces of 10 characters.
bool SendDriverConfiguration(TransferMessage& message, int controller);
// Reader of a received "DS" record during an upload: nothing of it is kept. Always true.
bool SkipDriverSlotRecord(TransferMessage& message);

// A driver as the terminal reports it; version: major, minor and build in one byte each.
struct TerminalDriver
{
    std::uint32_t code = 0;
    std::string name;
    std::uint32_t version = 0;
};
// "DD": asks the terminal for its drivers. count is the number its "DR" answer gives; drivers holds
// those read of them, controller 1 first (at most two). False when the terminal gave no "DR".
bool QueryTerminalDrivers(TransferMessage& message, std::uint32_t& count, std::vector<TerminalDriver>& drivers);
