/*
 * Reaches the undo lists of the open graphic block editors by walking the active document's views
 * and picking out each CViewGraph. The installed callback offers the same blocks to a project's
 * text collection. Without an active document nothing is cleared or collected.
 */
#include "app/GraphicEditorUndo.h"

#include "app/AppGlobals.h"
#include "app/COstWinDoc.h"
#include "project/DProject.h"
#include "views/graphic/CViewGraph.h"

void ClearGraphicEditorUndo()
{
    if (COstWinDoc* document = GetActiveDocument())
        for (CView* view : document->GetViews())
            if (auto* editor = dynamic_cast<CViewGraph*>(view))
                editor->Engine().ClearUndo();
}

void CollectGraphicEditorUndoBlocks(std::vector<DBase*>& blocks)
{
    if (COstWinDoc* document = GetActiveDocument())
        for (CView* view : document->GetViews())
            if (auto* editor = dynamic_cast<CViewGraph*>(view))
                editor->Engine().AppendUndoBlocks(blocks);
}

void InstallGraphicEditorUndoSource()
{
    DProject::SetUndoBlockSource([](const DProject& project, std::vector<DBase*>& blocks) {
        const COstWinDoc* document = GetActiveDocument();
        // The copies belong to the active document, so a different project gets nothing added.
        if (document && document->GetProject() == &project)
            CollectGraphicEditorUndoBlocks(blocks);
    });
}

void UninstallGraphicEditorUndoSource()
{
    DProject::SetUndoBlockSource(nullptr);
}
