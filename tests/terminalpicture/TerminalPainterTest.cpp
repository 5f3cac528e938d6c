/*
 * Checks the painters that draw a terminal's housing: their fixed layout, the cache that shares
 * them between terminals, and what they draw on a recording surface. Layout tests make a painter
 * by name and compare margins, items and sheet positions with tables. Cache tests work on a store
 * shared by the whole process, so they compare use counts with the count they found. Drawing tests
 * let the painter put out a picture or labels and read the calls back; the labels come from the
 * current project's strips unless a keyboard is bound to the painter.
 */
#include "terminalpicture/PainterCache.h"
#include "terminalpicture/PainterModels.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminalpicture/TextStripSheet.h"

#include "model/DJkey.h"
#include "model/DTextStrip.h"
#include "model/DTextStripContainer.h"
#include "model/ProjectAccessors.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV50_230.h"
#include "tests/terminalpicture/PainterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The caller owns the painter. A name without a painter gives null, as ZAV50 does below, so tests
// that go through tables assert on the result before they use it.
std::unique_ptr<TerminalPainter> Make(const char* name)
{
    return CreateTerminalPainter(name, nullptr);
}

// A terminal of a model class, whatever the model switches hide.
std::unique_ptr<Terminal> ModelOfClass(std::string_view className)
{
    // Ids without a class give a null name, which has to be ruled out before the comparison, since
    // a string view cannot be made from a null pointer. If no id has the class the result is null,
    // and the tests assert on that.
    for (std::uint32_t id = 1; id < 1024; ++id)
        if (const char* name = GetTerminalClassName(id); name && className == name)
            return CreateTerminal(id);
    return nullptr;
}

// One model's expected values; the margins are those of the picture around the display, and the
// four counts are sizes of the painter's lists. Models without strips, such as U5, still answer
// with a sheet orientation. It is 0 for TARVIK90 and J900 and 1 for the other models in the table.
struct ModelRow
{
    const char* name;
    double left, top, right, bottom;
    std::size_t keys, leds, strips, outlines;
    int orientation;
};

TEST(PainterModels, EachModelHasItsMarginsCountsAndSheetOrientation)
{
    const ModelRow rows[] = {
        {"TARVIK10", 43, 26, 43, 25, 3, 0, 0, 0, 1},       {"TARVIK12", 43, 26, 43, 25, 3, 0, 0, 0, 1},
        {"TARVIK20", 58, 39, 59, 63, 5, 5, 5, 1, 1},       {"TARVIK30", 81, 77, 65, 77, 8, 16, 16, 2, 1},
        {"TARVIK60", 88, 94, 54, 80, 16, 16, 16, 2, 1},    {"TARVIK70", 124, 113, 270, 106, 16, 16, 16, 2, 1},
        {"TARVIK71", 125, 115, 91, 130, 8, 8, 8, 1, 1},    {"TARVIK90", 138, 155, 80, 160, 22, 20, 20, 2, 0},
        {"TARVIK91", 106, 118, 101, 150, 0, 0, 0, 0, 1},   {"U5", 31, 30, 25, 44, 4, 0, 0, 0, 1},
        {"J50", 30, 30, 25, 44, 4, 0, 0, 0, 1},            {"J100", 43, 30, 45, 44, 4, 0, 0, 0, 1},
        {"J200", 62, 47, 56, 62, 5, 5, 5, 1, 1},           {"J300", 83, 80, 75, 76, 8, 16, 16, 2, 1},
        {"J600", 88, 75, 62, 98, 16, 16, 16, 2, 1},        {"J610Landscape", 125, 95, 95, 60, 0, 0, 0, 0, 1},
        {"J610Portrait", 98, 125, 55, 95, 0, 0, 0, 0, 1},  {"J700", 128, 126, 118, 135, 16, 14, 14, 2, 1},
        {"J710", 125, 115, 91, 130, 8, 8, 8, 1, 1},        {"J900", 145, 156, 138, 160, 22, 20, 20, 2, 0},
        {"J910", 106, 118, 101, 150, 0, 0, 0, 0, 1},
    };
    for (const ModelRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto painter = Make(row.name);
        // Asserting ends the test here instead of calling through a null pointer in the lines
        // below.
        ASSERT_NE(painter, nullptr);
        EXPECT_EQ(painter->GetLeftMargin(), row.left);
        EXPECT_EQ(painter->GetTopMargin(), row.top);
        EXPECT_EQ(painter->GetRightMargin(), row.right);
        EXPECT_EQ(painter->GetBottomMargin(), row.bottom);
        EXPECT_EQ(painter->GetKeys().size(), row.keys);
        EXPECT_EQ(painter->GetLeds().size(), row.leds);
        EXPECT_EQ(painter->GetStrips().size(), row.strips);
        EXPECT_EQ(painter->GetOutlines().size(), row.outlines);
        EXPECT_EQ(painter->GetStripSheetOrientation(), row.orientation);
        EXPECT_EQ(painter->CoversSurroundings(), 1);
    }
    EXPECT_EQ(Make("ZAV50"), nullptr);
}

