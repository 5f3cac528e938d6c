#pragma once

#include "tests/support/SimulatedTerminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The data of the message's frame being built: what follows the header, without the checksum.
inline std::string SentData(TransferMessage& message)
{
    message.BuildFrame();
    const auto bytes = message.GetSendBytes();
    const std::size_t start = message.GetHeaderLength();
    return std::string(bytes.begin() + std::ptrdiff_t(start),
                       bytes.begin() + std::ptrdiff_t(start + message.GetDataLength()));
}

// The data of a sent record frame: what follows the header up to the checksum.
inline std::string FrameData(const Bytes& frame)
{
    constexpr std::size_t kHeader = 10;  // STX, "01", two sequence digits, two letters, three length digits
    return frame.size() < kHeader + 3 ? std::string() : std::string(frame.begin() + kHeader, frame.end() - 3);
}

// A message whose received frame holds data, as the terminal sends it.
struct Received
{
    explicit Received(const std::string& data)
    {
        TransferMessage sender;
        sender.BeginMessage(kCodeBlock);
        sender.PutRaw({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
        sender.BuildFrame();
        EXPECT_TRUE(message.ParseFrame(sender.GetSendBytes()));
    }
    TransferMessage message;
};
