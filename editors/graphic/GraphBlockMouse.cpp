// The graphic editor's mouse and keyboard editing: presses, drags, releases, double clicks and
// Enter turned into selecting, moving, copying, resizing and creating objects.
#include "editors/graphic/GraphBlockEditor.h"

#include "core/DFColor.h"
#include "core/DFFont.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/ObjectTypeTable.h"
#include "editors/graphic/GridSettings.h"
#include "model/DGrGroup.h"
#include "model/DGrPrimitive.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "model/DGraphicBlock.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "raster/canvas/ColorScreen.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Yields at least 1 by 1, also without a terminal or display, so that the upper limit width - 1
// never drops below 0 and std::clamp gets a valid range.
void DisplaySize(std::int32_t& width, std::int32_t& height)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    width = display ? std::max(display->GetPixelWidth(), 1) : 1;
    height = display ? std::max(display->GetPixelHeight(), 1) : 1;
}

// Clamps the point into low .. width - 1 + high (and likewise vertically).
void Clamp(GrPoint& point, std::int32_t low, std::int32_t high)
{
    std::int32_t width, height;
    DisplaySize(width, height);
    // On a display 240 wide, low 0 and high 0 allow x from 0 to 239, while low -1 and high 1 allow
    // -1 to 240.
    point.x = std::clamp(point.x, low, width - 1 + high);
    point.y = std::clamp(point.y, low, height - 1 + high);
}

void ClampIntoDisplay(GrPoint& point)
{
    Clamp(point, 0, 0);
}

// Reading and setting an object's corners orders them. A kind with rules of its own for its place
// and size may move on the way: its holder counts the change of its size.
void NormaliseCorners(DGrObject& object)
{
    // The size is noted before the corners change, so that the holder can be given the bare
    // difference: a change from 40 to 44 passes 4, a change back passes -4. An object without a
    // parent has no sum to correct.
    const std::uint32_t before = object.GetSize();
    GrPoint topLeft, bottomRight;
    object.GetCorners(topLeft, bottomRight);
    object.SetCorners(topLeft, bottomRight);
    object.RecalcSize();
    if (DBase* holder = object.GetParent(); holder && object.GetSize() != before)
        holder->AdjustChildrenSize(int(object.GetSize()) - int(before));
}

GrRect OrderedRect(const GrPoint& a, const GrPoint& b)
{
    GrRect rect(a, b);
    rect.Normalize();
    return rect;
}

// The bytes a new object of the type takes in the terminal, as the model's adapter counts them.
std::uint32_t AdapterMemorySize(std::uint32_t type, const DGrObject& object)
{
    // Without a terminal, or without an adapter for the type, the object's own size stands in.
    Terminal* terminal = GetCurrentTerminal();
    ObjectAdapter* adapter = terminal ? terminal->GetObjectHandler(type) : nullptr;
    return adapter ? adapter->GetMemorySize(object) : object.GetSize();
}

// Lets the object create an empty one of its kind and fills it with CopyFrom. Returns null if
// CreateNew gives no graphic object; whatever it gave is then still owned by made and deleted with
// it.
std::unique_ptr<DGrObject> CopyOf(const DGrObject& object)
{
    std::unique_ptr<DBase> made = object.CreateNew();
    auto* copy = dynamic_cast<DGrObject*>(made.get());
    if (!copy)
        return nullptr;
    made.release();
    copy->CopyFrom(object);
    return std::unique_ptr<DGrObject>(copy);
}

} // namespace

void GraphBlockEditor::UpdateStyleBar()
{
    if (m_host)
        m_host->UpdateStyleBar();
}

// Creates an object of the type and gives it the project's default colours, line width, pattern
// and font. Returns null if the type yields no graphic object; without a project the object is
// returned as created. resizeFont is true for stretched objects and selects SetFont, false for
// clicked ones and selects SetFontNoRefit.
std::unique_ptr<DGrObject> GraphBlockEditor::CreateWithDefaults(std::uint32_t type, bool resizeFont) const
{
    std::unique_ptr<DBase> made = CreateObjectOfType(type);
    auto* object = dynamic_cast<DGrObject*>(made.get());
    if (!object)
        return nullptr;
    made.release();
    std::unique_ptr<DGrObject> owned(object);
    DProject* project = GetProject();
    if (!project)
        return owned;
    object->SetFgColor(project->m_defaultObjectFgColor);
    object->SetBgColor(project->m_defaultObjectBgColor);
    // A click-created object takes the scheme before its other attributes, a stretched one after.
    if (!resizeFont && project->GetColorScheme())
        object->ApplyColorScheme();
    object->SetLineWidth(project->m_lineWidth);
    object->SetPattern(project->m_pattern);
    if (resizeFont) {
        object->SetFont(project->m_font);
        if (project->GetColorScheme())
            object->ApplyColorScheme();
    } else {
        object->SetFontNoRefit(project->m_font);
    }
    return owned;
}

