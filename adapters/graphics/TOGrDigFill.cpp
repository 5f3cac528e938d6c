/*
 * Handles the digital fill for three terminal families by means of tables. Each DigFillVariant
 * bundles a record layout, defaults, a reading rule and a size rule, and most methods hand the
 * matching part to shared helpers that do the work. Code of its own decides only whether pattern
 * and colours apply and which painter runs. To change what a family sends or starts with, edit its
 * tables and leave the methods alone.
 */
#include "adapters/graphics/TOGrDigFill.h"

#include "adapters/graphics/BasePainting.h"
#include "adapters/graphics/J300Painting.h"
#include "adapters/graphics/J700Painting.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DGrDigFill.h"
#include "terminals/Terminal.h"

namespace {

using S = GrSource;
using F = GrForm;

// The order is the message order. The signal fills two places, first its text and then its type.
constexpr GrRecordField kZAV90[] = {{S::X}, {S::Y}, {S::Field, F::Text, "IO"}, {S::IOType, F::Signed, "IO"},
                                    {S::Dashed}, {S::Field, F::Signed, "Man"}};
// Has no Dashed entry, in line with kFillJ700, where the pattern does not apply; the two records
// that carry it belong to variants with U::Yes.
constexpr GrRecordField kJ700[] = {{S::X}, {S::Y}, {S::Field, F::Text, "IO"}, {S::IOType, F::Signed, "IO"},
                                   {S::Field, F::Signed, "Man"}, {S::Field, F::Unsigned, "OnColor"},
                                   {S::Field, F::Unsigned, "OffColor"}, {S::Field, F::Unsigned, "SecurityLevel"},
                                   {S::Field, F::Unsigned, "ObjectId"}};
constexpr GrRecordField kJ300[] = {{S::X}, {S::Y}, {S::Field, F::Text, "IO"}, {S::IOType, F::Signed, "IO"},
                                   {S::Dashed}, {S::Field, F::Signed, "Man"}, {S::Field, F::Unsigned, "SecurityLevel"},
                                   {S::Field, F::Unsigned, "ObjectId"}};

constexpr GrDefault kZAV90Defaults[] = {{"IO", 0}, {"Pattern", 1}, {"Man", 0}};
// Shared by J700 and J300, so a change here reaches both. Unlike the ZAV90 list it also sets the
// position, the colours and the security level.
constexpr GrDefault kJDefaults[] = {{"x", 0},        {"y", 0},
                                    {"IO", 0},       {"Man", 0},
                                    {"OnColor", kDefaultOnColor}, {"OffColor", kDefaultOffColor},
                                    {"SecurityLevel", 0}};

// What a fill costs where it differs from a new one.
constexpr GrCost kCosts[] = {{"x", GrCostUnit::Coordinate},   {"y", GrCostUnit::Coordinate},
                             {"IO", GrCostUnit::IOReference}, {"Man", GrCostUnit::Small},
                             {"Pattern", GrCostUnit::Small},  {"OffColor", GrCostUnit::Color},
                             {"OnColor", GrCostUnit::Color},  {"SecurityLevel", GrCostUnit::Small}};
constexpr std::uint32_t kDynamicsCost = 3;

using U = GrUse;
// The last number is the fixed size: 9 here ends the size question at once, while 0 in the other
// two has the size counted from kCosts.
constexpr DigFillVariant kFill{GrFamily::ZAV90, U::Yes, U::No, kValid, kZAV90Defaults, kZAV90, {}, 9};
constexpr DigFillVariant kFillJ700{GrFamily::J700, U::No, U::IfColors, kValidNoMessage, kJDefaults, kJ700, {true, false, -1}, 0};
constexpr DigFillVariant kFillJ300{GrFamily::J300, U::Yes, U::IfColors, kValid, kJDefaults, kJ300, {true, false, -1}, 0};

const AdapterCreatorRow kDigFillAdapters[] = {
    {"TOGrDigFill", &CreateVariantAdapter<TOGrDigFill, kFill>},
    {"TOGrDigFill_J700", &CreateVariantAdapter<TOGrDigFill, kFillJ700>},
    {"TOGrDigFill_J300", &CreateVariantAdapter<TOGrDigFill, kFillJ300>},
};

// IfColors is settled by asking the terminal on each call, so one variant serves models with and
// without colours.
bool UsesOn(const Terminal& terminal, GrUse use)
{
    return use == GrUse::Yes || (use == GrUse::IfColors && terminal.HasColors());
}

} // namespace

// Keeps a reference to the variant, not a copy, so the variant must outlive the adapter. The
// constants above last for the whole program; a temporary would not do.
TOGrDigFill::TOGrDigFill(Terminal& owner, const DigFillVariant& variant)
    : TOGrObject(owner), TGrKindRules(kTypeGrDigFill), m_variant(variant)
{
}

int TOGrDigFill::WriteObject(TransferMessage& message, DBase& object)
{
    return WriteGrRecord(message, GetTerminal(), static_cast<DGrObject&>(object), m_variant.record);
}

int TOGrDigFill::ReadObject(TransferMessage& message, DBase& object)
{
    auto& fill = static_cast<DGrObject&>(object);
    // Has to come before the record is read, so that fields which arrive empty still hold their
    // defaults.
    if (m_variant.read.keepsEmpty)
        SetDefaults(fill);
    int read = 0;
    ReadGrRecord(message, GetTerminal(), fill, m_variant.record, m_variant.read, read);
    return 1;
}

std::uint32_t TOGrDigFill::GetMemorySize(const DBase& object)
{
    if (m_variant.fixedSize)
        return m_variant.fixedSize;
    // The size is counted against a fill as constructed, not against the family's defaults table.
    const DGrDigFill reference;
    return CountGrSize(GetTerminal(), object, reference, kCosts, kDynamicsCost);
}

bool TOGrDigFill::IsFieldOffered(const DGrObject& object, int role) const
{
    // Only the pattern and the colours depend on the variant; the other roles get the answer of
    // the kind's rules.
    switch (GrRole(role)) {
    case GrRole::Pattern: return UsesOn(GetTerminal(), m_variant.pattern);
    case GrRole::OnColor:
    case GrRole::OffColor: return UsesOn(GetTerminal(), m_variant.colours);
    default: return TGrKindRules::IsFieldOffered(object, role);
    }
}

int TOGrDigFill::ValidateField(const DGrObject& object, int role, const DDataField& candidate) const
{
    switch (GrRole(role)) {
    case GrRole::Pattern: return m_variant.patternCheck;
    case GrRole::OnColor:
    case GrRole::OffColor:
        // Looks at the variant alone: with IfColors the terminal checks the colour even where
        // IsFieldOffered says no because the model has none.
        return m_variant.colours == GrUse::No ? kValidNoMessage
                                              : GetTerminal().ValidateColor(int(FieldValue(candidate)));
    default: return TGrKindRules::ValidateField(object, role, candidate);
    }
}

void TOGrDigFill::SetDefaults(DGrObject& object) const
{
    ApplyGrDefaults(object, GetTerminal(), m_variant.defaults);
}

void TOGrDigFill::Paint(DGrObject& object)
{
    // There is no default case, so a new family needs its own painter here or it draws nothing.
    switch (m_variant.family) {
    case GrFamily::J300: PaintJ300DigFill(*this, object); break;
    case GrFamily::ZAV90: PaintBaseDigFill(*this, object); break;
    case GrFamily::J700: PaintFillPoint_J700(object); break;
    }
}

void InstallDigFillAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kDigFillAdapters);
}
