/*
 * Turns raw 32-bit values into fixed-width text and draws scales with "%g" labels. For a number,
 * FieldText first serves the flags that print raw unscaled; otherwise the builder decodes raw by
 * its type, NumberText scales, rounds and pads it, and Finish brings it to the field width. The
 * two number builders differ just in how they decode raw. Durations take a separate route through
 * SplitSeconds and are cut but not padded. Nothing is kept between calls.
 */
#include "drawing/j300/J300Values.h"

#include "drawing/j300/J300Text.h"
#include "drawing/j700/J700Trend.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/RasterGeometry.h"
#include "raster/canvas/RasterText.h"
#include "raster/canvas/TextCells.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// A value that came from a float has at most 39 digits before the point, so with sign, point and
// 100 decimals it needs 141 of the 400 characters. A result that does not fit gives an empty text;
// NaN and the infinities print as 0.
std::string Fixed(double value, int decimals)
{
    char digits[400];
    if (!std::isfinite(value))
        value = 0;
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, std::clamp(decimals, 0, 100));
    return std::string(digits, result.ec == std::errc() ? result.ptr : digits);
}

std::string PadLeft(std::string text, int width)
{
    if (int(text.size()) < width)
        text.insert(0, std::size_t(width) - text.size(), ' ');
    return text;
}

// Step 3 of every value text: the leading blanks in the fill character, cut to width.
std::string Finish(std::string text, int width, char fill)
{
    width = std::max(width, 0);
    // Filling stops at the first character that is not blank: with width 5 and fill '0', "   42"
    // becomes "00042" and "  -42" becomes "00-42".
    for (std::size_t i = 0; i < text.size() && i < std::size_t(width) && text[i] == ' '; ++i)
        text[i] = fill;
    // A text that is too long loses its end: "12345" becomes "123" at width 3.
    text.resize(std::min(text.size(), std::size_t(width)));
    return text;
}

double BcdValue(std::int32_t raw)
{
    // The low word holds the whole part and the high word four decimals: 0x50001234 gives 1234 +
    // 0.0001 x 5000 = 1234.5.
    return BcdToInteger(std::uint16_t(raw)) + 0.0001 * BcdToInteger(std::uint16_t(std::uint32_t(raw) >> 16));
}

// The text of the field flags, or false when the value is printed as a number.
bool FieldText(int width, std::int32_t raw, std::uint8_t flags, char fill, std::string& text)
{
    if (!(flags & kJ300NoScaling))
        return false;
    // The 16-bit flags are tested before the 32-bit ones and win when both are set; just the low
    // word of raw counts.
    if (flags & (kJ300Unsigned16 | kJ300Signed16)) {
        text = FormatPaddedNumber(std::int16_t(raw), width, flags & kJ300Unsigned16, fill);
        return true;
    }
    if (flags & kJ300Unsigned32) {
        text = PadLeft(std::to_string(std::uint32_t(raw)), width);
        return true;
    }
    if (flags & kJ300Signed32) {
        text = PadLeft(std::to_string(raw), width);
        return true;
    }
    return false;
}

std::string NumberText(int width, int decimals, std::uint8_t type, float offset, float gain, double value,
                       std::uint8_t flags, char fill)
{
    // A BCD value carries four decimals, so further places would show nothing but binary rounding.
    if (type == kJ300Bcd)
        decimals = std::min(decimals, 4);
    float shown = float(value);
    if (!(flags & kJ300NoScaling))
        shown = shown * gain + offset;
    // The float type prints with "%g" and ignores decimals.
    const std::string text = type == kJ300Float ? FormatG(shown) : Fixed(shown, decimals);
    return Finish(PadLeft(text, width), width, fill);
}

} // namespace

int FitScaleFont(int extent)
{
    return GetSizeClass(extent);
}

int GetTerminalScaleLabelWidth(float min, float max, float division)
{
    return GetScaleLabelWidth(min, max, division);
}

void DrawTerminalScale(int x1, int y1, int x2, int y2, float min, float max, float tick, float division,
                       std::uint8_t orientation, std::uint8_t side, bool skipFirst, std::uint8_t font)
{
    // WalkScale hands over a position and a division number; this object carries the rest that a
    // label needs to be worded and placed.
    struct Labels : ScaleLabels
    {
        int x1 = 0, y1 = 0, x2 = 0, orientation = 0, side = 0;
        float min = 0, division = 0;
        std::uint8_t font = 0;

        void Label(int pos, double j) override
        {
            int w = 1, h = 1;
            GetCharCellSize(font, w, h);
            const std::string label = FormatG(float(j * double(division) + double(min)));
            const bool small = font <= 1;
            const KitText text = small ? KitText{label, {}, false} : TextFromOem(label);
            if (orientation <= 1) {
                // The label ends 4 pixels before x1 or starts 5 behind x2: "100" in cells 8 wide
                // starts at x1 - 28.
                const int x = side ? x2 + 5 : x1 - int(label.size()) * w - 4;
                DrawTerminalText(x, pos - h / 2 + 1, text.View(), font);
            } else {
                DrawTextCentred(pos, orientation == 4 ? y1 + h / 2 + 5 : y1 - h / 2 - 5, text.View(), font);
            }
        }
    } labels;
    labels.x1 = x1;
    labels.y1 = y1;
    labels.x2 = x2;
    labels.orientation = orientation;
    labels.side = side;
    labels.min = min;
    labels.division = division;
    labels.font = font;
    WalkScale(x1, y1, x2, y2, min, max, tick, division, orientation, side, skipFirst, PlotPixelMode, 1, labels,
              true);
}