// Connects the object with this editor for as long as the sheet is open. ApplyFromPropertySheet
// depends on m_newObjectPending and m_sheetObject, so both are set before the sheet opens. Without
// a host the result is false, the same as a sheet that was not confirmed.
bool GraphBlockEditor::EditObjectProperties(DGrObject& object, bool newObject)
{
    object.SetEditor(this);
    m_newObjectPending = newObject;
    m_sheetObject = &object;
    const bool confirmed = m_host && m_host->EditProperties(object, newObject);
    // The sheet is closed: nothing may reach this editor through the object any more.
    object.SetEditor(nullptr);
    m_newObjectPending = false;
    return confirmed;
}

// Drops a running drag or poly line and goes back to the pointer tool. Text entry is left alone,
// and an idle editor keeps its chosen tool because the method returns before the reset.
void GraphBlockEditor::CancelDrag()
{
    if (m_state == kTyping || (m_state == kIdle && !m_buttonDown && !m_polyLineSegment))
        return;
    if (m_rubberBandShown)
        DrawRubberBand(m_rubberBand);  // hides it
    if (m_host) {
        m_host->ReleaseMouseCapture();
        m_host->EndDragImage();
    }
    m_state = kIdle;
    m_buttonDown = m_moved = false;
    m_currentObject = nullptr;
    m_polyLineMode = m_polyLineSegment = false;
    m_tool = kToolPointer;
}

// Text entry has to end first, since CancelDrag does nothing while the state is kTyping.
void GraphBlockEditor::EndInteraction()
{
    EndTextEntry();
    CancelDrag();
}

// Press.

void GraphBlockEditor::OnLButtonDown(const GrPoint& windowPoint)
{
    GrPoint point;
    // During a poly line a press first finishes the running segment, and its end point becomes the
    // start of the next one. That call also clears m_buttonDown, which lets this press pass the
    // test that follows.
    if (m_polyLineSegment)
        PolyLineNextPoint(point, windowPoint);
    if (m_buttonDown)
        return;
    if (!m_polyLineSegment)
        ClientToTerminal(windowPoint, point);
    // The search also fills m_handleKind, by which ReleaseResize later finds the dragged handle
    // again.
    const DGrObject* hit = FindHandleAt(windowPoint, m_handleKind);
    const int tool = m_tool;
    // A press on a handle keeps its exact point. Selecting may begin one pixel outside the
    // display, so that a rubber band can enclose objects at the very edge; the creating tools must
    // start inside.
    if (!(hit && tool == kToolPointer)) {
        if (tool == kToolPointer || tool == kToolBlockSelect)
            Clamp(point, -1, 1);
        else
            ClampIntoDisplay(point);
    }
    EndTextEntry();
    DrawHandles();
    m_buttonDown = true;
    m_startPoint = m_lastPoint = point;
    // Undo is recorded before the kind of drag is known; OnLButtonUp drops the step again if the
    // press comes to nothing.
    PushUndo();
    if (tool == kToolBlockSelect || tool == kToolSymbol) {
        m_state = kRubberBand;
        DragFeedback(nullptr, true);
    } else if (tool == kToolObject) {
        PressWithObjectTool(point);
    } else if (tool == kToolPointer) {
        // Without a handle under the pointer this is null and the state stays kIdle, which leaves
        // the choice between moving and block selection to the first mouse move.
        m_currentObject = const_cast<DGrObject*>(hit);
        if (hit) {
            m_state = kResizing;
            if (m_host)
                m_host->BeginDragImage(kResizing);
            DragFeedback(nullptr, true);
        }
    }
    UpdateStyleBar();
}

void GraphBlockEditor::PressWithObjectTool(GrPoint point)
{
    // The first press of a poly line empties the selection. The segments are then selected one
    // after another, and the closing double click groups what is selected.
    if (m_polyLineMode && !m_polyLineSegment) {
        ClearSelection();
        m_polyLineSegment = true;
    }
    // The drag has to start from the snapped point too, or the object's first corner would lie off
    // the grid.
    if (SnapPoint(point))
        m_startPoint = m_lastPoint = point;
    if (m_createType == kTypeGrStaticText) {
        // One line of the default font must fit above the display's bottom.
        if (const DProject* project = GetProject()) {
            std::int32_t width, height;
            DisplaySize(width, height);
            const auto fontHeight = std::int32_t(project->m_font.GetHeight());
            // On a display 128 high with a font 16 high, a press at y 120 is raised to 112.
            point.y = std::min(point.y, height - fontHeight);
        }
        ClearSelection();
        StartTextEntry(point, true);
        // With the button marked as up, OnLButtonUp ignores the release of this press and the text
        // entry goes on.
        m_buttonDown = false;
        return;
    }
    // For a primitive this object serves just for the question below and is discarded;
    // StartStretching creates the real one.
    std::unique_ptr<DGrObject> object = CreateWithDefaults(m_createType, false);
    // Primitives are made by dragging (the first move).
    if (!object || object->IsPrimitive())
        return;
    CreateByClick(point, std::move(object));
}

