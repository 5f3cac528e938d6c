// The J-series setup's memory size: a fixed part by model plus a few bytes for every setting that
// differs from the model's default.

#include "adapters/core/TOTextLibrary.h"
#include "adapters/setup/SetupRecordFields.h"
#include "adapters/setup/TOPortObject.h"
#include "adapters/setup/TOSetup.h"
#include "adapters/setup/TOSetupIndex.h"
#include "core/ProjectServices.h"
#include "drivers/DriverDll.h"
#include "model/DPortSel.h"
#include "model/DSetupModem.h"
#include "model/DSetupMultiLanguage.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using Field = DDataField& (*)(DSetup&);

// What a differing field costs beyond its bytes: nothing, one I/O reference or one colour.
enum class Extra : std::uint8_t { None, IORef, Color };

// One row of a cost table. A differing field adds its bytes, plus one reference or one colour when
// extra asks for it: with a 4-byte I/O reference, a row of 1 and IORef adds 1 + 4 = 5.
struct Cost
{
    // A plain function pointer, so that the tables can be constants. A lambda used here must have
    // no captures, or it would not convert.
    Field field;
    std::uint8_t bytes;
    Extra extra = Extra::None;
};

// One cost for the group when any of its fields differs.
struct AnyOf
{
    std::span<const Field> fields;
    std::uint8_t bytes;
};

// The costs of one part of the setup, counted when the model has the guard's adapter.
struct Section
{
    // The adapter that switches the whole section on. On a model without it, these fields add
    // nothing even when they differ.
    AdapterKind guard;
    std::span<const Cost> costs;
    bool testsAvailability = true;  // a field costs only where the model offers it
    AnyOf group = {};               // counted before the costs, without the availability test
};

// One accessor for each place, so that &Role<kPlc> fits Field like the functions of the field
// table. The place is not checked against the size of m_roles.
template <std::size_t role>
DDataField& Role(DSetup& s) { return s.GetPortSel().m_roles[role]; }
// The port roles by their place in the selection.
constexpr std::size_t kPrinter = 0, kNoProt = 1, kTools = 2, kPlc = 3, kTransp = 4, kTcp1 = 6, kTcp2 = 7,
                      kModem = 8, kPlc2 = 9, kPadlix = 10;

// Lets one cost table serve both ports: false picks the RS232 settings, true the RS422 ones.
template <bool second>
DPortConfig& PortConfig(DSetup& s) { return second ? s.GetRS422Config() : s.GetRS232Config(); }

namespace f = setup_fields;

