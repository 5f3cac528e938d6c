#pragma once

#include "core/DFColor.h"
#include "model/items/DItemClass.h"
#include "model/items/ItemFields.h"

#include <array>

// A named group of alarms with its three signals and, on colour displays, the colours in which
// the terminal shows the group's alarms in their four states.
class DAlarmGroup final : public DFieldItem<DAlarmGroup, DBase, kTypeAlarmGroup>
{
public:
    static const RuntimeClass kRuntimeClass;
    static constexpr std::uint32_t kNoColor = 65535;
    static constexpr std::size_t kMaxNameLength = 8;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeAlarmGroup>;

    class GroupNameField : public Field<DFGroupName>
    {
    public:
        GroupNameField() : Field<DFGroupName>("GroupName", kMaxNameLength) {}
    };

    // A colour exists where the model has alarm groups and a colour display.
    class ColorField : public Field<DFColor>
    {
    public:
        explicit ColorField(const char* keyName) : Field<DFColor>(keyName) {}
        bool IsAvailable() const override;
    };

    DAlarmGroup();

    GroupNameField m_groupName;
    Field<IOValueKind> m_ioActive{"IOActive"};
    Field<IOValueKind> m_ioUnAck{"IOUnAck"};
    Field<IOValueKind> m_ioGrpAck{"IOGrpAck"};
    std::array<ColorField, 8> m_colors{ColorField("ActiveBgColor"), ColorField("ActiveFgColor"),
                                       ColorField("AckBgColor"),    ColorField("AckFgColor"),
                                       ColorField("InactiveBgColor"), ColorField("InactiveFgColor"),
                                       ColorField("NormalBgColor"), ColorField("NormalFgColor")};

    // "Alarm Group" directly followed by the group name.
    std::string GetTypeDisplayName() const override;
    // Group names are kept in capitals.
    bool ReadFieldText(TextFormFile& file) override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
