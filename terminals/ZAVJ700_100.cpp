/*
 * Supplies the tables and rules of a 16-colour graphic terminal on top of ZAV90_110. Adapter and
 * tag queries search a local table and pass to the parent when no row matches, while block lists
 * and symbols are handed out as views of constant arrays. Validation, index and name of a font all
 * rest on one cell table. Key placement depends on the key range and display from the hardware
 * spec, and I/O addresses add a bit number to the code made by ZAV50_230.
 */
#include "terminals/ZAVJ700_100.h"

#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "terminals/ModelTables.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/TerminalDrawing.h"

namespace {

using K = AdapterKind;

// SetupDataBuffert and NetPort are mapped to nullptr on purpose: the match stops the parent's
// adapter from being used. Removing those rows is therefore not the same as leaving them null.
constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::SecurityLevel, "TFSecurityLevel"},
    {K::TxAnaBar, "TOTxAnaBar_J700"},
    {K::TxAnaNumeric, "TOTxAnaNumeric_J700"},
    {K::TxDateTime, "TOTxDateTime_J700"},
    {K::TxDigText, "TOTxDigText_J700"},
    {K::TxJump, "TOTxJump_J700"},
    {K::TxMultipleChoice, "TOTxMultipleChoice_J700"},
    {K::TxStaticChar, "TOTxStaticChar_J700"},
    {K::TxText, "TOTxText_J700"},
    {K::GrAlarmBanner, "TOGrAlarmBanner_J700"},
    {K::GrAnaBar, "TOGrAnaBar_J700"},
    {K::GrAnaFill, "TOGrAnaFill"},
    {K::GrAnaNumeric, "TOGrAnaNumeric_J700"},
    {K::GrAnaSlide, "TOGrAnaSlide_J700"},
    {K::GrAnaSMeter, "TOGrAnaSMeter_J700"},
    {K::GrAnaVU, "TOGrAnaVU_J700"},
    {K::GrArc, "TOGrArc_J700"},
    {K::GrAscii, "TOGrAscii_J700"},
    {K::GrClockAnalog, "TOGrClockAnalog_J700"},
    {K::GrClockDigital, "TOGrClockDigital_J700"},
    {K::GrDiagram, "TOGrDiagram_J700"},
    {K::GrDigFill, "TOGrDigFill_J700"},
    {K::GrDigSymbol, "TOGrDigSymbol_J700"},
    {K::GrDigText, "TOGrDigText_J700"},
    {K::GrDynText, "TOGrDynText_J700"},
    {K::GrEllipse, "TOGrEllipse_J700"},
    {K::GrJump, "TOGrJump_J700"},
    {K::GrKeyBox, "TOGrKeyBox"},
    {K::GrLine, "TOGrLine_J700"},
    {K::GrMultipleChoice, "TOGrMultipleChoice_J700"},
    {K::GrMultiSymbol, "TOGrMultiSymbol_J700"},
    {K::GrPrimitive, "TOGrPrimitive_J700"},
    {K::GrRectangle, "TOGrRectangle_J700"},
    {K::GrStaticSymbol, "TOGrStaticSymbol_J700"},
    {K::GrStaticText, "TOGrStaticText_J700"},
    {K::GrTrend, "TOGrTrend_J700"},
    {K::TimeChannel, "TOTimeChannel_J700"},
    {K::Key, "TOKey_J700"},
    {K::Alarm, "TOAlarm_J700"},
    {K::Symbol, "TOSymbol_J700"},
    {K::AlarmGroup, "TOAlarmGroup"},
    {K::Password, "TOPassword"},
    {K::Setup, "TOSetup_J700"},
    {K::SetupAlarm, "TOSetupAlarm_J700"},
    {K::SetupClock, "TOSetupClock_J700"},
    {K::SetupCountry, "TOSetupCountry_J700"},
    {K::SetupDataBuffert, nullptr},
    {K::SetupIndex, "TOSetupIndex_J700"},
    {K::SetupOnline, "TOSetupOnline_J700"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_J700"},
    {K::SetupUI, "TOSetupUI_J700"},
    {K::NetPort, nullptr},
    {K::OstPort, "TOOstPort_J700"},
    {K::PLCPort, "TOPLCPort_J700"},
    {K::PTNPort, "TOPTNPort_J700"},
    {K::PortCfgRS232, "TOPortCfg_J700"},
    {K::PortCfgRS422, "TOPortCfg_J700"},
    {K::Block, "TOBlock_J700"},
    {K::GraphicBlock, "TOGraphicBlock_J700"},
    {K::SystemBlock, "TOSystemBlock_J700"},
    {K::TextBlock, "TOTextBlock_J700"},
});

