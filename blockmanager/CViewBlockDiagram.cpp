/*
 * Shows the blocks of a project as a diagram in a scrolling canvas and keeps it in step with
 * changes made elsewhere. Rebuild creates a chain of objects in which the later ones refer to the
 * earlier ones: the block source, the diagram, then the jump maker and the editing. OnUpdate
 * receives the hints sent to the views and either syncs a single block or rebuilds the whole
 * chain, after which the scroll sizes are set and the viewport is repainted. Without a project
 * there is no diagram, so methods that can run in that state test m_diagram first.
 */
#include "blockmanager/CViewBlockDiagram.h"

#include "blockmanager/BlockDiagram.h"
#include "blockmanager/BlockDiagramCanvas.h"
#include "blockmanager/BlockDiagramEditing.h"
#include "blockmanager/BlockDiagramPainting.h"
#include "blockmanager/BlockDiagramViewCommon.h"
#include "blockmanager/ProjectBlockSource.h"
#include "blockmanager/QtBlockDiagramDevice.h"
#include "core/ObjectTypeIds.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "model/DBlock.h"
#include "model/DBlockDiagramSettings.h"
#include "model/DKey.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "uikit/CAnisotropicScrollView.h"
#include "uikit/CChildFrame.h"
#include "uikit/CDataTipCtrl.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"
#include "views/graphic/CViewBlockEditor.h"

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cstdio>

using namespace BlockDiagramViewCommon;

namespace {

constexpr int kHelpIdBlockManager = 334;
constexpr double kDragArrowLength = 10.0;
constexpr double kDragArrowAngle = 30.0;
// A COLORREF keeps red in its lowest byte, so 0xD0FFFF means red 255, green 255 and blue 208.
constexpr QRgb kTipBackground = qRgb(255, 255, 208);  // the COLORREF 0xD0FFFF
constexpr int kAutoScrollMs = 50;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
constexpr int kShowRestore = 9;

// A block editor changed its block; without a sender, anything in the blocks may have changed.
constexpr int kHintBlockEdited = 22;

// The block or project the key belongs to, through its containers.
const DBase* KeyOwner(const DKey& key)
{
    // Walks outward and stops at the nearest block or project, so a key inside a block yields the
    // block and not the project around it. Null means that neither was found.
    for (const DBase* parent = key.GetParent(); parent; parent = parent->GetParent())
        if (dynamic_cast<const DBlock*>(parent) || parent->GetType() == kTypeProject)
            return parent;
    return nullptr;
}

} // namespace

CViewBlockDiagram::CViewBlockDiagram(QWidget* parent)
    : CView(kViewBlockDiagram, parent), m_tip(std::make_unique<CDataTipCtrl>())
{
    m_canvas = new BlockDiagramCanvas(*this, this);
    m_canvas->SetLogicalUnitsPerCm(kUnitsPerCm);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_canvas);
    setFocusProxy(m_canvas);
    m_autoScroll = new QTimer(this);
    m_autoScroll->setInterval(kAutoScrollMs);
    // Repeats the last mouse position while the timer runs, so that a drag can go on scrolling
    // although the mouse stands still.
    connect(m_autoScroll, &QTimer::timeout, this, [this] { OnMouseMove(m_lastClient); });
}

CViewBlockDiagram::~CViewBlockDiagram()
{
    // The print selection holds a plain pointer to the diagram, which dies with this view. It is
    // cleared just when it points to this diagram, so the choice of another view stays.
    if (DMain* main = GetMain(); main && m_diagram && main->GetPrintSelection().blockDiagramView == m_diagram.get())
        main->GetPrintSelection().blockDiagramView = nullptr;
}

CAnisotropicScrollView& CViewBlockDiagram::ScrollView() const
{
    return *m_canvas;
}

int CViewBlockDiagram::GetZoom() const
{
    return m_canvas->GetZoom();
}

std::string CViewBlockDiagram::GetTitleText() const
{
    return LoadResString(kStringTitle);
}

