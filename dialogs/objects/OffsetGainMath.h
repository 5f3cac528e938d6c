#pragma once

#include <optional>
#include <string>
#include <string_view>

// The arithmetic of the offset/gain calculator: panel value = gain x controller value + offset.
namespace OffsetGainMath {

struct Scaling
{
    double gain;
    double offset;
};

// The number a text begins with (leading blanks skipped); none when it begins with no number.
std::optional<double> ReadNumber(std::string_view text);
// The integer a text begins with; none when it begins with none.
std::optional<int> ReadInteger(std::string_view text);
// The shortest text that reads back as the same double.
std::string Format(double value);
// The controller value that shows as the panel value; none for a gain of 0, which has no inverse.
std::optional<double> ControllerValue(double panel, const Scaling& scaling);
// Gain and offset that map the controller range onto the panel range; none when either is empty.
std::optional<Scaling> Solve(double panelLow, double panelHigh, double controllerLow, double controllerHigh);

} // namespace OffsetGainMath
