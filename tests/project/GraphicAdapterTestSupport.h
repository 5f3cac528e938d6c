#pragma once

#include "core/DBase.h"
#include "core/ObjectAdapter.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/adapters/AnyModelClass.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What an object adapter wrote into a block frame: the record's data and the whole frame.
struct Written
{
    std::string data;
    std::vector<std::uint8_t> frame;
};

inline Written Write(ObjectAdapter& adapter, DBase& object)
{
    TransferMessage message;
    message.BeginMessage(kCodeBlock);
    EXPECT_EQ(adapter.WriteObject(message, object), 1);
    message.BuildFrame();
    const auto bytes = message.GetSendBytes();
    const auto start = bytes.begin() + std::ptrdiff_t(message.GetHeaderLength());
    return {std::string(start, start + std::ptrdiff_t(message.GetDataLength())), {bytes.begin(), bytes.end()}};
}

// A block frame carrying the fields as they stand, each ended by LF.
inline std::vector<std::uint8_t> FrameOf(const std::vector<std::string>& fields)
{
    TransferMessage message;
    message.BeginMessage(kCodeBlock);
    for (const std::string& field : fields)
        EXPECT_EQ(message.PutField(field, true), 1);
    message.BuildFrame();
    const auto bytes = message.GetSendBytes();
    return {bytes.begin(), bytes.end()};
}

// The adapter's answer to reading the frame into the object.
inline int Read(ObjectAdapter& adapter, const std::vector<std::uint8_t>& frame, DBase& into)
{
    TransferMessage reply;
    EXPECT_TRUE(reply.ParseFrame(frame));
    return adapter.ReadObject(reply, into);
}

// A model by class name: the factory's, else a hidden model class.
inline std::unique_ptr<Terminal> MakeAnyModel(std::string_view name)
{
    TerminalCreator create = TerminalModelClasses().Find(name);
    return create ? create() : MakeModelClass(name);
}

// Reads the frame into the object and expects the adapter to succeed.
inline void ReadBack(ObjectAdapter& adapter, const std::vector<std::uint8_t>& frame, DBase& into)
{
    EXPECT_EQ(Read(adapter, frame, into), 1);
}

// One model class at a time as the current terminal, made by class name (hidden models too); the
// previous one is let go first.
class CurrentModelClass
{
public:
    Terminal& Use(std::string_view name)
    {
        m_held.reset();
        m_held = std::make_unique<Held>(name);
        EXPECT_NE(m_held->terminal, nullptr) << name;
        return *m_held->terminal;
    }

private:
    struct Held
    {
        explicit Held(std::string_view name) : terminal(MakeAnyModel(name)), scope(terminal.get()) {}
        std::unique_ptr<Terminal> terminal;
        ScopedCurrentTerminal scope;
    };
    std::unique_ptr<Held> m_held;
};

// A test over model classes, one current at a time.
class CurrentModelTest : public testing::Test
{
protected:
    // The model made the current terminal (the previous one is let go first).
    Terminal& Model(const char* name) { return m_models.Use(name); }

private:
    CurrentModelClass m_models;
};
