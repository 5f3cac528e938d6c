/*
 * Classifies single bytes; wider classes are built from narrower ones, and AllChars applies one of
 * them to a whole text. The Nordic letters are recognised by their ANSI codes, so the OEM variants
 * convert the byte first and then share the same name test.
 */
#include "core/CharClasses.h"

#include "platform/TextConversion.h"

#include <algorithm>

namespace {

unsigned Code(char c)
{
    // Where char is signed, 0xC4 would be negative without the cast, match no Nordic case and fail
    // the printable tests.
    return static_cast<unsigned char>(c);
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSeparator(char c)
{
    return !IsAsciiLetter(c) && !IsDigit(c);
}

bool IsOneOf(char c, std::string_view set)
{
    return set.find(c) != std::string_view::npos;
}

// Å, Ä, Ö and their small letters in the ANSI code page; the small ones are 0xE4, 0xE5, 0xF6.
bool IsNordicLetter(unsigned code, bool allowSmall)
{
    switch (code) {
    case 0xC4: case 0xC5: case 0xD6: return true;
    case 0xE4: case 0xE5: case 0xF6: return allowSmall;
    default: return false;
    }
}

bool IsNameCharAnsi(char c, bool allowSmallNordic)
{
    return IsAsciiLetter(c) || IsDigit(c) || c == '_' || IsNordicLetter(Code(c), allowSmallNordic);
}

} // namespace

bool IsPrintable(char c) { return Code(c) >= 32; }
bool IsPrintableAscii(char c) { return Code(c) >= 32 && Code(c) <= 127; }
bool IsPrintableNonBlank(char c) { return Code(c) > 32; }
bool IsDigitOrBlank(char c) { return IsDigit(c) || c == ' '; }
bool IsDigitBlankOrMinus(char c) { return IsDigitOrBlank(c) || c == '-'; }
bool IsNumberChar(char c) { return IsDigitOrBlank(c) || IsOneOf(c, "-+Ee."); }
bool IsHexDigit(char c) { return IsDigit(c) || IsOneOf(c, "ABCDEFabcdef"); }
bool IsTimeChar(char c) { return IsDigitOrBlank(c) || c == ':'; }
// The separator part admits anything but ASCII letters and digits: D.M.Y passes, while D1 fails at
// the digit.
bool IsDateOrderChar(char c) { return IsOneOf(c, "YMDymd ") || IsSeparator(c); }
bool IsTimeOrderChar(char c) { return IsOneOf(c, "HMShms ") || IsSeparator(c); }
bool IsNameChar(char c) { return IsNameCharAnsi(c, true); }
bool IsNameCharOem(char c) { return IsNameCharAnsi(OemCharToAnsi(c), true); }
bool IsUpperNameCharOem(char c) { return IsNameCharAnsi(OemCharToAnsi(c), false); }

bool AllChars(std::string_view text, CharClass charClass)
{
    // An empty text gives true, so a caller that needs at least one character has to test for that
    // itself.
    return std::all_of(text.begin(), text.end(), charClass);
}
