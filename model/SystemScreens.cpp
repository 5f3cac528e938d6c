/*
 * Builds ready-made alarm and monitor screens inside a graphic block from constant tables. Each
 * kScreens entry ties a SystemScreen value to a block number, a list of object rows, block keys
 * and colours; FillSystemScreen picks the entry, names the block, lets ScreenBuilder turn the rows
 * into objects, and then sets the keys and the background. Coordinates stay symbolic until they
 * are resolved against the display size, the orientation or the last key box, so a key box row has
 * to come before the rows that refer to it. Since sizes and the panel colour are resolved late,
 * one row table can serve several screens.
 */
#include "model/SystemScreens.h"

#include "core/DFColor.h"
#include "core/StringTable.h"
#include "model/DGrKeyBox.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "model/DGrSymbolKinds.h"
#include "model/DGrTerminalKinds.h"
#include "model/DGrTouchKey.h"
#include "model/DGraphicBlock.h"
#include "model/DKeyContainer.h"
#include "platform/TextConversion.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace {

// The string-table id of the name given to a screen whose block is not kMonitorBlock.
constexpr unsigned kIdsAlarms = 14423;
// Also decides the block's name in FillSystemScreen, not only which block a screen accepts.
constexpr int kMonitorBlock = 992;

// What a coordinate is measured from: nothing, the display's width or height, or the centre of a
// key position of the key box made last.
enum class Base : std::uint8_t { Fixed, Width, Height, KeyX, KeyY };

// A coordinate with its landscape and portrait values (the same where the screen does not turn).
struct Coord
{
    Base base = Base::Fixed;
    // Read only for KeyX and KeyY: the key box position whose centre is the origin.
    std::uint8_t key = 0;
    std::int16_t landscape = 0;
    std::int16_t portrait = 0;
};

// The helpers narrow to 16 bits (and the key to 8) without a check, so values in the tables must
// fit those ranges.
constexpr Coord At(int value)
{
    return {Base::Fixed, 0, std::int16_t(value), std::int16_t(value)};
}
// For rows that move when the display is turned: At(45, 61) gives 45 in landscape and 61 in
// portrait.
constexpr Coord At(int landscape, int portrait)
{
    return {Base::Fixed, 0, std::int16_t(landscape), std::int16_t(portrait)};
}
// Offsets are normally negative, because the last column is the width less 1: FromW(-1) is column
// 319 on a display 320 wide.
constexpr Coord FromW(int offset)
{
    return {Base::Width, 0, std::int16_t(offset), std::int16_t(offset)};
}
constexpr Coord FromH(int offset)
{
    return {Base::Height, 0, std::int16_t(offset), std::int16_t(offset)};
}
// The offset counts from the centre of the key position, so KeyX(0, -7) lies 7 pixels to the left
// of it.
constexpr Coord KeyX(int key, int offset)
{
    return {Base::KeyX, std::uint8_t(key), std::int16_t(offset), std::int16_t(offset)};
}
constexpr Coord KeyY(int key, int offset)
{
    return {Base::KeyY, std::uint8_t(key), std::int16_t(offset), std::int16_t(offset)};
}

// Key functions of the touch keys (the touch-key type list) and of the block keys (the
// function-key list, which numbers differently).
enum TouchType : std::uint32_t {
    kReturn = 2, kPageUp = 3, kPageDown = 4, kTouchAlarmAck = 5, kTouchInfo = 7, kTouchZoomUp = 18, kEnter = 20,
    kTouchAlarmInfo = 22
};
// Kept as a type of its own so that a touch-key value cannot be put into a BlockKey by mistake:
// zooming up is 18 for a touch key but 19 here.
enum KeyType : std::uint32_t { kAlarmAck = 5, kInfo = 7, kZoomUp = 19, kZoomDown = 20, kAlarmInfo = 25 };

// Sizes the height and type arrays and bounds the loop in AddKeyColumn, so every column must
// supply exactly this many keys.
constexpr int kKeysInColumn = 7;
// A colour that is the screen's panel colour.
constexpr int kPanelColour = -1;

// A column of touch keys stacked from row 0, each starting one row below the key before it.
struct KeyColumn
{
    Coord left;
    int width;
    // Index i of both height arrays and of the types describes the same key, counted from the top.
    std::array<std::int16_t, kKeysInColumn> landscapeHeights;
    std::array<std::int16_t, kKeysInColumn> portraitHeights;
    std::array<TouchType, kKeysInColumn> types;
    int colour;
};

