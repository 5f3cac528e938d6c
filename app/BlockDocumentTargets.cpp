/*
 * Registers the handlers for two document commands, the block header and the group templates. Both
 * find the active block or view when they run, ignore their int argument, and answer 1 when the
 * command took effect and 0 when there was nothing to work on or the dialog did not complete.
 */
#include "app/BlockDocumentTargets.h"

#include "app/DocumentCommands.h"
#include "editors/BlockTemplates.h"
#include "editors/CDiaBlockHeader.h"
#include "editors/graphic/GraphBlockEditor.h"
#include "model/DBlock.h"
#include "model/DGrGroup.h"
#include "model/DGraphicBlock.h"
#include "uikit/ViewHelpers.h"
#include "views/graphic/CViewGraph.h"

namespace {

// "Library": one selected group is saved as a group template; otherwise a template is opened and
// its objects are inserted into the block, selected.
int RunGroupTemplates()
{
    auto* view = dynamic_cast<CViewGraph*>(GetActiveView());
    if (!view)
        return 0;
    GraphBlockEditor& engine = view->Engine();
    const std::vector<DGrObject*>& selection = engine.GetSelection();
    // Exactly one selected group leads to saving; two selected groups, or a single plain object,
    // lead to opening. IsGroup is what makes the static_cast below valid.
    if (selection.size() == 1 && selection.front()->IsGroup()) {
        CDlgGrGroupTemplates dialog(static_cast<const DGrGroup&>(*selection.front()), view);
        return dialog.DoModal() == QDialog::Accepted && dialog.IsWritten() ? 1 : 0;
    }
    // The dialog's constructor takes a group, so opening gives it an empty one.
    const DGrGroup empty;
    CDlgGrGroupTemplates dialog(empty, view);
    if (dialog.DoModal() != QDialog::Accepted || !dialog.IsRead())
        return 0;
    // loaded owns the block until the return; block is only a typed view of it.
    std::unique_ptr<DBlock> loaded = dialog.TakeLoadedBlock();
    auto* block = dynamic_cast<DGraphicBlock*>(loaded.get());
    if (!block)
        return 0;
    // Drops the old selection before the template's objects come in.
    engine.ClearSelection();
    engine.InsertPastedBlock(*block);
    engine.InvalidateAll();
    return 1;
}

} // namespace

void RegisterBlockDocumentTargets()
{
    RegisterDocumentTarget(DocumentTarget::BlockHeader, [](int) {
        const DBlock* block = GetActiveFrameBlock();
        return block && EditBlockHeader(block->GetNumber()) ? 1 : 0;
    });
    RegisterDocumentTarget(DocumentTarget::GroupTemplates, [](int) { return RunGroupTemplates(); });
}
