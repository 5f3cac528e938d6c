/*
 * Compares, checks, purges, hit-tests and prints the graphic objects of one screen. Comparison,
 * counting, recasing and the printed listing run over the flat list from AppendChildrenTo; hit
 * tests, the dissolving of groups and font refitting walk the direct children, because there a
 * group matters as a whole. PurgeUnsupported runs in a fixed order: objects are converted or
 * removed, then empty groups go, and only then are dynamic groups dissolved and the children
 * reordered. Printing may take several passes, so the picture is kept in the print context between
 * them.
 */
#include "model/DGraphicBlock.h"

#include "core/ChildWalks.h"
#include "core/DFFont.h"
#include "core/NumberFormat.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "model/DGrGroup.h"
#include "model/DGrStaticText.h"
#include "model/DGrSymbolKinds.h"
#include "model/ListingPictures.h"
#include "model/ProjectContents.h"
#include "model/TBlockRules.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

constexpr unsigned kIdsTooLarge = 17420;
constexpr unsigned kIdsBlockPrefix = 28300;
constexpr unsigned kIdsDifferentObjectCount = 28301;
constexpr unsigned kIdsMovedOrMissing = 28302;

// Reads only the top left corner, so callers pass the point as GrRect(point, point); the rectangle
// parameter gives the signature FindDownwards expects.
bool HitsPoint(const DGrObject& object, const GrRect& area)
{
    return object.HitTest(area.TopLeft());
}

bool Overlaps(const DGrObject& object, const GrRect& area)
{
    return object.IntersectsRect(area);
}

bool LiesInside(const DGrObject& object, const GrRect& area)
{
    return object.IsInsideRect(area);
}

// Whether the model change takes away groups of dynamic objects.
bool LosesDynamicGroups()
{
    const Terminal* previous = GetPreviousTerminal();
    const Terminal* current = GetCurrentTerminal();
    return previous && current && previous->IsOption231() && !current->IsOption231();
}

} // namespace

const RuntimeClass DGraphicBlock::kRuntimeClass = {"DGraphicBlock", 0, &DBlock::kRuntimeClass,
                                                    [] { return std::unique_ptr<DBase>(new DGraphicBlock); }};

const TGraphicBlockRules* DGraphicBlock::GetGraphicBlockRules()
{
    return TGraphicBlockRules::Of(FindCurrentAdapter(kTypeGraphicBlock), CurrentModelHasKind(kTypeGraphicBlock));
}

bool DGraphicBlock::IsSupportedByTerminal() const
{
    return CurrentModelHasKind(kTypeGraphicBlock);
}

// Adds to the list without clearing it; the objects stay owned by the block or its groups. A block
// with text A, group (B, C) and trend D gives A, B, C, D.
void DGraphicBlock::AppendChildrenTo(std::vector<DGrObject*>& list) const
{
    for (const auto& child : Children()) {
        if (child->GetType() == kTypeSymbol)
            continue;
        auto* object = static_cast<DGrObject*>(child.get());
        if (object->IsGroup())
            static_cast<const DGrGroup*>(object)->CollectObjects(list);
        else
            list.push_back(object);
    }
}

// Outside verify mode the first difference settles the answer. In verify mode the comparison goes
// on so that further differences are reported, but another class or unequal object counts end it
// at once.
bool DGraphicBlock::IsEquivalent(const DBase& other) const
{
    const bool verify = GetVerifyMode();
    bool result = DBlock::IsEquivalent(other);
    const auto* block = dynamic_cast<const DGraphicBlock*>(&other);
    if (!block || (!result && !verify))
        return false;
    std::vector<DGrObject*> mine;
    std::vector<DGrObject*> theirs;
    AppendChildrenTo(mine);
    block->AppendChildrenTo(theirs);
    const std::string prefix = FormatNumbers(LoadResFormat(kIdsBlockPrefix), {GetNumber()});
    if (mine.size() != theirs.size())
        return ReportIfFailed(false, prefix + LoadResString(kIdsDifferentObjectCount));
    for (const DGrObject* object : theirs) {
        if (!result && !verify)
            break;
        // Position and type select the candidates, not the place in the list: two texts at (10,
        // 20) in opposite order in the two blocks both find their partner, since each is tried
        // against both.
        std::vector<const DGrObject*> candidates;
        for (const DGrObject* candidate : mine)
            if (candidate->GetX() == object->GetX() && candidate->GetY() == object->GetY() &&
                candidate->GetType() == object->GetType())
                candidates.push_back(candidate);
        if (candidates.empty()) {
            if (verify)
                ReportIfFailed(false, prefix + LoadResString(object->GetKindNameId()) + " " +
                                          LoadResString(kIdsMovedOrMissing));
            result = false;
            continue;
        }
        bool found = false;
        {
            // A failed try means little while another candidate may still match, so the tries are
            // silent. The inner braces end the silence before the repeat below.
            const ScopedVerifyMode quiet(false);
            for (const DGrObject* candidate : candidates)
                if ((found = candidate->IsEquivalent(*object)))
                    break;
        }
        if (!found) {
            // Once more with the caller's switch, so that the differences are reported.
            candidates.front()->IsEquivalent(*object);
            result = false;
        }
    }
    return result;
}