enum class Kind : std::uint8_t { Rectangle, KeyBox, KeyColumn, Symbol, Text, Line, Monitor };

// One object of a screen; a key column stands for its seven touch keys.
struct Row
{
    // Decides which of the fields below are read; the others keep their defaults. The helper
    // functions after this struct set the right ones for each kind.
    Kind kind;
    Coord x1{}, y1{}, x2{}, y2{};
    int lineWidth = 0;
    int colour = 0;
    bool filled = false;
    int frame = 0;
    const char* text = nullptr;  // the symbol's name, the text
    const char* font = nullptr;  // the text's font size; null keeps the new object's
    const KeyColumn* column = nullptr;
    int monitorNarrower = 0;  // the monitor is the display less this wide and as high; 0 keeps its size
    bool monitorColours = false;  // the monitor takes the model's default colours
};

constexpr Row Rect(Coord left, Coord top, Coord right, Coord bottom, int lineWidth, int colour, bool filled, int frame)
{
    return {.kind = Kind::Rectangle, .x1 = left, .y1 = top, .x2 = right, .y2 = bottom, .lineWidth = lineWidth,
            .colour = colour, .filled = filled, .frame = frame};
}
constexpr Row Box(Coord left, Coord top, Coord right, Coord bottom)
{
    return {.kind = Kind::KeyBox, .x1 = left, .y1 = top, .x2 = right, .y2 = bottom};
}
// Only the column's address is stored, so the column must outlive the row table; the ones used
// here are namespace constants.
constexpr Row Keys(const KeyColumn& column)
{
    return {.kind = Kind::KeyColumn, .column = &column};
}
constexpr Row Symbol(const char* name, Coord x, Coord y)
{
    return {.kind = Kind::Symbol, .x1 = x, .y1 = y, .text = name};
}
constexpr Row Text(const char* text, Coord x, Coord y, const char* font)
{
    return {.kind = Kind::Text, .x1 = x, .y1 = y, .colour = 0, .text = text, .font = font};
}
// Every line of the screens is one pixel wide in colour 0.
constexpr Row Line(Coord x1, Coord y1, Coord x2, Coord y2)
{
    return {.kind = Kind::Line, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .lineWidth = 1, .colour = 0};
}
constexpr Row Monitor(int narrower, bool colours)
{
    return {.kind = Kind::Monitor, .monitorNarrower = narrower, .monitorColours = colours};
}

struct BlockKey
{
    std::uint32_t number;
    KeyType type;
};

// A ready-made screen: the block it fills, its objects in creation order, its block keys, the
// positions of its key box and the block's background colour (none: left as it is).
struct Screen
{
    SystemScreen screen;
    // A block with any other number is refused by FillSystemScreen.
    int number;
    std::span<const Row> rows;
    std::span<const BlockKey> keys;
    // Matters only to screens with a key box row; it also shifts the key centres that KeyX and
    // KeyY coordinates use.
    int keyPositions;
    // An empty optional and kPanelColour differ: the first leaves the block's colour alone, the
    // second is a value that is replaced by panelColour.
    std::optional<int> bgColor;
    // Entries whose rows, columns and background never use kPanelColour carry 0 here, which is
    // then not read.
    int panelColour;
};

// The order is the order on the screen from top to bottom, and the symbols and texts of the alarm
// tables are placed to match it. Reordering the keys means moving those labels too.
constexpr std::array<TouchType, kKeysInColumn> kAlarmKeys = {kReturn, kPageUp, kTouchAlarmAck, kTouchZoomUp,
                                                            kTouchAlarmInfo, kTouchInfo, kPageDown};
// On the monitor screens the texts label these types by position: ESC lies on kReturn, NEW on
// kEnter, VAL on kTouchInfo and DEL on kTouchAlarmInfo.
constexpr std::array<TouchType, kKeysInColumn> kMonitorKeys = {kReturn, kPageUp, kTouchZoomUp, kEnter,
                                                              kTouchInfo, kTouchAlarmInfo, kPageDown};
