/*
 * Takes a snapshot of an editor's block and puts it back. The copy shares library entries with the
 * original, while the texts are held separately as values and entered after the block on
 * restoring. The selection travels as indexes, because the objects themselves are replaced by the
 * copy.
 */
#include "editors/graphic/UndoInfo.h"

#include "editors/graphic/GraphBlockEditor.h"
#include "model/CopyModeGuard.h"
#include "model/DGraphicBlock.h"
#include "model/DGrObject.h"
#include "project/DMain.h"

// The editor must have a block; it is used without a check.
UndoInfo::UndoInfo(const GraphBlockEditor& editor)
    : m_block(std::make_unique<DGraphicBlock>()), m_tool(editor.GetTool()), m_filled(editor.GetFilled()),
      m_frameStyle(editor.GetFrameStyle()), m_createType(editor.GetCreateType())
{
    const DGraphicBlock& block = *editor.GetBlock();
    {
        // A snapshot refers to the texts the block refers to: it makes no library entries.
        CopyModeGuard shared(GetProjectLangTool());
        m_block->CopyFrom(block);
    }
    m_texts = LanguageTextValues::Of(*m_block);
    // A selected object with no index in the block is left out.
    for (const DGrObject* object : editor.GetSelection())
        if (const int index = block.IndexOf(object); index >= 0)
            m_selection.push_back(std::size_t(index));
}

UndoInfo::~UndoInfo() = default;

void UndoInfo::RestoreTo(GraphBlockEditor& editor) const
{
    // Cleared before CopyFrom, while the selected objects still exist.
    editor.ClearSelection();
    DGraphicBlock& block = *editor.GetBlock();
    {
        CopyModeGuard shared(GetProjectLangTool());
        block.CopyFrom(*m_block);
    }
    m_texts.EnterInto(block, LanguageTextValues::Landing::Restore);
    editor.m_tool = m_tool;
    editor.m_createType = m_createType;
    editor.m_filled = m_filled;
    editor.m_frameStyle = m_frameStyle;
    for (const std::size_t index : m_selection) {
        DContainer::Position position;
        if (auto* object = dynamic_cast<DGrObject*>(block.FindIndex(index, position)))
            editor.Select(object);
    }
    block.RecalcSize();
}
