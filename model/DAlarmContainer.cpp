/*
 * Compares, uploads, prints and edits the project's ordered list of alarms. Uploaded records
 * arrive one at a time: a new record becomes an alarm at the tail, and a continuation record goes
 * back to the alarm remembered in m_lastRead. AddTail can discard alarms the current model does
 * not support. Edits by index go through FindIndex, which turns a list position into the Position
 * that the base container works with.
 */
#include "model/DAlarmContainer.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/VerifyList.h"
#include "model/DAlarm.h"
#include "model/JoinedAlarmGroup.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <vector>

const RuntimeClass DAlarmContainer::kRuntimeClass = {"DAlarmContainer", 0, &DContainer::kRuntimeClass,
                                                     &DAlarmContainer::Create};

namespace {

constexpr unsigned kIdsAlarmsHeading = 29410;
constexpr unsigned kIdsCompactColumns = 29411;

// The alarms of a list in the alarm order (they stay owned by the list).
std::vector<const DAlarm*> SortedAlarms(const DContainer& list)
{
    std::vector<const DAlarm*> alarms;
    for (const auto& child : list.Children())
        alarms.push_back(static_cast<const DAlarm*>(child.get()));
    // The sort is stable, so alarms that IsLess ranks as equal keep their list order.
    std::stable_sort(alarms.begin(), alarms.end(), [](const DAlarm* a, const DAlarm* b) { return a->IsLess(*b); });
    return alarms;
}

} // namespace

// Without alarm groups, or when the other object is no alarm list, the base comparison decides.
// Otherwise both lists are sorted and compared pair by pair, so A, B equals B, A.
bool DAlarmContainer::IsEquivalent(const DBase& other) const
{
    const auto* list = dynamic_cast<const DAlarmContainer*>(&other);
    if (!list || !HasCurrentAdapter(kTypeAlarmGroup))
        return ReportIfFailed(IsEquivalentBody(other), {});
    std::vector<const DAlarm*> mine;
    std::vector<const DAlarm*> theirs;
    {
        // IsLess serves only to find the order here, so verify mode is off for this block. It is
        // read below, after the block has ended and the caller's mode is back.
        ScopedVerifyMode off(false);
        mine = SortedAlarms(*this);
        theirs = SortedAlarms(*list);
    }
    const bool verify = GetVerifyMode();
    bool equal = mine.size() == theirs.size();
    // The shorter list sets the bound. With 3 alarms against 2 the lists already differ, so the
    // loop is skipped, but in verify mode the 2 pairs are still compared.
    for (std::size_t i = 0; i < std::min(mine.size(), theirs.size()) && (equal || verify); ++i)
        if (!mine[i]->IsEquivalent(*theirs[i]))
            equal = false;
    return ReportIfFailed(equal, {});
}

bool DAlarmContainer::ReadFromTerminal(TransferMessage& message)
{
    message.SetState(kStateAlarms);
    if (message.GetReceivedFrame().sequenceNumber != 0 && HasCurrentAdapter(kTypeAlarmGroup)) {
        DAlarm* last = nullptr;
        // The remembered pointer is only compared with the children and not followed, because its
        // alarm may have been deleted since the last record.
        for (const auto& child : Children())
            if (child.get() == m_lastRead)
                last = static_cast<DAlarm*>(child.get());
        if (!last) {
            message.SetState(kStateError);
            return false;
        }
        return last->ReadFromTerminal(message);
    }
    auto alarm = std::make_unique<DAlarm>();
    if (!alarm->ReadFromTerminal(message))
        return false;
    // The address is taken before the move, which leaves alarm empty.
    const DAlarm* read = alarm.get();
    if (!AddTail(std::move(alarm))) {
        message.SetState(kStateMemoryAllocFailed);
        return false;
    }
    m_lastRead = read;
    return true;
}

bool DAlarmContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    if (GetCount() == 0)
        return true;
    const bool compact = selection.compact != 0;
    PrintTabStops stops = compact ? PrintTabStops{8, 25, 20, 15, 12, 6, 6, 6, 20} : PrintTabStops{9, 26, 26, 2, 2, 1, 2, 5};
    // The stops stay installed until this method returns, so the alarms printed by the base class
    // below use them too.
    ScopedTabStops installed(context, stops);
    if (!context.PrintDoubleRule() || !context.PrintHeading(LoadResString(kIdsAlarmsHeading)))
        return false;
    if (compact &&
        (!context.PrintColumnHeadings(LoadResString(kIdsCompactColumns), PrintContext::kWrap) || !context.PrintRule(false)))
        return false;
    return DContainer::PrintBody(context, pageData, selection);
}

bool DAlarmContainer::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DAlarmContainer::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DAlarmContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.alarms != 0;
}

DAlarm* DAlarmContainer::GetAlarmAt(std::size_t index)
{
    Position position;
    return static_cast<DAlarm*>(FindIndex(index, position));
}

DAlarm* DAlarmContainer::FindByText(std::string_view text)
{
    for (const auto& child : Children()) {
        auto* alarm = static_cast<DAlarm*>(child.get());
        if (alarm->m_text.GetString() == text)
            return alarm;
    }
    return nullptr;
}

DAlarm* DAlarmContainer::AppendCopy(const DAlarm& alarm)
{
    return InsertCopyAt(GetCount(), alarm);
}

DAlarm* DAlarmContainer::InsertCopyAt(std::size_t index, const DAlarm& alarm)
{
    auto copy = std::make_unique<DAlarm>();
    copy->CopyFrom(alarm);
    DAlarm* added = copy.get();
    Position position;
    // With 3 alarms, index 1 inserts before the second one, while index 3 or 7 appends.
    if (index < GetCount() && FindIndex(index, position)) {
        // InsertBefore takes the pointer by reference, so the copy first moves into a variable of
        // the base pointer type.
        std::unique_ptr<DBase> child = std::move(copy);
        return InsertBefore(position, child) ? added : nullptr;
    }
    return AddTail(std::move(copy)) ? added : nullptr;
}

bool DAlarmContainer::UpdateAt(std::size_t index, const DAlarm& alarm)
{
    DAlarm* target = GetAlarmAt(index);
    if (!target)
        return false;
    target->CopyKeepingObjects(alarm);
    return true;
}

bool DAlarmContainer::DeleteAlarmAt(std::size_t index)
{
    Position position;
    return FindIndex(index, position) && DeleteAt(position);
}

bool DAlarmContainer::AddTail(std::unique_ptr<DBase> child)
{
    // Dropping reports success, so an upload or read carries on with the next alarm. A null child
    // is left to the base class.
    if (m_dropsUnsupported && child && !child->IsSupportedByTerminal())
        return true;
    return DContainer::AddTail(std::move(child));
}

bool DAlarmContainer::PurgeUnsupported(bool apply)
{
    // The scope needs a name: it must last through the whole base pass for the alarms without a
    // group to share one lookup.
    const JoinedAlarmGroupScope joined;
    return DContainer::PurgeUnsupported(apply);
}
