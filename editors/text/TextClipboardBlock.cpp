/*
 * Moves every object of a copied block into this one, leaving the source empty.
 */
#include "editors/text/TextClipboardBlock.h"

TextClipboardBlock::TextClipboardBlock(DTextBlock& copied)
{
    CopyBlock(copied);
    GetBlockWidthField().SetValue(copied.GetBlockWidth());
    while (std::unique_ptr<DBase> object = copied.RemoveHead())
        AddTail(std::move(object));
}
