/*
 * Turns mouse and key input into selection, drags, opened editors and context menus. A press
 * records the anchor point, a move away from it may start a jump line or a rubber band, and the
 * release finishes that drag or counts as a click. m_buttonDown, m_dragState, m_anchorPoint and
 * m_lastPoint carry the state between these calls, with both points in diagram units. A right
 * click first ends a pending press, then selects what it hit and shows a menu whose choices return
 * as ordinary commands.
 */
#include "blockmanager/CViewBlockDiagram.h"

#include "blockmanager/BlockDiagram.h"
#include "blockmanager/BlockDiagramCanvas.h"
#include "blockmanager/BlockDiagramViewCommon.h"
#include "editors/CDiaBlockHeader.h"
#include "model/DBlock.h"
#include "uikit/CChildFrame.h"
#include "uikit/CDataTipCtrl.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>

#include <cmath>

using namespace BlockDiagramViewCommon;

namespace {

// Measured in diagram units, not pixels, because both points are converted before they are
// compared: 3 of 36 units are a twelfth of a centimetre, which covers more pixels at a higher
// zoom.
constexpr int kClickDistance = 3;

// The context menus' items; id 0 is a separator.
struct MenuItem
{
    int id;
    const char* text;
};

constexpr MenuItem kGlobalMenu[] = {
    {kIdAddBlock, "Add &block"}, {0, nullptr}, {kIdSettings, "&Settings..."}, {0, nullptr},
    {ID_EDIT_CUT, "Cu&t"},       {ID_EDIT_COPY, "&Copy"}, {ID_EDIT_PASTE, "&Paste"},
};
constexpr MenuItem kBlockMenu[] = {
    {kIdDelete, "&Delete block"}, {kIdOpen, "&Open"},          {kIdHeader, "&Header"},
    {kIdFunctionKeys, "&Function keys..."}, {kIdKeyFields, "&Key fields..."}, {0, nullptr},
    {kIdSettings, "&Settings..."}, {0, nullptr},               {ID_EDIT_CUT, "Cu&t"},
    {ID_EDIT_COPY, "&Copy"},       {ID_EDIT_PASTE, "&Paste"},
};
// Header, function keys and key fields are left out here, as those commands work on a single
// selected box.
constexpr MenuItem kReferenceMenu[] = {
    {kIdDelete, "&Delete"}, {kIdOpen, "&Open"}, {0, nullptr}, {kIdSettings, "&Settings..."}, {0, nullptr},
    {ID_EDIT_CUT, "Cu&t"},  {ID_EDIT_COPY, "&Copy"}, {ID_EDIT_PASTE, "&Paste"},
};

} // namespace

// ---- Mouse ---------------------------------------------------------------------------------------

void CViewBlockDiagram::OnLButtonDown(QPoint client)
{
    if (!m_diagram)
        return;
    const QPoint point = ClientToDiagram(client);
    // The expand box is handled entirely at the press. m_buttonDown stays false, so the release
    // that follows neither selects nor drags.
    if (BlockNode* node = m_diagram->ExpandBoxAt(point.x(), point.y())) {
        node->expanded = !node->expanded;
        // Boxes get their places before the arrows between them are routed, and the scroll sizes
        // come last because the extent may have changed.
        m_diagram->PlaceNodes();
        m_diagram->RouteAll();
        m_canvas->viewport()->update();
        UpdateScrollSizes();
        return;
    }
    m_buttonDown = true;
    m_anchorPoint = point;
    // Both points start out equal, so OnMouseMove acts only once the mouse has reached another
    // diagram point.
    m_lastPoint = point;
}

