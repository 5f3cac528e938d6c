#include "core/TextScan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Skips blanks and a sign; returns whether the sign was a minus, and the position of the digits.
std::size_t SkipBlanksAndSign(std::string_view text, bool& negative)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    return i;
}

// Reads decimal digits from position i into a 64-bit value that stops growing past limit.
std::size_t ReadDigits(std::string_view text, std::size_t i, std::uint64_t limit, std::uint64_t& value, bool& overflow)
{
    value = 0;
    overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + std::uint64_t(text[i] - '0');
        if (value > limit) {
            overflow = true;
            value = limit + 1;
        }
    }
    return i;
}

bool IsDigitAt(std::string_view text, std::size_t i)
{
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// The common short decimals ("12.5", "-0.25", "300"): digits, and after a point at least one more,
// fifteen at most and no exponent. The digits as a whole number and the power of ten of the
// decimals are exact doubles, so their quotient is the one correct rounding, as from_chars has
// it. Null for any other text.
const char* ScanShortDecimal(const char* first, const char* last, double& value)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = first != last && *first == '-';
    const char* at = first + (negative ? 1 : 0);
    std::uint64_t digits = 0;
    int count = 0;
    for (; at != last && *at >= '0' && *at <= '9'; ++at, ++count)
        digits = digits * 10 + std::uint64_t(*at - '0');
    if (count == 0)
        return nullptr;
    int decimals = 0;
    if (at != last && *at == '.') {
        ++at;
        for (; at != last && *at >= '0' && *at <= '9'; ++at, ++decimals)
            digits = digits * 10 + std::uint64_t(*at - '0');
        if (decimals == 0)
            return nullptr;
    }
    if (count + decimals > 15 || (at != last && (*at == 'e' || *at == 'E')))
        return nullptr;
    value = double(digits) / kPowers[decimals];
    if (negative)
        value = -value;
    return at;
}

// The common plain number: up to nine digits at the very front and no more, which cannot pass 32
// bits, read without the checks a longer one needs. Its length; 0 for any other text.
std::size_t ReadPlainDigits(std::string_view text, std::uint32_t& value)
{
    const std::size_t limit = std::min<std::size_t>(text.size(), 10);
    std::uint32_t number = 0;
    std::size_t i = 0;
    for (; i < limit && unsigned(text[i] - '0') < 10; ++i)
        number = number * 10 + unsigned(text[i] - '0');
    if (i == 10)
        return 0;
    value = number;
    return i;
}

} // namespace

std::optional<std::uint32_t> ScanUnsigned32(std::string_view& text)
{
    std::uint32_t plain = 0;
    if (const std::size_t length = ReadPlainDigits(text, plain)) {
        text.remove_prefix(length);
        return plain;
    }
    bool negative = false;
    const std::size_t start = SkipBlanksAndSign(text, negative);
    if (!IsDigitAt(text, start))
        return std::nullopt;
    std::uint64_t value = 0;
    bool overflow = false;
    text.remove_prefix(ReadDigits(text, start, 0xFFFFFFFFull, value, overflow));
    if (overflow)
        return 0xFFFFFFFFu;
    const auto result = std::uint32_t(value);
    return negative ? std::uint32_t(0u - result) : result;
}

std::optional<std::int32_t> ScanSigned32(std::string_view& text)
{
    std::uint32_t plain = 0;
    if (const std::size_t length = ReadPlainDigits(text, plain)) {
        text.remove_prefix(length);
        return std::int32_t(plain);
    }
    bool negative = false;
    const std::size_t start = SkipBlanksAndSign(text, negative);
    if (!IsDigitAt(text, start))
        return std::nullopt;
    std::uint64_t value = 0;
    bool overflow = false;
    text.remove_prefix(ReadDigits(text, start, 0x80000000ull, value, overflow));
    if (negative)
        return value >= 0x80000000ull ? std::numeric_limits<std::int32_t>::min() : -std::int32_t(value);
    return value > 0x7FFFFFFFull ? std::numeric_limits<std::int32_t>::max() : std::int32_t(value);
}

std::optional<double> ScanDouble(std::string_view& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && text[i] == '+' && !(i + 1 < text.size() && text[i + 1] == '-'))
        ++i;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    double value = 0.0;
    if (const char* end = ScanShortDecimal(first, last, value)) {
        text.remove_prefix(std::size_t(end - text.data()));
        return value;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::invalid_argument)
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: the sign of the exponent tells which.
        const std::string_view number(first, std::size_t(end - first));
        const std::size_t exponent = number.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < number.size() && number[exponent + 1] == '-';
        const bool negative = !number.empty() && number.front() == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (negative)
            value = -value;
    }
    text.remove_prefix(std::size_t(end - text.data()));
    return value;
}

char* FormatDoubleG(double value, char* out)
{
    char* const end = std::to_chars(out, out + kDoubleTextSize, value, std::chars_format::general, 6).ptr;
    for (char* c = out; c != end; ++c)
        if (*c >= 'a' && *c <= 'z')
            *c = char(*c - 'a' + 'A');
    return end;
}

std::string FormatDoubleG(double value)
{
    char buffer[kDoubleTextSize];
    return std::string(buffer, FormatDoubleG(value, buffer));
}
