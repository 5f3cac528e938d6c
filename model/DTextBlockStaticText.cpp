// Fixed text kept as few static strings: pieces joined over short gaps and split at the limits.
#include "model/DTextBlock.h"

#include "core/StringTable.h"
#include "model/DTextBlockParts.h"
#include "model/DTxStaticText.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <utility>

using namespace DTextBlockParts;

namespace {

// String table id of the message AdjustAllText shows when a run could not be merged.
constexpr unsigned kIdsAdjustAllText = 9505;

// The text of a piece of fixed text.
std::string StaticTextOf(DTxObject& object)
{
    if (DTxStaticString* string = AsString(&object))
        return string->GetTextString();
    // Anything that is not a string is taken for a single character, so callers pass fixed text
    // only; CanMerge has checked that for both pieces before MergeRun asks.
    return std::string(1, static_cast<DTxStaticChar&>(object).GetChar());
}

} // namespace

// ---- static text normal form ----

std::int64_t DTextBlock::GetGap(const DTxObject& first, const DTxObject& next) const
{
    const std::uint32_t width = GetBlockWidth();
    const TxCell end = first.GetEnd();
    // Counts cells across row ends: at width 40, an end at row 0, column 38 and a next piece at
    // row 1, column 1 give 41 - 38 = 3. Overlapping pieces give a negative gap.
    if (width > 0)
        return Linear(next.GetCell(), width) - Linear(end, width);
    // Compares columns alone, so the result means something only if next stands on the row where
    // first ends; CanMerge tests that separately.
    return std::int64_t(next.GetCol()) - end.col;
}

// Pieces of fixed text join over a gap of few blanks, into a string no longer than the limit; in
// a block with rows of free length only on the row where the first piece ends.
bool DTextBlock::CanMerge(const DTxObject& first, const DTxObject& next) const
{
    if (!first.IsStaticText() || !next.IsStaticText())
        return false;
    const std::int64_t gap = GetGap(first, next);
    // The length of next is not counted, so a join may overshoot the limit and MergeRun cuts the
    // result again. A first piece already at the limit is refused, which keeps the two halves of
    // such a cut from being joined again.
    if (gap < 0 || gap > std::int64_t(s_limits.gap) || first.GetLength() + gap >= s_limits.longest)
        return false;
    // In rows of free length a Unicode block joins only text within one row: a line end stays a
    // piece of its own, since a string's line ends would not end the row at column 0.
    const bool oneRow =
        first.GetRow() == next.GetRow() && (GetBlockWidth() > 0 || next.GetEndRow() == next.GetRow());
    if (IsUnicodeProject() && !oneRow)
        return false;
    return GetBlockWidth() > 0 || first.GetEndRow() == next.GetRow();
}

// Puts one character object in place of each non-blank letter of the run's strings; blanks survive
// only as gaps between cells. Position is left on the first object that is not fixed text, or at
// the end.
void DTextBlock::BreakRun(Position& position)
{
    if (m_typing) {
        BreakTypedRun(position);
        return;
    }
    while (DTxObject* object = Tx(position)) {
        if (!object->IsStaticText())
            return;
        Position next = position;
        GetNext(next);
        if (DTxStaticString* string = AsString(object)) {
            const std::string text = string->GetTextString();
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] == ' ')
                    continue;
                TxCell cell = string->GetCell();
                string->IndexToPosition(i, cell.row, cell.col);
                InsertChild(position, std::make_unique<DTxStaticChar>(text[i], cell.row, cell.col));
            }
            RemoveChild(position);
        }
        position = next;
    }
}

