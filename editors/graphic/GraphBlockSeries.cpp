/*
 * Continues pairs of selected objects into a series, each new object being made from the two
 * before it. CreateSeries asks the host for kind, direction and count, then PairSeriesObjects
 * splits the selection into two rows or columns and matches partners across them.
 * CreateSeriesObjects runs only when no object is left over, so a refused selection stays
 * unchanged. It first gives the pairs a common spacing, then adds the new objects to the block and
 * selects old and new ones together. Kind 0 splits by Y and kind 1 by X, and pairing and placing
 * must agree on this.
 */
#include "editors/graphic/GraphBlockEditor.h"

#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "model/DGraphicBlock.h"
#include "model/DGrStaticText.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <limits>
#include <string>

namespace {

enum : unsigned {
    kStringObjectNotPaired = 21221,
    kStringNoPairs = 21222,
    kStringObjectsInvalid = 21223,
    kStringPositionsAdjusted = 21225,
    kStringEmptyIOAndAdjusted = 21226,
    kStringCreateSeries = 32900,
    kStringEmptyIO = 32901,
    kStringSeriesEnded = 32902,
};

void SeriesMessage(unsigned id)
{
    ShowMessage(LoadResString(id), LoadResString(kStringCreateSeries), MessageIcon::None);
}

// The split coordinate divides the two rows (y) or columns (x); the order coordinate runs along them.
std::int32_t Split(const DGrObject& o, int kind)
{
    return kind == 0 ? o.GetY() : o.GetX();
}

std::int32_t OrderStart(const DGrObject& o, int kind)
{
    return kind == 0 ? o.GetX() : o.GetY();
}

std::int32_t OrderEnd(const DGrObject& o, int kind)
{
    return kind == 0 ? o.GetRight() : o.GetBottom();
}

// Partners have the same type and overlap along the row, and touching edges are enough: 10 to 50
// matches 50 to 90, but not 51 to 90. Static texts must also agree in their text.
bool IsPartner(const DGrObject& a, const DGrObject& b, int kind)
{
    if (a.GetType() != b.GetType())
        return false;
    const std::int32_t as = OrderStart(a, kind), ae = OrderEnd(a, kind);
    const std::int32_t bs = OrderStart(b, kind), be = OrderEnd(b, kind);
    if (!((bs <= as && as <= be) || (as <= bs && bs <= ae)))
        return false;
    if (a.GetType() != kTypeGrStaticText)
        return true;
    // Both end in a number, or neither does, and the texts before it are the same.
    const DGrStaticText::SeriesText splitA = static_cast<const DGrStaticText&>(a).SplitSeriesText();
    const DGrStaticText::SeriesText splitB = static_cast<const DGrStaticText&>(b).SplitSeriesText();
    return splitA.hasNumber == splitB.hasNumber && splitA.prefix == splitB.prefix;
}

// Whether a further step of the series can be made: not when both texts end in a number and the
// next one would leave 32 bits.
bool SeriesCanGoOn(const DGrObject& previous, const DGrObject& current)
{
    if (previous.GetType() != kTypeGrStaticText || current.GetType() != kTypeGrStaticText)
        return true;
    const DGrStaticText::SeriesText a = static_cast<const DGrStaticText&>(previous).SplitSeriesText();
    const DGrStaticText::SeriesText b = static_cast<const DGrStaticText&>(current).SplitSeriesText();
    if (!a.hasNumber || !b.hasNumber)
        return true;
    // A text can end in a number and still give no value, and then no next number can be worked
    // out.
    if (!a.number || !b.number)
        return false;
    // The step between the last two numbers is repeated: 3 and 5 give 2 * 5 - 3 = 7. In 64 bits
    // the check itself cannot overflow: 2000000000 and 2147483647 give 2294967294, which is over
    // the limit and ends the series.
    const std::int64_t next = 2 * std::int64_t(*b.number) - *a.number;
    return next >= std::numeric_limits<std::int32_t>::min() && next <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

void GraphBlockEditor::CreateSeries()
{
    SeriesRequest request;
    if (!m_host || !m_host->AskSeries(request))
        return;
    std::vector<DGrObject*> pairs, leftovers;
    if (!PairSeriesObjects(request.kind, pairs, leftovers))
        SeriesMessage(kStringNoPairs);
    else if (!leftovers.empty())
        SeriesMessage(kStringObjectNotPaired);
    else
        CreateSeriesObjects(request.kind, request.direction, request.count, pairs);
}

// Returns whether at least one pair was found. The pairs lie flat in the vector as first, second,
// first, second, which CreateSeriesObjects expects. Alarm banners count in the average but land in
// neither list.
bool GraphBlockEditor::PairSeriesObjects(int kind, std::vector<DGrObject*>& pairs,
                                         std::vector<DGrObject*>& leftovers) const
{
    pairs.clear();
    leftovers.clear();
    if (m_selection.empty())
        return false;
    std::int64_t total = 0;
    for (const DGrObject* object : m_selection)
        total += Split(*object, kind);
    // The average is the dividing line: Y values 100, 100, 200 and 200 give 150. If all are equal,
    // none is below the average, the first row stays empty and no pair is found. The signed cast
    // of the size keeps the division right for negative totals.
    const auto average = std::int32_t(total / std::int64_t(m_selection.size()));

    std::vector<DGrObject*> first, second;
    for (DGrObject* object : m_selection) {
        if (object->GetType() == kTypeGrAlarmBanner)
            continue;
        std::vector<DGrObject*>& row = Split(*object, kind) < average ? first : second;
        // Keeps the row sorted by its start while inserting. Objects with the same start stay in
        // selection order.
        const auto before = std::find_if(row.begin(), row.end(), [&](const DGrObject* o) {
            return OrderStart(*o, kind) > OrderStart(*object, kind);
        });
        row.insert(before, object);
    }
    for (auto a = first.begin(); a != first.end();) {
        // The first match in row order is taken and both objects leave their rows, so no object
        // can be in two pairs.
        const auto b = std::find_if(second.begin(), second.end(), [&](const DGrObject* o) { return IsPartner(**a, *o, kind); });
        if (b == second.end()) {
            ++a;
            continue;
        }
        pairs.push_back(*a);
        pairs.push_back(*b);
        second.erase(b);
        a = first.erase(a);
    }
    leftovers = first;
    leftovers.insert(leftovers.end(), second.begin(), second.end());
    return !pairs.empty();
}

void GraphBlockEditor::CreateSeriesObjects(int kind, int direction, std::uint32_t count,
                                           const std::vector<DGrObject*>& pairs)
{
    if (!m_block)
        return;
    // The undo record must be taken before the pairs are moved, and the old selection area read
    // before then too, so that it can be redrawn at the end.
    PushUndo();
    GrRect oldArea;
    const bool hadSelection = GetSelectionRect(oldArea);
    std::deque<DGrObject*> result(pairs.begin(), pairs.end());

    // In 64 bits: positions from a file may lie anywhere in the 32-bit range.
    std::int64_t distance = 0;
    // The widest gap is used for every pair, so that all have the same spacing: pairs at 100/140
    // and 100/160 both get 60, and the first pair's second object moves to 160.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        distance = std::max<std::int64_t>(
            distance, std::llabs(std::int64_t(Split(*pairs[i + 1], kind)) - Split(*pairs[i], kind)));

    bool emptyIO = false, adjusted = false, ended = false;
    for (std::size_t i = 0; i + 1 < pairs.size() && !ended; i += 2) {
        DGrObject* a = pairs[i];
        DGrObject* b = pairs[i + 1];
        if (kind == 1) {
            // The second object is also lined up with the first along the row. This happens even
            // with a count of 0.
            b->SetY(a->GetY());
            b->SetX(GrClamp(a->GetX() + distance));
        } else {
            b->SetX(a->GetX());
            b->SetY(GrClamp(a->GetY() + distance));
        }
        GrPoint p1, p2;
        b->GetCorners(p1, p2);
        b->SetCorners(p1, p2);
        MarkModified(b);

        // Direction 0 goes on from the second object away from the first, any other value from the
        // first away from the second. After each step the two references move along by one object.
        const DGrObject* previous = direction == 0 ? a : b;
        const DGrObject* current = direction == 0 ? b : a;
        for (std::uint32_t step = 0; step < count; ++step) {
            if (!SeriesCanGoOn(*previous, *current)) {
                // Ends the remaining pairs as well. Objects already made stay in the block.
                ended = true;
                break;
            }
            bool stepEmptyIO = false, stepAdjusted = false;
            std::unique_ptr<DGrObject> next = DGrObject::CreateSeriesNext(previous, current, stepEmptyIO, stepAdjusted);
            // The memory question of this step was answered No: only this step is skipped, and the
            // next one tries the same place again.
            if (!next)
                continue;
            emptyIO = emptyIO || stepEmptyIO;
            adjusted = adjusted || stepAdjusted;
            // The block takes the unique_ptr below, so the plain pointer is kept for the steps
            // after that.
            DGrObject* made = next.get();
            made->GetCorners(p1, p2);
            made->SetCorners(p1, p2);
            if (!m_block->AddHead(std::move(next)))
                break;
            previous = current;
            current = made;
            MarkModified(made);
            NotifyBlockChanged();
            // New objects go to the front, as they do in the block, so the latest one is selected
            // first.
            result.push_front(made);
            NotifyObject(made, kHintCreated);
        }
    }

    ClearSelection();
    bool allValid = true;
    for (DGrObject* object : result) {
        Select(object);
        allValid = object->IsValid() && allValid;
    }
    if (hadSelection)
        InvalidateTerminalRect(oldArea);
    if (GrRect newArea; GetSelectionRect(newArea))
        InvalidateTerminalRect(newArea);

    // This message can be followed by one of those below. Of those at most one appears, and
    // invalid objects outrank the notes on empty IO and adjusted positions.
    if (ended)
        SeriesMessage(kStringSeriesEnded);
    if (!allValid)
        SeriesMessage(kStringObjectsInvalid);
    else if (emptyIO && adjusted)
        SeriesMessage(kStringEmptyIOAndAdjusted);
    else if (emptyIO)
        SeriesMessage(kStringEmptyIO);
    else if (adjusted)
        SeriesMessage(kStringPositionsAdjusted);
}
