/*
 * Sends, receives and prints the list of data loggers. The two transfer directions are not
 * symmetrical: one call of WriteToTerminal sends the whole list, a frame per logger, while one
 * call of ReadFromTerminal takes in a single logger, so a longer list needs repeated calls until
 * it returns false.
 */
#include "model/DLoggerContainer.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "model/ItemRecord.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

const RuntimeClass DLoggerContainer::kRuntimeClass = {"DLoggerContainer", 0, &DContainer::kRuntimeClass,
                                                      &DLoggerContainer::Create};

bool DLoggerContainer::WriteToTerminal(TransferMessage& message)
{
    if (!DLogger::GetLoggerAdapter())
        return false;
    message.SetState(kStateDataLogging);
    // The state is already set by now, but an empty list begins no message and counts as success.
    if (GetCount() == 0)
        return true;
    message.BeginMessage(kCodeLogger);
    message.PutEnq();
    std::size_t written = 0;
    for (const auto& child : Children()) {
        if (!child->WriteToTerminal(message))
            return FailRecordTooLarge(message, "LG") != 0;
        // Counted up before the comparison: with three loggers the BEL is added when written
        // reaches 3, behind the last logger's data and before its frame is sent.
        if (++written == GetCount())
            message.PutBel();
        if (!message.SendAndConfirm(child->GetSize(), true))
            return false;
    }
    return true;
}

bool DLoggerContainer::ReadFromTerminal(TransferMessage& message)
{
    message.SetState(kStateDataLogging);
    if (!DLogger::GetLoggerAdapter())
        return false;
    // The writer puts the ENQ ahead of the first logger alone, so it is skipped in frame 0 and not
    // looked for in later frames.
    if (message.GetReceivedFrame().sequenceNumber == 0 && !message.SkipPastEnq())
        return false;
    // A logger that cannot be read is not kept as a default one.
    DLogger logger;
    // The logger is read into a local and appended after a complete read, so a failed one leaves
    // the list as it was.
    return logger.ReadFromTerminal(message) && AppendCopy(logger);
}

bool DLoggerContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    if (GetCount() == 0)
        return true;
    // Rule and heading come before the loggers, and a failure in either ends the printing there.
    return context.PrintDoubleRule() && context.PrintHeading(GetTypeDisplayName())
           && DContainer::PrintBody(context, pageData, selection);
}

bool DLoggerContainer::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DLoggerContainer::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DLoggerContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.loggers != 0;
}