// Says whether the current tool can draw a jump from this box; the caller has already made sure of
// the diagram. The global box allows only the local key tool, and any other box must show an
// editor block.
bool CViewBlockDiagram::MayStartToolDrag(const BlockNode* node) const
{
    if (node && node == m_diagram->Global())
        return m_tool == BlockManagerTool::LocalKeyJump;
    if (!node || !IsEditorBlock(node->block))
        return false;
    const bool graphic = node->block->IsGraphicBlock();
    switch (m_tool) {
    case BlockManagerTool::LocalKeyJump: return true;
    case BlockManagerTool::TouchKeyJump: return graphic;
    case BlockManagerTool::BlockJump:
        // The model is asked for the adapter of the block's own kind, graphic or text.
        return ModelHas(m_project, graphic ? AdapterKind::GrJump : AdapterKind::TxJump);
    case BlockManagerTool::Pointer:
    case BlockManagerTool::GlobalKeyMode: break;
    }
    return false;
}

void CViewBlockDiagram::StartDrag(DragState state)
{
    m_dragState = state;
    m_canvas->viewport()->update();
}

void CViewBlockDiagram::OnMouseMove(QPoint client)
{
    TrackTip(client);
    if (!m_diagram)
        return;
    // Kept as it came in, before the probe is shifted, so that a move repeated by the timer goes
    // through the same adjustment.
    m_lastClient = client;
    // The leftmost pixel column counts as outside, so that a drag can scroll left at the screen's edge.
    QPoint probe = client;
    if (probe.x() == 0)
        probe.setX(-1);
    const QPoint previous = m_lastPoint;
    m_lastPoint = ClientToDiagram(probe);
    const QRect rect = m_canvas->viewport()->rect();
    const bool outside = !rect.contains(probe);
    // The comparison is in diagram units. After a scroll the same mouse position maps to another
    // point, so a repeated move scrolls further; at the end of the range the point stays the same
    // and nothing more happens.
    if (m_lastPoint != previous) {
        if (m_dragState != DragState::None)
            m_canvas->viewport()->update();
        if (outside && m_dragState != DragState::None)
            AutoScroll(probe.x() < rect.left() || probe.x() > rect.right(),
                       probe.y() < rect.top() || probe.y() > rect.bottom());
        if (m_dragState == DragState::None && m_buttonDown) {
            // The drag belongs to the box under the press, not to the one the mouse has reached by
            // now.
            BlockNode* node = m_diagram->NodeAt(m_anchorPoint.x(), m_anchorPoint.y());
            // With a drawing tool the line starts at the first change of point, with no minimum
            // distance. If the box does not allow it, the state stays None and the release becomes
            // a click.
            if (m_tool != BlockManagerTool::Pointer) {
                if (MayStartToolDrag(node))
                    StartDrag(DragState::JumpLine);
            } else {
                const double dx = m_lastPoint.x() - m_anchorPoint.x(), dy = m_lastPoint.y() - m_anchorPoint.y();
                // An offset of (2, 2) is 2.83 units and still no drag; (3, 1) is 3.16 and starts
                // one.
                if (std::sqrt(dx * dx + dy * dy) > kClickDistance) {
                    // Only boxes are looked up, so a press on an arrow also begins a rubber band.
                    if (!node)
                        StartDrag(DragState::RubberBand);
                    else if (node->block || node == m_diagram->Global())
                        StartDrag(DragState::JumpLine);
                }
            }
        }
    }
    if (outside && m_buttonDown) {
        // Starting an active QTimer restarts its interval, so without this test steady mouse
        // movement could keep putting off the next scroll.
        if (!m_autoScroll->isActive())
            m_autoScroll->start();
    } else {
        m_autoScroll->stop();
    }
}

