/*
 * Describes one terminal model by constant tables and a few rules: its hardware, adapter classes,
 * record tags, I/O address codes, ports and fonts. The lookups search a table and fall back to the
 * base class or to 0 when nothing matches. The port rules accept just the two built-in ports and
 * leave the driver questions to DriverAllowsPort.
 */
#include "terminals/ZAV50_230.h"

#include "core/ObjectTypeIds.h"
#include "terminals/ModelTables.h"
#include "terminals/TDisplay.h"

#include <algorithm>

namespace {

using K = AdapterKind;

// Kinds not listed here get the base class's answer. Both port configurations use the same adapter
// class.
constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxAnaBar, "TOTxAnaBar"},
    {K::TxAnaNumeric, "TOTxAnaNumeric"},
    {K::TxDateTime, "TOTxDateTime"},
    {K::TxDigText, "TOTxDigText"},
    {K::TxJump, "TOTxJump"},
    {K::TxMultipleChoice, "TOTxMultipleChoice"},
    {K::TxStaticChar, "TOTxStaticChar"},
    {K::TxText, "TOTxText"},
    {K::TimeChannel, "TOTimeChannel"},
    {K::Key, "TOKey"},
    {K::Alarm, "TOAlarm"},
    {K::Setup, "TOSetup"},
    {K::SetupAlarm, "TOSetupAlarm"},
    {K::SetupClock, "TOSetupClock"},
    {K::SetupNoProt, "TOSetupNoProt"},
    {K::SetupCountry, "TOSetupCountry"},
    {K::SetupOnline, "TOSetupOnline"},
    {K::SetupPrinter, "TOSetupPrinter"},
    {K::SetupSystemSignals, "TOSetupSystemSignals"},
    {K::SetupUI, "TOSetupUI"},
    {K::OstPort, "TOOstPort"},
    {K::PLCPort, "TOPLCPort"},
    {K::PTNPort, "TOPTNPort"},
    {K::PortCfgRS232, "TOPortCfg"},
    {K::PortCfgRS422, "TOPortCfg"},
    {K::PortSel, "TOPortSel"},
    {K::Block, "TOBlock"},
    {K::SystemBlock, "TOSystemBlock"},
    {K::TextBlock, "TOTextBlock"},
});

// One-character record tags of the text objects.
constexpr auto kTags = std::to_array<TagRow>({
    {"1", kTypeTxDigText},
    {"2", kTypeTxAnaNumeric},
    {"3", kTypeTxJump},
    {"5", kTypeTxDateTime},
    {"6", kTypeTxAnaBar},
    {"8", kTypeTxText},
    {"9", kTypeTxMultipleChoice},
});

constexpr std::array kSpecialBlocks = {Terminal::GetBlockNo990(), Terminal::GetBlockNo991(), Terminal::GetBlockNo999()};
constexpr std::array kNoPrintSignal = {Terminal::GetBlockNo992(), Terminal::GetBlockNo993(), Terminal::GetBlockNo997(),
                                       Terminal::GetBlockNo998()};

// Device codes of I/O addresses and their packed codes (the lowest bit of a device code is ignored).
struct DeviceCodeRow
{
    int deviceCode;
    std::uint32_t packed;
};
// Order matters for decoding, which takes the first row with a code: 16 has to stay ahead of 32.
constexpr std::array<DeviceCodeRow, 6> kDeviceCodes = {{{8, 1}, {16, 2}, {32, 2}, {64, 3}, {128, 7}, {256, 8}}};

// Printer, no-protocol port and transparent mode may share a port.
constexpr std::array kSharingFunctions = {kPortFnPrinter, kPortFnTranspMode, kPortFnNoProt};

} // namespace

// Members left unset, such as the LEDs, mean that the model has no such object.
HardwareSpec ZAV50_230::GetHardwareSpec() const
{
    HardwareSpec spec;
    // 20 columns over 120 pixels and 4 rows over 32 pixels make a character cell 6 wide and 8
    // high, so these four numbers must change together.
    spec.display = DisplaySpec{.kind = TDisplay::kCharacterDisplay, .columns = 20, .rows = 4, .scale = 100,
                               .pixelWidth = 120, .pixelHeight = 32, .colorCount = 2};
    spec.functionKeys = KeyRange{1, 22};
    // A range with count 0 is still present, which differs from leaving the member empty.
    spec.blockFunctionKeys = KeyRange{1, 0};
    spec.extendedKeys = KeyRange{100, 128};
    spec.timeChannels = TimeChannelSpec{4, false};
    return spec;
}

const char* ZAV50_230::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(Terminal::GetAdapterVariant(kind));
}

// An unknown tag gives 0.
std::uint32_t ZAV50_230::GetTypeForTag(std::string_view tag) const
{
    return FindTagType(kTags, tag).value_or(0);
}