// Our own layouts must fit the generated pictures: every item inside the picture and off the display.
TEST(PainterModels, ItemsLieInsideThePictureAndOffTheDisplay)
{
    for (const char* name : {"TARVIK10", "TARVIK12", "TARVIK20", "TARVIK30", "TARVIK60", "TARVIK70", "TARVIK71",
                             "TARVIK90", "U5", "J50", "J100", "J200", "J300", "J600", "J700", "J710", "J900"}) {
        SCOPED_TRACE(name);
        const auto painter = Make(name);
        int width = 0;
        int height = 0;
        ASSERT_TRUE(painter->GetPictureSize(width, height));
        const double l = painter->GetLeftMargin();
        // The picture is drawn one row higher than the items and the display, as the drawing test
        // shows with a top of minus one zoomed pixel. A row on the display therefore lies one row
        // further down in the picture than the top margin says.
        const double t = painter->GetTopMargin() + 1;
        const double displayWidth = width - l - painter->GetRightMargin();
        const double displayHeight = height - t - painter->GetBottomMargin();
        for (const auto* list : {&painter->GetKeys(), &painter->GetLeds(), &painter->GetStrips()})
            for (const auto& item : *list) {
                const TermRect& r = item->rect;
                SCOPED_TRACE(testing::Message() << "item " << item->id << " at " << r.left << "," << r.top);
                EXPECT_GE(l + r.left, 0);
                EXPECT_GE(t + r.top, 0);
                EXPECT_LT(l + r.right, width);
                EXPECT_LT(t + r.bottom, height);
                // Item coordinates count from the display's corner, so an item is off the display
                // when it lies wholly to one side of it. J900 key 1 runs from -79 to -7 and passes
                // by its right edge being below zero; key 7 starts at 645 and passes by lying to
                // the right.
                EXPECT_TRUE(r.right < 0 || r.left >= displayWidth || r.bottom < 0 || r.top >= displayHeight);
            }
    }
}

struct ItemCase
{
    const char* model;
    char list;  // 'k', 'l', 's'
    std::uint32_t id;
    TermRect rect;
};

