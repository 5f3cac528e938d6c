/*
 * Transfers the list of data exchanges to and from the terminal as one record, sets the size it
 * takes there and prints it. Each entry writes and reads its own data, while the container adds
 * the framing and the numbering. Both directions use the same layout, an ENQ and then entries
 * parted by group ends, and both need the data exchange adapter.
 */
#include "model/DDDXContainer.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "model/ItemRecord.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

const RuntimeClass DDDXContainer::kRuntimeClass = {"DDDXContainer", 0, &DContainer::kRuntimeClass,
                                                   &DDDXContainer::Create};

namespace {

constexpr unsigned kIdsHeading = 21198;

} // namespace

bool DDDXContainer::WriteToTerminal(TransferMessage& message)
{
    if (!DDriverDataExchange::GetDDXAdapter())
        return false;
    message.SetState(kStateDataExchange);
    if (GetCount() == 0)
        return true;
    message.BeginMessage(kCodeDataExchange);
    message.PutEnq();
    std::uint32_t number = 0;
    for (const auto& child : Children()) {
        // The separator goes before each entry but the first, so three entries have two group
        // ends.
        if (number > 0)
            message.PutGroupEnd();
        auto& exchange = static_cast<DDriverDataExchange&>(*child);
        // The number is stored in the project's own entry, not in a copy, so sending renumbers the
        // list: channels 1 and 3 become 1 and 2.
        exchange.m_channelNumber.SetValue(++number);
        if (!exchange.WriteToTerminal(message))
            return FailRecordTooLarge(message, "DX") != 0;
    }
    message.PutBel();
    return message.SendAndConfirm(0, false);
}

bool DDDXContainer::ReadFromTerminal(TransferMessage& message)
{
    message.SetState(kStateDataExchange);
    if (!DDriverDataExchange::GetDDXAdapter())
        return false;
    // The ENQ is looked for only in the frame with sequence number 0; any later frame is read from
    // where it stands.
    if (message.GetReceivedFrame().sequenceNumber == 0 && !message.SkipPastEnq())
        return false;
    // An entry is read before a group end is looked for, so a record without an entry fails.
    // Entries appended before a failure stay in the container.
    do {
        DDriverDataExchange exchange;
        if (!exchange.ReadFromTerminal(message) || !AppendCopy(exchange))
            return false;
    } while (message.SkipPastGroupEnd());
    return true;
}

void DDDXContainer::RecalcSize()
{
    DContainer::RecalcSize();
    // A model without data exchanges keeps no table for them.
    const Terminal* terminal = GetCurrentTerminal();
    // Overheads of 4 and 6 give (4 + 6) * 8 + 632 = 712.
    if (terminal && DDriverDataExchange::GetDDXAdapter())
        SetOwnSize(std::uint32_t((terminal->GetObjectOverhead() + terminal->GetObjectOverhead2()) * 8 + 632));
}

bool DDDXContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    // An empty list prints no heading and still reports success, so the listing can go on.
    if (GetCount() == 0)
        return true;
    return context.PrintDoubleRule() && context.PrintHeading(LoadResString(kIdsHeading))
           && DContainer::PrintBody(context, pageData, selection);
}

bool DDDXContainer::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DDDXContainer::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DDDXContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.dataExchange != 0;
}
