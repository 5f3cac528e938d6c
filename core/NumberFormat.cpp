/*
 * Converts integers to text and back without reporting errors: fixed-width output drops the digits
 * that do not fit, and the length-limited parsers count a character that is no digit as 0. Decimal
 * and hexadecimal share one helper in each direction. FormatNumbers is a small printf for integers
 * alone.
 */
#include "core/NumberFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string FormatFixed(std::uint32_t value, int width, std::uint32_t base)
{
    std::string out(std::max(width, 0), '0');
    // Filled from the right, so the leading digits are lost: at width 3, 1234 gives "234" and 7
    // gives "007".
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
    // A shorter text just ends early, and overflow wraps at 32 bits. "12" in base 16 gives 1 * 16
    // + 2 = 18.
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
    // Not padded: 123456 gives "23456", but 100007 gives "7".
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
    // strtol needs a terminating null, which a string_view does not promise.
    std::string terminated(text);
    return std::strtol(terminated.c_str(), nullptr, 10);
}

std::string FormatNumbers(std::string_view pattern, std::initializer_list<long long> numbers)
{
    std::string out;
    auto next = numbers.begin();
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const std::size_t percent = pattern.find('%', pos);
        // Without a further '%' the count is huge, and substr cuts it to the rest.
        out.append(pattern.substr(pos, percent - pos));
        if (percent == std::string_view::npos)
            break;
        if (percent + 1 < pattern.size() && pattern[percent + 1] == '%') {
            out += '%';
            pos = percent + 2;
            continue;
        }
        // Flags and width of an integer conversion: "-", "0", " ", "+" and digits.
        std::size_t end = percent + 1;
        while (end < pattern.size() && std::string_view("-0 +0123456789").find(pattern[end]) != std::string_view::npos)
            ++end;
        const bool integer = end < pattern.size() && (pattern[end] == 'd' || pattern[end] == 'i' || pattern[end] == 'u');
        // Anything else prints its '%' literally, and scanning resumes right after it.
        if (!integer || next == numbers.end() || end - percent > 8) {
            out += '%';
            pos = percent + 1;
            continue;
        }
        // The numbers are long long, so "%05d" becomes "%05lld" and 42 gives "00042".
        const std::string spec = std::string(pattern.substr(percent, end - percent)) + "lld";
        char text[48];
        std::snprintf(text, sizeof text, spec.c_str(), *next++);
        out += text;
        pos = end + 1;
    }
    return out;
}
