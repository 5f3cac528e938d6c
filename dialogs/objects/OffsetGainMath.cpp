/*
 * Reads and writes the calculator's numbers as text and solves its linear scaling, with an empty
 * optional wherever there is no answer.
 */
#include "dialogs/objects/OffsetGainMath.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace OffsetGainMath {

std::optional<double> ReadNumber(std::string_view text)
{
    // strtod needs a closing null character, which a string_view does not promise.
    const std::string copy(text);
    const char* begin = copy.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin)
        return std::nullopt;
    return value;
}

std::optional<int> ReadInteger(std::string_view text)
{
    const std::string copy(text);
    const char* begin = copy.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // ERANGE catches what a long cannot hold, and the cast back catches what only an int cannot,
    // such as 3000000000 with a 64-bit long.
    if (end == begin || errno == ERANGE || value != long(int(value)))
        return std::nullopt;
    return int(value);
}

std::string Format(double value)
{
    char buffer[40];
    // 0.1 is done at 6 digits, 1.0/3 needs 16, and 17 are enough for any finite double.
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value)
            break;
    }
    return buffer;
}

std::optional<double> ControllerValue(double panel, const Scaling& scaling)
{
    if (scaling.gain == 0.0)
        return std::nullopt;
    return (panel - scaling.offset) / scaling.gain;
}

std::optional<Scaling> Solve(double panelLow, double panelHigh, double controllerLow, double controllerHigh)
{
    const double panelWidth = panelHigh - panelLow;
    const double controllerWidth = controllerHigh - controllerLow;
    if (panelWidth == 0.0 || controllerWidth == 0.0)
        return std::nullopt;
    // Panel 10 to 110 over controller 0 to 4000 gives gain 100 / 4000 = 0.025 and offset 110 -
    // 0.025 * 4000 = 10.
    const double gain = panelWidth / controllerWidth;
    return Scaling{gain, panelHigh - gain * controllerHigh};
}

} // namespace OffsetGainMath
