#pragma once

#include <string>
#include <string_view>

class DDataField;

// Durations and times of day kept as texts of hours, minutes and seconds in data fields, and the
// seconds the terminal adapters need.

// The field's text read as "h:m:s" (each part 0 when missing or unreadable) in seconds.
int ParseTimeText(const DDataField& field);
// Sets the field's text to the seconds as "hh:mm:ss" (hours not limited).
void FormatTimeText(DDataField& field, int seconds);
// Reads "h[:m[:s]]" with blanks around the numbers and the given separator; the parts not reached
// keep their values. False for an empty text, a missing number or anything after the seconds.
bool ParseTimeFields(std::string_view text, unsigned& h, unsigned& m, unsigned& s, char separator);
// "hh<sep>mm<sep>ss".
std::string FormatTimeFields(unsigned h, unsigned m, unsigned s, char separator);
// Checks a typed time and writes it back as "hh:mm:ss", hours limited to 99, minutes and seconds
// to 59: 0, or kErrInvalidTime with the field unchanged.
int NormalizeTimeText(DDataField& field);
