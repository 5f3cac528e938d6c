/*
 * Fills graphic blocks with the built-in alarm and system monitor screens and compares the result
 * with golden descriptions. A table of cases names the screen, the test display and the expected
 * objects, keys, background and last key row; three tests walk that same table. For each case a
 * terminal is made and set as current before a block is created, then FillSystemScreen works on
 * the block and helpers turn its children into text or number pairs. The remaining test looks at a
 * key box alone, on two J700 and J900 models.
 */
#include "model/DGraphicBlock.h"
#include "model/DGrKeyBox.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "model/DGrSymbolKinds.h"
#include "model/DGrTerminalKinds.h"
#include "model/DGrTouchKey.h"
#include "model/DKeyContainer.h"
#include "model/SystemScreens.h"
#include "terminals/CurrentTerminal.h"
#include "model/ModelDataClasses.h"
#include "terminals/TDisplay.h"
#include "terminals/ZAVJ700_400.h"
#include "terminals/ZAVJ900_100.h"
#include "terminals/ZAVJ700_120.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The J700 model on a 640 x 480 display with the block keys the J900 screens use.
class WideTerminal : public ZAVJ700_120
{
protected:
    // Starts from the J700's own specification and replaces the size and the block keys, so
    // whatever else the J700 sets stays in force. The display is written through directly, which
    // relies on the base specification having one. Cells stay 8 x 8 pixels: 640 / 80 = 8 and 480 /
    // 60 = 8, so change the cell counts and the pixel sizes together.
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec = ZAVJ700_120::GetHardwareSpec();
        spec.display->columns = 80;
        spec.display->rows = 60;
        spec.display->pixelWidth = 640;
        spec.display->pixelHeight = 480;
        // The key box cases on this display expect block keys numbered 7 to 10, which lie inside
        // this range of 1 to 12.
        spec.blockFunctionKeys = KeyRange{1, 12};
        return spec;
    }
};

// The J700 model turned to a 240 x 320 portrait display.
class PortraitTerminal : public ZAVJ700_120
{
public:
    // The panel screens are run on this model as well as on the landscape one, with the same
    // SystemScreen value, so the display alone accounts for their different geometry.
    bool IsPortraitModel() const override { return true; }

protected:
    // Like the wide model it changes the size alone, and again with cells of 8 x 8 pixels: 240 /
    // 30 and 320 / 40.
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec = ZAVJ700_120::GetHardwareSpec();
        spec.display->columns = 30;
        spec.display->rows = 40;
        spec.display->pixelWidth = 240;
        spec.display->pixelHeight = 320;
        return spec;
    }
};

// Selects the test model of a case. The table stores this value instead of a terminal, so that
// each run gets a new terminal of its own.
enum class Display { J700, Wide, Portrait };

// The caller owns the terminal and has to keep it alive for as long as it is the current one. J700
// leaves the switch and meets the return at the end, which gives the function a result on every
// path.
std::unique_ptr<Terminal> MakeTerminal(Display display)
{
    switch (display) {
    case Display::Wide: return std::make_unique<WideTerminal>();
    case Display::Portrait: return std::make_unique<PortraitTerminal>();
    case Display::J700: break;
    }
    return std::make_unique<ZAVJ700_120>();
}

// Both corners are inclusive, which matters when reading the golden texts: "0,0-292,239" is 293
// pixels wide and 240 high, and a neighbour on the right starts at 293.
std::string Corners(const GrRect& rect)
{
    std::ostringstream out;
    out << rect.Left() << ',' << rect.Top() << '-' << rect.Right() << ',' << rect.Bottom();
    return out.str();
}