// Signals cost one byte plus a reference. Commands is a flat 82 bytes, however much of it has
// changed.
constexpr Cost kSystemSignals[] = {
    {&f::IODisplay, 1, Extra::IORef},
    {&f::IONewDisplay, 1, Extra::IORef},
    {&f::IOPrinter, 1, Extra::IORef},
    {&f::IOBeep, 1, Extra::IORef},
    {&f::IOVFLum, 1, Extra::IORef},
    {&f::IONoProtCtrl, 1, Extra::IORef},
    {&f::IOReverse, 1, Extra::IORef},
    {&f::IOBacklight, 1, Extra::IORef},
    {&f::IOCursorCtrl, 1, Extra::IORef},
    {&f::IORecipeCtrl, 1, Extra::IORef},
    {&f::Commands, 82},
    {[](DSetup& s) -> DDataField& { return s.GetSystemSignals().m_ioLibraryIndex; }, 1, Extra::IORef},
    {&f::IOCurrentRecipe, 1, Extra::IORef},
    {[](DSetup& s) -> DDataField& { return s.GetSystemSignals().m_ioCursorMove; }, 1, Extra::IORef},
    {[](DSetup& s) -> DDataField& { return s.GetSystemSignals().m_ioCurrentRecipeDirectory; }, 1, Extra::IORef},
    {[](DSetup& s) -> DDataField& { return s.GetSystemSignals().m_ioPrinterStatus; }, 1, Extra::IORef},
};
constexpr Cost kNoProtCosts[] = {
    {[](DSetup& s) -> DDataField& { return s.GetNoProt().m_noProtOn; }, 1, Extra::IORef},
};
// The controller's port is in the list twice: a changed one costs 4.
constexpr Cost kPortSelCosts[] = {
    {&Role<kPlc>, 2},   {&Role<kPrinter>, 2}, {&Role<kNoProt>, 2}, {&Role<kTools>, 2}, {&Role<kPlc>, 2},
    {&Role<kTransp>, 2}, {&Role<kTcp1>, 2},   {&Role<kTcp2>, 2},   {&Role<kModem>, 2}, {&Role<kPadlix>, 2},
};
// A port with all five settings changed costs 3 + 2 + 2 + 2 + 2 = 11 bytes. Each port has a
// section with its own guard, so changes on both ports add up.
template <bool second>
constexpr Cost kPortCfgCosts[] = {
    {[](DSetup& s) -> DDataField& { return PortConfig<second>(s).m_baudrate; }, 3},
    {[](DSetup& s) -> DDataField& { return PortConfig<second>(s).m_parity; }, 2},
    {[](DSetup& s) -> DDataField& { return PortConfig<second>(s).m_stopBits; }, 2},
    {[](DSetup& s) -> DDataField& { return PortConfig<second>(s).m_dataBits; }, 2},
    {[](DSetup& s) -> DDataField& { return PortConfig<second>(s).m_connection; }, 2},
};
constexpr Cost kCountryCosts[] = {{&f::Language, 2}, {&f::CharacterSet, 2}};
// The two formats cost a flat 22 bytes each, whatever the new value is. The daylight-saving rules
// and the second dump are not in this table; MeasureSettings counts them further on.
constexpr Cost kClockCosts[] = {
    {&f::UseTermClock, 2}, {&f::DumpToDevice, 2}, {&f::IODump, 1, Extra::IORef},
    {&f::Interval, 3},     {&f::DateFormat, 22},  {&f::TimeFormat, 22},
};
constexpr Cost kOnlineCosts[] = {{&f::OnlineTimeCh, 2}, {&f::OnlineFKeys, 2}, {&f::OnlineObjects, 2}, {&f::OnlineLEDs, 2}};
// The six settings of a port are paid for together: one changed or all six, the cost is the 9
// bytes given in kSections. ThisNode stays outside the group, so a changed group and a changed
// node make 9 + 2 = 11.
constexpr Field kPlcPortGroup[] = {&f::PlcPort, &f::PlcBaudrate, &f::PlcParity, &f::PlcStopBits, &f::PlcDataBits, &f::PlcStation};
constexpr Field kPtnPortGroup[] = {&f::PtnPort, &f::PtnBaudrate, &f::PtnParity, &f::PtnStopBits, &f::PtnDataBits, &f::PtnStation};
constexpr Field kNetPortGroup[] = {&f::NetPort, &f::NetBaudrate, &f::NetParity, &f::NetStopBits, &f::NetDataBits, &f::NetStation};
constexpr Cost kPlcPortCosts[] = {{&f::ThisNode, 2}};
// The alarm cursor's colour is the only row in these tables that takes the model's colour size, so
// its cost changes with GetColorSize().
constexpr Cost kAlarmCosts[] = {
    {&f::Backlight, 2},
    {&f::IOActive, 1, Extra::IORef},
    {&f::IOUnAck, 1, Extra::IORef},
    {&f::IOListClear, 1, Extra::IORef},
    {&f::ListClearReset, 2},
    {&f::AlarmSymbol, 2},
    {&f::ListLength, 2},
    {[](DSetup& s) -> DDataField& { return s.GetAlarm().m_alarmCursorColor; }, 1, Extra::Color},
    {[](DSetup& s) -> DDataField& { return s.GetAlarm().m_ioEnableAlarms; }, 1, Extra::IORef},
    {[](DSetup& s) -> DDataField& { return s.GetAlarm().m_defaultFont; }, 2},
    {[](DSetup& s) -> DDataField& { return s.GetAlarm().m_sendEmail; }, 2},
};
constexpr Cost kUICosts[] = {
    {&f::Beep, 2},        {&f::Repeat, 2},       {&f::Luminance, 2},    {&f::Speed, 2},
    {&f::Reverse, 2},     {&f::ScreenSaveTime, 3}, {&f::KeyDelayTime, 3}, {&f::BgColor, 2},
    {&f::FgColor, 2},     {&f::WindowColor, 2},
    {[](DSetup& s) -> DDataField& { return s.GetUI().m_trendStorage; }, 2},
    {[](DSetup& s) -> DDataField& { return s.GetUI().m_delimiter; }, 2},
};
constexpr Cost kPrinterCosts[] = {
    {&f::NewLine, 2}, {&f::PageLength, 3}, {&f::Handshake, 2}, {&f::GrSize, 2}, {&f::GrOrientation, 2},
    {[](DSetup& s) -> DDataField& { return s.GetPrinter().m_ioPrinterDisable; }, 1, Extra::IORef},
};
constexpr Cost kDataBufferCosts[] = {
    {[](DSetup& s) -> DDataField& { return s.GetDataBuffert().m_ioControl; }, 1, Extra::IORef},
    {[](DSetup& s) -> DDataField& { return s.GetDataBuffert().m_ioRead; }, 1, Extra::IORef},
    {[](DSetup& s) -> DDataField& { return s.GetDataBuffert().m_size; }, 3},
};
constexpr Cost kDiskCosts[] = {{&f::DiskSize, 3}, {&f::DiskExtension, 5}, {&f::DiskSeparator, 2}};
constexpr Cost kKeyboardCardCosts[] = {{&f::KeyboardStartIO, 1, Extra::IORef}, {&f::KeyboardKeys, 3}};
// Not part of kSections: MeasureSettings counts these only on a model with a second controller,
// and without testing availability.
constexpr Cost kSecondClockCosts[] = {
    {[](DSetup& s) -> DDataField& { return s.GetClock().m_dumpToDevice2; }, 2},
    {[](DSetup& s) -> DDataField& { return s.GetClock().m_ioDump2; }, 1, Extra::IORef},
    {[](DSetup& s) -> DDataField& { return s.GetClock().m_interval2; }, 3},
};
// Its section turns the availability test off, so a differing field here costs its bytes even
// where the field is not available.
constexpr Cost kTranspCosts[] = {
    {[](DSetup& s) -> DDataField& { return s.GetTranspCfg().m_mode; }, 2},
    {[](DSetup& s) -> DDataField& { return s.GetTranspCfg().m_controller; }, 2},
    {[](DSetup& s) -> DDataField& { return s.GetTranspCfg().m_timeOut; }, 3},
};

