/*
 * Prints a container's text strips under a heading and leaves drawing them to the installed sheet
 * printer. The owner decides the layout: a kTypeJkey parent gets its own page and is handed to the
 * printer, while any other parent, or none, gets a ruled heading.
 */
#include "model/DTextStripContainer.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "model/DJkey.h"
#include "model/StripSheetPrinter.h"

namespace {

constexpr unsigned kIdsTextStrips = 493;

} // namespace

const RuntimeClass DTextStripContainer::kRuntimeClass = {"DTextStripContainer", 0, &DContainer::kRuntimeClass,
                                                         &DTextStripContainer::Create};

bool DTextStripContainer::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    const std::string heading = LoadResString(kIdsTextStrips);
    DBase* owner = GetParent();
    if (owner && owner->GetType() == kTypeJkey) {
        context.NewPage();
        // The plain heading is tried only if the owner's title line does not print; both must fail
        // before printing stops here.
        if (!context.PrintLabelValueLine(owner->GetTypeDisplayName() + " - " + heading, {})
            && !context.PrintHeading(heading))
            return false;
    } else if (!context.PrintDoubleRule() || !context.PrintHeading(heading)) {
        return false;
    }
    // An empty text separates the heading from the strips.
    if (!context.PrintText({}))
        return false;
    // The strips at their real size, on the sheet of the terminal's or the keyboard's housing.
    if (const StripSheetPrinter print = GetStripSheetPrinter())
        print(context, owner && owner->GetType() == kTypeJkey ? static_cast<DJkey*>(owner) : nullptr,
              selection.fillTextStripPage != 0);
    return context.ShouldContinue();
}

bool DTextStripContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.textStrips != 0;
}
