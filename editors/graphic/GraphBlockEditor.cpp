/*
 * Keeps the selection, drawing, undo steps and grid snapping of one graphic block that it points
 * at but does not own. Bind supplies the block, the drawing session and the host window.
 * m_selection holds plain pointers in the order of selection, so whatever replaces the block's
 * objects must drop them, as ForgetBlock and Undo do. Objects are drawn in a static and a dynamic
 * layer, while handles and the rubber band are computed in window pixels and merely invalidated
 * through the host. m_state links the parts: it decides which objects are drawn, where snapping
 * lands and whether a caret has to be destroyed.
 */
#include "editors/graphic/GraphBlockEditor.h"

#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "editors/BlockGrowthQuestion.h"
#include "editors/graphic/GridSettings.h"
#include "editors/graphic/UndoInfo.h"
#include "model/DGrGroup.h"
#include "model/DGrStaticText.h"
#include "model/DGraphicBlock.h"
#include "model/TBlockRules.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "raster/bitmap/DisplayColors.h"
#include "raster/canvas/Canvas.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/FrameworkHost.h"

#include <algorithm>
#include <optional>

namespace {

enum : unsigned {
    kStringMaximumBlockSize = 17310,
};

// The offsets in kPlaces are written for this size: 3 is the middle pixel of the square and 6 its
// last one, so a new size needs new offsets.
constexpr std::int32_t kHandleSize = 7;
// In window pixels. It is wider than the 6 pixels by which a handle square can overhang the zoomed
// pixel of its point.
constexpr std::int32_t kInvalidateMargin = 10;

// Gives 1 x 1 when there is no terminal or display, so callers never get a zero or negative size.
void DisplaySize(std::int32_t& width, std::int32_t& height)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    width = display ? std::max(display->GetPixelWidth(), 1) : 1;
    height = display ? std::max(display->GetPixelHeight(), 1) : 1;
}

// Each object of the block that belongs to no group and intersects the rectangle, from the back
// (the list's tail) to the front.
template <class Visit>
void ForEachIntersecting(DGraphicBlock& block, const GrRect& rect, Visit visit)
{
    DContainer::Position position;
    for (DGrObject* object = block.FindObjectInRect(rect, position); object;
         object = block.FindNextObjectInRect(rect, position))
        visit(*object);
}

} // namespace

GraphBlockEditor::GraphBlockEditor()
{
    // Until SetVisibleSize is called, the whole display counts as visible.
    DisplaySize(m_visibleWidth, m_visibleHeight);
}

// Defined here because m_undoList owns UndoInfo objects, which the header only declares; deleting
// them needs the full type.
GraphBlockEditor::~GraphBlockEditor()
{
    ClearSelection();
    ClearUndo();
}

void GraphBlockEditor::Bind(DGraphicBlock* block, DrawingSession* session, GraphEditorHost* host)
{
    // Binding the same block again keeps the selection and the undo steps. ForgetBlock has to run
    // before m_host changes, because it destroys the caret in the window that was showing it.
    if (block != m_block)
        ForgetBlock();
    m_block = block;
    m_drawingContext = session;
    m_host = host;
}

void GraphBlockEditor::ForgetBlock()
{
    ClearSelection();
    ClearUndo();
    m_lastSelected = m_currentObject = m_newObject = m_sheetObject = nullptr;
    // A click-created object that the block has not taken yet belongs to the editor and is deleted
    // here.
    m_pendingObject.reset();
    m_newObjectPending = m_newObjectInserted = false;
    m_buttonDown = m_moved = false;
    m_polyLineMode = m_polyLineSegment = false;
    m_rubberBandShown = false;
    // The state is the only sign that a caret exists, so it is tested before it becomes kIdle.
    if (m_state == kTyping && m_host)
        m_host->DestroyTextCaret();
    m_state = kIdle;
    DropSuspendedEntry();
}

