/*
 * Strips the TARVIK71_400 down to a panel without keys and LEDs: the spec loses its key and LED
 * parts, and the adapter table answers null for both. The display is rebuilt for the orientation,
 * and derived panels start from these results through qualified base calls.
 */
#include "terminals/TARVIK67_400.h"

#include "terminals/ModelTables.h"
#include "terminals/TDisplay.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::GrSysMonitor, "TOGrSysMonitor_J610_600"},
    {K::Key, nullptr},
    {K::LED, nullptr},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts_TARVIK30_200"},
    {K::SetupUI, "TOSetupUI_J610_600"},
    {K::PortCfgRS232, "TOPortCfg_J610"},
    {K::PortCfgRS422, "TOPortCfg_J610"},
    {K::Block, "TOBlock_J610_600"},
    {K::TextBlock, "TOTextBlock_J610_600"},
});

} // namespace

HardwareSpec TARVIK67_400::GetHardwareSpec() const
{
    HardwareSpec spec = TARVIK71_400::GetHardwareSpec();
    // A virtual call, so TARVIK67PORTRAIT_400 gets its portrait sizes from this same body.
    const bool portrait = IsPortraitModel();
    // Replaces the whole display, so none of the base's fields carry over. Both orientations keep
    // 8 pixels per column and row: portrait 240 / 30 and 320 / 40, landscape 320 / 40 and 240 /
    // 30.
    spec.display = DisplaySpec{.kind = TDisplay::kGraphicDisplay, .columns = portrait ? 30 : 40,
                               .rows = portrait ? 40 : 30, .scale = 75, .pixelWidth = portrait ? 240 : 320,
                               .pixelHeight = portrait ? 320 : 240, .colorCount = 16, .greyPalette = true};
    spec.leds.reset();
    spec.functionKeys.reset();
    spec.blockFunctionKeys.reset();
    spec.extendedKeys.reset();
    spec.screenPainter = portrait ? "J610Portrait" : "J610Landscape";
    return spec;
}

const char* TARVIK67_400::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(TARVIK71_400::GetAdapterVariant(kind));
}

std::span<const BuiltInSymbol> TARVIK67_400::GetBuiltInSymbols() const
{
    // Built on the first call and then shared by all objects; the returned span refers to it, so
    // it must outlive the call.
    static const auto symbols = WithLogo(TARVIK71_400::GetBuiltInSymbols(), {"U67", 631, 15});
    return symbols;
}

ReservedBlockContents TARVIK67_400::GetGraphicBlock990Contents() const
{
    return SystemScreen::PanelAlarm;
}

ReservedBlockContents TARVIK67_400::GetGraphicBlock992Contents() const
{
    return SystemScreen::PanelMonitor;
}
