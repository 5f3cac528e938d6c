/*
 * Runs one operation over a container's children in the order given and folds their answers into
 * one result. Some walks stop at the first failure, others must reach each child, and the order of
 * the operands around && and || decides which. Sizes travel the other way, from a child's change
 * up through the owners.
 */
#include "core/ChildWalks.h"

#include "core/DBase.h"
#include "core/GlobalSwitches.h"
#include "core/PrintContext.h"
#include "core/TestList.h"

#include <algorithm>
#include <limits>

namespace ChildWalks {

void PrefetchChild(const DBase& child)
{
    constexpr std::size_t kBytes = 640;
    const char* const bytes = reinterpret_cast<const char*>(&child);
    for (std::size_t at = 0; at < kBytes; at += 64)
        __builtin_prefetch(bytes + at, 1);
}

void AdjustTotal(DBase& owner, int& childrenSize, int delta)
{
    if (!IsSizeAccountingOn())
        return;
    // The parent gets the change in the owner's size, not delta, because clamping can swallow part
    // of it: a total of 10 with delta -30 becomes 0, a change of -10. The unsigned difference
    // wraps, and the cast to int brings the minus sign back.
    const std::uint32_t old = owner.GetSize();
    const std::int64_t total = std::int64_t(childrenSize) + delta;
    childrenSize = int(std::clamp<std::int64_t>(total, 0, std::numeric_limits<int>::max()));
    if (DBase* parent = owner.GetParent())
        parent->AdjustChildrenSize(int(owner.GetSize() - old));
}

bool VerifyAll(const std::vector<DBase*>& children, std::uint32_t context)
{
    bool result = true;
    for (DBase* child : children) {
        if (!result && !IsProjectTestActive())
            break;
        result = child->Verify(context) && result;
    }
    return result;
}

bool CollectAll(const std::vector<DBase*>& children, IOReferenceCollector& collector)
{
    for (DBase* child : children)
        if (!child->CollectIOReferences(collector))
            return false;
    return true;
}

bool PrintAll(const std::vector<DBase*>& children, PrintContext& context, CPageData& pageData,
              const PrintSelection& selection)
{
    std::size_t printed = 0;
    for (DBase* child : children) {
        if (!child->IsSupportedByTerminal() || !child->IsSelectedForPrint(context, selection))
            continue;
        // The record index advances for printed children only, so skipped ones leave no gap: if
        // the second of three is skipped, the others get records 0 and 1.
        CPageData* record = pageData.GetChild(printed++);
        if (!child->Print(context, *record, selection))
            return false;
    }
    return true;
}

bool WriteAll(const std::vector<DBase*>& children, TransferMessage& message)
{
    for (DBase* child : children)
        if (!child->WriteToTerminal(message))
            return false;
    return true;
}

int RecalcAll(DBase& owner, const std::vector<DBase*>& children)
{
    std::int64_t total = 0;
    for (DBase* child : children) {
        child->SetParent(nullptr);  // the child's own recalculation must not reach the owner's total
        child->RecalcSize();
        child->SetParent(&owner);
        total += child->GetSize();
    }
    // Summed in 64 bits and capped, so a huge list cannot wrap to a negative total.
    return int(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

bool CheckIOAll(const std::vector<DBase*>& children)
{
    bool result = true;
    // The call stands left of &&, so an earlier failure does not keep later children from being
    // checked.
    for (DBase* child : children)
        result = child->CheckIOAddresses() && result;
    return result;
}

bool LinkMacroEventsAll(const std::vector<DBase*>& children, BlockReferenceSink& sink)
{
    bool result = false;
    for (DBase* child : children)
        result = child->LinkMacroEvents(sink) || result;
    return result;
}

bool PurgeAll(const std::vector<DBase*>& children, bool apply, const std::function<void(DBase&)>& remove)
{
    bool result = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i + kPrefetchAhead < children.size())
            PrefetchChild(*children[i + kPrefetchAhead]);
        DBase* const child = children[i];
        if (child->IsSupportedByTerminal()) {
            // The call comes before || so that each supported child is still adapted after an
            // earlier one has changed.
            result = child->PurgeUnsupported(apply) || result;
            if (result && !apply)
                break;
            continue;
        }
        result = true;
        if (!apply)
            break;
        // The child is not touched after this call, so remove may destroy it.
        remove(*child);
    }
    return result;
}

} // namespace ChildWalks