TEST(PainterModels, TellingItemsLieWhereTheHousingHasThem)
{
    const ItemCase cases[] = {
        {"J900", 'k', 1, {-79, 17, -7, 81}},      {"J900", 'k', 7, {645, 17, 716, 81}},
        {"J900", 'l', 1, {23, -79, 41, -63}},     {"J900", 'l', 11, {23, 548, 41, 564}},
        {"J900", 's', 1, {4, -56, 59, -29}},      {"TARVIK30", 'k', 1, {-46, 113, -12, 139}},
        {"TARVIK30", 'l', 1, {-36, -46, -23, -38}}, {"TARVIK30", 'l', 9, {-35, 102, -23, 110}},
        {"TARVIK30", 's', 1, {-45, -31, -13, -18}}, {"TARVIK30", 's', 9, {-45, 83, -13, 96}},
        {"TARVIK10", 'k', 3, {87, 26, 111, 45}},  {"J100", 'k', 4, {96, 36, 114, 56}},
        {"J50", 'k', 1, {-15, 36, 5, 76}},        {"J200", 's', 5, {124, 41, 153, 53}},
        {"J200", 'l', 2, {14, 57, 22, 65}},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.list << c.id);
        const auto painter = Make(c.model);
        const auto& list =
            c.list == 'k' ? painter->GetKeys() : c.list == 'l' ? painter->GetLeds() : painter->GetStrips();
        // Items are looked up by id because their place in the list need not follow it; a
        // keyboard's list, for one, runs 1, 9, 2.
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item->id == c.id; });
        ASSERT_NE(it, list.end());
        EXPECT_EQ((*it)->rect, c.rect);
    }
}

TEST(PainterModels, KeyboardItemsComeColumnByColumn)
{
    const auto painter = CreateKeyboardPainter();
    ASSERT_EQ(painter->GetKeys().size(), 16u);
    // Eight columns of two keys: the upper key n is followed by the lower key n + 8, so index 1
    // holds key 9 and index 15 holds item 16.
    EXPECT_EQ(painter->GetKeys()[0]->id, 1u);
    EXPECT_EQ(painter->GetKeys()[1]->id, 9u);
    EXPECT_EQ(painter->GetKeys()[2]->id, 2u);
    EXPECT_EQ(painter->GetStrips()[15]->id, 16u);
    const TermObject* strip16 = painter->FindStripItem(16);
    ASSERT_NE(strip16, nullptr);
    // Strip 16 is the eighth in the lower row, seven steps from the first: 31 + 55.4 * 7 = 418.8
    // in the picture and 9 + 22 * 7 = 163 on the sheet. The tolerance absorbs the rounding of the
    // steps in doubles.
    EXPECT_NEAR(strip16->rect.left, 31 + 55.4 * 7, 1e-9);
    EXPECT_EQ(strip16->rect.top, 142);
    EXPECT_NEAR(strip16->stripRect.left, 9 + 22 * 7, 1e-9);
    EXPECT_EQ(strip16->stripRect.bottom, 41.25);
    EXPECT_EQ(painter->GetOutlines()[1]->stripRect, (TermRect{7, 28.75, 200, 41.75}));
}

// Ties a strip to the LED and the key it labels and to its place on the paper sheet. A key of -1
// means that the strip labels an LED alone, like J300 strip 3, whereas J300 strip 9 labels LED 9
// and key 1.
struct OwnershipCase
{
    const char* model;
    std::uint32_t strip;
    int led;
    int key;
    TermRect sheet;
};

