/*
 * Adapts the TARVIK67_420 to the TARVIK41_420. The hardware spec, default colours, adapter names
 * and expansion node texts start from the base's answer or fall back to it, while the special
 * blocks, the symbols and blocks 990 and 992 are replaced outright. Special blocks and symbols are
 * returned as spans over constant tables, so callers get a view and own nothing.
 */
#include "terminals/TARVIK41_420.h"

#include "core/StringTable.h"
#include "terminals/ModelTables.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::GrAnaSMeter, "TOGrAnaSMeter_TARVIK41_420"},
    {K::GrTouchKey, "TOGrTouchKey_TARVIK41_420"},
    {K::GrTrend, "TOGrTrend_TARVIK41_420"},
    {K::AlarmGroup, "TOAlarmGroup_TARVIK41_420"},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts_TARVIK41"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_TARVIK41"},
    {K::SetupUI, "TOSetupUI_TARVIK41_420"},
    {K::PortCfgRS232, "TOPortCfg_TARVIK12"},
    {K::PortCfgRS422, "TOPortCfg_TARVIK12"},
    {K::PortSel, "TOPortSel_TARVIK41"},
    {K::Block, "TOBlock_TARVIK41_420"},
    {K::TextBlock, "TOTextBlock_TARVIK41_420"},
});

constexpr std::array kSpecialBlocks = {Terminal::GetBlockNo990(), Terminal::GetBlockNo991(), Terminal::GetBlockNo992(),
                                       Terminal::GetBlockNo993()};

// This list stands alone: the base's symbols are not merged in, so a symbol left out here is
// missing from the model. The U41 row is a plain entry, where TARVIK67_400 brings in its logo
// through WithLogo.
constexpr auto kSymbols = std::to_array<BuiltInSymbol>({
    {"A_DOWN", 80, 3},   {"A_LEFT", 81, 3},   {"A_RIGHT", 82, 3},  {"A_UP", 83, 3},     {"DIP0", 84, -1},
    {"DIP1", 85, -1},    {"HOURGLA", 86, 11}, {"ROCKER0", 69, 15}, {"ROCKER1", 70, -1}, {"TOGLSW0", 75, -1},
    {"TOGLSW1", 76, -1}, {"TOGLSW2", 90, -1}, {"TOGLSW3", 87, -1}, {"ROT0", 71, -1},    {"ROT1", 72, -1},
    {"LAMP0", 66, 11},   {"LAMP1", 67, 11},   {"PUSH0", 59, 3},    {"PUSH1", 62, 3},    {"PUSH2", 61, 3},
    {"PUSH3", 60, 3},    {"VIP0", 78, 3},     {"VIP1", 79, 3},     {"VIP2", 88, 3},     {"VIP3", 89, 3},
    {"ACK", 63, 7},      {"BULB", 64, 0},     {"MAGNIFY", 68, 7},  {"SUN1", 73, 7},     {"SUN2", 74, 7},
    {"WATCH", 77, 15},   {"H_UP", 326, 3},    {"H_DOWN", 327, 3},  {"U41", 91, 9},
});

constexpr unsigned kStringPort = 15041;
constexpr unsigned kStringBuiltIn = 944;

} // namespace

HardwareSpec TARVIK41_420::GetHardwareSpec() const
{
    HardwareSpec spec = TARVIK67_420::GetHardwareSpec();
    // Relies on the display that TARVIK67_400 puts into the spec; the other display fields keep
    // the base's values.
    spec.display->modelFlag = true;
    return spec;
}

const char* TARVIK41_420::GetAdapterVariant(AdapterKind kind) const
{
    // SetupUI has a row and gives TOSetupUI_TARVIK41_420, while Key has none and gets the base's
    // answer.
    return FindAdapterVariant(kAdapters, kind).value_or(TARVIK67_420::GetAdapterVariant(kind));
}

std::span<const int> TARVIK41_420::GetSpecialBlockNumbers() const
{
    return kSpecialBlocks;
}

std::span<const BuiltInSymbol> TARVIK41_420::GetBuiltInSymbols() const
{
    return kSymbols;
}

// Colours of the grey display.
DefaultColors TARVIK41_420::GetDefaultColors() const
{
    // Colours not assigned below keep the base's values.
    DefaultColors colors = TARVIK67_420::GetDefaultColors();
    colors.background = 15;
    colors.trendCurve1 = 0;
    colors.trendCurve2 = 7;
    colors.trendGrid = 7;
    colors.meter = 0;
    colors.digitalFill1 = 0;
    colors.digitalFill2 = 7;
    colors.slider = 7;
    colors.bar = 0;
    return colors;
}

std::string TARVIK41_420::GetExpansionNodeText(int nodeKind) const
{
    switch (nodeKind) {
    // Kind 1 loads string 15041 and appends " 3"; kinds 3 and 4 share a fixed text, and other
    // numbers, 0 included, go to the base.
    case 1: return LoadResString(kStringPort) + " 3";
    case 2: return LoadResString(kStringBuiltIn);
    case 3:
    case 4: return "Ethernet";
    default: return TARVIK67_420::GetExpansionNodeText(nodeKind);
    }
}

ReservedBlockContents TARVIK41_420::GetGraphicBlock990Contents() const
{
    return SystemScreen::Panel15Alarm;
}

ReservedBlockContents TARVIK41_420::GetGraphicBlock992Contents() const
{
    return SystemScreen::Panel15Monitor;
}
