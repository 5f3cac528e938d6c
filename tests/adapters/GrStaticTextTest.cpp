/*
 * Tests the static text: how its size, font, character count, checks and series follow the model
 * in use, and what a change of model does to texts and to the block around them. TextTerminal's
 * members choose the static-text adapter, the dynamic-text adapter that measures, and the font
 * codes; they are set before the terminal goes to Use. The Text helper builds the objects.
 * Expected rectangles have inclusive edges and lie on a display of 320 by 240 pixels, so most
 * numbers follow from characters times cell width, plus a frame.
 */
#include "tests/model/GraphicTestSupport.h"

#include "core/DFuncContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DFunc.h"
#include "model/DGrGroup.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "model/TGrStaticTextRules.h"
#include "terminals/ModelTables.h"

#include <optional>
#include <string>

namespace {

// A text of several rows, as the kinds that show rows have.
class RowsText : public DGrStaticText
{
public:
    // Reads a public member, so a test can change the number of rows between two measurements of
    // the same object.
    std::uint32_t GetRowCount() const override { return rows; }
    std::uint32_t rows = 2;
};

// A static-text adapter as the later families': frames and alignment apply, texts of up to 64
// characters; an object costs 10 bytes and one more per character.
class FramedStaticTextAdapter : public TestGraphicAdapter, public TGrStaticTextRules
{
public:
    using TestGraphicAdapter::TestGraphicAdapter;
    bool IsFrameAvailable(const DDataField&) const override { return true; }
    bool IsAdjustAvailable(const DDataField&) const override { return true; }
    std::uint32_t GetMaxTextLength() const override { return 64; }
    std::uint32_t GetMemorySize(const DBase& object) override
    {
        // The cast holds because the terminal names this adapter for static texts only. "Hello"
        // costs 10 + 5 = 15 bytes, a number that the copy and block tests rely on.
        return 10 + std::uint32_t(static_cast<const DGrStaticText&>(object).GetTextField().GetText().size());
    }
};

// The graphic test model with the dynamic-text kind (the six early font cells) and that adapter.
class TextTerminal : public GraphicTestTerminal
{
public:
    bool HasScalableFonts() const override { return scalableFonts; }
    // The J700 codes of the fixed fonts, or the J300 codes (12x16 among them).
    int GetFontIndex(const FontSize& font) const override
    {
        // A cell missing from the chosen table gets index 1, so an unknown size does not stop the
        // measuring.
        return (j300Codes ? FindFontCell(kFontCells8, font.width, font.height)
                          : FindFontCell(kFontCells7, font.width, font.height))
            .value_or(1);
    }

    // When false, the model has no dynamic-text adapter, and static texts have no size.
    bool dynamicText = true;
    bool j300Codes = false;
    // Names the adapter that measures the texts; the J700 and J300 variants give other widths for
    // the same font.
    const char* dynamicTextVariant = "TestGraphicKind";
    bool scalableFonts = false;
    bool framed = true;  // the later families' adapter, else the base rules

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        if (kind == AdapterKind::GrDynText)
            return dynamicText ? dynamicTextVariant : nullptr;
        if (kind == AdapterKind::GrStaticText)
            return framed ? "FramedStaticText" : "TestGraphicKind";
        if (kind == AdapterKind::DigitalProperty)
            return "TestGraphicKind";
        return GraphicTestTerminal::GetAdapterVariant(kind);
    }
};

class GrStaticTextTest : public GraphicTest
{
protected:
    // The framed adapter is registered before Use, since the terminal refers to it by name.
    void SetUp() override
    {
        GraphicTest::SetUp();
        m_adapters.push_back(std::make_unique<ScopedCreator<AdapterCreator>>(
            AdapterCreators(), "FramedStaticText", &CreateAdapter<FramedStaticTextAdapter>));
        Use(std::make_unique<TextTerminal>());
    }

