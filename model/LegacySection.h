#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TextFormFile;

// One section of the older import text: skips to the next section line and answers 0 unless its
// name is `name` (letter case ignored); then hands every "key=value" line up to the next section
// line to take and answers 1.
int ReadLegacySection(TextFormFile& file, std::string_view name,
                      const std::function<void(std::string_view key, const std::string& value)>& take);
// The number of the first run of digits in text ("F12" gives 12); 0 without digits.
std::uint32_t FirstNumberIn(std::string_view text);