void CViewBlockDiagram::AutoScroll(bool scrollX, bool scrollY)
{
    const QRect rect = m_canvas->viewport()->rect();
    const QPoint topLeft = ClientToDiagram(rect.topLeft());
    // The room of the scroll bars is taken off, so the point is brought clear of the strip they
    // occupy.
    const QPoint bottomRight =
        ClientToDiagram(QPoint(rect.right() - m_canvas->verticalScrollBar()->sizeHint().width(),
                               rect.bottom() - m_canvas->horizontalScrollBar()->sizeHint().height()));
    // The point comes to lie at the far end of the visible area, or at its near edge.
    const int x = m_lastPoint.x() > bottomRight.x() ? m_lastPoint.x() - (bottomRight.x() - topLeft.x())
                                                    : m_lastPoint.x();
    // If 100 to 400 is visible and the point is at 430, the position becomes 430 - 300 = 130 and
    // the area then ends at the point. A point at 80 gives 80, which puts it at the near edge.
    const int y = m_lastPoint.y() > bottomRight.y() ? m_lastPoint.y() - (bottomRight.y() - topLeft.y())
                                                    : m_lastPoint.y();
    // On an axis the mouse has not left, the value is just the mouse's own position, so the flags
    // are needed to keep that axis still.
    m_canvas->ScrollToPosition(x, y, scrollX, scrollY);
}

void CViewBlockDiagram::OnLButtonUp(QPoint client, bool control)
{
    // Stopped before any early return, so that the timer does not run on after the button is up.
    m_autoScroll->stop();
    // There is no pending press after a hit on an expand box, or when the right button has already
    // ended the drag.
    if (!m_buttonDown || !m_diagram)
        return;
    m_lastPoint = ClientToDiagram(client);
    m_buttonDown = false;
    const double dx = m_lastPoint.x() - m_anchorPoint.x(), dy = m_lastPoint.y() - m_anchorPoint.y();
    // The state is taken over and cleared before the edit runs, so a mouse move handled meanwhile
    // no longer finds a drag.
    const DragState state = m_dragState;
    m_dragState = DragState::None;
    m_canvas->viewport()->update();
    // The distance is truncated, so 2.9 counts as 2 and is a click, even if a drag had wandered
    // off and come back. Setting the last point to the anchor makes press and release hit the same
    // item in Click.
    if (int(std::sqrt(dx * dx + dy * dy)) < kClickDistance) {
        m_lastPoint = m_anchorPoint;
        Click(control);
        return;
    }
    switch (state) {
    case DragState::JumpLine:
    {
        bool made = false;
        RunEdit([&] {
            made = m_jumps->EndJumpLine(m_tool, m_anchorPoint.x(), m_anchorPoint.y(), m_lastPoint.x(), m_lastPoint.y());
        });
        // A line that made no jump is treated as a click, which selects a box only if both ends
        // lie on it.
        if (!made)
            Click(control);
        break;
    }
    case DragState::RubberBand:
        // With Ctrl the earlier selection is kept.
        if (!control)
            DeselectAll();
        // A band drawn upwards or to the left has negative sizes until it is normalized.
        SelectInBand(QRect(m_anchorPoint, m_lastPoint).normalized());
        break;
    // The mouse moved far enough but no drag began, for instance with a tool that may not start at
    // this box.
    case DragState::None: Click(control); break;
    }
}

void CViewBlockDiagram::Click(bool control)
{
    // Only an item that is not selected yet and lies under both the press and the release counts.
    BlockNode* node = m_diagram->NodeAt(m_anchorPoint.x(), m_anchorPoint.y());
    BlockReference* reference = nullptr;
    // A box already selected is passed over for an arrow at the same spot, so a second click there
    // can reach the arrow. If there is none, a plain click on the selected box just clears the
    // selection.
    if (!node || node->selected || node != m_diagram->NodeAt(m_lastPoint.x(), m_lastPoint.y())) {
        node = nullptr;
        reference = m_diagram->ReferenceAt(m_anchorPoint.x(), m_anchorPoint.y());
        if (reference && (reference->selected || reference != m_diagram->ReferenceAt(m_lastPoint.x(), m_lastPoint.y())))
            reference = nullptr;
    }
    // The selection is cleared only now, because the tests above depend on the old selected flags.
    if (!control)
        DeselectAll();
    if (node)
        node->selected = true;
    if (reference)
        reference->selected = true;
    m_canvas->viewport()->update();
}

