#include "tools/glyphs/GlyphDrawings.h"
#include "tools/glyphs/PsfFont.h"
#include "tools/glyphs/UnifontHex.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& bytes, std::initializer_list<int> values)
{
    for (int v : values)
        bytes.push_back(std::uint8_t(v));
}

void AppendLe32(Bytes& bytes, std::uint32_t v)
{
    Append(bytes, {int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)});
}

// A version 1 font of 256 glyphs 4 rows high, glyph i filled with i; with a table glyph 65 shows
// 'A' and U+0391, and a sequence that must not count.
Bytes Psf1(bool withTable)
{
    Bytes bytes;
    Append(bytes, {0x36, 0x04, withTable ? 2 : 0, 4});
    for (int glyph = 0; glyph < 256; ++glyph)
        bytes.insert(bytes.end(), 4, std::uint8_t(glyph));
    if (withTable)
        for (int glyph = 0; glyph < 256; ++glyph) {
            if (glyph == 65)
                Append(bytes, {0x41, 0x00, 0x91, 0x03, 0xFE, 0xFF, 0x42, 0x00, 0x01, 0x03});
            Append(bytes, {0xFF, 0xFF});
        }
    return bytes;
}

// A version 2 font of 2 glyphs 10 wide and 2 high (two bytes a row); with a table glyph 1 shows
// U+2592 (three UTF-8 bytes).
Bytes Psf2(bool withTable)
{
    Bytes bytes;
    Append(bytes, {0x72, 0xB5, 0x4A, 0x86});
    for (std::uint32_t v : {0u, 32u, withTable ? 1u : 0u, 2u, 4u, 2u, 10u})
        AppendLe32(bytes, v);
    Append(bytes, {1, 2, 3, 4, 0xAA, 0xBB, 0xCC, 0xDD});
    if (withTable)
        Append(bytes, {0x20, 0xFF, 0xE2, 0x96, 0x92, 0xFF});
    return bytes;
}

TEST(PsfFont, ReadsBothVersionsWithAndWithoutUnicodeTables)
{
    PsfFont font;
    std::string error;
    ASSERT_TRUE(ReadPsfFont(Psf1(false), font, error)) << error;
    EXPECT_EQ(font.width, 8u);
    EXPECT_EQ(font.height, 4u);
    EXPECT_EQ(font.glyphCount, 256u);
    EXPECT_FALSE(font.hasUnicodeTable);
    EXPECT_EQ(font.GlyphOf(U'A'), nullptr);

    ASSERT_TRUE(ReadPsfFont(Psf1(true), font, error)) << error;
    ASSERT_NE(font.GlyphOf(U'A'), nullptr);
    EXPECT_EQ(font.GlyphOf(U'A')[3], 65);
    EXPECT_EQ(font.GlyphOf(U'\u0391'), font.GlyphOf(U'A'));
    EXPECT_EQ(font.GlyphOf(U'B'), nullptr);  // only part of a sequence
    EXPECT_EQ(font.unicode.size(), 2u);

    ASSERT_TRUE(ReadPsfFont(Psf2(false), font, error)) << error;
    EXPECT_EQ(font.width, 10u);
    EXPECT_EQ(font.glyphBytes, 4u);
    EXPECT_TRUE(font.unicode.empty());

    ASSERT_TRUE(ReadPsfFont(Psf2(true), font, error)) << error;
    ASSERT_NE(font.GlyphOf(U'\u2592'), nullptr);
    EXPECT_EQ(font.GlyphOf(U'\u2592')[0], 0xAA);
    EXPECT_EQ(font.GlyphOf(U' ')[0], 1);
}

