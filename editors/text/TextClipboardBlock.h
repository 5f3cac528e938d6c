#pragma once

#include "model/DTextBlock.h"

#include <memory>

// The text block that carries a text block editor's objects over the clipboard: the objects, the
// header and the width of a block copied from an edited one. Its texts travel in every language as
// every object's on the clipboard do.
class TextClipboardBlock final : public DTextBlock
{
public:
    TextClipboardBlock() = default;
    explicit TextClipboardBlock(DTextBlock& copied);

    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<TextClipboardBlock>(); }
};