TEST(PainterModels, StripsBelongToTheirLedAndKeyAndSitOnTheSheet)
{
    const OwnershipCase cases[] = {
        {"J300", 3, 3, -1, {7 + 2 * 21.1, 8, 7 + 2 * 21.1 + 19.7, 15.2}},
        {"J300", 9, 9, 1, {7, 18, 26.7, 27.6}},
        {"TARVIK60", 10, 10, 2, {9.25 + 20.43, 20.5, 9.25 + 20.43 + 15.5, 28.5}},
        {"J600", 9, 9, 9, {7, 18, 23.2, 28.6}},
        {"J700", 6, 6, -1, {30.2 + 5 * 20, 1, 30.2 + 5 * 20 + 16.9, 8.5}},
        {"J700", 7, 7, 9, {10.2, 12.2, 27.1, 24.2}},
        {"J900", 11, 11, 13, {21.5, 11.75, 40.5, 23.75}},
        {"TARVIK70", 16, 16, 16, {11.2 + 7 * 20, 12.25, 11.2 + 7 * 20 + 15, 20.25}},
        {"TARVIK20", 5, 5, 5, {7.75 + 4 * 26.5, 8.25, 7.75 + 4 * 26.5 + 17.5, 16.25}},
        {"J710", 8, 8, 8, {10 + 7 * 20, 1, 10 + 7 * 20 + 17, 8}},
    };
    for (const OwnershipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " strip " << c.strip);
        const auto painter = Make(c.model);
        const TermObject* strip = painter->FindStripItem(c.strip);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->ledNumber, c.led);
        EXPECT_EQ(strip->keyNumber, c.key);
        EXPECT_NEAR(strip->stripRect.left, c.sheet.left, 1e-9);
        EXPECT_NEAR(strip->stripRect.top, c.sheet.top, 1e-9);
        EXPECT_NEAR(strip->stripRect.right, c.sheet.right, 1e-9);
        EXPECT_NEAR(strip->stripRect.bottom, c.sheet.bottom, 1e-9);
        EXPECT_EQ(painter->FindStripOfLed(c.led), strip);
        // -1 stands for no key, so there is nothing to look up in the other direction.
        if (c.key > 0) {
            EXPECT_EQ(painter->FindStripOfKey(c.key), strip);
        }
    }
}

TEST(PainterCache, OneEntryPerNameKeptWhateverTheUses)
{
    TerminalPainter* first = GetCachedPainter("J300", &CreateTerminalPainter, nullptr);
    // The cache outlives a single test and others may have asked for J300 before, so the count
    // found here is the base for the comparisons that follow.
    const int uses = GetCachedPainterUses(first);
    EXPECT_EQ(GetCachedPainter("J300", &CreateTerminalPainter, nullptr), first);
    EXPECT_EQ(GetCachedPainterUses(first), uses + 1);
    EXPECT_NE(GetCachedPainter("J300x", &CreateTerminalPainter, nullptr), first);

    // A painter made outside the cache is not released through it, even though its name matches an
    // entry: the cache goes by the pointer, not the name.
    const auto stranger = Make("J300");
    EXPECT_FALSE(ReleaseCachedPainter(stranger.get()));
    EXPECT_FALSE(ReleaseCachedPainter(nullptr));
    EXPECT_EQ(GetCachedPainterUses(first), uses + 1);
    // The count stands at uses + 1, so the last two of these releases find it at zero already.
    // They still succeed, the count stays at zero, and the entry is kept: the next request returns
    // the same pointer.
    for (int i = 0; i < uses + 3; ++i)
        EXPECT_TRUE(ReleaseCachedPainter(first));
    EXPECT_EQ(GetCachedPainterUses(first), 0);
    EXPECT_EQ(GetCachedPainter("J300", &CreateTerminalPainter, nullptr), first);
}

TEST(TerminalGetPainter, ModelsOfOneNameShareOnePainter)
{
    const auto a = ModelOfClass("TARVIK30_200");
    const auto b = ModelOfClass("TARVIK30_420");
    ASSERT_TRUE(a && b);
    ASSERT_NE(a->GetPainter(), nullptr);
    EXPECT_EQ(a->GetPainter(), b->GetPainter());

    const auto landscape = ModelOfClass("TARVIK67_400");
    const auto portrait = ModelOfClass("TARVIK67PORTRAIT_400");
    ASSERT_TRUE(landscape && portrait);
    EXPECT_NE(landscape->GetPainter(), portrait->GetPainter());
    // With no factory passed, the lookup can only hand out an entry that exists. The GetPainter
    // calls of the line above have made both entries, so this shows under which name each terminal
    // keeps its painter.
    EXPECT_EQ(landscape->GetPainter(), GetCachedPainter("J610Landscape", nullptr, nullptr));
    EXPECT_EQ(portrait->GetPainter(), GetCachedPainter("J610Portrait", nullptr, nullptr));
    EXPECT_TRUE(portrait->GetPainter()->GetKeys().empty());

    const auto u5 = ModelOfClass("TARVIK5_100");
    const auto j50 = Make("J50");
    ASSERT_TRUE(u5 && u5->GetPainter());
    // The left margin of 31 tells this painter from J50's, which has 30; the top margin and the
    // fourth key are the same in both.
    EXPECT_EQ(u5->GetPainter()->GetLeftMargin(), 31);
    EXPECT_EQ(u5->GetPainter()->GetTopMargin(), j50->GetTopMargin());
    EXPECT_EQ(u5->GetPainter()->GetKeys()[3]->rect, j50->GetKeys()[3]->rect);

    const ZAV50_230 oldest;
    EXPECT_EQ(oldest.GetPainter(), nullptr);
}

