/*
 * Supplies the data and lookups of a graphic model on top of the character models before it.
 * Constant tables hold adapter names, record tags, reserved blocks, symbols and key positions; the
 * methods search them or hand them out as spans, which stay valid because the tables have static
 * storage. Adapter kinds without a row fall back to ZAV50_300, while unknown tags do not. Fonts
 * for text and character sets come straight from Terminal, past the overrides of ZAV50_230.
 */
#include "terminals/ZAV90_100.h"

#include "core/ObjectTypeIds.h"
#include "terminals/ModelTables.h"
#include "terminals/TDisplay.h"
#include "terminals/TerminalDrawing.h"

namespace {

using K = AdapterKind;

// A kind without a row is looked up in ZAV50_300: K::Block, for example, resolves to TOBlock_50_3
// there.
constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxAnaBar, "TOTxAnaBar_90"},
    {K::TxAnaNumeric, "TOTxAnaNumeric_90"},
    {K::TxDateTime, "TOTxDateTime_90"},
    {K::TxDigText, "TOTxDigText_90"},
    {K::TxJump, "TOTxJump_90"},
    {K::TxMultipleChoice, "TOTxMultipleChoice_90"},
    {K::TxStaticChar, "TOTxStaticChar_90"},
    {K::TxText, "TOTxText_90"},
    {K::GrAnaBar, "TOGrAnaBar"},
    {K::GrAnaNumeric, "TOGrAnaNumeric"},
    {K::GrAnaSlide, "TOGrAnaSlide"},
    {K::GrAnaSMeter, "TOGrAnaSMeter"},
    {K::GrAnaVU, "TOGrAnaVU"},
    {K::GrArc, "TOGrArc"},
    {K::GrAscii, "TOGrAscii"},
    {K::GrClockAnalog, "TOGrClockAnalog"},
    {K::GrClockDigital, "TOGrClockDigital"},
    {K::GrDigFill, "TOGrDigFill"},
    {K::GrDigSymbol, "TOGrDigSymbol"},
    {K::GrDigText, "TOGrDigText"},
    {K::GrDynText, "TOGrDynText"},
    {K::GrDynFontFreeSize, "TOGrDynFontFreeSize"},
    {K::GrEllipse, "TOGrEllipse"},
    {K::GrJump, "TOGrJump"},
    {K::GrLine, "TOGrLine"},
    {K::GrMultipleChoice, "TOGrMultipleChoice"},
    {K::GrMultiSymbol, "TOGrMultiSymbol"},
    {K::GrPrimitive, "TOGrPrimitive"},
    {K::GrRectangle, "TOGrRectangle"},
    {K::GrStaticSymbol, "TOGrStaticSymbol"},
    {K::GrStaticText, "TOGrStaticText"},
    {K::GrTrend, "TOGrTrend"},
    {K::TimeChannel, "TOTimeChannel_90"},
    {K::Key, "TOKey_90"},
    {K::Alarm, "TOAlarm_90"},
    {K::LED, "TOLED"},
    {K::Symbol, "TOSymbol"},
    {K::Setup, "TOSetup_90"},
    {K::SetupAlarm, "TOSetupAlarm"},
    {K::SetupClock, "TOSetupClock"},
    {K::SetupCountry, "TOSetupCountry_90"},
    {K::SetupDataBuffert, "TOSetupDataBuffert"},
    {K::SetupOnline, "TOSetupOnline_90"},
    {K::SetupPrinter, "TOSetupPrinter"},
    {K::SetupSlave, "TOSetupSlave"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_90"},
    {K::SetupUI, "TOSetupUI_90"},
    {K::NetPort, "TONetPort_90"},
    {K::OstPort, "TOOstPort_90"},
    {K::PLCPort, "TOPLCPort_90"},
    {K::PTNPort, "TOPTNPort_90"},
    {K::PortCfgRS232, "TOPortCfg_90"},
    {K::PortCfgRS422, "TOPortCfg_90"},
    {K::GraphicBlock, "TOGraphicBlock"},
    {K::SystemBlock, "TOSystemBlock_90"},
    {K::TextBlock, "TOTextBlock_90"},
});

// Two-character record tags; "FS" and "FC" are the filled rectangle and ellipse.
constexpr auto kTags = std::to_array<TagRow>({
    {"TD", kTypeTxDigText},       {"TA", kTypeTxAnaNumeric},     {"TJ", kTypeTxJump},
    {"TB", kTypeTxAnaBar},        {"TT", kTypeTxDateTime},       {"TX", kTypeTxText},
    {"TM", kTypeTxMultipleChoice}, {"CH", kTypeTxStaticChar},    {"VU", kTypeGrAnaVU},
    {"ML", kTypeGrMultipleChoice}, {"BG", kTypeGrAnaBar},        {"GX", kTypeGrStaticText},
    {"LI", kTypeGrLine},          {"SQ", kTypeGrRectangle},      {"FS", kTypeGrRectangle},
    {"CI", kTypeGrEllipse},       {"FC", kTypeGrEllipse},        {"TR", kTypeGrTrend},
    {"AC", kTypeGrClockAnalog},   {"SY", kTypeGrStaticSymbol},   {"DC", kTypeGrClockDigital},
    {"AS", kTypeGrAscii},         {"DS", kTypeGrDigSymbol},      {"FI", kTypeGrDigFill},
    {"SL", kTypeGrAnaSlide},      {"SM", kTypeGrAnaSMeter},      {"AR", kTypeGrArc},
    {"MS", kTypeGrMultiSymbol},   {"DT", kTypeGrDigText},        {"NU", kTypeGrAnaNumeric},
    {"JM", kTypeGrJump},
});

