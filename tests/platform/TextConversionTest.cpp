#include "platform/TextConversion.h"

#include <gtest/gtest.h>

namespace {

TEST(TextConversion, AnsiOemRoundTripOfNordicAndWesternLetters)
{
    // ANSI: Ä Ö Ü å ä ö é ß
    const std::string ansi = "\xC4\xD6\xDC\xE5\xE4\xF6\xE9\xDF";
    const std::string oem = "\x8E\x99\x9A\x86\x84\x94\x82\xE1";
    EXPECT_EQ(AnsiToOem(ansi), oem);
    EXPECT_EQ(OemToAnsi(oem), ansi);
    EXPECT_EQ(AnsiToOem("Plain 123"), "Plain 123");
}

TEST(TextConversion, AnsiTextsCompareEqualIgnoringTheCaseOfTheirLetters)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"TRUE", "TRUE", true},
        {"TRUE", "true", true},
        {"tRuE", "TrUe", true},
        {"\xE4\xF6\xE5\xFF", "\xC4\xD6\xC5\x9F", true},  // ä ö å ÿ against Ä Ö Å Ÿ
        {"\x9A\x9C\x9E", "\x8A\x8C\x8E", true},             // š œ ž against Š Œ Ž
        {"TRUE", "TRUES", false},
        {"TRUE", "FALS", false},
        {"@", "`", false},          // not letters, though 0x20 apart
        {"\xF7", "\xD7", false},    // ÷ and ×
        {"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiEqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(AnsiEqualsNoCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(TextConversion, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(AnsiToOem("\x80"), "?");           // the euro sign has no OEM 850 code
    EXPECT_EQ(OemToAnsi("\xB0"), "?");           // a box-drawing shade has no ANSI code
    EXPECT_EQ(Utf16ToAnsi(u"\u4E2D\U0001F600"), "??");
}

TEST(TextConversion, AnsiUtf16AndUtf8)
{
    const std::string ansi = "\x80\xC4z\x9F";
    EXPECT_EQ(AnsiToUtf16(ansi), u"\u20AC\u00C4z\u0178");
    EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(ansi)), ansi);
    EXPECT_EQ(AnsiToUtf8(ansi), "\xE2\x82\xAC\xC3\x84z\xC5\xB8");
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(ansi)), ansi);
    EXPECT_EQ(Utf8ToAnsi("a\xC3"), "a?");        // a cut sequence
    EXPECT_EQ(OemToUtf16("\x8E"), u"\u00C4");
    EXPECT_EQ(Utf16ToOem(u"\u00C4"), "\x8E");
}

TEST(TextConversion, EveryByteConvertsBetweenAnsiAndOemAsThroughUtf16)
{
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string one(1, char(byte));
        EXPECT_EQ(AnsiToOem(one), Utf16ToOem(AnsiToUtf16(one)));
        EXPECT_EQ(OemToAnsi(one), Utf16ToAnsi(OemToUtf16(one)));
        EXPECT_EQ(AnsiCharToOem(char(byte)), AnsiToOem(one)[0]);
        EXPECT_EQ(OemCharToAnsi(char(byte)), OemToAnsi(one)[0]);
        char16_t unit = 0;
        AnsiToUtf16(one, &unit);
        EXPECT_EQ(std::u16string(1, unit), AnsiToUtf16(one));
        OemToUtf16(one, &unit);
        EXPECT_EQ(std::u16string(1, unit), OemToUtf16(one));
    }
}

// The 8-bit record of a message names each letter the ANSI page lacks by its code point: no letter
// turns into '?', and a '?' typed stays one.
TEST(TextConversion, TheAnsiRecordOfAMessageNamesLettersBeyondThePageByCodePoint)
{
    struct Case { std::u16string text; std::string ansi; };
    const Case cases[] = {
        {u"\u00C4\u00D6\u00DC\u00DF \u00E9", "\xC4\xD6\xDC\xDF \xE9"},
        {u"\"\u0420\u0443\u0441\"?", "\"U+0420U+0443U+0441\"?"},
        {u"\u20AC\U0001F600", "\x80U+1F600"},
        {u"x\xD800", "xU+D800"},  // a lone half of a pair
    };
    for (const Case& row : cases)
        EXPECT_EQ(Utf16ToAnsiNamingCodePoints(row.text), row.ansi) << row.ansi;
}

TEST(TextConversion, WideToStringIsCutAt255)
{
    EXPECT_EQ(WideToString(std::u16string(300, u'x')).size(), 255u);
}

} // namespace
