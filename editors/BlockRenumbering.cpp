/*
 * Moves a block to another number and rewrites the places that point at it. RenumberBlock changes
 * the block first, then walks the blocks for jumps, background and function keys, then the
 * project's own keys, alarms and macros, and sorts at the end. The helpers change a value only
 * where it equals from. Nothing here checks whether to is taken, so the caller has to pass a free
 * number: otherwise references to the two blocks can't be told apart afterwards.
 */
#include "editors/BlockRenumbering.h"

#include "core/DNumericFields.h"
#include "editors/CarriedSymbols.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGrTextKinds.h"
#include "model/DGrTouchKey.h"
#include "model/DGraphicBlock.h"
#include "model/DKey.h"
#include "model/DMacrosContainer.h"
#include "model/DTxDynamicKinds.h"
#include "model/ItemFields.h"

namespace {

void RenumberJumps(DBlock& block, std::uint32_t from, std::uint32_t to)
{
    if (auto* graphic = dynamic_cast<DGraphicBlock*>(&block)) {
        for (DGrObject* object : LeafObjectsOf(*graphic)) {
            if (auto* jump = dynamic_cast<DGrJump*>(object); jump && jump->m_blockNo.GetValue() == from)
                jump->m_blockNo.SetValue(to);
            // A touch key's block number counts only when its type is a block jump; a key of
            // another type keeps its number even if it equals from.
            if (auto* key = dynamic_cast<DGrTouchKey*>(object);
                key && key->GetTypeField().GetValue() == DGrTouchKey::kTypeBlockJump &&
                key->GetBlockNoField().GetValue() == from)
                key->GetBlockNoField().SetValue(to);
        }
        return;
    }
    for (const auto& child : block.Children())
        if (auto* jump = dynamic_cast<DTxJump*>(child.get()); jump && std::uint32_t(jump->GetNumber("BlockNo")) == from)
            jump->SetNumber("BlockNo", to);
}

void RenumberBackground(DBlock& block, std::uint32_t from, std::uint32_t to)
{
    // The cast gives null when the header field is no DUnsigned, and the block is then left alone.
    if (auto* background = dynamic_cast<DUnsigned*>(&block.GetHeaderField(DBlock::kPreloadBlockNo));
        background && background->GetValue() == from)
        background->SetValue(to);
}

// An alarm's jump block and the jump steps of every macro.
void RenumberAlarmJumps(DAlarmContainer& alarms, std::uint32_t from, std::uint32_t to)
{
    for (std::size_t index = 0; DAlarm* alarm = alarms.GetAlarmAt(index); ++index)
        if (alarm->m_blockNo.GetValue() == from)
            alarm->m_blockNo.SetValue(to);
}

void RenumberMacroJumps(DMacrosContainer& macros, std::uint32_t from, std::uint32_t to)
{
    // Both loops end at the first null that GetMacroAt or GetStepAt returns.
    for (std::size_t index = 0; DMacroEventContainer* macro = macros.GetMacroAt(index); ++index)
        for (std::size_t step = 0; DMacroKey* key = macro->GetStepAt(step); ++step)
            if (key->m_type.GetValue() == kKeyFunctionBlockJump && key->m_blockNo.GetValue() == from)
                key->m_blockNo.SetValue(to);
}

} // namespace

void RenumberBlockJumpKeys(DContainer& keys, std::uint32_t from, std::uint32_t to)
{
    for (const auto& child : keys.Children()) {
        auto* key = dynamic_cast<DKey*>(child.get());
        if (key && key->m_type.GetValue() == kKeyFunctionBlockJump && key->m_blockNo.GetValue() == from)
            key->m_blockNo.SetValue(to);
    }
}

int CompareBlockNumbers(const DBase& a, const DBase& b)
{
    const std::uint32_t left = a.GetBlockNumber();
    const std::uint32_t right = b.GetBlockNumber();
    // Compared rather than subtracted, as unsigned 2 - 5 would wrap to a large positive number.
    return left > right ? 1 : left < right ? -1 : 0;
}

void RenumberBlock(DBlockContainer& blocks, std::uint32_t from, std::uint32_t to, const ProjectBlockReferences& project)
{
    if (DBlock* block = blocks.FindBlock(from))
        block->SetNumber(to);
    // The renumbered block is walked too, so a jump to itself follows. The walk runs even when no
    // block had the number from.
    for (const auto& child : blocks.Children()) {
        auto* block = dynamic_cast<DBlock*>(child.get());
        if (!block)
            continue;
        RenumberJumps(*block, from, to);
        RenumberBackground(*block, from, to);
        if (DContainer* keys = block->GetKeyContainer())
            RenumberBlockJumpKeys(*keys, from, to);
    }
    if (project.keys)
        RenumberBlockJumpKeys(*project.keys, from, to);
    if (project.alarms)
        RenumberAlarmJumps(*project.alarms, from, to);
    if (project.macros)
        RenumberMacroJumps(*project.macros, from, to);
    // Sorted after the walk, so the order of Children() doesn't change under the loop.
    blocks.Sort(&CompareBlockNumbers);
}
