#pragma once

#include <cstdint>
#include <memory>
#include <span>

class DBase;
struct RuntimeClass;

using CreateObjectFn = std::unique_ptr<DBase> (*)();

// One serialisable data class: its runtime class (found by name when an archive is read), the
// object type whose creation function makes it (0: none) and, where the type table passes a
// constructor argument, that creation function (null: the runtime class's own).
// A row may also have only a type and a creation function, for a second type of the same class.
struct DataClass
{
    const RuntimeClass* runtimeClass;
    std::uint32_t typeId;
    CreateObjectFn createOfType = nullptr;
};

// The data classes the kernel makes objects of, by type and by archive name: the kernel's own
// containers, and the list that the layer defining the other classes installs (it must outlive its
// use; the replaced list comes back). The installed list is searched first.
std::span<const DataClass> InstallDataClasses(std::span<const DataClass> classes);

// The creation function registered for an object type; null when none.
CreateObjectFn FindTypeCreator(std::uint32_t typeId);

// Makes objects of a type with another creation function while it lives (stand-in classes of tests);
// restores the previous creator on exit.
class ScopedTypeCreator
{
public:
    ScopedTypeCreator(std::uint32_t typeId, CreateObjectFn create);
    ~ScopedTypeCreator();
    ScopedTypeCreator(const ScopedTypeCreator&) = delete;
    ScopedTypeCreator& operator=(const ScopedTypeCreator&) = delete;

private:
    std::uint32_t m_typeId;
    CreateObjectFn m_previous;
};