// Shows the property sheet for an object that is not yet in the block and inserts it on
// confirmation. An Apply may insert it earlier, so m_newObjectInserted is checked after the sheet
// closes.
void GraphBlockEditor::CreateByClick(const GrPoint& point, std::unique_ptr<DGrObject> created)
{
    if (m_host)
        m_host->ReleaseMouseCapture();
    // Ownership lies in a member because ApplyFromPropertySheet may move the object into the block
    // while the sheet is open. The reference stays valid, as the object itself does not move.
    m_pendingObject = std::move(created);
    DGrObject& object = *m_pendingObject;
    m_newObject = &object;
    object.SetX(point.x);
    object.SetY(point.y);
    // The sheet finds the block through the parent; the block does not list the object yet.
    object.SetParent(m_block);
    m_newObjectInserted = false;
    InvalidateAll();
    UpdateWindow();
    const bool confirmed = EditObjectProperties(object, true);
    // An object that an Apply already put into the block keeps the block as its parent.
    if (!m_newObjectInserted)
        object.SetParent(nullptr);
    if (confirmed) {
        object.RefitRect();
        object.RecalcSize();
        // An object inserted by Apply has already passed the question about the block's growth and
        // is not asked about again.
        bool take = m_newObjectInserted || ConfirmBlockGrowth(AdapterMemorySize(m_createType, object));
        if (take && !m_newObjectInserted && m_block) {
            take = m_block->AddHead(std::move(m_pendingObject));
            if (take)
                m_newObjectInserted = true;
        }
        if (take && m_newObjectInserted) {
            NormaliseCorners(object);
            object.RecalcSize();
            if (m_block)
                m_block->RecalcSize();
            MarkModified(&object);
            NotifyBlockChanged();
            ClearSelection();
            Select(&object);
            InvalidateTerminalRect(object.GetBoundingRect());
            NotifyObject(&object, kHintCreated);
        }
    }
    // Whatever the block did not take is deleted.
    m_pendingObject.reset();
    // The object may just have been deleted, so the plain pointer must not outlive this call.
    m_newObject = nullptr;
    m_newObjectInserted = false;
    // The press ends here instead of at the button's release, which OnLButtonUp then ignores.
    EndPressAtPointer();
}

// Move.

void GraphBlockEditor::LockAxis(GrPoint& point) const
{
    // The lock holds for moves with Shift down and no active grid.
    if (m_state != kMoving || !m_host || !m_host->IsShiftDown() || GetGridSettings().IsActive())
        return;
    // The axis with the larger travel stays free: from (10, 10) to (30, 14) gives (30, 10). With
    // equal travel x is held and the object moves vertically.
    if (std::abs(point.y - m_startPoint.y) < std::abs(point.x - m_startPoint.x))
        point.y = m_startPoint.y;
    else
        point.x = m_startPoint.x;
}

void GraphBlockEditor::OnMouseMove(const GrPoint& windowPoint)
{
    GrPoint point;
    ClientToTerminal(windowPoint, point);
    // The window may report several moves within one terminal pixel; these change nothing.
    if (point == m_lastPoint)
        return;
    if (m_state != kResizing && m_tool != kToolPointer)
        ClampIntoDisplay(point);
    LockAxis(point);
    DContainer::Position position;
    // A pointer press on an empty spot becomes a block selection with its first move.
    if (m_buttonDown && m_tool == kToolPointer && m_state == kIdle && m_block &&
        !m_block->FindObjectAt(m_startPoint, position, false)) {
        m_tool = kToolBlockSelect;
        m_state = kRubberBand;
        DragFeedback(nullptr, true);
    }
    // Repeats the band at m_lastPoint, which hides it as in CancelDrag. This comes before
    // MakePointVisible, which may shift the view; the band at the new point is drawn further down.
    if (m_state == kRubberBand)
        DragFeedback(nullptr, true);
    if (m_buttonDown) {
        MakePointVisible(point.x, point.y);
        UpdateWindow();
    }
    if (m_state == kIdle && m_buttonDown && !m_moved) {
        FirstMove(windowPoint);
        if (!m_buttonDown)
            return;  // the press ended at once
    }
    if (m_buttonDown)
        m_moved = true;
    if (m_state != kIdle && m_state != kTyping)
        DragFeedback(&point, true);
    // Stored after the feedback, because in a move DragFeedback changes the point to the clamped
    // or snapped one.
    m_lastPoint = point;
}

