#include "raster/fonts/GlyphSets.h"

#include <QString>

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::uint8_t>;

// The system's converter name of each code page of the upper halves, in kGlyphCodePages order.
constexpr const char* kConverterNames[kGlyphCodePageCount] = {"IBM437", "IBM850", "IBM852", "IBM866",
                                                              "IBM869", "IBM862", "SHIFT_JIS"};

std::optional<std::string> Convert(const char* to, const char* from, std::string text)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return std::nullopt;
    std::string out(16, '\0');
    char* in = text.data();
    char* outPtr = out.data();
    std::size_t inLeft = text.size(), outLeft = out.size();
    const bool converted = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != std::size_t(-1);
    iconv_close(cd);
    if (!converted)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// The character a byte of a code page stands for; empty for none.
QString CharacterOf(int page, std::uint8_t byte)
{
    const auto utf8 = Convert("UTF-8", kConverterNames[page], std::string(1, char(byte)));
    return utf8 ? QString::fromUtf8(utf8->data(), qsizetype(utf8->size())) : QString();
}

// The byte of a character in a code page; none when the code page has it not as one byte.
std::optional<std::uint8_t> ByteOf(int page, const QString& character)
{
    const QByteArray utf8 = character.toUtf8();
    const auto bytes = Convert(kConverterNames[page], "UTF-8", std::string(utf8.constData(), std::size_t(utf8.size())));
    if (!bytes || bytes->size() != 1)
        return std::nullopt;
    return std::uint8_t((*bytes)[0]);
}

Rows GlyphRows(GlyphSetId set, int page, std::uint8_t byte)
{
    const std::uint8_t* glyph = GetSetGlyph(set, page, byte);
    return glyph ? Rows(glyph, glyph + GetGlyphSet(set).height) : Rows();
}

// The box a character without any glyph source is drawn as.
Rows PlaceholderBox(GlyphSetId set)
{
    const GlyphSetData& data = GetGlyphSet(set);
    Rows box(data.height, std::uint8_t(1u << (data.width - 1) | 1u));
    box.front() = box.back() = std::uint8_t((1u << data.width) - 1);
    return box;
}

constexpr GlyphSetId kSets[] = {kGlyphSet4x5, kGlyphSet6x8, kGlyphSet8x8, kGlyphSet8x16};

// A letter with a mark (ä, é, Č, ά, Й) is told from its base letter (a, e, C, α, И) in every cell
// size and code page, and no letter of a code page is drawn as the placeholder box.
TEST(GlyphSets, EveryLetterShowsItsMarksInEveryCellSize)
{
    int marked = 0;
    for (const GlyphSetId set : kSets)
        for (int page = 0; page < kGlyphCodePageCount; ++page)
            for (int byte = 128; byte < 256; ++byte) {
                const QString character = CharacterOf(page, std::uint8_t(byte));
                if (character.size() != 1 || !character[0].isLetter())
                    continue;
                SCOPED_TRACE(testing::Message() << int(GetGlyphSet(set).width) << "x" << int(GetGlyphSet(set).height)
                                                << " code page " << kGlyphCodePages[page] << " byte " << byte << " "
                                                << character.toStdString());
                const Rows glyph = GlyphRows(set, page, std::uint8_t(byte));
                EXPECT_NE(glyph, PlaceholderBox(set));
                const QString decomposed = character.normalized(QString::NormalizationForm_D);
                if (decomposed.size() < 2)
                    continue;
                const QString base = decomposed.left(1);
                const std::optional<std::uint8_t> baseByte =
                    base[0].unicode() < 128 ? std::uint8_t(base[0].unicode()) : ByteOf(page, base);
                if (!baseByte)
                    continue;
                ++marked;
                EXPECT_NE(glyph, GlyphRows(set, page, *baseByte)) << "drawn as " << base.toStdString();
            }
    // Code page 850 alone has 50 or so such letters in each set.
    EXPECT_GT(marked, 4 * 50);
}

// "ä" at 0x84 of code page 850 in the terminals' small fonts: the a with its two dots above.
TEST(GlyphSets, SmallCellsDrawTheDotsOfAUmlaut)
{
    const int page = GlyphCodePageIndex(850);
    for (const GlyphSetId set : {kGlyphSet4x5, kGlyphSet6x8}) {
        SCOPED_TRACE(int(set));
        const Rows umlaut = GlyphRows(set, page, 0x84);
        const Rows a = GlyphRows(set, page, 'a');
        ASSERT_EQ(umlaut.size(), a.size());
        // The a itself below, and two separate dots in the rows above its top.
        std::size_t top = 0;
        while (top < a.size() && a[top] == 0)
            ++top;
        ASSERT_GT(top, 0u);
        EXPECT_EQ(Rows(umlaut.begin() + std::ptrdiff_t(top), umlaut.end()), Rows(a.begin() + std::ptrdiff_t(top), a.end()));
        const std::uint8_t dots = umlaut[0];
        EXPECT_EQ(__builtin_popcount(dots), 2);
        EXPECT_EQ(dots & dots >> 1, 0);
    }
}

} // namespace
