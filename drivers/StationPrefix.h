#pragma once

#include <string>
#include <string_view>

// An I/O address or name may start with a network station number and '>' ("3>D100"): the station
// is a server of the terminal's QLNP client. Drivers never see the prefix.
namespace StationPrefix {

// The text after the first '>', or the whole text without one.
std::string_view Strip(std::string_view text);
// result with the prefix of input (up to and including its first '>') in front; unchanged without.
std::string PutBack(std::string_view input, std::string_view result);
// The decimal station number before '>'; 0 without a prefix.
unsigned long Number(std::string_view text);

} // namespace StationPrefix
