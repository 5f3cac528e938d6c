#pragma once

#include <string>
#include <string_view>

// A property string carries named values as entries key=value, each followed by the character 5,
// as the tag server exchanges them. The key is found as "key=" anywhere in the text (the first
// occurrence, even inside a longer key).

// The value read as atoi reads it; the default when the key does not occur.
int GetIntProperty(std::string_view text, std::string_view key, int defaultValue);
// The value up to the separator or the end; the default when the key does not occur.
std::string GetStringProperty(std::string_view text, std::string_view key, std::string_view defaultValue);
