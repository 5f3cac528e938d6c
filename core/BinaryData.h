#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A control character that no line of text holds: any below a blank but tab, line feed and carriage
// return.
bool IsBinaryByte(char c);
// Where text holds its first such byte; npos where it holds none.
std::size_t FindBinaryByte(std::string_view text);
// Refuses a text file that holds binary data from its first bytes, before it is read whole, as a
// file of any size could be: throws FileError ("not a " + kind + " (binary data at byte N)").
void RefuseBinaryFileHead(const std::string& path, std::string_view kind);
