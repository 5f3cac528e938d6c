/*
 * Cuts ZAVJ200_400 down to a two-line display. One model switch governs alarm support and is read
 * afresh on each call: while it is off, the adapter lookup withholds the alarm kinds and the block
 * list leaves out 990. The other methods return fixed data or edit the parent's hardware data.
 */
#include "terminals/ZAVJ100_400.h"

#include "terminals/ModelSwitches.h"
#include "terminals/ModelTables.h"
#include "terminals/TDisplay.h"

namespace {

using K = AdapterKind;

// The null for LED counts as a hit and ends the search, so the parent's variant is not used.
constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::KeyField, "TOKeyField_J100"},
    {K::Key, "TOKey_J100"},
    {K::LED, nullptr},
    {K::Password, "TOPassword_J100"},
    {K::SetupCountry, "TOSetupCountry_J100"},
    {K::OstPort, "TOOstPort"},
    {K::PortCfgRS232, "TOPortCfg_J100"},
    {K::PortCfgRS422, "TOPortCfg_J100"},
    {K::Block, "TOBlock_J100"},
    {K::TextBlock, "TOTextBlock_J100"},
});

constexpr std::array kSpecialBlocksWithAlarms = {Terminal::GetBlockNo990(), Terminal::GetBlockNo991()};
constexpr std::array kSpecialBlocks = {Terminal::GetBlockNo991()};

constexpr TopEdgeKeyLayout kKeyLayout = {.lastKey = 4, .firstTop = 2, .lastTop = 3, .divisor = 5};

constexpr int kTextFont = 504;
constexpr CharacterSetFontId kCharacterSetFont = {"J100_850.fnt", "Quelmark Terminal J100_850", 255};

} // namespace

HardwareSpec ZAVJ100_400::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ200_400::GetHardwareSpec();
    spec.display = DisplaySpec{.kind = TDisplay::kCharacterDisplay, .columns = 20, .rows = 2, .scale = 100,
                               .pixelWidth = 120, .pixelHeight = 16, .colorCount = 2, .largeTextColumns = 20,
                               .largeTextRows = 2};
    // Empties the optional instead of storing 0, in line with the null LED adapter.
    spec.leds.reset();
    spec.functionKeys = KeyRange{1, 4};
    spec.blockFunctionKeys = KeyRange{1, 4};
    spec.keyFieldKeys = KeyRange{1, 4};
    spec.screenPainter = "J100";
    return spec;
}

const char* ZAVJ100_400::GetAdapterVariant(AdapterKind kind) const
{
    // Has to run before the lookup: K::Alarm has no local row, so the parent would answer
    // TOAlarm_J200_400 even with the switch off.
    if ((kind == K::Alarm || kind == K::SetupAlarm) && !IsModelSwitchOn(ModelSwitch::J100SupportAlarm))
        return nullptr;
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ200_400::GetAdapterVariant(kind));
}

std::span<const int> ZAVJ100_400::GetSpecialBlockNumbers() const
{
    // Must follow the same switch as GetAdapterVariant, or block 990 would be listed while the
    // alarm kinds have no adapter.
    if (IsModelSwitchOn(ModelSwitch::J100SupportAlarm))
        return kSpecialBlocksWithAlarms;
    return kSpecialBlocks;
}

TopEdgeKeyLayout ZAVJ100_400::GetTopEdgeKeyLayout() const
{
    return kKeyLayout;
}

TextFontId ZAVJ100_400::GetTextFont(int, int, int) const
{
    // Screen size and character set are ignored; one bitmap serves them all.
    return {8, 6, kTextFont};
}

CharacterSetFontId ZAVJ100_400::GetCharacterSetFont(int) const
{
    return kCharacterSetFont;
}

ReservedBlockContents ZAVJ100_400::GetSystemBlock990Contents() const
{
    return AlarmBlockVariant::J100;
}
