#pragma once

#include <string>

class DKey;

// The rows of the function-key choice lists.

// "F", the key's number, a tab and the key's function (FormatKeyFunction).
std::string FormatKeyRow(const DKey& key);
// Empty for a key without definition; else the function's text (with the value of an increment,
// decrement or set), a tab, then the block number, a tab and the block's name ("*** MISSING
// BLOCK ***" when the project has none) for a jump, or the address and a tab and its name.
std::string FormatKeyFunction(const DKey& key);
