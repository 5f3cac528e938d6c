#pragma once

#include <cstdint>

class DBase;
class DProject;

// Questions asked before an addition makes the project larger than the terminal's project memory
// or gives it more blocks than the terminal allows. Each answers whether the addition may go ahead;
// the main window's "DisableSizeWarnings" (DMain) lets every addition go ahead without asking.

bool ConfirmProjectGrowth(const DProject& project, std::uint32_t bytes);
// ConfirmProjectGrowth with the object's size in terminal memory.
bool ConfirmAddObject(const DProject& project, const DBase& object);
// With blocks = 0 only answers whether the project keeps to the limit, without asking.
bool ConfirmBlockGrowth(const DProject& project, int blocks);
// The questions before a new block is made: the memory of an empty text block, then one block more.
bool ConfirmNewBlockGrowth(const DProject& project);
