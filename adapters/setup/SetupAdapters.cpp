// The creators of the setup adapter variants the terminal models name.
#include "adapters/setup/SetupAdapterSupport.h"
#include "adapters/setup/TOOstPort.h"
#include "adapters/setup/TOSetupAlarm.h"
#include "adapters/setup/TOSetupClock.h"
#include "adapters/setup/TOSetupCountry.h"
#include "adapters/setup/TOSetupIndex.h"
#include "adapters/setup/TOSetupModem.h"
#include "adapters/setup/TOSetupSystemSignals.h"
#include "adapters/setup/TOSetupTranspCfg.h"

#include <cstdint>

namespace {

// Clock.
constexpr TOSetupClock::Variant kClock{false};
constexpr TOSetupClock::Variant kClockJ700{true};

// Country: accepted languages and character sets.
constexpr std::uint32_t kLang1to5[] = {1, 2, 3, 4, 5};
constexpr std::uint32_t kLangJ[] = {1, 2, 3, 5};
constexpr std::uint32_t kLangJ300_110[] = {1, 2, 3, 5, 6};
constexpr std::uint32_t kLangJ300_510[] = {1, 2, 3, 5, 6, 7};
constexpr std::uint32_t kSet1to8[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::uint32_t kSet1to6[] = {1, 2, 3, 4, 5, 6};
constexpr std::uint32_t kSetJ[] = {1, 2, 3, 4, 6};
constexpr std::uint32_t kSetJ8[] = {1, 2, 3, 4, 6, 8};
constexpr std::uint32_t kSetJ200[] = {1, 2, 3, 4, 6, 11};
constexpr std::uint32_t kSetJ200_600[] = {1, 2, 3, 4, 6, 8, 11};
constexpr std::uint32_t kSetJ110[] = {1, 2, 3, 4, 6, 9, 10};
constexpr std::uint32_t kSetJ510[] = {1, 2, 3, 4, 6, 9, 10, 12};
constexpr TOSetupCountry::Variant kCountry{kLang1to5, kSet1to8, false};
constexpr TOSetupCountry::Variant kCountry90{kLang1to5, kSet1to6, false};
constexpr TOSetupCountry::Variant kCountryJ700{kLangJ, kSet1to6, false};
constexpr TOSetupCountry::Variant kCountryJ300{kLangJ, kSetJ, false};
constexpr TOSetupCountry::Variant kCountryJ300_110{kLangJ300_110, kSetJ110, true};
constexpr TOSetupCountry::Variant kCountryJ300_510{kLangJ300_510, kSetJ510, true};
constexpr TOSetupCountry::Variant kCountryJ700_200{kLangJ, kSetJ110, true};
constexpr TOSetupCountry::Variant kCountryJ700_510{kLangJ, kSetJ510, true};
constexpr TOSetupCountry::Variant kCountryJ200{kLangJ, kSetJ200, false};
constexpr TOSetupCountry::Variant kCountryJ200_600{kLangJ, kSetJ200_600, false};
constexpr TOSetupCountry::Variant kCountryU12{kLangJ, kSetJ8, false};
constexpr TOSetupCountry::Variant kCountryJ100{kLangJ, kSetJ, false};

// Index registers.
constexpr TOSetupIndex::Variant kIndex{3};
constexpr TOSetupIndex::Variant kIndexJ700{8};

// System signals, in TOSetupSystemSignals::kSignalKeys order.
constexpr std::string_view kChecksRoot = "WWBBWW------LCWWW";
constexpr std::string_view kChecks90 = "WWBB-WBB----LCWWW";
constexpr std::string_view kChecks90_11 = "WWBB-WBBW---LCWWW";
constexpr std::string_view kChecksJ700 = "WW-W-WBBW---LCWWW";
constexpr std::string_view kChecksJ700_110 = "WW-W-WBBW-W-LCWWW";
constexpr std::string_view kChecksJ = "WW-W-WBBW-WWLCWWW";
constexpr std::string_view kChecksJCursorMove = "WW-W-WBBWWWWLCWWW";
constexpr TOSetupSystemSignals::Variant kSignals{"10100000000001000", kChecksRoot};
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
constexpr TOSetupSystemSignals::Variant kSignalsJ700_600{"110101011T1111110", kChecksJCursorMove};
constexpr TOSetupSystemSignals::Variant kSignalsJ600_600{"110101111T1111110", kChecksJCursorMove};
constexpr TOSetupSystemSignals::Variant kSignalsTarvik12{"11000101001111111", kChecksJ};
constexpr TOSetupSystemSignals::Variant kSignalsTarvik41{"110101011T1111111", kChecksJCursorMove};

constexpr bool HasAllSignals(const TOSetupSystemSignals::Variant& v)
{
    constexpr std::size_t count = std::size(TOSetupSystemSignals::kSignalKeys);
    return v.offered.size() == count && v.checks.size() == count;
}
static_assert(HasAllSignals(kSignals) && HasAllSignals(kSignals300) && HasAllSignals(kSignals90) &&
              HasAllSignals(kSignals90_11) && HasAllSignals(kSignalsJ50) && HasAllSignals(kSignalsJ700) &&
              HasAllSignals(kSignalsJ700_110) && HasAllSignals(kSignalsJ700_200) && HasAllSignals(kSignalsJ200) &&
              HasAllSignals(kSignalsTarvik20) && HasAllSignals(kSignalsTarvik30) && HasAllSignals(kSignalsJ600) &&
              HasAllSignals(kSignalsJ200_600) && HasAllSignals(kSignalsJ700_600) &&
              HasAllSignals(kSignalsJ600_600) && HasAllSignals(kSignalsTarvik12) && HasAllSignals(kSignalsTarvik41));

// Alarm setup: list clear, backlight, cursor colour, mail/font/enable, longest list, list unit, 32x32.
using Unit = TOSetupAlarm::ListUnit;
constexpr TOSetupAlarm::Variant kAlarm{false, false, false, false, 0, Unit::Unused, false};
constexpr TOSetupAlarm::Variant kAlarm90_11{true, false, false, false, 0, Unit::Alarms, false};
constexpr TOSetupAlarm::Variant kAlarmJ200{true, false, false, false, 100, Unit::Alarms, false};
constexpr TOSetupAlarm::Variant kAlarmJ700{true, false, false, false, 0, Unit::Kilobytes, false};
constexpr TOSetupAlarm::Variant kAlarmJ300{true, false, false, false, 30, Unit::Kilobytes, false};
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

const AdapterCreatorRow kSetupAdapters[] = {
    {"TOSetupClock", &CreateVariant<TOSetupClock, kClock>},
    {"TOSetupClock_J700", &CreateVariant<TOSetupClock, kClockJ700>},
    {"TOSetupCountry", &CreateVariant<TOSetupCountry, kCountry>},
    {"TOSetupCountry_90", &CreateVariant<TOSetupCountry, kCountry90>},
    {"TOSetupCountry_J700", &CreateVariant<TOSetupCountry, kCountryJ700>},
    {"TOSetupCountry_J700_200", &CreateVariant<TOSetupCountry, kCountryJ700_200>},
    {"TOSetupCountry_J700_510", &CreateVariant<TOSetupCountry, kCountryJ700_510>},
    {"TOSetupCountry_J300", &CreateVariant<TOSetupCountry, kCountryJ300>},
    {"TOSetupCountry_J300_110", &CreateVariant<TOSetupCountry, kCountryJ300_110>},
    {"TOSetupCountry_J300_510", &CreateVariant<TOSetupCountry, kCountryJ300_510>},
    {"TOSetupCountry_J200", &CreateVariant<TOSetupCountry, kCountryJ200>},
    {"TOSetupCountry_J200_600", &CreateVariant<TOSetupCountry, kCountryJ200_600>},
    {"TOSetupCountry_U12", &CreateVariant<TOSetupCountry, kCountryU12>},
    {"TOSetupCountry_J100", &CreateVariant<TOSetupCountry, kCountryJ100>},
    {"TOSetupIndex", &CreateVariant<TOSetupIndex, kIndex>},
    {"TOSetupIndex_J700", &CreateVariant<TOSetupIndex, kIndexJ700>},
    {"TOSetupSystemSignals", &CreateVariant<TOSetupSystemSignals, kSignals>},
    {"TOSetupSystemSignals_300", &CreateVariant<TOSetupSystemSignals, kSignals300>},
    {"TOSetupSystemSignals_90", &CreateVariant<TOSetupSystemSignals, kSignals90>},
    {"TOSetupSystemSignals_90_11", &CreateVariant<TOSetupSystemSignals, kSignals90_11>},
    {"TOSetupSystemSignals_J50", &CreateVariant<TOSetupSystemSignals, kSignalsJ50>},
    {"TOSetupSystemSignals_J700", &CreateVariant<TOSetupSystemSignals, kSignalsJ700>},
    {"TOSetupSystemSignals_J700_110", &CreateVariant<TOSetupSystemSignals, kSignalsJ700_110>},
    {"TOSetupSystemSignals_J700_200", &CreateVariant<TOSetupSystemSignals, kSignalsJ700_200>},
    {"TOSetupSystemSignals_J200", &CreateVariant<TOSetupSystemSignals, kSignalsJ200>},
    {"TOSetupSystemSignals_TARVIK20", &CreateVariant<TOSetupSystemSignals, kSignalsTarvik20>},
    {"TOSetupSystemSignals_TARVIK30", &CreateVariant<TOSetupSystemSignals, kSignalsTarvik30>},
    {"TOSetupSystemSignals_TARVIK70", &CreateVariant<TOSetupSystemSignals, kSignalsTarvik30>},
    {"TOSetupSystemSignals_J600", &CreateVariant<TOSetupSystemSignals, kSignalsJ600>},
    {"TOSetupSystemSignals_J200_600", &CreateVariant<TOSetupSystemSignals, kSignalsJ200_600>},
    {"TOSetupSystemSignals_J300_600", &CreateVariant<TOSetupSystemSignals, kSignalsJ700_600>},
    {"TOSetupSystemSignals_J700_600", &CreateVariant<TOSetupSystemSignals, kSignalsJ700_600>},
    {"TOSetupSystemSignals_J600_600", &CreateVariant<TOSetupSystemSignals, kSignalsJ600_600>},
    {"TOSetupSystemSignals_TARVIK12", &CreateVariant<TOSetupSystemSignals, kSignalsTarvik12>},
    {"TOSetupSystemSignals_TARVIK41", &CreateVariant<TOSetupSystemSignals, kSignalsTarvik41>},
    {"TOSetupAlarm", &CreateVariant<TOSetupAlarm, kAlarm>},
    {"TOSetupAlarm_90_11", &CreateVariant<TOSetupAlarm, kAlarm90_11>},
    {"TOSetupAlarm_J200", &CreateVariant<TOSetupAlarm, kAlarmJ200>},
    {"TOSetupAlarm_J700", &CreateVariant<TOSetupAlarm, kAlarmJ700>},
    {"TOSetupAlarm_J300", &CreateVariant<TOSetupAlarm, kAlarmJ300>},
    {"TOSetupAlarm_J700_200", &CreateVariant<TOSetupAlarm, kAlarmJ700_200>},
    {"TOSetupAlarm_J700_400", &CreateVariant<TOSetupAlarm, kAlarmJ700_400>},
    {"TOSetupAlarm_J300_600", &CreateVariant<TOSetupAlarm, kAlarmJ300_600>},
    {"TOSetupAlarm_J700_600", &CreateVariant<TOSetupAlarm, kAlarmJ700_600>},
    {"TOSetupAlarm_J900_600", &CreateVariant<TOSetupAlarm, kAlarmJ900_600>},
    {"TOSetupModem", &CreateVariant<TOSetupModem, kModem>},
    {"TOSetupModem_J700_500", &CreateVariant<TOSetupModem, kModemJ700_500>},
    {"TOSetupNoProt", &CreateAdapter<TOSetupNoProt>},
    {"TOSetupTranspCfg", &CreateAdapter<TOSetupTranspCfg>},
    {"TOOstPort", &CreateVariant<TOOstPort, kOstPort>},
    {"TOOstPort_90", &CreateVariant<TOOstPort, kOstPort90>},
    {"TOOstPort_12", &CreateVariant<TOOstPort, kOstPort12>},
    {"TOOstPort_J50", &CreateVariant<TOOstPort, kOstPortJ50>},
    {"TOOstPort_J700", &CreateVariant<TOOstPort, kOstPortJ700>},
    {"TOOstPort_J700_110", &CreateVariant<TOOstPort, kOstPortJ700_110>},
};

} // namespace

void InstallSetupAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kSetupAdapters);
}