    static std::unique_ptr<DGrStaticText> Text(std::string_view text, std::int32_t x = 0, std::int32_t y = 0,
                                               std::string_view font = "8x8")
    {
        auto object = std::make_unique<DGrStaticText>();
        object->GetTextField().SetText(text);
        object->GetFontField().SetSize(font);
        object->SetX(x);
        object->SetY(y);
        // Comes last because the size in bytes that GetSize returns depends on the text. The width
        // and height follow later changes without it.
        object->RecalcSize();
        return object;
    }
};

TEST_F(GrStaticTextTest, SizeFollowsFontCharactersAndFrame)
{
    auto text = Text("0123456789");
    // Ten characters of 8 pixels are 80 by 8, which ends at 79 and 7.
    EXPECT_EQ(text->GetRect(), GrRect(0, 0, 79, 7));
    // A frame adds 12 less the font's width and height class.
    text->GetFrameField().SetValue(DFFrame::kRaised);
    // For 8x8 both classes are 1, so the frame adds 11 each way: 80 + 11 and 8 + 11. For 32x32 the
    // classes are 4 and 2, which leaves 8 and 10.
    EXPECT_EQ(text->GetWidth(), 91);
    EXPECT_EQ(text->GetHeight(), 19);
    text->GetFontField().SetSize("32x32");
    EXPECT_EQ(text->GetWidth(), 320 + 8);
    EXPECT_EQ(text->GetHeight(), 32 + 10);
    // Without the model's dynamic-text adapter a text has no size.
    auto terminal = std::make_unique<TextTerminal>();
    terminal->dynamicText = false;
    Use(std::move(terminal));
    EXPECT_EQ(text->GetWidth(), 0);
    EXPECT_EQ(text->GetHeight(), 0);
}

TEST_F(GrStaticTextTest, CharacterCountsAllowForTextDynamicsAndTheFrame)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* property;  // a digital property's name, or none
        std::size_t onLength;
        std::uint32_t frame;
        std::uint32_t count;
    };
    // A TEXT property takes over with its longest value, 12 against the 5 of "Hello", while BGCOL
    // changes no text. Both kinds of text stop at the adapter's 64, and a frame takes two more
    // off: 320 / 5 - 2 = 62.
    const Case cases[] = {
        {"plain", "Hello", nullptr, 0, 0, 5},
        {"text dynamic", "Hello", "TEXT", 12, 0, 12},
        {"other dynamic", "Hello", "BGCOL", 12, 0, 5},
        {"adapter's longest", std::string(70, 'x'), nullptr, 0, 0, 64},
        {"dynamic past the longest", "Hello", "TEXT", 80, 0, 64},
        {"frame on 320 pixels", std::string(64, 'x'), nullptr, 0, DFFrame::kInset, 62},
        {"empty", "", nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = Text(c.text);
        text->GetFrameField().SetValue(c.frame);
        if (c.property) {
            auto functions = std::make_unique<DFuncContainer>();
            auto prop = std::make_unique<DDigProp>();
            prop->GetPropertyName().SetText(c.property);
            // Shorter than each on value used here, so the count shows that the longer of the two
            // states decides.
            prop->GetOffValue().SetText("off");
            prop->GetOnValue().SetText(std::string(c.onLength, 'o'));
            functions->AddTail(std::move(prop));
            text->SetFuncContainer(std::move(functions));
        }
        EXPECT_EQ(text->GetCharCount(), c.count);
    }
    // The entry limit: what the display's width holds in a fixed font, at most the adapter's.
    EXPECT_EQ(Text("x", 0, 0, "8x8")->GetMaxTextLength(), 40u);
    // 320 / 8 = 40 for the first font; 320 / 5 = 64 for this one, which is just the adapter's own
    // limit.
    EXPECT_EQ(Text("x", 0, 0, "5x5")->GetMaxTextLength(), 64u);
}

