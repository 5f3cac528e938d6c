// Feeds arbitrary bytes to the symbol library's upload as a terminal could send a symbol record:
// the first byte picks the family's encoding (plain, four planes, chunks on 16 or 256 colours),
// the rest is cut into frames at each NAK byte (0x15, which record data never holds unescaped),
// numbered from 0 as the frames of one record.
#include "adapters/graphics/AdapterFamilies.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "terminals/CurrentTerminal.h"
#include "project/DataClasses.h"
#include "tests/fuzz/SymbolTerminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace {

constexpr std::uint8_t kFrameBreak = 0x15;

// The frame of the record's data piece as the link delivers it; false when it does not parse.
bool Receive(TransferMessage& message, std::span<const std::uint8_t> piece, std::uint32_t sequence)
{
    TransferMessage sender(message.GetVariant());
    sender.BeginMessage(kCodeSymbol);
    sender.SetSendSequence(sequence);
    sender.PutRaw(piece.first(std::min<std::size_t>(piece.size(), sender.GetFreeSpace())));
    sender.BuildFrame();
    return message.ParseFrame(sender.GetSendBytes());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterDataClasses();
    InstallAdapterFamilies();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The models live as long as the process: their adapters are made once, not for every input.
    static fuzz::SymbolTerminal terminals[] = {
        fuzz::SymbolTerminal(2, "TOSymbol"), fuzz::SymbolTerminal(2, "TOSymbol_J300"),
        fuzz::SymbolTerminal(16, "TOSymbol_J700"), fuzz::SymbolTerminal(16, "TOSymbol_J700_200"),
        fuzz::SymbolTerminal(256, "TOSymbol_J700_620")};
    ScopedCurrentTerminal current(&terminals[data[0] % std::size(terminals)]);
    DSymbolContainer library;
    TransferMessage message(TransferVariant::Size4k);
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    std::uint32_t sequence = 0;
    for (auto start = bytes.begin(); start <= bytes.end(); ++sequence) {
        const auto end = std::find(start, bytes.end(), kFrameBreak);
        if (!Receive(message, {start, end}, sequence) || !library.ReadFromTerminal(message))
            break;
        if (end == bytes.end())
            break;
        start = end + 1;
    }
    // Whatever arrived can be sized and sent again (a name too long for a frame is refused).
    for (std::size_t i = 0; DSymbol* symbol = library.GetAt(i); ++i) {
        symbol->UpdateTerminalSize();
        if (std::uint64_t(symbol->m_xSize.GetValue()) * symbol->m_ySize.GetValue() > 65536)
            continue;
        TransferMessage out(TransferVariant::Size4k);
        out.BeginMessage(kCodeSymbol);
        for (std::uint32_t frame = 1; !symbol->WriteToTerminal(out) && out.GetState() != kStateError; ++frame) {
            if (frame > 1000)
                __builtin_trap();  // the record does not end
            out.BeginMessage(kCodeSymbol);
            out.SetSendSequence(frame);
        }
    }
    return 0;
}
