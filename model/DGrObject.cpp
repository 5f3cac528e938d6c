/*
 * Gives the graphic objects their common behaviour: position fields, fitting to the display,
 * handles, adaptation to another terminal, series copies and listing lines. Geometry goes through
 * virtual getters and setters, so a kind that restricts its size or paints beyond its rectangle
 * still passes through the same steps. SetRect is the centre of it: SetCorners, and through it
 * DragHandle and PlaceInSeries, as well as PurgeUnsupported, lead there unless a kind overrides
 * them. Since a kind may not take what it is given, several methods read the geometry back after
 * setting it. Fields are reached through enumerators by level, from the most derived class down to
 * the base.
 */
#include "model/DGrObject.h"

#include "core/Archive.h"
#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/DIOValue.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeTable.h"
#include "core/PrintContext.h"
#include "core/StringTable.h"
#include "model/DGraphicBlock.h"
#include "model/ProjectContents.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned kIdsBlock = 14400;

// The values also index the texts in PrintFrameLineById, so the two must keep the same order.
enum FrameValue : std::uint32_t { kFrameNone = 0, kFrameRaised = 1, kFrameInset = 2 };

} // namespace

// The creator is null, unlike that of a concrete kind such as DGrLine: this class serves only as a
// base.
const RuntimeClass DGrObject::kRuntimeClass = {"DGrObject", 0, &DBlockObject::kRuntimeClass, nullptr};

DGrObject::DGrObject(std::int32_t x, std::int32_t y)
{
    m_x.SetValue(x);
    m_y.SetValue(y);
}

DGrObject::~DGrObject() = default;

// The table of this class's own fields. Serialize, Assign and IsEquivalent all use it, so a field
// added here takes part in all three, and the archive layout depends on its order.
bool DGrObject::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& graphic = static_cast<DGrObject&>(object);
    DDataField* const fields[] = {&graphic.m_x, &graphic.m_y};
    return ref.SelectWhole(fields, index);
}

// Level 0 is this class's table and each higher level is one step closer to the root; a derived
// class shifts the levels by one. Callers count up from 0 until they get null.
FieldEnumerator DGrObject::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    return level == 0 ? &EnumFields : DBlockObject::GetFieldEnumerator(level - 1);
}

void DGrObject::Serialize(Archive& archive)
{
    // The base part comes first, for reading and writing alike; swapping the two calls would
    // change the archive layout.
    DBlockObject::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

// Copies the base part, the position and the editor, but no fields of derived classes, because it
// uses this class's own table instead of the virtual enumerator.
void DGrObject::Assign(const DGrObject& other)
{
    DBlockObject::CopyFrom(other);
    FieldRef mine;
    FieldRef theirs;
    for (int i = 0; GetFieldRef(*this, &EnumFields, i, mine) && GetFieldRef(other, &EnumFields, i, theirs); ++i)
        mine.field->CopyFrom(*theirs.field);
    // The editor is not in the field table, so the loop above does not carry it over.
    m_editor = other.m_editor;
}

bool DGrObject::IsEquivalent(const DBase& other) const
{
    if (!DBlockObject::IsEquivalent(other))
        return ReportIfFailed(false, {});
    return CompareFields(other, &EnumFields);
}

// Without a terminal or a display the size is 1 by 1, not 0, so that width - 1 and height - 1
// still form a valid rectangle.
void DGrObject::GetDisplaySize(std::int32_t& width, std::int32_t& height)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    width = display ? display->GetPixelWidth() : 1;
    height = display ? display->GetPixelHeight() : 1;
}

// Edges are inclusive: x 10 and right 19 give width 10. The edge is computed anew from the getters
// because a kind may keep another width than the one asked for; the caller gets the edge that
// really resulted.
std::int32_t DGrObject::SetRight(std::int32_t right)
{
    SetWidth(GrClamp(std::int64_t(right) - GetX() + 1));
    return GrClamp(std::int64_t(GetX()) + GetWidth() - 1);
}