// The parts compared field by field; the others are counted by MeasureSettings itself. The
// no-protocol signal has no adapter of its own: every J-series model has it.
constexpr Section kSections[] = {
    {AdapterKind::SetupSystemSignals, kSystemSignals},
    {AdapterKind::Setup, kNoProtCosts},
    {AdapterKind::PortSel, kPortSelCosts},
    {AdapterKind::PortCfgRS232, kPortCfgCosts<false>},
    {AdapterKind::PortCfgRS422, kPortCfgCosts<true>},
    {AdapterKind::SetupCountry, kCountryCosts},
    {AdapterKind::SetupClock, kClockCosts},
    {AdapterKind::SetupOnline, kOnlineCosts},
    {AdapterKind::PLCPort, kPlcPortCosts, true, {kPlcPortGroup, 9}},
    {AdapterKind::PTNPort, {}, true, {kPtnPortGroup, 9}},
    {AdapterKind::NetPort, {}, true, {kNetPortGroup, 9}},
    {AdapterKind::SetupAlarm, kAlarmCosts},
    {AdapterKind::SetupUI, kUICosts},
    {AdapterKind::SetupPrinter, kPrinterCosts},
    {AdapterKind::SetupDataBuffert, kDataBufferCosts},
    {AdapterKind::SetupDisk, kDiskCosts},
    {AdapterKind::SetupExpansionPorts, kKeyboardCardCosts},
    {AdapterKind::SetupTranspCfg, kTranspCosts, false},
};

