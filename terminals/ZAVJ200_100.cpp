/*
 * Turns the graphic ZAVJ300_100 into a character-display model, largely by taking things away.
 * Null rows in the adapter table block kinds the parent would provide, hardware data is copied
 * from the parent and then overwritten in part, and fonts come from tables keyed by character set.
 * Port capabilities other than those of the tool port bypass the parent and come from ZAV50_230.
 * Key rectangles are still worked out in ZAVJ300_100, which asks GetTopEdgeKeyLayout for this
 * model's numbers.
 */
#include "terminals/ZAVJ200_100.h"

#include "terminals/ModelSwitches.h"
#include "terminals/ModelTables.h"
#include "terminals/TDisplay.h"

#include <algorithm>

namespace {

using K = AdapterKind;

// A null row and a missing row differ: null ends the search with no variant, while a missing kind
// such as GrLibText goes on to ZAVJ300_100 and gets TOGrLibText. Deleting a null row would
// therefore bring the parent's object back.
constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxDigText, "TOTxDigText_J200"},
    {K::TxLibText, "TOTxLibText_J200"},
    {K::TxMultipleChoice, "TOTxMultipleChoice_J200"},
    {K::TxText, "TOTxText_J200"},
    {K::KeyField, "TOKeyField_J200"},
    {K::TextLibraryTable, "TOTextLibraryTable_J200"},
    {K::TextLibraryText, "TOTextLibraryText_J200"},
    // A character display has no graphic objects but the three it keeps from its parent.
    {K::GrAlarmBanner, nullptr},
    {K::GrAnaBar, nullptr},
    {K::GrAnaNumeric, nullptr},
    {K::GrAnaSlide, nullptr},
    {K::GrAnaSMeter, nullptr},
    {K::GrAnaVU, nullptr},
    {K::GrArc, nullptr},
    {K::GrAscii, nullptr},
    {K::GrClockAnalog, nullptr},
    {K::GrClockDigital, nullptr},
    {K::GrDiagram, nullptr},
    {K::GrDigFill, nullptr},
    {K::GrDigSymbol, nullptr},
    {K::GrDigText, nullptr},
    {K::GrDynText, nullptr},
    {K::GrEllipse, nullptr},
    {K::GrJump, nullptr},
    {K::GrLine, nullptr},
    {K::GrMultipleChoice, nullptr},
    {K::GrMultiSymbol, nullptr},
    {K::GrPrimitive, nullptr},
    {K::GrRectangle, nullptr},
    {K::GrStaticSymbol, nullptr},
    {K::GrStaticText, nullptr},
    {K::GrTrend, nullptr},
    {K::TimeChannel, "TOTimeChannel_J200"},
    {K::Key, "TOKey_J200"},
    {K::Alarm, "TOAlarm_J200"},
    {K::Symbol, nullptr},
    {K::AlarmGroup, nullptr},
    {K::Password, "TOPassword_J200"},
    {K::Setup, "TOSetup_J200"},
    {K::SetupAlarm, "TOSetupAlarm_J200"},
    {K::SetupCardVR128J, nullptr},
    {K::SetupCardPBDP, nullptr},
    {K::SetupCountry, "TOSetupCountry_J200"},
    {K::SetupDisk, nullptr},
    {K::SetupExpansionPorts, nullptr},
    {K::SetupPrinter, "TOSetupPrinter"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_J200"},
    {K::SetupUI, "TOSetupUI_J200"},
    {K::NetPort, nullptr},
    {K::Block, "TOBlock_J200"},
    {K::GraphicBlock, nullptr},
    {K::TextBlock, "TOTextBlock_J200"},
});

constexpr std::array kSpecialBlocks = {Terminal::GetBlockNo990(), Terminal::GetBlockNo991()};

// Keys 2 to 4 are the ones along the top edge.
constexpr TopEdgeKeyLayout kKeyLayout = {.lastKey = 5, .firstTop = 2, .lastTop = 4, .divisor = 6};

constexpr std::uint32_t kMemory = 65536;
constexpr std::uint32_t kMemoryJ200M = 131072;

// The programming tool port: available, required and sharable; served by the built-in ports.
constexpr int kToolPortBits = kPortCapAvailable | kPortCapRequired | kPortCapSharable;

// Bitmap text fonts by character set; sets below 3 and those not listed take kDefaultTextFont.
struct TextFontRow
{
    int characterSet;
    int bitmapId;
};
constexpr std::array<TextFontRow, 5> kTextFonts = {{{3, 452}, {4, 452}, {6, 451}, {8, 645}, {11, 522}}};
constexpr int kDefaultTextFont = 453;

