#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers read from the front of a text the way the C library reads them: leading blanks, an
// optional sign, then digits. Each returns nullopt when no number starts there (text unchanged) and
// otherwise removes what it read from text.

// strtoul: a leading minus wraps the value; a value beyond 32 bits gives 0xFFFFFFFF.
std::optional<std::uint32_t> ScanUnsigned32(std::string_view& text);
// A signed 32-bit number; values beyond the range give its nearer end.
std::optional<std::int32_t> ScanSigned32(std::string_view& text);
// A decimal floating-point number, independent of the process locale; beyond the double range
// it gives an infinity, below it zero.
std::optional<double> ScanDouble(std::string_view& text);

// "%G" of printf (six significant digits), independent of the process locale.
std::string FormatDoubleG(double value);
// The same into out, which has room for kDoubleTextSize characters; the end of the text.
inline constexpr std::size_t kDoubleTextSize = 64;
char* FormatDoubleG(double value, char* out);
