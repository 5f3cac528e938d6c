#pragma once

#include "core/ObjectTypeIds.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

class DriverDll;

// The terminal's date and time settings: display formats, which clock the terminal uses, up to
// two clock dumps into controller registers and the daylight-saving rule.
class DSetupClock final : public DSetupLeaf<DSetupClock>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupClock;
    static const RuntimeClass kRuntimeClass;

    static const EnumEntry kWeekdays[7];
    static const EnumEntry kWeekOrders[5];
    static const EnumEntry kMonths[13];

    class UseTermClockField : public SetupUsedField<DUnsigned, kType>
    {
    public:
        // The terminal's own clock and controller 1's (2 is controller 2's).
        static constexpr std::uint32_t kTerminal = 0, kController1 = 1;

        UseTermClockField() : SetupUsedField("UseTermClock") {}
        // Controller 1's clock needs a controller 1 driver that supports the clock function; with a
        // driver that lacks it the terminal's clock is taken. A clock the driver can give, and any
        // clock while controller 1 has no driver loaded, stays. Always true.
        bool ApplyDriverSupport(DriverDll* controller1Driver);
    };
    using DumpToDeviceField = SetupUsedField<DBoolean, kType>;
    // A clock dump register: the clock adapter checks it (a word address); the project-wide I/O
    // address check passes it.
    class IODumpField : public SetupIOField<kType>
    {
    public:
        using SetupIOField::SetupIOField;
        bool CheckIO() override { return true; }
    };
    using IntervalField = SetupNumberField<DInteger, kType>;
    // A date or time format; at most as long as the display is wide.
    class FormatField : public SetupTextField<kType>
    {
    public:
        using SetupTextField::SetupTextField;
        std::size_t GetMaxLength() const override;
    };
    using DateFormatField = FormatField;
    using TimeFormatField = FormatField;
    using WDayField = SetupChoiceField<kType>;
    using HourField = SetupNumberField<DUnsigned, kType>;
    using AdjustField = SetupNumberField<DDouble, kType>;

    DSetupClock();

    // The formats, the clock dumps and the daylight-saving rule.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    UseTermClockField m_useTermClock;
    DumpToDeviceField m_dumpToDevice{"DumpToDevice"};
    IODumpField m_ioDump{"IODump"};
    IntervalField m_interval{"Interval"};
    DateFormatField m_dateFormat{"DateFormat"};
    TimeFormatField m_timeFormat{"TimeFormat"};
    WDayField m_startWDay{"StartWDay", kWeekdays};
    WDayField m_startOrderWDay{"StartOrderWDay", kWeekOrders};
    WDayField m_startMonth{"StartMonth", kMonths};
    HourField m_startHour{"StartHour"};
    AdjustField m_startAdjust{"StartAdjust"};
    WDayField m_endWDay{"EndWDay", kWeekdays};
    WDayField m_endOrderWDay{"EndOrderWDay", kWeekOrders};
    WDayField m_endMonth{"EndMonth", kMonths};
    HourField m_endHour{"EndHour"};
    AdjustField m_endAdjust{"EndAdjust"};
    DumpToDeviceField m_dumpToDevice2{"DumpToDevice2"};
    IODumpField m_ioDump2{"IODump2"};
    IntervalField m_interval2{"Interval2"};
};