bool DGraphicBlock::ReadText(TextFormFile& file)
{
    const bool result = DBlock::ReadText(file);
    // Gathered first, because deleting inside the loop would change the list being walked. Only
    // direct children are looked at, so a text inside a group stays. The answer remains the
    // reader's.
    std::vector<const DBase*> empty;
    for (const auto& child : Children())
        if (child->GetType() == kTypeGrStaticText && static_cast<const DGrStaticText&>(*child).GetCharCount() == 0)
            empty.push_back(child.get());
    for (const DBase* text : empty) {
        Position position = Find(text);
        DeleteAt(position);
    }
    return result;
}

bool DGraphicBlock::Verify(std::uint32_t context)
{
    const TGraphicBlockRules* rules = GetGraphicBlockRules();
    if (!rules)
        return false;
    int badField = 0;
    bool result = ReportCheckResult(GetValidationText(rules->ValidateGraphicBlock(*this, badField)));
    if (!IsProjectTestActive())
        return result;
    // Records a failure without leaving the method, so a block that is too large and also has too
    // many dynamic objects gets both messages.
    const auto fail = [&](const std::string& message) {
        SetPendingMessage(message);
        ReportCheckResult(false);
        result = false;
    };
    if (GetSize() > rules->GetMaxBlockSize())
        fail(LoadResString(kIdsTooLarge));
    std::vector<DGrObject*> objects;
    AppendChildrenTo(objects);
    const auto dynamic = std::count_if(objects.begin(), objects.end(), [](const DGrObject* o) { return !o->IsStatic(); });
    if (const std::string message = TooManyObjectsMessage(std::size_t(dynamic)); !message.empty())
        fail(message);
    // The base check stands on the left so that it runs even when an earlier check has failed.
    return DBlock::Verify(context) && result;
}

void DGraphicBlock::RecaseBuiltInSymbolNames(const Terminal& terminal)
{
    const TDisplay* display = terminal.GetDisplay();
    // With 16 colours a text "Pump" that matches a built-in symbol becomes "PUMP"; with two
    // colours, or without a display, it becomes "pump".
    const bool upper = display && display->GetColorCount() > 2;
    std::vector<DGrObject*> objects;
    AppendChildrenTo(objects);
    for (DGrObject* object : objects) {
        if (object->GetType() != kTypeGrStaticSymbol)
            continue;
        DFSymbol& name = static_cast<DGrStaticSymbol&>(*object).m_symbol;
        const std::string text = name.GetString();
        for (int i = 0; const BuiltInSymbol* symbol = terminal.GetBuiltInSymbol(i); ++i)
            if (EqualsNoCase(symbol->name, text, CodePage::Oem)) {
                ReformatFieldText(name, upper ? OemToUpper(text) : OemToLower(text));
                break;
            }
    }
}