// Sub-objects whose own adapter adds a size of its own to the setup's.
struct OwnSize
{
    AdapterKind kind;
    DBase& (*object)(DSetup&);
};
// The alarm and data buffer parts are in kSections too. What their adapters report here comes on
// top of the costs of their differing fields.
constexpr OwnSize kOwnSizes[] = {
    {AdapterKind::SetupAlarm, [](DSetup& s) -> DBase& { return s.GetAlarm(); }},
    {AdapterKind::SetupDataBuffert, [](DSetup& s) -> DBase& { return s.GetDataBuffert(); }},
    {AdapterKind::SetupModem, [](DSetup& s) -> DBase& { return s; }},
};

// Runs the same accessor on both setups, so the two values compared come from the same member.
// Availability is not looked at; callers that care must test it first.
bool Differs(DSetup& setup, DSetup& defaults, Field field)
{
    return !field(setup).IsEqual(field(defaults));
}

// A daylight-saving adjustment counts in whole hours.
bool AdjustDiffers(const DDataField& a, const DDataField& b)
{
    // Truncates before comparing, so 1.0 and 1.5 count as equal while 1.5 and 2.0 differ. The
    // static_cast is unchecked: both fields must really be DDouble.
    return std::trunc(static_cast<const DDouble&>(a).GetValue()) != std::trunc(static_cast<const DDouble&>(b).GetValue());
}

// The daylight-saving start or end: one cost when any of its settings differs.
template <DDataField& (*wday)(DSetup&)>
bool ChangeRuleDiffers(DSetup& setup, DSetup& defaults, std::span<const Field> others, Field adjust)
{
    // The weekday's availability stands for the whole rule. Without it the rule costs nothing, and
    // the other fields are not tested for availability one by one.
    if (!wday(setup).IsAvailable())
        return false;
    // The adjustment comes in as its own parameter because it needs the whole-hour comparison. Put
    // into the list of other fields, it would make a change within the hour cost bytes.
    if (Differs(setup, defaults, wday) || AdjustDiffers(adjust(setup), adjust(defaults)))
        return true;
    for (const Field field : others)
        if (Differs(setup, defaults, field))
            return true;
    return false;
}

// The weekday and the adjustment are missing on purpose from these two lists: ChangeRuleDiffers
// receives them separately.
constexpr Field kStartRule[] = {&f::StartOrderWDay, &f::StartMonth, &f::StartHour};
constexpr Field kEndRule[] = {&f::EndOrderWDay, &f::EndMonth, &f::EndHour};
constexpr Field kCardSlot1[] = {&f::Card1Type, &f::Card1Area, &f::Card1EightBit};
constexpr Field kCardSlot2[] = {&f::Card2Type, &f::Card2Area, &f::Card2EightBit};

// Tests each field for availability by itself, unlike ChangeRuleDiffers, so a hidden field that
// differs cannot make the slot cost anything. An empty list gives false.
bool AnyAvailableDiffers(DSetup& setup, DSetup& defaults, std::span<const Field> fields)
{
    for (const Field field : fields)
        if (field(setup).IsAvailable() && Differs(setup, defaults, field))
            return true;
    return false;
}

bool SupportsUnicode(const Terminal& terminal)
{
    // The cast gives null both for a missing adapter and for one of another type, and either
    // counts as no Unicode support. MeasureTables and MeasureSettings both ask here, so the extra
    // table and the Unicode settings go together.
    auto* table = dynamic_cast<TOTextLibraryTable*>(terminal.GetAdapter(AdapterKind::TextLibraryTable));
    return table && table->SupportsUnicode();
}