// Decides what a press becomes once the mouse moves: stretching a new object, moving the
// selection, or moving a single object. Ctrl moves copies instead.
void GraphBlockEditor::FirstMove(const GrPoint& windowPoint)
{
    if (m_tool == kToolObject) {
        StartStretching();
        return;
    }
    if (m_tool != kToolPointer)
        return;
    if (SelectedObjectAt(m_startPoint)) {
        // If the copies are refused, the press is finished like a release. OnMouseMove sees that
        // from m_buttonDown and stops.
        if (m_host && m_host->IsControlDown() && !StartCopyDrag()) {
            OnLButtonUp(windowPoint);
            return;
        }
        // m_currentObject is null here, which tells AdjustMovePoint to use the bounds of the whole
        // selection.
        m_state = kMoving;
        if (m_host)
            m_host->BeginDragImage(kMoving);
        return;
    }
    StartSingleMove();
    // A state still idle with Ctrl down means that no copy was made, so the press ends.
    if (m_state == kIdle && m_host && m_host->IsControlDown())
        OnLButtonUp(windowPoint);
}

// Puts the new object into the block at once, before its final size is known. The question about
// the block's growth waits until ReleaseStretch, which deletes the object again if the answer is
// no.
bool GraphBlockEditor::StartStretching()
{
    std::unique_ptr<DGrObject> object = CreateWithDefaults(m_createType, true);
    if (!object || !m_block)
        return false;
    if (m_createType == kTypeGrRectangle || m_createType == kTypeGrEllipse)
        if (auto* shape = dynamic_cast<DGrShape*>(object.get()))
            shape->SetFilled(m_filled);
    if (auto* rectangle = dynamic_cast<DGrRectangle*>(object.get()))
        rectangle->GetFrameField().SetValue(m_frameStyle);
    object->RecalcSize();
    DGrObject* added = object.get();
    if (!m_block->AddHead(std::move(object)))
        return false;
    m_currentObject = added;
    MarkModified(added);
    NotifyBlockChanged();
    m_state = kStretching;
    if (m_host)
        m_host->BeginDragImage(kStretching);
    return true;
}

// Asks once for the summed size of the selection, then copies it object by object. The originals
// stay in place and the copies become the selection to be moved. A copy that cannot be made or
// that the block refuses is left out.
bool GraphBlockEditor::StartCopyDrag()
{
    std::uint32_t total = 0;
    for (const DGrObject* object : m_selection)
        total += object->GetSize();
    if (!ConfirmBlockGrowth(total))
        return false;
    // The copies are gathered apart because selecting them inside the loop would change
    // m_selection while it is being walked.
    std::vector<DGrObject*> copies;
    for (const DGrObject* object : m_selection) {
        std::unique_ptr<DGrObject> copy = CopyOf(*object);
        DGrObject* added = copy.get();
        if (!copy || !m_block->AddHead(std::move(copy)))
            continue;
        MarkModified(added);
        NotifyBlockChanged();
        copies.push_back(added);
    }
    ClearSelection();
    for (DGrObject* copy : copies)
        Select(copy);
    return true;
}

// Starts moving the object under the press, or with Ctrl a copy of it. If nothing is found or the
// copy fails the state stays kIdle, which FirstMove checks.
void GraphBlockEditor::StartSingleMove()
{
    DContainer::Position position;
    DGrObject* object = m_block ? m_block->FindObjectAt(m_startPoint, position) : nullptr;
    if (!object)
        return;
    if (m_host && m_host->IsControlDown()) {
        // A copy that the block refuses leaves the press without a drag.
        std::unique_ptr<DGrObject> copy = ConfirmBlockGrowth(object->GetSize()) ? CopyOf(*object) : nullptr;
        DGrObject* added = copy.get();
        if (!copy || !m_block->AddHead(std::move(copy)))
            return;
        MarkModified(added);
        NotifyBlockChanged();
        object = added;
    }
    m_currentObject = object;
    m_state = kMoving;
    if (m_host)
        m_host->BeginDragImage(kMoving);
}

// Drag feedback.

