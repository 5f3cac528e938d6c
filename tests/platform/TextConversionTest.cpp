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

// Letters match without regard to case in each form a text is kept in, OEM, ANSI and 16-bit, when
// they differ only in the case of paired letters; no letter matches another.
TEST(TextConversion, TextsMatchIgnoringCaseByPairedLettersInTheirOwnPage)
{
    struct Case
    {
        std::u16string a;
        std::u16string b;
        bool equal;
    };
    const Case cases[] = {
        {u"ÄUSSEN", u"äussen", true},
        {u"Kühlwasser ÖL", u"KÜHLWASSER öl", true},
        {u"ÿ", u"Ÿ", true},             // the OEM page has no Ÿ: compared in ANSI and 16 bits only
        {u"Š€", u"š€", true},           // ANSI and 16 bits only
        {u"Ночь", u"НОЧЬ", true},       // 16 bits only
        {u"ß", u"SS", false},           // ß has no capital of its own
        {u"ß", u"ẞ", false},
        {u"ı", u"I", false},             // the dotless i is no small I
        {u"ſ", u"s", false},             // nor the long s a small S
        {u"µ", u"Μ", false},             // nor the micro sign a Greek capital
        {u"@", u"`", false},
        {u"÷", u"×", false},
        {u"äussen", u"äusser", false},
    };
    const auto holds = [](const std::u16string& text, CodePage page) { return LettersOutside(text, page).empty(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.a) + " / " + Utf16ToUtf8(c.b));
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal);
        EXPECT_EQ(CompareNoCase(c.a, c.b) == 0, c.equal);
        EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.equal);
        for (const CodePage page : {CodePage::Ansi, CodePage::Oem}) {
            if (!holds(c.a, page) || !holds(c.b, page))
                continue;
            const std::string a = page == CodePage::Ansi ? Utf16ToAnsi(c.a) : Utf16ToOem(c.a);
            const std::string b = page == CodePage::Ansi ? Utf16ToAnsi(c.b) : Utf16ToOem(c.b);
            EXPECT_EQ(EqualsNoCase(a, b, page), c.equal) << (page == CodePage::Ansi ? "ANSI" : "OEM");
            EXPECT_EQ(CompareNoCase(b, a, page) == 0, c.equal) << (page == CodePage::Ansi ? "ANSI" : "OEM");
            EXPECT_EQ(FoldCase(a, page), FoldCase(page == CodePage::Ansi ? AnsiToUtf16(a) : OemToUtf16(a)));
        }
    }
}

// Texts sort as their small letters do: an underscore before the letters, umlauts after z.
TEST(TextConversion, TextsSortIgnoringCaseAsTheirSmallLettersDo)
{
    EXPECT_LT(CompareNoCase("A_B", "ab", CodePage::Oem), 0);
    EXPECT_GT(CompareNoCase(Utf16ToOem(u"Äpfel"), "ZEBRA", CodePage::Oem), 0);
    EXPECT_LT(CompareNoCase("Pump", "PUMPE", CodePage::Ansi), 0);
    EXPECT_EQ(CompareNoCase(u"Насос", u"НАСОС"), 0);
    EXPECT_LT(CompareNoCase(u"zebra", u"Ärger"), 0);
}

// Upper case turns a letter into its capital only where the text's page holds that capital.
TEST(TextConversion, UpperCaseKeepsEveryLetterTheLetterItIs)
{
    EXPECT_EQ(OemToUpper(Utf16ToOem(u"äöü ß ÿ ı é")), Utf16ToOem(u"ÄÖÜ ß ÿ ı É"));
    EXPECT_EQ(AnsiToUpper(Utf16ToAnsi(u"äöü ß ÿ šœž")), Utf16ToAnsi(u"ÄÖÜ ß Ÿ ŠŒŽ"));
    EXPECT_EQ(AnsiToLower(Utf16ToAnsi(u"ÄÖÜ ß Ÿ ŠŒŽ")), Utf16ToAnsi(u"äöü ß ÿ šœž"));
    EXPECT_EQ(OemToLower(Utf16ToOem(u"ÄÖÜ ß É")), Utf16ToOem(u"äöü ß é"));
    EXPECT_EQ(Utf16ToUpper(u"ночь ß ſ ı µ ÿ"), u"НОЧЬ ß ſ ı µ Ÿ");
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