// Heights that fill a display 240 rows high (the J710 alarm column leaves its last row free) and
// one 320 rows high.
constexpr std::array<std::int16_t, kKeysInColumn> k240 = {35, 35, 34, 34, 34, 34, 34};
// 5 * 46 + 2 * 45 = 320, so the last key ends on row 319.
constexpr std::array<std::int16_t, kKeysInColumn> k320 = {46, 46, 46, 46, 46, 45, 45};
// 35 + 6 * 34 = 239, so the last key ends on row 238.
constexpr std::array<std::int16_t, kKeysInColumn> k239 = {35, 34, 34, 34, 34, 34, 34};
// 4 * 69 + 3 * 68 = 480, the full height of the J910 display.
constexpr std::array<std::int16_t, kKeysInColumn> k480 = {69, 69, 69, 69, 68, 68, 68};

// The column reaches the right edge: 598 + 42 = 640. The same heights are given twice because this
// screen does not turn.
constexpr KeyColumn kJ910AlarmKeys{At(598), 42, k480, k480, kAlarmKeys, 7};
constexpr KeyColumn kJ910MonitorKeys{At(598), 42, k480, k480, kMonitorKeys, 7};
constexpr KeyColumn kJ710AlarmKeys{At(293), 27, k239, k239, kAlarmKeys, 3};
constexpr KeyColumn kJ710MonitorKeys{FromW(-42), 42, k240, k240, kMonitorKeys, 7};
constexpr KeyColumn kPanelAlarmKeys{FromW(-27), 27, k240, k320, kAlarmKeys, kPanelColour};
constexpr KeyColumn kPanelMonitorKeys{FromW(-27), 27, k240, k320, kMonitorKeys, kPanelColour};

// The key-box screens of the J700 and J900 lines.
constexpr auto kJ700RootAlarm = std::to_array<Row>({
    Rect(At(0), At(0), At(292), At(239), 2, 3, true, 1),
    Rect(At(5), At(4), At(288), At(215), 1, 3, false, 2),
    Box(At(293), At(0), At(319), At(239)),
    Symbol("MAGNIFY", At(299), At(80)),
    Symbol("MAGNIFY", At(299), At(140)),
    Symbol("ACK", At(298), At(20)),
    Symbol("WATCH", At(297), At(191)),
    Line(At(306), At(83), At(306), At(91)),
    Line(At(302), At(87), At(311), At(87)),
    Line(At(302), At(147), At(311), At(147)),
});
// The root alarm screen without its ACK symbol; its key table accordingly has kAlarmInfo on key 5
// instead of kAlarmAck.
constexpr auto kJ700Alarm = std::to_array<Row>({
    Rect(At(0), At(0), At(292), At(239), 2, 3, true, 1),
    Rect(At(5), At(4), At(288), At(215), 1, 3, false, 2),
    Box(At(293), At(0), At(319), At(239)),
    Symbol("MAGNIFY", At(299), At(80)),
    Symbol("MAGNIFY", At(299), At(140)),
    Symbol("WATCH", At(297), At(191)),
    Line(At(306), At(83), At(306), At(91)),
    Line(At(302), At(87), At(311), At(87)),
    Line(At(302), At(147), At(311), At(147)),
});
// A plus on key position 0, a minus on position 1.
constexpr auto kKeyBoxMonitor = std::to_array<Row>({
    Box(FromW(-27), At(0), FromW(-1), FromH(-1)),
    Symbol("MAGNIFY", KeyX(0, -7), KeyY(0, -10)),
    Symbol("MAGNIFY", KeyX(1, -7), KeyY(1, -10)),
    Line(KeyX(0, -4), KeyY(0, -3), KeyX(0, 4), KeyY(0, -3)),
    Line(KeyX(0, 0), KeyY(0, -7), KeyX(0, 0), KeyY(0, 1)),
    Line(KeyX(1, -4), KeyY(1, -3), KeyX(1, 4), KeyY(1, -3)),
    Monitor(28, true),
});
// The outer frame ends one column before the key box: on a display 320 wide at 292, with the box
// from 293 to 319. The symbols hang on the key centres and so follow the box when its size
// changes.
constexpr auto kJ900Alarm = std::to_array<Row>({
    Rect(At(0), At(0), FromW(-28), FromH(-1), 2, 7, true, 1),
    Rect(At(5), At(4), FromW(-32), FromH(-25), 1, 7, false, 2),
    Box(FromW(-27), At(0), FromW(-1), FromH(-1)),
    Symbol("MAGNIFY", KeyX(1, -7), KeyY(1, -10)),
    Symbol("MAGNIFY", KeyX(2, -7), KeyY(2, -10)),
    Symbol("WATCH", KeyX(3, -9), KeyY(3, -16)),
    Line(KeyX(1, -4), KeyY(1, -3), KeyX(1, 4), KeyY(1, -3)),
    Line(KeyX(1, 0), KeyY(1, -7), KeyX(1, 0), KeyY(1, 1)),
    Line(KeyX(2, -4), KeyY(2, -3), KeyX(2, 4), KeyY(2, -3)),
});

