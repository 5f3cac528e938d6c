#pragma once

#include "core/DFColor.h"
#include "core/ObjectTypeIds.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

// How the terminal handles its alarm list as a whole: the status signals, clearing the list, its
// length, the alarm symbol, the backlight, the cursor colour, the enable signal, the default font
// and when alarms are mailed.
class DSetupAlarm final : public DSetupLeaf<DSetupAlarm>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupAlarm;
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kSymbols[4];
    static const EnumEntry kBacklights[3];
    static const EnumEntry kSendEmails[4];

    using IOActiveField = SetupIOField<kType, DFIOActive>;
    using IOUnAckField = SetupIOField<kType, DFIOUnAck>;
    using SymbolField = SetupChoiceField<kType>;
    using ListLengthField = SetupNumberField<DUnsigned, kType>;
    using IOListClearField = SetupIOField<kType>;
    using ListClearResetField = SetupUsedField<DBoolean, kType>;
    using BacklightField = SetupChoiceField<kType>;
    using AlarmCursorColorField = SetupNumberField<DFColor, kType>;
    using IOEnableAlarmsField = SetupIOField<kType>;

    // The font name ("8x16"): width, the letter x, height.
    class DefaultFontField : public SetupUsedField<DString, kType>
    {
    public:
        DefaultFontField() : SetupUsedField("DefaultFont") {}
        // The setup records' code of the font: "5x5" 0 to "32x32" 6, "8x8" (2) for names it does
        // not know; back, a code it does not know gives "8x8".
        int GetTerminalCode() const;
        void SetFromTerminalCode(int code);
    };

    class SendEmailField : public SetupChoiceField<kType>
    {
    public:
        SendEmailField() : SetupChoiceField("SendEmail", kSendEmails, 1) {}
        int GetTerminalCode() const;
        void SetFromTerminalCode(int code);
    };

    DSetupAlarm();

    bool PurgeUnsupported(bool apply) override;
    // The signals, the list size, the symbol and backlight (listed even where the model does not
    // offer them), the enable signal, the font and the mail choice.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    // Whether "ListLength" counts kilobytes (else alarms) on the current model.
    static bool IsListSizeInKilobytes();
    // Whether the current model accepts the font name as the default font.
    static bool IsValidDefaultFont(std::string_view text);

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    IOActiveField m_ioActive{"IOActive"};
    IOUnAckField m_ioUnAck{"IOUnAck"};
    SymbolField m_symbol{"Symbol", kSymbols, 1};
    ListLengthField m_listLength{"ListLength"};
    IOListClearField m_ioListClear{"IOListClear"};
    ListClearResetField m_listClearReset{"ListClearReset"};
    BacklightField m_backlight{"Backlight", kBacklights, 1};
    AlarmCursorColorField m_alarmCursorColor{"AlarmCursorColor"};
    IOEnableAlarmsField m_ioEnableAlarms{"IOEnableAlarms"};
    DefaultFontField m_defaultFont;
    SendEmailField m_sendEmail;
};
