#pragma once

#include "blockmanager/BlockManagerTool.h"
#include "model/GrRect.h"

#include <cstdint>
#include <string>

class BlockDiagram;
class BlockNode;
class DBase;
class DBlock;
class DGraphicBlock;
class DProject;
class QWidget;
class Terminal;

// What only the block manager view can do for the jump maker.
class BlockJumpHost
{
public:
    virtual ~BlockJumpHost() = default;
    // UpdateActiveDocumentViews with the view as sender, or with no sender so that the view itself
    // hears the hint too.
    virtual void SendHint(bool fromView, int hint, DBase* object) = 0;
    // The diagram changed outside a block (a project key): lay it out again and repaint.
    virtual void LayoutAndRepaint() = 0;
    virtual void UpdateScrollSizes() = 0;
    // The parent of the dialogs the jump maker runs.
    virtual QWidget* DialogParent() = 0;
};

// Turns a jump line drawn in the block manager into the project object that makes the terminal
// jump: a jump object in the source block, a function key of the block or of the project (with,
// on request, its label in the block's key field or drawn beside the key), or a touch key. The
// diagram learns of the new jump from the hint that follows, as of any other change.
//
// The view owns one, made from its project, its diagram and itself as host, and on the release of
// a jump line calls EndJumpLine(tool, press point, release point) in diagram units; false makes
// the view handle the release as a click.
class BlockJumpMaker
{
public:
    BlockJumpMaker(DProject& project, BlockDiagram& diagram, BlockJumpHost& host);

    // A line ending on empty space first makes a new block (after the growth questions).
    bool EndJumpLine(BlockManagerTool tool, std::int32_t pressX, std::int32_t pressY, std::int32_t releaseX,
                     std::int32_t releaseY);
    // The first kind that fits: a free function key, a jump object, a touch key.
    bool AddJumpByPointer(BlockNode& source, BlockNode& target);
    bool AddBlockJump(BlockNode& source, BlockNode& target);
    // Always false: the key is stored all the same, and the release goes on as a click.
    bool AddFunctionKeyJump(BlockNode& source, BlockNode& target);
    bool AddTouchKeyJump(BlockNode& source, BlockNode& target);
    // The label of key number key for the target in the source block: its key-field entry or,
    // in a graphic block, a framed text beside a key on the left or right of the screen. text is in
    // the OEM set, as the project's texts are.
    void AddKeyLabel(BlockNode& source, BlockNode& target, int key, const std::string& text,
                     const std::u16string& wideText);
    // Where an object of the rectangle's size finds room in the block: the first free place
    // from the top-left in steps of 2 pixels; the rectangle unchanged when none is free.
    GrRect FindFreePlace(DGraphicBlock& block, const GrRect& rect) const;

private:
    // The new block made after the growth questions and the "Create new block" dialog; null when
    // one of them refused.
    BlockNode* CreateTargetBlock();
    // For a key or touch key of a model whose keys cannot jump: the target's display signal, asked
    // for when it has none; false when that was cancelled.
    bool EnsureDisplaySignal(DBlock& target);
    // The current terminal model, whose rules the new objects follow.
    Terminal* GetTerminal() const;

    DProject& m_project;
    BlockDiagram& m_diagram;
    BlockJumpHost& m_host;
};
