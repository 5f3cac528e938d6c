/*
 * Reworks ZAVJ900_400 for touch operation without keys or LEDs. Null adapter rows and cleared
 * hardware fields remove what the parent offers, and touch keys come in through an adapter row and
 * the tag table. The logo symbol and the screens of blocks 990 and 992 are its own, while the
 * display size is inherited.
 */
#include "terminals/ZAVJ910_400.h"

#include "core/ObjectTypeIds.h"
#include "terminals/ModelTables.h"

namespace {

using K = AdapterKind;

// Key, LED, GrKeyBox and TxJump are null on purpose: without these rows the parent's names would
// apply.
constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxJump, nullptr},
    {K::GrAlarmBanner, "TOGrAlarmBanner_J900"},
    {K::GrDiagram, "TOGrDiagram_J910_400"},
    {K::GrKeyBox, nullptr},
    {K::GrTouchKey, "TOGrTouchKey_J710_400"},
    {K::GrSysMonitor, "TOGrSysMonitor_J910_400"},
    {K::Key, nullptr},
    {K::LED, nullptr},
    {K::AlarmGroup, "TOAlarmGroup_J910"},
    {K::SetupOnline, "TOSetupOnline_J700"},
});

constexpr auto kTags = std::to_array<TagRow>({{"TK", kTypeGrTouchKey}});

} // namespace

HardwareSpec ZAVJ910_400::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ900_400::GetHardwareSpec();
    // reset leaves the field with no value, which differs from a count of 0; ZAVJ900_100 had set
    // 20 LEDs.
    spec.leds.reset();
    spec.functionKeys = KeyRange{0, 0};
    spec.blockFunctionKeys = KeyRange{0, 0};
    spec.extendedKeys.reset();
    spec.screenPainter = "J910";
    return spec;
}

const char* ZAVJ910_400::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ900_400::GetAdapterVariant(kind));
}

std::uint32_t ZAVJ910_400::GetTypeForTag(std::string_view tag) const
{
    // "TK" is answered from here, while "SN" has no row and is passed up towards ZAVJ900_100.
    return FindTagType(kTags, tag).value_or(ZAVJ900_400::GetTypeForTag(tag));
}

std::span<const BuiltInSymbol> ZAVJ910_400::GetBuiltInSymbols() const
{
    static const auto symbols = WithLogo(ZAVJ900_400::GetBuiltInSymbols(), {"J910", 416, 9});
    return symbols;
}

ReservedBlockContents ZAVJ910_400::GetGraphicBlock990Contents() const
{
    return SystemScreen::J910Alarm;
}

ReservedBlockContents ZAVJ910_400::GetGraphicBlock992Contents() const
{
    return SystemScreen::J910Monitor;
}
