// Feeds arbitrary bytes to the control frame reader of the TCP/IP link as a terminal's control
// service or a stranger on its port could send them: frame after frame, as long as they parse.
// Every frame read lies inside the bytes, and building a frame of the same kind and payload gives
// the same bytes again.
#include "transfer/CTCPFrame.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    CTCPFrame frame;
    while (frame.Parse(bytes)) {
        const std::size_t length = frame.GetLength();
        if (length == 0 || length > bytes.size() ||
            frame.GetPayload().data() + frame.GetPayloadLength() > frame.GetBytes().data() + length)
            __builtin_trap();
        frame.Dump();
        CTCPFrame again;
        const bool built = frame.GetKind() == CTCPFrame::Command
                               ? again.Build(CTCPFrame::Command, std::string_view(), frame.GetCommand())
                               : again.Build(frame.GetKind(), frame.GetPayload());
        // A raw frame of no bytes and a text holding its own line end are not built.
        if (built && again.GetBytes() != frame.GetBytes())
            __builtin_trap();
        bytes = bytes.subspan(length);
    }
    return 0;
}
