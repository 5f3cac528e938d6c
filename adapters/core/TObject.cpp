#include "adapters/core/TObject.h"

#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "core/Validation.h"

namespace {

int CheckIOOfKind(DDataField& field, bool word)
{
    auto* io = dynamic_cast<DIOValue*>(&field);
    if (!io || io->IsEmpty())
        return kValid;
    if (!io->DIOValue::IsAddressAccepted(*io))
        return kErrInvalidIO;
    if (word)
        return io->IsAnalog() ? kValid : kErrIONotWord;
    return io->IsDigital() ? kValid : kErrIONotBit;
}

} // namespace

int TObject::ValidateField(DDataField&)
{
    return 0;
}

bool TObject::IsFieldUsed(const DDataField&)
{
    return true;
}

std::uint32_t TObject::GetMemorySize(const DBase&)
{
    return 0;
}

std::string TObject::GetRecordTag(const DBase&)
{
    return GetKindTag();
}

std::string TObject::GetKindTag() const
{
    return "??";
}

int TObject::CheckWordIO(DDataField& field)
{
    return CheckIOOfKind(field, true);
}

int TObject::CheckBitIO(DDataField& field)
{
    return CheckIOOfKind(field, false);
}

std::int64_t TObject::FieldValue(const DDataField& field)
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
