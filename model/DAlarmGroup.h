#pragma once

#include "core/DFColor.h"
#include "model/DItemClass.h"
#include "model/ItemFields.h"

#include <array>

class TAlarmGroupRules;

// A named group of alarms with its three signals and, on colour displays, the colours in which
// the terminal shows the group's alarms in their four states.
class DAlarmGroup final : public DFieldItem<DAlarmGroup, DBase, kTypeAlarmGroup>
{
public:
    static const RuntimeClass kRuntimeClass;
    static constexpr std::uint32_t kNoColor = 65535;
    static constexpr std::size_t kMaxNameLength = 8;
    // The colours of a new group on a colour display, in field order, in most families.
    static constexpr std::array<std::uint32_t, 8> kDefaultColors{4, 15, 4, 14, 7, 14, 7, 0};

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeAlarmGroup>;
    using IOField = DAdapterIOField<IOValueKind, kTypeAlarmGroup>;
    // A colour exists where the model has alarm groups and a colour display.
    using ColorField = DAdapterNumberField<DFColor, kTypeAlarmGroup>;

    class GroupNameField : public Field<DFGroupName>
    {
    public:
        GroupNameField() : Field<DFGroupName>("GroupName", kMaxNameLength) {}
    };

    // The model's defaults; "DEFAULT" and the colours of a colour display without one.
    DAlarmGroup();

    GroupNameField m_groupName;
    IOField m_ioActive{"IOActive"};
    IOField m_ioUnAck{"IOUnAck"};
    IOField m_ioGrpAck{"IOGrpAck"};
    std::array<ColorField, 8> m_colors{ColorField("ActiveBgColor"), ColorField("ActiveFgColor"),
                                       ColorField("AckBgColor"),    ColorField("AckFgColor"),
                                       ColorField("InactiveBgColor"), ColorField("InactiveFgColor"),
                                       ColorField("NormalBgColor"), ColorField("NormalFgColor")};

    // The current model's alarm group adapter; null where the model has no alarm groups.
    static TAlarmGroupRules* GetGroupAdapter();

    void Initialize() override;
    bool IsSupportedByTerminal() const override { return GetGroupAdapter() != nullptr; }
    // The adapter's check of the whole group; fails without one.
    bool Verify(std::uint32_t context) override;
    bool Verify(DDataField*& failing);
    // "Alarm Group" directly followed by the group name.
    std::string GetTypeDisplayName() const override;
    std::u16string GetShownName() const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection&) override { return true; }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
