#pragma once

#include <cstdint>

class DBase;
class DProject;

// Whether object is one of the project's objects now, with the given type id: the project's tree
// is walked and object is compared by address only, so a pointer to a destroyed object is never
// read.
bool IsLiveProjectObject(const DProject& project, const DBase* object, std::uint32_t type);
