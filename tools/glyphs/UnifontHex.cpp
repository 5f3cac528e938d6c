#include "tools/glyphs/UnifontHex.h"

#include <charconv>
#include <cstdint>

namespace {

int HexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Each pixel of a byte twice: bit 7 gives bits 15 and 14, and so on.
std::uint16_t DoubleColumns(std::uint8_t byte)
{
    std::uint16_t wide = 0;
    for (int bit = 7; bit >= 0; --bit)
        wide = std::uint16_t(wide << 2 | ((byte >> bit & 1) ? 3 : 0));
    return wide;
}

} // namespace

bool ConvertUnifontHex(std::string_view hex, std::string& records, std::string& error)
{
    int lineNumber = 0;
    while (!hex.empty()) {
        const std::size_t end = hex.find('\n');
        std::string_view line = hex.substr(0, end);
        hex.remove_prefix(end == std::string_view::npos ? hex.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        const std::size_t colon = line.find(':');
        unsigned code = 0;
        const auto parsed = std::from_chars(line.data(), line.data() + (colon == std::string_view::npos ? 0 : colon), code, 16);
        const std::string_view digits = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
        bool valid = colon != std::string_view::npos && colon > 0 && parsed.ec == std::errc() &&
                     parsed.ptr == line.data() + colon && (digits.size() == 32 || digits.size() == 64);
        for (char c : digits)
            valid = valid && HexDigit(c) >= 0;
        if (!valid) {
            error = "line " + std::to_string(lineNumber) + ": \"XXXX:\" and 32 or 64 hexadecimal digits expected";
            return false;
        }
        if (code > 0xFFFF)
            continue;
        records += char(code & 0xFF);
        records += char(code >> 8);
        const bool narrow = digits.size() == 32;
        for (std::size_t row = 0; row < 16; ++row) {
            if (narrow) {
                const auto byte = std::uint8_t(HexDigit(digits[row * 2]) << 4 | HexDigit(digits[row * 2 + 1]));
                const std::uint16_t wide = DoubleColumns(byte);
                records += char(wide >> 8);
                records += char(wide & 0xFF);
            } else {
                for (std::size_t i = 0; i < 4; i += 2)
                    records += char(HexDigit(digits[row * 4 + i]) << 4 | HexDigit(digits[row * 4 + i + 1]));
            }
        }
    }
    return true;
}