TEST_F(GrStaticTextTest, DraggingPicksTheLargestFontThatFits)
{
    auto text = Text("Hello");
    text->SetRect(GrRect(10, 10, 59, 29));  // 50 x 20
    // Five characters in 50 pixels leave 10 for each, and 20 pixels of height admit a cell of 16.
    // The object then shrinks to the font, 40 by 16, and the rest of the dragged rectangle is
    // given up.
    EXPECT_EQ(text->GetFontField().GetSizeText(), "8x16");
    EXPECT_EQ(text->GetRect(), GrRect(10, 10, 49, 25));
    text->SetRect(GrRect(10, 10, 19, 13));  // 10 x 4: nothing fits
    // When no font fits, the smallest is taken and the object becomes larger than the rectangle
    // asked for.
    EXPECT_EQ(text->GetFontField().GetSizeText(), "5x5");
    // Past the right edge it comes back onto the display; dragged leftwards it ends at the start.
    text->SetRect(GrRect(300, 0, 349, 19));
    EXPECT_EQ(text->GetX(), 320 - 40);
    // The first corner stays put and the second is dragged to the left. The 40 pixels of the
    // fitted text therefore end at 200 and start at 200 - 40 + 1 = 161.
    text->SetCorners(GrPoint(200, 50), GrPoint(151, 69));
    EXPECT_EQ(text->GetRect(), GrRect(161, 50, 200, 65));
}

