/*
 * Covers the fields whose stored forms are less regular than plain numbers: wide text, fixed and
 * styled fonts, and the screen size. Archive bytes, text-form lines and setters are each checked
 * against exact expected results, including damaged archives and lines that parse only in part.
 * The font tests run under a FontModel, because the model decides which character cells are valid
 * and whether the style is part of a font's text line. Changing the model's flag in the middle of
 * a test changes what an existing field writes.
 */
#include "core/Archive.h"
#include "core/DFFont.h"
#include "core/DFScreenSize.h"
#include "core/DWString.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "platform/Exceptions.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Store(DDataField& field)
{
    Archive archive;
    field.Serialize(archive);
    return archive.GetBytes();
}

// An error thrown by Serialize leaves before the position check, so the tests for damaged data see
// only the exception.
void Load(DDataField& field, const Bytes& bytes)
{
    Archive archive(bytes);
    field.Serialize(archive);
    EXPECT_EQ(archive.GetPosition(), bytes.size());
}

// A model with or without scalable fonts, which has every font cell but 6x8.
class FontModel : public FakeModel
{
public:
    bool HasScalableFonts() const override { return scalable; }
    int ValidateFontSize(const FontSize& font) const override { return HasCell(font) ? kValid : kErrFont; }
    int ValidateFixedFontSize(const FontSize& font) const override { return HasCell(font) ? kValid : kErrFont; }
    bool scalable = false;

private:
    // Only the exact pair is missing: 6x16 and 8x8 both exist, since one differing side is enough.
    static bool HasCell(const FontSize& font) { return font.width != 6 || font.height != 8; }
};

class SpecialFieldTest : public KernelTest
{
protected:
    // The model is declared before the scope object that points to it, so it outlives its time as
    // the current model.
    FontModel m_fonts;
    ScopedCurrentModel m_fontModel{&m_fonts};
};

struct ArchiveCase
{
    const char* name;
    std::function<std::unique_ptr<DDataField>()> make;
    Bytes bytes;
    const char* readBack;  // GetText after loading into a fresh field
};

