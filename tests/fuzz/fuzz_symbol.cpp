// Feeds arbitrary bytes to a symbol's readers, as a damaged project file or a foreign clipboard text
// would arrive: the first byte picks the terminal's colour count (2, 16 or 256) and whether the rest
// is the symbol's archive record or text-form sections of symbols with their bitmap lines.
#include "core/Archive.h"
#include "core/TextFormFile.h"
#include "model/items/DSymbol.h"
#include "platform/Exceptions.h"
#include "project/CurrentTerminal.h"
#include "project/DataClasses.h"
#include "terminals/Terminal.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

// A graphic model of 320 x 240 pixels with the symbol adapter of the 256-colour family.
class SymbolTerminal final : public Terminal
{
public:
    explicit SymbolTerminal(int colours) : m_colours(colours) {}
    std::string GetFamilyName() const override { return "FUZZ"; }
    std::uint32_t GetModelId() const override { return 0; }
    std::uint32_t GetProjectMemorySize() const override { return 0; }
    std::uint32_t GetTypeForTag(std::string_view) const override { return 0; }
    int DecodeIOAddress(std::uint32_t, IOAddressParts&) const override { return 0; }
    std::uint32_t EncodeIOAddress(const IOAddressParts&) const override { return 0; }

protected:
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec;
        spec.display = DisplaySpec{.kind = 2, .columns = 40, .rows = 16, .scale = 100, .pixelWidth = 320,
                                   .pixelHeight = 240, .colorCount = m_colours};
        return spec;
    }
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return kind == AdapterKind::Symbol ? "TOSymbol_J700_200" : nullptr;
    }

private:
    int m_colours;
};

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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The models live as long as the process: their adapters are made once, not for every input.
    static SymbolTerminal terminals[] = {SymbolTerminal(2), SymbolTerminal(16), SymbolTerminal(256)};
    ScopedCurrentTerminal current(&terminals[(data[0] & 3) % 3]);
    if (data[0] & 4)
        ReadRecord(data + 1, size - 1);
    else
        ReadSections(data + 1, size - 1);
    return 0;
}