void GraphBlockEditor::AdjustMovePoint(GrPoint& point) const
{
    std::int32_t width, height;
    DisplaySize(width, height);
    std::int32_t gx = 1, gy = 1;
    const GridSettings& grid = GetGridSettings();
    // Shift switches the grid off for this move; a step of 1 leaves each coordinate as it is.
    if (grid.IsActive() && !(m_host && m_host->IsShiftDown())) {
        gx = std::int32_t(grid.GetSpacingX());
        gy = std::int32_t(grid.GetSpacingY());
    }
    GrRect bounds;
    if (m_currentObject)
        bounds = m_currentObject->GetBoundingRect();
    else if (!GetSelectionRect(bounds))
        return;
    // Per axis: the move keeps the bounds on the display; unclamped, the near edge lands on the grid.
    const auto adjust = [](std::int32_t& coordinate, std::int32_t start, std::int32_t low, std::int32_t high,
                           std::int32_t size, std::int32_t step) {
        // Works on the travel, not on the pointer, so the grip inside the object is kept. With a
        // size of 240, bounds 10 to 29 and start 15, a pointer at 230 gives a travel of 215, cut
        // to 210: the result is 225 and the far edge lies at 239.
        std::int32_t delta = coordinate - start;
        bool clamped = false;
        if (low + delta < 0) {
            delta = -low;
        } else if (high + delta >= size) {
            delta = size - high - 1;
            clamped = true;
        }
        const std::int32_t edge = low + delta;
        // With step 8, near edge 10, start 15 and pointer 24, the edge would reach 19 and is
        // rounded down to 16, so the result is 21. The near edge is not negative when this is
        // reached; a move stopped at 0 is on the grid anyway.
        coordinate = clamped ? start + delta : start + (edge - edge % step) - low;
    };
    adjust(point.x, m_startPoint.x, bounds.Left(), bounds.Right(), width, gx);
    adjust(point.y, m_startPoint.y, bounds.Top(), bounds.Bottom(), height, gy);
}

void GraphBlockEditor::DragFeedback(GrPoint* point, bool show)
{
    if (!show)
        return;
    // A null point means the last known position and asks for a repeat of the feedback there.
    GrPoint target = point ? *point : m_lastPoint;
    switch (m_state) {
    case kIdle:
        break;
    case kResizing:
    case kStretching:
        if (m_host)
            m_host->DragImageTo(m_startPoint, target);
        break;
    case kMoving:
        AdjustMovePoint(target);
        if (m_host)
            m_host->DragImageTo(m_startPoint, target);
        // The caller gets the adjusted point back, so the object is dropped where the image was
        // shown.
        if (point)
            *point = target;
        break;
    case kRubberBand:
        DrawRubberBand(OrderedRect(m_startPoint, target));
        break;
    case kTyping:
        if (m_currentObject)
            DrawObjectDirect(*m_currentObject);
        break;
    default:
        return;
    }
    if (m_drawingContext)
        m_drawingContext->BlitToWindow();
}

// Release.

void GraphBlockEditor::OnLButtonUp(const GrPoint& windowPoint)
{
    // A poly line segment goes on after the button is released; the next press, a double click or
    // Enter finishes it.
    if (m_polyLineSegment || !m_buttonDown)
        return;
    GrPoint point;
    ClientToTerminal(windowPoint, point);
    if (m_tool == kToolSymbol || m_tool == kToolObject)
        ClampIntoDisplay(point);
    LockAxis(point);
    if (m_state == kRubberBand && !(m_lastPoint == m_startPoint))
        DragFeedback(nullptr, true);
    if (m_state != kIdle && m_state != kRubberBand)
        DragFeedback(&point, true);
    // Compared after the feedback has adjusted the point, so a move that the grid or the display's
    // edge brings back to its start counts as a click.
    const bool click = point == m_startPoint;
    if (m_state == kResizing) {
        // Resizing and stretching come before the click test: both are completed even if the
        // pointer ends where it began.
        ReleaseResize(point);
    } else if (m_state != kStretching && click) {
        ClickSelect(point, m_host && m_host->IsShiftDown());
        if (m_state == kMoving)
            InvalidateAll();
    } else if (m_state == kStretching) {
        ReleaseStretch(point);
    } else if (m_tool == kToolSymbol) {
        CreateSymbolFromArea(OrderedRect(m_startPoint, point));
    } else if (m_tool == kToolBlockSelect) {
        ClearSelection();
        SelectInsideRect(OrderedRect(m_startPoint, point));
    } else if (m_state == kMoving) {
        ReleaseMove(point);
    } else {
        DropLastUndo();  // the press changed nothing
    }
    FinishRelease();
}