// The touch screens: fixed on the J910 (640 x 480) and J710 (320 x 240) displays, following the
// display on the panels.
constexpr auto kJ910Alarm = std::to_array<Row>({
    Rect(At(0), At(0), FromW(-43), FromH(-1), 2, 7, true, 1),
    Rect(At(5), At(4), FromW(-48), FromH(-25), 1, 7, false, 2),
    Keys(kJ910AlarmKeys),
    Symbol("A_UP", At(612), At(96)),
    Symbol("ACK", At(611), At(163)),
    Symbol("MAGNIFY", At(611), At(230)),
    Symbol("WATCH", At(609), At(361)),
    Symbol("A_DOWN", At(612), At(438)),
    Text("ESC", At(607), At(31), "8x8"),
    Line(At(618), At(233), At(618), At(241)),
    Line(At(614), At(237), At(622), At(237)),
});
// Labels sit inside the keys that k480 yields. The third key, for example, covers rows 138 to 206,
// and its MAGNIFY symbol starts at row 163 with the plus drawn over it.
constexpr auto kJ910Monitor = std::to_array<Row>({
    Keys(kJ910MonitorKeys),
    Symbol("A_UP", At(612), At(96)),
    Symbol("MAGNIFY", At(611), At(163)),
    Symbol("A_DOWN", At(612), At(438)),
    Text("ESC", At(607), At(31), "8x8"),
    Text("NEW", At(607), At(238), "8x8"),
    Text("VAL", At(607), At(306), "8x8"),
    Text("DEL", At(607), At(376), "8x8"),
    Line(At(618), At(166), At(618), At(174)),
    Line(At(614), At(170), At(622), At(170)),
    Monitor(0, true),
});
// The labels follow k239: the second key covers rows 35 to 68 and holds A_UP at row 44, the third
// covers 69 to 102 and holds ACK at row 76.
constexpr auto kJ710Alarm = std::to_array<Row>({
    Rect(At(0), At(0), At(292), At(239), 2, 3, true, 1),
    Rect(At(5), At(4), At(288), At(215), 1, 3, false, 2),
    Keys(kJ710AlarmKeys),
    Symbol("A_UP", At(300), At(44)),
    Symbol("ACK", At(298), At(76)),
    Symbol("MAGNIFY", At(299), At(110)),
    Symbol("WATCH", At(297), At(172)),
    Symbol("A_DOWN", At(300), At(215)),
    Text("ESC", At(299), At(15), "5x5"),
    Line(At(306), At(113), At(306), At(121)),
    Line(At(302), At(117), At(310), At(117)),
});
// The monitor gives up exactly the 42 columns of the keys: on the 320-wide display it is 278 wide
// and the keys begin at column 278. A change to one of the two widths needs the other changed as
// well.
constexpr auto kJ710Monitor = std::to_array<Row>({
    Keys(kJ710MonitorKeys),
    Symbol("A_UP", At(293), At(45)),
    Symbol("MAGNIFY", At(292), At(78)),
    Symbol("A_DOWN", At(293), At(217)),
    Text("ESC", At(288), At(15), nullptr),
    Text("NEW", At(288), At(119), nullptr),
    Text("VAL", At(288), At(153), nullptr),
    Text("DEL", At(288), At(187), nullptr),
    Line(At(299), At(83), At(299), At(87)),
    Line(At(296), At(85), At(302), At(85)),
    Monitor(42, true),
});
// Horizontal places count from the right edge, vertical ones come in landscape and portrait pairs
// that match k240 and k320. WATCH, for example, starts at row 172 on the key covering 172 to 205,
// or at row 236 on the key covering 230 to 274.
constexpr auto kPanelAlarm = std::to_array<Row>({
    Rect(At(0), At(0), FromW(-28), FromH(-1), 2, kPanelColour, true, 1),
    Rect(At(5), At(4), FromW(-32), FromH(-25), 1, kPanelColour, false, 2),
    Keys(kPanelAlarmKeys),
    Symbol("A_UP", FromW(-20), At(45, 61)),
    Symbol("ACK", FromW(-22), At(78, 106)),
    Symbol("MAGNIFY", FromW(-21), At(111, 150)),
    Symbol("WATCH", FromW(-23), At(172, 236)),
    Symbol("A_DOWN", FromW(-20), At(216, 290)),
    Text("ESC", FromW(-21), At(15, 20), "5x5"),
    Line(FromW(-14), At(114, 153), FromW(-14), At(122, 161)),
    Line(FromW(-18), At(118, 157), FromW(-10), At(118, 157)),
});
// The monitor keeps both the size and the colours it is created with, unlike on the other monitor
// screens.
constexpr auto kPanelMonitor = std::to_array<Row>({
    Keys(kPanelMonitorKeys),
    Symbol("A_UP", FromW(-20), At(45, 61)),
    Symbol("MAGNIFY", FromW(-21), At(77, 105)),
    Symbol("A_DOWN", FromW(-20), At(216, 290)),
    Text("ESC", FromW(-21), At(15, 20), "5x5"),
    Text("NEW", FromW(-21), At(119, 158), "5x5"),
    Text("VAL", FromW(-21), At(153, 204), "5x5"),
    Text("DEL", FromW(-21), At(187, 250), "5x5"),
    Line(FromW(-14), At(80, 108), FromW(-14), At(88, 116)),
    Line(FromW(-18), At(84, 112), FromW(-10), At(84, 112)),
    Monitor(0, false),
});