// A row here wins over the type that ZAV90_110 gives for the same tag.
constexpr auto kTags = std::to_array<TagRow>({
    {"AG", kTypeAlarmGroup},
    {"PW", kTypePassword},
    {"AF", kTypeGrAnaFill},
    {"TE", kTypeTxText},
    {"SB", kTypeGrStaticSymbol},
    {"GM", kTypeGrMultipleChoice},
    {"KF", kTypeGrKeyBox},
});

// The getters below return spans onto these arrays, which own nothing. The arrays must therefore
// keep static lifetime; a local array would leave the caller with a dangling view.
constexpr std::array kSpecialBlocks = {Terminal::GetBlockNo997(), Terminal::GetBlockNo990(), Terminal::GetBlockNo991()};
constexpr std::array kGraphicSpecialBlocks = {Terminal::GetBlockNo990()};
constexpr std::array kNoPrintSignal = {Terminal::GetBlockNo992(), Terminal::GetBlockNo993(), Terminal::GetBlockNo997(),
                                       Terminal::GetBlockNo998(), Terminal::GetBlockNo991(), Terminal::GetBlockNo999()};

constexpr auto kSymbols = std::to_array<BuiltInSymbol>({
    {"A_DOWN", 304, 9},   {"A_LEFT", 305, 9},   {"A_RIGHT", 306, 9},  {"A_UP", 307, 9},
    {"DIP0", 308, -1},    {"DIP1", 309, -1},    {"HOURGLA", 310, 11}, {"ROCKER0", 292, 15},
    {"ROCKER1", 293, -1}, {"TOGLSW0", 298, -1}, {"TOGLSW1", 299, -1}, {"TOGLSW2", 314, -1},
    {"TOGLSW3", 311, -1}, {"ROT0", 294, -1},    {"ROT1", 295, -1},    {"LAMP0", 287, 11},
    {"LAMP1", 288, 11},   {"PUSH0", 278, 9},    {"PUSH1", 279, 9},    {"PUSH2", 280, 9},
    {"PUSH3", 281, 9},    {"VIP0", 301, 9},     {"VIP1", 302, 9},     {"VIP2", 312, 9},
    {"VIP3", 313, 9},     {"ACK", 283, 7},      {"BULB", 284, 0},     {"MAGNIFY", 289, 7},
    {"SUN1", 296, 7},     {"SUN2", 297, 7},     {"WATCH", 300, 15},   {"J700", 285, 9},
});

constexpr int kHighestSecurityLevel = 8;

} // namespace

HardwareSpec ZAVJ700_100::GetHardwareSpec() const
{
    HardwareSpec spec = ZAV90_110::GetHardwareSpec();
    // The text grid covers the screen exactly: 320 / 40 and 240 / 30 both give 8, so a cell is 8 x
    // 8 pixels.
    spec.display = DisplaySpec{.kind = TDisplay::kGraphicDisplay, .columns = 40, .rows = 30, .scale = 75,
                               .pixelWidth = 320, .pixelHeight = 240, .colorCount = 16};
    spec.leds = 14;
    spec.functionKeys = KeyRange{1, 16};
    // Only half of the 16 function keys can be used by blocks. GetFunctionKeyRect tests against
    // this range, so keys 9 to 16 get no rectangle.
    spec.blockFunctionKeys = KeyRange{1, 8};
    spec.indexRegisters = 8;
    spec.screenPainter = "J700";
    return spec;
}

const char* ZAVJ700_100::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAV90_110::GetAdapterVariant(kind));
}

DefaultColors ZAVJ700_100::GetDefaultColors() const
{
    // Designated initialisers must follow the order of the members in DefaultColors, and members
    // not named keep their default. The values are colour indexes and have to stay within 0 to 15
    // on this display.
    return {.background = 3, .foreground = 0, .trendCurve1 = 4, .trendCurve2 = 14, .trendGrid = 7, .meter = 4,
            .digitalFill1 = 4, .digitalFill2 = 2, .slider = 7, .color194 = 11, .bar = 7, .color196 = 11};
}

std::uint32_t ZAVJ700_100::GetTypeForTag(std::string_view tag) const
{
    return FindTagType(kTags, tag).value_or(ZAV90_110::GetTypeForTag(tag));
}

std::span<const int> ZAVJ700_100::GetSpecialBlockNumbers() const
{
    return kSpecialBlocks;
}

std::span<const int> ZAVJ700_100::GetGraphicSpecialBlockNumbers() const
{
    return kGraphicSpecialBlocks;
}

std::span<const int> ZAVJ700_100::GetBlocksWithoutPrintSignal() const
{
    return kNoPrintSignal;
}

std::span<const BuiltInSymbol> ZAVJ700_100::GetBuiltInSymbols() const
{
    return kSymbols;
}

