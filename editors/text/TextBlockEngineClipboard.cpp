// The text block engine's clipboard: copying, cutting and pasting objects and text.
#include "editors/text/TextBlockEngine.h"

#include "adapters/core/TOTextBlock.h"
#include "core/StringTable.h"
#include "editors/BlockGrowthQuestion.h"
#include "editors/text/TextBlockEngineParts.h"
#include "editors/text/TextClipboardBlock.h"
#include "model/CopyModeGuard.h"
#include "model/DTextBlock.h"
#include "model/DTxStaticText.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "terminals/Terminal.h"
#include "uikit/ProjectClipboard.h"

#include <QByteArray>

#include <algorithm>
#include <exception>

using namespace TextBlockEngineParts;

namespace {

// What the clipboard holds of a block copied from the edited one.
std::string ClipboardBytes(DTextBlock& copied)
{
    TextClipboardBlock clip(copied);
    const QByteArray bytes = WriteProjectClipboardData(clip);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace

// ---- Clipboard ----

std::unique_ptr<DTextBlock> TextBlockEngine::CopySelectionToBlock()
{
    return CopySelectionBy(&DTextBlock::CopyRange);
}

std::unique_ptr<DTextBlock> TextBlockEngine::CopySelectionBy(
    std::unique_ptr<DTextBlock> (DTextBlock::*copyRange)(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t))
{
    if (!m_block || !m_selectionShown)
        return nullptr;
    TxCell start, end;
    GetSelection(start, end);
    const CommandChange change(*this);
    const CopyModeGuard shared(m_project ? m_project->GetLangTool() : nullptr);
    return (m_block->*copyRange)(start.row, start.col, end.row, end.col);
}

bool TextBlockEngine::Copy()
{
    std::unique_ptr<DTextBlock> copy = CopySelectionToBlock();
    if (!copy)
        return false;
    try {
        return View().PutClipboardObjects(ClipboardBytes(*copy));
    } catch (const std::exception& error) {
        ShowErrorBox(error.what(), {});
        return false;
    }
}

bool TextBlockEngine::ClipboardHoldsSelection(const std::string& held)
{
    // A look only: the paste that follows deletes the selection from the layout the user sees.
    std::unique_ptr<DTextBlock> copy = CopySelectionBy(&DTextBlock::CopyRangeAsIs);
    try {
        return copy && ClipboardBytes(*copy) == held;
    } catch (const std::exception&) {
        return false;
    }
}

bool TextBlockEngine::Cut()
{
    RepaintAll();
    if (!Copy())
        return false;
    const CommandChange change(*this);
    DeleteAtCaret();
    RepaintAll();
    return true;
}

bool TextBlockEngine::Paste()
{
    if (!m_block)
        return false;
    std::string bytes;
    if (!View().GetClipboardObjects(bytes))
        return false;
    // Pasted over the very cells it was copied from, in every language, the clipboard changes
    // nothing: the caret goes where the paste would start.
    if (m_selectionShown && ClipboardHoldsSelection(bytes)) {
        TxCell start, end;
        GetSelectionTaken(start, end);
        ClearSelection();
        MoveCaret(int(start.row), int(start.col), false);
        RepaintAll();
        return true;
    }
    // One change for the whole paste: an entry the clipboard's texts got that no text pasted took
    // goes when it ends, also when the clipboard cannot be read.
    const CommandChange change(*this);
    TextClipboardBlock source;
    bool read = false;
    try {
        read = ReadProjectClipboardData(QByteArray(bytes.data(), qsizetype(bytes.size())), source);
    } catch (const std::exception&) {
        read = false;
    }
    if (!read) {
        ShowMessage(LoadResString(kStringClipboardUnreadable), {}, MessageIcon::Stop);
        return false;
    }
    source.PurgeUnsupported(true);
    InsertBlock(source);
    RepaintAll();
    UpdateVScrollBar();
    return true;
}

bool TextBlockEngine::PasteBlock(DTextBlock& source)
{
    const CommandChange change(*this);
    return InsertBlock(source);
}

bool TextBlockEngine::InsertBlock(DTextBlock& source)
{
    if (!m_block || DynamicLimitReached(source.CountDynamicObjects()))
        return false;
    std::uint32_t bare = 0;
    if (const auto* adapter = dynamic_cast<const TOTextBlock*>(DTextBlock::GetTextBlockRules()))
        bare = adapter->GetBlockMemorySize(nullptr);
    else
        bare = DTextBlock().GetSize();
    const std::uint32_t size = source.GetSize();
    if (!ConfirmBlockGrowth(size > bare ? size - bare : 0))
        return false;
    if (m_selectionShown)
        DeleteSelection();
    TxCell cell = Cell(m_caretRow, m_caretCol);
    const TxCell pasteCell = cell;
    // The objects pasted take the source's entries.
    const CopyModeGuard shared(m_project ? m_project->GetLangTool() : nullptr);
    if (m_block->PasteBlock(cell, source))
        MarkTextModified(nullptr);
    MoveCaret(int(pasteCell.row), int(pasteCell.col), false);
    m_block->WarnTooManyRows();
    return true;
}

bool TextBlockEngine::PasteText(std::u16string_view text, bool hashAllowed)
{
    if (!m_block)
        return false;
    text = text.substr(0, text.find(u'\0'));
    // Each letter as the terminal's 8-bit character, and as pasted for a 16-bit language.
    std::string converted;
    std::u16string letters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t letter = text[i];
        if (letter == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        char c = Utf16ToOem(std::u16string_view(&letter, 1))[0];
        if ((c == '#' && !hashAllowed) || !DTextBlock::IsAllowedChar(c))
            c = '?', letter = u'?';
        converted += c;
        letters += letter;
    }
    if (converted.empty())
        return false;
    // The text is measured in an empty block of the same width before anything changes.
    constexpr std::size_t kChunk = 199;
    const auto insertRun = [&](DTextBlock& into, TxCell& cell, std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; at += kChunk) {
            const std::size_t count = std::min(kChunk, to - at);
            if (!into.InsertString(cell, std::string_view(converted).substr(at, count),
                                   std::u16string_view(letters).substr(at, count)))
                return false;
        }
        return true;
    };
    const auto insert = [&](DTextBlock& into, TxCell cell) {
        if (!DTextBlock::IsUnicodeProject() || into.GetBlockWidth() > 0)
            return insertRun(into, cell, 0, converted.size());
        // Fixed text of a Unicode project keeps to one row: in rows of free length each line end
        // pasted moves what follows down a row, as Enter does, and each line after it starts a row.
        const auto lineEnds = std::count(converted.begin(), converted.end(), kLineEnd);
        if (lineEnds > 0)
            into.ShiftObjects(cell.row, cell.col, int(lineEnds), 0);
        std::size_t from = 0;
        for (std::size_t end = converted.find(kLineEnd); end != std::string::npos;
             end = converted.find(kLineEnd, from)) {
            if (!insertRun(into, cell, from, end))
                return false;
            cell = {cell.row + 1, 0};
            from = end + 1;
        }
        return insertRun(into, cell, from, converted.size());
    };
    const CommandChange change(*this);
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    {
        const ScopedTextMeasure outside;
        DTextBlock measure;
        measure.SetBlockWidth(m_block->GetBlockWidth());
        before = measure.GetSize();
        insert(measure, TxCell{});
        after = measure.GetSize();
    }
    if (!ConfirmBlockGrowth(after > before ? after - before : 0))
        return false;
    if (m_selectionShown)
        DeleteSelection();
    const TxCell cell = Cell(m_caretRow, m_caretCol);
    const bool inserted = insert(*m_block, cell);
    MarkTextModified(nullptr);
    MoveCaret(int(cell.row), int(cell.col), false);
    RepaintAll();
    UpdateVScrollBar();
    return inserted;
}

