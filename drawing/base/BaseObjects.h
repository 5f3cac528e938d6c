#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The base family's text-like graphic objects as the terminal shows them, drawn from the object's
// top-left corner (x, y) in one of the base font indexes 0 to 5, in colour 1. A field of n
// characters fills the text box (x, y) to (x + n w - gx, y + h - gy) of the font's cell and gap; a
// framed field has a shadow frame 11 pixels larger than the box and its text 6 pixels right of and
// below (x, y). Centred texts are centred on the middle of the box, all others start at its left.
// No controller is connected while editing, so run-time texts show samples: runs of 'A', the value
// of a zero reading, the PC's clock.

// 'A' x n, never framed.
void MonoDrawAlarmBanner(int x, int y, int font, int n);
// The text cut at n characters in its cleared box.
void MonoDrawBannerText(int x, int y, int font, int n, std::string_view text);
// The off text, or the on text when the off text is empty, in a box of the longer text.
void MonoDrawDigitalText(int x, int y, std::string_view offText, std::string_view onText, int font, bool centred,
                         bool frame);
void MonoDrawDigTextField(int x, int y, std::string_view offText, std::string_view onText, int font, bool centred,
                          bool frame, bool useOn);
// The text over the box of n characters, which is not cleared; centred without its leading blanks.
void MonoDrawJump(int x, int y, int font, int n, bool centred, std::string_view text, bool frame);
// The first of the eight choices that is not empty, in a box of the longest; only the frame when
// all are empty.
void MonoDrawMultipleChoice(int x, int y, const std::array<std::string, 8>& choices, int font, bool centred,
                            bool frame);
void MonoDrawChoiceField(int x, int y, const std::array<std::string, 8>& choices, int font, int index, bool centred,
                         bool frame);
// 'A' x n.
void MonoDrawAscii(int x, int y, int font, int n, bool centred, bool frame);
// At most n characters of the text; centred without its trailing blanks, line feeds and tabs and
// its leading blanks.
void MonoDrawAsciiField(int x, int y, int font, int n, bool centred, bool frame, std::string_view text);

// A number field of n characters: the raw value read as an unsigned 16-bit number, times the
// gain, plus the offset.
struct MonoNumber
{
    int n = 0;
    int decimals = 0;
    bool zeroFill = false;
    float offset = 0;
    float gain = 1;
};
// The field of a zero reading.
void MonoDrawNumeric(int x, int y, int font, const MonoNumber& number, bool centred, bool frame);
void MonoDrawNumericField(int x, int y, int font, const MonoNumber& number, bool centred, bool frame,
                          std::uint16_t raw);
// The value printed with n places and the decimals; leading blanks become the pad character and the
// text is cut at n; with zero fill the leading blanks become '0' and a sign moves to the front.
std::string MonoFormatNumericSample(const MonoNumber& number, std::uint16_t raw, char pad);

// The PC's clock in the current project's clock pictures: the weekday's two letters, the date and
// the time, those chosen, separated by blanks; the hour 0 to 23. Nothing without a project.
void MonoDrawDigitalClock(int x, int y, bool weekday, bool date, bool time, int font, bool frame);
void MonoDrawClockText(int x, int y, bool weekday, bool date, bool time, int font, bool frame);
std::string MonoBuildClockText(bool weekday, bool date, bool time);
