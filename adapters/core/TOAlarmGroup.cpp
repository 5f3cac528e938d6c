#include "adapters/core/TOAlarmGroup.h"

#include "adapters/core/ItemAdapters.h"
#include "core/Validation.h"
#include "model/items/DAlarmGroup.h"
#include "terminals/Terminal.h"

namespace {

using V = TOAlarmGroup::Variant;

constexpr std::array<std::uint32_t, 8> kColors = TOAlarmGroup::kDefaultColors;
constexpr std::array<std::uint32_t, 8> kTarvik41Colors{0, 15, 7, 15, 15, 0, 15, 7};

constexpr V kGroup{16, kColors};
constexpr V kGroupJ710{0, kColors};
constexpr V kGroupTarvik41{0, kTarvik41Colors};
constexpr V kGroupJ300{4, kColors};
constexpr V kGroupJ910{11, kColors};

bool IsColorKey(std::string_view key)
{
    return key.size() > 5 && key.substr(key.size() - 5) == "Color";
}

} // namespace

bool TOAlarmGroup::HasColors() const
{
    return GetTerminal().HasColors();
}

bool TOAlarmGroup::IsFieldUsed(const DDataField& field)
{
    return !IsColorKey(field.GetKeyName()) || HasColors();
}

int TOAlarmGroup::ValidateColor(std::int64_t color) const
{
    return HasColors() ? GetTerminal().ValidateColor(int(color)) : int(kValidNoMessage);
}

int TOAlarmGroup::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (IsColorKey(key))
        return ValidateColor(FieldValue(field));
    if (key == "GroupName")
        return ValidateGroupName(field.GetText());
    return CheckBitIO(field);
}

int TOAlarmGroup::ValidateGroupName(std::string_view name)
{
    if (name.size() > kMaxNameLength)
        return kErrStringTooLong;
    if (name.empty())
        return kErrMustNotBeBlank;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 32 || c == '.' || c == '\\')
            return kErrInvalidCharacter;
    return kValid;
}

int TOAlarmGroup::ValidateGroup(DAlarmGroup& group, DDataField*& failing)
{
    failing = nullptr;
    for (DDataField* io : {static_cast<DDataField*>(&group.m_ioActive), static_cast<DDataField*>(&group.m_ioUnAck),
                           static_cast<DDataField*>(&group.m_ioGrpAck)})
        if (const int code = CheckBitIO(*io); FailsAt(code, *io, failing))
            return code;
    if (HasColors())
        for (auto& color : group.m_colors)
            if (const int code = ValidateColor(color.GetValue()); FailsAt(code, color, failing))
                return code;
    if (const int code = ValidateGroupName(group.m_groupName.GetText()); FailsAt(code, group.m_groupName, failing))
        return code;
    return kValid;
}

void TOAlarmGroup::SetDefaults(DAlarmGroup& group) const
{
    group.m_ioActive.SetText("");
    group.m_ioUnAck.SetText("");
    group.m_ioGrpAck.SetText("");
    const bool colors = HasColors();
    for (std::size_t i = 0; i < group.m_colors.size(); ++i)
        group.m_colors[i].SetValue(colors ? m_variant.colors[i] : DAlarmGroup::kNoColor);
    group.m_groupName.SetText("DEFAULT");
}

int TOAlarmGroup::GetMaxGroups() const
{
    if (m_variant.groups > 0)
        return m_variant.groups;
    return GetTerminal().IsPortraitModel() ? 3 : 5;
}

void AddAlarmGroupAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {
        {"TOAlarmGroup", &CreateVariantAdapter<TOAlarmGroup, kGroup>},
        {"TOAlarmGroup_J710", &CreateVariantAdapter<TOAlarmGroup, kGroupJ710>},
        {"TOAlarmGroup_TARVIK41_420", &CreateVariantAdapter<TOAlarmGroup, kGroupTarvik41>},
        {"TOAlarmGroup_J300", &CreateVariantAdapter<TOAlarmGroup, kGroupJ300>},
        {"TOAlarmGroup_J910", &CreateVariantAdapter<TOAlarmGroup, kGroupJ910>},
    };
    AddAdapterCreators(creators, rows);
}
