/*
 * Copies blocks to the clipboard as a temporary block container and pastes such a container into
 * the project. Copying gathers the symbols of graphic blocks into the copies, and pasting merges
 * them into the project's symbols before the block's content is taken over. Pasting runs block by
 * block, and a refused block does not stop the rest. The running count of pasted blocks also
 * steers the notifications: the first success is announced as a block, several together as one
 * project change.
 */
#include "views/BlockClipboard.h"

#include "core/ObjectTypeIds.h"
#include "editors/CDiaBlockChange.h"
#include "editors/CarriedSymbols.h"
#include "model/CopyModeGuard.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DSymbol.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/FrameworkHost.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/UpdateHints.h"
#include "uikit/WaitCursor.h"

#include <vector>

namespace {

void Notify(QWidget* sender, int hint, DBase* object)
{
    Host().UpdateActiveDocumentViews(sender, hint, object);
}

// Pastes one block of a pasted list; false when it was skipped.
bool PasteBlock(DProject& project, DBlockContainer& blocks, DBlock& source, int pastedBefore, QWidget* sender,
                QWidget* dialogParent)
{
    const Terminal* terminal = GetCurrentTerminal();
    std::uint32_t target = source.GetNumber();
    // Asks for a new number only when the number is taken by an ordinary block; system blocks and
    // the terminal's special numbers go straight onto the existing block. If the number chosen in
    // the dialog is taken too, that block is overwritten without another question here.
    if (blocks.FindBlock(target) && !source.IsSystemBlock() && !(terminal && terminal->IsSpecialBlockNumber(int(target)))) {
        CDiaBlockChange dialog(target, dialogParent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        target = dialog.GetNewNumber();
    }

    DBlock* block = blocks.FindBlock(target);
    bool created = false;
    if (!block) {
        if (!ConfirmBlockGrowth(project, 1))
            return false;
        block = blocks.CreateBlock(target, source.IsGraphicBlock());
        created = true;
    } else if (block->IsGraphicBlock() != source.IsGraphicBlock()) {
        // A block of the other type is replaced, not converted. Both removal notices carry the old
        // block's pointer, so they must go out before RemoveBlock.
        if (pastedBefore == 0)
            Notify(sender, kHintBlockRemoving, block);
        if (IsReferenceViewOpen())
            Notify(sender, kHintObjectRemoving, block);
        blocks.RemoveBlock(target);
        block = blocks.CreateBlock(target, source.IsGraphicBlock());
        created = true;
    }
    if (!block)
        return false;
    // Renumbered before the copy, so that source and target agree on the number.
    source.SetNumber(target);
    if (auto* graphic = dynamic_cast<DGraphicBlock*>(&source))
        MergeCarriedSymbols(*graphic, GetSymbolContainer(),
                            [sender](DSymbol& added) { Notify(sender, kHintSymbolsChanged, &added); });
    block->CopyFrom(source);
    block->RecalcSize();
    // Counts successes, not attempts: if the first of three blocks is refused, the second is still
    // announced here, the third is not, and the final count of 2 brings the project notice. An
    // open reference view is told of each block regardless.
    if (pastedBefore == 0)
        Notify(sender, created ? kHintBlockCreated : kHintBlockChanged, block);
    if (IsReferenceViewOpen())
        Notify(sender, kHintObjectAdded, block);
    return true;
}

} // namespace

int PasteBlocksFromClipboard(QWidget* sender, QWidget* dialogParent)
{
    if (!ClipboardHasObject(kTypeBlockContainer))
        return 0;
    WaitCursor wait;
    int count = 0;
    DProject* project = GetProject();
    DBlockContainer* blocks = GetBlockContainer();
    std::unique_ptr<DBase> object = PasteObjectFromClipboard(kTypeBlockContainer);
    auto* pasted = dynamic_cast<DBlockContainer*>(object.get());
    if (pasted && project && blocks) {
        // The qualified name calls DContainer's own version without virtual dispatch. It runs
        // before the confirmation, which therefore judges the list as purged.
        pasted->DContainer::PurgeUnsupported(true);
        if (ConfirmAddObject(*project, *pasted)) {
            std::vector<DBase*> sources;
            pasted->AppendChildrenTo(sources);
            // The sources belong to the pasted list, which object keeps alive until the function
            // returns.
            for (DBase* child : sources) {
                if (auto* source = dynamic_cast<DBlock*>(child);
                    source && PasteBlock(*project, *blocks, *source, count, sender, dialogParent))
                    ++count;
                blocks->RecalcSize();
            }
            if (count > 1)
                Notify(sender, kHintProjectChanged, nullptr);
        }
    }
    Host().SetActiveDocumentModified(true);
    return count;
}

bool CopyBlocksToClipboard(const DBlockContainer* blocks, const std::vector<std::uint32_t>& numbers)
{
    WaitCursor wait;
    DBlockContainer copies(true);
    copies.DeleteAll();  // a new list holds the model's reserved blocks
    for (std::uint32_t number : numbers) {
        const DBlock* block = blocks ? blocks->FindBlock(number) : nullptr;
        // Unknown numbers and system blocks are left out silently, so the copy can hold fewer
        // blocks than were asked for.
        if (!block || block->IsSystemBlock())
            continue;
        if (DBlock* copy = copies.CreateBlock(number, block->IsGraphicBlock())) {
            {
                // The clipboard's copy refers to the block's entries: copying makes none.
                CopyModeGuard shared(GetProjectLangTool());
                // The inner braces limit the guard to this call; it has ended before the symbols
                // are collected.
                copy->CopyFrom(*block);
            }
            // The copy takes the symbols it shows along, for a paste into another project.
            if (auto* graphic = dynamic_cast<DGraphicBlock*>(copy))
                CollectBlockSymbols(*graphic);
        }
    }
    const bool copied = CopyObjectToClipboardFor(copies, true);
    Host().SetActiveDocumentModified(true);
    return copied;
}