// The settings' costs of a setup against the model's defaults.
std::uint32_t MeasureSettings(const Terminal& terminal, DSetup& setup)
{
    const std::uint32_t ioRef = std::uint32_t(terminal.GetIOReferenceSize());
    const std::uint32_t color = std::uint32_t(terminal.GetColorSize());
    const auto has = [&terminal](AdapterKind kind) { return terminal.GetAdapter(kind) != nullptr; };
    // The yardstick is a freshly constructed DSetup; this function runs no adapter's SetDefaults
    // on it. A change to the constructors' initial values therefore changes the measured sizes.
    DSetup defaults;
    // A portrait model starts with 2 bytes, even when no setting differs.
    std::uint32_t size = terminal.IsPortraitModel() ? 2 : 0;

    for (const Section& section : kSections) {
        if (!has(section.guard))
            continue;
        // The first differing field pays for the group and ends the loop; without the break, a
        // changed baud rate and parity would cost 18 instead of 9. Sections without a group have
        // an empty list here and add nothing.
        for (const Field field : section.group.fields)
            if (Differs(setup, defaults, field)) {
                size += section.group.bytes;
                break;
            }
        for (const Cost& cost : section.costs) {
            // Availability is asked of the measured setup, not of the defaults, and a field that
            // is not available is skipped before it is compared.
            if (section.testsAvailability && !cost.field(setup).IsAvailable())
                continue;
            if (Differs(setup, defaults, cost.field))
                size += cost.bytes + (cost.extra == Extra::IORef ? ioRef : cost.extra == Extra::Color ? color : 0);
        }
    }

    // The loop stops at the smaller of the adapter's index count and the registers the setup
    // holds, so it never reads past the setup's own list. With a 4-byte reference, two changed
    // registers add 2 * (4 + 1) = 10.
    if (auto* index = dynamic_cast<TOSetupIndex*>(terminal.GetAdapter(AdapterKind::SetupIndex)))
        for (int i = 0; i < index->GetIndexCount() && i < int(setup.GetIndex().m_registers.size()); ++i)
            if (!setup.GetIndex().m_registers[std::size_t(i)].IsEqual(defaults.GetIndex().m_registers[std::size_t(i)]))
                size += ioRef + 1;

    // Start and end are separate rules of 11 bytes each, so changing the month of both adds 22,
    // and changing the month and hour of one adds 11.
    if (has(AdapterKind::SetupClock)) {
        if (ChangeRuleDiffers<&f::StartWDay>(setup, defaults, kStartRule, &f::StartAdjust))
            size += 11;
        if (ChangeRuleDiffers<&f::EndWDay>(setup, defaults, kEndRule, &f::EndAdjust))
            size += 11;
    }
    // Each card slot costs 7 bytes once, however many of its three fields differ. The keyboard
    // fields under the same guard were already counted through kSections.
    if (has(AdapterKind::SetupExpansionPorts)) {
        size += AnyAvailableDiffers(setup, defaults, kCardSlot1) ? 7 : 0;
        size += AnyAvailableDiffers(setup, defaults, kCardSlot2) ? 7 : 0;
    }
    for (const OwnSize& own : kOwnSizes)
        if (ObjectAdapter* adapter = terminal.GetAdapter(own.kind))
            size += adapter->GetMemorySize(own.object(setup));

    // Compares the port codes rather than the fields, so two values that give the same code cost
    // nothing. This role is not in kPortSelCosts, which keeps it from being counted on models
    // without a second controller.
    if (terminal.SupportsSecondController()) {
        if (TOPortObject::GetPortCode(Role<kPlc2>(setup)) != TOPortObject::GetPortCode(Role<kPlc2>(defaults)))
            size += 2;
        // Handles only the reference as an extra. A colour row added to kSecondClockCosts would be
        // counted without its colour bytes.
        for (const Cost& cost : kSecondClockCosts)
            if (Differs(setup, defaults, cost.field))
                size += cost.bytes + (cost.extra == Extra::IORef ? ioRef : 0);
    }

    DSetupMultiLanguage& languages = setup.GetMultiLanguage();
    DSetupMultiLanguage& defaultLanguages = defaults.GetMultiLanguage();
    // Counts 2 bytes for each language whose entry differs in the array that the member pointer
    // names. Three changed character sets and one changed system language give 6 + 2 = 8.
    const auto perLanguage = [&](auto member) {
        std::uint32_t bytes = 0;
        for (std::size_t i = 0; i < DSetupMultiLanguage::kLanguageCount; ++i)
            if (!(languages.*member)[i].IsEqual((defaultLanguages.*member)[i]))
                bytes += 2;
        return bytes;
    };
    if (has(AdapterKind::SetupMultiLanguage))
        size += perLanguage(&DSetupMultiLanguage::m_charSets) + perLanguage(&DSetupMultiLanguage::m_sysLangs);
    // These costs hang on Unicode support, not on the multi-language adapter, so they can arise
    // where the block above adds nothing.
    if (SupportsUnicode(terminal)) {
        if (languages.m_enable.IsAvailable() && !languages.m_enable.IsEqual(defaultLanguages.m_enable))
            size += 2;
        // The language signal takes its reference whenever one is set, default or not.
        if (!languages.m_io.IsEmpty())
            size += ioRef + 1;
        size += perLanguage(&DSetupMultiLanguage::m_unicodeLangs) + perLanguage(&DSetupMultiLanguage::m_fonts);
    }
    return size;
}