void GraphBlockEditor::SetTool(int tool, std::uint32_t createType)
{
    // Typing ends while m_state still tells that text is being entered; the assignments below
    // overwrite that.
    EndTextEntry();
    m_tool = tool;
    m_createType = createType;
    m_state = kIdle;
    m_polyLineMode = m_polyLineSegment = false;
}

void GraphBlockEditor::StartPolyLine()
{
    // SetTool switches poly-line mode off, so the mode is set after it.
    SetTool(kToolObject, kTypeGrLine);
    m_polyLineSegment = false;
    m_polyLineMode = true;
}

// Selection.

void GraphBlockEditor::Select(DGrObject* object)
{
    // Null and objects already selected are ignored. Selecting an object twice therefore neither
    // moves it in the order nor makes it the last selected one.
    if (object && !IsSelected(object)) {
        m_selection.push_back(object);
        m_lastSelected = object;
    }
}

void GraphBlockEditor::Deselect(DGrObject* object)
{
    // m_lastSelected stays as it is and may then name an unselected object, which is why
    // SelectInsideRect checks it with IsSelected first.
    std::erase(m_selection, object);
}

bool GraphBlockEditor::IsSelected(const DGrObject* object) const
{
    return std::find(m_selection.begin(), m_selection.end(), object) != m_selection.end();
}

void GraphBlockEditor::ClearSelection()
{
    m_selection.clear();
}

void GraphBlockEditor::SelectAll()
{
    if (!m_block)
        return;
    // Members of a group are passed over, since the group object stands for them. Objects selected
    // before keep their place at the front of the list.
    for (const auto& child : m_block->Children())
        if (auto* object = dynamic_cast<DGrObject*>(child.get()); object && !object->GetGroup())
            Select(object);
    // Select has set this for each object it added; after selecting everything, no single object
    // counts as the last selected.
    m_lastSelected = nullptr;
}

bool GraphBlockEditor::SelectInsideRect(const GrRect& rect)
{
    if (!m_block)
        return false;
    // Adds to the selection without clearing it. The result tells whether the rectangle holds an
    // object at all, even if each one was selected already.
    bool found = false;
    DContainer::Position position;
    for (DGrObject* object = m_block->FindObjectInsideRect(rect, position); object;
         object = m_block->FindNextObjectInsideRect(rect, position)) {
        found = true;
        if (!IsSelected(object))
            m_selection.push_back(object);
    }
    // The last selected object goes back to the end of the list, where GetHandleMarks looks for
    // the one to fill. With A selected and B and C found, the list turns from A, B, C into B, C,
    // A.
    if (m_lastSelected && IsSelected(m_lastSelected)) {
        Deselect(m_lastSelected);
        m_selection.push_back(m_lastSelected);
    }
    return found;
}

bool GraphBlockEditor::ClickSelect(const GrPoint& point, bool toggle)
{
    if (!m_block)
        return false;
    // Repeated clicks step through objects lying on top of each other: the search goes on behind
    // the selected object under the point and, when nothing follows, starts again from the
    // beginning. With A and B under the point, clicks without toggle select A, B, A and so on.
    DGrObject* current = SelectedObjectAt(point);
    DGrObject* next = nullptr;
    DContainer::Position position;
    if (current) {
        position = m_block->Find(current);
        next = m_block->FindNextObjectAt(point, position);
    }
    if (!next)
        next = m_block->FindObjectAt(point, position);
    // Without toggle, a click on an empty place also clears the selection, although the result is
    // false.
    if (!toggle)
        ClearSelection();
    if (!next)
        return false;
    // next equals current when it is the only object under the point. A second click then
    // deselects it, and the result is still true because an object was hit.
    if (next != current)
        Select(next);
    else if (toggle)
        Deselect(next);
    else
        ClearSelection();
    return true;
}

DGrObject* GraphBlockEditor::SelectedObjectAt(const GrPoint& point) const
{
    // Where selected objects overlap, the one selected earliest wins, not the frontmost.
    for (DGrObject* object : m_selection)
        if (object->HitTest(point))
            return object;
    return nullptr;
}

