/*
 * Reads single values out of a property string by searching for the key with its equals sign and
 * taking the text up to the next separator.
 */
#include "core/PropertyString.h"

#include <cstdlib>

namespace {

constexpr char kSeparator = '\x05';

// Where the value of key starts; npos when the key does not occur.
std::size_t ValueStart(std::string_view text, std::string_view key)
{
    // With the equals sign, key Max does not match MaxLen=5, while key Len does and its value
    // starts at 7.
    const std::string pattern = std::string(key) + '=';
    const std::size_t at = text.find(pattern);
    return at == std::string_view::npos ? at : at + pattern.size();
}

} // namespace

int GetIntProperty(std::string_view text, std::string_view key, int defaultValue)
{
    const std::size_t start = ValueStart(text, key);
    if (start == std::string_view::npos)
        return defaultValue;
    const std::size_t end = text.find(kSeparator, start);
    // The copy gives atoi its terminator; an entry without digits reads as 0, not as the default.
    return std::atoi(std::string(text.substr(start, end == std::string_view::npos ? end : end - start)).c_str());
}

std::string GetStringProperty(std::string_view text, std::string_view key, std::string_view defaultValue)
{
    const std::size_t start = ValueStart(text, key);
    if (start == std::string_view::npos)
        return std::string(defaultValue);
    const std::size_t end = text.find(kSeparator, start);
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}
