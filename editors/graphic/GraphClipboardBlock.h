#pragma once

#include "model/DGraphicBlock.h"

// The graphic block that carries objects over the clipboard: the copied objects first, then the
// library symbols they name. Only it holds symbols; a block of the project never does.
class GraphClipboardBlock final : public DGraphicBlock
{
public:
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<GraphClipboardBlock>(); }
    bool HoldsChildType(std::uint32_t type) const override
    {
        return type == kTypeSymbol || DGraphicBlock::HoldsChildType(type);
    }
};
