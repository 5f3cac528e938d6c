#include "platform/RecordingUserInteraction.h"
#include "render/fonts/GlyphSets.h"
#include "render/fonts/TerminalFonts.h"
#include "terminals/TerminalTypes.h"

#include <gtest/gtest.h>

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
    CCachedFont& hebrew = cache.GetFont("J200_HEBREW.fnt", "Quelmark Terminal J200_Hebrew", 255);
    EXPECT_EQ(hebrew.GetCodePage(), 850);
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text,
              "Could not load font Quelmark Terminal J200_Hebrew from font file J200_HEBREW.fnt");
    EXPECT_EQ(&cache.GetFont("J200_HEBREW.fnt", "Quelmark Terminal J200_Hebrew", 255), &hebrew);
    EXPECT_EQ(user.Messages().size(), 1u);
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
    EXPECT_FALSE(cache.GetFont(TextFontId{8, 6, 522}, 0, 0)->HasBitmap());
}

} // namespace
