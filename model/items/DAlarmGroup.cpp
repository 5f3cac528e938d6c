/*
 * Sets up an alarm group with its default name and colours, lists its fields and keeps its name in
 * capitals. Whether the current terminal has colours decides both the starting colours and whether
 * the colour fields are available.
 */
#include "model/items/DAlarmGroup.h"

#include "project/CurrentTerminal.h"
#include "terminals/Terminal.h"

const RuntimeClass DAlarmGroup::kRuntimeClass = {"DAlarmGroup", 0, &DBase::kRuntimeClass, &DAlarmGroup::Create};

namespace {

// The colours of a new group on a colour display, in field order.
constexpr std::uint32_t kDefaultColors[] = {4, 15, 4, 14, 7, 14, 7, 0};

bool HasColorDisplay()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->HasColors();
}

} // namespace

bool DAlarmGroup::ColorField::IsAvailable() const
{
    return Field<DFColor>::IsAvailable() && HasColorDisplay();
}

DAlarmGroup::DAlarmGroup()
{
    m_groupName.SetText("DEFAULT");
    // Asked once, at construction; without a terminal the group starts with kNoColor throughout.
    const bool colors = HasColorDisplay();
    for (std::size_t i = 0; i < m_colors.size(); ++i)
        m_colors[i].SetValue(colors ? kDefaultColors[i] : kNoColor);
}

bool DAlarmGroup::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& g = static_cast<DAlarmGroup&>(object);
    FieldTable table;
    table.Add(g.m_groupName).Add(g.m_ioActive).Add(g.m_ioUnAck).Add(g.m_ioGrpAck);
    // The colours follow the four fixed fields, so m_colors[0] has index 4 if indices start at 0.
    for (ColorField& color : g.m_colors)
        table.Add(color);
    return table.Select(index, ref);
}

std::string DAlarmGroup::GetTypeDisplayName() const
{
    return DBase::GetTypeDisplayName() + m_groupName.GetText();
}

bool DAlarmGroup::ReadFieldText(TextFormFile& file)
{
    const bool taken = DFieldItem::ReadFieldText(file);
    m_groupName.MakeUpper();
    return taken;
}
