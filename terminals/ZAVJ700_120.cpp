/*
 * Puts a few adapter names in front of those of ZAVJ700_110 and widens its driver check. Whatever
 * the parent accepts stays accepted; the model code and the fieldbus flag decide the rest.
 */
#include "terminals/ZAVJ700_120.h"

#include "terminals/ModelTables.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::Setup, "TOSetup_J700_120"},
    {K::SetupCardVR128J, "TOSetupCardVR128J"},
    {K::Block, "TOBlock_J700_120"},
    {K::GraphicBlock, "TOGraphicBlock_J700_120"},
    {K::TextBlock, "TOTextBlock_J700_120"},
});

// Legacy controller codes below this are the serial controllers; their fieldbus rows are accepted.
constexpr int kFirstNonFieldbusCode = 20;

} // namespace

const char* ZAVJ700_120::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ700_110::GetAdapterVariant(kind));
}

bool ZAVJ700_120::IsDriverSupported(const LegacyDriverIdentity& driver) const
{
    if (ZAVJ700_110::IsDriverSupported(driver))
        return true;
    const int code = driver.modelCode;
    if (code < 1)
        return false;
    // Code 12 passes with the fieldbus flag and fails without it; 20 to 35 reach the last line and
    // fail there.
    if (code < kFirstNonFieldbusCode)
        return driver.fieldbus;
    return code == 36 || code == 37;
}
