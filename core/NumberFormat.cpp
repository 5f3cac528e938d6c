#include "core/NumberFormat.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string FormatFixed(std::uint32_t value, int width, std::uint32_t base)
{
    std::string out(std::max(width, 0), '0');
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
        *it = kHexDigits[value % base];
        value /= base;
    }
    return out;
}

std::uint32_t DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return std::uint32_t(c - '0');
    if (c >= 'a' && c <= 'f')
        return std::uint32_t(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return std::uint32_t(c - 'A' + 10);
    return 0;
}

std::uint32_t ParseN(std::string_view text, std::size_t n, std::uint32_t base)
{
    std::uint32_t value = 0;
    for (char c : text.substr(0, n))
        value = value * base + DigitValue(c);
    return value;
}

} // namespace

std::string FormatDecimalFixed(std::uint32_t value, int width)
{
    return FormatFixed(value, width, 10);
}

std::string FormatDecimal5(std::uint32_t value)
{
    return FormatDecimal(value % 100000);
}

std::string FormatDecimal(std::uint32_t value)
{
    return std::to_string(value);
}

std::string FormatHexFixed(std::uint32_t value, int width)
{
    return FormatFixed(value, width, 16);
}

std::uint32_t ParseDecimalN(std::string_view text, std::size_t n)
{
    return ParseN(text, n, 10);
}

std::uint32_t ParseHexN(std::string_view text, std::size_t n)
{
    return ParseN(text, n, 16);
}

long ToLong(std::string_view text)
{
    std::string terminated(text);
    return std::strtol(terminated.c_str(), nullptr, 10);
}
