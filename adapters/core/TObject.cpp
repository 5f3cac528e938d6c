#include "adapters/core/TObject.h"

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