constexpr auto kJ700RootAlarmKeys =
    std::to_array<BlockKey>({{5, kAlarmAck}, {6, kZoomUp}, {7, kZoomDown}, {8, kInfo}});
constexpr auto kJ700AlarmKeys = std::to_array<BlockKey>({{5, kAlarmInfo}, {6, kZoomUp}, {7, kZoomDown}, {8, kInfo}});
constexpr auto kJ700MonitorKeys = std::to_array<BlockKey>({{5, kZoomUp}, {6, kZoomDown}});
// Key 7 + p belongs to key box position p: the plus on position 1 goes with key 8 (kZoomUp), the
// minus on position 2 with key 9 (kZoomDown) and WATCH on position 3 with key 10 (kInfo).
constexpr auto kJ900AlarmKeys =
    std::to_array<BlockKey>({{7, kAlarmInfo}, {8, kZoomUp}, {9, kZoomDown}, {10, kInfo}});
constexpr auto kJ900MonitorKeys = std::to_array<BlockKey>({{7, kZoomUp}, {8, kZoomDown}});
constexpr std::span<const BlockKey> kNoKeys;

using S = SystemScreen;
constexpr int kAlarmBlock = Terminal::GetBlockNo990();

// The J700 and J900 monitors share one row table and differ in key positions and block keys; the
// two panel sizes share theirs and differ only in the panel colour, 7 or 15.
const Screen kScreens[] = {
    {S::J700RootAlarm, kAlarmBlock, kJ700RootAlarm, kJ700RootAlarmKeys, 4, 3, 0},
    {S::J700Alarm, kAlarmBlock, kJ700Alarm, kJ700AlarmKeys, 4, 3, 0},
    {S::J700Monitor, kMonitorBlock, kKeyBoxMonitor, kJ700MonitorKeys, 4, std::nullopt, 0},
    {S::J900Alarm, kAlarmBlock, kJ900Alarm, kJ900AlarmKeys, 6, 7, 0},
    {S::J900Monitor, kMonitorBlock, kKeyBoxMonitor, kJ900MonitorKeys, 6, std::nullopt, 0},
    {S::J910Alarm, kAlarmBlock, kJ910Alarm, kNoKeys, 0, 7, 0},
    {S::J910Monitor, kMonitorBlock, kJ910Monitor, kNoKeys, 0, std::nullopt, 0},
    {S::J710Alarm, kAlarmBlock, kJ710Alarm, kNoKeys, 0, 3, 0},
    {S::J710Monitor, kMonitorBlock, kJ710Monitor, kNoKeys, 0, std::nullopt, 0},
    {S::PanelAlarm, kAlarmBlock, kPanelAlarm, kNoKeys, 0, kPanelColour, 7},
    {S::PanelMonitor, kMonitorBlock, kPanelMonitor, kNoKeys, 0, std::nullopt, 7},
    {S::Panel15Alarm, kAlarmBlock, kPanelAlarm, kNoKeys, 0, kPanelColour, 15},
    {S::Panel15Monitor, kMonitorBlock, kPanelMonitor, kNoKeys, 0, std::nullopt, 15},
};

