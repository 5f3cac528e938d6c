#pragma once

#include "terminals/Terminal.h"
#include "terminals/TransferMessageFactory.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"
#include "transfer/TransferMessage.h"

#include <memory>
#include <string>
#include <vector>

// The two record letters of a frame ("SU", "MC"); empty for a frame too short to have them.
inline std::string FrameLetters(const Bytes& frame)
{
    return frame.size() < 7 ? std::string() : std::string(frame.begin() + 5, frame.begin() + 7);
}

// A terminal that answers as the model's terminal would: its frame layout, its identity (the
// model's display name), its driver image form and its answer to EOT.
inline TerminalProfile ProfileOf(const TransferMessage& message, const Terminal& model)
{
    TerminalProfile profile;
    profile.sequenceDigits = int(message.GetSequenceDigits());
    profile.groupEnd = message.GetGroupEnd();
    const std::string name = model.GetDisplayName();
    const std::size_t blank = name.rfind(' ');
    profile.versionField2 = blank == std::string::npos ? name : name.substr(0, blank);
    profile.versionField1 = blank == std::string::npos ? std::string() : name.substr(blank + 1);
    profile.textDriverImages = model.IsOption5();
    profile.answersEot = model.SupportsModemTransfer();
    return profile;
}

// A message on a scripted terminal that acknowledges every frame (or, after ActAs, answers as a
// terminal does).
struct ScriptedMessage
{
    explicit ScriptedMessage(TransferVariant variant = TransferVariant::Base) : message(variant)
    {
        message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal));
    }
    // The terminal answers as the model's terminal would, reporting these drivers.
    TerminalProfile& ActAs(const Terminal& model, std::vector<TerminalDriverEntry> drivers = {})
    {
        TerminalProfile profile = ProfileOf(message, model);
        profile.drivers = std::move(drivers);
        terminal.BehaveAsTerminal(std::move(profile));
        return terminal.Profile();
    }
    std::vector<std::string> Letters() const
    {
        std::vector<std::string> letters;
        for (const Bytes& frame : terminal.Frames())
            letters.push_back(FrameLetters(frame));
        return letters;
    }

    SteppedClock clock;
    SimulatedTerminal terminal;
    TransferMessage message;
};