void CViewBlockDiagram::OnInitialUpdate()
{
    WaitCursor wait;
    CView::OnInitialUpdate();
    // The cursor is read when the tip asks for its text, not now, and is mapped to viewport
    // coordinates.
    if (m_tip->Create(m_canvas->viewport(),
                      [this] { return TipRequestText(m_canvas->viewport()->mapFromGlobal(QCursor::pos())); })) {
        m_tip->SetBackground(QColor(kTipBackground));
        m_tip->SetEnabled(ToolTipsOn());
    }
    m_project = GetProject();
    // The diagram must exist before the scroll sizes can be computed. They are set again after
    // ApplySettings, so that they follow the sizes and the zoom then in force.
    Rebuild();
    m_tool = BlockManagerTool::Pointer;
    m_dragState = DragState::None;
    m_buttonDown = false;
    UpdateScrollSizes();
    if (const DBlockDiagramSettings* settings = DiagramSettings(m_project))
        m_canvas->SetZoom(int(settings->m_scale.GetValue()), false);
    CChildFrame* frame = GetParentFrame(*this);
    if (frame)
        frame->SetHelpId(kHelpIdBlockManager);
    ApplySettings();
    UpdateScrollSizes();
    if (frame) {
        // RestorePlacement looks up its entry by the window title, so the title has to be set
        // first.
        frame->OnUpdateFrameTitle();
        RestorePlacement();
    }
}

void CViewBlockDiagram::RestorePlacement()
{
    CChildFrame* frame = GetParentFrame(*this);
    const std::string text = Profile::GetString("Position", FromQt(frame->windowTitle()));
    std::array<int, 9> values{};
    // The placement is used if all nine numbers can be read; otherwise the frame stays where it
    // is.
    if (text.empty() || std::sscanf(text.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d", &values[0], &values[1], &values[2],
                                    &values[3], &values[4], &values[5], &values[6], &values[7], &values[8]) != 9)
        return;
    // A window that was closed minimized opens in its normal size.
    const int show = values[0] == kShowMinimized ? kShowRestore : values[0];
    // The last two stored values lie one beyond the edge, while this QRect constructor takes the
    // last pixel inside: 10 and 210 become 10 to 209, a width of 200.
    frame->setGeometry(QRect(QPoint(values[5], values[6]), QPoint(values[7] - 1, values[8] - 1)));
    if (show == kShowMaximized)
        frame->showMaximized();
}

void CViewBlockDiagram::OnDestroyView()
{
    // The timer is stopped first, so that it sends no more mouse moves to a view that is closing.
    m_autoScroll->stop();
    m_tip->SetActive(false);
    if (CChildFrame* frame = GetParentFrame(*this))
        Profile::WriteString("Position", FromQt(frame->windowTitle()), CViewBlockEditor::PlacementText(*frame));
}

void CViewBlockDiagram::Rebuild()
{
    // A print job that was to print the old diagram as this view shows it prints the new one.
    PrintSelection* selection = GetMain() ? &GetMain()->GetPrintSelection() : nullptr;
    // Has to be found out while the old diagram still exists, as it compares addresses. The
    // pointer is then cleared so that it does not outlive the diagram.
    const bool printed = selection && m_diagram && selection->blockDiagramView == m_diagram.get();
    if (printed)
        selection->blockDiagramView = nullptr;
    // The tip item belongs to the old diagram. The objects below go in the reverse order of their
    // creation, because the jump maker and the editing were built on the diagram, and the diagram
    // on the source.
    m_tipItem = nullptr;
    m_jumps.reset();
    m_editing.reset();
    m_diagram.reset();
    m_source.reset();
    if (!m_project)
        return;
    BlockDiagramOptions options;
    // Without stored settings the options keep their default values.
    if (const DBlockDiagramSettings* settings = DiagramSettings(m_project))
        options.Load(*settings);
    m_source = std::make_unique<ProjectBlockSource>(*m_project);
    m_diagram = std::make_unique<BlockDiagram>(*m_source, options, LoadResString(kStringGlobal),
                                               LoadResString(kStringUnref));
    m_jumps = std::make_unique<BlockJumpMaker>(*m_project, *m_diagram, static_cast<BlockJumpHost&>(*this));
    m_editing = std::make_unique<BlockDiagramEditing>(*m_project, *m_diagram, *this);
    // Runs before the print selection gets the new diagram, so that printing finds it with the
    // settings applied.
    ApplySettings();
    if (printed)
        selection->blockDiagramView = m_diagram.get();
}

void CViewBlockDiagram::ApplySettings()
{
    if (!m_diagram)
        return;
    // Text metrics of the pixel-sized fonts are diagram units on the view's own device.
    QtBlockDiagramDevice device(m_canvas->viewport());
    m_diagram->ApplySettings(device);
}

