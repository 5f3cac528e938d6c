#pragma once

#include <memory>

class DBase;

// A new object of source's class holding a copy of it; null when the class has no creation
// function. While the new object is constructed, IsMakingCopy() is true: a constructor then leaves
// out the defaults it would ask the terminal's adapter for, as the copy overwrites every field they
// set.
std::unique_ptr<DBase> CreateCopyOf(const DBase& source);

// True only inside CreateCopyOf, while the copy's constructor runs.
bool IsMakingCopy();
