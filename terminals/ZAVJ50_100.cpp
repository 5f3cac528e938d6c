/*
 * Cuts ZAVJ100_400 down to a two-line character terminal. The hardware starts as a copy of the
 * parent's and loses its index registers, and the adapter table withdraws object kinds by mapping
 * them to nullptr. Text objects depend on a model switch, while data types and port capabilities
 * are decided here without asking the parent.
 */
#include "terminals/ZAVJ50_100.h"

#include "terminals/ModelTables.h"
#include "terminals/TDisplay.h"

#include <algorithm>

namespace {

using K = AdapterKind;

// The nullptr rows are needed: leaving one out would bring back the parent's adapter for that
// kind. TxText has no row because GetAdapterVariant settles it before the lookup.
constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::SecurityLevel, nullptr},
    {K::TxAnaBar, nullptr},
    {K::TxAnaNumeric, "TOTxAnaNumeric_J50"},
    {K::TxDateTime, nullptr},
    {K::TxDigText, "TOTxDigText_J50"},
    {K::TxLibText, nullptr},
    {K::TxMultipleChoice, nullptr},
    {K::KeyField, nullptr},
    {K::TextLibraryTable, nullptr},
    {K::TextLibraryText, nullptr},
    {K::TimeChannel, nullptr},
    {K::Key, "TOKey_J50"},
    {K::Alarm, nullptr},
    {K::Password, nullptr},
    {K::Setup, "TOSetup_J50_100"},
    {K::SetupAlarm, nullptr},
    {K::SetupClock, nullptr},
    {K::SetupIndex, nullptr},
    {K::SetupModem, nullptr},
    {K::SetupOnline, nullptr},
    {K::SetupPrinter, nullptr},
    {K::SetupSystemSignals, "TOSetupSystemSignals_J50"},
    {K::SetupUI, nullptr},
    {K::OstPort, "TOOstPort_J50"},
    {K::PortCfgRS232, "TOPortCfg_J50"},
    {K::PortCfgRS422, "TOPortCfg_J50"},
    {K::SystemBlock, nullptr},
    {K::TextBlock, "TOTextBlock_J50"},
});

// The driver data types the terminal can show.
constexpr std::array<std::uint32_t, 6> kDataTypes = {1, 2, 4, 8, 16, 64};

// The identity read as "J<model> V<major>.<minor><build>" and its version prefix.
constexpr const char* kVersionFormat = "J%d V%1d.%1d%1d";
// Has no field for the last digit: for J50 V1.00 it covers J50 V1.0.
constexpr const char* kVersionPrefixFormat = "J%d V%d.%d";

} // namespace

HardwareSpec ZAVJ50_100::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ100_400::GetHardwareSpec();
    // The sizes belong together: 96 / 16 and 16 / 2 give character cells of 6 x 8 pixels.
    spec.display = DisplaySpec{.kind = TDisplay::kCharacterDisplay, .columns = 16, .rows = 2, .scale = 30,
                               .pixelWidth = 96, .pixelHeight = 16, .colorCount = 2};
    spec.indexRegisters.reset();
    spec.screenPainter = "J50";
    return spec;
}

const char* ZAVJ50_100::GetAdapterVariant(AdapterKind kind) const
{
    // Asked through the virtual getter, so a derived class can put another switch in charge
    // without repeating this method.
    if (kind == K::TxText)
        return IsModelSwitchOn(GetTextObjectSwitch()) ? "TOTxText_J50" : nullptr;
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ100_400::GetAdapterVariant(kind));
}

ModelSwitch ZAVJ50_100::GetTextObjectSwitch() const
{
    return ModelSwitch::J50SupportAscii;
}

bool ZAVJ50_100::IsIODataTypeAllowed(std::uint32_t dataType) const
{
    // The whole value is compared, not its bits: 3 is refused although 1 and 2 are listed.
    return std::ranges::find(kDataTypes, dataType) != kDataTypes.end();
}

int ZAVJ50_100::GetPortCapabilities(int function, int port) const
{
    // The PLC function gets its two bits on whatever port is asked for, and the serving bit only
    // from kPortNone to kPortRS422. Other functions outside that range get 0.
    int bits = port >= kPortNone && port <= kPortRS422 ? kPortCapServes : 0;
    if (function == kPortFnPlc)
        bits |= kPortCapAvailable | kPortCapSamePort;
    return bits;
}

int ZAVJ50_100::CompareVersionText(std::string_view identity) const
{
    return CompareVersionTextWith(identity, kVersionFormat, kVersionPrefixFormat);
}

// The model has no reserved blocks.
ReservedBlockContents ZAVJ50_100::GetSystemBlock990Contents() const
{
    return {};
}