// One line per object: its kind, geometry and the fields the screens set.
std::string Describe(const DBase& object)
{
    // The first cast that succeeds decides the text. A new kind derived from one already listed
    // has to be tested before its base, or it would be described as the base and lose its own
    // fields.
    std::ostringstream out;
    if (auto* rectangle = dynamic_cast<const DGrRectangle*>(&object)) {
        out << "rect " << Corners(rectangle->GetRect()) << " w" << rectangle->GetLineWidthValue() << " c"
            << rectangle->GetFgColorField().GetValue() << (rectangle->IsFilled() ? " filled" : " open") << " frame"
            << rectangle->GetFrameField().GetValue();
    } else if (auto* box = dynamic_cast<const DGrKeyBox*>(&object)) {
        out << "box " << Corners(box->GetRect()) << " keys" << box->GetPositionsField().GetValue();
    } else if (auto* key = dynamic_cast<const DGrTouchKey*>(&object)) {
        out << "key " << Corners(key->GetRect()) << " type" << key->GetTypeField().GetValue() << " bg"
            << key->GetBgColorField().GetValue();
    } else if (auto* symbol = dynamic_cast<const DGrStaticSymbol*>(&object)) {
        out << "symbol " << symbol->m_symbol.GetText() << ' ' << symbol->GetX() << ',' << symbol->GetY();
    } else if (auto* text = dynamic_cast<const DGrStaticText*>(&object)) {
        // The font is written by its size text, such as "5x5" or "6x8", which is how the cases
        // tell a font set by the screen from the one a new text gets.
        out << "text " << text->GetTextField().GetText() << ' ' << text->GetX() << ',' << text->GetY() << ' '
            << text->GetFontField().GetSizeText() << " c" << text->GetTextColorField().GetValue();
    } else if (auto* line = dynamic_cast<const DGrLine*>(&object)) {
        GrPoint start;
        GrPoint end;
        line->GetCorners(start, end);
        out << "line " << Corners(GrRect(start, end)) << " w" << line->GetLineWidthValue() << " c"
            << line->GetFgColorField().GetValue();
    } else if (auto* monitor = dynamic_cast<const DGrSysMonitor*>(&object)) {
        out << "monitor " << monitor->GetX() << ',' << monitor->GetY() << ' ' << monitor->GetWidth() << 'x'
            << monitor->GetHeight() << " bg" << monitor->GetNumber("BgColor") << " text"
            << monitor->GetNumber("TextColor");
    } else {
        // A kind without a branch still yields an entry, so an unexpected object shows up as a
        // difference in the list instead of disappearing from it.
        out << "other " << object.GetType();
    }
    return out.str();
}

// The block's objects in the order they were created (the block holds them newest first).
std::vector<std::string> CreationOrder(const DGraphicBlock& block)
{
    std::vector<std::string> objects;
    // Putting each child in front of the earlier ones reverses the block's order. The quadratic
    // cost does not matter for the couple of dozen objects a screen has.
    for (const auto& child : block.Children())
        objects.insert(objects.begin(), Describe(*child));
    return objects;
}

// Returns the number and type of each key in the order of the key container, so {5, 19} means key
// 5 with type 19. The static_cast is unchecked and relies on the container holding nothing but
// DKey objects.
std::vector<std::pair<std::uint32_t, std::uint32_t>> KeysOf(const DBlock& block)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;
    for (const auto& child : block.GetKeyContainer()->Children()) {
        const auto& key = static_cast<const DKey&>(*child);
        keys.emplace_back(key.GetNumber(), key.m_type.GetValue());
    }
    return keys;
}

// A colour no screen sets: the block's background where the screen leaves it.
constexpr std::uint32_t kUnsetBg = 9;