TEST_F(SpecialFieldTest, ArchiveFormsOfTheKinds)
{
    // Wide text starts with a four-byte count, then the units from last to first, each low byte
    // first: U+20AC gives AC 20 before 'B' and 'A'. It shows as the single byte 0x80, the
    // Windows-1252 euro sign. A styled font follows its name and size text with five four-byte
    // words: width 16, height 8, effect 5, italic 0 and underline 1. The 5 is the number for
    // relief 1 with shadow 4.
    const ArchiveCase cases[] = {
        {"wide text, code units last to first",
         [] {
             auto f = std::make_unique<DWString>("W");
             f->SetWideText(u"AB\u20AC");
             return f;
         },
         {3, 0, 0, 0, 0xAC, 0x20, 'B', 0, 'A', 0}, "AB\x80"},
        {"empty wide text", [] { return std::make_unique<DFTextW>("W"); }, {0, 0, 0, 0}, ""},
        {"fixed font",
         [] {
             auto f = std::make_unique<DFFixedFont>();
             f->SetText("Standard,8x16");
             return f;
         },
         {8, 'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', 4, '8', 'x', '1', '6'}, "Standard,8x16"},
        {"font with style",
         [] {
             auto f = std::make_unique<DFFont>();
             f->SetText("Standard,16x8");
             f->SetRelief(1);
             f->SetShadow(4);
             f->SetUnderline(true);
             return f;
         },
         {8, 'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', 4, '1', '6', 'x', '8', 16, 0, 0, 0, 8, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
         "Standard,16x8"},
        {"screen size", [] { return std::make_unique<DFScreenSize>(); }, {2, 0}, "8x40"},
    };
    for (const ArchiveCase& row : cases) {
        SCOPED_TRACE(row.name);
        auto field = row.make();
        EXPECT_EQ(Store(*field), row.bytes);
        auto fresh = row.make();
        Load(*fresh, row.bytes);
        EXPECT_EQ(fresh->GetText(), row.readBack);
        EXPECT_TRUE(fresh->IsEqual(*field));
        // Storing the loaded field again must give the same bytes, which also covers parts that
        // the text does not show.
        EXPECT_EQ(Store(*fresh), row.bytes);
    }
}

TEST_F(SpecialFieldTest, DamagedArchivesThrowWithoutHugeAllocations)
{
    DWString text("W");
    // The count claims 0xFFFFFFFF units but only one follows, so it must be checked against the
    // data before memory is reserved for it.
    EXPECT_THROW(Load(text, {0xFF, 0xFF, 0xFF, 0xFF, 'A', 0}), ArchiveError);
    DFFont font;
    // Name and size text are complete, but the archive ends after two of the four bytes of the
    // width.
    EXPECT_THROW(Load(font, {1, 'S', 1, '8', 8, 0}), ArchiveError);
}

TEST_F(SpecialFieldTest, FontArchiveTakesAnyNonZeroStyleWordAsSet)
{
    DFFont font;
    // Italic is 7 and underline is 256, whose low byte is 0. The whole word counts here, unlike in
    // a DBoolean, where only the low byte does. Effect 2 stands for shadow 4 without relief.
    Load(font, {1, 'F', 3, '8', 'x', '8', 8, 0, 0, 0, 8, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 0, 1, 0, 0});
    EXPECT_TRUE(font.GetItalic());
    EXPECT_TRUE(font.GetUnderline());
    EXPECT_EQ(font.GetShadow(), 4u);
    EXPECT_EQ(Store(font).back(), 0);  // stored again as 0/1 words
}

TEST(WideTextField, TextFormWritesHexGroupsAndReadsUpToTheFirstBadGroup)
{
    DWString field("Caption");
    field.SetText("AB");
    // Each code unit becomes four upper-case hex digits and a blank, the last one included.
    EXPECT_EQ(field.GetTextFormValue(), "0041 0042 ");
    field.SetWideText(u"\u00C4\u0416");  // "Ä" and a Cyrillic letter
    TextFormFile file;
    file.OpenMemory();
    // Index -1 writes the bare key; index 1 adds "_1" to it.
    EXPECT_TRUE(field.WriteText(file, -1));
    EXPECT_TRUE(field.WriteText(file, 1));
    EXPECT_EQ(file.Text(), "Caption=00C4 0416 \nCaption_1=00C4 0416 \n");
    field.SetWideText(u"");
    EXPECT_EQ(field.GetTextFormValue(), "");

    struct ReadCase { const char* value; std::u16string text; };
    // Reading is more lenient than writing: lower-case digits, a group of two digits and a missing
    // last blank are accepted. At "zz42" it stops for good, so the valid group 0043 after it is
    // lost too.
    const ReadCase cases[] = {
        {"0041 0042 ", u"AB"},
        {"20ac 0041", u"\u20AC" u"A"},
        {"0041 zz42 0043 ", u"A"},
        {"0041 0042", u"AB"},  // no blank after the last group
        {"41 ", u"A"},
        {"", u""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.value);
        // The result is true even when a bad group cut the text short, so it does not tell a
        // caller that something was dropped.
        EXPECT_TRUE(field.SetFromTextFormValue(c.value));
        EXPECT_EQ(field.GetWideText(), c.text);
    }
    field.SetText("\xE9");  // each byte is one code unit of the same value
    EXPECT_EQ(field.GetWideText(), u"\u00E9");
}

TEST(WideTextField, LengthLimitRecordsTooLong)
{
    ClearPendingMessage();
    DFTextW field("T", 2);
    // The limit of 2 does not cut the text: all three characters are kept, and IsValid is what
    // reports them.
    field.SetText("abc");
    EXPECT_TRUE(field.IsValidText("abc"));  // the text test is no length test
    EXPECT_FALSE(field.IsValid());
    EXPECT_EQ(GetLastValidationCode(), kErrStringTooLong);
    EXPECT_TRUE(field.IsValidWideText(u"ab"));
    EXPECT_TRUE(field.IsKindOf(kKindTextW) && field.IsKindOf(kKindWString));
}

TEST_F(SpecialFieldTest, FixedFontTextSizeAndCheck)
{
    DFFixedFont font;
    EXPECT_EQ(font.GetText(), "Standard,8x8");
    // Only the first two parts count; whatever follows a second comma is dropped.
    font.SetText("Big,16x8,ignored");
    EXPECT_EQ(font.GetName(), "Big");
    EXPECT_EQ(font.GetSizeText(), "16x8");
    // Width and height are checked in one number: 16 * 100 + 8 = 1608.
    EXPECT_EQ(font.GetWidth() * 100 + font.GetHeight(), 1608u);
    EXPECT_EQ(font.GetWidthClass(), 2u);
    font.SetSize("12xq");  // the height does not parse: only the width changes
    EXPECT_EQ(font.GetWidth() * 100 + font.GetHeight(), 1208u);
    // The size text keeps what was set, even though the numeric height is still the 8 from before.
    // Text and numbers can therefore differ.
    EXPECT_EQ(font.GetText(), "Big,12xq");
    font.SetSize("32x32");
    EXPECT_EQ(font.GetHeightClass(), 2u);

    ClearPendingMessage();
    EXPECT_FALSE(font.IsValidText("6x8"));  // the model has no 6x8 font
    EXPECT_EQ(GetLastValidationCode(), kErrFont);
    // Tests a candidate text without taking it over; the field still holds 32x32 afterwards.
    EXPECT_TRUE(font.IsValidText("8x16"));
    EXPECT_EQ(font.GetSizeText(), "32x32");
    EXPECT_TRUE(font.IsValid());
    font.SetSize("6x8");
    EXPECT_FALSE(font.IsValid());
    {
        ScopedCurrentModel none(nullptr);
        // With no current model there is nobody to refuse the cell, so the same 6x8 passes.
        EXPECT_TRUE(font.IsValid());
    }

    // Eight sizes have the indexes 0 to 7; index 8 gives an empty text.
    EXPECT_EQ(font.GetSizeCount(), 8);
    EXPECT_EQ(font.GetSizeChoice(1), "6x8");
    EXPECT_EQ(font.GetSizeChoice(8), "");
    EXPECT_EQ(DFFixedFont::GetNameChoice(0), "Standard");
    EXPECT_EQ(DFFixedFont::GetNameChoice(1), "");
    EXPECT_TRUE(font.IsKindOf(kKindFixedFont));
    EXPECT_FALSE(DFFont().IsKindOf(kKindFixedFont));
}

TEST_F(SpecialFieldTest, FontStyleParts)
{
    DFFont font;
    font.SetItalic(true);
    font.SetRelief(1);
    font.SetShadow(4);
    // Italic is the bit 0x80 and relief 1 with shadow 4 is the effect number 5, so the sum is 128
    // + 5 = 133.
    EXPECT_EQ(font.PackStyle(), 133);
    font.SetRelief(2);
    EXPECT_EQ(font.GetShadow(), 4u);  // the shadow stays
    font.SetShadow(7);                // no such shadow: none
    // Relief and shadow are read as one two-digit number: 20 is relief 2 without shadow.
    EXPECT_EQ(font.GetRelief() * 10 + font.GetShadow(), 20u);
    DFFont unpacked;
    // The bit 0x40 is underline, and the effect 4 unpacks to relief 1 with shadow 3, the 13
    // expected below.
    unpacked.UnpackStyle(0x40 | 4);
    EXPECT_EQ(unpacked.GetRelief() * 10 + unpacked.GetShadow(), 13u);
    EXPECT_FALSE(unpacked.GetItalic());
    EXPECT_TRUE(unpacked.GetUnderline());

    DFFont copy;
    copy.CopyFrom(unpacked);
    EXPECT_EQ(copy.PackStyle(), unpacked.PackStyle());
}

struct FontLineCase
{
    const char* line;
    bool scalable;
    const char* name;
    std::uint32_t width, height;
    const char* sizeText;
    std::uint32_t effect;
    bool italic, underline;
};

TEST_F(SpecialFieldTest, FontLinesReadAsFarAsTheyParse)
{
    // The four numbers after the size are the resizable flag, effect, italic and underline. They
    // are taken together or not at all: effect 9, flag 2 or a missing number leaves each of them
    // 0. With the flag set, the size text reads "Resizable" while width and height keep their
    // numbers.
    const FontLineCase cases[] = {
        {"Standard,8x16", false, "Standard", 8, 16, "8x16", 0, false, false},
        {"Standard,16x16,0,5,1,0", true, "Standard", 16, 16, "16x16", 5, true, false},
        {"Arial,20x30,1,2,0,1", true, "Arial", 20, 30, "Resizable", 2, false, true},
        {"Standard,8x8,0,9,0,0", true, "Standard", 8, 8, "8x8", 0, false, false},   // effect out of range
        {"Standard,8x8,2,1,0,0", true, "Standard", 8, 8, "8x8", 0, false, false},   // flag out of range
        {"Standard,8x8,1,1,0", true, "Standard", 8, 8, "8x8", 0, false, false},     // a number missing
        {"Standard,16", true, "Standard", 16, 5, "16x5", 0, false, false},          // height kept
        {"8x8", true, "", 5, 5, "5x5", 0, false, false},                             // no name: nothing read
        {"", true, "", 5, 5, "5x5", 0, false, false},
    };
    for (const FontLineCase& c : cases) {
        SCOPED_TRACE(c.line);
        m_fonts.scalable = c.scalable;
        DFFont font;
        // The old size and the italic style show what a line leaves alone. An unread size stays
        // 5x5, but the name and the style are always replaced, even by an empty line.
        font.SetText("Old,5x5");
        font.SetItalic(true);
        // Damaged lines are accepted as well; the result does not say how much was read.
        EXPECT_TRUE(font.SetFromTextFormValue(c.line));
        EXPECT_EQ(font.GetName(), c.name);
        EXPECT_EQ(font.GetWidth(), c.width);
        EXPECT_EQ(font.GetHeight(), c.height);
        EXPECT_EQ(font.GetSizeText(), c.sizeText);
        EXPECT_EQ(font.GetEffect(), c.effect);
        EXPECT_EQ(font.GetItalic(), c.italic);
        EXPECT_EQ(font.GetUnderline(), c.underline);
    }
}

TEST_F(SpecialFieldTest, FontLineFollowsTheTerminalsScalableFonts)
{
    DFFont font;
    font.SetText("Standard,16x8");
    font.SetShadow(3);
    font.SetUnderline(true);
    // Without scalable fonts the style is left out of the line, although the field still holds it.
    EXPECT_EQ(font.GetTextFormValue(), "Standard,16x8");
    EXPECT_EQ(font.GetSizeCount(), 8);
    EXPECT_FALSE(font.IsResizable());

    // Nothing is set on the field here: the same object answers differently because it asks the
    // current model each time.
    m_fonts.scalable = true;
    // Not resizable, effect 1 for shadow 3 without relief, not italic, underlined.
    EXPECT_EQ(font.GetTextFormValue(), "Standard,16x8,0,1,0,1");
    EXPECT_EQ(font.GetSizeCount(), 9);
    EXPECT_EQ(font.GetSizeChoice(8), "Resizable");
    font.SetResizableSize(40, 50);  // not resizable: ignored
    EXPECT_EQ(font.GetWidth(), 16u);
    // Choosing this entry instead of a cell size is what makes SetResizableSize take effect.
    font.SetSize("Resizable");
    ASSERT_TRUE(font.IsResizable());
    font.SetResizableSize(40, 50);
    EXPECT_EQ(font.GetTextFormValue(), "Standard,40x50,1,1,0,1");

    DFFont read;
    EXPECT_TRUE(read.SetFromTextFormValue(*font.GetTextFormValue()));
    EXPECT_EQ(read.GetTextFormValue(), font.GetTextFormValue());
}

TEST(ScreenSizeField, RowsAndColumnsChooseTheSize)
{
    struct SizeCase { std::uint32_t rows, columns; const char* keyword; std::uint32_t value; };
    // A pair that is not offered, such as 16x20, falls back to "Report" and still returns true.
    // The row 256 + 8 guards against comparing only the low byte, which would take 264 rows for 8
    // and choose 8x40.
    const SizeCase cases[] = {
        {16, 40, "16x40", 7}, {8, 20, "8x20", 3}, {8, 40, "8x40", 2}, {4, 20, "4x20", 4},
        {2, 20, "2x20", 5},   {2, 16, "2x16", 6}, {16, 20, "Report", 1}, {0, 0, "Report", 1}, {256 + 8, 40, "Report", 1},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.keyword);
        DFScreenSize size;
        EXPECT_TRUE(size.SetRowsColumns(c.rows, c.columns));
        EXPECT_EQ(size.GetValue(), c.value);
        EXPECT_EQ(size.GetTextFormValue(), c.keyword);
    }
    DFScreenSize size;
    EXPECT_EQ(size.GetText(), "8x40");
    EXPECT_EQ(size.GetRows() * 100 + size.GetColumns(), 840u);
    size.SetValue(1);
    // "Report" has no fixed size, so both rows and columns are 0.
    EXPECT_EQ(size.GetRows() + size.GetColumns(), 0u);
    // 0 is no choice at all: unlike "Report" it is invalid, though it gives 0 rows as well.
    size.SetValue(0);
    EXPECT_FALSE(size.IsValid());
    EXPECT_EQ(size.GetRows(), 0u);
    // The keyword replaces even an invalid value, and rows and columns follow from it.
    EXPECT_TRUE(size.SetFromTextFormValue("2x16"));
    EXPECT_EQ(size.GetColumns(), 16u);
    EXPECT_EQ(size.GetChoiceText(0), "Report");
    EXPECT_TRUE(size.IsKindOf(kKindScreenSize) && size.IsKindOf(kKindEnumerated));
}

} // namespace