// With apply false only the base purge is asked, and the loss of dynamic groups is added whether
// or not this block has such groups. With apply true the steps add their own answers, except the
// recasing, which is not counted.
bool DGraphicBlock::PurgeUnsupported(bool apply)
{
    bool result = false;
    const Terminal* terminal = GetCurrentTerminal();
    if (apply && GetGraphicBlockRules())
        result = ClearUnofferedOptions();
    // Key boxes and touch keys the model lacks may become each other before the block purge
    // removes what the model does not support.
    if (apply && terminal) {
        const bool touchKeys = terminal->HasTouchKeys();
        const bool keyBoxes = CurrentModelHasKind(kTypeGrKeyBox);
        std::vector<DGrObject*> objects;
        AppendChildrenTo(objects);
        for (DGrObject* object : objects) {
            const std::uint32_t type = object->GetType();
            // A key box is tried only where the model has touch keys, a touch key only where it
            // has key boxes. The list is a snapshot, so a replacement does not upset the loop, but
            // the old object must not be used after the call.
            if (((type == kTypeGrKeyBox && touchKeys) || (type == kTypeGrTouchKey && keyBoxes)) &&
                !object->IsSupportedByTerminal())
                result = object->PurgeUnsupported(true) || result;  // the object may replace itself
        }
        RecaseBuiltInSymbolNames(*terminal);
    }
    result = DBlock::PurgeUnsupported(apply) || result;
    if (!apply)
        return result || LosesDynamicGroups();

    std::vector<const DBase*> emptyGroups;
    for (const auto& child : Children())
        if (child->GetType() == kTypeGrGroup && static_cast<const DGrGroup&>(*child).CountObjects() == 0)
            emptyGroups.push_back(child.get());
    for (const DBase* group : emptyGroups) {
        Position position = Find(group);
        DeleteAt(position);
        result = true;
    }
    if (LosesDynamicGroups()) {
        result = DissolveDynamicGroups() || result;
        // Must follow the dissolving: only then are the former group members children of the block
        // that can be moved by themselves.
        result = PutDynamicObjectsFirst() || result;
    }
    return result;
}

// Each group that is not static gives its members to the block in its place, in their order; a
// member group is visited in turn.
bool DGraphicBlock::DissolveDynamicGroups()
{
    // From A, G(x, y), B the loop makes A, x, y, B: each member goes in behind the one before it,
    // starting behind G, and G is deleted last.
    bool dissolved = false;
    Position position;
    for (DBase* child = GetFirst(position); child;) {
        auto* group = child->GetType() == kTypeGrGroup ? static_cast<DGrGroup*>(child) : nullptr;
        if (!group || group->IsStatic()) {
            child = GetNext(position);
            continue;
        }
        AdjustChildrenSize(-int(group->GetSize()));
        Position last = position;
        for (std::unique_ptr<DGrObject>& member : group->RemoveAllMembers(true)) {
            std::unique_ptr<DBase> moved = std::move(member);
            const DBase* placed = moved.get();
            InsertAfter(last, moved);
            last = Find(placed);
        }
        // Taken before the group is deleted. It is the position of the first member moved out, so
        // that a member group is examined in turn, or of the next child if the group had no
        // members.
        Position next = position;
        GetNext(next);
        DeleteAt(position);
        position = next;
        child = GetAt(position);
        dissolved = true;
    }
    return dissolved;
}

// Dynamic objects, static texts and groups with static text go before the other static objects,
// in the reverse of their order.
bool DGraphicBlock::PutDynamicObjectsFirst()
{
    // Each object found goes to the head, which reverses the order: from S1, D1, T, S2, D2, with D
    // dynamic, T a static text and S other static objects, comes D2, T, D1, S1, S2. The answer
    // tells whether any object qualified, not whether the order differs.
    std::vector<const DBase*> moving;
    for (const auto& child : Children()) {
        if (child->GetType() == kTypeSymbol)
            continue;
        const auto& object = static_cast<const DGrObject&>(*child);
        if (!object.IsStatic() || object.GetType() == kTypeGrStaticText ||
            (object.IsGroup() && static_cast<const DGrGroup&>(object).HasStaticText()))
            moving.push_back(&object);
    }
    for (const DBase* object : moving) {
        Position position = Find(object);
        AddHead(DetachAt(position));
    }
    return !moving.empty();
}

// A null position starts at the last child, the topmost object; any other starts just below the
// child it names. A find leaves the position at that object; a failed search resets it to null,
// which ends the Next forms.
DGrObject* DGraphicBlock::FindDownwards(Position& position, bool skipGrouped,
                                       bool (*match)(const DGrObject&, const GrRect&), const GrRect& area)
{
    for (DBase* child = position ? GetPrev(position) : GetLast(position); child; child = GetPrev(position)) {
        if (child->GetType() == kTypeSymbol)
            continue;
        auto* object = static_cast<DGrObject*>(child);
        if ((!skipGrouped || !object->GetGroup()) && match(*object, area))
            return object;
    }
    position = Position();
    return nullptr;
}

DGrObject* DGraphicBlock::FindObjectAt(const GrPoint& point, Position& position, bool skipGrouped)
{
    position = Position();
    return FindDownwards(position, skipGrouped, &HitsPoint, GrRect(point, point));
}