// One screen on one display with all that is expected of it. The rows are filled by position, so a
// new field has to be added at the same place in every row of the table.
struct ScreenCase
{
    const char* name;
    SystemScreen screen;
    // The same screen may appear on several displays; the panel alarm has a landscape and a
    // portrait row.
    Display display;
    // The number the block must carry for the screen to be filled in: 990 for the alarm screens
    // and 992 for the monitor screens. The tests also derive the expected block name and the
    // refused numbers from it.
    std::uint32_t number;
    std::vector<std::string> objects;  // in creation order
    // Number and type of the block's function keys. Screens with a key box list some here; screens
    // drawn with touch keys leave it empty, because there the type belongs to the touch key
    // object.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;
    // Holds kUnsetBg for the monitor screens, which must leave the background alone; the alarm
    // screens expect the same colour as their frame.
    std::uint32_t bgColor;
    // Inclusive, and stated separately from the objects because it is not the last display row in
    // every case: the J710 alarm column ends at 238 on a display whose last row is 239.
    std::int32_t lastKeyRow;  // the bottom row of the key column or key box
};

// Built on first use and shared by reference, so the loops over it do not copy the long string
// lists.
const std::vector<ScreenCase>& ScreenCases()
{
    using S = SystemScreen;
    // Seven touch keys divide the display height, and the rows left over go to the upper keys, one
    // each. On 480 rows 7 x 68 = 476 leaves 4, so four keys are 69 rows high (0-68 to 207-275) and
    // three are 68. On 320 rows 7 x 45 = 315 leaves 5, which gives five keys of 46 and two of 45.
    // The alarm frame ends one pixel left of the key column, for example at 597 where the keys
    // start at 598.
    static const std::vector<ScreenCase> cases = {
        {"J700 root alarm", S::J700RootAlarm, Display::J700, 990,
         {"rect 0,0-292,239 w2 c3 filled frame1", "rect 5,4-288,215 w1 c3 open frame2", "box 293,0-319,239 keys4",
          "symbol MAGNIFY 299,80", "symbol MAGNIFY 299,140", "symbol ACK 298,20", "symbol WATCH 297,191",
          "line 306,83-306,91 w1 c0", "line 302,87-311,87 w1 c0", "line 302,147-311,147 w1 c0"},
         {{5, 5}, {6, 19}, {7, 20}, {8, 7}}, 3, 239},
        {"J700 alarm", S::J700Alarm, Display::J700, 990,
         {"rect 0,0-292,239 w2 c3 filled frame1", "rect 5,4-288,215 w1 c3 open frame2", "box 293,0-319,239 keys4",
          "symbol MAGNIFY 299,80", "symbol MAGNIFY 299,140", "symbol WATCH 297,191", "line 306,83-306,91 w1 c0",
          "line 302,87-311,87 w1 c0", "line 302,147-311,147 w1 c0"},
         {{5, 25}, {6, 19}, {7, 20}, {8, 7}}, 3, 239},
        // Key centres x 306, y 30 and 90.
        {"J700 monitor", S::J700Monitor, Display::J700, 992,
         {"box 293,0-319,239 keys4", "symbol MAGNIFY 299,20", "symbol MAGNIFY 299,80", "line 302,27-310,27 w1 c0",
          "line 306,23-306,31 w1 c0", "line 302,87-310,87 w1 c0", "monitor 0,0 292x240 bg7 text0"},
         {{5, 19}, {6, 20}}, kUnsetBg, 239},
        // Key centres x 626, y 40 + 80 i.
        {"J900 alarm", S::J900Alarm, Display::Wide, 990,
         {"rect 0,0-612,479 w2 c7 filled frame1", "rect 5,4-608,455 w1 c7 open frame2", "box 613,0-639,479 keys6",
          "symbol MAGNIFY 619,110", "symbol MAGNIFY 619,190", "symbol WATCH 617,264", "line 622,117-630,117 w1 c0",
          "line 626,113-626,121 w1 c0", "line 622,197-630,197 w1 c0"},
         {{7, 25}, {8, 19}, {9, 20}, {10, 7}}, 7, 479},
        {"J900 monitor", S::J900Monitor, Display::Wide, 992,
         {"box 613,0-639,479 keys6", "symbol MAGNIFY 619,30", "symbol MAGNIFY 619,110", "line 622,37-630,37 w1 c0",
          "line 626,33-626,41 w1 c0", "line 622,117-630,117 w1 c0", "monitor 0,0 612x480 bg7 text0"},
         {{7, 19}, {8, 20}}, kUnsetBg, 479},
        {"J910 alarm", S::J910Alarm, Display::Wide, 990,
         {"rect 0,0-597,479 w2 c7 filled frame1", "rect 5,4-592,455 w1 c7 open frame2",
          "key 598,0-639,68 type2 bg7", "key 598,69-639,137 type3 bg7", "key 598,138-639,206 type5 bg7",
          "key 598,207-639,275 type18 bg7", "key 598,276-639,343 type22 bg7", "key 598,344-639,411 type7 bg7",
          "key 598,412-639,479 type4 bg7", "symbol A_UP 612,96", "symbol ACK 611,163", "symbol MAGNIFY 611,230",
          "symbol WATCH 609,361", "symbol A_DOWN 612,438", "text ESC 607,31 8x8 c0", "line 618,233-618,241 w1 c0",
          "line 614,237-622,237 w1 c0"},
         {}, 7, 479},
        // The monitor takes the model's colours and keeps the size a new monitor has.
        {"J910 monitor", S::J910Monitor, Display::Wide, 992,
         {"key 598,0-639,68 type2 bg7", "key 598,69-639,137 type3 bg7", "key 598,138-639,206 type18 bg7",
          "key 598,207-639,275 type20 bg7", "key 598,276-639,343 type7 bg7", "key 598,344-639,411 type22 bg7",
          "key 598,412-639,479 type4 bg7", "symbol A_UP 612,96", "symbol MAGNIFY 611,163", "symbol A_DOWN 612,438",
          "text ESC 607,31 8x8 c0", "text NEW 607,238 8x8 c0", "text VAL 607,306 8x8 c0", "text DEL 607,376 8x8 c0",
          "line 618,166-618,174 w1 c0", "line 614,170-622,170 w1 c0", "monitor 0,0 0x0 bg7 text0"},
         {}, kUnsetBg, 479},
        // The first key is a row higher than the others; row 239 stays free.
        {"J710 alarm", S::J710Alarm, Display::J700, 990,
         {"rect 0,0-292,239 w2 c3 filled frame1", "rect 5,4-288,215 w1 c3 open frame2",
          "key 293,0-319,34 type2 bg3", "key 293,35-319,68 type3 bg3", "key 293,69-319,102 type5 bg3",
          "key 293,103-319,136 type18 bg3", "key 293,137-319,170 type22 bg3", "key 293,171-319,204 type7 bg3",
          "key 293,205-319,238 type4 bg3", "symbol A_UP 300,44", "symbol ACK 298,76", "symbol MAGNIFY 299,110",
          "symbol WATCH 297,172", "symbol A_DOWN 300,215", "text ESC 299,15 5x5 c0", "line 306,113-306,121 w1 c0",
          "line 302,117-310,117 w1 c0"},
         {}, 3, 238},
        // Texts without a font of their own keep the font a new text gets on the model: 6x8 on the J700.
        {"J710 monitor", S::J710Monitor, Display::J700, 992,
         {"key 278,0-319,34 type2 bg7", "key 278,35-319,69 type3 bg7", "key 278,70-319,103 type18 bg7",
          "key 278,104-319,137 type20 bg7", "key 278,138-319,171 type7 bg7", "key 278,172-319,205 type22 bg7",
          "key 278,206-319,239 type4 bg7", "symbol A_UP 293,45", "symbol MAGNIFY 292,78", "symbol A_DOWN 293,217",
          "text ESC 288,15 6x8 c0", "text NEW 288,119 6x8 c0", "text VAL 288,153 6x8 c0", "text DEL 288,187 6x8 c0",
          "line 299,83-299,87 w1 c0", "line 296,85-302,85 w1 c0", "monitor 0,0 278x240 bg7 text0"},
         {}, kUnsetBg, 239},
        {"panel alarm, landscape", S::PanelAlarm, Display::J700, 990,
         {"rect 0,0-292,239 w2 c7 filled frame1", "rect 5,4-288,215 w1 c7 open frame2",
          "key 293,0-319,34 type2 bg7", "key 293,35-319,69 type3 bg7", "key 293,70-319,103 type5 bg7",
          "key 293,104-319,137 type18 bg7", "key 293,138-319,171 type22 bg7", "key 293,172-319,205 type7 bg7",
          "key 293,206-319,239 type4 bg7", "symbol A_UP 300,45", "symbol ACK 298,78", "symbol MAGNIFY 299,111",
          "symbol WATCH 297,172", "symbol A_DOWN 300,216", "text ESC 299,15 5x5 c0", "line 306,114-306,122 w1 c0",
          "line 302,118-310,118 w1 c0"},
         {}, 7, 239},
        {"panel alarm, portrait", S::PanelAlarm, Display::Portrait, 990,
         {"rect 0,0-212,319 w2 c7 filled frame1", "rect 5,4-208,295 w1 c7 open frame2",
          "key 213,0-239,45 type2 bg7", "key 213,46-239,91 type3 bg7", "key 213,92-239,137 type5 bg7",
          "key 213,138-239,183 type18 bg7", "key 213,184-239,229 type22 bg7", "key 213,230-239,274 type7 bg7",
          "key 213,275-239,319 type4 bg7", "symbol A_UP 220,61", "symbol ACK 218,106", "symbol MAGNIFY 219,150",
          "symbol WATCH 217,236", "symbol A_DOWN 220,290", "text ESC 219,20 5x5 c0", "line 226,153-226,161 w1 c0",
          "line 222,157-230,157 w1 c0"},
         {}, 7, 319},
        // The monitor keeps the size and colours a new monitor has (these test models give it none).
        {"panel monitor, landscape", S::PanelMonitor, Display::J700, 992,
         {"key 293,0-319,34 type2 bg7", "key 293,35-319,69 type3 bg7", "key 293,70-319,103 type18 bg7",
          "key 293,104-319,137 type20 bg7", "key 293,138-319,171 type7 bg7", "key 293,172-319,205 type22 bg7",
          "key 293,206-319,239 type4 bg7", "symbol A_UP 300,45", "symbol MAGNIFY 299,77", "symbol A_DOWN 300,216",
          "text ESC 299,15 5x5 c0", "text NEW 299,119 5x5 c0", "text VAL 299,153 5x5 c0", "text DEL 299,187 5x5 c0",
          "line 306,80-306,88 w1 c0", "line 302,84-310,84 w1 c0", "monitor 0,0 0x0 bg0 text0"},
         {}, kUnsetBg, 239},
        {"colour 15 panel alarm, landscape", S::Panel15Alarm, Display::J700, 990,
         {"rect 0,0-292,239 w2 c15 filled frame1", "rect 5,4-288,215 w1 c15 open frame2",
          "key 293,0-319,34 type2 bg15", "key 293,35-319,69 type3 bg15", "key 293,70-319,103 type5 bg15",
          "key 293,104-319,137 type18 bg15", "key 293,138-319,171 type22 bg15", "key 293,172-319,205 type7 bg15",
          "key 293,206-319,239 type4 bg15", "symbol A_UP 300,45", "symbol ACK 298,78", "symbol MAGNIFY 299,111",
          "symbol WATCH 297,172", "symbol A_DOWN 300,216", "text ESC 299,15 5x5 c0", "line 306,114-306,122 w1 c0",
          "line 302,118-310,118 w1 c0"},
         {}, 15, 239},
        {"colour 15 panel monitor, portrait", S::Panel15Monitor, Display::Portrait, 992,
         {"key 213,0-239,45 type2 bg15", "key 213,46-239,91 type3 bg15", "key 213,92-239,137 type18 bg15",
          "key 213,138-239,183 type20 bg15", "key 213,184-239,229 type7 bg15", "key 213,230-239,274 type22 bg15",
          "key 213,275-239,319 type4 bg15", "symbol A_UP 220,61", "symbol MAGNIFY 219,105", "symbol A_DOWN 220,290",
          "text ESC 219,20 5x5 c0", "text NEW 219,158 5x5 c0", "text VAL 219,204 5x5 c0", "text DEL 219,250 5x5 c0",
          "line 226,108-226,116 w1 c0", "line 222,112-230,112 w1 c0", "monitor 0,0 0x0 bg0 text0"},
         {}, kUnsetBg, 319},
    };
    return cases;
}

