#pragma once

#include <cstdint>

class DBase;
class DBlockContainer;
class DContainer;

// A block that takes another number takes every reference to it along: the jumps and the
// "BlockJump" touch keys of graphic blocks (members of groups too), the jumps of text blocks and
// the "BlockJump" function keys of every block and of the project.

// Every "BlockJump" key of the container that leads to from leads to to afterwards.
void RenumberBlockJumpKeys(DContainer& keys, std::uint32_t from, std::uint32_t to);

// 1 when block a's number is the greater, -1 when the smaller, 0 when equal.
int CompareBlockNumbers(const DBase& a, const DBase& b);

// Gives the container's block from the number to, moves the references over, and sorts the
// container by number. projectKeys, when given, is the project's key container.
void RenumberBlock(DBlockContainer& blocks, std::uint32_t from, std::uint32_t to, DContainer* projectKeys);
