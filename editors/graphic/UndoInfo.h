#pragma once

#include "model/LanguageTextValues.h"

#include <cstdint>
#include <memory>
#include <vector>

class DGraphicBlock;
class GraphBlockEditor;

// One undo step of the graphic editor: a copy of the block with all its objects, the texts of its
// objects in every language, the tool settings and the selection as positions in the block's
// object list. The texts are kept as values: an edit committed after the step may change the
// library entries the copy refers to, and Undo still brings back the texts as they were.
class UndoInfo
{
public:
    explicit UndoInfo(const GraphBlockEditor& editor);
    ~UndoInfo();
    UndoInfo(const UndoInfo&) = delete;
    UndoInfo& operator=(const UndoInfo&) = delete;

    // Puts the snapshot back into the editor's block and selection.
    void RestoreTo(GraphBlockEditor& editor) const;
    // The saved copy of the block.
    DGraphicBlock& GetBlock() const { return *m_block; }

private:
    std::unique_ptr<DGraphicBlock> m_block;
    LanguageTextValues m_texts;
    int m_tool;
    bool m_filled;
    std::vector<std::size_t> m_selection;  // selected objects lying directly in the block, in selection order
    std::uint32_t m_frameStyle;
    std::uint32_t m_createType;
};