DGrObject* DGraphicBlock::FindNextObjectAt(const GrPoint& point, Position& position, bool skipGrouped)
{
    // Null means the search is over. Handed on to FindDownwards it would start again at the top,
    // and a caller looping until null would begin anew.
    return position ? FindDownwards(position, skipGrouped, &HitsPoint, GrRect(point, point)) : nullptr;
}

DGrObject* DGraphicBlock::FindObjectInRect(const GrRect& rect, Position& position, bool skipGrouped)
{
    position = Position();
    return FindDownwards(position, skipGrouped, &Overlaps, rect);
}

DGrObject* DGraphicBlock::FindNextObjectInRect(const GrRect& rect, Position& position, bool skipGrouped)
{
    return position ? FindDownwards(position, skipGrouped, &Overlaps, rect) : nullptr;
}

DGrObject* DGraphicBlock::FindObjectInsideRect(const GrRect& rect, Position& position, bool skipGrouped)
{
    position = Position();
    return FindDownwards(position, skipGrouped, &LiesInside, rect);
}

DGrObject* DGraphicBlock::FindNextObjectInsideRect(const GrRect& rect, Position& position, bool skipGrouped)
{
    return position ? FindDownwards(position, skipGrouped, &LiesInside, rect) : nullptr;
}

bool DGraphicBlock::RecomputeSizes()
{
    // The flat list reaches the members of groups, but the groups themselves are not asked to
    // recompute.
    std::vector<DGrObject*> objects;
    AppendChildrenTo(objects);
    for (DGrObject* object : objects)
        object->RecomputeSize();
    return true;
}

namespace {

// A group is taken apart, its members are refitted outside it, nested groups by recursion, and put
// back in the same order. The layout is recorded last, when the members have their new sizes.
void RefitFont(DGrObject& object)
{
    if (object.IsGroup()) {
        auto& group = static_cast<DGrGroup&>(object);
        std::vector<std::unique_ptr<DGrObject>> members = group.RemoveAllMembers(true);
        for (std::unique_ptr<DGrObject>& member : members) {
            RefitFont(*member);
            group.AddObject(std::move(member));
        }
        group.RecordLayout();
        return;
    }
    DFFont font;
    // Read before SetFont, which may mark the object. The mark is cleared only if it was not there
    // before, so an object already modified keeps it.
    const bool wasModified = object.IsModified();
    if (object.GetFont(font) && object.SetFont(font) && !wasModified)
        object.SetModified(false);
}

} // namespace

void DGraphicBlock::RefitFonts()
{
    // Walks the children, not the flat list, which leaves out the groups themselves: their new
    // layout would not be recorded.
    for (const auto& child : Children())
        if (child->GetType() != kTypeSymbol)
            RefitFont(static_cast<DGrObject&>(*child));
}

void DGraphicBlock::AdjustLanguageTexts()
{
    RefitFonts();
    RecomputeSizes();
}

int DGraphicBlock::CountTrends() const
{
    std::vector<DGrObject*> objects;
    AppendChildrenTo(objects);
    return int(std::count_if(objects.begin(), objects.end(),
                             [](const DGrObject* object) { return object->GetType() == kTypeGrTrend; }));
}

int DGraphicBlock::CountTrendsIn(const DContainer& blocks)
{
    int count = 0;
    // Children that are not graphic blocks fail the cast and add nothing.
    for (const auto& child : blocks.Children())
        if (const auto* graphic = dynamic_cast<const DGraphicBlock*>(child.get()))
            count += graphic->CountTrends();
    return count;
}

bool DGraphicBlock::IsOrdinaryBlockMember() const
{
    const int number = int(GetNumber());
    return number != Terminal::GetBlockNo992() && number != Terminal::GetBlockNo990();
}

bool DGraphicBlock::IsOrdinaryBlock() const
{
    return int(GetNumber()) != Terminal::GetBlockNo992();
}

bool DGraphicBlock::AcceptsChildType(std::uint32_t type) const
{
    // Stricter than HoldsChildType: a symbol is held but not accepted, and other kinds need the
    // current model's support, which a group does not.
    return type == kTypeGrGroup || (type != kTypeSymbol && HoldsChildType(type) && CurrentModelHasKind(type));
}

