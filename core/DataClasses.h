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

// Every data class of the program, listed in DataClasses.cpp.
std::span<const DataClass> DataClasses();

// The creation function registered for an object type; null when none.
CreateObjectFn FindTypeCreator(std::uint32_t typeId);
