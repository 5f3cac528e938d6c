#pragma once

#include <cstdint>
#include <string>

// The J300 family's value texts and scales: numbers, table numbers and durations as the terminal
// formats them, the time of day of trend axes, the scale font and the scale with "%g" labels.

// Data type codes of a numeric value.
enum J300DataType : std::uint8_t {
    kJ300Bcd = 7,
    kJ300Float = 8,
    kJ300Fixed = 13,
    kJ300Duration = 19,
    kJ300DurationLong = 20,
};

// Format flags; the field flags count only together with kJ300NoScaling, which alone turns off
// gain and offset.
inline constexpr std::uint8_t kJ300Signed16 = 0x01;
inline constexpr std::uint8_t kJ300Unsigned16 = 0x02;
inline constexpr std::uint8_t kJ300NoScaling = 0x04;
inline constexpr std::uint8_t kJ300Signed32 = 0x10;
inline constexpr std::uint8_t kJ300Unsigned32 = 0x20;

// The scale font size index (5 x 5, 6 x 8, 8 x 8, 8 x 16) for an extent in pixels.
int FitScaleFont(int extent);
// The longest "%g" label of such a scale in characters.
int GetTerminalScaleLabelWidth(float min, float max, float division);

// Orientation 0 vertical growing upwards, 1 vertical growing downwards (side 0 ticks left of x1,
// else right of x2), 2 horizontal growing right and 3 left with ticks above y1, 4 horizontal
// growing right with ticks below. A step of 0 skips its ticks; skipFirst leaves the minimum bare.
void DrawTerminalScale(int x1, int y1, int x2, int y2, float min, float max, float tick, float division,
                       std::uint8_t orientation, std::uint8_t side, bool skipFirst, std::uint8_t font);

// The value text of exactly width characters, its leading blanks in the fill character.
std::string BuildNumericFormat(int width, int decimals, std::uint8_t type, float offset, float gain, std::int32_t raw,
                               std::uint8_t flags, char fill);
// The numeric table's: types 0 to 3 read raw as 16-bit signed and unsigned, 32-bit signed and
// unsigned, type 8 as the bits of a float.
std::string BuildTableNumberText(int width, int decimals, std::uint8_t type, float offset, float gain,
                                 std::int32_t raw, std::uint8_t flags, char fill);
// A duration in seconds (raw x gain + offset) as "[d ]hh:mm:ss[.f]"; a text longer than width keeps
// its last width characters, its first with keepLeft.
std::string FormatDuration(int width, int decimals, std::uint8_t type, float offset, float gain, std::int32_t raw,
                           std::uint8_t flags, bool threeDigitDays, bool keepLeft);

// The four BCD digits of the low 16 bits read as decimal.
int BcdToInteger(std::uint16_t value);
struct SplitTime
{
    std::uint16_t days = 0, hours = 0, minutes = 0, seconds = 0;
};
SplitTime SplitSeconds(std::uint32_t seconds);
// The clock setup's time picture filled with the time of day; dropSeconds ends it at the minutes.
std::string FormatTimeOfDay(std::uint32_t seconds, bool dropSeconds);
