/*
 * Combines the TARVIK20_100 behaviour with the J200 screen painter and adds modem support. Lookups
 * and port questions are answered here first and otherwise passed to TARVIK20_100. A protected
 * helper extends the port answer for models with a second controller.
 */
#include "terminals/ZAVJ200_400.h"

#include "terminals/ModelTables.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxLibText, "TOTxLibText_J300_400"},
    {K::Alarm, "TOAlarm_J200_400"},
    {K::SetupModem, "TOSetupModem"},
});

// The modem may use the built-in ports and the RS-422 port of the VRC50J card.
bool IsModemPort(int port)
{
    return port == kPortNone || port == kPortRS232 || port == kPortRS422 || port == kPortVrc50jRS422;
}

} // namespace

HardwareSpec ZAVJ200_400::GetHardwareSpec() const
{
    HardwareSpec spec = TARVIK20_100::GetHardwareSpec();
    // Just the painter returns to the J200 one; the rest of the TARVIK20_100 data stays.
    spec.screenPainter = ZAVJ200_100::GetHardwareSpec().screenPainter;
    return spec;
}

const char* ZAVJ200_400::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(TARVIK20_100::GetAdapterVariant(kind));
}

int ZAVJ200_400::GetPortCapabilities(int function, int port) const
{
    if (function == kPortFnModem)
        return IsModemPort(port) ? kPortCapAvailable | kPortCapServes : kPortCapAvailable;
    return TARVIK20_100::GetPortCapabilities(function, port);
}

int ZAVJ200_400::GetPortCapabilitiesWithController2(int function, int port) const
{
    // The qualified call avoids virtual dispatch. An override of GetPortCapabilities that calls
    // this helper would otherwise recurse without end.
    int bits = ZAVJ200_400::GetPortCapabilities(function, port);
    if (function != kPortFnPlc2)
        return bits;
    if (port == kPortUnset || port == kPortNone)
        return bits | kPortCapAvailable | kPortCapSamePort;
    // A built-in port serves controller 2 if the terminal has it and the driver allows it; failing
    // either, the bits above are returned unchanged.
    if ((port == kPortRS232 || port == kPortRS422) && HasPort(port) && DriverAllowsPort(function, port))
        return bits | kPortCapAvailable | kPortCapSamePort | kPortCapServes;
    return bits;
}

ReservedBlockContents ZAVJ200_400::GetSystemBlock990Contents() const
{
    return AlarmBlockVariant::J200;
}
