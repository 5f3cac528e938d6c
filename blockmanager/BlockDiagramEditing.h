#pragma once

#include <cstdint>

class BlockDiagram;
class BlockReference;
class DBase;
class DBlock;
class DBlockContainer;
class DProject;
class QImage;
class QWidget;

// Copy, cut, paste and delete of the block manager: whole blocks travel through the clipboard in
// the program's private format, with a picture of the whole diagram beside them; deleting a jump
// deletes the project object that makes it (a jump object, a function key, a touch key) with the
// labels made for it.
//
// The view makes one with its project, its diagram and itself, and keeps it as long as that
// diagram:
//   Edit/Copy (57634):  enabled by CanCopy(), runs Copy();
//   Edit/Cut (57635):   enabled by CanCut(), runs Cut();
//   Edit/Paste (57637): enabled by CanPaste(), runs Paste();
//   Delete (30118, 57632) and the Delete key: enabled by CanDelete(), run Delete().
// Paste and DeleteSelection send their hints without a sender too, so the view rebuilds its own
// diagram from them (hints 1 to 4, 22, 29) as every other block manager does.
class BlockDiagramEditing
{
public:
    BlockDiagramEditing(DProject& project, BlockDiagram& diagram, QWidget& view);

    // A selected node has a block that is no system block.
    bool CanCopy() const;
    // The selected copyable blocks to the clipboard in the private format (then the document
    // counts as modified), and the diagram's picture always, also with nothing selected: without
    // blocks the picture alone replaces the clipboard's content. False when blocks were selected
    // but the clipboard did not take them and their picture.
    bool Copy();
    // A selected node may be deleted.
    bool CanCut() const;
    // Copy, then deletes without a question the selected blocks that reached the clipboard, with
    // what their deletion takes along; selected jumps stay (Delete deletes them).
    void Cut();
    // The clipboard holds a block container in the private format.
    bool CanPaste() const;
    // Pastes the clipboard's blocks into the project; the count of pasted blocks.
    int Paste();
    // A selected node may be deleted, or else a selected reference.
    bool CanDelete() const;
    // Asks "Selected items will be deleted. Proceed?" (No the default); Yes deletes the selection.
    void Delete();
    // Deletes the selected jumps' objects and the selected blocks (with the jumps leading to them
    // when the diagram's settings say so); the diagram loses them at once.
    void DeleteSelection();

    // The whole diagram at one screen pixel per diagram unit, whatever the view's zoom; its
    // resolution is the view's, so that its physical size is the diagram's on the screen.
    QImage Picture() const;

private:
    DBlockContainer* Blocks() const;
    bool IsDeletableBlock(const DBlock* block) const;
    bool IsDeletableReference(const BlockReference& reference) const;
    // Copies the selected blocks to the clipboard; false when there were none or they did not
    // reach it.
    bool CopyBlocks();
    // False when the clipboard did not take it (the user is told).
    bool PlacePicture(bool besideBlocks);
    // Deletes what makes the reference; false when it was found nowhere.
    bool DeleteSourceOf(BlockReference& reference);
    bool DeleteKeyJump(BlockReference& reference, DBlock& block);
    void ClearKeyFieldLabels(DBlock& block, std::uint32_t keyNumber);
    // Takes every reference made by the object out of the diagram (an object may make several).
    void ForgetSource(const DBase* source);

    DProject& m_project;
    BlockDiagram& m_diagram;
    QWidget& m_view;
};