struct CharacterSetFontRow
{
    int characterSet;
    CharacterSetFontId font;
};
// Independent of kTextFonts: set 10 has a font here but takes the default bitmap there, and set 3
// is the other way round. A new character set may need a row in both tables.
constexpr std::array<CharacterSetFontRow, 7> kCharacterSetFonts = {{
    {1, {"6x8_437.fnt", "Quelmark Terminal 6x8_437", 255}},
    {2, {"6x8_437.fnt", "Quelmark Terminal 6x8_437", 255}},
    {7, {"6x8_866.fnt", "Quelmark Terminal 6x8_866", 204}},
    {9, {"6x8_866.fnt", "Quelmark Terminal 6x8_866", 204}},
    {8, {"J200_KATAKANA.FNT", "Quelmark Terminal J200_Katakana", 128}},
    {10, {"6x8_852.fnt", "Quelmark Terminal 6x8_852", 238}},
    {11, {"J200_HEBREW.fnt", "Quelmark Terminal J200_Hebrew", 255}},
}};
constexpr CharacterSetFontId kDefaultCharacterSetFont = {"6x8_850.fnt", "Quelmark Terminal 6x8_850", 255};

} // namespace

HardwareSpec ZAVJ200_100::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ300_100::GetHardwareSpec();
    // 120 / 20 and 32 / 4 give cells of 6 x 8 pixels. The large-text grid equals the normal one.
    spec.display = DisplaySpec{.kind = TDisplay::kCharacterDisplay, .columns = 20, .rows = 4, .scale = 100,
                               .pixelWidth = 120, .pixelHeight = 32, .colorCount = 2, .largeTextColumns = 20,
                               .largeTextRows = 4};
    spec.leds = 5;
    spec.functionKeys = KeyRange{1, 5};
    spec.blockFunctionKeys = KeyRange{1, 5};
    spec.keyFieldKeys = KeyRange{2, 3};
    spec.screenPainter = "J200";
    return spec;
}

const char* ZAVJ200_100::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ300_100::GetAdapterVariant(kind));
}

std::span<const int> ZAVJ200_100::GetSpecialBlockNumbers() const
{
    return kSpecialBlocks;
}

std::uint32_t ZAVJ200_100::GetProjectMemorySize() const
{
    // GetFamilyName is virtual, so the actual model decides: a derived model that uses this method
    // under another family name stays at 65536 even with the switch on.
    return IsModelSwitchOn(ModelSwitch::J200M) && GetFamilyName() == "J200" ? kMemoryJ200M : kMemory;
}

bool ZAVJ200_100::IsDriverSupported(const LegacyDriverIdentity& driver) const
{
    // The parent's answer picks the rule. Code 38, which ZAVJ300_100 accepts, passes; 37 is
    // refused on either path; 25 and 35 pass even when the parent refuses them.
    if (ZAVJ300_100::IsDriverSupported(driver))
        return driver.modelCode != 37;
    return driver.modelCode == 25 || driver.modelCode == 35;
}

int ZAVJ200_100::GetPortCapabilities(int function, int port) const
{
    // The required and sharable bits are reported even for a port the terminal lacks; having the
    // port adds kPortCapServes.
    if (function == kPortFnHmiTools)
        return HasPort(port) ? kToolPortBits | kPortCapServes : kToolPortBits;
    // Goes directly to the root model, as HasPort does in the header, so the port rules of the
    // models in between do not apply.
    return ZAV50_230::GetPortCapabilities(function, port);
}

TopEdgeKeyLayout ZAVJ200_100::GetTopEdgeKeyLayout() const
{
    return kKeyLayout;
}

TextFontId ZAVJ200_100::GetTextFont(int, int, int characterSet) const
{
    // Set 8 gives bitmap 645; set 5 has no row and gives 453. Screen size plays no part, so text
    // is not doubled here as it can be in the parent.
    auto it = std::ranges::find(kTextFonts, characterSet, &TextFontRow::characterSet);
    return {8, 6, it != kTextFonts.end() ? it->bitmapId : kDefaultTextFont};
}

CharacterSetFontId ZAVJ200_100::GetCharacterSetFont(int characterSet) const
{
    // Sets 7 and 9 both find 6x8_866.fnt, while set 3 has no row and takes the 850 font.
    auto it = std::ranges::find(kCharacterSetFonts, characterSet, &CharacterSetFontRow::characterSet);
    return it != kCharacterSetFonts.end() ? it->font : kDefaultCharacterSetFont;
}

ReservedBlockContents ZAVJ200_100::GetSystemBlock990Contents() const
{
    return AlarmBlockVariant::J200;
}
