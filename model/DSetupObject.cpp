/*
 * Gives setup objects their common behaviour by combining two sources: the field enumerators, one
 * per class level, and the rules adapter of the current model. Archiving, copying and comparing
 * walk the enumerators from the highest level down to 0, while defaults and verification go
 * through GetSetupAdapter. A missing adapter leaves the defaults untouched but makes verification
 * fail.
 */
#include "model/DSetupObject.h"

#include "core/ModelQueries.h"
#include "core/DEnumerated.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "model/TSetupRules.h"

const RuntimeClass DSetupObject::kRuntimeClass = {"DSetupObject", 0, &DBase::kRuntimeClass, nullptr};

int DSetupObject::OwnLevelCount() const
{
    // Level 0 is the most derived class, and the last level that has an enumerator is DBase's,
    // which is taken off. A leaf directly on DSetupObject has enumerators at 0 and 1, so the loop
    // ends at 2 and the result is 1.
    int levels = 0;
    while (GetFieldEnumerator(levels))
        ++levels;
    return levels > 0 ? levels - 1 : 0;
}

void DSetupObject::Serialize(Archive& archive)
{
    DBase::Serialize(archive);
    // The walking order is the order of the fields in the archive, so changing it would make
    // existing archives unreadable.
    for (int level = OwnLevelCount() - 1; level >= 0; --level)
        SerializeFields(archive, GetFieldEnumerator(level));
}

void DSetupObject::Initialize()
{
    DBase::Initialize();
    ApplyModelDefaults();
}

void DSetupObject::CopyFrom(const DBase& source)
{
    CopyFromBody(source);
    for (int level = OwnLevelCount() - 1; level >= 0; --level)
        CopyFields(source, GetFieldEnumerator(level));
}

bool DSetupObject::IsEquivalent(const DBase& other) const
{
    bool result = IsSameType(other);
    // Outside verify mode the first difference ends the walk. In verify mode it goes on, and
    // CompareFields stands left of && so that it still runs once result is false.
    for (int level = OwnLevelCount() - 1; level >= 0 && (result || GetVerifyMode()); --level)
        result = CompareFields(other, GetFieldEnumerator(level)) && result;
    return ReportIfFailed(result, {});
}

bool DSetupObject::Verify(std::uint32_t context)
{
    DDataField* failing = nullptr;
    // The call is virtual, so a class that overrides only the two-argument form is reached from
    // here too.
    return Verify(context, failing);
}

bool DSetupObject::Verify(std::uint32_t, DDataField*& failing)
{
    failing = nullptr;
    TSetupObjectRules* adapter = GetSetupAdapter();
    const bool passed = adapter && GetValidationText(adapter->ValidateObject(*this, failing));
    return ReportCheckResult(passed);
}

bool DSetupObject::PurgeUnsupported(bool apply)
{
    return ApplyTerminalDefaults(apply, GetFieldEnumerator(0));
}

bool DSetupObject::PrintListingHeading(PrintContext& context, unsigned headingId)
{
    return context.PrintRule(false) && context.PrintLabelValueLineById(headingId, {});
}

bool DSetupObject::PrintChoiceText(PrintContext& context, unsigned labelId, const DEnumerated& field)
{
    // The listing's values are in the terminal's OEM set, as the terminal shows them.
    return context.PrintLabelValueById(labelId, field.GetTextOem());
}

TSetupObjectRules* DSetupObject::GetSetupAdapter() const
{
    // The cast also gives null for an adapter that is not a setup rules class, so callers have
    // just one case to test.
    return dynamic_cast<TSetupObjectRules*>(FindCurrentFieldAdapter(GetType()));
}

void DSetupObject::ApplyModelDefaults()
{
    // The leaf constructors call this too. By then GetType already answers for the leaf, which it
    // would not do in the constructor of this base.
    if (TSetupObjectRules* adapter = GetSetupAdapter())
        adapter->SetDefaults(*this);
}
