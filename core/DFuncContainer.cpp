/*
 * Holds the functions that form an object's dynamics: it limits which child types may enter,
 * verifies them together and puts a heading before them in a listing, while DContainer prints the
 * children themselves.
 */
#include "core/DFuncContainer.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"

const RuntimeClass DFuncContainer::kRuntimeClass = {
    "DFuncContainer", 0, &DContainer::kRuntimeClass,
    [] { return std::unique_ptr<DBase>(std::make_unique<DFuncContainer>()); }};

bool DFuncContainer::IsValid()
{
    for (const auto& function : Children())
        if (!function->Verify(0))
            return false;
    return true;
}

bool DFuncContainer::AcceptsChildType(std::uint32_t type) const
{
    return type == kTypeEvent || type == kTypeDigitalProperty || type == kTypeAnalogProperty || type == kTypeSizeFunc
           || type == kTypeMoveFunc;
}

bool DFuncContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    if (Children().empty())
        return true;
    // A failed rule or heading returns false before a function is printed. The empty case has
    // already returned true, so no heading stands without functions.
    if (!context.PrintDoubleRule() || !context.PrintHeading(GetTypeDisplayName()))
        return false;
    return DContainer::PrintBody(context, pageData, selection);
}

bool DFuncContainer::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return !selection.compact;
}

bool DFuncContainer::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return !selection.compact;
}
