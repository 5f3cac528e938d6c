/*
 * Adds text library adapters and their two tags in front of the ZAVJ700_120 lookups, and takes one
 * adapter away.
 */
#include "terminals/ZAVJ700_120z.h"

#include "core/ObjectTypeIds.h"
#include "terminals/ModelTables.h"

namespace {

using K = AdapterKind;

// The null name for SetupDisk counts as a found row, so the parent's answer is not used and the
// model has no such adapter.
constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxLibText, "TOTxLibText"},
    {K::TextLibraryTable, "TOTextLibraryTable"},
    {K::TextLibraryText, "TOTextLibraryText"},
    {K::GrLibText, "TOGrLibText_J700_120z"},
    {K::SetupDisk, nullptr},
});

constexpr auto kTags = std::to_array<TagRow>({{"DL", kTypeGrLibText}, {"XT", kTypeTxLibText}});

} // namespace

const char* ZAVJ700_120z::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ700_120::GetAdapterVariant(kind));
}

std::uint32_t ZAVJ700_120z::GetTypeForTag(std::string_view tag) const
{
    return FindTagType(kTags, tag).value_or(ZAVJ700_120::GetTypeForTag(tag));
}