// The background is set to a value no screen uses before the block is filled. Without that a
// screen that writes the default colour could not be told from one that writes nothing.
std::unique_ptr<DGraphicBlock> NewBlock(std::uint32_t number)
{
    auto block = std::make_unique<DGraphicBlock>(number);
    block->GetBgColorField().SetValue(kUnsetBg);
    return block;
}

// The blocks make their key lists through the data classes the program registers at start-up.
class SystemScreens : public testing::Test
{
protected:
    // Runs once, ahead of the first test of the suite, so the registration is in place before any
    // of these tests creates a block.
    static void SetUpTestSuite() { RegisterModelDataClasses(); }
};

} // namespace

// Compares everything a screen puts into its block with the table row. The return value 1 stands
// for a filled block, in contrast to the 0 expected for a block with a foreign number.
TEST_F(SystemScreens, FillTheirBlockWithTheGoldenObjectsKeysAndColours)
{
    for (const ScreenCase& row : ScreenCases()) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<Terminal> terminal = MakeTerminal(row.display);
        // The order of these locals matters. The terminal becomes current before the block and its
        // objects are created, and at the end of the turn the block goes first, then the
        // current-terminal setting, then the terminal itself.
        ScopedCurrentTerminal current(terminal.get());
        const std::unique_ptr<DGraphicBlock> block = NewBlock(row.number);

        // A failure here ends the whole test, since comparing an unfilled block would add nothing
        // but noise. The checks below use EXPECT and go on to report all differences of the row.
        ASSERT_EQ(FillSystemScreen(*terminal, *block, row.screen), 1);
        EXPECT_EQ(block->GetNameField().GetText(), row.number == 990 ? "Alarms" : "System Monitor");
        // Whole lists are compared, so a missing, additional or reordered object fails as much as
        // a moved one. The order is that of creation, not the order in which the block holds its
        // children.
        EXPECT_EQ(CreationOrder(*block), row.objects);
        EXPECT_EQ(KeysOf(*block), row.keys);
        EXPECT_EQ(block->GetBgColorField().GetValue(), row.bgColor);
    }
}

