#pragma once

#include "core/DContainer.h"
#include "model/DItemClass.h"

#include <cstddef>
#include <string_view>

class DAlarm;

// The project's alarm list, in the order of the terminal's list; an alarm's number in listings is
// its position.
class DAlarmContainer final : public DItemClass<DAlarmContainer, DContainer, kTypeAlarmContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeAlarm; }
    // Alarms copied to the clipboard carry their alarm groups in the same list.
    bool HoldsChildType(std::uint32_t type) const override { return type == kTypeAlarm || type == kTypeAlarmGroup; }
    // Where the model has alarm groups the terminal keeps alarms by group, so two lists holding the
    // same alarms in another order are equal; elsewhere the order counts.
    bool IsEquivalent(const DBase& other) const override;
    // One alarm record. A continuation record (frame sequence not 0) on a model with alarm groups
    // belongs to the alarm read last; with none read before it, the upload fails.
    bool ReadFromTerminal(TransferMessage& message) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // A page of its own and kept together unless the listing is compact.
    bool StartsOnNewPage(PrintContext&, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;
    // Alarms without a group all join the group looked up for the first of them.
    bool PurgeUnsupported(bool apply) override;
    // While dropping, an alarm the terminal does not support is destroyed as it is added instead of
    // being kept: a project opened on a model without alarms removes them all when it adapts itself
    // to the model right after the read, and thousands kept until then only fill the memory.
    void SetDropsUnsupported(bool drop) { m_dropsUnsupported = drop; }
    bool AddTail(std::unique_ptr<DBase> child) override;

    // The alarm at a list position; null past the end.
    DAlarm* GetAlarmAt(std::size_t index);
    // The first alarm whose text equals the text exactly; null when none.
    DAlarm* FindByText(std::string_view text);
    // A copy of the alarm appended, or inserted before the alarm at the index (appended past the
    // end); null when the list refuses it.
    DAlarm* AppendCopy(const DAlarm& alarm);
    DAlarm* InsertCopyAt(std::size_t index, const DAlarm& alarm);
    // The alarm at the index takes the other's fields and keeps its own text objects; false past
    // the end.
    bool UpdateAt(std::size_t index, const DAlarm& alarm);
    bool DeleteAlarmAt(std::size_t index);

private:
    const DAlarm* m_lastRead = nullptr;  // the alarm the last upload record went into; not owned
    bool m_dropsUnsupported = false;
};
