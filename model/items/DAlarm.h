#pragma once

#include "core/DContainer.h"
#include "model/items/DItemClass.h"
#include "model/items/ItemFields.h"

// One line of the terminal's alarm list: the signal that raises it, its text, and how it is
// acknowledged, logged and printed. Its children are the text objects embedded in the alarm text.
class DAlarm final : public DFieldItem<DAlarm, DContainer, kTypeAlarm>
{
public:
    static const RuntimeClass kRuntimeClass;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeAlarm>;

    class IOActiveField : public Field<IOValueKind>
    {
    public:
        IOActiveField() : Field<IOValueKind>("IOActive") {}
        bool IsKindOf(int kind) const override { return kind == kKindIOActive || IOValueKind::IsKindOf(kind); }
    };

    // The group the alarm belongs to, by name; reading an empty name keeps the previous one.
    class GroupNameField : public Field<DFGroupName>
    {
    public:
        GroupNameField() : Field<DFGroupName>("GroupName") {}
        bool SetFromTextFormValue(std::string_view value) override;
    };

    // When an analog signal raises the alarm: 0 (no condition) or a comparison with the value.
    class ConditionField : public Field<DEnumerated>
    {
    public:
        ConditionField();
        // Keywords compare without letter case; an unknown one stores 0.
        bool SetFromTextFormValue(std::string_view value) override;
        bool IsValidText(std::string_view) const override { return true; }
        bool IsValid() const override { return true; }
    };

    class TextField : public Field<DString>
    {
    public:
        TextField() : Field<DString>("Text") {}
        bool IsKindOf(int kind) const override { return kind == kKindText || DString::IsKindOf(kind); }
    };

    IOActiveField m_ioActive;
    Field<IOValueKind> m_ioAck{"IOAck"};
    Field<IOValueKind> m_ioRemoteAck{"IORemoteAck"};
    Field<DBoolean> m_toPrinter{"Printer"};
    Field<DBoolean> m_acknowledge{"Acknowledge", true};
    Field<DBoolean> m_history{"History", true};
    Field<DBoolean> m_ackIOReset{"AckIOReset"};
    GroupNameField m_groupName;
    Field<DUnsigned> m_blockNo{"BlockNo"};
    Field<DBoolean> m_alarmOnFalling{"AlarmOnFalling"};
    Field<DString> m_mailTo{"MailTo"};
    DUnsignedLong m_tagID{"TagID"};
    Field<DBoolean> m_repeat{"Repeat"};
    ConditionField m_condition;
    Field<DString> m_conditionValue{"ConditionValue"};
    TextField m_text;

    // The static texts are always embedded; analog numbers and digital texts only where the
    // model's alarm adapter allows them.
    bool AcceptsChildType(std::uint32_t type) const override;
    // The alarm's own I/O, then its embedded objects'.
    bool CollectIOReferences(IOReferenceCollector& collector) override
    {
        return DBase::CollectIOReferences(collector) && DContainer::CollectIOReferences(collector);
    }
    // "Alarm" and the alarm text.
    std::string GetTypeDisplayName() const override;
    // Group names are kept in capitals.
    bool ReadFieldText(TextFormFile& file) override;

    // The text takes part only outside verify mode; the verify comparison looks at the embedded
    // objects instead.
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