bool GraphBlockEditor::SelectObjectAt(const GrPoint& point)
{
    DContainer::Position position;
    DGrObject* object = m_block ? m_block->FindObjectAt(point, position) : nullptr;
    Select(object);
    return object != nullptr;
}

DGrObject* GraphBlockEditor::GetFirstSelected() const
{
    return m_selection.empty() ? nullptr : m_selection.front();
}

bool GraphBlockEditor::GetSelectionRect(GrRect& rect) const
{
    if (m_selection.empty())
        return false;
    // Starting from the first object keeps the caller's old rectangle out of the union. With an
    // empty selection, rect is left untouched.
    rect = m_selection.front()->GetBoundingRect();
    for (const DGrObject* object : m_selection)
        rect.Union(object->GetBoundingRect());
    return true;
}

void GraphBlockEditor::CollectSelectedInBlockOrder(std::vector<DGrObject*>& list) const
{
    if (!m_block)
        return;
    // Walks the block rather than m_selection, so the list follows the stacking order of the block
    // and not the order of clicking. Entries are appended to what the list already holds.
    for (const auto& child : m_block->Children())
        if (auto* object = dynamic_cast<DGrObject*>(child.get()); object && IsSelected(object))
            list.push_back(object);
}

void GraphBlockEditor::CollectSelectedLeaves(std::vector<DGrObject*>& list) const
{
    // A group is replaced by the objects it collects, and anything else is appended as it is.
    for (DGrObject* object : m_selection) {
        if (object->IsGroup())
            static_cast<DGrGroup*>(object)->CollectObjects(list);
        else
            list.push_back(object);
    }
}

DGrObject* GraphBlockEditor::FirstInSelection()
{
    // While an object is being worked on, the walk consists of it alone: First and Last return it,
    // Next and Prev return null.
    if (m_currentObject)
        return m_currentObject;
    // The walker is shared by both directions. A walk must begin with FirstInSelection or
    // LastInSelection, and beginning another one abandons the walk in progress.
    m_walker.Reset(&m_selection);
    return m_walker.First();
}

DGrObject* GraphBlockEditor::NextInSelection()
{
    return m_currentObject ? nullptr : m_walker.Next();
}

DGrObject* GraphBlockEditor::LastInSelection()
{
    if (m_currentObject)
        return m_currentObject;
    m_walker.Reset(&m_selection);
    return m_walker.Last();
}

DGrObject* GraphBlockEditor::PrevInSelection()
{
    return m_currentObject ? nullptr : m_walker.Prev();
}

bool GraphBlockEditor::IsSelectedOrTyped(const DGrObject* object) const
{
    return m_currentObject ? object == m_currentObject : IsSelected(object);
}

// Drawing.

void GraphBlockEditor::DrawObjects(const GrRect& rect, bool selectionOnly)
{
    if (!m_block)
        return;
    // A pass is opened only when no screen is current, so a caller already inside a pass keeps its
    // own. The optional keeps the pass alive until the method returns, across all layers.
    std::optional<DrawingPass> pass;
    if (!GetCurrentScreen() && m_drawingContext)
        pass.emplace(*m_drawingContext);
    // In the states from kMoving to kRubberBand the selected objects are left out of the block, as
    // the host shows a live image during a drag. While typing, the text stays visible.
    const bool hideDragged = m_state != kIdle && m_state != kTyping;

    // The static layer of everything first, then the dynamic one, so that dynamic objects lie above.
    if (selectionOnly) {
        // This branch ignores rect, the background block and the hiding of dragged objects: every
        // selected object outside a group is drawn.
        const auto drawSelection = [this](void (DGrObject::*draw)()) {
            for (DGrObject* object : m_selection)
                if (!object->GetGroup())
                    (object->*draw)();
        };
        drawSelection(&DGrObject::DrawIfStatic);
        drawSelection(&DGrObject::DrawIfDynamic);
        return;
    }
    const auto drawBlock = [&](void (DGrObject::*draw)()) {
        ForEachIntersecting(*m_block, rect, [&](DGrObject& object) {
            if (!hideDragged || !IsSelectedOrTyped(&object))
                (object.*draw)();
        });
    };
    // The layers alternate between the two blocks, so a dynamic background object lies above the
    // static objects of the edited block.
    DrawBackgroundObjects(rect, true, false);
    drawBlock(&DGrObject::DrawIfStatic);
    DrawBackgroundObjects(rect, false, true);
    drawBlock(&DGrObject::DrawIfDynamic);
}

