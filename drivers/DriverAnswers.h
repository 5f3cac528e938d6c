#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// What a started driver answered to a scan's questions under the application flags it was started
// with (they are kept by those flags, DriverVerdictCache.h): its brand, and, for a driver of this
// brand, whether it serves each family asked about.
struct DriverAnswers
{
    bool ofThisBrand = false;
    std::map<std::string, bool> supportsFamily;  // by family label

    bool operator==(const DriverAnswers&) const = default;
};

// The answers as one word without blanks or line breaks: "<brand 0|1>;<label>=<0|1>,…", the
// labels' blanks and other signs written "%XX"; and read back, none for a word of another form.
std::string FormatDriverAnswers(const DriverAnswers& answers);
std::optional<DriverAnswers> ParseDriverAnswers(std::string_view word);
