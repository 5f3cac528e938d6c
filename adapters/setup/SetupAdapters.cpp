// The creators of the setup adapter variants the terminal models name.
#include "adapters/setup/SetupAdapterSupport.h"
#include "adapters/setup/TOOstPort.h"
#include "adapters/setup/TOPortSel.h"
#include "adapters/setup/TOPorts.h"
#include "adapters/setup/TOSetup.h"
#include "adapters/setup/TOSetupAlarm.h"
#include "adapters/setup/TOSetupCards.h"
#include "adapters/setup/TOSetupClock.h"
#include "adapters/setup/TOSetupCountry.h"
#include "adapters/setup/TOSetupDataBuffert.h"
#include "adapters/setup/TOSetupDisk.h"
#include "adapters/setup/TOSetupExpansionPorts.h"
#include "adapters/setup/TOSetupIndex.h"
#include "adapters/setup/TOSetupModem.h"
#include "adapters/setup/TOSetupMultiLanguage.h"
#include "adapters/setup/TOSetupNet.h"
#include "adapters/setup/TOSetupOnline.h"
#include "adapters/setup/TOSetupPrinter.h"
#include "adapters/setup/TOSetupRecipeSignals.h"
#include "adapters/setup/TOSetupSystemSignals.h"
#include "adapters/setup/TOSetupTranspCfg.h"
#include "adapters/setup/TOSetupUI.h"

#include <cstdint>

