/*
 * Defines a small graphic model as a set of changes to ZAVJ700_120. Adapter and tag lookups try
 * the local tables and then the parent, while symbols, font cells and text fonts come from this
 * model's own data. Key rectangles are computed here from a layout that derived models can replace
 * through GetTopEdgeKeyLayout. GetPortCapabilitiesTarvik builds a bit mask in stages: what the
 * function needs in general, then what the given port adds.
 */
#include "terminals/ZAVJ300_100.h"

#include "core/ObjectTypeIds.h"
#include "terminals/ModelTables.h"
#include "terminals/TDisplay.h"

#include <algorithm>

namespace {

using K = AdapterKind;

// The nulls for GrAnaFill and GrKeyBox remove those objects even if ZAVJ700_120 has them. A kind
// without a row, such as GrDigSymbol, takes the parent's variant.
constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxAnaBar, "TOTxAnaBar_J300"},
    {K::TxAnaNumeric, "TOTxAnaNumeric_J300"},
    {K::TxDateTime, "TOTxDateTime_J300"},
    {K::TxDigText, "TOTxDigText_J300"},
    {K::TxLibText, "TOTxLibText"},
    {K::TxMultipleChoice, "TOTxMultipleChoice_J300"},
    {K::TxText, "TOTxText_J300"},
    {K::KeyField, "TOKeyField"},
    {K::TextLibraryTable, "TOTextLibraryTable"},
    {K::TextLibraryText, "TOTextLibraryText"},
    {K::GrAlarmBanner, "TOGrAlarmBanner_J300"},
    {K::GrAnaBar, "TOGrAnaBar_J300"},
    {K::GrAnaFill, nullptr},
    {K::GrAnaNumeric, "TOGrAnaNumeric_J300"},
    {K::GrAnaSlide, "TOGrAnaSlide_J300"},
    {K::GrAnaSMeter, "TOGrAnaSMeter_J300"},
    {K::GrAnaVU, "TOGrAnaVU_J300"},
    {K::GrArc, "TOGrArc_J300"},
    {K::GrAscii, "TOGrAscii_J300"},
    {K::GrClockAnalog, "TOGrClockAnalog_J300"},
    {K::GrClockDigital, "TOGrClockDigital_J300"},
    {K::GrDiagram, "TOGrDiagram_J300"},
    {K::GrDigFill, "TOGrDigFill_J300"},
    {K::GrDigText, "TOGrDigText_J300"},
    {K::GrDynText, "TOGrDynText_J300"},
    {K::GrEllipse, "TOGrEllipse_J300"},
    {K::GrJump, "TOGrJump_J300"},
    {K::GrKeyBox, nullptr},
    {K::GrLibText, "TOGrLibText"},
    {K::GrLine, "TOGrLine_J300"},
    {K::GrMultipleChoice, "TOGrMultipleChoice_J300"},
    {K::GrMultiSymbol, "TOGrMultiSymbol_J300"},
    {K::GrPrimitive, "TOGrPrimitive_J300"},
    {K::GrRectangle, "TOGrRectangle_J300"},
    {K::GrStaticText, "TOGrStaticText_J300"},
    {K::GrTrend, "TOGrTrend_J300"},
    {K::Key, "TOKey_J300"},
    {K::Symbol, "TOSymbol_J300"},
    {K::AlarmGroup, "TOAlarmGroup_J300"},
    {K::Password, "TOPassword_J300"},
    {K::Setup, "TOSetup_J300"},
    {K::SetupAlarm, "TOSetupAlarm_J300"},
    {K::SetupCountry, "TOSetupCountry_J300"},
    {K::SetupDisk, "TOSetupDisk_J300"},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts_J300"},
    {K::SetupUI, "TOSetupUI_J300"},
    {K::PLCPort, "TOPLCPort_J300"},
    {K::Block, "TOBlock_J300"},
    {K::GraphicBlock, "TOGraphicBlock_J300"},
    {K::TextBlock, "TOTextBlock_J300"},
});

constexpr auto kTags = std::to_array<TagRow>({{"DL", kTypeGrLibText}, {"XT", kTypeTxLibText}});

constexpr auto kSymbols = std::to_array<BuiltInSymbol>({
    {"ROCKER0", 171, -1}, {"ROCKER1", 172, -1}, {"TOGLSW0", 175, -1}, {"TOGLSW1", 176, -1}, {"ROT0", 173, -1},
    {"ROT1", 174, -1},    {"LAMP0", 205, -1},   {"LAMP1", 206, -1},   {"HOURGLA", 190, -1}, {"A_UP", 197, -1},
    {"A_DOWN", 198, -1},  {"A_LEFT", 196, -1},  {"A_RIGHT", 195, -1},
});

// Keys 2..7 along the top edge; F1 and F8 have no place on screen.
constexpr TopEdgeKeyLayout kKeyLayout = {.lastKey = 8, .firstTop = 2, .lastTop = 7, .divisor = 6};

// Bitmap text fonts by character set; every other set takes kDefaultTextFont.
struct TextFontRow
{
    int characterSet;
    int bitmapId;
};
// Matched on the first field, so the order of the rows is free as long as a character set appears
// once; with duplicates the first row would win.
constexpr std::array<TextFontRow, 6> kTextFonts = {{{1, 445}, {2, 445}, {7, 448}, {9, 448}, {10, 447}, {12, 545}}};
constexpr int kDefaultTextFont = 446;

constexpr int kLegacyCodeJ300 = 38;

} // namespace