// Moves the grabbed handle by the pointer's travel and lets the object work out its new shape. Old
// and new bounds are both repainted.
void GraphBlockEditor::ReleaseResize(const GrPoint& point)
{
    DGrObject* object = m_currentObject;
    if (!object)
        return;
    std::int32_t width, height;
    DisplaySize(width, height);
    GrPoint target = point;
    int kind = 0;
    GrPoint handle;
    for (int index = 0; object->GetHandle(index, kind, handle); ++index) {
        if (kind != m_handleKind)
            continue;
        // A handle at 50 pressed at 52 and released at 60 goes to 58, so it does not jump to the
        // pointer. Snapping comes before clamping, since a grid point may lie past the display's
        // edge.
        target.x = handle.x + (point.x - m_startPoint.x);
        SnapX(target.x);
        target.x = std::clamp(target.x, 0, width - 1);
        target.y = handle.y + (point.y - m_startPoint.y);
        SnapY(target.y);
        target.y = std::clamp(target.y, 0, height - 1);
        break;
    }
    const GrRect before = object->GetBoundingRect();
    if (object->IsOutsideSpecialBlock())
        object->DragHandle(m_handleKind, target);
    InvalidateTerminalRect(before);
    InvalidateTerminalRect(object->GetBoundingRect());
    // The object's size must be current before the block is recalculated.
    object->RecalcSize();
    if (m_block)
        m_block->RecalcSize();
    MarkModified(object);
    NotifyBlockChanged();
    NotifyObject(object, kHintChanged);
}

// Gives the stretched object its final corners and asks whether the block may grow. The object has
// been in the block since StartStretching, so a refusal has to remove it.
void GraphBlockEditor::ReleaseStretch(GrPoint point)
{
    DGrObject* object = m_currentObject;
    if (!object || !m_block)
        return;
    GrRect snappedFrom;
    bool snapped = false;
    if (GetGridSettings().IsActive()) {
        // The shape at the unsnapped point is recorded as well, so that its area is repainted
        // along with the final one.
        object->SetCorners(m_startPoint, point);
        snappedFrom = object->GetBoundingRect();
        snapped = true;
        SnapPoint(point);
    }
    object->SetCorners(m_startPoint, point);
    const GrRect stretched = object->GetBoundingRect();
    object->SetEditor(this);
    m_newObjectPending = false;
    InvalidateAll();
    UpdateWindow();
    m_sheetObject = object;
    object->SetEditor(nullptr);  // a primitive gets no property sheet here
    if (!ConfirmBlockGrowth(object->GetSize())) {
        const GrRect bounds = object->GetBoundingRect();
        DContainer::Position position = m_block->Find(object);
        m_block->DeleteAt(position);
        // Both members would otherwise point at the object just deleted.
        m_currentObject = nullptr;
        m_sheetObject = nullptr;
        NotifyBlockChanged();
        InvalidateTerminalRect(bounds);
        return;
    }
    // A drag up or to the left leaves the corners in reverse order; this orders them.
    NormaliseCorners(*object);
    MarkModified(object);
    NotifyBlockChanged();
    ClearSelection();
    Select(object);
    InvalidateTerminalRect(stretched);
    InvalidateTerminalRect(object->GetBoundingRect());
    if (snapped)
        InvalidateTerminalRect(snappedFrom);
}

void GraphBlockEditor::ReleaseMove(const GrPoint& point)
{
    // The difference is formed in 64 bits before GrClamp, so it cannot overflow on the way.
    const std::int32_t dx = GrClamp(std::int64_t(point.x) - m_startPoint.x);
    const std::int32_t dy = GrClamp(std::int64_t(point.y) - m_startPoint.y);
    GrRect area;
    bool any = false;
    const auto include = [&](const GrRect& rect) {
        any ? area.Union(rect) : void(area = rect);
        any = true;
    };
    for (DGrObject* object = LastInSelection(); object; object = PrevInSelection()) {
        include(object->GetBoundingRect());
        GrPoint topLeft, bottomRight;
        object->GetCorners(topLeft, bottomRight);
        topLeft.Offset({dx, dy});
        bottomRight.Offset({dx, dy});
        // Other objects keep their place, but are still repainted and reported.
        if (object->IsOutsideSpecialBlock()) {
            object->SetCorners(topLeft, bottomRight);
            object->RecalcSize();
            MarkModified(object);
        }
        NotifyBlockChanged();
        include(object->GetBoundingRect());
        NotifyObject(object, kHintChanged);
    }
    if (m_block) {
        m_block->RecalcSize();
        // Objects overlapping the changed area are repainted whole.
        if (any) {
            // The overlap is tested against a fixed copy. Testing against the growing area would
            // let one neighbour pull in the next, far beyond what changed.
            const GrRect changed = area;
            for (const auto& child : m_block->Children())
                if (const auto* object = dynamic_cast<const DGrObject*>(child.get())) {
                    GrRect overlap = object->GetBoundingRect();
                    if (overlap.Intersect(changed))
                        area.Union(object->GetBoundingRect());
                }
        }
    }
    // After a move of a single object, that object becomes the selection; with Shift it joins the
    // existing one.
    if (m_currentObject) {
        if (!(m_host && m_host->IsShiftDown()))
            ClearSelection();
        Select(m_currentObject);
    }
    if (any)
        InvalidateTerminalRect(area);
}

