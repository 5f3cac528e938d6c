#pragma once

#include "terminals/Terminal.h"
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

// The frame size of the model's transfers.
inline TransferVariant VariantOf(const Terminal& model)
{
    switch (model.GetTransferMessageKind()) {
    case TransferMessageKind::Zav90: return TransferVariant::ZAV90;
    case TransferMessageKind::J300: return TransferVariant::J300;
    case TransferMessageKind::J50: return TransferVariant::J50;
    case TransferMessageKind::FourK: return TransferVariant::Size4k;
    case TransferMessageKind::Base: break;
    }
    return TransferVariant::Base;
}

// A message on a scripted terminal that acknowledges every frame.
struct ScriptedMessage
{
    explicit ScriptedMessage(TransferVariant variant = TransferVariant::Base) : message(variant)
    {
        message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal));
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
