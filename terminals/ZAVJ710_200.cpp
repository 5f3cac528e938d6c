/*
 * Adapts ZAVJ700_200 to touch operation: touch keys get an adapter and a tag, the key box loses
 * its adapter, and the function keys shrink to eight. Hardware and symbols are edited copies of
 * the parent's; the other lookups fall back to it.
 */
#include "terminals/ZAVJ710_200.h"

#include "core/ObjectTypeIds.h"
#include "terminals/ModelTables.h"

#include <algorithm>

namespace {

using K = AdapterKind;

// The null rows hide the names that parent models may give for these kinds; deleting such a row
// would bring the inherited answer back.
constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxJump, nullptr},
    {K::GrKeyBox, nullptr},
    {K::GrTouchKey, "TOGrTouchKey_J710_200"},
    {K::GrTrend, "TOGrTrend_J700_200"},
    {K::Key, "TOKey_J700_200"},
    {K::AlarmGroup, "TOAlarmGroup_J710"},
    {K::SetupOnline, "TOSetupOnline_J710"},
});

constexpr auto kTags = std::to_array<TagRow>({{"TK", kTypeGrTouchKey}});

// The J700 symbols without its logo are followed by these.
constexpr auto kOwnSymbols = std::to_array<BuiltInSymbol>({{"H_UP", 326, 9}, {"H_DOWN", 327, 9}, {"J710", 328, 9}});

// Shared by the hardware ranges and GetFunctionKeyRect, so that both agree on the last valid key.
constexpr int kLastKey = 8;

} // namespace

HardwareSpec ZAVJ710_200::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ700_200::GetHardwareSpec();
    spec.leds = 8;
    spec.functionKeys = KeyRange{1, kLastKey};
    spec.blockFunctionKeys = KeyRange{1, kLastKey};
    spec.screenPainter = "J710";
    return spec;
}

const char* ZAVJ710_200::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ700_200::GetAdapterVariant(kind));
}

std::uint32_t ZAVJ710_200::GetTypeForTag(std::string_view tag) const
{
    return FindTagType(kTags, tag).value_or(ZAVJ700_200::GetTypeForTag(tag));
}

std::span<const BuiltInSymbol> ZAVJ710_200::GetBuiltInSymbols() const
{
    // The lambda runs on the first call only; later calls, from whichever object, get a view of
    // the same table.
    static const auto symbols = [this] {
        const auto j700 = ZAVJ700_200::GetBuiltInSymbols();
        std::vector<BuiltInSymbol> table(j700.begin(), j700.end());
        // The logo is expected as the last entry of the parent's table. pop_back on an empty
        // vector is undefined, hence the test.
        if (!table.empty())
            table.pop_back();
        table.insert(table.end(), kOwnSymbols.begin(), kOwnSymbols.end());
        return table;
    }();
    return symbols;
}

// The function keys have no place on the screen; the rectangle is left as it is.
bool ZAVJ710_200::GetFunctionKeyRect(int key, ScreenRect&, int& group) const
{
    // Keys 1 to 8 succeed with group 0; for 0 or 9 neither output is touched.
    if (key < 1 || key > kLastKey)
        return false;
    group = 0;
    return true;
}

ReservedBlockContents ZAVJ710_200::GetGraphicBlock990Contents() const
{
    return SystemScreen::J710Alarm;
}
