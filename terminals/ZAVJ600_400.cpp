/*
 * Turns ZAVJ300_400 into a model with a larger screen and keys on three of its edges. The hardware
 * is the parent's with display, LEDs and key ranges replaced, and adapters and tags are searched
 * here before the parent. Key placement combines the fixed top-edge layout with the live display
 * size and the number of key box keys per side.
 */
#include "terminals/ZAVJ600_400.h"

#include "core/ObjectTypeIds.h"
#include "terminals/TDisplay.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::GrKeyBox, "TOGrKeyBox_J600"},
    {K::GrNumericTable, "TOGrNumericTable_J600"},
    {K::GrTrend, "TOGrTrend_J600"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_J600"},
    {K::SetupUI, "TOSetupUI_J600"},
});

// Compared ignoring letter case.
constexpr auto kTags = std::to_array<TagRow>({{"NT", kTypeGrNumericTable}});

// Keys 1..8 sit beside the screen; keys 10..15 along its top edge.
constexpr int kLastSideKey = 8;
// Must agree with keyFieldKeys in GetHardwareSpec, which starts at key 10 and has six keys, thus
// 10 to 15.
constexpr TopEdgeKeyLayout kTopKeys = {.lastKey = 15, .firstTop = 10, .lastTop = 15, .divisor = 6};

} // namespace

HardwareSpec ZAVJ600_400::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ300_400::GetHardwareSpec();
    // Both grids fill the screen: 240 / 40 by 128 / 16 gives 6 x 8 cells, and the large text gets
    // 12 x 16.
    spec.display = DisplaySpec{.kind = TDisplay::kGraphicDisplay, .columns = 40, .rows = 16, .scale = 75,
                               .pixelWidth = 240, .pixelHeight = 128, .colorCount = 2, .largeTextColumns = 20,
                               .largeTextRows = 8};
    spec.leds = 16;
    spec.functionKeys = KeyRange{1, 16};
    spec.blockFunctionKeys = KeyRange{1, 16};
    spec.keyFieldKeys = KeyRange{10, 6};
    spec.screenPainter = "J600";
    return spec;
}

const char* ZAVJ600_400::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ300_400::GetAdapterVariant(kind));
}

std::uint32_t ZAVJ600_400::GetTypeForTag(std::string_view tag) const
{
    return FindTagTypeIgnoringCase(kTags, tag).value_or(ZAVJ300_400::GetTypeForTag(tag));
}

bool ZAVJ600_400::GetFunctionKeyRect(int key, ScreenRect& rect, int& group) const
{
    const TDisplay* display = GetDisplay();
    if (!display)
        return false;
    if (key >= kTopKeys.firstTop && key <= kTopKeys.lastTop)
        return PlaceTopEdgeKey(kTopKeys, display->GetPixelWidth(), key, rect, group);

    // Cleared before the range check, so keys such as 9 and 16 return false with an empty
    // rectangle and group 0.
    rect = {};
    group = 0;
    if (key < 1 || key > kLastSideKey)
        return false;
    const int perSide = GetKeyBoxKeysPerSide();
    if (perSide <= 0)
        return true;  // without key positions the keys have no place on screen
    // With four keys per side the pitch is 128 / 4 = 32. Key 2 then gets {0, 32, 1, 32} in group
    // 1, and key 6 gets {239, 32, 1, 32} in group 2.
    const int pitch = display->GetPixelHeight() / perSide;
    if (key <= perSide) {
        rect = {0, (key - 1) * pitch, 1, pitch};
        group = 1;
    } else {
        rect = {display->GetPixelWidth() - 1, (key - perSide - 1) * pitch, 1, pitch};
        group = 2;
    }
    return true;
}

ReservedBlockContents ZAVJ600_400::GetGraphicBlock990Contents() const
{
    return AlarmBlockVariant::J600;
}