// Needs a diagram; the callers check for it.
QSize CViewBlockDiagram::DiagramExtent() const
{
    const BlockDiagram& d = *m_diagram;
    // Half the gap between two boxes, then one pitch for each column from 0 to maxColumn. With a
    // pitch of 100, a box width of 60 and a maxColumn of 2 the width is 20 + 300 = 320.
    return {((d.columnPitch - d.boxWidth) >> 1) + int(d.maxColumn + 1) * d.columnPitch,
            int(d.rowCount) * d.rowPitch + d.boxHeight};
}

void CViewBlockDiagram::UpdateScrollSizes()
{
    if (!m_diagram)
        return;
    m_canvas->SetScrollSizes(DiagramExtent());
    m_canvas->UpdateScales();
}

void CViewBlockDiagram::SendHint(bool fromView, int hint, DBase* object)
{
    // The sender matters in OnUpdate: for a project change this view merely refreshes if it sent
    // the hint itself, but rebuilds if the sender is null.
    Host().UpdateActiveDocumentViews(fromView ? this : nullptr, hint, object);
}

void CViewBlockDiagram::LayoutAndRepaint()
{
    m_diagram->Layout();
    m_canvas->viewport()->update();
}

void CViewBlockDiagram::Refresh()
{
    UpdateScrollSizes();
    m_canvas->viewport()->update();
}

QPoint CViewBlockDiagram::ClientToDiagram(QPoint client) const
{
    // The one-pixel image exists just to give PrepareDC a painter. Inverting the transform it sets
    // up keeps mouse positions in line with what Paint draws at the same zoom and scroll position.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    m_canvas->PrepareDC(painter);
    return painter.worldTransform().inverted().map(QPointF(client)).toPoint();
}

void CViewBlockDiagram::Paint(QPainter& painter, const QRect& exposed)
{
    // Filled before PrepareDC, because the exposed rectangle is in viewport pixels and not in
    // diagram units.
    painter.fillRect(exposed, palette().color(QPalette::Button));
    if (!m_diagram)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    m_canvas->PrepareDC(painter);
    const int width = DiagramExtent().width(), height = DiagramExtent().height();
    // An etched frame around the diagram area: shadow lines, then white ones beside them.
    const auto polyline = [&painter](std::initializer_list<QPoint> points) {
        painter.drawPolyline(points.begin(), int(points.size()));
    };
    // Pen width 0 is Qt's cosmetic pen, one pixel wide at whatever zoom.
    painter.setPen(QPen(palette().color(QPalette::Dark), 0));
    polyline({{6, height - 1}, {6, 6}, {width - 1, 6}});
    polyline({{5, height + 1}, {width + 1, height + 1}, {width + 1, 5}});
    painter.setPen(QPen(Qt::white, 0));
    polyline({{4, height}, {4, 4}, {width, 4}});
    polyline({{6, height - 1}, {width - 1, height - 1}, {width - 1, 6}});
    m_diagram->DrawAll(painter);
    m_diagram->DrawSelections(painter);
    // The drag feedback lies over the diagram until the button comes up.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    if (m_dragState == DragState::JumpLine) {
        const DiagramPoint from{m_anchorPoint.x(), m_anchorPoint.y()}, to{m_lastPoint.x(), m_lastPoint.y()};
        const ArrowHead head = ArrowHeadPoints(from, to, kDragArrowLength, kDragArrowAngle);
        // The shaft ends at the base of the arrow head; the filled triangle covers the rest up to
        // the pointer.
        painter.drawLine(m_anchorPoint, QPoint(head.base.x, head.base.y));
        const QPoint triangle[] = {{head.wing1.x, head.wing1.y}, {head.wing2.x, head.wing2.y}, m_lastPoint};
        painter.setBrush(Qt::black);
        painter.drawPolygon(triangle, 3);
    } else if (m_dragState == DragState::RubberBand)
        painter.drawRect(QRect(m_anchorPoint, m_lastPoint).normalized());
}

// ---- Selection -----------------------------------------------------------------------------------

void CViewBlockDiagram::DeselectAll()
{
    if (!m_diagram)
        return;
    // Nodes that are not placed and references that are not shown keep their flag, here as in
    // SelectAll.
    for (const auto& node : m_diagram->Nodes())
        if (node->placed)
            node->selected = false;
    for (const auto& reference : m_diagram->References())
        if (reference->shown)
            reference->selected = false;
    m_canvas->viewport()->update();
}