TEST(TerminalGetPainter, ATerminalGivesItsUseBackWhenItGoes)
{
    auto terminal = ModelOfClass("TARVIK70_400");
    ASSERT_TRUE(terminal);
    TerminalPainter* painter = terminal->GetPainter();
    // GetPainter has counted one use for this terminal by now. The painter may still be asked
    // about after the terminal is gone, because the cache keeps an entry whatever its uses.
    const int uses = GetCachedPainterUses(painter);
    terminal.reset();
    EXPECT_EQ(GetCachedPainterUses(painter), uses - 1);
}

// Pictures and zoom.
TEST(TerminalPainterDraw, ZoomPicksThePictureAndStretchesIt)
{
    const auto painter = Make("J200");  // a 4x picture only
    int width = 0;
    int height = 0;
    ASSERT_TRUE(painter->GetPictureSize(width, height));
    struct Case { int zoom; DeviceRect dest; };
    // The source is the whole 4x picture at either zoom, and only the destination changes. Right
    // and bottom are the last pixel, hence the -1, and the picture is moved up by one row, so at
    // zoom 2 it starts at -2 and ends one row early. The small clip does not shorten it.
    for (const Case& c : {Case{2, {0, -2, width * 2 - 1, (height - 1) * 2 - 1}},
                          Case{4, {0, -4, width * 4 - 1, (height - 1) * 4 - 1}}}) {
        SCOPED_TRACE(c.zoom);
        RecordingSurface surface;
        painter->DrawPicture(surface, {0, 0, 10, 10}, c.zoom, 0, 0);
        ASSERT_EQ(surface.pictures.size(), 1u);
        EXPECT_EQ(surface.pictures[0].dest, c.dest);
        EXPECT_EQ(surface.pictures[0].source, (DeviceRect{0, 0, width * 4 - 1, height * 4 - 1}));
        EXPECT_EQ(surface.depth, 0);
    }
}

TEST(TerminalPainterDraw, DisplayAndStripsAreCutFromThePicture)
{
    ModelProject project("TARVIK20_200");
    const auto painter = Make("TARVIK20");
    painter->SetOrigin(5, 7);
    RecordingSurface surface;
    painter->DrawPicture(surface, {0, 0, 2000, 2000}, 2, 1, 0);
    // The display comes first, followed by the model's five strips, which are drawn separately and
    // must not be covered by the picture.
    ASSERT_EQ(surface.excluded.size(), 6u);
    // The terminal's display at the margins, scrolled one pixel.
    const int w = GetDisplayPixelWidth();
    const int h = GetDisplayPixelHeight();
    // Traced for the left edge: margin 58 less one scrolled pixel, times zoom 2, plus the origin
    // 5, is 119. The top is 39 * 2 + 7 = 85, since nothing is scrolled vertically.
    EXPECT_EQ(surface.excluded[0], (DeviceRect{(58 - 1) * 2 + 5, 39 * 2 + 7, (w - 1 + 58) * 2 + 5 - 1,
                                               (h + 39) * 2 + 7 - 1}));
    EXPECT_EQ(surface.excluded[1], painter->GetStrips()[0]->rect.ToDevice(*painter, 1, 0, 2));
    // What the clip holds beyond the picture gets the background.
    ASSERT_EQ(surface.fills.size(), 2u);
    EXPECT_EQ(surface.fills[0].rgb, TerminalPainter::kBackgroundColor);
}

