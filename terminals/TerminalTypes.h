#pragma once

#include "core/FontSize.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// Values that terminal models answer with.

// Port functions: what the port selection assigns to a port.
enum PortFunction : int {
    kPortFnPrinter = 1,
    kPortFnNoProt = 2,
    kPortFnHmiTools = 3,  // programming tool port
    kPortFnPlc = 4,       // controller 1
    kPortFnTranspMode = 5,
    kPortFnNet = 6,
    kPortFnModem = 7,
    kPortFnPadlix = 8,  // keyboard network
    kPortFnTcpIpConn1 = 9,
    kPortFnTcpIpConn2 = 10,
    kPortFnPlc2 = 11,  // controller 2
};

// Ports: 2 and 3 are built into the terminal, 4 to 14 sit on expansion cards; 0 = nothing chosen.
enum TerminalPort : int {
    kPortUnset = 0,
    kPortNone = 1,
    kPortRS232 = 2,
    kPortRS422 = 3,
    kPortVrc50jRS232 = 4,
    kPortVrc50jRS422 = 5,
    kPortVrc50jParallel = 6,
    kPortVrcpiRS232 = 7,
    kPortVrcpiRS422 = 8,
    kPortVrcpiParallel = 9,
    kPortVrcga = 10,
    kPortVrcpbdp = 11,
    kPortEthernetTp = 12,
    kPortEthernetCx = 13,
    kPortCfet = 14,
};

// Capability bits of GetPortCapabilities: with port 0 they describe the function itself.
enum PortCapability : int {
    kPortCapAvailable = 0x001,
    kPortCapRequired = 0x002,  // the port selection refuses "None"
    kPortCapSamePort = 0x004,  // consulted when two functions are set to one port
    kPortCapSharable = 0x008,
    kPortCapSharing = 0x010,   // consulted by the sharing test; no model sets it
    kPortCapServes = 0x100,    // the port can serve the function
    kPortCapDefault = 0x200,   // the function's default port
};

// A display as a model describes it; the Terminal builds its TDisplay from it.
struct DisplaySpec
{
    int kind = 0;  // TDisplay::DisplayKind
    int columns = 0;
    int rows = 0;
    int scale = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int colorCount = 0;
    bool greyPalette = false;
    bool modelFlag = false;
    int largeTextColumns = 0;  // 0: no large-text grid
    int largeTextRows = 0;
};

struct KeyRange
{
    int first = 0;
    int count = 0;
};

struct TimeChannelSpec
{
    int count = 4;
    bool available = false;
};

// The hardware objects of a model; an empty member means the model has no such object.
struct HardwareSpec
{
    std::optional<DisplaySpec> display;
    std::optional<int> leds;
    std::optional<KeyRange> functionKeys;
    std::optional<KeyRange> blockFunctionKeys;
    std::optional<KeyRange> keyFieldKeys;
    std::optional<KeyRange> extendedKeys;
    std::optional<int> indexRegisters;
    std::optional<TimeChannelSpec> timeChannels;
    const char* screenPainter = nullptr;  // painter name in the painter cache
};

// A rectangle on the terminal screen in pixels; empty when width or height is 0.
struct ScreenRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const ScreenRect&) const = default;
};

// A symbol built into the terminal's firmware.
struct BuiltInSymbol
{
    const char* name;
    int bitmapId;    // bitmap resource of its picture
    int colorIndex;  // -1: none
};

// A bitmap text font of the application's text-font cache.
struct TextFontId
{
    int cellWidth;
    int cellHeight;
    int bitmapId;
    int scale = 1;  // 2: text of the large-text grid, drawn doubled
    bool operator==(const TextFontId&) const = default;
};

// A terminal raster font of the application's font cache.
struct CharacterSetFontId
{
    const char* file;
    const char* face;
    int windowsCharSet;
};

// The parts of an I/O address that the old-style packed codes carry.
struct IOAddressParts
{
    int deviceCode = 0;
    int bitNumber = 0;
};

// A controller driver selection: driver id, protocol, controller model.
struct DriverSelectionTexts
{
    std::string driverId;
    std::string protocol;
    std::string model;
    bool operator==(const DriverSelectionTexts&) const = default;
};

// What a model's driver acceptance looks at: the selection's row in the legacy controller table.
struct LegacyDriverIdentity
{
    int modelCode = 0;  // 0: the selection has no legacy row
    bool fieldbus = false;
};

// Colour indexes that new projects and new objects start with.
struct DefaultColors
{
    int background = 0;
    int foreground = 0;
    int trendCurve1 = 0;  // 187 .. 189: curves and grid of trends and diagrams
    int trendCurve2 = 0;
    int trendGrid = 0;
    int meter = 0;  // 190: meters, VU meters, analog clocks
    int digitalFill1 = 0;  // 191, 192
    int digitalFill2 = 0;
    int slider = 0;  // 193
    int color194 = 0;  // no reader
    int bar = 0;  // 195
    int color196 = 0;  // no reader
    bool operator==(const DefaultColors&) const = default;
};

// The transfer message kind a model speaks.
enum class TransferMessageKind { Base, Zav90, J300, J50, FourK };
