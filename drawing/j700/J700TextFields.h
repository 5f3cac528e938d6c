#pragma once

#include "raster/canvas/RasterText.h"

#include <array>
#include <cstdint>
#include <string>

// The J700 family's text-like graphic objects as the terminal shows them, drawn into the current
// frame buffer from the object's rectangle and field values. No controller is connected while
// editing, so fields whose text exists only at run time show samples: 'A' or 'L' runs, the value of
// a zero reading, the PC's clock.
//
// left, top, right, bottom: the object's pixels (inclusive). font: the raster font index, 127 for
// the scalable font whose size, underline and italic are in fontValue. length: characters (at most
// 101). alignment: 0 left, 1 centred, 2 right. frame: 0 none, else the button bevel's style.
// Colours: 254 paints nothing. A null text draws no text.

// The framed box and/or the text. With boxMode the bevel paints the background, else the inner area
// is filled.
void DrawTextField_J700(int left, int top, std::uint8_t font, int length, std::uint8_t alignment,
                        const RasterString* text, std::uint8_t frame, std::uint8_t bg, std::uint8_t fg, int right,
                        int bottom, std::uint8_t fontValue, bool boxMode);
void DrawAlarmBanner_J700(int left, int top, std::uint8_t font, int length, std::uint8_t frame, std::uint8_t bg,
                          int right, int bottom, std::uint8_t fontValue);
void DrawJump_J700(int left, int top, std::uint8_t font, int length, std::uint8_t alignment, const RasterString* text,
                   std::uint8_t frame, std::uint8_t bg, std::uint8_t fg, int right, int bottom, std::uint8_t fontValue,
                   int lengthOverride);
void DrawDigitalText_J700(int left, int top, const RasterString* offText, const RasterString* onText,
                          std::uint8_t font, std::uint8_t alignment, std::uint8_t frame, std::uint8_t bg,
                          std::uint8_t fg, int right, int bottom, std::uint8_t fontValue, int lengthOverride);
void DrawMultipleChoice_J700(int left, int top, const std::array<const RasterString*, 8>& texts, std::uint8_t font,
                             std::uint8_t alignment, std::uint8_t frame, std::uint8_t bg, std::uint8_t fg, int right,
                             int bottom, std::uint8_t fontValue, int lengthOverride);
void DrawAsciiField_J700(int left, int top, std::uint8_t font, int length, std::uint8_t alignment, std::uint8_t frame,
                         std::uint8_t bg, std::uint8_t fg, int right, int bottom, std::uint8_t fontValue);
// length 0: the longest text of the message library table `group` (0 when there is none).
void DrawLibraryText_J700(int left, int top, std::uint32_t group, int length, std::uint8_t font, std::uint8_t frame,
                          std::uint8_t alignment, std::uint8_t bg, std::uint8_t fg, int right, int bottom,
                          std::uint8_t fontValue);
void DrawNumeric_J700(int left, int top, std::uint8_t font, int length, int decimals, bool zeroFill,
                      std::uint8_t alignment, float offset, float gain, std::uint8_t frame, std::uint8_t bg,
                      std::uint8_t fg, int right, int bottom, std::uint8_t fontValue);
// The value text of a zero reading (0 x gain + offset) as "%<length>.<decimals>f", leading blanks
// as the pad character, cut at length.
std::string FormatNumericSample_J700(int length, int decimals, float offset, float gain, char pad);
// Zero fill of a value text: its leading blanks become '0' and a '-' among them moves to the front.
void ApplyZeroFill(std::string& text);
// The value text a numeric field shows: with zero fill the leading blanks become '0' and a '-' among
// them moves to the front.
std::string NumericFieldText_J700(int length, int decimals, bool zeroFill, float offset, float gain);
void DrawNumericTable_J700(int left, int top, std::uint8_t font, int length, int decimals, bool zeroFill,
                           std::uint8_t alignment, float offset, float gain, std::uint8_t itemFrame, std::uint8_t bg,
                           std::uint8_t fg, int columns, int rows, bool direction, std::uint8_t tableFrame, int right,
                           int bottom, std::uint8_t fontValue);
// Nothing without a current project: its clock setup gives the pictures.
void DrawDigitalClock_J700(int left, int top, bool weekday, bool date, bool time, bool ampm, std::uint8_t font,
                           std::uint8_t frame, std::uint8_t bg, std::uint8_t fg, int right, int bottom,
                           std::uint8_t fontValue);

// The clock text of the PC's local time: the two-letter weekday, the date and the time pictures
// filled, separated by blanks; with ampm a 12-hour time followed by "a" or "p".
std::string BuildClockText(bool weekday, bool date, bool time, bool ampm);
// Fills the date picture's 'Y', 'M', 'D' and the time picture's 'H', 'M', 'S' from the right with
// the digits of the values; a letter beyond a value's digits shows a blank.
void FormatDateTimePicture(int year, int month, int day, int hour, int minute, int second, std::string& dateOut,
                           std::string& timeOut, std::string_view datePicture, std::string_view timePicture);
// The current project's clock setup "DateFormat" and "TimeFormat"; false without a project.
bool GetClockPictures(std::string& datePicture, std::string& timePicture);