// Must run before a colour is cast to unsigned, since kPanelColour is -1 and would otherwise
// become a huge colour number.
int ScreenColour(int colour, const Screen& screen)
{
    return colour == kPanelColour ? screen.panelColour : colour;
}

const Screen* FindScreen(SystemScreen screen)
{
    for (const Screen& entry : kScreens)
        if (entry.screen == screen)
            return &entry;
    // A SystemScreen value without a table entry is no error here; the caller turns it into a
    // result of 0.
    return nullptr;
}

// Walks a screen's rows into a block.
class ScreenBuilder
{
public:
    // Without a display the size stays 1 by 1, so edge-based coordinates still resolve, though
    // mostly to negative values: FromW(-27) gives -26.
    ScreenBuilder(const Terminal& terminal, const Screen& screen, DGraphicBlock& block)
        : m_terminal(terminal), m_screen(screen), m_block(block)
    {
        if (const TDisplay* display = terminal.GetDisplay()) {
            m_width = display->GetPixelWidth();
            m_height = display->GetPixelHeight();
        }
        m_portrait = terminal.IsPortraitModel();
    }

    // The table order is binding: it fixes the order of the block's object list and makes each key
    // box known before rows that measure from it.
    void Build()
    {
        for (const Row& row : m_screen.rows)
            Add(row);
    }

private:
    int Colour(int colour) const { return ScreenColour(colour, m_screen); }

    // Turns a table coordinate into a display pixel. In portrait At(45, 61) gives 61; FromW(-27)
    // on a display 320 wide gives 293.
    std::int32_t Resolve(const Coord& coord) const
    {
        const std::int32_t offset = m_portrait ? coord.portrait : coord.landscape;
        std::int32_t x = 0;
        std::int32_t y = 0;
        // With no key box made yet, x and y stay 0 and the bare offset is the result.
        if ((coord.base == Base::KeyX || coord.base == Base::KeyY) && m_keyBox)
            m_keyBox->GetKeyCenter(coord.key, x, y);
        switch (coord.base) {
        case Base::Fixed: return offset;
        case Base::Width: return m_width + offset;
        case Base::Height: return m_height + offset;
        case Base::KeyX: return x + offset;
        case Base::KeyY: return y + offset;
        }
        // Reached only by a base value outside the enumeration.
        return offset;
    }

    // Objects go in at the head: the finished list holds them in reverse order of creation.
    template <class Object>
    Object& Insert(std::unique_ptr<Object> object)
    {
        // The reference is taken before the pointer is moved into the block. The object itself
        // does not move, so the reference stays good as long as the block keeps it.
        Object& placed = *object;
        m_block.AddHead(std::move(object));
        return placed;
    }

    void Add(const Row& row)
    {
        switch (row.kind) {
        case Kind::Rectangle: {
            auto rectangle = std::make_unique<DGrRectangle>();
            rectangle->SetLineWidth(DFLineWidth(std::uint32_t(row.lineWidth)));
            rectangle->SetFgColor(DFFgColor(std::uint32_t(Colour(row.colour))));
            rectangle->SetFilled(row.filled);
            rectangle->GetFrameField().SetValue(std::uint32_t(row.frame));
            PlaceCorners(*rectangle, row);
            Insert(std::move(rectangle));
            break;
        }
        case Kind::KeyBox: {
            auto keyBox = std::make_unique<DGrKeyBox>();
            PlaceCorners(*keyBox, row);
            // Set before any later row asks the box for a key centre.
            keyBox->GetPositionsField().SetValue(std::uint32_t(m_screen.keyPositions));
            // Remembered for the KeyX and KeyY rows that follow; a second key box would take over
            // as their origin.
            m_keyBox = &Insert(std::move(keyBox));
            break;
        }
        case Kind::KeyColumn: AddKeyColumn(*row.column); break;
        case Kind::Symbol: {
            auto symbol = std::make_unique<DGrStaticSymbol>(Resolve(row.x1), Resolve(row.y1));
            DBlock::ReformatFieldText(symbol->m_symbol, row.text);
            Insert(std::move(symbol));
            break;
        }
        case Kind::Text: {
            auto text = std::make_unique<DGrStaticText>();
            text->SetX(Resolve(row.x1));
            text->SetY(Resolve(row.y1));
            DBlock::ReformatFieldText(text->GetTextField(), row.text);
            // A null font must not reach SetSize; the J710 monitor texts rely on keeping the new
            // object's own size.
            if (row.font)
                text->GetFontField().SetSize(row.font);
            text->GetTextColorField().SetValue(std::uint32_t(Colour(row.colour)));
            Insert(std::move(text));
            break;
        }
        case Kind::Line: {
            auto line = std::make_unique<DGrLine>();
            line->SetLineWidth(DFLineWidth(std::uint32_t(row.lineWidth)));
            line->SetFgColor(DFFgColor(std::uint32_t(Colour(row.colour))));
            line->SetCorners({Resolve(row.x1), Resolve(row.y1)}, {Resolve(row.x2), Resolve(row.y2)});
            Insert(std::move(line));
            break;
        }
        case Kind::Monitor: {
            auto monitor = std::make_unique<DGrSysMonitor>();
            // 0 means "leave the size alone", not "as wide as the display". With 28 on a display
            // 320 wide the monitor becomes 292 wide.
            if (row.monitorNarrower)
                monitor->SetDefaultSize(m_width - row.monitorNarrower, m_height);
            if (row.monitorColours) {
                monitor->SetNumber("BgColor", m_terminal.GetDefaultColors().background);
                monitor->SetNumber("TextColor", m_terminal.GetDefaultFgColor());
            }
            Insert(std::move(monitor));
            break;
        }
        }
    }

