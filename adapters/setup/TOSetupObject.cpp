#include "adapters/setup/TOSetupObject.h"

#include "core/DEnumerated.h"
#include "core/DNumericFields.h"

int TOSetupObject::ValidateObject(DBase&, DDataField*& failing)
{
    failing = nullptr;
    return 0;
}

std::int64_t TOSetupObject::FieldValue(const DDataField& field)
{
    if (auto* number = dynamic_cast<const DRangedField<std::uint32_t>*>(&field))
        return number->GetValue();
    if (auto* number = dynamic_cast<const DRangedField<std::int32_t>*>(&field))
        return number->GetValue();
    if (auto* number = dynamic_cast<const DRangedField<double>*>(&field))
        return std::int64_t(number->GetValue());
    if (auto* choice = dynamic_cast<const DEnumerated*>(&field))
        return choice->GetValue();
    if (auto* flag = dynamic_cast<const DBoolean*>(&field))
        return flag->GetValue() ? 1 : 0;
    return 0;
}

int TOSetupObject::ValidateInOrder(std::span<DDataField* const> fields, DDataField*& failing, bool onlyUsed)
{
    failing = nullptr;
    for (DDataField* field : fields) {
        if (onlyUsed && !IsFieldUsed(*field))
            continue;
        if (const int code = ValidateField(*field); code != 0) {
            failing = field;
            return code;
        }
    }
    return 0;
}

int TOSetupObject::CheckWordIO(DDataField&)
{
    return 0;
}

int TOSetupObject::CheckBitIO(DDataField&)
{
    return 0;
}

int TOSetupObject::CheckWordIORange(DDataField& field, int)
{
    return CheckWordIO(field);
}
