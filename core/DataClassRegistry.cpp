/*
 * Answers two lookups over the same rows: a creation function by object type and a runtime class
 * by name. Type lookups try the scoped overrides first, then a map built from the rows on the
 * first request. Installing another list drops that map, but the overrides stay. All of this state
 * is process-wide.
 */
#include "core/DataClassRegistry.h"

#include "core/DContainer.h"
#include "core/DFuncContainer.h"
#include "core/DMapContainer.h"
#include "core/ObjectTypeIds.h"
#include "core/RuntimeClass.h"

#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// Both containers report type 18; the ordered one is made for it.
constexpr DataClass kKernelClasses[] = {
    {&DContainer::kRuntimeClass, kTypeContainer},
    {&DMapContainer::kRuntimeClass, kTypeNone},
    {&DFuncContainer::kRuntimeClass, kTypeFuncContainer},
};

std::span<const DataClass> g_installed;

// Returns the first result that is not null, so found can also walk every row by returning null
// each time.
template <class Found>
auto FindClass(Found found) -> decltype(found(kKernelClasses[0]))
{
    for (std::span<const DataClass> classes : {g_installed, std::span<const DataClass>(kKernelClasses)})
        for (const DataClass& dataClass : classes)
            if (auto result = found(dataClass))
                return result;
    return nullptr;
}

// The creator of each type as the lists give it (the first row of the type that has one), made
// once for the installed list: objects are created by type for every section a read meets.
class CreatorsByType
{
public:
    CreateObjectFn Find(std::uint32_t typeId)
    {
        if (!m_built) {
            FindClass([this](const DataClass& dataClass) -> CreateObjectFn {
                const CreateObjectFn create = dataClass.createOfType ? dataClass.createOfType
                                              : dataClass.runtimeClass ? dataClass.runtimeClass->create
                                                                       : nullptr;
                // try_emplace keeps the first creator of a type, so an installed row wins over the
                // kernel's row of that type.
                if (create && dataClass.typeId != kTypeNone)
                    m_creators.try_emplace(dataClass.typeId, create);
                return nullptr;
            });
            m_built = true;
        }
        const auto found = m_creators.find(typeId);
        return found != m_creators.end() ? found->second : nullptr;
    }
    void Forget()
    {
        m_creators.clear();
        m_built = false;
    }

private:
    std::unordered_map<std::uint32_t, CreateObjectFn> m_creators;
    bool m_built = false;
};

CreatorsByType& Creators()
{
    static CreatorsByType creators;
    return creators;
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
    Creators().Forget();
    return std::exchange(g_installed, classes);
}

CreateObjectFn FindTypeCreator(std::uint32_t typeId)
{
    if (typeId == kTypeNone)
        return nullptr;
    if (auto found = Overrides().find(typeId); found != Overrides().end())
        return found->second;
    return Creators().Find(typeId);
}

bool RuntimeClass::IsDerivedFrom(const RuntimeClass& other) const
{
    // Compared by address, starting with the class itself, so a class counts as derived from
    // itself.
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

// The previous creator is looked up before the override goes in; afterwards the lookup would
// return create itself.
ScopedTypeCreator::ScopedTypeCreator(std::uint32_t typeId, CreateObjectFn create)
    : m_typeId(typeId), m_previous(FindTypeCreator(typeId))
{
    Overrides()[typeId] = create;
}

ScopedTypeCreator::~ScopedTypeCreator()
{
    // Erased first, so that the lookup shows what the list gives. With B nested inside A, the end
    // of B finds the list's creator, not A, and puts A back; the end of A finds its previous one
    // in the list and leaves no override. Nested scopes must therefore end in reverse order.
    Overrides().erase(m_typeId);
    if (m_previous && m_previous != FindTypeCreator(m_typeId))
        Overrides()[m_typeId] = m_previous;
}