void GraphBlockEditor::DrawBackgroundObjects(const GrRect& rect, bool staticLayer, bool dynamicLayer)
{
    if (!m_block)
        return;
    // The window can switch background blocks off; without a window they are drawn.
    DrawingWindow* window = m_drawingContext ? m_drawingContext->GetWindow() : nullptr;
    if (window && !window->ShowsBackgroundBlocks())
        return;
    // The session's own project takes precedence over the global one when looking up the
    // background block.
    const ProjectContents* project = m_drawingContext && m_drawingContext->GetProject()
                                         ? m_drawingContext->GetProject()
                                         : GetProject();
    DGraphicBlock* background = GetBackgroundBlock(*m_block, project);
    if (!background)
        return;
    if (staticLayer)
        ForEachIntersecting(*background, rect, [](DGrObject& object) { object.DrawIfStatic(); });
    if (dynamicLayer)
        ForEachIntersecting(*background, rect, [](DGrObject& object) { object.DrawIfDynamic(); });
}

void GraphBlockEditor::DrawObjectDirect(DGrObject& object)
{
    std::optional<DrawingPass> pass;
    if (!GetCurrentScreen() && m_drawingContext)
        pass.emplace(*m_drawingContext);
    // The object is drawn over whatever the frame buffer holds, whatever its place in the block,
    // and shown at once instead of at the next repaint.
    object.Draw();
    if (m_drawingContext)
        m_drawingContext->BlitToWindow();
}

WindowRect GraphBlockEditor::GetHandleRect(int kind, const GrPoint& point) const
{
    const std::int32_t zx = m_drawingContext ? m_drawingContext->GetZoomX() : 1;
    const std::int32_t zy = m_drawingContext ? m_drawingContext->GetZoomY() : 1;
    GrPoint window = m_drawingContext ? m_drawingContext->TerminalToWindowPoint(point) : point;
    // Per kind: the horizontal and vertical shift inside a zoomed pixel (0 none, 1 half, 2 whole
    // less one) and the offset of the square from that point.
    struct Place
    {
        std::uint8_t shiftX, shiftY;
        std::int32_t a, b;
    };
    static constexpr Place kPlaces[13] = {
        {0, 0, 3, 3}, {1, 1, 3, 3}, {1, 1, 3, 3}, {1, 0, 3, 6}, {1, 2, 3, 0}, {2, 1, 0, 3}, {0, 1, 6, 3},
        {0, 0, 6, 6}, {2, 0, 0, 6}, {0, 2, 6, 0}, {2, 2, 0, 0}, {1, 1, 3, 3}, {1, 1, 3, 3},
    };
    // An unknown kind uses entry 0, a square centred on the point without any shift.
    const Place& place = kPlaces[kind >= 1 && kind <= 12 ? kind : 0];
    const auto shift = [](std::uint8_t how, std::int32_t zoom) {
        return zoom == 1 ? 0 : how == 1 ? zoom / 2 : how == 2 ? zoom - 1 : 0;
    };
    // Kind 3 at zoom 4 and window point (40, 20): x is 40 + 2 - 3 = 39 and y is 20 + 0 - 6 = 14,
    // giving 39..46 by 14..21. The square is centred on the zoomed pixel and its last row, 20,
    // touches the pixel's top row.
    window.x += shift(place.shiftX, zx) - place.a;
    window.y += shift(place.shiftY, zy) - place.b;
    return {window.x, window.y, window.x + kHandleSize, window.y + kHandleSize};
}

