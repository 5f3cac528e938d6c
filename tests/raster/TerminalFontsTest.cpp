#include "platform/RecordingUserInteraction.h"
#include "raster/fonts/GlyphSets.h"
#include "raster/fonts/TerminalFonts.h"
#include "terminals/TerminalTypes.h"
#include "terminals/ZAVJ200_100.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TerminalFontsTest, TheFontCacheHandsOutOneFontPerFace)
{
    RecordingUserInteraction user;
    CFontCache cache;
    CCachedFont& first = cache.GetFont("6x8_866.fnt", "Quelmark Terminal 6x8_866", 204);
    EXPECT_EQ(&cache.GetFont("6x8_437.fnt", "Quelmark Terminal 6x8_866", 204), &first);  // by face only
    EXPECT_EQ(cache.GetCount(), 1u);
    EXPECT_EQ(first.GetCodePage(), 866);
    EXPECT_EQ(first.GetGlyph('A'), GetSetGlyph(kGlyphSet6x8, GlyphCodePageIndex(866), 'A'));
    EXPECT_TRUE(user.Messages().empty());

    // A file that stands for no set of ours is reported; the font is still made, in code page 850.
    CCachedFont& arabic = cache.GetFont("J200_ARABIC.fnt", "Quelmark Terminal J200_Arabic", 178);
    EXPECT_EQ(arabic.GetCodePage(), 850);
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text,
              "Could not load font Quelmark Terminal J200_Arabic from font file J200_ARABIC.fnt");
    EXPECT_EQ(&cache.GetFont("J200_ARABIC.fnt", "Quelmark Terminal J200_Arabic", 178), &arabic);
    EXPECT_EQ(user.Messages().size(), 1u);
}

// The fonts the TARVIK 20 family names for its Hebrew (11) and Katakana (8) character sets draw
// their own script where code page 850 has its accented letters: alef at 0x80, the half-width
// katakana from 0xA1.
TEST(TerminalFontsTest, HebrewAndKatakanaFontsDrawTheirOwnCharacters)
{
    RecordingUserInteraction user;
    CFontCache cache;
    CTextFontCache textFonts;
    const ZAVJ200_100 model;
    struct Case
    {
        int characterSet;
        std::uint8_t ch;
    };
    for (const Case c : {Case{11, 0x80}, Case{8, 0xB1}}) {
        SCOPED_TRACE(c.characterSet);
        const CharacterSetFontId id = model.GetCharacterSetFont(c.characterSet);
        const std::uint8_t* glyph = cache.GetFont(id.file, id.face, id.windowsCharSet).GetGlyph(c.ch);
        ASSERT_NE(glyph, nullptr);
        const std::uint8_t* latin = GetSetGlyph(kGlyphSet6x8, GlyphCodePageIndex(850), c.ch);
        const std::vector<std::uint8_t> rows(glyph, glyph + 8);
        EXPECT_NE(rows, std::vector<std::uint8_t>(latin, latin + 8));
        // Lit inside the 5 x 7 letter area: not blank, not the placeholder box.
        EXPECT_NE(rows, std::vector<std::uint8_t>(8, 0));
        EXPECT_EQ(rows[7], 0);
        for (std::uint8_t row : rows)
            EXPECT_EQ(row & 1, 0);
        // The text editor's font of the character set holds the same glyph.
        CTextFont* font = textFonts.GetFont(model.GetTextFont(0, 0, c.characterSet), 0, 0);
        ASSERT_TRUE(font && font->HasBitmap());
        int wrong = 0;
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 6; ++column)
                wrong += font->GetStripPixel(c.ch * 6 + column, row) != bool(glyph[row] & (32 >> column));
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_TRUE(user.Messages().empty());
}

TEST(TerminalFontsTest, TextFontsAreKeyedByResourceScaleAndSpacing)
{
    CTextFontCache cache;
    CTextFont* font = cache.GetFont(8, 6, 0, 2, 0, 255, 446, 1);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(cache.Contains(font));
    EXPECT_EQ(cache.GetFont(8, 6, 0, 2, 0, 255, 446, 1), font);
    CTextFont* doubled = cache.GetFont(8, 6, 0, 2, 0, 255, 446, 2);
    EXPECT_NE(doubled, font);
    EXPECT_NE(cache.GetFont(8, 6, 1, 2, 0, 255, 446, 1), font);
    EXPECT_EQ(cache.GetFont(TextFontId{8, 6, 446, 2}, 0, 2), doubled);
    EXPECT_EQ(cache.GetFont(0, 6, 0, 0, 0, 255, 447, 1), nullptr);  // an empty cell
    EXPECT_FALSE(cache.Contains(nullptr));

    // The strip holds each glyph of the set in its cell; an id of no strip of ours has no bitmap.
    const std::uint8_t* glyph = GetSetGlyph(kGlyphSet6x8, GlyphCodePageIndex(850), 0xC4);
    ASSERT_NE(glyph, nullptr);
    int wrong = 0;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 6; ++column)
            wrong += font->GetStripPixel(0xC4 * 6 + column, row) != bool(glyph[row] & (32 >> column));
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(cache.GetFont(TextFontId{8, 6, 999}, 0, 0)->HasBitmap());
}

} // namespace
