#pragma once

#include <vector>

class DBase;

// The undo lists of the graphic block editors of the active document.

// Empties every list: an undo must not bring back texts from before an import.
void ClearGraphicEditorUndo();
// Appends the block copy of each undo record, editor by editor, oldest record first.
void CollectGraphicEditorUndoBlocks(std::vector<DBase*>& blocks);
// Lets a project's text collection see the copies of the active document's editors when that
// document holds the project.
void InstallGraphicEditorUndoSource();
void UninstallGraphicEditorUndoSource();
