/*
 * Builds the model on TARVIK30_100. Adapter names and tags are looked up in the small tables here
 * first and then in that class, and the hardware is that class's with another screen painter.
 */
#include "terminals/ZAVJ300_400.h"

#include "core/ObjectTypeIds.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxLibText, "TOTxLibText_J300_400"},
    {K::GrLibText, "TOGrLibText_J300_400"},
    {K::GrTCPIPCmdPrompt, "TOGrTCPIPCmdPrompt_J300"},
    {K::SetupCardVR128J, "TOSetupCardVR128J"},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts_J300_400"},
    {K::SetupModem, "TOSetupModem"},
    {K::SetupNetService, "TOSetupNetService"},
    {K::SetupNetConnection, "TOSetupNetConnection"},
    {K::SetupNetAccount, "TOSetupNetAccount"},
});

// Compared ignoring letter case.
constexpr auto kTags = std::to_array<TagRow>({{"CP", kTypeGrTCPIPCmdPrompt}});

} // namespace

HardwareSpec ZAVJ300_400::GetHardwareSpec() const
{
    HardwareSpec spec = TARVIK30_100::GetHardwareSpec();
    // Taken from ZAVJ300_100 by name, past the direct base, so a new painter there also changes
    // this model.
    spec.screenPainter = ZAVJ300_100::GetHardwareSpec().screenPainter;
    return spec;
}

const char* ZAVJ300_400::GetAdapterVariant(AdapterKind kind) const
{
    // The base lookup runs even when a row matches, since value_or needs its argument evaluated
    // first.
    return FindAdapterVariant(kAdapters, kind).value_or(TARVIK30_100::GetAdapterVariant(kind));
}

std::uint32_t ZAVJ300_400::GetTypeForTag(std::string_view tag) const
{
    return FindTagTypeIgnoringCase(kTags, tag).value_or(TARVIK30_100::GetTypeForTag(tag));
}

ReservedBlockContents ZAVJ300_400::GetGraphicBlock990Contents() const
{
    return AlarmBlockVariant::J300_110;
}