// Works like SetRight, for rows: y 5 and bottom 5 give height 1.
std::int32_t DGrObject::SetBottom(std::int32_t bottom)
{
    SetHeight(GrClamp(std::int64_t(bottom) - GetY() + 1));
    return GrClamp(std::int64_t(GetY()) + GetHeight() - 1);
}

// Takes over position and size, limits the size to the display, shrinks further while the painted
// area is too large, and finally shifts the object back inside. Sizes come before shifts because
// the shifts rely on the final painted area.
void DGrObject::SetRect(const GrRect& rect)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetDisplaySize(width, height);
    SetX(rect.Left());
    SetY(rect.Top());
    SetWidth(rect.Width());
    SetHeight(rect.Height());
    if (GetWidth() > width)
        SetWidth(width);
    if (GetHeight() > height)
        SetHeight(height);

    // Shrink by 2 pixels while the painted area is too wide; stop when shrinking changes nothing.
    GrRect bounds;
    // The painted area can exceed the stored size. If it is 4 wider on a display of 320, width 320
    // paints 324, 318 paints 322 and 316 paints 320, which fits. Starting previous at -1 keeps the
    // first pass from looking like a standstill.
    for (std::int32_t previous = -1;;) {
        bounds = GetBoundingRect();
        if (GetWidth() < 2 || bounds.Width() <= width || bounds.Width() == previous)
            break;
        previous = bounds.Width();
        SetWidth(GetWidth() - 2);
    }
    // The bounds from the last pass above are still current, as that loop leaves right after
    // measuring. Here they need measuring again only after a height change.
    for (std::int32_t previous = -1;;) {
        if (GetHeight() < 2 || bounds.Height() <= height || bounds.Height() == previous)
            break;
        previous = bounds.Height();
        SetHeight(GetHeight() - 2);
        bounds = GetBoundingRect();
    }

    // An area from 310 to 329 on a display 320 wide moves to x 300. Once the area fits, it cannot
    // stick out on both sides, so the same bounds serve the checks for both edges.
    if (bounds.Right() >= width)
        SetX(GrClamp(std::int64_t(width) - bounds.Width()));
    if (bounds.Left() < 0)
        SetX(GrClamp(std::int64_t(GetX()) - bounds.Left()));
    if (bounds.Bottom() >= height)
        SetY(GrClamp(std::int64_t(height) - bounds.Height()));
    if (bounds.Top() < 0)
        SetY(GrClamp(std::int64_t(GetY()) - bounds.Top()));
}

// The two points may come in any order; they are normalised before use. A kind whose direction
// matters, such as a line, has to override this.
void DGrObject::SetCorners(const GrPoint& topLeft, const GrPoint& bottomRight)
{
    GrRect rect(topLeft, bottomRight);
    rect.Normalize();
    SetRect(rect);
}

void DGrObject::GetCorners(GrPoint& topLeft, GrPoint& bottomRight) const
{
    const GrRect rect = GetRect();
    topLeft = rect.TopLeft();
    bottomRight = rect.BottomRight();
}

// Tests the painted area, not the stored rectangle, so an object that reaches in only with its
// thickness counts as well.
bool DGrObject::IntersectsRect(const GrRect& rect) const
{
    GrRect bounds = GetBoundingRect();
    return bounds.Intersect(rect);
}

bool DGrObject::IntersectsRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const
{
    return IntersectsRect(GrRect(left, top, right, bottom));
}

// The whole painted area including its edges is sensitive; a kind with a narrower shape overrides
// this, as the line does.
bool DGrObject::HitTest(const GrPoint& point) const
{
    const GrRect bounds = GetBoundingRect();
    return point.x >= bounds.Left() && point.x <= bounds.Right() && point.y >= bounds.Top() &&
           point.y <= bounds.Bottom();
}

// Looks at the stored rectangle and not at the painted area. The edges belong to the rectangle,
// which is why callers pass width - 1 and height - 1 for the display.
bool DGrObject::IsInsideRect(const GrRect& rect) const
{
    auto inside = [&](std::int32_t x, std::int32_t y) {
        return x >= rect.Left() && x <= rect.Right() && y >= rect.Top() && y <= rect.Bottom();
    };
    const std::int32_t x = GetX();
    const std::int32_t y = GetY();
    const std::int32_t right = GetRight();
    const std::int32_t bottom = GetBottom();
    return inside(x, y) && inside(x, bottom) && inside(right, y) && inside(right, bottom);
}