TEST_F(GrStaticTextTest, LaterFamiliesSizeTheResizableFontAndInsetFramedTexts)
{
    auto terminal = std::make_unique<TextTerminal>();
    terminal->dynamicTextVariant = "TOGrDynText_J700";
    terminal->scalableFonts = true;
    Use(std::move(terminal));
    struct Case
    {
        const char* name;
        const char* font;
        bool italic;
        std::uint32_t frame;
        GrRect dragged;
        const char* fitted;  // the font chosen
        GrRect rect;         // the object's rectangle afterwards
        std::int32_t inset;
    };
    // The text is "abcd". A resizable font needs 4 * 5 = 20 pixels, so 10 by 3 grows to 20 by 5;
    // italic adds half of the height 20, giving 30. A framed 5x5 field is 19 + 10 wide and 5 + 10
    // high. At the corner, 40 by 20 moves back to 320 - 40 and 240 - 20.
    const Case cases[] = {
        {"resizable, at least 5 per character", "Resizable", false, 0, GrRect(10, 10, 19, 12), "Resizable",
         GrRect(10, 10, 29, 14), 0},
        {"italic, half the height wider", "Resizable", true, 0, GrRect(10, 10, 19, 29), "Resizable",
         GrRect(10, 10, 39, 29), 0},
        {"framed: the frame's 10 stay outside the font", "Resizable", false, DFFrame::kRaised,
         GrRect(0, 0, 59, 29), "Resizable", GrRect(0, 0, 59, 29), 5},
        {"past the display's corner", "Resizable", false, 0, GrRect(300, 230, 339, 249), "Resizable",
         GrRect(280, 220, 319, 239), 0},
        // Fixed fonts measure as the text field the screen draws: 8x16 leaves a blank column and
        // two blank rows; a framed 5x5 field is 10 larger each way.
        {"fixed sizes: the largest that fits", "8x8", false, 0, GrRect(10, 10, 59, 29), "8x16",
         GrRect(10, 10, 42, 25), 0},
        {"fixed sizes: the smallest accepted when none fits", "8x8", false, DFFrame::kRaised, GrRect(10, 10, 19, 13),
         "5x5", GrRect(10, 10, 38, 24), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = Text("abcd", 0, 0, c.font);
        // Italic and frame are set before the rectangle, because the fitting reads both; set
        // later, they would not affect the font already chosen.
        text->GetFontField().SetItalic(c.italic);
        text->GetFrameField().SetValue(c.frame);
        text->SetRect(c.dragged);
        EXPECT_EQ(text->GetFontField().GetSizeText(), c.fitted);
        EXPECT_EQ(text->GetRect(), c.rect);
        EXPECT_EQ(text->GetTextInsetX(), c.inset);
        EXPECT_EQ(text->GetTextInsetY(), c.inset);
    }

    // J700 heights count the object's rows; 0 rows leave one.
    RowsText rows;
    rows.GetTextField().SetText("abcd");
    rows.GetFontField().SetSize("8x16");
    // Four cells of 8 and one column more make 33. The height is 2 rows of 16.
    EXPECT_EQ(rows.GetWidth(), 33);
    EXPECT_EQ(rows.GetHeight(), 32);
    rows.rows = 0;
    EXPECT_EQ(rows.GetHeight(), 16);
}

TEST_F(GrStaticTextTest, J300TextsMeasureTheFrameBoxOfTheirField)
{
    auto terminal = std::make_unique<TextTerminal>();
    terminal->dynamicTextVariant = "TOGrDynText_J300";
    // 12x16 belongs to the J300 codes; a cell that GetFontIndex cannot find would get index 1 and
    // with it the measure of another font.
    terminal->j300Codes = true;
    Use(std::move(terminal));
    // "Tank 1" has six characters. 6x8 gives 36 + 1 by 8 + 1, 5x5 gives 30 - 1 by 5, and the two
    // large fonts fill their cells exactly, 72 and 192. A frame adds 10 each way.
    const struct
    {
        const char* font;
        std::uint32_t frame;
        std::int32_t width, height;
    } cases[] = {
        {"6x8", 0, 37, 9},   {"6x8", DFFrame::kRaised, 47, 19}, {"5x5", 0, 29, 5},
        {"12x16", 0, 72, 16}, {"12x16", DFFrame::kRaised, 82, 26}, {"32x32", 0, 192, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + (c.frame ? " framed" : ""));
        auto text = Text("Tank 1", 0, 0, c.font);
        text->GetFrameField().SetValue(c.frame);
        EXPECT_EQ(text->GetWidth(), c.width);
        EXPECT_EQ(text->GetHeight(), c.height);
    }
}

TEST_F(GrStaticTextTest, FontChangesRefitOnRequestAndAlignmentCountsWhereItApplies)
{
    auto text = Text("Hello", 300, 10);
    DGrDynText::FontField font;
    font.SetSize("16x16");
    // Cleared first, so that the flag seen afterwards comes from the font change alone.
    text->SetModified(false);
    EXPECT_TRUE(text->SetFontNoRefit(font));
    EXPECT_TRUE(text->IsModified());
    // Five characters of 16 pixels from 300 run to 379, past the display's 319: setting the font
    // without a refit leaves the position alone.
    EXPECT_EQ(text->GetRect(), GrRect(300, 10, 379, 25));
    // Applied again, the rectangle keeps its font and comes back onto the display.
    EXPECT_TRUE(text->RefitRect());
    EXPECT_EQ(text->GetFontField().GetSizeText(), "16x16");
    EXPECT_EQ(text->GetRect(), GrRect(240, 10, 319, 25));
    EXPECT_EQ(text->GetTextInsetX(), 0);

    // The framed adapter says that alignment applies, so all five characters count. Under the base
    // rules, chosen next, the answer is 0.
    EXPECT_EQ(text->GetAlignedCharCount(), 5u);
    auto terminal = std::make_unique<TextTerminal>();
    terminal->framed = false;
    Use(std::move(terminal));
    EXPECT_EQ(text->GetAlignedCharCount(), 0u);
}

TEST_F(GrStaticTextTest, CreateSeriesContinuesTheTrailingNumbers)
{
    struct Case
    {
        const char* a;
        const char* b;
        std::optional<std::string> next;
    };
    // The step is the difference of the two numbers, so 12 and 14 give 16, and 2 and 1 give 0.
    // Equal texts, or a second one without a number, repeat the second. Different wording gives no
    // series, nor does a number beyond 32 bits, though the largest one may repeat with a step of
    // 0.
    const Case cases[] = {
        {"Tank 1", "Tank 2", "Tank 3"},
        {"Tank 2", "Tank 1", "Tank 0"},
        {"Tank 8", "Tank 9", "Tank 10"},
        {"T-5", "T-3", "T-1"},
        {"12", "14", "16"},
        {"Valve", "Valve", "Valve"},
        {"Tank1", "Tank", "Tank"},
        {"Valve", "Pump", std::nullopt},
        {"N2147483646", "N2147483647", std::nullopt},  // the next number does not fit 32 bits
        {"N-2147483648", "N0", std::nullopt},
        {"N99999999999", "N1", std::nullopt},          // nor does the first
        {"N2147483647", "N2147483647", "N2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        auto a = Text(c.a, 10, 10);
        auto b = Text(c.b, 30, 10);
        // Both flags start as true, so that false afterwards shows that the call has set them.
        bool ioEmptied = true;
        bool moved = true;
        auto next = DGrObject::CreateSeriesNext(a.get(), b.get(), ioEmptied, moved);
        EXPECT_FALSE(ioEmptied);
        ASSERT_EQ(next != nullptr, c.next.has_value());
        if (!next)
            continue;
        EXPECT_EQ(static_cast<DGrStaticText&>(*next).GetTextField().GetText(), *c.next);
        // The new object's size in bytes is worked out for its own text, so "Tank 10" costs one
        // more than "Tank 9".
        EXPECT_EQ(next->GetSize(), 10 + c.next->size());
        // The position continues as the numbers do: 10, 30, then 50.
        EXPECT_EQ(next->GetX(), 50);
        EXPECT_FALSE(moved);
    }
    // Placed past the right edge it ends one pixel before the last column.
    auto a = Text("A1", 200, 10);
    auto b = Text("A2", 260, 10);
    bool ioEmptied = false;
    bool moved = false;
    auto next = DGrObject::CreateSeriesNext(a.get(), b.get(), ioEmptied, moved);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(moved);
    // The step of 60 would put it at 320, outside the display. "A2" is 16 pixels wide, so it is
    // moved back to 303, and moved reports that.
    EXPECT_EQ(next->GetX(), 320 - 16 - 1);
    // Only static texts continue each other.
    DGrRectangle rectangle(30, 10, 10, 10);
    EXPECT_EQ(DGrObject::CreateSeriesNext(a.get(), &rectangle, ioEmptied, moved), nullptr);
}

TEST_F(GrStaticTextTest, ChecksAndCopies)
{
    struct Case
    {
        std::string text;
        std::uint32_t frame;
        int code;
    };
    // The limits are tried on both sides: 65 is one more than the adapter's 64, and framed texts
    // pass with 62 and fail with 63. A tab is refused, while a character above 127, as in the
    // fifth text, is accepted.
    const Case cases[] = {
        {"Hello", 0, kValid},
        {"", 0, kErrFieldBlank},
        {std::string(65, 'x'), 0, kErrStringTooLong},
        {"Tab\there", 0, kErrInvalidCharacter},
        {"\xC4pfel", 0, kValid},
        {std::string(62, 'x'), DFFrame::kRaised, kValid},
        {std::string(63, 'x'), DFFrame::kRaised, kErrStringTooLong},  // 320 / 5 - 2 = 62
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto text = Text(c.text);
        text->GetFrameField().SetValue(c.frame);
        EXPECT_EQ(text->Verify(0), c.code == kValid);
        // Verify leaves its code in global state, so it is read before anything else is checked.
        EXPECT_EQ(GetLastValidationCode(), c.code);
    }

    // A copy takes the text and its compiled size.
    auto source = Text("Hello");
    DGrStaticText copy;
    // A new text has no size in bytes until RecalcSize or a copy provides one.
    EXPECT_EQ(copy.GetSize(), 0u);
    copy.CopyFrom(*source);
    EXPECT_EQ(copy.GetTextField().GetText(), "Hello");
    EXPECT_EQ(copy.GetSize(), 15u);
    EXPECT_TRUE(copy.IsEquivalent(*source));
}

TEST_F(GrStaticTextTest, BlockReadFromTextDropsEmptyTexts)
{
    DGraphicBlock block(5);
    block.AddTail(Text("Title", 10, 10));
    block.AddTail(Text("", 40, 40));
    block.AddTail(Text("Unit", 80, 10));
    const std::string text = WriteTextForm(block);
    EXPECT_NE(text.find("[[GrStaticText]]"), std::string::npos);

    DGraphicBlock read;
    ASSERT_TRUE(ReadTextForm(text, read));
    // Three texts went into the block, and the one without characters does not come back from the
    // text form.
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_TRUE(read.Children().front()->IsEquivalent(*block.Children().front()));
    EXPECT_EQ(static_cast<DGrStaticText&>(*read.Children().back()).GetTextField().GetText(), "Unit");
    // 10 + 5 for "Title" and 10 + 4 for "Unit": the dropped text leaves no bytes behind in the
    // block's size.
    EXPECT_EQ(read.GetSize(), 15u + 14u);
    // The archive must give the block back just as the text form left it. The loaded block is a
    // temporary that lives until the comparison is done.
    EXPECT_EQ(WriteTextForm(read), WriteTextForm(*ArchiveRoundTrip(read)));
}

// On a model without groups of dynamic objects, static texts and groups holding one go first with
// the dynamic objects, in reverse order; other static objects stay behind.
TEST_F(GrStaticTextTest, ModelChangeMovesStaticTextsFirst)
{
    auto previous = std::make_unique<TextTerminal>();
    auto withoutGroups = std::make_unique<TextTerminal>();
    withoutGroups->dynamicGroups = false;
    Use(std::move(withoutGroups));
    // Holds a plain pointer to the previous terminal. It is declared after that terminal and so is
    // destroyed before it.
    const ScopedPreviousTerminal change(previous.get());

    DGraphicBlock block(4);
    block.AddTail(std::make_unique<DGrLine>(0, 50, 30, 0));
    // The address identifies the object later on, since the purge reorders the children without
    // replacing them.
    const DBase* line = block.Children().back().get();
    block.AddTail(Text("Label", 10, 100));
    const DBase* label = block.Children().back().get();
    // A group with a line and a text: one text inside is enough to make the whole group move.
    auto group = std::make_unique<DGrGroup>(0, 150, 60, 20);
    group->AddObject(std::make_unique<DGrLine>(0, 150, 30, 0));
    group->AddObject(Text("Unit", 0, 160));
    const DBase* labelled = group.get();
    block.AddTail(std::move(group));
    block.AddTail(std::make_unique<DGrRectangle>(0, 0, 10, 10));
    const DBase* rectangle = block.Children().back().get();

    EXPECT_TRUE(block.PurgeUnsupported(true));
    std::vector<const DBase*> order;
    for (const auto& child : block.Children())
        order.push_back(child.get());
    // Label was added before the group and now comes after it, which is the reverse order. Line
    // and rectangle keep their order behind them.
    EXPECT_EQ(order, (std::vector<const DBase*>{labelled, label, line, rectangle}));
}

// On a model whose static texts have no frame the frame goes; the toolbar's colours are the text
// and background colours.
TEST_F(GrStaticTextTest, ModelChangeResetsTheFrameAndToolbarColoursAreTheTexts)
{
    auto text = Text("Hello", 10, 10);
    text->GetFrameField().SetValue(DFFrame::kInset);
    DFColor colour;
    colour.SetValue(5);
    EXPECT_TRUE(text->SetFgColor(colour));
    colour.SetValue(9);
    EXPECT_TRUE(text->SetBgColor(colour));
    EXPECT_EQ(text->GetTextColorField().GetValue(), 5u);
    // colour still holds the 9 of the background, so the 5 read next can only come from the text.
    EXPECT_TRUE(text->GetFgColor(colour));
    EXPECT_EQ(colour.GetValue(), 5u);

    auto previous = std::make_unique<TextTerminal>();
    auto plain = std::make_unique<TextTerminal>();
    plain->framed = false;
    Use(std::move(plain));
    const ScopedPreviousTerminal change(previous.get());
    // The check-only call reports the change but leaves the frame as it is; only the second call
    // removes it.
    EXPECT_TRUE(text->PurgeUnsupported(false));
    EXPECT_EQ(text->GetFrame(), DFFrame::kInset);
    EXPECT_TRUE(text->PurgeUnsupported(true));
    EXPECT_EQ(text->GetFrame(), DFFrame::kNone);
    // The frame is all that goes; the text itself survives the change.
    EXPECT_EQ(text->GetTextField().GetText(), "Hello");
}

} // namespace
