/*
 * Converts text between code page 1252 ("Ansi"), code page 850 ("Oem"), UTF-16 and UTF-8, and
 * changes or ignores letter case in those pages and in UTF-16. Two tables of the pages' high bytes
 * drive it all: indexed to reach Unicode, searched to come back. The byte-to-byte and letter case
 * tables are computed from them at first use, kept in function-local statics and only read
 * afterwards. A letter the target page lacks becomes '?', so a conversion into an 8-bit page can
 * lose text; LettersOutside and Utf16ToAnsiNamingCodePoints show what would be lost.
 */
#include "platform/TextConversion.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

// '?' is also an ordinary letter, so a result of '?' means a failed mapping only when the source
// was not '?' itself; the functions below that report losses test both.
constexpr char16_t kUnmapped = u'?';

// Code page 1252 at 0x80..0x9F; the five unassigned bytes pass through as C1 controls, as on Windows.
constexpr std::array<char16_t, 32> kAnsiHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Code page 850 at 0x80..0xFF.
constexpr std::array<char16_t, 128> kOemHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

char16_t AnsiToUnicode(unsigned char c)
{
    // Apart from 0x80..0x9F each byte of this page equals its Unicode number; 0x80 takes entry 0
    // and gives U+20AC.
    return c >= 0x80 && c < 0xA0 ? kAnsiHigh[c - 0x80] : char16_t(c);
}

char16_t OemToUnicode(unsigned char c)
{
    return c >= 0x80 ? kOemHigh[c - 0x80] : char16_t(c);
}

// Reverse lookup; the tables are small and conversions are rare enough for a linear search.
template <std::size_t N>
int FindInTable(const std::array<char16_t, N>& table, char16_t u)
{
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == u)
            return int(i);
    return -1;
}

char UnicodeToAnsi(char16_t u)
{
    // U+0080..U+009F must take the search: only the five controls the table passes through are
    // found there, the others become '?'.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    int index = FindInTable(kAnsiHigh, u);
    return index >= 0 ? char(0x80 + index) : char(kUnmapped);
}

char UnicodeToOem(char16_t u)
{
    // Only ASCII can be passed straight on, because this page orders its high half differently:
    // U+00E4 is entry 4 of the table and so becomes 0x84.
    if (u < 0x80)
        return char(u);
    int index = FindInTable(kOemHigh, u);
    return index >= 0 ? char(0x80 + index) : char(kUnmapped);
}

// Walks UTF-16 code points; a surrogate pair (outside the 8-bit pages anyway) counts as one.
template <typename Put>
void ForEachUnit(std::u16string_view text, Put put)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        // Only a complete pair is joined. A lone surrogate is handed on as it is and still ends as
        // '?', since neither table holds it.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i;
            put(kUnmapped);
        } else {
            put(u);
        }
    }
}

} // namespace

std::u16string AnsiToUtf16(std::string_view ansi)
{
    // Each byte gives exactly one UTF-16 unit, so the size is known beforehand.
    std::u16string out(ansi.size(), u'\0');
    AnsiToUtf16(ansi, out.data());
    return out;
}

// The caller provides room for ansi.size() units; no terminating zero is written.
void AnsiToUtf16(std::string_view ansi, char16_t* out)
{
    for (char c : ansi)
        *out++ = AnsiToUnicode(static_cast<unsigned char>(c));
}

std::string Utf16ToAnsi(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    ForEachUnit(text, [&](char16_t u) { out.push_back(UnicodeToAnsi(u)); });
    return out;
}

// Collects the letters the page cannot hold, each once and in order of first appearance; a
// surrogate pair is reported whole, as two units.
std::u16string LettersOutside(std::u16string_view text, CodePage page)
{
    std::u16string outside;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        std::size_t length = 1;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            length = 2;
        const char mapped = length == 2 ? char(kUnmapped) : page == CodePage::Ansi ? UnicodeToAnsi(u) : UnicodeToOem(u);
        const std::u16string_view letter = text.substr(i, length);
        // A '?' in the text itself maps to '?' without any loss, so it is not reported.
        if (mapped == char(kUnmapped) && u != kUnmapped && outside.find(letter) == std::u16string::npos)
            outside += letter;
        // Steps over the second half of a pair; the loop adds the other one.
        i += length - 1;
    }
    return outside;
}