namespace {

// Clock.
constexpr TOSetupClock::Variant kClock{false};
// kSetupAdapters passes each variant to CreateVariantAdapter as a template argument, so the
// setting is fixed at compile time. A model that needs another setting gets its own constant here
// and its own named row there; changing an existing constant changes every name that uses it.
constexpr TOSetupClock::Variant kClockJ700{true};

// Country: accepted languages and character sets.
constexpr std::uint32_t kLang1to5[] = {1, 2, 3, 4, 5};
// Language 4 is left out while 5 stays, so the accepted values have to be listed one by one; a
// lowest and a highest value would let 4 in.
constexpr std::uint32_t kLangJ[] = {1, 2, 3, 5};
constexpr std::uint32_t kLangJ300_110[] = {1, 2, 3, 5, 6};
constexpr std::uint32_t kLangJ300_510[] = {1, 2, 3, 5, 6, 7};
constexpr std::uint32_t kSet1to8[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::uint32_t kSet1to6[] = {1, 2, 3, 4, 5, 6};
// Set 5 is missing here and in the five lists below, which extend this one: kSetJ8 by 8, kSetJ200
// by 11, kSetJ200_600 by both, kSetJ110 by 9 and 10, kSetJ510 by 9, 10 and 12.
constexpr std::uint32_t kSetJ[] = {1, 2, 3, 4, 6};
constexpr std::uint32_t kSetJ8[] = {1, 2, 3, 4, 6, 8};
constexpr std::uint32_t kSetJ200[] = {1, 2, 3, 4, 6, 11};
constexpr std::uint32_t kSetJ200_600[] = {1, 2, 3, 4, 6, 8, 11};
constexpr std::uint32_t kSetJ110[] = {1, 2, 3, 4, 6, 9, 10};
constexpr std::uint32_t kSetJ510[] = {1, 2, 3, 4, 6, 9, 10, 12};
// The record codes: languages by tables 1 to 3, character sets by tables 1 and 2.
constexpr std::uint32_t kLangCodes1[] = {1, 2, 3, 4, 5};
// Language 5 is the fifth entry in kLangCodes1 but the fourth here and in kLangCodes3, because 4
// is absent. A place in one table can't be carried over to another, so each variant names its own
// table.
constexpr std::uint32_t kLangCodes2[] = {1, 2, 3, 5};
constexpr std::uint32_t kLangCodes3[] = {1, 2, 3, 5, 6, 7};
// The order is not numeric: 8 is the seventh entry and 7 the eighth, followed by 11. Sorting the
// list would give 7 and 8 each other's place.
constexpr std::uint32_t kSetCodes1[] = {1, 2, 3, 4, 5, 6, 8, 7, 11};
// Has 10 in the fifth place, where kSetCodes1 has 5, and adds 9, 12 and 13. Sets 5, 7, 8 and 11
// are absent, so a variant that accepts one of them would not find it in this table.
constexpr std::uint32_t kSetCodes2[] = {1, 2, 3, 4, 10, 6, 9, 12, 13};
// The fields are the accepted languages, the accepted character sets, a flag, and the code tables
// for languages and for sets. In each variant every accepted value also occurs in its code table:
// kCountry accepts set 7, which kSetCodes1 holds in eighth place. Extending an accepted list means
// checking the table as well.
constexpr TOSetupCountry::Variant kCountry{kLang1to5, kSet1to8, false, kLangCodes1, kSetCodes1};
constexpr TOSetupCountry::Variant kCountry90{kLang1to5, kSet1to6, false, kLangCodes1, kSetCodes1};
constexpr TOSetupCountry::Variant kCountryJ700{kLangJ, kSet1to6, false, kLangCodes2, kSetCodes1};
constexpr TOSetupCountry::Variant kCountryJ300{kLangJ, kSetJ, false, kLangCodes2, kSetCodes1};
// The flag is true exactly in the four variants that use kSetCodes2. Set 9, which kSetJ110
// accepts, is in that table and not in kSetCodes1, so treat the list, the flag and the table as
// one choice.
constexpr TOSetupCountry::Variant kCountryJ300_110{kLangJ300_110, kSetJ110, true, kLangCodes3, kSetCodes2};
constexpr TOSetupCountry::Variant kCountryJ300_510{kLangJ300_510, kSetJ510, true, kLangCodes3, kSetCodes2};
constexpr TOSetupCountry::Variant kCountryJ700_200{kLangJ, kSetJ110, true, kLangCodes2, kSetCodes2};
constexpr TOSetupCountry::Variant kCountryJ700_510{kLangJ, kSetJ510, true, kLangCodes2, kSetCodes2};
constexpr TOSetupCountry::Variant kCountryJ200{kLangJ, kSetJ200, false, kLangCodes2, kSetCodes1};
constexpr TOSetupCountry::Variant kCountryJ200_600{kLangJ, kSetJ200_600, false, kLangCodes2, kSetCodes1};
constexpr TOSetupCountry::Variant kCountryU12{kLangJ, kSetJ8, false, kLangCodes2, kSetCodes1};
constexpr TOSetupCountry::Variant kCountryJ100{kLangJ, kSetJ, false, kLangCodes2, kSetCodes1};

// Index registers.
constexpr TOSetupIndex::Variant kIndex{3};
constexpr TOSetupIndex::Variant kIndexJ700{8};

// System signals, in TOSetupSystemSignals::kSignalKeys order.
constexpr std::string_view kChecksRoot = "WWBBWW------LCWWW";
// Position links the strings: character n of checks and character n of offered both belong to key
// n. Here the dashes stand at places 5 and 9 to 12, counted from 1, and kSignals90 has 0 at each
// of them. The other variants keep the same rule: a place marked in offered has a letter, not a
// dash, in checks.
constexpr std::string_view kChecks90 = "WWBB-WBB----LCWWW";
constexpr std::string_view kChecks90_11 = "WWBB-WBBW---LCWWW";
constexpr std::string_view kChecksJ700 = "WW-W-WBBW---LCWWW";
constexpr std::string_view kChecksJ700_110 = "WW-W-WBBW-W-LCWWW";
constexpr std::string_view kChecksJ = "WW-W-WBBW-WWLCWWW";
// Fills place 10, a dash in kChecksJ, with a W. It goes with the three variants whose offered
// string has T there, so a variant that gains the T must switch from kChecksJ to this string, or
// the marked place would have no letter.
constexpr std::string_view kChecksJCursorMove = "WW-W-WBBWWWWLCWWW";
constexpr TOSetupSystemSignals::Variant kSignals{"10100000000001000", kChecksRoot};
// Shares kChecksRoot with kSignals although it marks places 1 to 6 and 14 and kSignals only 1, 3
// and 14. A letter in checks without a mark in offered is allowed; the reverse does not occur.
constexpr TOSetupSystemSignals::Variant kSignals300{"11111100000001000", kChecksRoot};
constexpr TOSetupSystemSignals::Variant kSignals90{"11110111000001000", kChecks90};
constexpr TOSetupSystemSignals::Variant kSignals90_11{"11110111100001000", kChecks90_11};
constexpr TOSetupSystemSignals::Variant kSignalsJ50{"11000101000001000", kChecksJ};
constexpr TOSetupSystemSignals::Variant kSignalsJ700{"11010101100001000", kChecksJ700};
constexpr TOSetupSystemSignals::Variant kSignalsJ700_110{"11010101101001000", kChecksJ700_110};
constexpr TOSetupSystemSignals::Variant kSignalsJ700_200{"11010101101101000", kChecksJ};
constexpr TOSetupSystemSignals::Variant kSignalsJ200{"11000101001101000", kChecksJ};
constexpr TOSetupSystemSignals::Variant kSignalsTarvik20{"11000101001111000", kChecksJ};
constexpr TOSetupSystemSignals::Variant kSignalsTarvik30{"11010101101111000", kChecksJ};
constexpr TOSetupSystemSignals::Variant kSignalsJ600{"11010111101111000", kChecksJ};
constexpr TOSetupSystemSignals::Variant kSignalsJ200_600{"11000101001111110", kChecksJ};
// Place 10 holds T instead of 0 or 1; that mark occurs in no other place. The rows
// TOSetupSystemSignals_J700_600 and TOSetupSystemSignals_J300_600 both use this variant, so a
// change here reaches both names.
constexpr TOSetupSystemSignals::Variant kSignalsJ700_600{"110101011T1111110", kChecksJCursorMove};
constexpr TOSetupSystemSignals::Variant kSignalsJ600_600{"110101111T1111110", kChecksJCursorMove};
constexpr TOSetupSystemSignals::Variant kSignalsTarvik12{"11000101001111111", kChecksJ};
constexpr TOSetupSystemSignals::Variant kSignalsTarvik41{"110101011T1111111", kChecksJCursorMove};

// Compares the length of both strings with the number of keys. That catches a dropped or doubled
// character; the order of the characters is not part of the test and has to be compared with
// kSignalKeys by hand.
constexpr bool HasAllSignals(const TOSetupSystemSignals::Variant& v)
{
    // Taken from the key list itself, so a new key stops the build until both strings of every
    // variant have grown by one character, from 17 to 18.
    constexpr std::size_t count = std::size(TOSetupSystemSignals::kSignalKeys);
    return v.offered.size() == count && v.checks.size() == count;
}
// Turns a wrong length into a compile error. The list is kept by hand and names every signal
// variant above; a new variant is checked only once it is added here too.
static_assert(HasAllSignals(kSignals) && HasAllSignals(kSignals300) && HasAllSignals(kSignals90) &&
              HasAllSignals(kSignals90_11) && HasAllSignals(kSignalsJ50) && HasAllSignals(kSignalsJ700) &&
              HasAllSignals(kSignalsJ700_110) && HasAllSignals(kSignalsJ700_200) && HasAllSignals(kSignalsJ200) &&
              HasAllSignals(kSignalsTarvik20) && HasAllSignals(kSignalsTarvik30) && HasAllSignals(kSignalsJ600) &&
              HasAllSignals(kSignalsJ200_600) && HasAllSignals(kSignalsJ700_600) &&
              HasAllSignals(kSignalsJ600_600) && HasAllSignals(kSignalsTarvik12) && HasAllSignals(kSignalsTarvik41));

// Alarm setup: list clear, backlight, cursor colour, mail/font/enable, longest list, list unit, 32x32.
using Unit = TOSetupAlarm::ListUnit;
// The longest list is a bare number that gets its meaning from the unit after it: 100 in
// kAlarmJ200 is counted in alarms, 30 in kAlarmJ300 in kilobytes. Change the two together, or the
// limit changes its meaning.
constexpr TOSetupAlarm::Variant kAlarm{false, false, false, false, 0, Unit::Unused, false};
constexpr TOSetupAlarm::Variant kAlarm90_11{true, false, false, false, 0, Unit::Alarms, false};
constexpr TOSetupAlarm::Variant kAlarmJ200{true, false, false, false, 100, Unit::Alarms, false};
constexpr TOSetupAlarm::Variant kAlarmJ700{true, false, false, false, 0, Unit::Kilobytes, false};
constexpr TOSetupAlarm::Variant kAlarmJ300{true, false, false, false, 30, Unit::Kilobytes, false};
// From kAlarmJ700 on, each step sets one more flag: backlight here, cursor colour in
// kAlarmJ700_400, the mail, font and enable group in kAlarmJ700_600 and 32x32 in kAlarmJ900_600.
// All of them keep 0 and Kilobytes.
constexpr TOSetupAlarm::Variant kAlarmJ700_200{true, true, false, false, 0, Unit::Kilobytes, false};
constexpr TOSetupAlarm::Variant kAlarmJ700_400{true, true, true, false, 0, Unit::Kilobytes, false};
constexpr TOSetupAlarm::Variant kAlarmJ300_600{true, false, false, true, 30, Unit::Kilobytes, false};
constexpr TOSetupAlarm::Variant kAlarmJ700_600{true, true, true, true, 0, Unit::Kilobytes, false};
constexpr TOSetupAlarm::Variant kAlarmJ900_600{true, true, true, true, 0, Unit::Kilobytes, true};

// Modem.
constexpr TOSetupModem::Variant kModem{false};
constexpr TOSetupModem::Variant kModemJ700_500{true};

// Transfer port baud rates.
constexpr std::uint32_t kBaudTo38400[] = {600, 1200, 2400, 4800, 9600, 19200, 38400};
// Goes from 19200 straight to 57600. Since 38400 is not accepted, neither kBaudTo38400 nor
// kBaudTo57600 can stand in for this list.
constexpr std::uint32_t kBaud90[] = {600, 1200, 2400, 4800, 9600, 19200, 57600};
constexpr std::uint32_t kBaud12[] = {9600};
constexpr std::uint32_t kBaudJ50[] = {9600, 19200, 38400};
constexpr std::uint32_t kBaudTo57600[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600};
constexpr std::uint32_t kBaudTo115200[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr TOOstPort::Variant kOstPort{kBaudTo38400};
constexpr TOOstPort::Variant kOstPort90{kBaud90};
constexpr TOOstPort::Variant kOstPort12{kBaud12};
constexpr TOOstPort::Variant kOstPortJ50{kBaudJ50};
constexpr TOOstPort::Variant kOstPortJ700{kBaudTo57600};
constexpr TOOstPort::Variant kOstPortJ700_110{kBaudTo115200};

// Terminal options: beep, luminance and speed, reverse, screen saver, colours, key delay, trend
// storage, delimiter, the checks, then the defaults (screen saver, key delay, background,
// foreground and window colour, trend storage).
using Offer = TOSetupUI::Offer;
using UIChecks = TOSetupUI::Checks;
// Key delay and trend storage are left as {}. This set goes with kUI, kUI90 and kUIJ700, the three
// variants without a key delay; each variant that has one uses a set with 500. A variant that
// gains the key delay must therefore change its defaults too.
constexpr TOSetupUI::Defaults kUIDefaultsRoot{10, {}, 15, 0, 3, {}};
// A trend storage default of 1 does not mean that trend storage is offered: kUIJ700_110 takes
// these defaults with Offer::No in that place.
constexpr TOSetupUI::Defaults kUIDefaultsJ700_110{10, 500, 1, 0, 7, 1};
constexpr TOSetupUI::Defaults kUIDefaultsJ700_500{0, 500, 1, 0, 7, 1};
constexpr TOSetupUI::Defaults kUIDefaultsJ300{0, 500, 15, 0, 3, 1};
constexpr TOSetupUI::Defaults kUIDefaultsJ610_600{0, 500, 0, 0, 7, 1};
constexpr TOSetupUI::Defaults kUIDefaultsTarvik41{0, 500, 15, 0, 15, 1};
// Every variant from kUIJ700 on takes this value for its colours instead of a plain Yes, while kUI
// and kUI90 take No.
constexpr auto kColors = Offer::ColorDisplay;
// The values are positional and start with four bools, so swapped neighbours still compile; count
// along the field order above when editing. Luminance and speed are offered here alone, and only
// this variant lacks the screen saver, although its defaults hold 10 for one.
constexpr TOSetupUI::Variant kUI{true, true, false, false, Offer::No, false, Offer::No, Offer::No, UIChecks::Root, kUIDefaultsRoot};
constexpr TOSetupUI::Variant kUI90{true, false, true, true, Offer::No, false, Offer::No, Offer::No, UIChecks::Series90, kUIDefaultsRoot};
constexpr TOSetupUI::Variant kUIJ700{true, false, false, true, kColors, false, Offer::No, Offer::No, UIChecks::JSeries, kUIDefaultsRoot};
constexpr TOSetupUI::Variant kUIJ700_110{true, false, false, true, kColors, true, Offer::No, Offer::No, UIChecks::JSeries, kUIDefaultsJ700_110};
constexpr TOSetupUI::Variant kUIJ300{true, false, false, true, kColors, true, Offer::No, Offer::No, UIChecks::JSeries, kUIDefaultsJ300};
// This is kUIJ300 with reverse added. In the same way kUIJ600_500 follows kUIJ700_500 and
// kUIJ600_600 follows kUIJ700_600, so a change to one of a pair usually concerns the other.
constexpr TOSetupUI::Variant kUIJ600{true, false, true, true, kColors, true, Offer::No, Offer::No, UIChecks::JSeries, kUIDefaultsJ300};
// This is kUIJ300 without the beep. kUIJ200_600 leaves the beep out as well and is the one variant
// whose delimiter is Offer::NetServices.
constexpr TOSetupUI::Variant kUIJ200{false, false, false, true, kColors, true, Offer::No, Offer::No, UIChecks::JSeries, kUIDefaultsJ300};
constexpr TOSetupUI::Variant kUIJ700_500{true, false, false, true, kColors, true, Offer::Yes, Offer::No, UIChecks::JSeries, kUIDefaultsJ700_500};
constexpr TOSetupUI::Variant kUIJ600_500{true, false, true, true, kColors, true, Offer::Yes, Offer::No, UIChecks::JSeries, kUIDefaultsJ700_500};
constexpr TOSetupUI::Variant kUIJ300_600{true, false, false, true, kColors, true, Offer::Profile, Offer::Yes, UIChecks::JSeries, kUIDefaultsJ300};
constexpr TOSetupUI::Variant kUIJ600_600{true, false, true, true, kColors, true, Offer::Yes, Offer::Yes, UIChecks::JSeries, kUIDefaultsJ700_500};
constexpr TOSetupUI::Variant kUIJ700_600{true, false, false, true, kColors, true, Offer::Yes, Offer::Yes, UIChecks::JSeries, kUIDefaultsJ700_500};
// This variant and kUITarvik41 offer exactly what kUIJ700_600 offers and differ from it in the
// defaults only.
constexpr TOSetupUI::Variant kUIJ610_600{true, false, false, true, kColors, true, Offer::Yes, Offer::Yes, UIChecks::JSeries, kUIDefaultsJ610_600};
constexpr TOSetupUI::Variant kUITarvik41{true, false, false, true, kColors, true, Offer::Yes, Offer::Yes, UIChecks::JSeries, kUIDefaultsTarvik41};
constexpr TOSetupUI::Variant kUIJ200_600{false, false, false, true, kColors, true, Offer::No, Offer::NetServices, UIChecks::JSeries, kUIDefaultsJ300};

// Online change: time channels, function keys, objects, LEDs offered, time channels by default.
constexpr TOSetupOnline::Variant kOnline{true, true, true, false, true};
// This is kOnline plus the LEDs. In each online variant the last flag, time channels by default,
// equals the first, time channels offered; kOnlineJ710 has both false. Keep the two in step, so
// that a model does not default to something it does not offer.
constexpr TOSetupOnline::Variant kOnline90{true, true, true, true, true};
constexpr TOSetupOnline::Variant kOnlineJ700{true, false, false, false, true};
constexpr TOSetupOnline::Variant kOnlineJ710{false, false, false, false, false};

// Recipe directories a model uses.
constexpr TOSetupRecipeSignals::Variant kRecipesJ700_600{32};
constexpr TOSetupRecipeSignals::Variant kRecipesJ100_600{8};

// Printer: the printer-disable signal, graphic size and orientation offered, the generation.
using Printer = TOSetupPrinter::Generation;
constexpr TOSetupPrinter::Variant kPrinter{false, false, false, Printer::Root};
// This is kPrinter with the printer-disable signal. kPrinterTarvik30 follows kPrinter90_11 in the
// same way, and kPrinterTarvik70 follows kPrinterJ900. Within each pair the generation stays the
// same, because the signal is a flag of its own.
constexpr TOSetupPrinter::Variant kPrinterTarvik20{true, false, false, Printer::Root};
constexpr TOSetupPrinter::Variant kPrinter90_11{false, true, true, Printer::Series90_11};
constexpr TOSetupPrinter::Variant kPrinterTarvik30{true, true, true, Printer::Series90_11};
constexpr TOSetupPrinter::Variant kPrinterJ900{false, false, true, Printer::J900};
constexpr TOSetupPrinter::Variant kPrinterTarvik70{true, false, true, Printer::J900};
constexpr TOSetupPrinter::Variant kPrinterJ700_400{true, true, true, Printer::J700_400};

// Disk.
constexpr TOSetupDisk::Variant kDisk{false};
constexpr TOSetupDisk::Variant kDiskJ300{true};

// Expansion slots: the card types each variant takes.
using Card = TOSetupExpansionPorts::Card;
constexpr auto kByPortKind = TOSetupExpansionPorts::Accept::PortKind;
constexpr auto kByController = TOSetupExpansionPorts::Accept::Controller;
// Type 3 carries kByController in each list that has it: here, in kCardsJ300_110 and in
// kCardsJ900. The lists that take 9, 10 or 11 do not take 3.
constexpr Card kCardsRoot[] = {{1}, {2}, {3, kByController}, {4}};
constexpr Card kCardsJ300_110[] = {{1}, {2}, {3, kByController}, {4}, {6}};
constexpr Card kCardsJ900[] = {{1}, {2}, {3, kByController}, {4}, {6}, {7}, {8}};
constexpr Card kCardsTarvik[] = {{1}, {2}, {6}};
constexpr Card kCardsJ300_400[] = {{1}, {2}, {4}, {6}, {8}, {9}, {10, kByPortKind}, {11, kByPortKind}};
// This is kCardsJ300_400 plus type 7; kCardsJ900_VT then adds 5, which no other list has. Types 10
// and 11 carry kByPortKind in all three, so copy it along when deriving a list.
constexpr Card kCardsJ900_400[] = {{1}, {2}, {4}, {6}, {7}, {8}, {9}, {10, kByPortKind}, {11, kByPortKind}};
constexpr Card kCardsJ900_VT[] = {{1}, {2}, {4}, {5}, {6}, {7}, {8}, {9}, {10, kByPortKind}, {11, kByPortKind}};
constexpr Card kCardsTarvik30_200[] = {{1}, {2}, {6}, {8}, {9}, {10, kByPortKind}, {11, kByPortKind}};
constexpr Card kCardsWQ[] = {{1}, {2}, {6}, {9}, {10, kByPortKind}, {11, kByPortKind}};
constexpr Card kCardsJ150ET[] = {{9}};
// Type 11 stands here without kByPortKind, unlike in the longer lists, so it gets the acceptance
// that Card has by default.
constexpr Card kCardsTarvik41[] = {{11}};
// The third value is in each variant a type from its own card list: 5 in kSlotsJ900_VT, 9 in
// kSlotsJ150ET_410, 11 in kSlotsTarvik41 and 1 in the others. Check it when a type is taken out of
// a list. The last value is 0 just where the list holds a single type.
constexpr TOSetupExpansionPorts::Variant kSlots{2, kCardsRoot, 1, 1};
constexpr TOSetupExpansionPorts::Variant kSlotsJ300{1, kCardsRoot, 1, 1};
constexpr TOSetupExpansionPorts::Variant kSlotsJ300_110{1, kCardsJ300_110, 1, 1};
constexpr TOSetupExpansionPorts::Variant kSlotsJ700_200{2, kCardsJ300_110, 1, 1};
constexpr TOSetupExpansionPorts::Variant kSlotsJ900{2, kCardsJ900, 1, 1};
constexpr TOSetupExpansionPorts::Variant kSlotsTarvik{2, kCardsTarvik, 1, 1};
constexpr TOSetupExpansionPorts::Variant kSlotsJ300_400{1, kCardsJ300_400, 1, 1};
// Shares its card list with kSlotsJ300_400 and differs only in the first number, 2 against 1, so a
// change to kCardsJ300_400 reaches both. The TARVIK30_200 and TARVIK90_200 variants share a list
// in the same way, as do the two WQ variants.
constexpr TOSetupExpansionPorts::Variant kSlotsJ700_400{2, kCardsJ300_400, 1, 1};
constexpr TOSetupExpansionPorts::Variant kSlotsJ900_400{2, kCardsJ900_400, 1, 1};
constexpr TOSetupExpansionPorts::Variant kSlotsJ900_VT{2, kCardsJ900_VT, 5, 1};
constexpr TOSetupExpansionPorts::Variant kSlotsTarvik30_200{1, kCardsTarvik30_200, 1, 1};
constexpr TOSetupExpansionPorts::Variant kSlotsTarvik90_200{2, kCardsTarvik30_200, 1, 1};
constexpr TOSetupExpansionPorts::Variant kSlotsWQ30_100{1, kCardsWQ, 1, 1};
constexpr TOSetupExpansionPorts::Variant kSlotsWQ70_100{2, kCardsWQ, 1, 1};
constexpr TOSetupExpansionPorts::Variant kSlotsJ150ET_410{1, kCardsJ150ET, 9, 0};
constexpr TOSetupExpansionPorts::Variant kSlotsTarvik41{1, kCardsTarvik41, 11, 0};

// Expansion keyboard card: whether "AllKeysOnExp" is offered.
constexpr TOSetupCardVR128J::Variant kKeyboardCard{false};
constexpr TOSetupCardVR128J::Variant kKeyboardCardJ700_200{true};

// Each row ties a name to a creator function. CreateVariantAdapter takes the class and the
// constant as template arguments, so each row points at a plain function that already knows its
// variant; classes without variants use CreateAdapter. Names may share a constant:
// TOSetupSystemSignals_TARVIK30 and TOSetupSystemSignals_TARVIK70 both use kSignalsTarvik30. A
// constant added above has no effect until a row names it.
const AdapterCreatorRow kSetupAdapters[] = {
    {"TOSetupClock", &CreateVariantAdapter<TOSetupClock, kClock>},
    {"TOSetupClock_J700", &CreateVariantAdapter<TOSetupClock, kClockJ700>},
    {"TOSetupCountry", &CreateVariantAdapter<TOSetupCountry, kCountry>},
    {"TOSetupCountry_90", &CreateVariantAdapter<TOSetupCountry, kCountry90>},
    {"TOSetupCountry_J700", &CreateVariantAdapter<TOSetupCountry, kCountryJ700>},
    {"TOSetupCountry_J700_200", &CreateVariantAdapter<TOSetupCountry, kCountryJ700_200>},
    {"TOSetupCountry_J700_510", &CreateVariantAdapter<TOSetupCountry, kCountryJ700_510>},
    {"TOSetupCountry_J300", &CreateVariantAdapter<TOSetupCountry, kCountryJ300>},
    {"TOSetupCountry_J300_110", &CreateVariantAdapter<TOSetupCountry, kCountryJ300_110>},
    {"TOSetupCountry_J300_510", &CreateVariantAdapter<TOSetupCountry, kCountryJ300_510>},
    {"TOSetupCountry_J200", &CreateVariantAdapter<TOSetupCountry, kCountryJ200>},
    {"TOSetupCountry_J200_600", &CreateVariantAdapter<TOSetupCountry, kCountryJ200_600>},
    {"TOSetupCountry_U12", &CreateVariantAdapter<TOSetupCountry, kCountryU12>},
    {"TOSetupCountry_J100", &CreateVariantAdapter<TOSetupCountry, kCountryJ100>},
    {"TOSetupIndex", &CreateVariantAdapter<TOSetupIndex, kIndex>},
    {"TOSetupIndex_J700", &CreateVariantAdapter<TOSetupIndex, kIndexJ700>},
    {"TOSetupSystemSignals", &CreateVariantAdapter<TOSetupSystemSignals, kSignals>},
    {"TOSetupSystemSignals_300", &CreateVariantAdapter<TOSetupSystemSignals, kSignals300>},
    {"TOSetupSystemSignals_90", &CreateVariantAdapter<TOSetupSystemSignals, kSignals90>},
    {"TOSetupSystemSignals_90_11", &CreateVariantAdapter<TOSetupSystemSignals, kSignals90_11>},
    {"TOSetupSystemSignals_J50", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsJ50>},
    {"TOSetupSystemSignals_J700", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsJ700>},
    {"TOSetupSystemSignals_J700_110", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsJ700_110>},
    {"TOSetupSystemSignals_J700_200", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsJ700_200>},
    {"TOSetupSystemSignals_J200", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsJ200>},
    {"TOSetupSystemSignals_TARVIK20", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsTarvik20>},
    {"TOSetupSystemSignals_TARVIK30", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsTarvik30>},
    {"TOSetupSystemSignals_TARVIK70", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsTarvik30>},
    {"TOSetupSystemSignals_J600", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsJ600>},
    {"TOSetupSystemSignals_J200_600", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsJ200_600>},
    {"TOSetupSystemSignals_J300_600", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsJ700_600>},
    {"TOSetupSystemSignals_J700_600", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsJ700_600>},
    {"TOSetupSystemSignals_J600_600", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsJ600_600>},
    {"TOSetupSystemSignals_TARVIK12", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsTarvik12>},
    {"TOSetupSystemSignals_TARVIK41", &CreateVariantAdapter<TOSetupSystemSignals, kSignalsTarvik41>},
    {"TOSetupAlarm", &CreateVariantAdapter<TOSetupAlarm, kAlarm>},
    {"TOSetupAlarm_90_11", &CreateVariantAdapter<TOSetupAlarm, kAlarm90_11>},
    {"TOSetupAlarm_J200", &CreateVariantAdapter<TOSetupAlarm, kAlarmJ200>},
    {"TOSetupAlarm_J700", &CreateVariantAdapter<TOSetupAlarm, kAlarmJ700>},
    {"TOSetupAlarm_J300", &CreateVariantAdapter<TOSetupAlarm, kAlarmJ300>},
    {"TOSetupAlarm_J700_200", &CreateVariantAdapter<TOSetupAlarm, kAlarmJ700_200>},
    {"TOSetupAlarm_J700_400", &CreateVariantAdapter<TOSetupAlarm, kAlarmJ700_400>},
    {"TOSetupAlarm_J300_600", &CreateVariantAdapter<TOSetupAlarm, kAlarmJ300_600>},
    {"TOSetupAlarm_J700_600", &CreateVariantAdapter<TOSetupAlarm, kAlarmJ700_600>},
    {"TOSetupAlarm_J900_600", &CreateVariantAdapter<TOSetupAlarm, kAlarmJ900_600>},
    {"TOSetupModem", &CreateVariantAdapter<TOSetupModem, kModem>},
    {"TOSetupModem_J700_500", &CreateVariantAdapter<TOSetupModem, kModemJ700_500>},
    {"TOSetupNoProt", &CreateAdapter<TOSetupNoProt>},
    {"TOSetupSlave", &CreateAdapter<TOSetupSlave>},
    {"TOSetupTranspCfg", &CreateAdapter<TOSetupTranspCfg>},
    {"TOOstPort", &CreateVariantAdapter<TOOstPort, kOstPort>},
    {"TOOstPort_90", &CreateVariantAdapter<TOOstPort, kOstPort90>},
    {"TOOstPort_12", &CreateVariantAdapter<TOOstPort, kOstPort12>},
    {"TOOstPort_J50", &CreateVariantAdapter<TOOstPort, kOstPortJ50>},
    {"TOOstPort_J700", &CreateVariantAdapter<TOOstPort, kOstPortJ700>},
    {"TOOstPort_J700_110", &CreateVariantAdapter<TOOstPort, kOstPortJ700_110>},
    {"TOSetupUI", &CreateVariantAdapter<TOSetupUI, kUI>},
    {"TOSetupUI_90", &CreateVariantAdapter<TOSetupUI, kUI90>},
    {"TOSetupUI_J700", &CreateVariantAdapter<TOSetupUI, kUIJ700>},
    {"TOSetupUI_J700_110", &CreateVariantAdapter<TOSetupUI, kUIJ700_110>},
    {"TOSetupUI_J300", &CreateVariantAdapter<TOSetupUI, kUIJ300>},
    {"TOSetupUI_J600", &CreateVariantAdapter<TOSetupUI, kUIJ600>},
    {"TOSetupUI_J600_500", &CreateVariantAdapter<TOSetupUI, kUIJ600_500>},
    {"TOSetupUI_J600_600", &CreateVariantAdapter<TOSetupUI, kUIJ600_600>},
    {"TOSetupUI_J200", &CreateVariantAdapter<TOSetupUI, kUIJ200>},
    {"TOSetupUI_J200_600", &CreateVariantAdapter<TOSetupUI, kUIJ200_600>},
    {"TOSetupUI_J300_600", &CreateVariantAdapter<TOSetupUI, kUIJ300_600>},
    {"TOSetupUI_J700_500", &CreateVariantAdapter<TOSetupUI, kUIJ700_500>},
    {"TOSetupUI_J700_600", &CreateVariantAdapter<TOSetupUI, kUIJ700_600>},
    {"TOSetupUI_J610_600", &CreateVariantAdapter<TOSetupUI, kUIJ610_600>},
    {"TOSetupUI_TARVIK41_420", &CreateVariantAdapter<TOSetupUI, kUITarvik41>},
    {"TOSetupOnline", &CreateVariantAdapter<TOSetupOnline, kOnline>},
    {"TOSetupOnline_90", &CreateVariantAdapter<TOSetupOnline, kOnline90>},
    {"TOSetupOnline_J700", &CreateVariantAdapter<TOSetupOnline, kOnlineJ700>},
    {"TOSetupOnline_J710", &CreateVariantAdapter<TOSetupOnline, kOnlineJ710>},
    {"TOSetupDataBuffert", &CreateAdapter<TOSetupDataBuffert>},
    {"TOSetupRecipeSignals_J700_600", &CreateVariantAdapter<TOSetupRecipeSignals, kRecipesJ700_600>},
    {"TOSetupRecipeSignals_J100_600", &CreateVariantAdapter<TOSetupRecipeSignals, kRecipesJ100_600>},
    {"TOSetupPrinter", &CreateVariantAdapter<TOSetupPrinter, kPrinter>},
    {"TOSetupPrinter_TARVIK20", &CreateVariantAdapter<TOSetupPrinter, kPrinterTarvik20>},
    {"TOSetupPrinter_90_11", &CreateVariantAdapter<TOSetupPrinter, kPrinter90_11>},
    {"TOSetupPrinter_TARVIK30", &CreateVariantAdapter<TOSetupPrinter, kPrinterTarvik30>},
    {"TOSetupPrinter_J900", &CreateVariantAdapter<TOSetupPrinter, kPrinterJ900>},
    {"TOSetupPrinter_TARVIK70", &CreateVariantAdapter<TOSetupPrinter, kPrinterTarvik70>},
    {"TOSetupPrinter_J700_400", &CreateVariantAdapter<TOSetupPrinter, kPrinterJ700_400>},
    {"TOSetupDisk", &CreateVariantAdapter<TOSetupDisk, kDisk>},
    {"TOSetupDisk_J300", &CreateVariantAdapter<TOSetupDisk, kDiskJ300>},
    {"TOSetupExpansionPorts", &CreateVariantAdapter<TOSetupExpansionPorts, kSlots>},
    {"TOSetupExpansionPorts_J300", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsJ300>},
    {"TOSetupExpansionPorts_J300_110", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsJ300_110>},
    {"TOSetupExpansionPorts_J700_200", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsJ700_200>},
    {"TOSetupExpansionPorts_J900", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsJ900>},
    {"TOSetupExpansionPorts_TARVIK", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsTarvik>},
    {"TOSetupExpansionPorts_J300_400", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsJ300_400>},
    {"TOSetupExpansionPorts_J700_400", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsJ700_400>},
    {"TOSetupExpansionPorts_J900_400", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsJ900_400>},
    {"TOSetupExpansionPorts_J900_VT", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsJ900_VT>},
    {"TOSetupExpansionPorts_TARVIK30_200", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsTarvik30_200>},
    {"TOSetupExpansionPorts_TARVIK90_200", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsTarvik90_200>},
    {"TOSetupExpansionPorts_WQ30_100", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsWQ30_100>},
    {"TOSetupExpansionPorts_WQ70_100", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsWQ70_100>},
    {"TOSetupExpansionPorts_J150ET_410", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsJ150ET_410>},
    {"TOSetupExpansionPorts_TARVIK41", &CreateVariantAdapter<TOSetupExpansionPorts, kSlotsTarvik41>},
    {"TOSetupCardPBDP", &CreateAdapter<TOSetupCardPBDP>},
    {"TOSetupCardVR128J", &CreateVariantAdapter<TOSetupCardVR128J, kKeyboardCard>},
    {"TOSetupCardVR128J_J700_200", &CreateVariantAdapter<TOSetupCardVR128J, kKeyboardCardJ700_200>},
    {"TOSetupCardMemory", &CreateAdapter<TOSetupCardMemory>},
    {"TOSetupMultiLanguage", &CreateAdapter<TOSetupMultiLanguage>},
};

} // namespace

// Fills one registry, held by the caller, in seven steps: the table above, then six functions that
// get the same object. A new variant of a class already in kSetupAdapters needs a row there and no
// change here.
void InstallSetupAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kSetupAdapters);
    InstallPortAdapters(creators);
    InstallPortSelAdapters(creators);
    InstallNetworkAdapters(creators);
    // The setup record creators go into the same registry as the adapters, so both draw on one set
    // of names, and a new name should differ from those on either side.
    AddSetupRecordCreators(creators);
    AddJSeriesSetupCreators(creators);
    AddTarvikSetupCreators(creators);
}
