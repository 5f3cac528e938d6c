/*
 * Adds object kinds and record tags to ZAV90_100 and replaces some of its adapter variants. Both
 * lookups search the small local tables first and take the parent's answer on a miss; hardware
 * data is inherited unchanged.
 */
#include "terminals/ZAV90_110.h"

#include "core/ObjectTypeIds.h"
#include "terminals/ModelTables.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::GrAlarmBanner, "TOGrAlarmBanner"},
    {K::GrAnaSlide, "TOGrAnaSlide_110"},
    {K::GrDiagram, "TOGrDiagram"},
    {K::GrTrend, "TOGrTrend_90_11"},
    {K::TimeChannel, "TOTimeChannel_90_11"},
    {K::Key, "TOKey_90_11"},
    {K::Setup, "TOSetup_90_110"},
    {K::SetupAlarm, "TOSetupAlarm_90_11"},
    {K::SetupDisk, "TOSetupDisk"},
    {K::SetupPrinter, "TOSetupPrinter_90_11"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_90_11"},
    {K::GraphicBlock, "TOGraphicBlock_90_11"},
    {K::TextBlock, "TOTextBlock_90_11"},
});

constexpr auto kTags = std::to_array<TagRow>({{"AB", kTypeGrAlarmBanner}, {"DG", kTypeGrDiagram}});

} // namespace

const char* ZAV90_110::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAV90_100::GetAdapterVariant(kind));
}

std::uint32_t ZAV90_110::GetTypeForTag(std::string_view tag) const
{
    // AB is found locally, TD misses and gets kTypeTxDigText from ZAV90_100, and an unknown tag
    // ends as 0.
    return FindTagType(kTags, tag).value_or(ZAV90_100::GetTypeForTag(tag));
}
