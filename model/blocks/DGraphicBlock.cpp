/*
 * Narrows a block to graphic objects: it adds the children to the comparison, tells the specially
 * numbered blocks apart and limits which child types may enter.
 */
#include "model/blocks/DGraphicBlock.h"

#include "core/VerifyList.h"
#include "project/CurrentTerminal.h"
#include "terminals/Terminal.h"

const RuntimeClass DGraphicBlock::kRuntimeClass = {"DGraphicBlock", 0, &DBlock::kRuntimeClass,
                                                    [] { return std::unique_ptr<DBase>(new DGraphicBlock); }};

bool DGraphicBlock::IsSupportedByTerminal() const
{
    return CurrentModelHasKind(kTypeGraphicBlock);
}

bool DGraphicBlock::IsEquivalent(const DBase& other) const
{
    const auto* block = dynamic_cast<const DGraphicBlock*>(&other);
    if (!block)
        return ReportIfFailed(false, {});
    const bool header = CompareBody(*block);
    // The children are compared only if the headers match, or in verify mode, where all
    // differences are wanted.
    const bool objects = (header || GetVerifyMode()) && IsEquivalentBody(other);
    return ReportIfFailed(header && objects, {});
}

bool DGraphicBlock::IsOrdinaryBlockMember() const
{
    const int number = int(GetNumber());
    // Block 990 is excluded here but not in IsOrdinaryBlock.
    return number != Terminal::GetBlockNo992() && number != Terminal::GetBlockNo990();
}

bool DGraphicBlock::IsOrdinaryBlock() const
{
    return int(GetNumber()) != Terminal::GetBlockNo992();
}

bool DGraphicBlock::AcceptsChildType(std::uint32_t type) const
{
    // Groups are accepted on every model; other types must also exist on the current one.
    return type == kTypeGrGroup || (HoldsChildType(type) && CurrentModelHasKind(type));
}

bool DGraphicBlock::HoldsChildType(std::uint32_t type) const
{
    // The ranges rely on the numeric order of the type codes, so a new code placed inside one is
    // held automatically.
    return type == kTypeGrGroup || (type >= kTypeGrAlarmBanner && type <= kTypeGrDigText) || type == kTypeGrEllipse ||
           type == kTypeGrJump || (type >= kTypeGrKeyBox && type <= kTypeGrTCPIPCmdPrompt) || type == kTypeGrLibText;
}
