#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class DBase;

// The class record of a serialisable data class: the name the archive stores, its schema number
// and how to make an empty object of it. Every concrete data class has one, registered by name in
// the list of data classes its layer installs (InstallDataClasses); abstract levels have no creation function.
struct RuntimeClass
{
    const char* name;
    std::uint16_t schema;                    // 0 for every concrete data class
    const RuntimeClass* base;                // null for the root
    std::unique_ptr<DBase> (*create)();      // null for abstract classes

    bool IsDerivedFrom(const RuntimeClass& other) const;
};

// The registered class of that name (exact spelling); null when none.
const RuntimeClass* FindRuntimeClass(std::string_view name);