// The span handed out keeps this order, with GetBlockNo997 last, so a caller must not take the
// numbers for sorted.
constexpr std::array kSpecialBlocks = {Terminal::GetBlockNo990(), Terminal::GetBlockNo991(), Terminal::GetBlockNo998(),
                                       Terminal::GetBlockNo999(), Terminal::GetBlockNo997()};

constexpr auto kSymbols = std::to_array<BuiltInSymbol>({
    {"rocker0", 171, -1}, {"rocker1", 172, -1}, {"toglsw0", 175, -1}, {"toglsw1", 176, -1},
    {"rot0", 173, -1},    {"rot1", 174, -1},    {"lamp0", 205, -1},   {"lamp1", 206, -1},
    {"keyfld", 167, -1},  {"onekey", 170, -1},  {"stop", 204, -1},    {"watch", 203, -1},
    {"hourgla", 190, -1}, {"a_up", 197, -1},    {"a_down", 198, -1},  {"a_left", 196, -1},
    {"a_right", 195, -1}, {"a_up2", 192, -1},   {"a_down2", 191, -1}, {"a_left2", 193, -1},
    {"a_rght2", 194, -1}, {"h_up", 202, -1},    {"h_down", 200, -1},  {"h_left", 199, -1},
    {"h_right", 201, -1}, {"quelmarks", 166, -1}, {"mitsu", 169, -1},
});

// The five block function keys beside the right screen edge: first and last pixel row of each.
struct KeySpan
{
    // Both rows belong to the key, so its height is bottom - top + 1.
    int top;
    int bottom;
};
// The spans join without gap or overlap from row 0 to row 127, the full height of the display.
// Their count has to match blockFunctionKeys in GetHardwareSpec, since GetFunctionKeyRect takes
// the size of this array as its highest key.
constexpr std::array<KeySpan, 5> kKeySpans = {{{0, 20}, {21, 48}, {49, 76}, {77, 104}, {105, 127}}};

} // namespace

HardwareSpec ZAV90_100::GetHardwareSpec() const
{
    // Starting from the previous model carries over its three index registers and its time
    // channels.
    HardwareSpec spec = ZAV50_300::GetHardwareSpec();
    spec.display = DisplaySpec{.kind = TDisplay::kGraphicDisplay, .columns = 30, .rows = 16, .scale = 100,
                               .pixelWidth = 240, .pixelHeight = 128, .colorCount = 2};
    spec.leds = 8;
    spec.functionKeys = KeyRange{1, 19};
    // Narrows the inherited range of 1 to 6 to the five keys that have a span in kKeySpans.
    spec.blockFunctionKeys = KeyRange{1, 5};
    return spec;
}

const char* ZAV90_100::GetAdapterVariant(AdapterKind kind) const
{
    // value_or evaluates its argument before the call, so the parent lookup runs even when the
    // local table has the kind.
    return FindAdapterVariant(kAdapters, kind).value_or(ZAV50_300::GetAdapterVariant(kind));
}

std::uint32_t ZAV90_100::GetTypeForTag(std::string_view tag) const
{
    // A miss gives 0 without asking the parent, so kTags is the whole tag set of this model. SQ
    // and FS yield the same type; the type alone does not tell a filled shape from an outlined
    // one.
    return FindTagType(kTags, tag).value_or(0);
}

std::span<const int> ZAV90_100::GetSpecialBlockNumbers() const
{
    return kSpecialBlocks;
}

std::span<const BuiltInSymbol> ZAV90_100::GetBuiltInSymbols() const
{
    return kSymbols;
}

bool ZAV90_100::GetFunctionKeyRect(int key, ScreenRect& rect, int& group) const
{
    const TDisplay* display = GetDisplay();
    // On failure rect and group stay untouched, so callers must check the result before using
    // them.
    if (key < 1 || key > static_cast<int>(kKeySpans.size()) || !display)
        return false;
    const KeySpan& span = kKeySpans[key - 1];
    // On a 240-pixel-wide display key 2 gives left 239, top 21, width 1 and height 48 - 21 + 1 =
    // 28, a strip one pixel wide at the right edge.
    rect = {display->GetPixelWidth() - 1, span.top, 1, span.bottom - span.top + 1};
    group = 2;
    return true;
}

int ZAV90_100::GetFontIndex(const FontSize& font) const
{
    // Width 5 takes index 0 whatever its height. Other sizes are searched by width and height, and
    // a cell that is not in the table becomes index 1.
    if (font.width == 5)
        return 0;
    return FindFontCell(kFontCells6, font.width, font.height).value_or(1);
}

std::string ZAV90_100::GetFontName(int index) const
{
    return FontCellName(kFontCells6, index);
}

void ZAV90_100::SelectCodePage(int codePage) const
{
    GetTerminalDrawing().SelectBaseCodePage(codePage);
}

void ZAV90_100::ResetLineStyle() const
{
    GetTerminalDrawing().ResetBaseLineStyle();
}

TextFontId ZAV90_100::GetTextFont(int screenSize, int second, int characterSet) const
{
    // The qualified call skips the override in ZAV50_230, which plain inheritance would pick.
    return Terminal::GetTextFont(screenSize, second, characterSet);
}

CharacterSetFontId ZAV90_100::GetCharacterSetFont(int characterSet) const
{
    return Terminal::GetCharacterSetFont(characterSet);
}
