// Feeds arbitrary bytes to the frame parser as a terminal or a noisy line could send them, then
// walks the data with every reader as a record reader would.
#include "transfer/TransferMessage.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the frame size of the family.
    if (size == 0)
        return 0;
    TransferMessage message(static_cast<TransferVariant>(data[0] % 5));
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    const bool sound = message.ParseFrame(bytes);
    const TransferFrame& frame = message.GetReceivedFrame();
    if (sound && frame.code >= kCodeVersionQuery &&
        frame.dataStart + frame.dataLength + 3 > frame.frameLength)
        __builtin_trap();
    message.ClassifyReply();

    // Every reader consumes at least one byte or returns 0, so this ends.
    std::string text;
    std::uint32_t unsignedValue = 0;
    std::int32_t value = 0;
    double number = 0;
    std::uint8_t byte = 0;
    std::uint8_t raw[3];
    for (unsigned step = 0; message.GetBytesLeft() > 0; ++step) {
        const std::size_t before = message.GetBytesLeft();
        switch (step % 10) {
        case 0: message.GetField(text, step % 7); break;
        case 1: message.GetULong(unsignedValue); break;
        case 2: message.GetLong(value); break;
        case 3: message.GetDouble(number); break;
        case 4: message.GetMagnitude(value); break;
        case 5: message.GetEscapedByte(byte); break;
        case 6: message.GetUntil(text, step % 5, kEnq); break;
        case 7: message.GetRaw(raw); break;
        case 8: message.SkipPastGroupEnd(); message.SkipPastEnq(); break;
        case 9: message.GetString(text); break;
        }
        if (message.GetBytesLeft() > before)
            __builtin_trap();
        if (step % 10 == 9 && message.GetBytesLeft() == before)
            message.GetByte(byte);
    }
    return 0;
}
