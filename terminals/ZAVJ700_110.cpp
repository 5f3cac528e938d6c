/*
 * Layers one model's tables over those of ZAVJ700_100: adapter names, object types by tag, ports,
 * colours and hardware. Adapter and tag lookups prefer a row from the tables here and otherwise
 * give the parent's answer, while the hardware and colour methods copy the parent's struct and
 * change single fields. HasPort alone does not consult the parent.
 */
#include "terminals/ZAVJ700_110.h"

#include "core/ObjectTypeIds.h"
#include "terminals/ModelTables.h"

#include <algorithm>

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxStaticString, "TOTxStaticString"},
    {K::GrOPC, "TOGrOPC"},
    {K::Setup, "TOSetup_J700_110"},
    {K::SetupCardPBDP, "TOSetupCardPBDP"},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_J700_110"},
    {K::SetupUI, "TOSetupUI_J700_110"},
    {K::NetPort, "TONetPort_J700_110"},
    {K::OstPort, "TOOstPort_J700_110"},
    {K::PLCPort, "TOPLCPort_J700_110"},
    {K::PortCfgRS232, "TOPortCfg_J700_110"},
    {K::PortCfgRS422, "TOPortCfg_J700_110"},
    {K::Block, "TOBlock_J700_110"},
    {K::GraphicBlock, "TOGraphicBlock_J700_110"},
    {K::TextBlock, "TOTextBlock_J700_110"},
});

constexpr auto kTags = std::to_array<TagRow>({{"OP", kTypeGrOPC}, {"ST", kTypeTxStaticString}});

constexpr std::array kPorts = {kPortRS232, kPortRS422, kPortVrc50jRS422, kPortVrcpbdp};

} // namespace

HardwareSpec ZAVJ700_110::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ700_100::GetHardwareSpec();
    spec.extendedKeys = KeyRange{100, 0};
    return spec;
}

const char* ZAVJ700_110::GetAdapterVariant(AdapterKind kind) const
{
    // value_or takes a ready value, so the parent's lookup runs on each call, even when a row here
    // wins.
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ700_100::GetAdapterVariant(kind));
}

DefaultColors ZAVJ700_110::GetDefaultColors() const
{
    DefaultColors colors = ZAVJ700_100::GetDefaultColors();
    colors.background = 7;
    colors.foreground = 0;
    colors.trendGrid = 8;
    colors.slider = 3;
    colors.bar = 4;
    return colors;
}

std::uint32_t ZAVJ700_110::GetTypeForTag(std::string_view tag) const
{
    return FindTagType(kTags, tag).value_or(ZAVJ700_100::GetTypeForTag(tag));
}

bool ZAVJ700_110::HasPort(int port) const
{
    // The list replaces the parent's, so a port must be named here even if ZAVJ700_100 has it.
    return std::ranges::find(kPorts, port) != kPorts.end();
}

int ZAVJ700_110::GetPortCapabilities(int function, int port) const
{
    // DriverAllowsPort decides over the bits 0x300: 0x007 | 0x300 = 0x307. Other PLC ports go on
    // to the parent.
    if (function == kPortFnPlc && port == kPortVrcpbdp)
        return DriverAllowsPort(function, port) ? 0x307 : 0x007;
    // This branch answers for every port value, kPortNone included, so the parent is never asked
    // about kPortFnNet.
    if (function == kPortFnNet) {
        if (port == kPortNone || port == kPortVrc50jRS422)
            return kPortCapAvailable | kPortCapServes;
        return kPortCapAvailable;
    }
    return ZAVJ700_100::GetPortCapabilities(function, port);
}