std::string Utf16ToAnsiNamingCodePoints(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // Joins a pair into its code point and moves past its second half: D83D DE00 gives 0x10000
        // + 0xF400 + 0x200 = 0x1F600, written as "U+1F600".
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00U);
        // The range check must come before the narrowing: cut to 16 bits, 0x10041 would pass for
        // 'A'.
        const char mapped = code <= 0xFFFF ? UnicodeToAnsi(char16_t(code)) : char(kUnmapped);
        if (mapped != char(kUnmapped) || code == kUnmapped) {
            out.push_back(mapped);
        } else {
            // The longest name, "U+10FFFF", takes nine bytes with its terminator.
            char name[12];
            std::snprintf(name, sizeof name, "U+%04X", unsigned(code));
            out += name;
        }
    }
    return out;
}

namespace {

// Each byte's counterpart in the other 8-bit code page, worked out once: imports and lists convert
// every text they touch.
using ByteTable = std::array<char, 256>;

template <class Convert>
ByteTable MakeByteTable(Convert convert)
{
    ByteTable table{};
    // The counter is wider than a byte so that it can reach 256 and end the loop.
    for (std::size_t c = 0; c < table.size(); ++c)
        table[c] = convert(static_cast<unsigned char>(c));
    return table;
}

const ByteTable& AnsiToOemTable()
{
    // The way leads through Unicode: 0xE4 becomes U+00E4 and then 0x84. A letter only one page
    // holds becomes '?', as 0x80 (U+20AC) does here, so translating there and back need not
    // restore the text.
    static const ByteTable table = MakeByteTable([](unsigned char c) { return UnicodeToOem(AnsiToUnicode(c)); });
    return table;
}

const ByteTable& OemToAnsiTable()
{
    static const ByteTable table = MakeByteTable([](unsigned char c) { return UnicodeToAnsi(OemToUnicode(c)); });
    return table;
}

void TranslateInPlace(std::span<char> text, const ByteTable& table)
{
    // Plain char may be signed; without the cast a byte from 0x80 up could turn into a huge index.
    for (char& c : text)
        c = table[static_cast<unsigned char>(c)];
}

std::string Translate(std::string_view text, const ByteTable& table)
{
    std::string out(text);
    TranslateInPlace(out, table);
    return out;
}

} // namespace

char AnsiCharToOem(char ansi)
{
    return AnsiToOemTable()[static_cast<unsigned char>(ansi)];
}

char OemCharToAnsi(char oem)
{
    return OemToAnsiTable()[static_cast<unsigned char>(oem)];
}

std::string AnsiToOem(std::string_view ansi)
{
    return Translate(ansi, AnsiToOemTable());
}

// Changes every byte of the span and keeps its length; zero bytes map to themselves, so zero
// padding in a fixed buffer survives.
void AnsiToOemInPlace(std::span<char> text)
{
    TranslateInPlace(text, AnsiToOemTable());
}

std::string OemToAnsi(std::string_view oem)
{
    return Translate(oem, OemToAnsiTable());
}

std::u16string OemToUtf16(std::string_view oem)
{
    std::u16string out(oem.size(), u'\0');
    OemToUtf16(oem, out.data());
    return out;
}

// As with AnsiToUtf16, the caller provides one unit for each byte and gets no terminator.
void OemToUtf16(std::string_view oem, char16_t* out)
{
    for (char c : oem)
        *out++ = OemToUnicode(static_cast<unsigned char>(c));
}

std::string Utf16ToOem(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    ForEachUnit(text, [&](char16_t u) { out.push_back(UnicodeToOem(u)); });
    return out;
}

std::string_view WithoutUtf8ByteOrderMark(std::string_view text)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    // The result is a view into the caller's text, so it lives no longer than that text.
    return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

namespace {

// Splits the number into groups of six bits behind a lead byte that tells the length: U+20AC
// becomes E2 82 AC. Surrogates are not checked here; Utf16ToUtf8 replaces lone ones before it
// calls.
void AppendUtf8(std::string& out, char32_t u)
{
    if (u < 0x80) {
        out.push_back(char(u));
    } else if (u < 0x800) {
        out.push_back(char(0xC0 | (u >> 6)));
        out.push_back(char(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
        out.push_back(char(0xE0 | (u >> 12)));
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (u >> 18)));
        out.push_back(char(0x80 | ((u >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
    }
}

} // namespace

std::string AnsiToUtf8(std::string_view ansi)
{
    std::string out;
    // Only a first guess: letters beyond ASCII take two or three bytes, and the string grows as
    // needed.
    out.reserve(ansi.size());
    for (char c : ansi)
        AppendUtf8(out, AnsiToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] < 0xE000;
        if (pair) {
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00));
        } else {
            // A lone surrogate has no UTF-8 form: the replacement character stands for it.
            AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? char32_t(0xFFFD) : char32_t(unit));
        }
    }
    return out;
}

