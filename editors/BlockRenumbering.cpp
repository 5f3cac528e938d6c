#include "editors/BlockRenumbering.h"

#include "editors/CarriedSymbols.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGrTextKinds.h"
#include "model/DGrTouchKey.h"
#include "model/DGraphicBlock.h"
#include "model/DKey.h"
#include "model/DTxDynamicKinds.h"
#include "model/ItemFields.h"

namespace {

void RenumberJumps(DBlock& block, std::uint32_t from, std::uint32_t to)
{
    if (auto* graphic = dynamic_cast<DGraphicBlock*>(&block)) {
        for (DGrObject* object : LeafObjectsOf(*graphic)) {
            if (auto* jump = dynamic_cast<DGrJump*>(object); jump && jump->m_blockNo.GetValue() == from)
                jump->m_blockNo.SetValue(to);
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
    return left > right ? 1 : left < right ? -1 : 0;
}

void RenumberBlock(DBlockContainer& blocks, std::uint32_t from, std::uint32_t to, DContainer* projectKeys)
{
    if (DBlock* block = blocks.FindBlock(from))
        block->SetNumber(to);
    for (const auto& child : blocks.Children()) {
        auto* block = dynamic_cast<DBlock*>(child.get());
        if (!block)
            continue;
        RenumberJumps(*block, from, to);
        if (DContainer* keys = block->GetKeyContainer())
            RenumberBlockJumpKeys(*keys, from, to);
    }
    if (projectKeys)
        RenumberBlockJumpKeys(*projectKeys, from, to);
    blocks.Sort(&CompareBlockNumbers);
}