std::vector<HandleMark> GraphBlockEditor::GetHandleMarks() const
{
    std::vector<HandleMark> marks;
    const bool grey = IsThreeShadeDisplay();
    for (std::size_t i = 0; i < m_selection.size(); ++i) {
        // Decided by the place in the list, not by m_lastSelected.
        const bool isLast = i + 1 == m_selection.size();
        int kind = 0;
        GrPoint point;
        for (int index = 0; m_selection[i]->GetHandle(index, kind, point); ++index)
            marks.push_back({GetHandleRect(kind, point), isLast, grey});
    }
    return marks;
}

void GraphBlockEditor::DrawHandles()
{
    if (!m_host)
        return;
    // InvalidateWindow is given inclusive edges, hence the minus one. The marks come from the
    // present selection, so to erase handles this must run before the selection changes, and to
    // show them, after it.
    for (const HandleMark& mark : GetHandleMarks())
        m_host->InvalidateWindow({mark.rect.left, mark.rect.top, mark.rect.right - 1, mark.rect.bottom - 1});
}

int GraphBlockEditor::HandleHitTest(const DGrObject& object, const GrPoint& windowPoint) const
{
    int kind = 0;
    GrPoint point;
    // Where the squares of a small object overlap, the handle with the lowest index wins. The
    // result 0 means no hit.
    for (int index = 0; object.GetHandle(index, kind, point); ++index) {
        const WindowRect r = GetHandleRect(kind, point);
        if (windowPoint.x >= r.left && windowPoint.x < r.right && windowPoint.y >= r.top && windowPoint.y < r.bottom)
            return kind;
    }
    return 0;
}

DGrObject* GraphBlockEditor::FindHandleAt(const GrPoint& windowPoint, int& kind) const
{
    kind = 0;
    // Objects are tried in selection order, and members of a group are passed over. When nothing
    // is hit, kind ends as 0.
    for (DGrObject* object : m_selection)
        if (!object->GetGroup())
            if ((kind = HandleHitTest(*object, windowPoint)) != 0)
                return object;
    return nullptr;
}

void GraphBlockEditor::DrawRubberBand(const GrRect& rect)
{
    // Compared before the members are overwritten. The same rectangle hides the band and a
    // different one moves it: calls with A, B, B show A, move the band to B and hide it. The old
    // area is invalidated first, while m_rubberBand still describes it.
    const bool hide = m_rubberBandShown && rect == m_rubberBand;
    WindowRect shown;
    if (GetRubberBand(shown) && m_host)
        m_host->InvalidateWindow({shown.left, shown.top, shown.right - 1, shown.bottom - 1});
    m_rubberBandShown = !hide;
    m_rubberBand = rect;
    if (m_rubberBandShown && GetRubberBand(shown) && m_host)
        m_host->InvalidateWindow({shown.left, shown.top, shown.right - 1, shown.bottom - 1});
}

bool GraphBlockEditor::GetRubberBand(WindowRect& rect) const
{
    if (!m_rubberBandShown || !m_drawingContext)
        return false;
    rect = m_drawingContext->TerminalToWindowRect(m_rubberBand);
    // The converted edges are inclusive; one more makes them exclusive, as the header promises.
    ++rect.right;
    ++rect.bottom;
    return true;
}

void GraphBlockEditor::InvalidateTerminalRect(const GrRect& rect)
{
    if (!m_host || !m_drawingContext)
        return;
    WindowRect window = m_drawingContext->TerminalToWindowRect(rect);
    // Adding in 64 bits keeps the margin from overflowing at extreme coordinates before GrClamp
    // narrows the sum.
    window.left = GrClamp(std::int64_t(window.left) - kInvalidateMargin);
    window.top = GrClamp(std::int64_t(window.top) - kInvalidateMargin);
    window.right = GrClamp(std::int64_t(window.right) + kInvalidateMargin);
    window.bottom = GrClamp(std::int64_t(window.bottom) + kInvalidateMargin);
    m_host->InvalidateWindow(window);
}