void GraphBlockEditor::FinishRelease()
{
    if (m_host)
        m_host->ReleaseMouseCapture();
    EndPressAtPointer();
    UpdateStyleBar();
}

// Common end of a release and of a creation by click. The tool falls back to the pointer, so a
// creating or block selecting tool lasts for one use. PolyLineNextPoint does its own reset, which
// keeps the tool for further segments.
void GraphBlockEditor::EndPressAtPointer()
{
    m_state = kIdle;
    if (m_host)
        m_host->EndDragImage();
    m_buttonDown = m_moved = false;
    m_currentObject = nullptr;
    DrawHandles();
    m_tool = kToolPointer;
}

// Double click and Enter.

void GraphBlockEditor::OnLButtonDblClk(const GrPoint& windowPoint)
{
    if (m_polyLineSegment) {
        m_polyLineSegment = m_polyLineMode = false;
        GrPoint end;
        PolyLineNextPoint(end, windowPoint);
        if (m_host)
            m_host->ReleaseMouseCapture();
        // PolyLineNextPoint has selected the finished segments without clearing the selection, so
        // Group joins them into one object.
        Group();
        DGrObject* group = GetFirstSelected();
        // The block's growth is asked about once for the whole line, not per segment. On refusal
        // the group is deselected before it is deleted, so the selection keeps no pointer to it.
        if (group && m_block && !ConfirmBlockGrowth(group->GetSize())) {
            const GrRect bounds = group->GetBoundingRect();
            Deselect(group);
            DContainer::Position position = m_block->Find(group);
            m_block->DeleteAt(position);
            NotifyBlockChanged();
            InvalidateTerminalRect(bounds);
        }
        m_createType = 0;
        m_tool = kToolPointer;
        UpdateStyleBar();
        return;
    }
    if (m_state == kTyping) {
        EndTextEntry();
        m_tool = kToolPointer;
    }
    GrPoint point;
    ClientToTerminal(windowPoint, point);
    DGrObject* object = PickObjectToEdit(point);
    if (!object)
        return;
    const GrRect before = object->GetBoundingRect();
    PushUndo();
    DrawHandles();
    // Keeps OnLButtonDown from starting another press while the object's action runs.
    m_buttonDown = true;
    InvalidateAll();
    UpdateWindow();
    object->SetEditor(this);
    m_newObjectPending = false;
    m_sheetObject = object;
    const bool changed = object->IsOutsideSpecialBlock() && object->ActionAt(point);
    object->SetEditor(nullptr);
    if (changed) {
        // A changed member has to be added to its group anew, as its place or size may differ.
        if (object->GetGroup())
            RebuildGroupOf(*object);
        NormaliseCorners(*object);
        MarkModified(object);
        NotifyBlockChanged();
        InvalidateTerminalRect(before);
        InvalidateTerminalRect(object->GetBoundingRect());
        NotifyObject(object, kHintChanged);
        // A group member is not selected by itself; the selection then stays as it was.
        if (!object->GetGroup()) {
            ClearSelection();
            Select(object);
        }
    } else {
        DropLastUndo();
    }
    DrawHandles();
    m_buttonDown = false;
}

// Finds the object under the point, looking at the members of groups instead of the groups, so a
// double click reaches inside them. If several objects are hit the host lets one be chosen;
// without a host there is no result.
DGrObject* GraphBlockEditor::PickObjectToEdit(const GrPoint& point)
{
    if (!m_block)
        return nullptr;
    std::vector<DGrObject*> leaves;
    for (const auto& child : m_block->Children()) {
        auto* object = dynamic_cast<DGrObject*>(child.get());
        if (!object)
            continue;
        if (object->IsGroup())
            static_cast<DGrGroup*>(object)->CollectObjects(leaves);
        else
            leaves.push_back(object);
    }
    std::erase_if(leaves, [&](const DGrObject* leaf) { return !leaf->HitTest(point); });
    if (leaves.empty())
        return nullptr;
    if (leaves.size() == 1)
        return leaves.front();
    return m_host ? m_host->ChooseObject(leaves) : nullptr;
}

