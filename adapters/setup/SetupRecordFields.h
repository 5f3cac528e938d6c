/*
 * Leads from a DSetup to a single DDataField in one of its sub-objects, with one small function
 * for each field. All the functions take a DSetup& and return a DDataField&, so a table can hold
 * any of them as a plain function pointer and supply the setup later. Each call goes through a
 * getter of the setup to the sub-object and returns a reference to the member, so a write through
 * the result changes the setup itself. The reference must not outlive that sub-object. The
 * functions keep no state and need no order of calls.
 */
#pragma once

// The fields of the setup's sub-objects, by the records' names: the items of the setup record
// tables point at them.

#include "model/DCommPort.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupIndex.h"
#include "model/DSetupModem.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "model/DSetupUI.h"

#include <cstddef>

namespace setup_fields {

// The fields of the setup's sub-objects, by the record's names.
inline DDataField& IODisplay(DSetup& s) { return s.GetSystemSignals().m_ioDisplay; }
// The IO prefix does not tell which sub-object holds a field: IOPrinter is in the system signals,
// but IODump is in the clock, IOActive in the alarm setup and IOPrinterDisable in the printer
// setup. Go by the getter, not by the name.
inline DDataField& IOPrinter(DSetup& s) { return s.GetSystemSignals().m_ioPrinter; }
inline DDataField& IONewDisplay(DSetup& s) { return s.GetSystemSignals().m_ioNewDisplay; }
inline DDataField& IOBeep(DSetup& s) { return s.GetSystemSignals().m_ioBeep; }
inline DDataField& IOVFLum(DSetup& s) { return s.GetSystemSignals().m_ioVFLum; }
inline DDataField& IONoProtCtrl(DSetup& s) { return s.GetSystemSignals().m_ioNoProtCtrl; }
inline DDataField& IOReverse(DSetup& s) { return s.GetSystemSignals().m_ioReverse; }
inline DDataField& IOBacklight(DSetup& s) { return s.GetSystemSignals().m_ioBacklight; }
inline DDataField& IOCursorCtrl(DSetup& s) { return s.GetSystemSignals().m_ioCursorCtrl; }
inline DDataField& Commands(DSetup& s) { return s.GetSystemSignals().m_commands; }
// The register number is a template argument so that the function keeps the one-parameter form of
// the others: IndexRegister<0> and IndexRegister<1> are two functions, each with its own address.
// n counts from 0 and must be below the size of m_registers.
template <std::size_t n>
inline DDataField& IndexRegister(DSetup& s) { return s.GetIndex().m_registers[n]; }
inline DDataField& Language(DSetup& s) { return s.GetCountry().m_language; }
inline DDataField& CharacterSet(DSetup& s) { return s.GetCountry().m_characterSet; }
inline DDataField& DateFormat(DSetup& s) { return s.GetClock().m_dateFormat; }
inline DDataField& TimeFormat(DSetup& s) { return s.GetClock().m_timeFormat; }
inline DDataField& UseTermClock(DSetup& s) { return s.GetClock().m_useTermClock; }
inline DDataField& DumpToDevice(DSetup& s) { return s.GetClock().m_dumpToDevice; }
inline DDataField& IODump(DSetup& s) { return s.GetClock().m_ioDump; }
inline DDataField& Interval(DSetup& s) { return s.GetClock().m_interval; }
inline DDataField& OnlineTimeCh(DSetup& s) { return s.GetOnline().m_timeChannels; }
inline DDataField& OnlineFKeys(DSetup& s) { return s.GetOnline().m_functionKeys; }
inline DDataField& OnlineObjects(DSetup& s) { return s.GetOnline().m_objects; }
inline DDataField& OnlineLEDs(DSetup& s) { return s.GetOnline().m_leds; }
// The Ptn, Plc and Net groups have the same six fields, so the getter is all that tells them
// apart: PtnBaudrate, PlcBaudrate and NetBaudrate each return an m_baudrate, but from different
// port getters. A copied line with the wrong getter would still compile and would reach the wrong
// port.
inline DDataField& PtnPort(DSetup& s) { return s.GetPTNPort().m_port; }
inline DDataField& PtnBaudrate(DSetup& s) { return s.GetPTNPort().m_baudrate; }
inline DDataField& PtnParity(DSetup& s) { return s.GetPTNPort().m_parity; }
inline DDataField& PtnStopBits(DSetup& s) { return s.GetPTNPort().m_stopBits; }
inline DDataField& PtnDataBits(DSetup& s) { return s.GetPTNPort().m_dataBits; }
inline DDataField& PtnStation(DSetup& s) { return s.GetPTNPort().m_station; }
inline DDataField& PlcPort(DSetup& s) { return s.GetPLCPort().m_port; }
inline DDataField& PlcBaudrate(DSetup& s) { return s.GetPLCPort().m_baudrate; }
inline DDataField& PlcParity(DSetup& s) { return s.GetPLCPort().m_parity; }
inline DDataField& PlcStopBits(DSetup& s) { return s.GetPLCPort().m_stopBits; }
inline DDataField& PlcDataBits(DSetup& s) { return s.GetPLCPort().m_dataBits; }
inline DDataField& PlcStation(DSetup& s) { return s.GetPLCPort().m_station; }
inline DDataField& NetPort(DSetup& s) { return s.GetNetPort().m_port; }
inline DDataField& NetBaudrate(DSetup& s) { return s.GetNetPort().m_baudrate; }
inline DDataField& NetParity(DSetup& s) { return s.GetNetPort().m_parity; }
inline DDataField& NetStopBits(DSetup& s) { return s.GetNetPort().m_stopBits; }
inline DDataField& NetDataBits(DSetup& s) { return s.GetNetPort().m_dataBits; }
inline DDataField& NetStation(DSetup& s) { return s.GetNetPort().m_station; }
// Beep here and Reverse below come from the UI setup. IOBeep and IOReverse are separate fields in
// the system signals, so a change to one does not touch the other.
inline DDataField& Beep(DSetup& s) { return s.GetUI().m_beep; }
inline DDataField& Repeat(DSetup& s) { return s.GetUI().m_repeat; }
inline DDataField& Luminance(DSetup& s) { return s.GetUI().m_luminance; }
inline DDataField& Speed(DSetup& s) { return s.GetUI().m_speed; }
inline DDataField& Reverse(DSetup& s) { return s.GetUI().m_reverse; }
inline DDataField& ScreenSaveTime(DSetup& s) { return s.GetUI().m_screenSaveTime; }
inline DDataField& IOActive(DSetup& s) { return s.GetAlarm().m_ioActive; }
inline DDataField& IOUnAck(DSetup& s) { return s.GetAlarm().m_ioUnAck; }
inline DDataField& AlarmSymbol(DSetup& s) { return s.GetAlarm().m_symbol; }
inline DDataField& ListLength(DSetup& s) { return s.GetAlarm().m_listLength; }
inline DDataField& IOListClear(DSetup& s) { return s.GetAlarm().m_ioListClear; }
inline DDataField& ListClearReset(DSetup& s) { return s.GetAlarm().m_listClearReset; }
inline DDataField& NewLine(DSetup& s) { return s.GetPrinter().m_newLine; }
inline DDataField& PageLength(DSetup& s) { return s.GetPrinter().m_pageLength; }
inline DDataField& Handshake(DSetup& s) { return s.GetPrinter().m_handshake; }
inline DDataField& GrSize(DSetup& s) { return s.GetPrinter().m_grSize; }
inline DDataField& GrOrientation(DSetup& s) { return s.GetPrinter().m_grOrientation; }
inline DDataField& DiskSize(DSetup& s) { return s.GetDisk().m_size; }
inline DDataField& DiskExtension(DSetup& s) { return s.GetDisk().m_extension; }
inline DDataField& DiskSeparator(DSetup& s) { return s.GetDisk().m_separator; }

inline DDataField& IORecipeCtrl(DSetup& s) { return s.GetSystemSignals().m_ioRecipeCtrl; }
inline DDataField& IOCurrentRecipe(DSetup& s) { return s.GetSystemSignals().m_ioCurrentRecipe; }
inline DDataField& BgColor(DSetup& s) { return s.GetUI().m_bgColor; }
inline DDataField& FgColor(DSetup& s) { return s.GetUI().m_fgColor; }
inline DDataField& WindowColor(DSetup& s) { return s.GetUI().m_windowColor; }
inline DDataField& KeyDelayTime(DSetup& s) { return s.GetUI().m_keyDelayTime; }
// Taken from the alarm setup, not from the UI setup like the colours above. IOBacklight and
// IODimBackLight come from the system signals, so these are three separate fields.
inline DDataField& Backlight(DSetup& s) { return s.GetAlarm().m_backlight; }
// Only the PLC port has this accessor; the Ptn and Net groups have no counterpart.
inline DDataField& ThisNode(DSetup& s) { return s.GetPLCPort().m_thisNode; }
// The five Start fields and the five End fields mirror each other by name, as StartMonth and
// EndMonth do; keep the two sets alike when one of them grows.
inline DDataField& StartWDay(DSetup& s) { return s.GetClock().m_startWDay; }
inline DDataField& StartOrderWDay(DSetup& s) { return s.GetClock().m_startOrderWDay; }
inline DDataField& StartMonth(DSetup& s) { return s.GetClock().m_startMonth; }
inline DDataField& StartAdjust(DSetup& s) { return s.GetClock().m_startAdjust; }
inline DDataField& StartHour(DSetup& s) { return s.GetClock().m_startHour; }
inline DDataField& EndWDay(DSetup& s) { return s.GetClock().m_endWDay; }
inline DDataField& EndOrderWDay(DSetup& s) { return s.GetClock().m_endOrderWDay; }
inline DDataField& EndMonth(DSetup& s) { return s.GetClock().m_endMonth; }
inline DDataField& EndAdjust(DSetup& s) { return s.GetClock().m_endAdjust; }
inline DDataField& EndHour(DSetup& s) { return s.GetClock().m_endHour; }
inline DDataField& Card1Type(DSetup& s) { return s.GetExpansionPorts().m_card1Type; }
inline DDataField& Card2Type(DSetup& s) { return s.GetExpansionPorts().m_card2Type; }
// Each card has its settings in an object of its own: the Card1 accessors use m_pbdp1, the Card2
// accessors m_pbdp2. The digit in the name and in the member must agree, or a record for one card
// would change the other.
inline DDataField& Card1Area(DSetup& s) { return s.GetExpansionPorts().m_pbdp1.m_ioAreaSize; }
inline DDataField& Card1EightBit(DSetup& s) { return s.GetExpansionPorts().m_pbdp1.m_eightBitDevsPerByte; }
inline DDataField& Card2Area(DSetup& s) { return s.GetExpansionPorts().m_pbdp2.m_ioAreaSize; }
inline DDataField& Card2EightBit(DSetup& s) { return s.GetExpansionPorts().m_pbdp2.m_eightBitDevsPerByte; }
// The setup has a single m_keyboardCard, so unlike the m_pbdp fields these two carry no card
// number.
inline DDataField& KeyboardStartIO(DSetup& s) { return s.GetExpansionPorts().m_keyboardCard.m_startIO; }
inline DDataField& KeyboardKeys(DSetup& s) { return s.GetExpansionPorts().m_keyboardCard.m_numberOfKeys; }

// The TARVIK and J700_400 records' own fields.
inline DDataField& IOLibraryIndex(DSetup& s) { return s.GetSystemSignals().m_ioLibraryIndex; }
inline DDataField& IOCursorMove(DSetup& s) { return s.GetSystemSignals().m_ioCursorMove; }
inline DDataField& IOCurrentRecipeDirectory(DSetup& s) { return s.GetSystemSignals().m_ioCurrentRecipeDirectory; }
inline DDataField& IOPrinterStatus(DSetup& s) { return s.GetSystemSignals().m_ioPrinterStatus; }
inline DDataField& IODimBackLight(DSetup& s) { return s.GetSystemSignals().m_ioDimBackLight; }
// Not the same field as IONoProtCtrl: this one comes from GetNoProt(), the other from the system
// signals.
inline DDataField& NoProtCtrl(DSetup& s) { return s.GetNoProt().m_noProtCtrl; }
inline DDataField& NoProtOn(DSetup& s) { return s.GetNoProt().m_noProtOn; }
// Starts a second set beside DumpToDevice, IODump and Interval, held in the same clock object
// under member names that end in 2.
inline DDataField& DumpToDevice2(DSetup& s) { return s.GetClock().m_dumpToDevice2; }
inline DDataField& IODump2(DSetup& s) { return s.GetClock().m_ioDump2; }
inline DDataField& Interval2(DSetup& s) { return s.GetClock().m_interval2; }
inline DDataField& TrendStorage(DSetup& s) { return s.GetUI().m_trendStorage; }
inline DDataField& Delimiter(DSetup& s) { return s.GetUI().m_delimiter; }
// This colour belongs to the alarm setup, while BgColor, FgColor and WindowColor belong to the UI
// setup.
inline DDataField& AlarmCursorColor(DSetup& s) { return s.GetAlarm().m_alarmCursorColor; }
inline DDataField& IOEnableAlarms(DSetup& s) { return s.GetAlarm().m_ioEnableAlarms; }
inline DDataField& AlarmDefaultFont(DSetup& s) { return s.GetAlarm().m_defaultFont; }
inline DDataField& SendEmail(DSetup& s) { return s.GetAlarm().m_sendEmail; }
inline DDataField& PrinterType(DSetup& s) { return s.GetPrinter().m_printerType; }
// A field of the printer setup itself; unlike the Ptn, Plc and Net accessors it does not go
// through a port object.
inline DDataField& PrinterPort(DSetup& s) { return s.GetPrinter().m_printerPort; }
inline DDataField& PaperType(DSetup& s) { return s.GetPrinter().m_paperType; }
inline DDataField& TextOrientation(DSetup& s) { return s.GetPrinter().m_textOrientation; }
inline DDataField& ScreenDump(DSetup& s) { return s.GetPrinter().m_screenDump; }
inline DDataField& IOPrinterDisable(DSetup& s) { return s.GetPrinter().m_ioPrinterDisable; }

} // namespace setup_fields