    // The second corner is inclusive: a box from FromW(-27) to FromW(-1) takes 27 columns.
    void PlaceCorners(DGrObject& object, const Row& row) const
    {
        object.SetX(Resolve(row.x1));
        object.SetY(Resolve(row.y1));
        object.SetRight(Resolve(row.x2));
        object.SetBottom(Resolve(row.y2));
    }

    // Adds the keys from top to bottom without gaps or overlap. Rectangles are inclusive, hence
    // the - 1: with k240 the first key covers rows 0 to 34 and the second starts at 35.
    void AddKeyColumn(const KeyColumn& column)
    {
        const std::int32_t left = Resolve(column.left);
        const auto& heights = m_portrait ? column.portraitHeights : column.landscapeHeights;
        std::int32_t top = 0;
        for (int i = 0; i < kKeysInColumn; ++i) {
            auto key = std::make_unique<DGrTouchKey>();
            key->GetTypeField().SetValue(column.types[i]);
            key->SetBgColor(DFBgColor(std::uint32_t(Colour(column.colour))));
            key->SetRect(GrRect(left, top, left + column.width - 1, top + heights[i] - 1));
            top += heights[i];
            Insert(std::move(key));
        }
    }

    const Terminal& m_terminal;
    const Screen& m_screen;
    DGraphicBlock& m_block;
    std::int32_t m_width = 1;
    std::int32_t m_height = 1;
    bool m_portrait = false;
    // Not owned: it points to an object that was handed to the block.
    const DGrKeyBox* m_keyBox = nullptr;
};

} // namespace

// Returns 1 once the screen is filled in, and 0 with the block untouched when the screen has no
// entry or the block's number is not the entry's. Objects are only added; nothing here clears
// those the block already holds.
int FillSystemScreen(Terminal& terminal, DGraphicBlock& block, SystemScreen screen)
{
    const Screen* entry = FindScreen(screen);
    if (!entry || int(block.GetNumber()) != entry->number)
        return 0;
    block.GetNameField().ReformatText(entry->number == kMonitorBlock ? std::string("System Monitor")
                                                                     : AnsiToOem(LoadResString(kIdsAlarms)));
    // The builder holds references only and is needed just for this one statement.
    ScreenBuilder(terminal, *entry, block).Build();
    // Each block key gets a fresh definition, whatever the block held before.
    if (auto* keys = dynamic_cast<DKeyContainer*>(block.GetKeyContainer()))
        for (const BlockKey& blockKey : entry->keys) {
            // Removed first so that no settings of an old key with this number survive. Keys with
            // numbers outside the entry's list are left as they are.
            keys->RemoveByNumber(blockKey.number);
            if (DKey* key = keys->AddKey(blockKey.number))
                key->m_type.SetValue(blockKey.type);
        }
    if (entry->bgColor)
        block.GetBgColorField().SetValue(std::uint32_t(ScreenColour(*entry->bgColor, *entry)));
    // Also returned when the block has no DKeyContainer or a key could not be added; those keys
    // are then simply skipped.
    return 1;
}
