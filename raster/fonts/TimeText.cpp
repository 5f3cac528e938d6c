/*
 * Converts between hour, minute and second texts and numbers, in two ways. ParseTimeText is
 * lenient: it goes through ScanInt, which accepts signs, and counts the parts it can't reach as 0.
 * NormalizeTimeText is strict: it parses with ParseTimeFields, limits the parts and writes back
 * what FormatTimeFields makes of them. Both readers move one position through the text and share
 * ReadUnsigned for the digits.
 */
#include "raster/fonts/TimeText.h"

#include "core/DDataField.h"
#include "core/Validation.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits as an unsigned number, saturating; pos moves past them.
unsigned ReadUnsigned(std::string_view text, std::size_t& pos)
{
    // The wider type holds UINT_MAX * 10 + 9, so the limit can be applied after each digit without
    // the product wrapping first.
    unsigned long long value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos)
        value = std::min<unsigned long long>(value * 10 + unsigned(text[pos] - '0'), UINT_MAX);
    return unsigned(value);
}

// A number read as scanf's "%d" reads it: blanks, a sign, digits (saturating). False without digits.
bool ScanInt(std::string_view text, std::size_t& pos, int& value)
{
    while (pos < text.size() && (IsBlank(text[pos]) || text[pos] == '\n' || text[pos] == '\r'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    // On failure value is left as it was, though pos may already be past blanks and a sign.
    if (pos >= text.size() || !IsDigit(text[pos]))
        return false;
    const long long magnitude = ReadUnsigned(text, pos);
    value = int(std::clamp<long long>(negative ? -magnitude : magnitude, INT_MIN, INT_MAX));
    return true;
}

void SkipBlanks(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
}

} // namespace

int ParseTimeText(const DDataField& field)
{
    const std::string text = field.GetText();
    int parts[3] = {0, 0, 0};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        // Blanks before a colon are not skipped here: "1:30" gives 1, 30, 0 and so 5400 seconds,
        // but "1 :30" stops after the hour and gives 3600.
        if (i > 0 && (pos >= text.size() || text[pos++] != ':'))
            break;
        if (!ScanInt(text, pos, parts[i]))
            break;
    }
    // As the terminal's 32-bit arithmetic: wraps rather than overflows.
    const auto seconds = (std::uint32_t(parts[0]) * 60u + std::uint32_t(parts[1])) * 60u + std::uint32_t(parts[2]);
    return int(seconds);
}

void FormatTimeText(DDataField& field, int seconds)
{
    const int hours = seconds / 3600;
    const int minutes = (seconds - hours * 3600) / 60;
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds - hours * 3600 - minutes * 60);
    field.SetText(text);
}

bool ParseTimeFields(std::string_view text, unsigned& h, unsigned& m, unsigned& s, char separator)
{
    // Each part is stored as soon as it is read, so a false result can leave some of them changed.
    unsigned* const parts[3] = {&h, &m, &s};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && pos >= text.size())
            return true;
        SkipBlanks(text, pos);
        if (pos >= text.size() || !IsDigit(text[pos]))
            return false;
        *parts[i] = ReadUnsigned(text, pos);
        SkipBlanks(text, pos);
        if (pos < text.size() && i < 2 && text[pos++] != separator)
            return false;
    }
    return pos >= text.size();
}

std::string FormatTimeFields(unsigned h, unsigned m, unsigned s, char separator)
{
    char text[48];
    const int length = std::snprintf(text, sizeof text, "%02u%c%02u%c%02u", h, separator, m, separator, s);
    // A failed snprintf answers a negative length, which becomes an empty string here.
    return std::string(text, std::size_t(std::max(length, 0)));
}

int NormalizeTimeText(DDataField& field)
{
    unsigned h = 0, m = 0, s = 0;
    if (!ParseTimeFields(field.GetText(), h, m, s, ':'))
        return kErrInvalidTime;
    // "7:75" is read as 7, 75, 0 and becomes "07:59:00".
    const std::string text = FormatTimeFields(std::min(h, 99u), std::min(m, 59u), std::min(s, 59u), ':');
    // A text already in this form is not set again.
    if (field.GetText() != text)
        field.SetText(text);
    return 0;
}
