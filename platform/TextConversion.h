#pragma once

#include <span>
#include <string>
#include <string_view>

// The one place where text changes code page: ANSI (Windows code page 1252, the project files and
// the program's 8-bit texts), OEM (code page 850, what the terminals show) and UTF-16.
// A character that the target cannot hold becomes '?'.

std::u16string AnsiToUtf16(std::string_view ansi);
// The same into out, which holds ansi.size() units: for callers that own the buffer already.
void AnsiToUtf16(std::string_view ansi, char16_t* out);
std::string Utf16ToAnsi(std::u16string_view text);

char AnsiCharToOem(char ansi);
char OemCharToAnsi(char oem);
std::string AnsiToOem(std::string_view ansi);
// The same where the text stands: for a file's text that becomes the project's own.
void AnsiToOemInPlace(std::span<char> text);
std::string OemToAnsi(std::string_view oem);

std::u16string OemToUtf16(std::string_view oem);
// The same into out, which holds oem.size() units.
void OemToUtf16(std::string_view oem, char16_t* out);
std::string Utf16ToOem(std::u16string_view text);

// The 8-bit code pages a text may be stored in.
enum class CodePage { Ansi, Oem };
// The characters of a text that the code page cannot hold (those the conversions above turn into
// '?'), each once, in the order they first appear; a character beyond 16 bits stays whole.
std::u16string LettersOutside(std::u16string_view text, CodePage page);
// A 16-bit text as ANSI where no letter may turn into '?' (the 8-bit record of a message that
// quotes letters the page lacks): each such character is written as its code point, "U+0410".
std::string Utf16ToAnsiNamingCodePoints(std::u16string_view text);

// UTF-8 is used only at the edges: data files of the program and the operating system's names.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);

// text without the UTF-8 byte-order mark that editors put at the start of a file they save; as it
// is when it has none.
std::string_view WithoutUtf8ByteOrderMark(std::string_view text);

// A 16-bit text as ANSI, cut to at most 255 characters (the length of the name buffers it fills).
std::string WideToString(std::u16string_view text);

// Letter case, one rule for every text in its own code page: a letter turns into its partner of
// the other case only when the two are a pair (each the other's case mapping) and the text's code
// page holds the partner. Anything else stays as it is, so no letter ever becomes another: ß stays
// ß, and ÿ stays ÿ in the OEM page, which has no capital of it. A text keeps its length.
char AnsiCharToUpper(char c);
char AnsiCharToLower(char c);
std::string AnsiToUpper(std::string_view text);
std::string AnsiToLower(std::string_view text);
std::string OemToUpper(std::string_view oem);
std::string OemToLower(std::string_view oem);
std::u16string Utf16ToUpper(std::u16string_view text);

// Matching without regard to letter case, by the rule above: a text folded is its letters made
// small, in Unicode. Two texts match when their folded texts are equal, and sort as those do.
std::u16string FoldCase(std::string_view text, CodePage page);
std::u16string FoldCase(std::u16string_view text);
int CompareNoCase(std::string_view a, std::string_view b, CodePage page);
bool EqualsNoCase(std::string_view a, std::string_view b, CodePage page);
int CompareNoCase(std::u16string_view a, std::u16string_view b);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
// The ANSI texts of the program's own keywords and keys.
bool AnsiEqualsNoCase(std::string_view a, std::string_view b);