bool DGrObject::GetHandle(int index, int& kind, GrPoint& point) const
{
    const std::int32_t x = GetX();
    const std::int32_t y = GetY();
    const std::int32_t right = GetRight();
    const std::int32_t bottom = GetBottom();
    // Added in 64 bits, since two large coordinates could overflow 32. The half is cut off: x 10
    // and right 19 give 14.
    const auto midX = std::int32_t((std::int64_t(x) + right) / 2);
    const auto midY = std::int32_t((std::int64_t(y) + bottom) / 2);
    struct Handle
    {
        int kind;
        std::int32_t x;
        std::int32_t y;
    };
    const Handle handles[] = {
        {kHandleTopLeft, x, y},           {kHandleTop, midX, y},          {kHandleTopRight, right, y},
        {kHandleLeft, x, midY},           {kHandleRight, right, midY},    {kHandleBottomLeft, x, bottom},
        {kHandleBottom, midX, bottom},    {kHandleBottomRight, right, bottom},
    };
    // Lets a caller count the index up until false comes back; kind and point are then left
    // unchanged. The returned kind, not the index, is what DragHandle expects.
    if (index < 0 || index >= int(std::size(handles)))
        return false;
    kind = handles[index].kind;
    point.Set(handles[index].x, handles[index].y);
    return true;
}

// Builds the wanted corners from the dragged point, sets them, and then compares them with what
// the object took. An unknown kind returns false before anything is changed.
bool DGrObject::DragHandle(int kind, GrPoint p)
{
    GrPoint tl;
    GrPoint br;
    GetCorners(tl, br);
    // A dragged edge stays at least one pixel from the opposite one.
    auto xBelowBr = [&] { if (p.x >= br.x) p.x = GrClamp(std::int64_t(br.x) - 1); };
    // These helpers change p itself, so they must run before p is copied into a corner. With the
    // right edge at 40, dragging the left edge to 50 gives 39.
    auto xAboveTl = [&] { if (p.x <= tl.x) p.x = GrClamp(std::int64_t(tl.x) + 1); };
    auto yBelowBr = [&] { if (p.y >= br.y) p.y = GrClamp(std::int64_t(br.y) - 1); };
    auto yAboveTl = [&] { if (p.y <= tl.y) p.y = GrClamp(std::int64_t(tl.y) + 1); };
    GrPoint newTl = tl;
    GrPoint newBr = br;
    switch (kind) {
    // Line ends take the point as it is, without the one-pixel rule, because they may pass each
    // other.
    case kHandleLineStart: newTl = p; break;
    case kHandleLineEnd: newBr = p; break;
    case kHandleTop: yBelowBr(); newTl.y = p.y; break;
    case kHandleBottom: yAboveTl(); newBr.y = p.y; break;
    case kHandleRight: xAboveTl(); newBr.x = p.x; break;
    case kHandleLeft: xBelowBr(); newTl.x = p.x; break;
    case kHandleTopLeft: xBelowBr(); yBelowBr(); newTl = p; break;
    // A handle between the two stored corners takes one coordinate of each: the right edge from
    // the lower corner, the top edge from the upper one.
    case kHandleTopRight: xAboveTl(); yBelowBr(); newBr.x = p.x; newTl.y = p.y; break;
    case kHandleBottomLeft: xBelowBr(); yAboveTl(); newTl.x = p.x; newBr.y = p.y; break;
    case kHandleBottomRight: xAboveTl(); yAboveTl(); newBr = p; break;
    default: return false;
    }
    SetCorners(newTl, newBr);

    GrPoint tl2;
    GrPoint br2;
    // Read back because SetCorners may have limited, shrunk or shifted the object.
    GetCorners(tl2, br2);
    const GrRect requested(newTl, newBr);
    const GrRect taken(tl2, br2);
    // Either everything was taken, or only the position differs, which the fit to the display can
    // cause. In both cases no edge needs correcting.
    if ((tl2 == newTl && br2 == newBr) || (taken.Width() == requested.Width() && taken.Height() == requested.Height()))
        return true;
    // The kind kept its own size: the edge opposite the dragged one stays where it was asked to be.
    if (kind == kHandleLeft || kind == kHandleTopLeft || kind == kHandleBottomLeft)
        SetX(GrClamp(std::int64_t(newBr.x) - GetWidth() + 1));
    // With the bottom asked for at 100 and an actual height of 16, y becomes 85, so the bottom
    // stays at 100 instead of moving with the drag.
    if (kind == kHandleTop || kind == kHandleTopLeft || kind == kHandleTopRight)
        SetY(GrClamp(std::int64_t(newBr.y) - GetHeight() + 1));
    // The corrected position went past the display check, so the object is sent through SetCorners
    // once more.
    GetCorners(tl2, br2);
    SetCorners(tl2, br2);
    return true;
}