// The ranges rest on the numeric order of the type constants: a new constant inside a range is
// held without a change here, one outside needs its own test.
bool DGraphicBlock::HoldsChildType(std::uint32_t type) const
{
    // A copied block carries the library symbols its objects show until it is pasted.
    return type == kTypeGrGroup || type == kTypeSymbol || (type >= kTypeGrAlarmBanner && type <= kTypeGrDigText) || type == kTypeGrEllipse ||
           type == kTypeGrJump || (type >= kTypeGrKeyBox && type <= kTypeGrTCPIPCmdPrompt) || type == kTypeGrLibText;
}

bool DGraphicBlock::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DGraphicBlock::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DGraphicBlock::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    if (!DBlock::PrintBody(context, pageData, selection) || !context.PrintRule(false) || !context.PrintRule(false))
        return false;
    if (context.CanPrintPictures() && !PrintScreenPicture(context, selection))
        return false;
    if (!context.PrintRule(false))
        return false;
    std::vector<DGrObject*> objects;
    AppendChildrenTo(objects);
    // Stable, so that objects that compare as equal keep their drawing order in the listing.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const DGrObject* a, const DGrObject* b) { return a->CompareByPosition(*b) < 0; });
    PrintTabStops stops{23, 12, 20, 15, 35, 9, 12, 1, 1, 1, 5};
    ScopedTabStops installed(context, stops);
    if (selection.compact != 0 &&
        (!context.PrintColumnHeadings("TYPE\tCOORD\tSIGNAL\tNAME\tPARAMETERS", PrintContext::kWrap) ||
         !context.PrintRule(false)))
        return false;
    // The objects' records follow the keys' and the key field's.
    return ChildWalks::PrintAll(std::vector<DBase*>(objects.begin(), objects.end()), context, *pageData.GetChild(2),
                                selection);
}

PackedDib DGraphicBlock::RenderPicture()
{
    return GetListingPictures().RenderBlock(*this);
}

namespace {

constexpr std::int32_t kRulerIndentChars = 10;

} // namespace

bool DGraphicBlock::PrintScreenPicture(PrintContext& context, const PrintSelection& selection)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // Having no display to show is no failure: true lets the listing go on without a picture.
    if (!display || display->GetPixelWidth() <= 0 || display->GetPixelHeight() <= 0)
        return true;
    // Made by the first pass and kept for the others, also when it cannot be made: such a block takes
    // no room in any pass.
    PackedDib made;
    const PackedDib* kept = context.FindPicture(*this);
    if (!kept) {
        made = RenderPicture();
        kept = &context.KeepPicture(*this, made);
    }
    const PackedDib& picture = *kept;
    if (picture.empty())
        return true;
    if (selection.drawTerminal == 0) {
        // The ruler's labels stand left of the picture: it begins at a tab stop, not at the margin.
        PrintTabStops stops{kRulerIndentChars};
        ScopedTabStops installed(context, stops);
        return PrintDibPicture(context, true, picture);
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    double scale = 1.0;
    ProjectContents* project = GetProjectContents();
    if (!project || !project->PrintTerminalFront(context, x, y, scale)) {
        // No front to draw: the screen alone at the position, at its size or what of it fits.
        const std::int32_t width = display->GetPixelWidth();
        const std::int32_t height = display->GetPixelHeight();
        // Shrinks but never enlarges: if FitScale gives 0.5, a 320 by 240 display is drawn 160 by
        // 120; if it gives 2.0, the scale stays 1.0.
        scale = std::min(1.0, FitScale(context.GetCursor().Width(), context.GetFollowingPageRect().Height(), width, height));
        if (scale <= 0.0)
            return context.ShouldContinue();
        const auto drawnHeight = std::int32_t(scale * height);
        // The break comes before the cursor is read, so that x and y belong to the page that takes
        // the picture; Advance then moves the cursor past it.
        if (!context.Fits(drawnHeight))
            context.NewPage();
        x = context.GetCursor().left;
        y = context.GetCursor().top;
        context.Advance(drawnHeight);
    }
    // Only the target page is drawn, and only with a device context. Other passes have still
    // advanced the cursor above, which keeps their page breaks the same.
    if (context.GetDC() && context.GetPage() == context.GetTargetPage() && scale > 0.0)
        context.GetDevice().DrawDib(
            {x, y, x + std::int32_t(scale * display->GetPixelWidth()), y + std::int32_t(scale * display->GetPixelHeight())},
            picture);
    return context.ShouldContinue();
}
