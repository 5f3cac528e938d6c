// Feeds arbitrary bytes to a symbol's readers, as a damaged project file or a foreign clipboard text
// would arrive: the first byte picks the terminal's colour count (2, 16 or 256) and whether the rest
// is the symbol's archive record or text-form sections of symbols with their bitmap lines.
#include "adapters/graphics/AdapterFamilies.h"
#include "core/Archive.h"
#include "core/TextFormFile.h"
#include "model/DSymbol.h"
#include "platform/Exceptions.h"
#include "terminals/CurrentTerminal.h"
#include "project/DataClasses.h"
#include "tests/fuzz/SymbolTerminal.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

// Whatever was read can be stored and written again; large bitmaps are only stored (their text
// would take the fuzzer's time, not find faults).
void WriteAgain(DSymbol& symbol)
{
    Archive out;
    symbol.Serialize(out);
    if (std::uint64_t(symbol.m_xSize.GetValue()) * symbol.m_ySize.GetValue() > 65536)
        return;
    TextFormFile text;
    text.OpenMemory();
    symbol.WriteText(text);
}

void ReadRecord(const std::uint8_t* data, std::size_t size)
{
    DSymbol symbol;
    try {
        Archive in(std::span<const std::uint8_t>(data, size));
        symbol.Serialize(in);
    } catch (const ArchiveError&) {
        return;
    }
    WriteAgain(symbol);
}

void ReadSections(const std::uint8_t* data, std::size_t size)
{
    TextFormFile file;
    file.OpenText(std::string(reinterpret_cast<const char*>(data), size));
    file.NextLine();
    while (!file.IsEnd()) {
        if (!file.IsSection()) {
            file.NextLine();
            continue;
        }
        DSymbol symbol;
        file.Enter();
        file.NextLine();
        symbol.ReadText(file);
        file.Leave();
        WriteAgain(symbol);
    }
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
    static fuzz::SymbolTerminal terminals[] = {fuzz::SymbolTerminal(2), fuzz::SymbolTerminal(16), fuzz::SymbolTerminal(256)};
    ScopedCurrentTerminal current(&terminals[(data[0] & 3) % 3]);
    if (data[0] & 4)
        ReadRecord(data + 1, size - 1);
    else
        ReadSections(data + 1, size - 1);
    return 0;
}