// Enter closes a poly line as a double click at the cursor would, ends text entry, or else opens
// the properties of the first selected object.
void GraphBlockEditor::OnEnter()
{
    if (m_polyLineSegment) {
        if (m_host)
            OnLButtonDblClk(m_host->GetCursorWindowPoint());
        return;
    }
    if (m_state == kTyping || IsTextEntrySuspended()) {
        EndTextEntry();
        m_tool = kToolPointer;
        return;
    }
    DGrObject* object = GetFirstSelected();
    if (!object)
        return;
    // Recorded ahead of the sheet, whose changes come at once, and dropped again if it is not
    // confirmed.
    PushUndo();
    const GrRect before = object->GetBoundingRect();
    InvalidateAll();
    UpdateWindow();
    if (object->IsOutsideSpecialBlock() && EditObjectProperties(*object, false)) {
        NormaliseCorners(*object);
        MarkModified(object);
        NotifyBlockChanged();
        InvalidateTerminalRect(before);
        InvalidateTerminalRect(object->GetBoundingRect());
        NotifyObject(object, kHintChanged);
    } else {
        DropLastUndo();
    }
}

// Poly line.

void GraphBlockEditor::PolyLineNextPoint(GrPoint& point, const GrPoint& windowPoint)
{
    ClientToTerminal(windowPoint, point);
    ClampIntoDisplay(point);
    DragFeedback(&point, true);
    // Holds if a segment was being stretched. A press that was not followed by a move has no
    // segment, and just the reset below applies.
    if (m_state == kStretching && m_currentObject) {
        DGrObject& line = *m_currentObject;
        GrRect snappedFrom;
        const bool snapped = GetGridSettings().IsActive();
        if (snapped) {
            line.SetCorners(m_startPoint, point);
            snappedFrom = line.GetBoundingRect();
            SnapPoint(point);
        }
        line.SetCorners(m_startPoint, point);
        const GrRect stretched = line.GetBoundingRect();
        if (line.IsPrimitive()) {
            NormaliseCorners(line);
            MarkModified(&line);
            NotifyBlockChanged();
            // Added to the selection without clearing it, so that the segments collect there for
            // Group.
            Select(&line);
            InvalidateTerminalRect(stretched);
            InvalidateTerminalRect(line.GetBoundingRect());
            if (snapped)
                InvalidateTerminalRect(snappedFrom);
        }
    }
    // Resets the press but neither the tool nor the poly line flags, so OnLButtonDown can go
    // straight on with the next segment.
    m_state = kIdle;
    if (m_host)
        m_host->EndDragImage();
    m_buttonDown = m_moved = false;
    m_currentObject = nullptr;
    DrawHandles();
}

// Property sheet Apply.

bool GraphBlockEditor::ApplyFromPropertySheet(const GrRect& before, DGrObject& object)
{
    GrRect area = before;
    // True for the first successful Apply of a new object, which puts it into the block. Later
    // ones find the flag cleared and treat it like an existing object.
    if (m_newObjectPending && m_newObject) {
        m_newObjectPending = false;
        DGrObject& created = *m_newObject;
        created.RecalcSize();
        created.SetParent(nullptr);
        if (!m_pendingObject || !m_block || !ConfirmBlockGrowth(AdapterMemorySize(m_createType, created))) {
            // Refused: the sheet goes on with the object outside the block, as before.
            created.SetParent(m_block);
            m_newObjectPending = true;
            return false;
        }
        m_block->AddHead(std::move(m_pendingObject));
        NormaliseCorners(created);
        created.RecalcSize();
        m_block->RecalcSize();
        // Tells CreateByClick that the object already belongs to the block, so it is neither added
        // a second time nor stripped of its parent, even if the sheet is then cancelled.
        m_newObjectInserted = true;
        area = created.GetBoundingRect();
    }
    NormaliseCorners(object);
    if (m_sheetObject && m_sheetObject != &object)
        NormaliseCorners(*m_sheetObject);
    InvalidateTerminalRect(area);
    MarkModified(&object);
    NotifyBlockChanged();
    InvalidateTerminalRect(object.GetBoundingRect());
    NotifyObject(m_sheetObject, kHintChanged);
    // Pushed after the change, so closing the sheet without confirming drops this step and the one
    // from before the Apply remains.
    PushUndo();
    InvalidateAll();
    if (m_drawingContext)
        if (ColorScreen* screen = m_drawingContext->GetScreen())
            screen->ClearScreen();
    return true;
}