// Climbs the owners and takes the nearest graphic block; null when the object lies in none. The
// cast relies on the type number alone.
DGraphicBlock* DGrObject::GetGraphicBlock() const
{
    for (DBase* owner = GetParent(); owner; owner = owner->GetParent())
        if (owner->GetType() == kTypeGraphicBlock)
            return static_cast<DGraphicBlock*>(owner);
    return nullptr;
}

bool DGrObject::IsOrdinaryBlockMember() const
{
    const DGraphicBlock* block = GetGraphicBlock();
    // False for an object without a block, and for one in the block whose number the terminal
    // reserves here.
    return block && int(block->GetNumber()) != Terminal::GetBlockNo992();
}

// Gives, for example, the block word, "5: ", the type name and ", [10,20]". An object without a
// block shows -1 as the number; the 64-bit type lets both cases share one expression.
std::string DGrObject::GetTypeDisplayName() const
{
    const DGraphicBlock* block = GetGraphicBlock();
    std::string type;
    TypeDisplayName(GetType(), type);
    return LoadResString(kIdsBlock) + " " + std::to_string(block ? std::int64_t(block->GetNumber()) : -1) + ": " +
           type + ", [" + std::to_string(GetX()) + "," + std::to_string(GetY()) + "]";
}

// Orders by rows, then by columns, then by type: (50,10) comes before (0,20). Values are compared
// and not subtracted, so extreme coordinates cannot overflow. 0 means that these three agree, not
// that it is the same object.
int DGrObject::CompareByPosition(const DGrObject& other) const
{
    auto order = [](auto a, auto b) { return a < b ? -1 : a > b ? 1 : 0; };
    if (const int byY = order(GetY(), other.GetY()))
        return byY;
    if (const int byX = order(GetX(), other.GetX()))
        return byX;
    return order(GetType(), other.GetType());
}