HardwareSpec ZAVJ300_100::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ700_120::GetHardwareSpec();
    // The normal grid gives cells of 240 / 40 = 6 by 64 / 8 = 8 pixels. The large-text grid gives
    // 240 / 20 = 12 by 64 / 4 = 16, exactly double, which is what the scale of 2 in GetTextFont
    // relies on.
    spec.display = DisplaySpec{.kind = TDisplay::kGraphicDisplay, .columns = 40, .rows = 8, .scale = 75,
                               .pixelWidth = 240, .pixelHeight = 64, .colorCount = 2, .largeTextColumns = 20,
                               .largeTextRows = 4};
    spec.leds = 16;
    spec.functionKeys = KeyRange{1, 8};
    spec.keyFieldKeys = KeyRange{2, 6};
    spec.screenPainter = "J300";
    return spec;
}

const char* ZAVJ300_100::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ700_120::GetAdapterVariant(kind));
}

std::span<const BuiltInSymbol> ZAVJ300_100::GetBuiltInSymbols() const
{
    return kSymbols;
}

std::uint32_t ZAVJ300_100::GetTypeForTag(std::string_view tag) const
{
    // DL and XT are answered here; other tags get whatever ZAVJ700_120 returns, including its
    // answer for an unknown tag.
    return FindTagType(kTags, tag).value_or(ZAVJ700_120::GetTypeForTag(tag));
}

bool ZAVJ300_100::IsDriverSupported(const LegacyDriverIdentity& driver) const
{
    return ZAVJ700_120::IsDriverSupported(driver) || driver.modelCode == kLegacyCodeJ300;
}

bool ZAVJ300_100::GetFunctionKeyRect(int key, ScreenRect& rect, int& group) const
{
    const TDisplay* display = GetDisplay();
    // The null test comes first because the width is read from the display. The layout comes from
    // a virtual call, so ZAVJ200_100 and ZAVJ100_400 supply other key numbers without repeating
    // this method.
    return display && PlaceTopEdgeKey(GetTopEdgeKeyLayout(), display->GetPixelWidth(), key, rect, group);
}

TopEdgeKeyLayout ZAVJ300_100::GetTopEdgeKeyLayout() const
{
    return kKeyLayout;
}

int ZAVJ300_100::ValidateFontSize(const FontSize& font) const
{
    return ValidateFontCell(kFontCells8, font);
}

int ZAVJ300_100::GetFontIndex(const FontSize& font) const
{
    // A size that is not among the cells becomes index 1 without an error; ValidateFontSize is the
    // separate check against the same table.
    return FindFontCell(kFontCells8, font.width, font.height).value_or(1);
}

std::string ZAVJ300_100::GetFontName(int index) const
{
    return FontCellName(kFontCells8, index);
}

TextFontId ZAVJ300_100::GetTextFont(int screenSize, int, int characterSet) const
{
    // Set 7 gives bitmap 448; set 3 has no row and gives 446.
    auto it = std::ranges::find(kTextFonts, characterSet, &TextFontRow::characterSet);
    const int bitmapId = it != kTextFonts.end() ? it->bitmapId : kDefaultTextFont;
    // Text of a block sized to the large-text grid is drawn doubled.
    const TDisplay* display = GetDisplay();
    // Without a display the text keeps its normal size. With this model's display, a screen size
    // of 4 rows by 20 columns counts as large and gives scale 2.
    const bool large =
        display && screenSize == ScreenSizeValueOf(display->GetLargeTextRows(), display->GetLargeTextCols());
    return {8, 6, bitmapId, large ? 2 : 1};
}

int ZAVJ300_100::GetPortCapabilitiesTarvik(int function, int port) const
{
    int bits = 0;
    // The first stage depends on the function alone. These bits are also the full answer when no
    // port is chosen or the terminal lacks the port.
    switch (function) {
    case kPortFnPrinter:
    case kPortFnNoProt:
    case kPortFnHmiTools: bits = kPortCapAvailable; break;
    case kPortFnPlc: bits = kPortCapAvailable | kPortCapRequired | kPortCapSamePort; break;
    case kPortFnTranspMode: bits = HasTransparentModeSupport() ? kPortCapAvailable : 0; break;
    default: break;
    }
    // Relies on the numeric order of the port constants: values up to kPortNone are not real
    // ports.
    if (port <= kPortNone || !HasPort(port))
        return bits;

    // Built-in ports serve a printer without asking the driver, but for kPortFnPlc and
    // kPortFnTranspMode the driver must allow the port.
    if (port == kPortRS232 || port == kPortRS422) {
        const bool driverFunction = function == kPortFnPlc || function == kPortFnTranspMode;
        if (!driverFunction || DriverAllowsPort(function, port))
            bits |= kPortCapServes;
        return bits;
    }
    const bool fieldbusPort = port == kPortVrcga || port == kPortVrcpbdp;
    // A range test, so the Ethernet port constants must stay contiguous from kPortEthernetTp to
    // kPortCfet.
    const bool ethernetPort = port >= kPortEthernetTp && port <= kPortCfet;
    // Expansion ports serve nothing but the controller. An allowed Ethernet port with kPortFnPlc
    // ends with the available, required, same-port, serves and default bits; if the driver refuses
    // it, the first three remain.
    if ((fieldbusPort || ethernetPort) && function == kPortFnPlc && DriverAllowsPort(function, port))
        bits |= kPortCapServes | kPortCapDefault | (ethernetPort ? kPortCapAvailable : 0);
    return bits;
}

ReservedBlockContents ZAVJ300_100::GetGraphicBlock990Contents() const
{
    return AlarmBlockVariant::J300;
}
