#include "core/DataClassRegistry.h"

#include "core/DContainer.h"
#include "core/DFuncContainer.h"
#include "core/DMapContainer.h"
#include "core/ObjectTypeIds.h"
#include "core/RuntimeClass.h"

#include <map>
#include <string_view>
#include <utility>

namespace {

// Both containers report type 18; the ordered one is made for it.
constexpr DataClass kKernelClasses[] = {
    {&DContainer::kRuntimeClass, kTypeContainer},
    {&DMapContainer::kRuntimeClass, kTypeNone},
    {&DFuncContainer::kRuntimeClass, kTypeFuncContainer},
};

std::span<const DataClass> g_installed;

template <class Found>
auto FindClass(Found found) -> decltype(found(kKernelClasses[0]))
{
    for (std::span<const DataClass> classes : {g_installed, std::span<const DataClass>(kKernelClasses)})
        for (const DataClass& dataClass : classes)
            if (auto result = found(dataClass))
                return result;
    return nullptr;
}

// Creators installed over the list's by ScopedTypeCreator.
std::map<std::uint32_t, CreateObjectFn>& Overrides()
{
    static std::map<std::uint32_t, CreateObjectFn> overrides;
    return overrides;
}

} // namespace

std::span<const DataClass> InstallDataClasses(std::span<const DataClass> classes)
{
    return std::exchange(g_installed, classes);
}

CreateObjectFn FindTypeCreator(std::uint32_t typeId)
{
    if (typeId == kTypeNone)
        return nullptr;
    if (auto found = Overrides().find(typeId); found != Overrides().end())
        return found->second;
    return FindClass([typeId](const DataClass& dataClass) -> CreateObjectFn {
        if (dataClass.typeId != typeId)
            return nullptr;
        return dataClass.createOfType ? dataClass.createOfType : dataClass.runtimeClass->create;
    });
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
    return FindClass([name](const DataClass& dataClass) -> const RuntimeClass* {
        return dataClass.runtimeClass && name == dataClass.runtimeClass->name ? dataClass.runtimeClass : nullptr;
    });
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