// With apply false nothing in this method changes the object; the result only tells whether an
// apply run would have something to do. With apply true the frames are corrected first, then
// colours, then position and size.
bool DGrObject::PurgeUnsupported(bool apply)
{
    bool result = DBlockObject::PurgeUnsupported(apply);
    if (result && !apply)
        return true;

    // The virtual enumerator is walked over all levels, so frame fields of derived kinds are
    // covered without any code of their own.
    FieldRef ref;
    for (int level = 0; FieldEnumerator enumerator = GetFieldEnumerator(level); ++level)
        for (int index = 0; GetFieldRef(*this, enumerator, index, ref); ++index) {
            if (!ref.field->IsKindOf(kKindFrame))
                continue;
            auto& frame = static_cast<DEnumerated&>(*ref.field);
            // A frame the model does not offer becomes "none". One that it offers with a value it
            // refuses becomes raised, or inset if raised is refused too.
            if (!frame.IsAvailable()) {
                if (frame.GetValue() != kFrameNone) {
                    if (apply)
                        frame.SetValue(kFrameNone);
                    result = true;
                }
            } else if (!frame.IsValid()) {
                if (apply && frame.SetValue(kFrameRaised) && !frame.IsValid())
                    frame.SetValue(kFrameInset);
                result = true;
            }
        }
    // Objects made for a two-colour model take their kind's default colours on a colour model.
    const Terminal* previous = GetPreviousTerminal();
    const Terminal* current = GetCurrentTerminal();
    const TDisplay* before = previous ? previous->GetDisplay() : nullptr;
    const TDisplay* now = current ? current->GetDisplay() : nullptr;
    DFColor colour;
    // Applies only when the step is from exactly two colours to more, and only to a kind that
    // answers at least one of the two colours.
    const bool takesDefaultColours = before && now && before->GetColorCount() == 2 && now->GetColorCount() > 2 &&
                                     (GetFgColor(colour) || GetBgColor(colour));
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetDisplaySize(width, height);
    const bool outside = !IsInsideRect(GrRect(0, 0, width - 1, height - 1));
    // Everything below changes the object, so a trial run must end here.
    if (!apply)
        return result || takesDefaultColours || outside;
    if (takesDefaultColours) {
        result = true;
        // A new object of the same kind supplies the defaults. Each colour is taken over only
        // where the kind has it.
        if (const std::unique_ptr<DBase> fresh = CreateNew()) {
            const auto& defaults = static_cast<const DGrObject&>(*fresh);
            if (defaults.GetBgColor(colour))
                SetBgColor(colour);
            if (defaults.GetFgColor(colour))
                SetFgColor(colour);
        }
    }

    if (outside) {
        result = true;
        // Compared as unsigned numbers: a negative position counts as past the display's edge.
        std::int32_t x = GetX();
        std::int32_t y = GetY();
        std::int32_t w = GetWidth();
        std::int32_t h = GetHeight();
        // On a display 320 wide, width 400 becomes 319. An x of 100 then reaches 419, past the
        // edge, and becomes 1, so the object covers 1 to 319.
        if (std::uint32_t(w) > std::uint32_t(width))
            w = width - 1;
        if (std::uint32_t(h) > std::uint32_t(height))
            h = height - 1;
        if (std::uint32_t(x) + std::uint32_t(w) > std::uint32_t(width))
            x = width - w;
        if (std::uint32_t(y) + std::uint32_t(h) > std::uint32_t(height))
            y = height - h;
        // SetRect receives inclusive edges, hence the - 1, and additionally fits the painted area,
        // which the numbers above do not consider.
        SetRect(GrRect(x, y, GrClamp(std::int64_t(x) + w - 1), GrClamp(std::int64_t(y) + h - 1)));
    }

    // Each kind recomputes what depends on the terminal while the stored position stays.
    const std::int32_t x = GetX();
    const std::int32_t y = GetY();
    const std::int32_t right = GetRight();
    const std::int32_t bottom = GetBottom();
    SetRect(GrRect(x, y, right, bottom));
    // SetRect may have moved or shrunk the object, so the values saved before are put back. The
    // position must come first, because SetRight and SetBottom compute the size from it.
    SetX(x);
    SetY(y);
    SetRight(right);
    SetBottom(bottom);
    return result;
}

// The point is ignored: by default an action anywhere on the object opens its properties.
bool DGrObject::ActionAt(const GrPoint&)
{
    return EditProperties(0);
}

// Does nothing when the object has no adapter or one that is not a TGrKindAdapter; PaintByAdapter
// follows the same rule.
void DGrObject::InitByAdapter()
{
    if (auto* adapter = dynamic_cast<TGrKindAdapter*>(GetAdapter()))
        adapter->InitNewObject(*this);
}

void DGrObject::PaintByAdapter()
{
    if (auto* adapter = dynamic_cast<TGrKindAdapter*>(GetAdapter()))
        adapter->Paint(*this);
}

// Both flags are cleared before anything else, so they hold a defined value even when null is
// returned. The first object decides, through its virtual ContinueSeries, how the series goes on.
std::unique_ptr<DGrObject> DGrObject::CreateSeriesNext(const DGrObject* a, const DGrObject* b, bool& ioEmptied,
                                                       bool& positionAdjusted)
{
    ioEmptied = false;
    positionAdjusted = false;
    return a && b ? a->ContinueSeries(*b, ioEmptied, positionAdjusted) : nullptr;
}

