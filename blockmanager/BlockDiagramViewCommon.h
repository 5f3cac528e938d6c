/*
 * Gives the view's source files one set of string and command numbers and lookups that accept a
 * missing project, answering null or false for it. The lookups build on each other: ModelHas asks
 * ProjectTerminal, which asks the project. RunEdit is a member template, so its body stands here
 * where each file that calls it can instantiate it. It counts nested edits in m_editDepth and runs
 * a pending rebuild once, after the outermost edit.
 */
#pragma once

// What the files of the block manager's view share: its texts and commands, the project's
// settings and model it asks, and the edits that put off rebuilding the diagram.
#include "blockmanager/CViewBlockDiagram.h"
#include "model/DBlock.h"
#include "model/DBlockDiagramSettings.h"
#include "project/DProject.h"
#include "terminals/AdapterKind.h"
#include "terminals/Terminal.h"
#include "uikit/FrameBars.h"
#include "uikit/GeneralSettings.h"

namespace BlockDiagramViewCommon {

enum : unsigned {
    kStringEvent = 535,
    kStringDisplayIO = 597,
    kStringLocal = 598,
    kStringGlobal = 599,
    kStringBlockJumpWord = 600,
    kStringUnknownBlock = 601,
    kStringTextBlockWord = 602,
    kStringGraphicBlockWord = 603,
    kStringSystemBlockWord = 604,
    kStringUnknownReference = 605,
    kStringABlock = 606,
    kStringContract = 607,
    kStringExpand = 608,
    kStringUnrefNode = 609,
    kStringGlobalNode = 610,
    kStringTitle = 612,
    kStringFrom = 614,
    kStringTouchKeyDisplayIO = 615,
    kStringTouchKeyBlockJump = 616,
    kStringBlockJump = 617,
    kStringGraphicBlock = 632,
    kStringSystemBlock = 633,
    kStringTo = 643,
    kStringTextBlock = 647,
    kStringUnref = 871,
};

enum : int {
    kIdAddBlock = 30108,
    kIdHeader = 30112,
    kIdPointer = 30113,
    kIdBlockJump = 30114,
    kIdLocalKeyJump = 30115,
    kIdTouchKeyJump = 30116,
    kIdGlobalKeyMode = 30117,
    kIdDelete = 30118,
    kIdOpen = 30119,
    kIdToolbox = 30120,
    kIdSelectAll = 30151,
    kIdSettings = 30153,
    kIdFunctionKeys = 30162,
    kIdKeyFields = 30163,
    kIdZoomIn = 30061,
    kIdZoomOut = 30062,
    kIdBlockHeader = 30019,
};

inline bool ToolTipsOn()
{
    // Without bar settings the tips count as off.
    const GeneralSettings* settings = Bars().Settings();
    return settings && settings->m_showToolTips;
}

inline DBlockDiagramSettings* DiagramSettings(const DProject* project)
{
    return project ? project->Get<DBlockDiagramSettings>(DProject::kBlockDiagramSettings) : nullptr;
}

inline Terminal* ProjectTerminal(const DProject* project)
{
    return project ? project->GetTerminal() : nullptr;
}

inline bool ModelHas(const DProject* project, AdapterKind kind)
{
    const Terminal* terminal = ProjectTerminal(project);
    return terminal && terminal->HasAdapterKind(kind);
}

inline bool IsEditorBlock(const DBlock* block)
{
    return block && (block->IsTextBlock() || block->IsGraphicBlock());
}

} // namespace BlockDiagramViewCommon

template <class Edit>
void CViewBlockDiagram::RunEdit(Edit edit)
{
    // An edit started inside another takes the depth through 1, 2, 1, 0, and only the step to 0
    // may rebuild.
    ++m_editDepth;
    edit();
    if (--m_editDepth == 0 && m_rebuildPending) {
        // Cleared first, so that a request raised during Rebuild would not be wiped afterwards.
        m_rebuildPending = false;
        Rebuild();
        Refresh();
    }
}