// A byte order mark is not skipped but decoded to U+FEFF and so becomes '?';
// WithoutUtf8ByteOrderMark takes it off beforehand.
std::string Utf8ToAnsi(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the length; 0 marks a byte that cannot begin a sequence,
        // such as a continuation byte.
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) {
            out.push_back(char(kUnmapped));  // a stray or cut byte
            ++i;
            continue;
        }
        // Keeps the lead byte's payload: the mask is 0x1F, 0x0F or 0x07 for two, three or four
        // bytes. C3 A4 gives (3 << 6) | 0x24 = 0xE4.
        std::uint32_t code = length == 1 ? byte : byte & (0x3F >> (length - 1));
        bool wellFormed = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            wellFormed = wellFormed && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(wellFormed && code <= 0xFFFF ? UnicodeToAnsi(char16_t(code)) : char(kUnmapped));
        // After a bad continuation byte only the lead is consumed, so what follows is read afresh:
        // C3 41 gives "?A". A well-formed letter outside the page is skipped whole and leaves a
        // single '?'.
        i += wellFormed ? length : 1;
    }
    return out;
}

std::string WideToString(std::u16string_view text)
{
    // The limit counts UTF-16 units before conversion, so the result has at most 255 bytes. A pair
    // cut in half still becomes one '?'.
    return Utf16ToAnsi(text.substr(0, 255));
}

