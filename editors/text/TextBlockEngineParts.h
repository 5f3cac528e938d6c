#pragma once

// What the files of the text block engine share: its messages and hints, the rules of text blocks,
// cells from rows and columns, and a command's change of the block.
#include "editors/text/TextBlockEngine.h"
#include "model/DTextBlock.h"
#include "model/TTextBlockRules.h"

#include <algorithm>

namespace TextBlockEngineParts {

enum : unsigned {
    kStringMaximumTextBlockSize = 34000,
    kStringTooManyDynamicObjects = 34001,
    kStringClipboardUnreadable = 34002,
};

enum : int { kHintDeleting = 18, kHintChanged = 19 };

inline const TTextBlockRules& Rules()
{
    const TTextBlockRules* rules = DTextBlock::GetTextBlockRules();
    return rules ? *rules : TTextBlockRules::Base();
}

inline TxCell Cell(int row, int col)
{
    return {std::uint32_t(std::max(row, 0)), std::uint32_t(std::max(col, 0))};
}

inline bool IsDynamic(const DTxObject& object)
{
    return !object.IsStaticText() && !object.IsEndOfBlock();
}

} // namespace TextBlockEngineParts

// A command's change of the block: the typing before it ends first, and the text library takes
// the command's own change at once.
class TextBlockEngine::CommandChange
{
public:
    explicit CommandChange(TextBlockEngine& engine) : m_engine(engine)
    {
        m_engine.EndTyping();
        if (m_engine.m_block)
            m_engine.m_block->BeginTyping();
    }
    ~CommandChange() { m_engine.EndTyping(); }
    CommandChange(const CommandChange&) = delete;
    CommandChange& operator=(const CommandChange&) = delete;

private:
    TextBlockEngine& m_engine;
};
