#pragma once

#include "model/blocks/DBlock.h"

// A screen drawn in pixels: a block whose objects are graphic objects at pixel positions, in
// drawing order (a later object lies above an earlier one).
class DGraphicBlock : public DBlock
{
public:
    static const RuntimeClass kRuntimeClass;

    DGraphicBlock() = default;
    explicit DGraphicBlock(std::uint32_t number) : DBlock(number) {}

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    bool IsSupportedByTerminal() const override;
    std::uint32_t GetType() const override { return kTypeGraphicBlock; }
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DGraphicBlock>(); }
    // Not for the terminal's alarm block and its reserved block 992.
    bool IsOrdinaryBlockMember() const override;
    bool IsOrdinaryBlock() const override;
    // Groups always; the graphic kinds the current terminal has an adapter for.
    bool AcceptsChildType(std::uint32_t type) const override;
    // Groups and every graphic kind, whatever the model: what the model lacks is purged, not refused.
    bool HoldsChildType(std::uint32_t type) const override;
    bool IsGraphicBlock() const override { return true; }
};
