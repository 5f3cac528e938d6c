#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Fixed-width decimal and hexadecimal numbers of the transfer frames and the text forms.

// The lowest width decimal digits of value, with leading zeros.
std::string FormatDecimalFixed(std::uint32_t value, int width);
// value in decimal with at most five digits: larger values keep their lowest five.
std::string FormatDecimal5(std::uint32_t value);
std::string FormatDecimal(std::uint32_t value);
// The lowest width hexadecimal digits of value, upper case, with leading zeros.
std::string FormatHexFixed(std::uint32_t value, int width);

// The first n characters read as decimal digits; the caller passes digits only.
std::uint32_t ParseDecimalN(std::string_view text, std::size_t n);
// The first n characters read as hexadecimal digits of either case; the caller passes digits only.
std::uint32_t ParseHexN(std::string_view text, std::size_t n);
// A signed decimal number as the C library reads one: leading blanks, a sign, digits up to the first
// other character; 0 when there are none.
long ToLong(std::string_view text);

// A message pattern (usually from the string table) with its integer conversions ("%d", "%3d",
// "%u", "%i") filled from numbers in order and "%%" made '%'. Any other '%' sequence, or one past
// the numbers given, stays as it stands, so a translated table can never make the formatting read
// arguments that were not passed.
std::string FormatNumbers(std::string_view pattern, std::initializer_list<long long> numbers);
