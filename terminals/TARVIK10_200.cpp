/*
 * Adjusts the parent model ZAVJ100_400 by overlaying a few values: the hardware spec is copied and
 * then changed, and adapter kinds are looked up in a local table before the parent's answer is
 * used.
 */
#include "terminals/TARVIK10_200.h"


namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::Password, "TOPassword_J200"},
    {K::TextBlock, "TOTextBlock_TARVIK10"},
});

} // namespace

HardwareSpec TARVIK10_200::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ100_400::GetHardwareSpec();
    // All three key ranges end at 3, matching lastKey in GetTopEdgeKeyLayout; change them
    // together.
    spec.functionKeys = KeyRange{1, 3};
    spec.blockFunctionKeys = KeyRange{1, 3};
    spec.keyFieldKeys = KeyRange{1, 3};
    spec.screenPainter = "TARVIK10";
    return spec;
}

const char* TARVIK10_200::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ100_400::GetAdapterVariant(kind));
}

ReservedBlockContents TARVIK10_200::GetSystemBlock990Contents() const
{
    return AlarmBlockVariant::Tarvik10;
}
