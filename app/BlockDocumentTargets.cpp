#include "app/BlockDocumentTargets.h"

#include "app/DocumentCommands.h"
#include "editors/CDiaBlockHeader.h"
#include "model/DBlock.h"
#include "uikit/ViewHelpers.h"

void RegisterBlockDocumentTargets()
{
    RegisterDocumentTarget(DocumentTarget::BlockHeader, [](int) {
        const DBlock* block = GetActiveFrameBlock();
        return block && EditBlockHeader(block->GetNumber()) ? 1 : 0;
    });
}