TEST(PsfFont, RefusesCutAndForeignFilesWithoutReadingPastThem)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    for (const auto& [name, whole] : {std::pair{"version 1", Psf1(true)}, std::pair{"version 2", Psf2(true)}})
        for (std::size_t keep : {std::size_t(3), std::size_t(20), whole.size() / 2, whole.size() - 1})
            cases.push_back({name, Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(keep))});
    Bytes badSizes = Psf2(false);
    badSizes[20] = 5;  // glyph bytes disagree with width and height
    cases.push_back({"sizes", badSizes});
    cases.push_back({"magic", Bytes{'B', 'M', 0, 0, 0}});
    Bytes brokenUtf8 = Psf2(true);
    brokenUtf8[brokenUtf8.size() - 3] = 0x41;  // a lead byte's continuation replaced
    cases.push_back({"UTF-8", brokenUtf8});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.bytes.size()) + " bytes");
        PsfFont font;
        std::string error;
        EXPECT_FALSE(ReadPsfFont(c.bytes, font, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(GlyphDrawings, ReadsGlyphsAndNamesTheLineOfAFault)
{
    GlyphDrawings drawings;
    std::string error;
    ASSERT_TRUE(ParseGlyphDrawings("# small\nsize 3 2\n\nU+0041 A\n#.#\n.#.\nU+00E9\n...\n###\n", drawings, error)) << error;
    EXPECT_EQ(drawings.width, 3u);
    ASSERT_EQ(drawings.glyphs.size(), 2u);
    EXPECT_EQ(drawings.glyphs[U'A'], (std::vector<std::uint32_t>{5, 2}));
    EXPECT_EQ(drawings.glyphs[U'\u00E9'], (std::vector<std::uint32_t>{0, 7}));

    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"size 2 1\nU+0041\n#.\nU+0041\n.#\n", "line 4: U+0041 is drawn twice"},
        {"size 2 1\nU+0041\n#x\n", "line 3: a row of 2 '#' or '.' expected"},
        {"size 2 1\nU+0041\n#.#\n", "line 3: a row of 2 '#' or '.' expected"},
        {"size 2 1\nA\n", "line 2: \"U+XXXX\" expected"},
        {"size 2 1\nU+41x\n", "line 2: \"U+XXXX\" expected"},
        {"U+0041\n#.\n", "line 1: the size must come before the first glyph"},
        {"size 2\n", "line 1: one \"size W H\" (1 to 32) expected before the glyphs"},
        {"size 2 1\nsize 2 1\n", "line 2: one \"size W H\" (1 to 32) expected before the glyphs"},
        {"size 2 2\nU+0041\n#.\n", "line 4: the glyph is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(ParseGlyphDrawings(c.text, drawings, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(UnifontHex, WritesRecordsDoublingNarrowGlyphs)
{
    const std::string narrow = "0041:" + std::string(30, '0') + "81";  // last row: leftmost and rightmost pixel
    const std::string wide = "4E00:" + std::string(4, 'F') + std::string(60, '0');  // first row lit
    std::string records, error;
    ASSERT_TRUE(ConvertUnifontHex(narrow + "\n" + wide + "\r\n1F600:" + std::string(32, '0') + "\n", records, error))
        << error;
    ASSERT_EQ(records.size(), 68u);  // the character beyond 16 bits is left out
    EXPECT_EQ(records.substr(0, 2), std::string("\x41\x00", 2));
    EXPECT_EQ(records.substr(2, 30), std::string(30, '\0'));
    EXPECT_EQ(records.substr(32, 2), "\xC0\x03");  // 0x81 doubled: 0xC003
    EXPECT_EQ(records.substr(34, 4), std::string("\x00\x4E\xFF\xFF", 4));
    EXPECT_EQ(records.substr(38), std::string(30, '\0'));

    EXPECT_FALSE(ConvertUnifontHex(narrow + "\n0042:12\n", records, error));
    EXPECT_EQ(error, "line 2: \"XXXX:\" and 32 or 64 hexadecimal digits expected");
    EXPECT_FALSE(ConvertUnifontHex("zz:" + std::string(32, '0'), records, error));
}

// Unifont gives the Hebrew and Katakana fonts their glyphs: read for a range of characters and
// reduced to a raster cell, each lit pixel lighting the one cell pixel it falls into, the cell's last
// column and row left blank; a glyph of the cell's own size stays as it is.
TEST(UnifontHex, ReadsARangeAndReducesItsGlyphsToACell)
{
    // Row 0 lit from end to end, the leftmost column lit, the last row's rightmost pixel lit.
    std::string rows = "FF";
    for (int row = 1; row < 15; ++row)
        rows += "80";
    rows += "81";
    const std::string hex = "05D0:" + rows + "\n05D1:" + std::string(32, '0') + "\n0041:" + rows + "\n";
    std::map<char32_t, UnifontGlyph> glyphs;
    std::string error;
    ASSERT_TRUE(ReadUnifontGlyphs(hex, 0x05D0, 0x05EA, glyphs, error)) << error;
    ASSERT_EQ(glyphs.size(), 2u);
    const UnifontGlyph& alef = glyphs.at(0x05D0);
    EXPECT_EQ(alef.width, 8u);
    EXPECT_EQ(alef.rows[0], 0xFF);
    EXPECT_EQ(alef.rows[15], 0x81);

    // Into 6 x 8: 5 columns of 7 rows; the rows pair up.
    const std::vector<std::uint8_t> cell = ReduceUnifontGlyph(alef, 6, 8);
    EXPECT_EQ(cell, (std::vector<std::uint8_t>{0x3E, 0x20, 0x20, 0x20, 0x20, 0x20, 0x22, 0x00}));
    // Into 8 x 16, its own size: unchanged.
    const std::vector<std::uint8_t> same = ReduceUnifontGlyph(alef, 8, 16);
    for (std::size_t row = 0; row < 16; ++row)
        EXPECT_EQ(same[row], alef.rows[row]) << row;

    EXPECT_FALSE(ReadUnifontGlyphs("05D0:12\n", 0x05D0, 0x05EA, glyphs, error));
    EXPECT_EQ(error, "line 1: \"XXXX:\" and 32 or 64 hexadecimal digits expected");
}

} // namespace