void GraphBlockEditor::InvalidateAll()
{
    std::int32_t width, height;
    DisplaySize(width, height);
    // Edges are inclusive: a display 240 pixels wide is covered by 0 to 239.
    InvalidateTerminalRect(GrRect(0, 0, width - 1, height - 1));
}

void GraphBlockEditor::UpdateWindow()
{
    if (m_host)
        m_host->UpdateWindow();
}

void GraphBlockEditor::ClientToTerminal(const GrPoint& windowPoint, GrPoint& terminalPoint) const
{
    // Without a session there is no zoom or scroll to undo, and the point is passed on unchanged.
    terminalPoint = m_drawingContext ? m_drawingContext->WindowToTerminalPoint(windowPoint) : windowPoint;
}

// Change reporting.

void GraphBlockEditor::MarkModified(DBase* object)
{
    // Null is allowed and marks just the block and the document, as Undo does when no single
    // object changed.
    if (object)
        object->SetModified(true);
    if (m_block)
        m_block->SetModified(true);
    Host().SetActiveDocumentModified(true);
}

void GraphBlockEditor::NotifyObject(DGrObject* object, int hint)
{
    if (!object || !IsReferenceViewOpen())
        return;
    // A group is not reported itself; its members are, down through nested groups.
    if (object->IsGroup()) {
        const auto& group = static_cast<const DGrGroup&>(*object);
        std::ptrdiff_t position = 0;
        for (DGrObject* member = group.GetFirstObject(position); member; member = group.GetNextObject(position))
            NotifyObject(member, hint);
        return;
    }
    Host().UpdateActiveDocumentViews(nullptr, hint, object);
}

void GraphBlockEditor::NotifyBlockChanged()
{
    // Sent whether or not a reference view is open, unlike NotifyObject.
    SendHint(m_host ? m_host->GetViewWidget() : nullptr, kHintBlockContents, nullptr);
}

void GraphBlockEditor::SendHint(QWidget* sender, int hint, DBase* object)
{
    Host().UpdateActiveDocumentViews(sender, hint, object);
}

bool GraphBlockEditor::ConfirmBlockGrowth(std::uint32_t bytes)
{
    // The project's own limit is asked about first, so disableSizeWarnings does not skip that
    // question, only the one about the block. True means that the growth may go ahead.
    if (const DProject* project = GetProject(); project && !ConfirmProjectGrowth(*project, bytes))
        return false;
    if (const DMain* main = GetMain(); main && main->disableSizeWarnings)
        return true;
    const TGraphicBlockRules* rules = DGraphicBlock::GetGraphicBlockRules();
    if (!rules || !m_block)
        return true;
    const std::uint64_t limit = rules->GetMaxBlockSize();
    // Summed in 64 bits so that it cannot wrap. With a limit of 65000, a block of 60000 growing by
    // 6000 reaches 66000 and the user is asked; reaching exactly 65000 passes.
    const std::uint64_t newSize = std::uint64_t(m_block->GetSize()) + bytes;
    if (newSize <= limit)
        return true;

    return AskBlockGrowth(bytes, newSize, limit, LoadResString(kStringMaximumBlockSize));
}

// Undo.

bool GraphBlockEditor::PushUndo()
{
    if (!m_block)
        return false;
    // A step holds the texts the library holds: what is being typed is stored first, and the
    // typing goes on in a new working copy.
    DGrStaticText* text = GetTypedText();
    // Only a text that is typed into a working copy needs storing; otherwise typed is null and the
    // snapshot is taken directly.
    DMultiLangString* typed = text && text->GetTextField().GetValue().IsWorkingCopy() ? &text->GetTextField() : nullptr;
    if (typed)
        CommitTypedText(*text);
    // The record captures the block as it is now, so this must be called before a change, not
    // after it.
    m_undoList.push_back(std::make_unique<UndoInfo>(*this));
    if (typed)
        typed->MakeWorkingCopy();
    // The oldest steps go first: the eleventh push removes the first record.
    while (m_undoList.size() > kUndoDepth)
        m_undoList.erase(m_undoList.begin());
    return true;
}