void CViewBlockDiagram::OnLButtonDblClk(QPoint client)
{
    if (!m_diagram)
        return;
    const QPoint point = ClientToDiagram(client);
    // Expanding belongs to OnLButtonDown; a double click there must not open the block as well.
    if (m_diagram->ExpandBoxAt(point.x(), point.y()))
        return;
    const BlockNode* node = m_diagram->NodeAt(point.x(), point.y());
    if (!node)
        return;
    // Text and graphic blocks open in their editors, while a system block gets the header dialog.
    // The selection plays no part here.
    if (node->block) {
        if (node->block->IsTextBlock())
            OpenOrActivateView(kViewTextBlock, int(node->number));
        else if (node->block->IsGraphicBlock())
            OpenOrActivateView(kViewGraphicBlock, int(node->number));
        else if (node->block->IsSystemBlock())
            EditBlockHeader(node->number, this);
    } else if (node == m_diagram->Global() && ModelHas(m_project, AdapterKind::Key)) {
        // This asks only whether the model knows keys, so the view opens even when no global key
        // is defined, whereas CanOpen wants at least one.
        OpenFunctionKeysView();
    }
}

void CViewBlockDiagram::OnRButtonDown(QPoint client, QPoint global)
{
    if (!m_diagram)
        return;
    // A left press still pending is finished as a release without Ctrl, so the menu never opens in
    // the middle of a drag.
    if (m_buttonDown)
        OnLButtonUp(client, false);
    m_tip->SetActive(false);
    // The chosen item is posted as a frame command, so this view's frame is made the active one
    // beforehand.
    if (CChildFrame* frame = GetParentFrame(*this); frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
    const QPoint point = ClientToDiagram(client);
    int popup = kPopupGlobal;
    if (BlockNode* node = m_diagram->NodeAt(point.x(), point.y())) {
        popup = kPopupBlock;
        // A hit on an item already selected keeps the whole selection, so the menu's commands
        // apply to all of it. A hit on empty ground leaves the selection alone too.
        if (!node->selected) {
            DeselectAll();
            node->selected = true;
        }
    } else if (BlockReference* reference = m_diagram->ReferenceAt(point.x(), point.y())) {
        popup = kPopupReference;
        if (!reference->selected) {
            DeselectAll();
            reference->selected = true;
        }
    }
    m_canvas->viewport()->update();
    // Made after the selection has changed, since the items are enabled according to it.
    const std::unique_ptr<QMenu> menu = MakeContextMenu(popup);
    // Centres the menu under the mouse: one 120 pixels wide starts 60 to the left.
    menu->exec(global - QPoint(menu->sizeHint().width() / 2, 0));
}

std::unique_ptr<QMenu> CViewBlockDiagram::MakeContextMenu(int popup)
{
    // Any value other than the block and reference popups gives the global menu.
    const std::span<const MenuItem> items = popup == kPopupBlock       ? std::span<const MenuItem>(kBlockMenu)
                                            : popup == kPopupReference ? std::span<const MenuItem>(kReferenceMenu)
                                                                       : std::span<const MenuItem>(kGlobalMenu);
    // The returned pointer owns the menu although the view is its parent: a QObject that is
    // deleted takes itself off its parent's list.
    auto menu = std::make_unique<QMenu>(this);
    for (const MenuItem& item : items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        CCmdUI ui(item.id);
        // The items ask the same update code as the other command sources, but only the enabled
        // state is carried over, not a check mark.
        OnUpdateCommand(ui);
        QAction* action = menu->addAction(ToQt(item.text));
        action->setData(item.id);
        action->setEnabled(ui.IsEnabled());
        // The choice arrives as an ordinary command once the menu is gone.
        connect(action, &QAction::triggered, this, [id = item.id] { Host().PostFrameCommand(id); });
    }
    return menu;
}

void CViewBlockDiagram::OnKeyDown(int key, bool control)
{
    // Goes through OnCommand so that CanDelete is tested; Ctrl+Delete is left alone.
    if (key == Qt::Key_Delete && !control)
        OnCommand(kIdDelete);
}
