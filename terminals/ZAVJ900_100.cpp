/*
 * Builds the large-display model on ZAVJ700_200. Adapter and tag rows come first and the parent
 * answers for the rest; the hardware is an edited copy, and HasPort extends the parent's ports.
 * The special block lists and the screens for blocks 990 and 992 are given outright, without
 * asking the parent.
 */
#include "terminals/ZAVJ900_100.h"

#include "terminals/ModelTables.h"

#include "core/ObjectTypeIds.h"
#include "terminals/TDisplay.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::GrDiagram, "TOGrDiagram_J900"},
    {K::GrKeyBox, "TOGrKeyBox_J900"},
    {K::GrSysMonitor, "TOGrSysMonitor"},
    {K::Alarm, "TOAlarm_J900"},
    {K::Setup, "TOSetup_J900"},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts_J900"},
    {K::SetupModem, "TOSetupModem"},
    {K::SetupPrinter, "TOSetupPrinter_J900"},
    {K::Block, "TOBlock_J900"},
    {K::GraphicBlock, "TOGraphicBlock_J900"},
    {K::TextBlock, "TOTextBlock_J900"},
});

constexpr auto kTags = std::to_array<TagRow>({{"SN", kTypeGrSysMonitor}});

// 997 is no reserved block on this line.
constexpr std::array kSpecialBlocks = {Terminal::GetBlockNo990(), Terminal::GetBlockNo991(), Terminal::GetBlockNo992()};
// Block 991 is special but not graphic, so it stands in the list above and not here.
constexpr std::array kGraphicSpecialBlocks = {Terminal::GetBlockNo990(), Terminal::GetBlockNo992()};

} // namespace

HardwareSpec ZAVJ900_100::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ700_200::GetHardwareSpec();
    // Twice the parent's columns, rows and pixels each way, so a cell stays at 640 / 80 = 480 / 60
    // = 8 pixels.
    spec.display = DisplaySpec{.kind = TDisplay::kGraphicDisplay, .columns = 80, .rows = 60, .scale = 75,
                               .pixelWidth = 640, .pixelHeight = 480, .colorCount = 256};
    spec.leds = 20;
    spec.functionKeys = KeyRange{1, 22};
    spec.blockFunctionKeys = KeyRange{1, 22};
    spec.screenPainter = "J900";
    return spec;
}

const char* ZAVJ900_100::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ700_200::GetAdapterVariant(kind));
}

std::uint32_t ZAVJ900_100::GetTypeForTag(std::string_view tag) const
{
    return FindTagType(kTags, tag).value_or(ZAVJ700_200::GetTypeForTag(tag));
}

std::span<const int> ZAVJ900_100::GetSpecialBlockNumbers() const
{
    return kSpecialBlocks;
}

std::span<const int> ZAVJ900_100::GetGraphicSpecialBlockNumbers() const
{
    return kGraphicSpecialBlocks;
}

std::span<const BuiltInSymbol> ZAVJ900_100::GetBuiltInSymbols() const
{
    static const auto symbols = WithLogo(ZAVJ700_200::GetBuiltInSymbols(), {"J900", 389, 9});
    return symbols;
}

bool ZAVJ900_100::HasPort(int port) const
{
    // The inherited ports come from the list in ZAVJ700_110; only these two are new.
    return ZAVJ700_200::HasPort(port) || port == kPortVrcpiParallel || port == kPortVrcga;
}

int ZAVJ900_100::GetPortCapabilities(int function, int port) const
{
    // For HMI tools and modem these two ports get one bit more, 0x100: 0x00B becomes 0x10B and
    // 0x001 becomes 0x101. Both cases answer for every port without the parent.
    const bool builtIn = port == kPortRS232 || port == kPortRS422;
    switch (function) {
    case kPortFnHmiTools:
        return builtIn ? 0x10B : 0x00B;
    case kPortFnModem:
        return builtIn ? 0x101 : 0x001;
    case kPortFnPlc:
        // Only this port is decided here. The break sends other PLC ports to the parent, where
        // ZAVJ700_110 handles kPortVrcpbdp.
        if (port == kPortVrcga)
            return DriverAllowsPort(function, port) ? 0x307 : 0x007;
        break;
    case kPortFnPrinter:
        // The parent's bits are kept and others added: sharing on every port, serving on the
        // parallel one only.
        return ZAVJ700_200::GetPortCapabilities(function, port) | kPortCapSharing |
               (port == kPortVrcpiParallel ? kPortCapServes : 0);
    default:
        break;
    }
    return ZAVJ700_200::GetPortCapabilities(function, port);
}

ReservedBlockContents ZAVJ900_100::GetGraphicBlock990Contents() const
{
    return SystemScreen::J900Alarm;
}

ReservedBlockContents ZAVJ900_100::GetGraphicBlock992Contents() const
{
    return SystemScreen::J900Monitor;
}
