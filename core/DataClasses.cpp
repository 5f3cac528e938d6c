#include "core/DataClasses.h"

#include "core/DContainer.h"
#include "core/DFuncContainer.h"
#include "core/DMain.h"
#include "core/DMapContainer.h"
#include "core/ObjectTypeIds.h"
#include "core/RuntimeClass.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DBlockContainer.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/blocks/DSystemBlock.h"
#include "model/blocks/DTextBlock.h"

#include <map>
#include <string_view>

namespace {

// Every serialisable data class. A class joins by one row here (not by a static registrar, which a
// static library would drop): its runtime class, the type id it is made for and, where the type
// is made with a constructor argument, its own creation function.
constexpr DataClass kDataClasses[] = {
    {&DContainer::kRuntimeClass, kTypeContainer},
    {&DMapContainer::kRuntimeClass, kTypeNone},
    {&DFuncContainer::kRuntimeClass, kTypeFuncContainer},
    {&DBlock::kRuntimeClass, kTypeNone},
    {&DGraphicBlock::kRuntimeClass, kTypeGraphicBlock},
    {&DSystemBlock::kRuntimeClass, kTypeSystemBlock},
    {&DTextBlock::kRuntimeClass, kTypeTextBlock},
    {&DKeyField::kRuntimeClass, kTypeKeyField},
    {&DBlockContainer::kRuntimeClass, kTypeBlockContainer},
    {&DMain::kRuntimeClass, kTypeMain},
};

// Creators installed over the table's by ScopedTypeCreator.
std::map<std::uint32_t, CreateObjectFn>& Overrides()
{
    static std::map<std::uint32_t, CreateObjectFn> overrides;
    return overrides;
}

} // namespace

std::span<const DataClass> DataClasses()
{
    return kDataClasses;
}

CreateObjectFn FindTypeCreator(std::uint32_t typeId)
{
    if (typeId == kTypeNone)
        return nullptr;
    if (auto found = Overrides().find(typeId); found != Overrides().end())
        return found->second;
    for (const DataClass& dataClass : kDataClasses)
        if (dataClass.typeId == typeId)
            return dataClass.createOfType ? dataClass.createOfType : dataClass.runtimeClass->create;
    return nullptr;
}

bool RuntimeClass::IsDerivedFrom(const RuntimeClass& other) const
{
    for (const RuntimeClass* runtimeClass = this; runtimeClass; runtimeClass = runtimeClass->base)
        if (runtimeClass == &other)
            return true;
    return false;
}

const RuntimeClass* FindRuntimeClass(std::string_view name)
{
    for (const DataClass& dataClass : kDataClasses)
        if (dataClass.runtimeClass && name == dataClass.runtimeClass->name)
            return dataClass.runtimeClass;
    return nullptr;
}

ScopedTypeCreator::ScopedTypeCreator(std::uint32_t typeId, CreateObjectFn create)
    : m_typeId(typeId), m_previous(FindTypeCreator(typeId))
{
    Overrides()[typeId] = create;
}

ScopedTypeCreator::~ScopedTypeCreator()
{
    Overrides().erase(m_typeId);
    if (m_previous && m_previous != FindTypeCreator(m_typeId))
        Overrides()[m_typeId] = m_previous;
}
