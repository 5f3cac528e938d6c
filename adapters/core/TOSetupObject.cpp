/*
 * Walks the fields of a setup object in the caller's order until one fails, and checks that a run
 * of word registers exists. Both walks ask ValidateField, so derived adapters supply the checks.
 */
#include "adapters/core/TOSetupObject.h"

#include "core/DIOValue.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"

int TOSetupObject::ValidateObject(DBase&, DDataField*& failing)
{
    failing = nullptr;
    return 0;
}

int TOSetupObject::ValidateInOrder(std::span<DDataField* const> fields, DDataField*& failing, bool onlyUsed)
{
    failing = nullptr;
    for (DDataField* field : fields) {
        if (onlyUsed && !IsFieldUsed(*field))
            continue;
        if (const int code = ValidateField(*field); code != kValid && code != kValidNoMessage) {
            failing = field;
            return code;
        }
    }
    return 0;
}

int TOSetupObject::ValidateSteps(std::span<const Step> steps, DDataField*& failing)
{
    failing = nullptr;
    for (const Step& step : steps) {
        if (step.onlyWhenUsed && !IsFieldUsed(*step.field))
            continue;
        if (const int code = ValidateField(*step.field); code != kValid && code != kValidNoMessage) {
            failing = step.field;
            return code;
        }
    }
    return kValid;
}

int TOSetupObject::CheckWordIORange(DDataField& field, int count)
{
    if (const int code = CheckWordIO(field); code != kValid)
        return code;
    auto* io = dynamic_cast<DIOValue*>(&field);
    // An empty reference has no registers behind it to check and passes.
    if (!io || io->IsEmpty())
        return kValid;
    // An address that Offset leaves unchanged counts as a register that could not be formed and
    // fails, so count has to move the reference.
    const DIOValue last = io->Offset(count);
    const bool formed = last.GetAddress() != io->GetAddress();
    return formed && io->DIOValue::IsAddressAccepted(last) ? kValid : kErrEndIOAboveBound;
}