// The setup's tables and the key and LED references: the part that does not depend on the settings.
std::uint32_t MeasureTables(const Terminal& terminal)
{
    const auto has = [&terminal](AdapterKind kind) { return terminal.GetAdapter(kind) != nullptr; };
    // Counts tables first and turns them into bytes further down. A model with only the network
    // service and the alarm setup from this list has 23 + 6 + 1 + 2 = 32 tables, the 1 being the
    // unconditional one.
    std::uint32_t tables = terminal.HasExtraSetupTable() ? 24 : 23;
    tables += has(AdapterKind::SetupNetService) ? 6 : 0;
    tables += has(AdapterKind::SetupExpansionPorts) ? 1 : 0;
    tables += has(AdapterKind::AlarmGroup) ? 1 : 0;
    tables += has(AdapterKind::Jkey) ? 1 : 0;
    tables += 1;
    tables += terminal.SupportsSecondController() ? 1 : 0;
    tables += SupportsUnicode(terminal) ? 1 : 0;
    tables += has(AdapterKind::SetupAlarm) ? 2 : 0;
    const auto headers = std::uint32_t(terminal.GetObjectHeaderSize1() + terminal.GetObjectHeaderSize2()
                                       + terminal.GetObjectHeaderSize3());
    // Every table carries all three object headers. With headers of 10 bytes together, 32 tables
    // take 32 * 10 + 26 = 346 bytes.
    std::uint32_t size = tables * headers + 26;
    const std::uint32_t ioRef = std::uint32_t(terminal.GetIOReferenceSize());
    // A model without function keys gives null and adds nothing. With a 4-byte reference, 8 keys
    // take 8 * (4 + 8) = 96 bytes.
    if (const TFKey* keys = terminal.GetFunctionKeys())
        size += std::uint32_t(keys->GetCount()) * (ioRef + 8);
    // An LED takes its reference alone, so 8 LEDs with a 4-byte reference add 32 bytes.
    if (const TLed* leds = terminal.GetLeds())
        size += std::uint32_t(leds->GetCount()) * ioRef;
    return size;
}

// Each configuration string of a controller's driver takes 4 bytes. A driver answering a negative
// count has none.
std::uint32_t MeasureDriverStrings()
{
    // Asks for both controllers whatever the model supports. One without a driver, or with a
    // driver that is not a DriverDll, is passed over. The count is narrowed to 16 bits before the
    // test, so 65535 reads as -1 and adds nothing; a count of 3 adds 12.
    std::uint32_t size = 0;
    for (unsigned controller : {1u, 2u})
        if (auto* driver = dynamic_cast<DriverDll*>(GetControllerDriver(controller)))
            if (const auto count = std::int16_t(driver->GetNoOfConfigurationStrings()); count > 0)
                size += 4 * std::uint32_t(count);
    return size;
}

} // namespace

std::uint32_t TOSetup::GetSetupMemorySize(const DSetup* setup) const
{
    // Only the table part depends on CountsMemorySize(); the base memory, driver strings and
    // overheads are added either way.
    const Terminal& terminal = GetTerminal();
    std::uint32_t size = terminal.CountsMemorySize() ? MeasureTables(terminal) : 0;
    size += terminal.GetSetupBaseMemory();
    size += MeasureDriverStrings();
    size += 1;
    // Measuring only reads the setup; the field table hands out its fields for writing too.
    if (setup)
        size += MeasureSettings(terminal, const_cast<DSetup&>(*setup));
    // A null setup skips the settings but still gets the fixed part, so the result then is the
    // size before any setting is counted. Two single bytes belong to the sum: one added above and
    // the one here.
    return size + std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2()) + 1;
}