std::unique_ptr<DGrObject> DGrObject::MakeSeriesCopy(const DGrObject& b) const
{
    // Asks the project whether it may grow by this object's size; a refusal gives null. Without a
    // project the question is skipped.
    if (const ProjectContents* project = GetProjectContents(); project && !project->ConfirmGrowth(GetSize()))
        return nullptr;
    std::unique_ptr<DBase> made = CreateNew();
    auto* next = dynamic_cast<DGrObject*>(made.get());
    if (!next)
        return nullptr;
    // Ownership passes on only after the cast has succeeded; until then the first pointer still
    // deletes the object on return.
    made.release();
    std::unique_ptr<DGrObject> result(next);
    // The new object has this object's kind but takes its contents from b, the last one in the
    // series.
    result->CopyFrom(b);
    return result;
}

void DGrObject::PlaceInSeries(DGrObject& next, const DGrObject& b, std::int32_t margin, bool& positionAdjusted) const
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetDisplaySize(width, height);
    // In 64 bits: positions and sizes from a file may lie anywhere in the 32-bit range.
    auto step = [&](std::int64_t from, std::int64_t to, std::int64_t limit, std::int64_t size) {
        // Repeats the step from this object to b: positions 10 and 30 give 50. With a limit of
        // 320, size 40 and no margin, results above 280 are set to 280 and reported as adjusted.
        std::int64_t value = 2 * to - from;
        if (value < 0) {
            value = 0;
            positionAdjusted = true;
        } else if (value > limit - std::llabs(size) - margin) {
            value = limit - std::llabs(size) - margin;
            positionAdjusted = true;
        }
        return GrClamp(value);
    };
    next.SetX(step(GetX(), b.GetX(), width, next.GetWidth()));
    next.SetY(step(GetY(), b.GetY(), height, next.GetHeight()));
    GrPoint tl;
    GrPoint br;
    // Setting the corners it already has sends the new object through its kind's own fit to the
    // display.
    next.GetCorners(tl, br);
    next.SetCorners(tl, br);
}

// Copies b, moves the copy one step on and continues its controller addresses. Null comes back
// when no copy could be made.
std::unique_ptr<DGrObject> DGrObject::ContinueSeries(const DGrObject& b, bool& ioEmptied,
                                                     bool& positionAdjusted) const
{
    std::unique_ptr<DGrObject> result = MakeSeriesCopy(b);
    // With two different kinds there is no step to continue, so the copy is returned without being
    // moved and with its addresses unchanged.
    if (!result || GetType() != b.GetType())
        return result;
    PlaceInSeries(*result, b, 0, positionAdjusted);

    // Each address that changes from this object to b continues the step, where the driver can tell
    // and take it; an address it cannot continue is left empty rather than repeated.
    FieldRef refA;
    FieldRef refB;
    FieldRef refNext;
    for (int level = 0; FieldEnumerator enumerator = GetFieldEnumerator(level); ++level) {
        // Fields are paired by level and index, which is meaningful only while all three objects
        // use the same table at that level.
        if (enumerator != b.GetFieldEnumerator(level) || enumerator != result->GetFieldEnumerator(level))
            break;
        for (int i = 0; GetFieldRef(*this, enumerator, i, refA) && GetFieldRef(b, enumerator, i, refB) &&
                        GetFieldRef(*result, enumerator, i, refNext);
             ++i) {
            const auto* ioA = dynamic_cast<const DIOValue*>(refA.field);
            const auto* ioB = dynamic_cast<const DIOValue*>(refB.field);
            auto* ioNext = dynamic_cast<DIOValue*>(refNext.field);
            // Only addresses set in both objects form a step; otherwise the copy keeps what it
            // took from b.
            if (!ioA || !ioB || !ioNext || ioA->IsEmpty() || ioB->IsEmpty())
                continue;
            const bool sameController = ioA->GetController() == ioB->GetController();
            // The same address in both objects is a constant of the series and stays as copied.
            if (sameController && ioA->GetAddress() == ioB->GetAddress())
                continue;
            // The distance carries no direction; the comparison below supplies the sign. Different
            // controllers have no common step, so they get 0, which leads to the empty address.
            const std::uint32_t distance = sameController ? ioB->GetDistance(*ioA) : 0;
            DIOValue stepped = ioB->Offset(*ioB > *ioA ? std::int32_t(distance) : -std::int32_t(distance));
            stepped.SetController(ioA->GetController(true));
            // Accepted only if there is a step, the address really moved on from b, and the result
            // is valid. Failing any of these, the address is emptied and the caller told through
            // ioEmptied.
            if (distance != 0 && stepped.GetAddress() != ioB->GetAddress() && stepped.IsValid()) {
                ioNext->Assign(stepped);
            } else {
                ioNext->Assign(DIOValue());
                ioEmptied = true;
            }
        }
    }
    return result;
}

