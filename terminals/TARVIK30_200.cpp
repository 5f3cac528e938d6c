#include "terminals/TARVIK30_200.h"

#include "model/AlarmBlockFill.h"
#include "model/DGraphicBlock.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::SetupCardVR128J, nullptr},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts_TARVIK30_200"},
});

} // namespace

HardwareSpec TARVIK30_200::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ300_400::GetHardwareSpec();
    spec.screenPainter = TARVIK30_100::GetHardwareSpec().screenPainter;
    return spec;
}

const char* TARVIK30_200::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ300_400::GetAdapterVariant(kind));
}

int TARVIK30_200::FillGraphicBlock990(DGraphicBlock& block)
{
    return FillAlarmBlock(block, AlarmBlockVariant::Tarvik30);
}
