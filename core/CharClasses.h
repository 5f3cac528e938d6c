#pragma once

#include <string_view>

// Character classes: what an edit control lets the user type, and AllChars over a whole text.
// Characters are ANSI bytes taken unsigned; the *Oem classes take OEM bytes.
using CharClass = bool (*)(char);

bool IsPrintable(char c);          // 32 and above
bool IsPrintableAscii(char c);     // 32 to 127
bool IsPrintableNonBlank(char c);  // above 32
bool IsDigitOrBlank(char c);
bool IsDigitBlankOrMinus(char c);
bool IsNumberChar(char c);         // digits, blank, '-', '+', 'E', 'e', '.'
bool IsHexDigit(char c);
bool IsTimeChar(char c);           // digits, blank, ':'
bool IsDateOrderChar(char c);      // Y, M, D, blank (either case) or a separator
bool IsTimeOrderChar(char c);      // H, M, S, blank (either case) or a separator
bool IsNameChar(char c);           // letters, digits, '_' and the Nordic letters of the ANSI page
bool IsNameCharOem(char c);
bool IsUpperNameCharOem(char c);   // as IsNameCharOem without the small Nordic letters

// True when every character of text passes the class; an empty text passes.
bool AllChars(std::string_view text, CharClass charClass);