bool GraphBlockEditor::Undo()
{
    if (m_undoList.empty() || !m_block)
        return false;
    // Taken out of the list but kept alive here, since RestoreTo still needs it after the clean-up
    // below.
    std::unique_ptr<UndoInfo> record = std::move(m_undoList.back());
    m_undoList.pop_back();
    CancelDrag();
    DropSuspendedEntry();
    // Tested before RestoreTo, which may replace m_state with the recorded one.
    if (m_state == kTyping && m_host)
        m_host->DestroyTextCaret();
    // Every object is replaced: no pointer into the old ones may survive.
    m_currentObject = nullptr;
    m_rubberBandShown = false;
    record->RestoreTo(*this);
    // The old pointer named a replaced object; the end of the restored selection takes its place.
    m_lastSelected = m_selection.empty() ? nullptr : m_selection.back();
    // A step recorded while typing may bring kTyping back, but the caret and the current object
    // are gone, so typing cannot go on.
    if (m_state == kTyping)
        m_state = kIdle;
    MarkModified(nullptr);
    NotifyBlockChanged();
    SendHint(nullptr, kHintBroadChange, nullptr);
    return true;
}

bool GraphBlockEditor::DropLastUndo()
{
    if (m_undoList.empty())
        return false;
    // The step is discarded without being restored; the block stays as it is.
    m_undoList.pop_back();
    return true;
}

void GraphBlockEditor::AppendUndoBlocks(std::vector<DBase*>& blocks) const
{
    // The records keep ownership, so the pointers last only until the undo list changes.
    for (const auto& record : m_undoList)
        blocks.push_back(&record->GetBlock());
}

bool GraphBlockEditor::ClearUndo()
{
    m_undoList.clear();
    return true;
}

// Grid snapping.

bool GraphBlockEditor::Snap(std::int32_t& value, bool horizontal) const
{
    const GridSettings& grid = GetGridSettings();
    // With the grid off or Shift held, the value stays untouched and the result is false.
    if (!grid.IsActive() || (m_host && m_host->IsShiftDown()))
        return false;
    const std::uint32_t spacing = horizontal ? grid.GetSpacingX() : grid.GetSpacingY();
    // An inclusive right or bottom edge being dragged ends one pixel before the grid line.
    const bool lastPixel = m_state == kResizing && (m_handleKind == DGrObject::kHandleBottom ||
                                                    m_handleKind == DGrObject::kHandleRight ||
                                                    m_handleKind == DGrObject::kHandleBottomRight);
    // Rounds to the nearest grid line, halves upwards. With spacing 10, 14 becomes 19 - 9 = 10 and
    // 15 becomes 20. For a dragged right or bottom edge 18 gives 19, so an object starting at 0
    // fills exactly two cells.
    const auto rounded = std::uint32_t(value) + spacing / 2;
    value = std::int32_t(rounded - rounded % spacing) - (lastPixel ? 1 : 0);
    return true;
}

bool GraphBlockEditor::SnapX(std::int32_t& x) const
{
    return Snap(x, true);
}

bool GraphBlockEditor::SnapY(std::int32_t& y) const
{
    return Snap(y, false);
}

bool GraphBlockEditor::SnapPoint(GrPoint& point) const
{
    // Both axes fail under the same conditions, so a false result leaves the point unchanged.
    if (!SnapX(point.x) || !SnapY(point.y))
        return false;
    std::int32_t width, height;
    DisplaySize(width, height);
    const GridSettings& grid = GetGridSettings();
    // Rounding up can land on or beyond the display's edge. At width 240 and spacing 10, x = 237
    // snaps to 240 and is taken back to 230, the last grid line inside.
    if (point.x >= width)
        point.x -= std::int32_t(grid.GetSpacingX());
    if (point.y >= height)
        point.y -= std::int32_t(grid.GetSpacingY());
    return true;
}