class StripLabels : public testing::Test
{
protected:
    StripLabels() : m_painter(Make("TARVIK20")) {}

    // May be called again for the same number, in which case the new text replaces the old one, as
    // the table test below needs. The strip is returned so that a test can set its adjustment too.
    DTextStrip& Strip(std::uint32_t number, const char* text)
    {
        DTextStrip* strip = GetTextStripContainer()->CreateStrip(number);
        strip->m_text.SetText(text);
        return *strip;
    }
    std::vector<std::string> Drawn(const RecordingSurface& surface)
    {
        std::vector<std::string> texts;
        for (const auto& t : surface.texts)
            texts.push_back(t.text);
        return texts;
    }

    ModelProject m_project{"TARVIK20_200"};
    std::unique_ptr<TerminalPainter> m_painter;
};

// On paper a line wider than its strip is printed in pieces, each narrower than the strip.
TEST_F(StripLabels, ALineWiderThanItsStripIsBrokenIntoPiecesThatFit)
{
    Strip(1, "ABCDEFGHIJ");  // strip 1 is 29 units wide at zoom 1: four characters of 6 fit
    const TermObject& item = *m_painter->FindStripItem(1);
    RecordingSurface surface;
    m_painter->DrawTextStrip(surface, item.rect.ToDevice(*m_painter, 0, 0, 1), item, 1.0, true, false);
    // Five characters would take 30 units and the strip has 29, so the ten letters go out as four,
    // four and two. The pieces lie 11 units apart, the height of one line.
    EXPECT_EQ(Drawn(surface), (std::vector<std::string>{"ABCD", "EFGH", "IJ"}));
    ASSERT_EQ(surface.texts.size(), 3u);
    EXPECT_EQ(surface.texts[1].y - surface.texts[0].y, 11);
    for (const auto& t : surface.texts)
        EXPECT_LT(int(t.text.size()) * RecordingSurface::kCharWidth, t.clip.right - t.clip.left);
}

TEST_F(StripLabels, AnEmptyTextIsOneLineAndAStripWithoutRecordIsWhite)
{
    DTextStrip& strip = Strip(2, "");
    strip.m_vertAdjust.SetValue(3);  // bottom
    strip.m_adjust.SetValue(1);      // right
    RecordingSurface surface;
    m_painter->Draw(surface, {0, 0, 1000, 1000}, 0, 0, 1);
    // The empty line is still put out as a text, which is what makes its position visible here:
    // one line of 11 above the bottom edge, and anchored at the right edge.
    ASSERT_EQ(surface.texts.size(), 1u);
    const DeviceRect rect = m_painter->FindStripItem(2)->rect.ToDevice(*m_painter, 0, 0, 1);
    EXPECT_EQ(surface.texts[0].y, rect.bottom - 11);
    EXPECT_EQ(surface.texts[0].x, rect.right);
    EXPECT_EQ(surface.texts[0].align, PainterSurface::Align::Right);
    const DeviceRect first = m_painter->FindStripItem(1)->rect.ToDevice(*m_painter, 0, 0, 1);
    EXPECT_TRUE(std::any_of(surface.fills.begin(), surface.fills.end(),
                            [&](const auto& f) { return f.rect == first && f.rgb == 0xFFFFFF; }));
}

TEST_F(StripLabels, OnlyStripsMeetingTheClipAreDrawn)
{
    Strip(1, "A");
    Strip(5, "E");
    const DeviceRect fifth = m_painter->FindStripItem(5)->rect.ToDevice(*m_painter, 0, 0, 1);
    RecordingSurface whole;
    // The clip equals the fifth strip's rectangle, so strip 1 falls outside it and strip 5 is
    // drawn; a clip one unit smaller on each side, below, draws no label.
    m_painter->Draw(whole, fifth, 0, 0, 1);
    EXPECT_EQ(Drawn(whole), std::vector<std::string>{"E"});
    RecordingSurface inside;
    m_painter->Draw(inside, {fifth.left + 1, fifth.top + 1, fifth.right - 1, fifth.bottom - 1}, 0, 0, 1);
    EXPECT_TRUE(inside.texts.empty());
}

