/*
 * Refines the root model by taking base results and changing a little of them. Hardware data is
 * copied and edited, and an adapter lookup prefers the local table. Encoding and decoding of bit
 * addresses share kBitCodes, which keeps the two directions in step.
 */
#include "terminals/ZAV50_300.h"

#include "terminals/ModelTables.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxAnaBar, "TOTxAnaBar_50_3"},
    {K::TxDigText, "TOTxDigText_50_3"},
    {K::TxJump, "TOTxJump_50_3"},
    {K::TxMultipleChoice, "TOTxMultipleChoice_50_3"},
    {K::TxText, "TOTxText_50_3"},
    {K::Key, "TOKey_50_3"},
    {K::Setup, "TOSetup_50_3"},
    {K::SetupIndex, "TOSetupIndex"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_300"},
    {K::NetPort, "TONetPort"},
    {K::Block, "TOBlock_50_3"},
    {K::SystemBlock, "TOSystemBlock_50_3"},
    {K::TextBlock, "TOTextBlock_50_3"},
});

// Bit numbers 1 to 3 of an address travel in bits 4 to 7 of the packed code.
constexpr std::array<std::uint32_t, 3> kBitCodes = {0x20, 0x40, 0x60};

} // namespace

HardwareSpec ZAV50_300::GetHardwareSpec() const
{
    HardwareSpec spec = ZAV50_230::GetHardwareSpec();
    spec.blockFunctionKeys = KeyRange{1, 6};
    spec.indexRegisters = 3;
    spec.timeChannels = TimeChannelSpec{4, true};
    return spec;
}

const char* ZAV50_300::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAV50_230::GetAdapterVariant(kind));
}

std::uint32_t ZAV50_300::EncodeIOAddress(const IOAddressParts& parts) const
{
    std::uint32_t code = ZAV50_230::EncodeIOAddress(parts);
    // A bitNumber of 2 adds 0x40. Values outside 1 to 3 add nothing, and the test also keeps the
    // index inside the array.
    if (parts.bitNumber >= 1 && parts.bitNumber <= 3)
        code += kBitCodes[parts.bitNumber - 1];
    return code;
}

int ZAV50_300::DecodeIOAddress(std::uint32_t code, IOAddressParts& parts) const
{
    // 0x60 in bits 4 to 7 gives bitNumber 3. Without a match this loop leaves bitNumber as the
    // caller set it.
    for (std::size_t i = 0; i < kBitCodes.size(); ++i)
        if ((code & 0xF0) == kBitCodes[i])
            parts.bitNumber = static_cast<int>(i) + 1;
    return ZAV50_230::DecodeIOAddress(code, parts);
}

int ZAV50_300::GetPortCapabilities(int function, int port) const
{
    // kPortNone and a port the terminal has both serve the network; a port it lacks is merely
    // available.
    if (function == kPortFnNet)
        return !HasPort(port) && port != kPortNone ? kPortCapAvailable : kPortCapAvailable | kPortCapServes;
    return ZAV50_230::GetPortCapabilities(function, port);
}
