/*
 * Supplies the choice tables, field list, driver check and printed listing for the terminal's date
 * and time settings. The constructor applies the model's defaults once the fields exist.
 * EnumFields then hands out the fields by index, in a fixed order. PrintBody writes the formats
 * and clock choice first, then the two clock dumps, then the start and end of the daylight-saving
 * rule. It stops printing at the first line that fails and returns false.
 */
#include "model/DSetupClock.h"

#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "drivers/DriverDll.h"
#include "model/TSetupRules.h"
#include "terminals/CurrentTerminal.h"

namespace {

// The function number that ApplyDriverSupport asks the controller 1 driver about.
constexpr std::uint16_t kFunctionClock = 4;

} // namespace

const RuntimeClass DSetupClock::kRuntimeClass = {"DSetupClock", 0, &DSetupObject::kRuntimeClass, &DSetupClock::Create};

// Values count from Sunday as 0, but the string ids start with Monday, so Sunday has the highest
// id (11278). An id therefore cannot be computed from the value.
const EnumEntry DSetupClock::kWeekdays[7] = {
    {0, "Sunday", 11278}, {1, "Monday", 11272}, {2, "Tuesday", 11273}, {3, "Wednesday", 11274},
    {4, "Thursday", 11275}, {5, "Friday", 11276}, {6, "Saturday", 11277},
};

const EnumEntry DSetupClock::kWeekOrders[5] = {
    {0, "First", 11291}, {1, "Second", 11292}, {2, "Third", 11293}, {3, "Fourth", 11294}, {4, "Last", 11295},
};

// Value 0 is an entry without a month name, which lets January to December keep the values 1 to
// 12.
const EnumEntry DSetupClock::kMonths[13] = {
    {0, "", 11296}, {1, "January", 11279}, {2, "February", 11280}, {3, "March", 11281},
    {4, "April", 11282}, {5, "May", 11283}, {6, "June", 11284}, {7, "July", 11285},
    {8, "August", 11286}, {9, "September", 11287}, {10, "October", 11288}, {11, "November", 11289},
    {12, "December", 11290},
};

DSetupClock::DSetupClock()
{
    ApplyModelDefaults();
}

bool DSetupClock::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupClock&>(object);
    DDataField* const fields[] = {
        &o.m_useTermClock, &o.m_dumpToDevice, &o.m_ioDump, &o.m_interval, &o.m_dateFormat,
        &o.m_timeFormat, &o.m_startWDay, &o.m_startOrderWDay, &o.m_startMonth, &o.m_startHour,
        &o.m_startAdjust, &o.m_endWDay, &o.m_endOrderWDay, &o.m_endMonth, &o.m_endHour,
        &o.m_endAdjust, &o.m_dumpToDevice2, &o.m_ioDump2, &o.m_interval2,
    };
    return ref.Select(fields, index);
}

bool DSetupClock::UseTermClockField::ApplyDriverSupport(DriverDll* controller1Driver)
{
    // The null test comes before the call, so without a loaded driver the choice stays as it is.
    // Choices other than kController1 are left alone too.
    if (GetValue() == kController1 && controller1Driver && controller1Driver->IsFunctionSupported(kFunctionClock) == 0)
        SetValue(kTerminal);
    return true;
}

std::size_t DSetupClock::FormatField::GetMaxLength() const
{
    // The cast gives null both for a missing adapter and for one of another class; either way the
    // length is 0.
    auto* adapter = dynamic_cast<TSetupClockRules*>(FindCurrentAdapter(kType));
    return adapter ? adapter->GetFormatMaxLength() : 0;
}

bool DSetupClock::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    // kStart and kEnd are the first of five consecutive labels: 15010 to 15014 and 15015 to 15019.
    constexpr unsigned kTitle = 15000, kClockUsed = 15001, kDump = 15004, kRegister = 15005, kInterval = 15006,
                       kDateFormat = 15007, kTimeFormat = 15008, kDaylight = 15009, kStart = 15010, kEnd = 15015;
    bool result = PrintListingHeading(context, kTitle) && context.PrintFieldById(kDateFormat, m_dateFormat) &&
                  context.PrintFieldById(kTimeFormat, m_timeFormat) &&
                  context.PrintFieldById(kClockUsed, m_useTermClock);

    struct Dump
    {
        // References, so that the loop prints the object's own fields and not copies.
        DumpToDeviceField& flag;
        IODumpField& io;
        IntervalField& interval;
    };
    // A dump whose flag is not available prints no lines and leaves the result true.
    for (const Dump& dump : {Dump{m_dumpToDevice, m_ioDump, m_interval}, Dump{m_dumpToDevice2, m_ioDump2, m_interval2}})
        if (result && dump.flag.IsAvailable())
            result = PrintYesNoLineId(context, kDump, dump.flag.GetValue()) &&
                     PrintListingLineId(context, kRegister, dump.io, {}) &&
                     context.PrintFieldById(kInterval, dump.interval);

    if (result && m_startWDay.IsAvailable())
        result = context.PrintLabelValueLineById(kDaylight, {});
    // The daylight-saving rule's days and months are listed even where the model has no such rule;
    // the labels of each edge follow one another in the string table.
    struct Edge
    {
        unsigned firstLabel;
        WDayField& weekday;
        WDayField& order;
        WDayField& month;
        HourField& hour;
        AdjustField& adjust;
    };
    // The offsets follow the order of the labels: the end month uses 15015 + 2 = 15017 and the end
    // adjustment 15019.
    for (const Edge& edge : {Edge{kStart, m_startWDay, m_startOrderWDay, m_startMonth, m_startHour, m_startAdjust},
                             Edge{kEnd, m_endWDay, m_endOrderWDay, m_endMonth, m_endHour, m_endAdjust}})
        result = result && PrintChoiceText(context, edge.firstLabel, edge.weekday) &&
                 PrintChoiceText(context, edge.firstLabel + 1, edge.order) &&
                 PrintChoiceText(context, edge.firstLabel + 2, edge.month) &&
                 context.PrintFieldById(edge.firstLabel + 3, edge.hour) &&
                 context.PrintFieldById(edge.firstLabel + 4, edge.adjust);
    return result;
}