// On screen a label has the size of its font (8 points at the surface's 254 units to the inch),
// enlarged with the picture: the strip's height on the sheet does not shrink it.
TEST_F(StripLabels, ALabelIsDrawnAtTheSizeOfItsFontTimesTheZoom)
{
    Strip(1, "A");
    auto painter = Make("TARVIK20");
    TermObject& flat = *painter->FindStripItem(2);
    // Takes all height from the strip's place on the sheet. If the font were derived from that
    // height, B would come out in another size than A.
    flat.stripRect.bottom = flat.stripRect.top;
    Strip(2, "B");
    for (const int zoom : {1, 2, 3}) {
        SCOPED_TRACE(zoom);
        RecordingSurface surface;
        painter->Draw(surface, {-5000, -5000, 5000, 5000}, 0, 0, zoom);
        ASSERT_EQ(Drawn(surface), (std::vector<std::string>{"A", "B"}));
        // 8 * 254 / 72 is 28 after rounding; a negative font height asks for the height of the
        // characters themselves. This surface measures 6 by 11 for a character whatever the font,
        // so the labels fit and are not shrunk.
        for (const auto& text : surface.texts)
            EXPECT_EQ(text.fontHeight, -28 * zoom);
    }
}

// A surface whose fonts measure as they are chosen: characters as high as the font and six tenths
// of that wide, lines as a font's height with no leading.
class ScalingSurface final : public RecordingSurface
{
public:
    SurfaceTextMetrics GetTextMetrics() const override { return {std::abs(font.height), 0, 0}; }
    // The division comes before the multiplication by the length, so each character has the same
    // whole width, 12 units at height 21. The test below has to calculate in the same order.
    int GetTextWidth(std::string_view text) const override { return std::abs(font.height) * 6 / 10 * int(text.size()); }
};

// A label too wide or too tall for its strip is drawn smaller, whole inside the strip; a strip too
// small for a legible label gets it at the smallest legible size (6 points: 21 units at 254 to the
// inch), broken into pieces that fit the width.
TEST_F(StripLabels, ALabelIsShrunkToFitItsStripButStaysLegible)
{
    Strip(1, "PUMP\nSTOP");
    const TermObject& item = *m_painter->FindStripItem(1);
    // The strip is about 232 by 96 units at this zoom. Two lines leave at most 48 units each, far
    // below the 224 of the unshrunk font, so here the height decides the size.
    const int zoom = 8;
    const DeviceRect rect = item.rect.ToDevice(*m_painter, 0, 0, zoom);
    ScalingSurface surface;
    m_painter->Draw(surface, {-5000, -5000, 5000, 5000}, 0, 0, zoom);
    ASSERT_EQ(Drawn(surface), (std::vector<std::string>{"PUMP", "STOP"}));
    for (const auto& text : surface.texts) {
        const int height = std::abs(text.fontHeight);
        EXPECT_LT(height, 28 * zoom);  // smaller than the font times the zoom
        EXPECT_GE(height, 21);
        EXPECT_GE(text.y, rect.top);
        EXPECT_LE(text.y + height, rect.bottom);
        EXPECT_LT(height * 6 / 10 * int(text.text.size()), rect.right - rect.left);
    }

    ScalingSurface small;
    // At zoom 1 the strip is 12 units high, less than one line at the smallest legible size, so
    // the label stays at 21 units rather than fit.
    m_painter->Draw(small, {-5000, -5000, 5000, 5000}, 0, 0, 1);
    ASSERT_FALSE(small.texts.empty());
    for (const auto& text : small.texts)
        EXPECT_EQ(text.fontHeight, -21);
}