std::string BuildNumericFormat(int width, int decimals, std::uint8_t type, float offset, float gain, std::int32_t raw,
                               std::uint8_t flags, char fill)
{
    std::string text;
    if (FieldText(width, raw, flags, fill, text))
        return Finish(text, width, fill);
    double value = 0;
    switch (type) {
    // For these types raw counts as a signed integer, kJ300Float included, whereas
    // BuildTableNumberText reads the float's bits. A type in neither case enters the scaling as 0.
    case 0: case 1: case 2: case 3: case 5: case 6: case kJ300Float: case kJ300Fixed: value = raw; break;
    case kJ300Bcd: value = BcdValue(raw); break;
    default: break;
    }
    return NumberText(width, decimals, type, offset, gain, value, flags, fill);
}

std::string BuildTableNumberText(int width, int decimals, std::uint8_t type, float offset, float gain,
                                 std::int32_t raw, std::uint8_t flags, char fill)
{
    std::string text;
    if (FieldText(width, raw, flags, fill, text))
        return Finish(text, width, fill);
    double value = 0;
    switch (type) {
    // The same raw 0xFFFF reads as -1 for type 0 and as 65535 for type 1.
    case 0: value = std::int16_t(raw); break;
    case 1: value = std::uint16_t(raw); break;
    case 2: value = raw; break;
    case 3: value = std::uint32_t(raw); break;
    case kJ300Bcd: value = BcdValue(raw); break;
    case kJ300Float: {
        const float bits = std::bit_cast<float>(raw);
        // A NaN with its sign bit set, minus infinity and positive values below the smallest
        // normal float read as 0; other bit patterns pass through unchanged.
        const bool zero = std::isnan(bits) ? std::signbit(bits)
                                           : (bits == -std::numeric_limits<float>::infinity() ||
                                              (bits > 0 && bits < std::numeric_limits<float>::min()));
        value = zero ? 0 : bits;
        break;
    }
    default: break;
    }
    return NumberText(width, decimals, type, offset, gain, value, flags, fill);
}

std::string FormatDuration(int width, int decimals, std::uint8_t, float offset, float gain, std::int32_t raw,
                           std::uint8_t, bool threeDigitDays, bool keepLeft)
{
    float seconds = float(raw) * gain + offset;
    if (!std::isfinite(seconds))
        seconds = 0;
    const std::uint32_t whole = std::uint32_t(std::int64_t(std::trunc(double(seconds))));
    const SplitTime t = SplitSeconds(whole);
    char text[480];
    if (decimals > 0) {
        // What is left after days, hours and minutes, whole seconds included: 3661.5 with one
        // decimal leaves 1.5, which is padded to four characters as "01.5" and gives "0
        // 01:01:01.5".
        const double fraction = double(seconds) - ((double(t.days) * 24 + t.hours) * 60 + t.minutes) * 60;
        std::string secondsText = Fixed(fraction, decimals);
        const std::size_t digits = std::size_t(std::min(decimals, 100) + 3);
        if (secondsText.size() < digits)
            secondsText.insert(secondsText[0] == '-' ? 1 : 0, digits - secondsText.size(), '0');
        std::snprintf(text, sizeof text, threeDigitDays ? "%03d %02d:%02d:%s" : "%d %02d:%02d:%s", t.days, t.hours,
                      t.minutes, secondsText.c_str());
    } else if (threeDigitDays) {
        std::snprintf(text, sizeof text, "%03d %02d:%02d:%02d", t.days, t.hours, t.minutes, t.seconds);
    } else if (t.hours == 0 && t.minutes == 0 && t.seconds == 0) {
        // Whole days show the day number alone, so 172800 seconds give "2", and a duration of 0
        // gives an empty text.
        if (t.days)
            std::snprintf(text, sizeof text, "%d", t.days);
        else
            text[0] = 0;
    } else if (t.days) {
        std::snprintf(text, sizeof text, "%d %02d:%02d:%02d", t.days, t.hours, t.minutes, t.seconds);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hours, t.minutes, t.seconds);
    }
    std::string out = text;
    width = std::max(width, 0);
    // At width 8, "1 02:03:04" becomes "02:03:04", or "1 02:03:" with keepLeft.
    if (int(out.size()) > width)
        out = keepLeft ? out.substr(0, std::size_t(width)) : out.substr(out.size() - std::size_t(width));
    return out;
}

int BcdToInteger(std::uint16_t value)
{
    // 0x1234 gives 1234. A digit above 9 is not refused but counts with its binary value, so
    // 0x000A gives 10.
    return (value >> 12 & 0xF) * 1000 + (value >> 8 & 0xF) * 100 + (value >> 4 & 0xF) * 10 + (value & 0xF);
}

SplitTime SplitSeconds(std::uint32_t seconds)
{
    // 90061 seconds split into 1 day, 1 hour, 1 minute and 1 second. The largest input gives 49710
    // days, which still fits 16 bits.
    return {std::uint16_t(seconds / 86400), std::uint16_t(seconds % 86400 / 3600), std::uint16_t(seconds % 3600 / 60),
            std::uint16_t(seconds % 60)};
}

std::string FormatTimeOfDay(std::uint32_t seconds, bool dropSeconds)
{
    return FormatTrendTimeLabel(seconds, dropSeconds, false);
}
