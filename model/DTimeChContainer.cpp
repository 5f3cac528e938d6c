/*
 * Takes time channels one at a time from a terminal transfer and prints their list as a section of
 * the project documentation. Whether the section prints at all follows the time channel option of
 * the print selection, and the compact option gives up the new page and the keeping together.
 */
#include "model/DTimeChContainer.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

const RuntimeClass DTimeChContainer::kRuntimeClass = {"DTimeChContainer", 0, &DContainer::kRuntimeClass,
                                                      &DTimeChContainer::Create};

namespace {

constexpr unsigned kIdsTimeChannelsHeading = 29602;

} // namespace

bool DTimeChContainer::ReadFromTerminal(TransferMessage& message)
{
    message.SetState(kStateTimeChannels);
    DTimeChannel channel;
    return channel.ReadFromTerminal(message) && AppendCopy(channel);
}

bool DTimeChContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    // An empty list prints no rule or heading and still counts as success, so printing goes on.
    if (GetCount() == 0)
        return true;
    PrintTabStops stops{9, 14, 26, 43, 8, 1, 1, 1, 1, 5, 1, 1, 3, 5, 5, 5, 5};
    // The object has to live until the base has printed the channels, whose compact lines contain
    // a tab.
    ScopedTabStops installed(context, stops);
    return context.PrintDoubleRule() && context.PrintHeading(LoadResString(kIdsTimeChannelsHeading))
           && context.PrintText({}) && DContainer::PrintBody(context, pageData, selection);
}

bool DTimeChContainer::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DTimeChContainer::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DTimeChContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.timeChannels != 0;
}
