#pragma once

#include <cstdint>

class DAlarmContainer;
class DBase;
class DBlockContainer;
class DContainer;
class DMacrosContainer;

// A block that takes another number takes every reference to it along: the jumps and the
// "BlockJump" touch keys of graphic blocks (members of groups too), the jumps of text blocks, every
// block's background block, the "BlockJump" function keys of every block and of the project, the
// alarms' jump blocks and the macros' jump steps: no reference stays on the old number.

// Every "BlockJump" key of the container that leads to from leads to to afterwards.
void RenumberBlockJumpKeys(DContainer& keys, std::uint32_t from, std::uint32_t to);

// 1 when block a's number is the greater, -1 when the smaller, 0 when equal.
int CompareBlockNumbers(const DBase& a, const DBase& b);

// The project's holders of block numbers outside its blocks; a null one is skipped.
struct ProjectBlockReferences
{
    DContainer* keys = nullptr;
    DAlarmContainer* alarms = nullptr;
    DMacrosContainer* macros = nullptr;
};

// Gives the container's block from the number to, moves the references over, and sorts the
// container by number.
void RenumberBlock(DBlockContainer& blocks, std::uint32_t from, std::uint32_t to, const ProjectBlockReferences& project);