// Applies one change at a time and looks at the same position again, moving on only when no rule
// applies. Position ends behind the run; false means a split or an insertion failed, with the run
// partly done.
bool DTextBlock::MergeRun(Position& position)
{
    const bool unicode = IsUnicodeProject();
    while (DTxObject* object = Tx(position)) {
        if (!object->IsStaticText())
            return true;
        Position next = position;
        DTxObject* following = static_cast<DTxObject*>(GetNext(next));
        DTxStaticString* string = AsString(object);
        if (!string) {
            if (following && CanMerge(*object, *following)) {
                const std::string text = StaticTextOf(*object) + std::string(std::size_t(GetGap(*object, *following)), ' ') +
                                         StaticTextOf(*following);
                const Position joined = InsertChild(position, std::make_unique<DTxStaticString>(text, object->GetRow(),
                                                                                               object->GetCol()));
                // Both pieces are still in the list here, so a failed insertion loses no text.
                if (!joined)
                    return false;
                RemoveChild(next);
                RemoveChild(position);
                position = joined;
                continue;
            }
            position = next;
            continue;
        }
        std::string text = string->GetTextString();
        const std::size_t lead = text.find_first_not_of(' ');
        // Also true for an empty text.
        if (lead == std::string::npos) {
            RemoveChild(position);
            position = next;
            continue;
        }
        const std::size_t trail = text.find_last_not_of(' ');
        if (lead > 0 || trail + 1 < text.size()) {
            // The new start is worked out before SetText, while the index still refers to the old
            // text. At column 5, "  AB " has lead 2 and trail 3 and becomes "AB" at column 7.
            TxCell cell = string->GetCell();
            string->IndexToPosition(lead, cell.row, cell.col);
            string->SetText(std::string_view(text).substr(lead, trail + 1 - lead));
            string->SetCell(cell);
            continue;
        }
        // With a gap limit of 2, "AB   CD" is split at index 5; the head's blanks are trimmed on
        // the next pass, and the gap of 3 then keeps the parts from joining. The trimming above
        // guarantees a letter after the run.
        if (const std::size_t run = text.find(std::string(s_limits.gap + 1, ' ')); run != std::string::npos) {
            std::unique_ptr<DTxStaticString> tail = string->SplitAt(text.find_first_not_of(' ', run));
            if (!tail || !InsertChild(next, std::move(tail)))
                return false;
            continue;
        }
        if (following && CanMerge(*string, *following)) {
            string->InsertText(text.size(), std::string(std::size_t(GetGap(*string, *following)), ' ') +
                                                StaticTextOf(*following), std::string::npos);
            RemoveChild(next);
            continue;
        }
        // Comes after the attempt to join, so a single letter becomes a character object only if
        // what follows cannot be added to it.
        if (!unicode && text.size() == 1) {
            const Position single =
                InsertChild(position, std::make_unique<DTxStaticChar>(text[0], string->GetRow(), string->GetCol()));
            if (!single)
                return false;
            RemoveChild(position);
            position = single;
            continue;
        }
        if (text.size() > s_limits.longest) {
            std::unique_ptr<DTxStaticString> tail = string->SplitAt(s_limits.longest);
            if (!tail || !InsertChild(next, std::move(tail)))
                return false;
            continue;
        }
        position = next;
    }
    return true;
}

// Mode 0 breaks the run up and any other mode merges it. Position is a copy, so the caller's own
// does not move.
bool DTextBlock::MergeStaticText(Position position, int mode)
{
    if (mode == 0) {
        BreakRun(position);
        return true;
    }
    return m_typing ? MergeTypedRun(position) : MergeRun(position);
}

void DTextBlock::NormalizeAt(std::uint32_t row, std::uint32_t col)
{
    // A text may now reach further in another language than the one edited: what follows it moves on.
    const KeptApart apart(*this, {row, col});
    const DTxObject* object = GetObjectAt(row, col);
    if (!object || !object->IsStaticText())
        return;
    // GetObjectAt has left m_listPosition on the object found, so it is read before another search
    // can move it.
    Position position = m_listPosition;
    Position previous = position;
    const DTxObject* before = static_cast<DTxObject*>(GetPrev(previous));
    // Starting one piece earlier lets the text at this cell join the one before it.
    MergeStaticText(before && before->IsStaticText() ? previous : position, 1);
}

bool DTextBlock::AdjustAllText(int mode)
{
    DBase* parent = GetParent();
    if (parent) {
        // The parent's total loses the old size here and gains the new one at the end: a block
        // going from 500 to 460 passes on -500, then +460. In between the block has no parent.
        parent->AdjustChildrenSize(-int(GetSize()));
        SetParent(nullptr);
    }
    bool merged = true;
    {
        const DTxStaticString::ScopedSizeRecalcOff recalc;
        // Laid out again, a text split at blanks keeps each language's letters (SplitTypedRun).
        struct Restore
        {
            bool& flag;
            // Puts back the earlier value, not false, so a call made while already laying out
            // leaves the flag set.
            bool old;
            ~Restore() { flag = old; }
        } const layingOut{m_layingOut, std::exchange(m_layingOut, true)};
        RemoveOverlaps();
        Position position;
        GetFirst(position);
        // Each call moves position past a whole run; a failed merge ends the loop and leaves later
        // runs as they are.
        while (merged && position) {
            if (Tx(position)->IsStaticText())
                merged = mode == 0 ? (BreakRun(position), true) : m_typing ? MergeTypedRun(position) : MergeRun(position);
            else
                GetNext(position);
        }
    }
    RecalcSize();
    // Done after a failed merge too, so the parent's total matches the block before the error is
    // shown.
    if (parent) {
        SetParent(parent);
        parent->AdjustChildrenSize(int(GetSize()));
    }
    if (!merged)
        ShowErrorBox(LoadResString(kIdsAdjustAllText), {});
    return merged;
}