void CViewBlockDiagram::SelectAll()
{
    if (!m_diagram)
        return;
    for (const auto& node : m_diagram->Nodes())
        if (node->placed)
            node->selected = true;
    for (const auto& reference : m_diagram->References())
        if (reference->shown)
            reference->selected = true;
    m_canvas->viewport()->update();
}

BlockNode* CViewBlockDiagram::GetSingleSelectedBlockNode() const
{
    if (!m_diagram)
        return nullptr;
    BlockNode* found = nullptr;
    int count = 0;
    for (const auto& node : m_diagram->Nodes())
        if (node->selected) {
            found = node.get();
            // The second selected node settles the answer, so the search ends there with null.
            if (++count == 2)
                return nullptr;
        }
    // A selected node with no block behind it counts as no result.
    return found && found->block ? found : nullptr;
}

void CViewBlockDiagram::SelectInBand(const QRect& band)
{
    // The band adds to the selection: items already selected stay so, whether or not they lie
    // inside it.
    const DiagramRect rect{band.left(), band.top(), band.right(), band.bottom()};
    for (const auto& node : m_diagram->Nodes())
        if (node->placed && !node->selected && node->IsInRect(rect))
            node->selected = true;
    for (const auto& reference : m_diagram->References())
        if (reference->shown && !reference->selected && reference->IsInRect(rect))
            reference->selected = true;
}

// ---- Hints ---------------------------------------------------------------------------------------

void CViewBlockDiagram::SyncBlockHint(std::uint32_t number)
{
    // The settings are applied in either case, but the scroll sizes and the repaint are skipped
    // when the sync reports no change.
    const bool changed = m_diagram->SyncBlock(number);
    ApplySettings();
    if (changed)
        Refresh();
}

void CViewBlockDiagram::SyncKeyHint(DBase* object)
{
    // A key inside a block syncs that block, one that belongs to the project syncs the global
    // keys. An object that is no key leads to a plain refresh.
    if (const auto* key = dynamic_cast<const DKey*>(object)) {
        if (const auto* block = dynamic_cast<const DBlock*>(KeyOwner(*key)))
            m_diagram->SyncBlock(block->GetNumber());
        else
            m_diagram->SyncGlobalKeys();
        ApplySettings();
    }
    Refresh();
}

void CViewBlockDiagram::OnUpdate(CView* sender, int hint, DBase* object)
{
    if (!m_diagram)
        return;
    // Empty if the object yields no block number; the hints about a single block are then ignored.
    const std::optional<std::uint32_t> number = CViewBlockEditor::HintBlockNumber(object);
    switch (hint) {
    case kHintBlockCreated:
        if (number) {
            m_diagram->AddBlock(*number);
            ApplySettings();
            Refresh();
        }
        break;
    case kHintBlockChanged:
    case kHintBlockSizeChanged:
        if (number)
            SyncBlockHint(*number);
        break;
    case kHintBlockRemoving:
        if (number) {
            m_diagram->RemoveBlock(*number);
            // The tip may still refer to the removed block, so it is dropped before the repaint.
            m_tipItem = nullptr;
            ApplySettings();
            Refresh();
        }
        break;
    case kHintProjectChanged:
        if (sender == this)
            Refresh();
        else
            RebuildAndRefresh();
        break;
    case kHintBlockEdited:
        if (!sender)
            RebuildAndRefresh();
        else if (const std::optional<int> edited = sender->GetViewNumber()) {
            // The view number of the sending editor serves as the number of its block, so just
            // that block is synced. A sender without a number changes nothing.
            SyncBlockHint(std::uint32_t(*edited));
        }
        break;
    case kHintFunctionKeyAdded:
    case kHintFunctionKeyRemoved:
    case kHintFunctionKeyChanged: SyncKeyHint(object); break;
    case kHintToolTipOptionChanged:
        m_tip->SetEnabled(ToolTipsOn());
        Refresh();
        break;
    default: break;
    }
}

void RegisterBlockDiagramView()
{
    // Registers a factory under the view kind; the caller of the factory receives a view without a
    // parent.
    RegisterViewClass(kViewBlockDiagram, [] { return new CViewBlockDiagram; });
}
