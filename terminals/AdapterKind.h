#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The kinds of terminal adapter a model hands out, one per adapter getter, in the order of the
// model's operations. Names follow the getters (GetTOAlarm -> Alarm); SecurityLevel is the
// security-level field descriptor.
enum class AdapterKind : std::uint8_t {
    SecurityLevel,
    TxAnaBar, TxAnaNumeric, TxDateTime, TxDigText, TxJump, TxLibText, TxMultipleChoice, TxStaticChar,
    TxStaticString, TxText, KeyField, TextLibraryTable, TextLibraryText, Kind2,
    GrAlarmBanner, GrAnaBar, GrAnaFill, GrAnaNumeric, GrAnaSlide, GrAnaSMeter, GrAnaVU, GrArc, GrAscii,
    GrClockAnalog, GrClockDigital, GrDiagram, GrDigFill, GrDigSymbol, GrDigText, GrDynText,
    GrDynFontFreeSize, GrEllipse, GrJump, GrKeyBox, GrLibText, GrLine, GrMultipleChoice, GrMultiSymbol,
    GrNumericTable, GrOPC, GrPrimitive, GrRectangle, GrStaticSymbol, GrStaticText, GrTouchKey,
    GrSysMonitor, GrTrend, GrTCPIPCmdPrompt,
    TimeChannel, Key, Alarm, LED, Symbol, AlarmGroup, Password, DDX, Jkey, Logger,
    DigitalProperty, AnalogProperty, Event, FuncContainer, SizeFunc, MoveFunc,
    SetupMultiLanguage, MacroEventContainer, MacroKey,
    Setup, SetupAlarm, SetupCardVR128J, SetupCardVR64J, SetupCardMemory, SetupCardPBDP, SetupClock,
    SetupNoProt, SetupCountry, SetupDataBuffert, SetupDisk, SetupExpansionPorts, SetupIndex, Kind79,
    Kind80, SetupModem, SetupOnline, SetupPrinter, SetupSlave, SetupSystemSignals, SetupRecipeSignals,
    SetupTranspCfg, SetupUI, SetupNetService, SetupNetConnection, SetupNetAccount,
    NetPort, OstPort, PLCPort, PTNPort, PortCfgRS232, PortCfgRS422, PortSel,
    Block, GraphicBlock, SystemBlock, TextBlock,
};

inline constexpr std::size_t kAdapterKindCount = static_cast<std::size_t>(AdapterKind::TextBlock) + 1;

// The adapter kind that objects of a type id are handed to; none for ids no adapter serves.
std::optional<AdapterKind> AdapterKindForType(std::uint32_t typeId);
// The adapter kind that answers the field questions of objects of a type id: the one they are
// handed to, or the kind reached only by its getter (the no-protocol and disk setups, written
// inside the setup record).
std::optional<AdapterKind> AdapterKindForFields(std::uint32_t typeId);
