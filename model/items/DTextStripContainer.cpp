/*
 * Prints the heading of a list of text strips and tells whether the list belongs in the printout.
 * The layout of the heading depends on the type of the object that holds the list.
 */
#include "model/items/DTextStripContainer.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"

namespace {

constexpr unsigned kIdsTextStrips = 493;

} // namespace

const RuntimeClass DTextStripContainer::kRuntimeClass = {"DTextStripContainer", 0, &DContainer::kRuntimeClass,
                                                         &DTextStripContainer::Create};

bool DTextStripContainer::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    const std::string heading = LoadResString(kIdsTextStrips);
    const DBase* owner = GetParent();
    if (owner && owner->GetType() == kTypeJkey) {
        // Under such an owner the list starts a new page, and the plain heading is tried only when
        // the line with the owner's name fails.
        context.NewPage();
        if (!context.PrintLabelValueLine(owner->GetTypeDisplayName() + " - " + heading, {})
            && !context.PrintHeading(heading))
            return false;
    } else if (!context.PrintDoubleRule() || !context.PrintHeading(heading)) {
        return false;
    }
    return context.PrintText({});
}

bool DTextStripContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.textStrips != 0;
}
