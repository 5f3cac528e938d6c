/*
 * Turns ZAVJ700_120z into a model with a larger graphic display, more block function keys and its
 * own adapter set. Each method starts from the parent's answer or falls back to it, except the one
 * for block 990, which names its screen outright. ZAVJ710_200 and ZAVJ900_100 build on these
 * methods in the same way.
 */
#include "terminals/ZAVJ700_200.h"

#include "core/ObjectTypeIds.h"
#include "terminals/ModelTables.h"
#include "terminals/PortEnvironment.h"
#include "terminals/TDisplay.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxDigText, "TOTxDigText_J700_200"},
    {K::TxMultipleChoice, "TOTxMultipleChoice_J700_200"},
    {K::GrNumericTable, "TOGrNumericTable"},
    {K::GrTrend, "TOGrTrend_J700_200"},
    {K::Key, "TOKey_J700_200"},
    {K::Alarm, "TOAlarm_J700_200"},
    {K::Symbol, "TOSymbol_J700_200"},
    {K::Password, "TOPassword_J700_200"},
    {K::Setup, "TOSetup_J700_200"},
    {K::SetupAlarm, "TOSetupAlarm_J700_200"},
    {K::SetupCardVR128J, "TOSetupCardVR128J_J700_200"},
    {K::SetupCardMemory, "TOSetupCardMemory"},
    {K::SetupCountry, "TOSetupCountry_J700_200"},
    {K::SetupDisk, nullptr},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts_J700_200"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_J700_200"},
    {K::PLCPort, "TOPLCPort_J300"},
    {K::GraphicBlock, "TOGraphicBlock_J700_200"},
    {K::TextBlock, "TOTextBlock_J700_200"},
});

// Compared ignoring letter case.
constexpr auto kTags = std::to_array<TagRow>({{"NT", kTypeGrNumericTable}});

} // namespace

HardwareSpec ZAVJ700_200::GetHardwareSpec() const
{
    // Fields not set below keep the parent's values, among them the extendedKeys from ZAVJ700_110.
    HardwareSpec spec = ZAVJ700_120z::GetHardwareSpec();
    // The display is replaced as a whole. Grid and pixels must agree: 320 / 40 and 240 / 30 both
    // give cells of 8 pixels.
    spec.display = DisplaySpec{.kind = TDisplay::kGraphicDisplay, .columns = 40, .rows = 30, .scale = 75,
                               .pixelWidth = 320, .pixelHeight = 240, .colorCount = 256};
    spec.blockFunctionKeys = KeyRange{1, 16};
    return spec;
}

const char* ZAVJ700_200::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ700_120z::GetAdapterVariant(kind));
}

std::uint32_t ZAVJ700_200::GetTypeForTag(std::string_view tag) const
{
    // Both "NT" and "nt" find the row here; other tags get the parent's answer with their case
    // unchanged.
    return FindTagTypeIgnoringCase(kTags, tag).value_or(ZAVJ700_120z::GetTypeForTag(tag));
}

bool ZAVJ700_200::IsDriverSupported(const LegacyDriverIdentity& driver) const
{
    const int code = driver.modelCode;
    // The code test in ZAVJ700_120 turns down 25, 35 and 38, so they are added here; 36 and 37
    // already pass there.
    return ZAVJ700_120z::IsDriverSupported(driver) || code == 25 || code == 35 || code == 38;
}

ReservedBlockContents ZAVJ700_200::GetGraphicBlock990Contents() const
{
    return SystemScreen::J700Alarm;
}
