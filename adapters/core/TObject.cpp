/*
 * Gives the answers an adapter has when its kind overrides nothing, and looks up a kind's tag
 * through the model.
 */
#include "adapters/core/TObject.h"

#include "terminals/AdapterKind.h"
#include "terminals/Terminal.h"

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

std::string KindTagOf(const Terminal& model, std::uint32_t typeId)
{
    const auto kind = AdapterKindForType(typeId);
    // An unknown type, a missing adapter and one not derived from TObject all end as null here.
    const auto* adapter = kind ? dynamic_cast<const TObject*>(model.GetAdapter(*kind)) : nullptr;
    return adapter ? adapter->GetKindTag() : std::string();
}
