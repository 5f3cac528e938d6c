// Copying a range of a text block into a block of its own, and pasting a block into a text block.
#include "model/DTextBlock.h"

#include "model/DTextBlockParts.h"
#include "model/DTxStaticText.h"
#include "model/StaticTextEdit.h"
#include "model/TextBlockTyping.h"

#include <algorithm>

using namespace DTextBlockParts;

std::unique_ptr<DTextBlock> DTextBlock::CopyRange(std::uint32_t row1, std::uint32_t col1, std::uint32_t row2,
                                                  std::uint32_t col2)
{
    std::unique_ptr<DTextBlock> block = CopyRangeAsIs(row1, col1, row2, col2);
    if (block)
        NormalizeAt(0, 0);
    return block;
}

std::unique_ptr<DTextBlock> DTextBlock::CopyRangeAsIs(std::uint32_t row1, std::uint32_t col1, std::uint32_t row2,
                                                      std::uint32_t col2)
{
    const std::uint32_t width = GetBlockWidth();
    TxCell start = Normalized({row1, col1}, width);
    TxCell end = Normalized({row2, col2}, width);
    if (Children().empty()) {
        start = end = {};
    } else {
        const TxCell last = static_cast<const DTxObject&>(*Children().back()).GetEnd();
        end = std::min(end, last);
        if (width == 0) {
            if (end.row < last.row && end.col > GetRowLength(end.row))
                end = {end.row + 1, 0};
            if (start.row < last.row && start.col > GetRowLength(start.row))
                start = {start.row + 1, 0};
        }
    }
    auto block = std::make_unique<DTextBlock>();
    block->SetModified(true);
    block->CopyBlock(*this);
    block->StoreWidth(width);

    DTxObject* object = FindAtOrAfter(start.row, start.col);
    if (object && !object->IsStaticString() && object->Covers(start.row, start.col) && !object->IsAt(start.row, start.col))
        start = object->GetCell();
    Position position = m_listPosition;
    for (; object && object->GetCell() < end; object = static_cast<DTxObject*>(GetNext(position))) {
        std::unique_ptr<DBase> copy = object->CreateNew();
        if (!copy)
            return nullptr;
        copy->CopyFrom(*object);
        auto& copied = static_cast<DTxObject&>(*copy);
        if (DTxStaticString* string = AsString(object)) {
            if (m_typing)
                EditOf(*string);  // its text as typed in, also in a 16-bit language
            const std::string text = string->GetTextString();
            std::size_t from = 0;
            std::size_t to = text.size();
            if (string->GetCell() < start)
                string->PositionToIndex(start.row, start.col, from);
            if (string->GetEnd() > end)
                string->PositionToIndex(end.row, end.col, to);
            // The string takes the cells of its longest language, so the range may reach past the
            // shown text: a range holding all of it copies the whole text, one past its end holds
            // only blanks of it and copies nothing.
            const bool whole = from == 0 && to >= text.size();
            from = std::min(from, text.size());
            to = std::min(std::max(from, to), text.size());
            if (!whole && from == to)
                continue;
            TxCell cell = string->GetCell();
            string->IndexToPosition(from, cell.row, cell.col);
            auto& part = static_cast<DTxStaticString&>(copied);
            if (!m_typing) {
                part.SetTextUnlinked(text.substr(from, to - from));
            } else if (!whole) {
                // A part is a text of its own, in every language the part typed in; it enters the
                // library where it is pasted.
                part.SetEdit(m_typing->NewTyped(EditOf(*string).EditedText().substr(from, to - from)));
            }
            copied.SetCell(cell);
        } else if (!object->IsStaticText() && object->GetEnd() > end) {
            end = object->GetEnd();
        }
        if (auto* text = dynamic_cast<DTxStaticText*>(&copied); text && m_typing) {
            // A copy holds every language's letters as they are now, and no entry: the end of the
            // typing drops the entries that laying this block out anew leaves to no text here. It
            // shows its own letters, not the whole text's it was cut from: the block read back from
            // the clipboard is laid out by them before the letters carried land.
            if (!text->GetEdit())
                text->SetEdit(std::make_unique<StaticTextEdit>(EditOf(*object)));
            const StaticTextEdit& edit = *text->GetEdit();
            text->GetUnlistedText()->AssignOwnTexts(
                edit.EditedOem(), StaticTextEdit::Convert(edit.EditedText(), IsUnicodeLanguageCurrent(), true));
            text->RecalcSize();
        }
        if (!block->AddTail(std::move(copy)))
            return nullptr;
    }
    block->AddTail(std::make_unique<DTxEndOfBlock>(end.row, end.col));
    block->ShiftObjects(start.row, start.col, -int(start.row), -int(start.col));
    return block;
}

bool DTextBlock::PasteBlock(TxCell& cell, DTextBlock& source)
{
    const std::uint32_t width = GetBlockWidth();
    source.SetBlockWidth(width);
    if (source.Children().empty())
        return false;
    const auto& marker = static_cast<const DTxObject&>(*source.Children().back());
    if (!CanInsertAt(cell.row, cell.col, false) || !PrepareCell(cell.row, cell.col))
        return false;
    const std::uint32_t row = cell.row;
    const std::uint32_t col = cell.col;
    DTxObject* found = FindAtOrAfter(row, col);
    std::size_t index = 0;
    // A string the paste falls inside is cut there; the pasted texts bring every language's letters
    // to their cells, and the layout joins them to its parts again where they meet.
    if (DTxStaticString* string = AsString(found); string && string->Covers(row, col) && !string->IsAt(row, col) &&
                                                   string->PositionToIndex(row, col, index) && index > 0) {
        if (std::unique_ptr<DTxStaticString> tail = CutForObject(*string, index, cell)) {
            Position after = m_listPosition;
            GetNext(after);
            InsertChild(after, std::move(tail));
        }
    }
    const TxCell extent = marker.GetCell();
    const int cols = width > 0 || extent.row == 0 ? int(extent.col) : int(extent.col) - int(col);
    ShiftObjects(row, col, int(extent.row), cols);

    for (const auto& child : source.Children()) {
        const auto& object = static_cast<const DTxObject&>(*child);
        if (&object == &marker)
            break;
        // In rows of free length only the first row pasted starts at the paste column; every later
        // one starts a row of its own (after a line end, or, with 16-bit texts, with no line end).
        const TxCell target =
            width > 0 ? FromLinear(Linear(object.GetCell(), width) + Linear({row, col}, width), width)
                      : TxCell{object.GetRow() + row, object.GetCol() + (object.GetRow() == 0 ? col : 0)};
        std::unique_ptr<DBase> copy = object.CreateNew();
        if (!copy)
            return false;
        copy->CopyFrom(object);
        static_cast<DTxObject&>(*copy).SetCell(target);
        DTxObject* at = FindAtOrAfter(target.row, target.col);
        Position before = m_listPosition;
        if (at && at->GetCell() < target)
            GetNext(before);
        const DTxObject& added = static_cast<const DTxObject&>(*copy);
        if (InsertChild(before, std::move(copy)) && m_listener)
            m_listener->ObjectAdded(added);
    }
    AdjustAllText(1);
    KeepApart({row, col});
    if (width > 0)
        cell = FromLinear(Linear({row, col}, width) + Linear(extent, width), width);
    else
        cell = extent.row == 0 ? TxCell{row, col + extent.col} : TxCell{row + extent.row, extent.col};
    SetModified(true);
    return true;
}