// On screen a strip shows the lines of its label that fit its height (11 units a line here), a
// line too wide broken into pieces as on paper; where anything is left out, the last line shown
// ends in an ellipsis within the strip's width. The painter that prints turned labels shows them so
// too.
TEST_F(StripLabels, OnScreenAStripShowsTheLinesThatFitAndMarksTheCut)
{
    struct Case
    {
        const char* painter;
        int zoom;  // TARVIK20 strip 1: 29 x 12 units at zoom 1; TARVIK90: 55 x 27
        const char* text;
        std::vector<std::string> shown;
    };
    // "\x85" is the ellipsis in Windows-1252 and counts as one character. At zoom 1 one line fits,
    // and ABCD with an ellipsis would be 30 units in 29, so D gives way. At zoom 2 nine characters
    // take 54 of 58 units and two lines fit; the third piece STU is left out, and R makes room for
    // the mark.
    const Case cases[] = {
        {"TARVIK20", 1, "AB\nCD", {"AB\x85"}},
        {"TARVIK20", 1, "ABCDEFGHIJ", {"ABC\x85"}},
        {"TARVIK20", 3, "AB\nCD", {"AB", "CD"}},
        {"TARVIK20", 2, "ABCDEFGHIJ", {"ABCDEFGHI", "J"}},
        {"TARVIK20", 2, "ABCDEFGHIJKLMNOPQRSTU", {"ABCDEFGHI", "JKLMNOPQ\x85"}},
        {"TARVIK90", 1, "AB\nCD", {"AB", "CD"}},
        {"TARVIK90", 1, "ABCDEFGHIJKLMNOPQRSTU", {"ABCDEFGHI", "JKLMNOPQ\x85"}},
        {"TARVIK90", 1, "AB\nCD\nEF", {"AB", "CD\x85"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.painter) + " zoom " + std::to_string(c.zoom) + " " + c.text);
        // Labels are found through the project and not through the painter's model, so a TARVIK90
        // painter can draw them while the project is a TARVIK20.
        auto painter = Make(c.painter);
        Strip(1, c.text).m_vertAdjust.SetValue(3);  // bottom
        const DeviceRect rect = painter->FindStripItem(1)->rect.ToDevice(*painter, 0, 0, c.zoom);
        RecordingSurface surface;
        painter->Draw(surface, rect, 0, 0, c.zoom);
        EXPECT_EQ(Drawn(surface), c.shown);
        for (const auto& text : surface.texts)
            EXPECT_LT(int(text.text.size()) * RecordingSurface::kCharWidth, rect.right - rect.left) << text.text;
        // The lines shown sit on the strip's bottom.
        ASSERT_FALSE(surface.texts.empty());
        // With bottom adjustment the block is placed by the lines shown, not by those left out:
        // the last one starts 11 units above the edge.
        EXPECT_EQ(surface.texts.back().y + 11, rect.bottom);
    }
}

TEST_F(StripLabels, AKeyboardPainterDrawsTheKeyboardsLabels)
{
    // Both the project and the keyboard have a strip 1, so the text drawn tells which container
    // the painter reads.
    Strip(1, "PROJECT");
    DJkey keyboard;
    keyboard.GetTextStrips().CreateStrip(1)->m_text.SetText("KB");
    TerminalPainter* painter = BindKeyboardPainter(keyboard, m_painter.get());
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(painter->GetKeyboard(), &keyboard);
    RecordingSurface surface;
    painter->Draw(surface, {0, 0, 2000, 2000}, 0, 0, 1);
    EXPECT_EQ(Drawn(surface), std::vector<std::string>{"KB"});
    // The painter keeps a pointer to the keyboard, which is a local of this test, so the binding
    // is undone before the keyboard is destroyed.
    painter->SetKeyboard(nullptr);
}

} // namespace
