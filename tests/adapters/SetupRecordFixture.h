#pragma once

#include "adapters/setup/TOSetup.h"
#include "terminals/Terminal.h"
#include "tests/adapters/TableDriver.h"
#include "tests/model/SetupTestSupport.h"
#include "tests/support/ScriptedMessage.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::string AsText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A named model made current, its setup adapter, and a message whose link leads to a simulated
// terminal, for the tests of setup records.
class SetupRecordOn : public TableDriverTest
{
protected:
    SetupRecordOn(const std::string& modelName, TransferVariant variant) : model(modelName), message(variant)
    {
        message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal), false);
    }

    TOSetup& Adapter()
    {
        auto* adapter = dynamic_cast<TOSetup*>(model.Get()->GetAdapter(AdapterKind::Setup));
        EXPECT_NE(adapter, nullptr);
        return *adapter;
    }

    CurrentModel model;
    SteppedClock clock;
    SimulatedTerminal terminal;
    TransferMessage message;
};
