/*
 * Gives an alarm group its defaults, its check, its field table and its printed form. What depends
 * on the terminal model is asked of the adapter from GetGroupAdapter, which is looked up on each
 * call because the current model can change. The shown name is built in 16 bits and converted to 8
 * bits for callers that need that form.
 */
#include "model/DAlarmGroup.h"

#include "core/DContainer.h"
#include "core/LanguageText.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/TAlarmRules.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstdio>

const RuntimeClass DAlarmGroup::kRuntimeClass = {"DAlarmGroup", 0, &DBase::kRuntimeClass, &DAlarmGroup::Create};

namespace {

constexpr unsigned kIdsGroupName = 29414;
constexpr unsigned kIdsActiveSignal = 29415;
constexpr unsigned kIdsUnackedSignal = 29416;
constexpr unsigned kIdsGroupAckSignal = 29417;

} // namespace

DAlarmGroup::DAlarmGroup()
{
    // The adapter's defaults replace the fallback below completely. Without an adapter, the third
    // colour becomes 4 on a colour display and kNoColor on any other, or when there is no current
    // terminal.
    if (const TAlarmGroupRules* adapter = GetGroupAdapter()) {
        adapter->SetDefaults(*this);
        return;
    }
    m_groupName.SetText("DEFAULT");
    const Terminal* terminal = GetCurrentTerminal();
    const bool colors = terminal && terminal->HasColors();
    for (std::size_t i = 0; i < m_colors.size(); ++i)
        m_colors[i].SetValue(colors ? kDefaultColors[i] : kNoColor);
}

TAlarmGroupRules* DAlarmGroup::GetGroupAdapter()
{
    return dynamic_cast<TAlarmGroupRules*>(GetCurrentAdapter(AdapterKind::AlarmGroup));
}

void DAlarmGroup::Initialize()
{
    // The base class resets the fields first, otherwise it would overwrite the model's defaults.
    DFieldItem::Initialize();
    if (const TAlarmGroupRules* adapter = GetGroupAdapter())
        adapter->SetDefaults(*this);
}

bool DAlarmGroup::Verify(DDataField*& failing)
{
    // Cleared before the adapter is tested, so a caller gets no stale field when the check fails
    // for want of an adapter.
    failing = nullptr;
    TAlarmGroupRules* adapter = GetGroupAdapter();
    return ReportCheckResult(adapter && GetValidationText(adapter->ValidateGroup(*this, failing)));
}

bool DAlarmGroup::Verify(std::uint32_t)
{
    DDataField* failing = nullptr;
    return Verify(failing);
}

bool DAlarmGroup::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& g = static_cast<DAlarmGroup&>(object);
    FieldTable table;
    // The order of the Add calls defines the field indices: name, signals, then colours in the
    // order that kDefaultColors also follows.
    table.Add(g.m_groupName).Add(g.m_ioActive).Add(g.m_ioUnAck).Add(g.m_ioGrpAck);
    for (ColorField& color : g.m_colors)
        table.Add(color);
    return table.Select(index, ref);
}

std::string DAlarmGroup::GetTypeDisplayName() const
{
    return Utf16ToOem(GetShownName());
}

std::u16string DAlarmGroup::GetShownName() const
{
    // The base version is named explicitly. The class's own GetTypeDisplayName calls this method,
    // so a virtual call would recurse without end.
    return OemToUtf16(DBase::GetTypeDisplayName()) + LanguageText(m_groupName);
}

bool DAlarmGroup::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    const auto* list = dynamic_cast<const DContainer*>(GetParent());
    char number[16];
    // The number is the position counted from 1: the third group has index 2 and prints as 3,
    // padded to four places. A group outside a container prints as 1.
    std::snprintf(number, sizeof number, "%4d", (list ? list->IndexOf(this) : 0) + 1);
    if (selection.compact != 0) {
        // The name in the current language's letters, 8-bit or 16-bit.
        std::u16string line = AnsiToUtf16(std::string(number) + " ") + LanguageText(m_groupName) + u"\t";
        for (DIOValue* io : {static_cast<DIOValue*>(&m_ioActive), static_cast<DIOValue*>(&m_ioUnAck),
                             static_cast<DIOValue*>(&m_ioGrpAck)}) {
            // One column a signal, its name with it, so that each stands under its heading.
            std::string signal = FormatFieldListing(context, *io, {}, 0);
            // A tab ends a column, so tabs inside the signal's text become spaces to keep the
            // later signals under their headings.
            std::replace(signal.begin(), signal.end(), '\t', ' ');
            line += AnsiToUtf16(signal + "\t");
        }
        return context.PrintWideText(line, PrintContext::kWrap);
    }
    return context.PrintRule(false) && context.PrintField(LoadResString(kIdsGroupName) + number, m_groupName)
           && context.PrintFieldById(kIdsActiveSignal, m_ioActive)
           && context.PrintFieldById(kIdsUnackedSignal, m_ioUnAck)
           && context.PrintFieldById(kIdsGroupAckSignal, m_ioGrpAck);
}