int ZAVJ700_100::ValidateColor(int colorIndex) const
{
    // HasColors is true in this class, so this exit serves derived models that turn colours off.
    // For them the index is not range-checked at all.
    if (!HasColors())
        return kValidNoMessage;
    return colorIndex >= 0 && colorIndex <= GetMaxColorIndex() ? kValid : kErrColor;
}

int ZAVJ700_100::ValidateSecurityLevel(int level) const
{
    // Both ends are valid, which makes nine levels from 0 to 8; 9 and -1 give the error code.
    return level >= 0 && level <= kHighestSecurityLevel ? kValid : kErrSecurityLevel;
}

int ZAVJ700_100::ValidateFrameType(int frameType) const
{
    return frameType >= 0 && frameType <= 2 ? kValid : kErrFrameType;
}

int ZAVJ700_100::ValidateFontSize(const FontSize& font) const
{
    // The same table gives the font index and font name, so a cell added to it becomes valid,
    // findable and named in one step.
    return ValidateFontCell(kFontCells7, font);
}

int ZAVJ700_100::ValidateFixedFontSize(const FontSize& font) const
{
    return ValidateFontCell(kFontCells7, font);
}

void ZAVJ700_100::SelectCodePage(int codePage) const
{
    // The page goes to the drawing object and nothing is stored in the terminal, which lets the
    // method be const.
    GetTerminalDrawing().SelectRasterCodePage(codePage);
}

int ZAVJ700_100::GetFontIndex(const FontSize& font) const
{
    // A size missing from the table gives index 1 instead of an error. The result alone cannot
    // show whether the size was found; ValidateFontSize answers that.
    return FindFontCell(kFontCells7, font.width, font.height).value_or(1);
}

int ZAVJ700_100::GetPromptFontIndex(const FontSize& font) const
{
    return FindFontCell(kFontCells7, font.width, font.height).value_or(1);
}

std::string ZAVJ700_100::GetFontName(int index) const
{
    return FontCellName(kFontCells7, index);
}

std::string ZAVJ700_100::GetPromptFontName(int index) const
{
    return FontCellName(kFontCells7, index);
}

bool ZAVJ700_100::GetFunctionKeyRect(int key, ScreenRect& rect, int& group) const
{
    const TFKey* keys = GetBlockFunctionKeys();
    const TDisplay* display = GetDisplay();
    // The range starts at key 1, so its count of 8 is also the last key number. On this exit rect
    // and group are left as the caller had them.
    if (!keys || !display || key < keys->GetFirst() || key > keys->GetCount())
        return false;

    const int perSide = GetKeyBoxKeysPerSide();
    // This must come before the division below, which would otherwise divide by zero. The key
    // exists, so the result is still true, with an empty rectangle and group 0.
    if (perSide <= 0) {
        // Without key positions the keys have no place on screen.
        rect = {};
        group = 0;
        return true;
    }
    // Keys fill the left edge from the top and then the right edge, each as a strip one pixel
    // wide. With four per side the pitch is 240 / 4 = 60: key 3 gets {0, 120, 1, 60} in group 1,
    // and key 7 gets {319, 120, 1, 60} in group 2.
    const int pitch = display->GetPixelHeight() / perSide;
    if (key <= perSide) {
        rect = {0, (key - 1) * pitch, 1, pitch};
        group = 1;
    } else if (key <= 2 * perSide) {
        rect = {display->GetPixelWidth() - 1, (key - perSide - 1) * pitch, 1, pitch};
        group = 2;
    } else {
        group = 0;
    }
    return true;
}

std::uint32_t ZAVJ700_100::EncodeIOAddress(const IOAddressParts& parts) const
{
    // Addresses written as text have no numeric code. Encoding then gives 0, and decoding gives 1
    // and leaves parts untouched.
    if (WritesIOAsText())
        return 0;
    // The bit number is placed from bit 4 upwards, so bit 5 adds 5 x 16 = 80 to the base code. The
    // base code has to stay below 16 for the two parts to remain separable.
    return ZAV50_230::EncodeIOAddress(parts) + (static_cast<std::uint32_t>(parts.bitNumber) << 4);
}

int ZAVJ700_100::DecodeIOAddress(std::uint32_t code, IOAddressParts& parts) const
{
    if (WritesIOAsText())
        return 1;
    // Reverses the shift made when encoding: 83 >> 4 gives bit 5. The code is then passed on
    // whole, not reduced to its low four bits.
    parts.bitNumber = static_cast<int>(code >> 4);
    return ZAV50_230::DecodeIOAddress(code, parts);
}

int ZAVJ700_100::GetPortCapabilities(int function, int port) const
{
    // The network function gets no capability bits on any port, and the parent is not asked.
    return function == kPortFnNet ? 0 : ZAV90_110::GetPortCapabilities(function, port);
}

ReservedBlockContents ZAVJ700_100::GetGraphicBlock990Contents() const
{
    return SystemScreen::J700RootAlarm;
}
