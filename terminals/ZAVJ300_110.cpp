/*
 * Answers adapter, driver and block 990 queries for this model. The first two are laid over
 * ZAVJ300_100, so a kind or driver not accepted here gets that class's answer.
 */
#include "terminals/ZAVJ300_110.h"


namespace {

using K = AdapterKind;

// A row holding nullptr still counts as a match, so SetupDisk yields null instead of falling
// through to the base class.
constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::Key, "TOKey_J700_200"},
    {K::Alarm, "TOAlarm_J700_200"},
    {K::Password, "TOPassword_J300_110"},
    {K::Setup, "TOSetup_J700_200"},
    {K::SetupCardMemory, "TOSetupCardMemory"},
    {K::SetupCountry, "TOSetupCountry_J300_110"},
    {K::SetupDisk, nullptr},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts_J300_110"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_J700_200"},
});

} // namespace

const char* ZAVJ300_110::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ300_100::GetAdapterVariant(kind));
}

bool ZAVJ300_110::IsDriverSupported(const LegacyDriverIdentity& driver) const
{
    const int code = driver.modelCode;
    return ZAVJ300_100::IsDriverSupported(driver) || code == 25 || code == 35 || code == 36;
}

ReservedBlockContents ZAVJ300_110::GetGraphicBlock990Contents() const
{
    return AlarmBlockVariant::J300_110;
}