namespace {

std::string UpperText(std::string_view text)
{
    std::string upper(text);
    // The cast to unsigned char is required, because std::toupper is undefined for negative
    // values, which char can hold for letters outside ASCII.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

bool DGrObject::PrintTitleLineById(PrintContext& context, unsigned titleId) const
{
    const std::string title = UpperText(LoadResString(titleId) + "  [" + std::to_string(std::uint32_t(GetX())) + "," +
                                        std::to_string(std::uint32_t(GetY())) + "]");
    // The title line is skipped when the rule could not be printed, and false then reaches the
    // caller.
    return context.PrintRule(false) && context.PrintLabelValueLine(title, "", PrintContext::kOneLine);
}

bool DGrObject::PrintListingLineById(PrintContext& context, unsigned nameId, std::string_view text1,
                                     std::string_view text2, std::string_view text3) const
{
    // Converts the texts and hands over to the wide version, so both give the same columns.
    return PrintListingLineById(context, nameId, AnsiToUtf16(text1), AnsiToUtf16(text2), AnsiToUtf16(text3));
}

bool DGrObject::PrintListingLineById(PrintContext& context, unsigned nameId, std::u16string_view text1,
                                     std::u16string_view text2, std::u16string_view text3) const
{
    char position[32];
    // Position 5, 120 becomes "[  5, 120]": a width of at least three with a blank in place of a
    // plus sign. Two numbers of eleven characters still fit into the 32 bytes.
    std::snprintf(position, sizeof position, "\t[% 3d,% 3d]\t", int(GetX()), int(GetY()));
    std::u16string line = AnsiToUtf16(UpperText(LoadResString(nameId)) + position);
    // An empty text still gets its tab, so later texts stay in their columns. Only the name is put
    // in upper case, not these texts.
    line.append(text1).append(u"\t").append(text2).append(u"\t").append(text3);
    return context.PrintWideText(line, PrintContext::kWrap);
}

bool DGrObject::PrintColumnsLine(PrintContext& context, std::string_view text1, std::string_view text2,
                                 std::string_view text3, std::string_view text4)
{
    const std::string line = "   " + std::string(text1) + "\t" + std::string(text2) + "\t" + std::string(text3) +
                             "\t" + std::string(text4);
    return context.PrintText(line, PrintContext::kWrap);
}

// Adds just the indent; the text must already contain the tabs between its columns.
bool DGrObject::PrintColumnsLine(PrintContext& context, std::u16string_view text)
{
    return context.PrintWideText(u"   " + std::u16string(text), PrintContext::kWrap);
}

bool DGrObject::PrintFrameLineById(PrintContext& context, unsigned labelId, const DEnumerated& frame)
{
    // Leaving out the line of a frame the model does not offer counts as success; false would look
    // like a failed print.
    if (!frame.IsAvailable())
        return true;
    static constexpr const char* kFrames[] = {"None", "Raised", "Inset"};
    const std::uint32_t value = frame.GetValue();
    std::string line = "\t";
    line.append(LoadResString(labelId)).append("\t: ");
    // A stored value outside the table prints the label alone instead of reading past the texts.
    if (value < std::size(kFrames))
        line.append(kFrames[value]);
    return context.PrintText(line, PrintContext::kWrap);
}