// The touch keys (or the key box) stand in one column from row 0 down to the case's last row, each
// starting on the row after the one above it ends.
TEST_F(SystemScreens, KeyColumnsCoverTheirRowsWithoutGapOrOverlap)
{
    for (const ScreenCase& row : ScreenCases()) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<Terminal> terminal = MakeTerminal(row.display);
        ScopedCurrentTerminal current(terminal.get());
        const std::unique_ptr<DGraphicBlock> block = NewBlock(row.number);
        ASSERT_EQ(FillSystemScreen(*terminal, *block, row.screen), 1);

        std::vector<GrRect> keys;
        // Picks the objects that make up the key column; frames, symbols, texts, lines and the
        // monitor are passed over. A key box counts as one entry that spans the full height.
        for (const auto& child : block->Children())
            if (dynamic_cast<const DGrTouchKey*>(child.get()) || dynamic_cast<const DGrKeyBox*>(child.get()))
                keys.push_back(static_cast<const DGrObject&>(*child).GetRect());
        // Has to stop the test, because the loop below calls keys.front() and would check nothing
        // if the list were empty.
        ASSERT_FALSE(keys.empty());
        // The block holds its newest object first, so the keys arrive from bottom to top and are
        // put in order by their upper edge.
        std::sort(keys.begin(), keys.end(), [](const GrRect& a, const GrRect& b) { return a.Top() < b.Top(); });
        // Row at which the next key has to start. For the J710 alarm it runs 0, 35, 69, 103, 137,
        // 171, 205 and ends at 239, so the last covered row is 239 - 1 = 238. A gap makes Top()
        // larger than this value, an overlap makes it smaller.
        std::int32_t nextRow = 0;
        for (const GrRect& key : keys) {
            EXPECT_EQ(key.Top(), nextRow);
            EXPECT_EQ(key.Left(), keys.front().Left());
            // The column touches the right edge; as corners are inclusive this is 319 on a display
            // 320 pixels wide.
            EXPECT_EQ(key.Right(), terminal->GetDisplay()->GetPixelWidth() - 1);
            nextRow = key.Bottom() + 1;
        }
        EXPECT_EQ(nextRow - 1, row.lastKeyRow);
    }
}

