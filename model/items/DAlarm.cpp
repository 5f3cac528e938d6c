/*
 * Defines how an alarm's fields are listed, read from text form and named for display. EnumFields
 * gives the field order by index, while the field classes and ReadFieldText adjust what the
 * general reading would store.
 */
#include "model/items/DAlarm.h"

#include "core/TextConversion.h"

#include <algorithm>

const RuntimeClass DAlarm::kRuntimeClass = {"DAlarm", 0, &DContainer::kRuntimeClass, &DAlarm::Create};

namespace {

constexpr EnumEntry kConditions[] = {
    {1, "=", 24050},
    {2, "!", 24051},
    {3, "<", 24052},
    {4, ">", 24053},
};

} // namespace

DAlarm::ConditionField::ConditionField() : Field<DEnumerated>("Condition", kConditions)
{
}

bool DAlarm::ConditionField::SetFromTextFormValue(std::string_view value)
{
    auto match = std::find_if(std::begin(kConditions), std::end(kConditions),
                              [value](const EnumEntry& entry) { return AnsiEqualsNoCase(entry.keyword, value); });
    // Returning true even for an unknown keyword lets reading go on.
    SetValue(match != std::end(kConditions) ? match->value : 0);
    return true;
}

bool DAlarm::GroupNameField::SetFromTextFormValue(std::string_view value)
{
    // An empty value counts as read but leaves the stored name untouched.
    return value.empty() || DFGroupName::SetFromTextFormValue(value);
}

bool DAlarm::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& a = static_cast<DAlarm&>(object);
    FieldTable table;
    table.Add(a.m_ioActive).Add(a.m_ioAck).Add(a.m_ioRemoteAck).Add(a.m_toPrinter).Add(a.m_acknowledge);
    table.Add(a.m_history).Add(a.m_ackIOReset).Add(a.m_groupName).Add(a.m_blockNo).Add(a.m_alarmOnFalling);
    table.Add(a.m_mailTo).Add(a.m_tagID).Add(a.m_repeat).Add(a.m_condition).Add(a.m_conditionValue);
    // Added last, so the other fields keep the same index in both modes.
    if (!GetVerifyMode())
        table.Add(a.m_text);
    return table.Select(index, ref);
}

bool DAlarm::AcceptsChildType(std::uint32_t type) const
{
    return type == kTypeTxStaticChar || type == kTypeTxStaticString;
}

std::string DAlarm::GetTypeDisplayName() const
{
    // The stored text is in the OEM character set and must be converted for display.
    return DBase::GetTypeDisplayName() + " " + OemToAnsi(m_text.GetString());
}

bool DAlarm::ReadFieldText(TextFormFile& file)
{
    const bool taken = DFieldItem::ReadFieldText(file);
    // Runs after each read, whether or not the base took the field.
    m_groupName.MakeUpper();
    return taken;
}