namespace {

// The letter of the other case that forms a pair with c (c is its mapping back); else c.
char16_t PairedUpper(char16_t c)
{
    if (QChar::isSurrogate(c))
        return c;
    const char32_t upper = QChar::toUpper(char32_t(c));
    // The way back must lead to c again, or different letters would merge: U+0131 has the capital
    // 'I', whose small letter is 'i', so U+0131 stays as it is.
    return upper != c && upper <= 0xFFFF && QChar::toLower(upper) == c ? char16_t(upper) : c;
}

char16_t PairedLower(char16_t c)
{
    if (QChar::isSurrogate(c))
        return c;
    const char32_t lower = QChar::toLower(char32_t(c));
    return lower != c && lower <= 0xFFFF && QChar::toUpper(lower) == c ? char16_t(lower) : c;
}

// An 8-bit code page's letter case by byte: each byte's partners in the page, and the Unicode
// number of its small letter, by which texts match and sort.
struct CaseTable
{
    std::array<char, 256> upper{};
    std::array<char, 256> lower{};
    // Holds Unicode numbers rather than bytes, so 8-bit texts match and sort as their UTF-16 forms
    // do.
    std::array<char16_t, 256> key{};
};

CaseTable MakeCaseTable(CodePage page)
{
    const auto toUnicode = [page](unsigned char c) { return page == CodePage::Ansi ? AnsiToUnicode(c) : OemToUnicode(c); };
    const auto fromUnicode = [page](char16_t u) { return page == CodePage::Ansi ? UnicodeToAnsi(u) : UnicodeToOem(u); };
    // The partner only where the page holds it.
    const auto inPage = [&](unsigned char c, char16_t partner) {
        const char mapped = fromUnicode(partner);
        // A letter whose partner the page lacks keeps its own byte instead of turning into '?':
        // U+0192 stays, as neither page holds its capital U+0191.
        return partner != toUnicode(c) && mapped != char(kUnmapped) ? mapped : char(c);
    };
    CaseTable table;
    for (std::size_t i = 0; i < 256; ++i) {
        const auto c = static_cast<unsigned char>(i);
        table.upper[i] = inPage(c, PairedUpper(toUnicode(c)));
        table.lower[i] = inPage(c, PairedLower(toUnicode(c)));
        table.key[i] = PairedLower(toUnicode(c));
    }
    return table;
}

const CaseTable& CaseTableOf(CodePage page)
{
    // The first call builds both tables, whichever page it asks for.
    static const CaseTable ansi = MakeCaseTable(CodePage::Ansi);
    static const CaseTable oem = MakeCaseTable(CodePage::Oem);
    return page == CodePage::Ansi ? ansi : oem;
}

std::string MappedBytes(std::string_view text, const std::array<char, 256>& map)
{
    std::string out(text);
    for (char& c : out)
        c = map[static_cast<unsigned char>(c)];
    return out;
}

// The first differing key decides; if there is none, the shorter text comes first, so "ab" sorts
// before "abc". The key function returns both sides' keys and is called only with indexes valid in
// both texts.
template <typename Key>
int CompareByKeys(std::size_t sizeA, std::size_t sizeB, Key key)
{
    const std::size_t n = std::min(sizeA, sizeB);
    for (std::size_t i = 0; i < n; ++i) {
        const auto [x, y] = key(i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return sizeA == sizeB ? 0 : sizeA < sizeB ? -1 : 1;
}

} // namespace

char AnsiCharToUpper(char c)
{
    return CaseTableOf(CodePage::Ansi).upper[static_cast<unsigned char>(c)];
}

char AnsiCharToLower(char c)
{
    return CaseTableOf(CodePage::Ansi).lower[static_cast<unsigned char>(c)];
}

std::string AnsiToUpper(std::string_view text)
{
    return MappedBytes(text, CaseTableOf(CodePage::Ansi).upper);
}

std::string AnsiToLower(std::string_view text)
{
    return MappedBytes(text, CaseTableOf(CodePage::Ansi).lower);
}

// The text must really be in this page: 0x84 becomes 0x8E here, while in the Ansi page 0x84 is a
// quotation mark without case.
std::string OemToUpper(std::string_view oem)
{
    return MappedBytes(oem, CaseTableOf(CodePage::Oem).upper);
}

std::string OemToLower(std::string_view oem)
{
    return MappedBytes(oem, CaseTableOf(CodePage::Oem).lower);
}

// Works unit by unit and keeps the length, so a letter without a single-unit partner stays, as do
// surrogate pairs.
std::u16string Utf16ToUpper(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& unit : out)
        unit = PairedUpper(unit);
    return out;
}

// Uses the same keys as CompareNoCase and EqualsNoCase: two folded texts are equal exactly when
// those functions call the originals equal in that page, which lets the result serve as a lookup
// key.
std::u16string FoldCase(std::string_view text, CodePage page)
{
    const std::array<char16_t, 256>& key = CaseTableOf(page).key;
    std::u16string out(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = key[static_cast<unsigned char>(text[i])];
    return out;
}

std::u16string FoldCase(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& unit : out)
        unit = PairedLower(unit);
    return out;
}

int CompareNoCase(std::string_view a, std::string_view b, CodePage page)
{
    // Sorting compares very often, and mostly bytes that are equal.
    const std::array<char16_t, 256>& key = CaseTableOf(page).key;
    // Equal bytes yield a pair of zeros, which counts as equal and saves both lookups. Different
    // ones are ordered by the number of the small letter, so '_' (0x5F) sorts before every letter
    // and U+00E4 after 'z'.
    return CompareByKeys(a.size(), b.size(), [&](std::size_t i) {
        return a[i] == b[i] ? std::pair<char16_t, char16_t>{}
                            : std::pair{key[static_cast<unsigned char>(a[i])], key[static_cast<unsigned char>(b[i])]};
    });
}

bool EqualsNoCase(std::string_view a, std::string_view b, CodePage page)
{
    // Folding never changes a length, so texts of different sizes cannot match.
    if (a.size() != b.size())
        return false;
    // Most texts compared are written alike (every "TRUE" a project file holds): equal bytes need
    // no case mapping.
    const std::array<char16_t, 256>& key = CaseTableOf(page).key;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && key[static_cast<unsigned char>(a[i])] != key[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

int CompareNoCase(std::u16string_view a, std::u16string_view b)
{
    return CompareByKeys(a.size(), b.size(), [&](std::size_t i) { return std::pair{PairedLower(a[i]), PairedLower(b[i])}; });
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b)
{
    // Comparing sizes first spares the case mapping, which here is worked out for each unit
    // without a table.
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool AnsiEqualsNoCase(std::string_view a, std::string_view b)
{
    return EqualsNoCase(a, b, CodePage::Ansi);
}
