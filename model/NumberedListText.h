#pragma once

#include <cstdint>
#include <vector>

class DBase;
class DContainer;
class TextFormFile;

// What a numbered list's file gave otherwise than the list holds it: its entries out of ascending
// order, or a number more than once. The project test tells it.
struct NumberedListFileOrder
{
    bool outOfOrder = false;
    std::vector<std::uint32_t> repeated;  // each number once, in file order
};

// The children of a numbered list: how a child's number is read, and under what key it is written.
struct NumberedChildKind
{
    std::uint32_t (*numberOf)(const DBase& child);
    const char* (*numberKeyOf)(const DBase& child);
};

// Reads a numbered list's child sections into ascending order, one child a number. A list that gives
// a child after a higher number is put in order, and the first such child is noted; a child of a
// number read before is not read but kept as its section stands (the first of the number counts),
// and noted. Both notes name the line of the child's number. False when a child's read failed.
bool ReadNumberedChildren(TextFormFile& file, DContainer& list, const NumberedChildKind& kind,
                          NumberedListFileOrder& order);

// The project test's report of what the list's file gave out of order or more than once; false
// when there is any.
bool VerifyNumberedListFileOrder(DBase& list, const NumberedListFileOrder& order);