// A refused block has to come back as it was, not partly filled, so the test looks at objects,
// name, keys and background as well as the return value.
TEST_F(SystemScreens, LeaveABlockOfAnotherNumberUntouched)
{
    for (const ScreenCase& row : ScreenCases()) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<Terminal> terminal = MakeTerminal(row.display);
        ScopedCurrentTerminal current(terminal.get());
        // Tries 991, which belongs to neither kind of screen, and the number of the other kind: an
        // alarm screen is offered 992 and a monitor screen 990. That shows a screen does not
        // accept just any system block number.
        for (std::uint32_t number : {991u, row.number == 990 ? 992u : 990u}) {
            const std::unique_ptr<DGraphicBlock> block = NewBlock(number);
            EXPECT_EQ(FillSystemScreen(*terminal, *block, row.screen), 0) << number;
            EXPECT_EQ(block->GetCount(), 0u);
            EXPECT_EQ(block->GetNameField().GetText(), "");
            EXPECT_EQ(block->GetKeyContainer()->GetCount(), 0u);
            // Works because NewBlock set this colour beforehand; a default background would not
            // reveal a write of the same value.
            EXPECT_EQ(block->GetBgColorField().GetValue(), kUnsetBg);
        }
    }
}

// The J900's key box stands on six rows of its 480-row display and keeps six positions where the
// J700's keeps four; the J900 alarm screen's box of six keys is a whole box there.
TEST_F(SystemScreens, TheJ900KeyBoxHoldsSixKeysAndTheJ700KeyBoxFour)
{
    // The rows own their terminals and therefore cannot be copied, which is why the loop takes
    // them by reference.
    const struct
    {
        std::unique_ptr<Terminal> terminal;
        std::uint32_t maxKeys;
    } cases[] = {{std::make_unique<ZAVJ900_100>(), 6}, {std::make_unique<ZAVJ700_400>(), 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxKeys);
        ScopedCurrentTerminal current(c.terminal.get());
        // Created after the terminal became current, because the box takes its height and its
        // number of positions from that model.
        DGrKeyBox box;
        EXPECT_EQ(box.GetPositionsField().GetValue(), c.maxKeys);
        EXPECT_EQ(box.GetHeight(), c.terminal->GetDisplay()->GetPixelHeight());
        // Asks for a height far beyond the display. The number of positions must stay at the
        // model's maximum instead of growing with the rectangle.
        box.SetRect({0, 0, 26, 9999});
        EXPECT_EQ(box.GetPositionsField().GetValue(), c.maxKeys);
        EXPECT_TRUE(box.GetPositionsField().IsInRange(c.maxKeys));
        // The limit is exact: 6 is accepted and 7 refused on the J900, 4 accepted and 5 refused on
        // the J700.
        EXPECT_FALSE(box.GetPositionsField().IsInRange(c.maxKeys + 1));
    }
}