std::span<const int> ZAV50_230::GetSpecialBlockNumbers() const
{
    return kSpecialBlocks;
}

std::span<const int> ZAV50_230::GetBlocksWithoutPrintSignal() const
{
    return kNoPrintSignal;
}

// Only the device code is encoded; the bit number is not used. Device code 9 is first rounded down
// to 8 and gives 1. An unknown code gives 0, which no row uses as a packed code.
std::uint32_t ZAV50_230::EncodeIOAddress(const IOAddressParts& parts) const
{
    const int deviceCode = parts.deviceCode & ~1;
    auto it = std::ranges::find(kDeviceCodes, deviceCode, &DeviceCodeRow::deviceCode);
    return it != kDeviceCodes.end() ? it->packed : 0;
}

// Looks only at the low four bits, so 0x12 is read as 2 and gives device code 16. Returns 1 on
// success and 0 for an unknown code, which leaves parts unchanged. The bit number is never
// written, so the caller must set it.
int ZAV50_230::DecodeIOAddress(std::uint32_t code, IOAddressParts& parts) const
{
    // 32 shares its code with 16; decoding gives 16.
    const std::uint32_t packed = code & 0x0F;
    auto it = std::ranges::find(kDeviceCodes, packed, &DeviceCodeRow::packed);
    if (it == kDeviceCodes.end())
        return 0;
    parts.deviceCode = it->deviceCode;
    return 1;
}

// The lower bound also refuses a selection without a legacy row, whose model code is 0.
bool ZAV50_230::IsDriverSupported(const LegacyDriverIdentity& driver) const
{
    return driver.modelCode >= 1 && driver.modelCode <= 24 && !driver.fieldbus;
}

bool ZAV50_230::HasPort(int port) const
{
    return port == kPortRS232 || port == kPortRS422;
}

// With port 0 the result is the function's own bits: 0x00B is available, required and sharable,
// 0x007 available, required and same-port. A built-in port adds 0x100, so the printer gets 0x10B
// there; controller 1 gets 0x107 if the driver accepts and stays at 0x007 if not.
int ZAV50_230::GetPortCapabilities(int function, int port) const
{
    int bits = 0;
    switch (function) {
    case kPortFnPrinter:
    case kPortFnNoProt:
    case kPortFnTranspMode: bits = 0x00B; break;
    case kPortFnPlc: bits = 0x007; break;
    default: break;
    }
    if ((port == kPortRS232 || port == kPortRS422) && HasPort(port)) {
        const bool askDriver = function == kPortFnPlc || function == kPortFnTranspMode;
        if (!askDriver || DriverAllowsPort(function, port))
            bits |= kPortCapServes;
    }
    return bits;
}

// Returns the number of functions that may share a port with the given one, or 0 if it cannot
// share.
int ZAV50_230::GetSharablePortFunctions(int function, std::span<int> list) const
{
    const bool sharing = std::ranges::find(kSharingFunctions, function) != kSharingFunctions.end() ||
                         (function == kPortFnHmiTools && (GetPortCapabilities(kPortFnHmiTools, 0) & kPortCapAvailable));
    if (!sharing)
        return 0;
    // A list that is too short is left untouched and the needed size 3 is returned, so the caller
    // must compare the result with its list size before reading entries.
    if (list.size() < kSharingFunctions.size())
        return static_cast<int>(kSharingFunctions.size());
    std::ranges::copy(kSharingFunctions, list.begin());
    // The fourth entry is added only when the list has room for it; a list of exactly three gets
    // the basic set and the count 3.
    if (list.size() > kSharingFunctions.size() && (GetPortCapabilities(function, 0) & kPortCapAvailable)) {
        list[kSharingFunctions.size()] = kPortFnHmiTools;
        return static_cast<int>(kSharingFunctions.size()) + 1;
    }
    return static_cast<int>(kSharingFunctions.size());
}

// The size arguments are ignored, as the model has one text size; only the character set selects
// the bitmap.
TextFontId ZAV50_230::GetTextFont(int, int, int characterSet) const
{
    return {8, 6, characterSet >= 7 && characterSet <= 10 ? 449 : 450};
}

CharacterSetFontId ZAV50_230::GetCharacterSetFont(int characterSet) const
{
    // Uses the same range 7 to 10 as GetTextFont; keep both in step so that the bitmap and the
    // raster font belong to the same character set.
    if (characterSet >= 7 && characterSet <= 10)
        return {"Z50MV_6X8.fnt", "Quelmark Terminal Z50MV_6X8", 255};
    return {"Z50MV_6X8_INT.fnt", "Quelmark Terminal Z50MV_6X8_INT", 255};
}
