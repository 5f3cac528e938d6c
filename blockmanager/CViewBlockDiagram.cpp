#include "blockmanager/CViewBlockDiagram.h"

#include "blockmanager/BlockDiagram.h"
#include "blockmanager/BlockDiagramEditing.h"
#include "blockmanager/BlockDiagramPainting.h"
#include "blockmanager/BlockDiagramSettingsEditor.h"
#include "blockmanager/ProjectBlockSource.h"
#include "blockmanager/QtBlockDiagramDevice.h"
#include "core/ObjectTypeIds.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "dialogs/items/CDiaFKey.h"
#include "dialogs/items/DiaKeyField.h"
#include "dialogs/items/EditProjectObject.h"
#include "editors/CDiaBlockHeader.h"
#include "editors/CDiaBlockHeaderCreate.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DBlockDiagramSettings.h"
#include "model/DKey.h"
#include "platform/Profile.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "uikit/CAnisotropicScrollView.h"
#include "uikit/CChildFrame.h"
#include "uikit/CDataTipCtrl.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/FrameBars.h"
#include "uikit/FrameworkHost.h"
#include "uikit/GeneralSettings.h"
#include "uikit/MdiWorkspace.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"
#include "views/graphic/CViewBlockEditor.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

enum : unsigned {
    kStringEvent = 535,
    kStringDisplayIO = 597,
    kStringLocal = 598,
    kStringGlobal = 599,
    kStringBlockJumpWord = 600,
    kStringUnknownBlock = 601,
    kStringTextBlockWord = 602,
    kStringGraphicBlockWord = 603,
    kStringSystemBlockWord = 604,
    kStringUnknownReference = 605,
    kStringABlock = 606,
    kStringContract = 607,
    kStringExpand = 608,
    kStringUnrefNode = 609,
    kStringGlobalNode = 610,
    kStringTitle = 612,
    kStringFrom = 614,
    kStringTouchKeyDisplayIO = 615,
    kStringTouchKeyBlockJump = 616,
    kStringBlockJump = 617,
    kStringGraphicBlock = 632,
    kStringSystemBlock = 633,
    kStringTo = 643,
    kStringTextBlock = 647,
    kStringUnref = 871,
};

enum : int {
    kIdAddBlock = 30108,
    kIdHeader = 30112,
    kIdPointer = 30113,
    kIdBlockJump = 30114,
    kIdLocalKeyJump = 30115,
    kIdTouchKeyJump = 30116,
    kIdGlobalKeyMode = 30117,
    kIdDelete = 30118,
    kIdOpen = 30119,
    kIdToolbox = 30120,
    kIdSelectAll = 30151,
    kIdSettings = 30153,
    kIdFunctionKeys = 30162,
    kIdKeyFields = 30163,
    kIdZoomIn = 30061,
    kIdZoomOut = 30062,
    kIdBlockHeader = 30019,
};

constexpr int kHelpIdBlockManager = 334;
constexpr int kClickDistance = 3;
constexpr double kDragArrowLength = 10.0;
constexpr double kDragArrowAngle = 30.0;
constexpr std::size_t kTipTextLength = 79;
constexpr QRgb kTipBackground = qRgb(255, 255, 208);  // the COLORREF 0xD0FFFF
constexpr int kAutoScrollMs = 50;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
constexpr int kShowRestore = 9;

// A block editor changed its block; without a sender, anything in the blocks may have changed.
constexpr int kHintBlockEdited = 22;

struct ToolCommand
{
    int id;
    BlockManagerTool tool;
};

constexpr ToolCommand kToolCommands[] = {
    {kIdPointer, BlockManagerTool::Pointer},           {kIdBlockJump, BlockManagerTool::BlockJump},
    {kIdLocalKeyJump, BlockManagerTool::LocalKeyJump}, {kIdTouchKeyJump, BlockManagerTool::TouchKeyJump},
    {kIdGlobalKeyMode, BlockManagerTool::GlobalKeyMode},
};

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
constexpr MenuItem kReferenceMenu[] = {
    {kIdDelete, "&Delete"}, {kIdOpen, "&Open"}, {0, nullptr}, {kIdSettings, "&Settings..."}, {0, nullptr},
    {ID_EDIT_CUT, "Cu&t"},  {ID_EDIT_COPY, "&Copy"}, {ID_EDIT_PASTE, "&Paste"},
};

bool ToolTipsOn()
{
    const GeneralSettings* settings = Bars().Settings();
    return settings && settings->m_showToolTips;
}

DBlockDiagramSettings* DiagramSettings(const DProject* project)
{
    return project ? project->Get<DBlockDiagramSettings>(DProject::kBlockDiagramSettings) : nullptr;
}

Terminal* ProjectTerminal(const DProject* project)
{
    return project ? project->GetTerminal() : nullptr;
}

bool ModelHas(const DProject* project, AdapterKind kind)
{
    const Terminal* terminal = ProjectTerminal(project);
    return terminal && terminal->HasAdapterKind(kind);
}

bool IsEditorBlock(const DBlock* block)
{
    return block && (block->IsTextBlock() || block->IsGraphicBlock());
}

// The kind words of a block, in the order they are tested.
unsigned BlockKindString(const DBlock* block, bool lowerCase)
{
    if (block->IsSystemBlock())
        return lowerCase ? kStringSystemBlockWord : kStringSystemBlock;
    if (block->IsGraphicBlock())
        return lowerCase ? kStringGraphicBlockWord : kStringGraphicBlock;
    if (block->IsTextBlock())
        return lowerCase ? kStringTextBlockWord : kStringTextBlock;
    return kStringUnknownBlock;
}

std::string BlockDescription(const BlockNode& node)
{
    const std::string kind = LoadResString(BlockKindString(node.block, true));
    char text[512];
    if (node.name.empty())
        std::snprintf(text, sizeof text, "%s %u", kind.c_str(), node.number);
    else
        std::snprintf(text, sizeof text, "%s %u (%s)", kind.c_str(), node.number, OemToAnsi(node.name).c_str());
    return text;
}

// The block or project the key belongs to, through its containers.
const DBase* KeyOwner(const DKey& key)
{
    for (const DBase* parent = key.GetParent(); parent; parent = parent->GetParent())
        if (dynamic_cast<const DBlock*>(parent) || parent->GetType() == kTypeProject)
            return parent;
    return nullptr;
}

} // namespace

// The scroll view the diagram is drawn in; it hands its input and painting to the block manager.
class BlockDiagramCanvas final : public CAnisotropicScrollView
{
public:
    BlockDiagramCanvas(CViewBlockDiagram& view, QWidget* parent) : CAnisotropicScrollView(parent), m_view(view)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setMouseTracking(true);
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(viewport());
        m_view.Paint(painter, event->rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint point = event->position().toPoint();
        if (event->button() == Qt::LeftButton)
            m_view.OnLButtonDown(point);
        else if (event->button() == Qt::RightButton)
            m_view.OnRButtonDown(point, event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_view.OnMouseMove(event->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view.OnLButtonUp(event->position().toPoint(), event->modifiers() & Qt::ControlModifier);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view.OnLButtonDblClk(event->position().toPoint());
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        m_view.OnKeyDown(event->key(), event->modifiers() & Qt::ControlModifier);
    }
    bool viewportEvent(QEvent* event) override
    {
        // The tip sees the viewport's input first; a key hides it.
        m_view.m_tip->RelayEvent(viewport(), event);
        return CAnisotropicScrollView::viewportEvent(event);
    }

private:
    CViewBlockDiagram& m_view;
};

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
    connect(m_autoScroll, &QTimer::timeout, this, [this] { OnMouseMove(m_lastClient); });
}

CViewBlockDiagram::~CViewBlockDiagram()
{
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
    if (m_tip->Create(m_canvas->viewport(),
                      [this] { return TipRequestText(m_canvas->viewport()->mapFromGlobal(QCursor::pos())); })) {
        m_tip->SetBackground(QColor(kTipBackground));
        m_tip->SetEnabled(ToolTipsOn());
    }
    m_project = GetProject();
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
        frame->OnUpdateFrameTitle();
        RestorePlacement();
    }
}

void CViewBlockDiagram::RestorePlacement()
{
    CChildFrame* frame = GetParentFrame(*this);
    const std::string text = Profile::GetString("Position", FromQt(frame->windowTitle()));
    std::array<int, 9> values{};
    if (text.empty() || std::sscanf(text.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d", &values[0], &values[1], &values[2],
                                    &values[3], &values[4], &values[5], &values[6], &values[7], &values[8]) != 9)
        return;
    const int show = values[0] == kShowMinimized ? kShowRestore : values[0];
    frame->setGeometry(QRect(QPoint(values[5], values[6]), QPoint(values[7] - 1, values[8] - 1)));
    if (show == kShowMaximized)
        frame->showMaximized();
}

void CViewBlockDiagram::OnDestroyView()
{
    m_autoScroll->stop();
    m_tip->SetActive(false);
    if (CChildFrame* frame = GetParentFrame(*this))
        Profile::WriteString("Position", FromQt(frame->windowTitle()), CViewBlockEditor::PlacementText(*frame));
}

void CViewBlockDiagram::Rebuild()
{
    // A print job that was to print the old diagram as this view shows it prints the new one.
    PrintSelection* selection = GetMain() ? &GetMain()->GetPrintSelection() : nullptr;
    const bool printed = selection && m_diagram && selection->blockDiagramView == m_diagram.get();
    if (printed)
        selection->blockDiagramView = nullptr;
    m_tipItem = nullptr;
    m_jumps.reset();
    m_editing.reset();
    m_diagram.reset();
    m_source.reset();
    if (!m_project)
        return;
    BlockDiagramOptions options;
    if (const DBlockDiagramSettings* settings = DiagramSettings(m_project))
        options.Load(*settings);
    m_source = std::make_unique<ProjectBlockSource>(*m_project);
    m_diagram = std::make_unique<BlockDiagram>(*m_source, options, LoadResString(kStringGlobal),
                                               LoadResString(kStringUnref));
    m_jumps = std::make_unique<BlockJumpMaker>(*m_project, *m_diagram, static_cast<BlockJumpHost&>(*this));
    m_editing = std::make_unique<BlockDiagramEditing>(*m_project, *m_diagram, *this);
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

QSize CViewBlockDiagram::DiagramExtent() const
{
    const BlockDiagram& d = *m_diagram;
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
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    m_canvas->PrepareDC(painter);
    return painter.worldTransform().inverted().map(QPointF(client)).toPoint();
}

void CViewBlockDiagram::Paint(QPainter& painter, const QRect& exposed)
{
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
            if (++count == 2)
                return nullptr;
        }
    return found && found->block ? found : nullptr;
}

void CViewBlockDiagram::SelectInBand(const QRect& band)
{
    const DiagramRect rect{band.left(), band.top(), band.right(), band.bottom()};
    for (const auto& node : m_diagram->Nodes())
        if (node->placed && !node->selected && node->IsInRect(rect))
            node->selected = true;
    for (const auto& reference : m_diagram->References())
        if (reference->shown && !reference->selected && reference->IsInRect(rect))
            reference->selected = true;
}

// ---- Mouse ---------------------------------------------------------------------------------------

void CViewBlockDiagram::OnLButtonDown(QPoint client)
{
    if (!m_diagram)
        return;
    const QPoint point = ClientToDiagram(client);
    if (BlockNode* node = m_diagram->ExpandBoxAt(point.x(), point.y())) {
        node->expanded = !node->expanded;
        m_diagram->PlaceNodes();
        m_diagram->RouteAll();
        m_canvas->viewport()->update();
        UpdateScrollSizes();
        return;
    }
    m_buttonDown = true;
    m_anchorPoint = point;
    m_lastPoint = point;
}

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
    m_lastClient = client;
    // The leftmost pixel column counts as outside, so that a drag can scroll left at the screen's edge.
    QPoint probe = client;
    if (probe.x() == 0)
        probe.setX(-1);
    const QPoint previous = m_lastPoint;
    m_lastPoint = ClientToDiagram(probe);
    const QRect rect = m_canvas->viewport()->rect();
    const bool outside = !rect.contains(probe);
    if (m_lastPoint != previous) {
        if (m_dragState != DragState::None)
            m_canvas->viewport()->update();
        if (outside && m_dragState != DragState::None)
            AutoScroll(probe.x() < rect.left() || probe.x() > rect.right(),
                       probe.y() < rect.top() || probe.y() > rect.bottom());
        if (m_dragState == DragState::None && m_buttonDown) {
            BlockNode* node = m_diagram->NodeAt(m_anchorPoint.x(), m_anchorPoint.y());
            if (m_tool != BlockManagerTool::Pointer) {
                if (MayStartToolDrag(node))
                    StartDrag(DragState::JumpLine);
            } else {
                const double dx = m_lastPoint.x() - m_anchorPoint.x(), dy = m_lastPoint.y() - m_anchorPoint.y();
                if (std::sqrt(dx * dx + dy * dy) > kClickDistance) {
                    if (!node)
                        StartDrag(DragState::RubberBand);
                    else if (node->block || node == m_diagram->Global())
                        StartDrag(DragState::JumpLine);
                }
            }
        }
    }
    if (outside && m_buttonDown) {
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
    const QPoint bottomRight =
        ClientToDiagram(QPoint(rect.right() - m_canvas->verticalScrollBar()->sizeHint().width(),
                               rect.bottom() - m_canvas->horizontalScrollBar()->sizeHint().height()));
    // The point comes to lie at the far end of the visible area, or at its near edge.
    const int x = m_lastPoint.x() > bottomRight.x() ? m_lastPoint.x() - (bottomRight.x() - topLeft.x())
                                                    : m_lastPoint.x();
    const int y = m_lastPoint.y() > bottomRight.y() ? m_lastPoint.y() - (bottomRight.y() - topLeft.y())
                                                    : m_lastPoint.y();
    m_canvas->ScrollToPosition(x, y, scrollX, scrollY);
}

void CViewBlockDiagram::OnLButtonUp(QPoint client, bool control)
{
    m_autoScroll->stop();
    if (!m_buttonDown || !m_diagram)
        return;
    m_lastPoint = ClientToDiagram(client);
    m_buttonDown = false;
    const double dx = m_lastPoint.x() - m_anchorPoint.x(), dy = m_lastPoint.y() - m_anchorPoint.y();
    const DragState state = m_dragState;
    m_dragState = DragState::None;
    m_canvas->viewport()->update();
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
        if (!made)
            Click(control);
        break;
    }
    case DragState::RubberBand:
        if (!control)
            DeselectAll();
        SelectInBand(QRect(m_anchorPoint, m_lastPoint).normalized());
        break;
    case DragState::None: Click(control); break;
    }
}

void CViewBlockDiagram::Click(bool control)
{
    // Only an item that is not selected yet and lies under both the press and the release counts.
    BlockNode* node = m_diagram->NodeAt(m_anchorPoint.x(), m_anchorPoint.y());
    BlockReference* reference = nullptr;
    if (!node || node->selected || node != m_diagram->NodeAt(m_lastPoint.x(), m_lastPoint.y())) {
        node = nullptr;
        reference = m_diagram->ReferenceAt(m_anchorPoint.x(), m_anchorPoint.y());
        if (reference && (reference->selected || reference != m_diagram->ReferenceAt(m_lastPoint.x(), m_lastPoint.y())))
            reference = nullptr;
    }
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
    if (m_diagram->ExpandBoxAt(point.x(), point.y()))
        return;
    const BlockNode* node = m_diagram->NodeAt(point.x(), point.y());
    if (!node)
        return;
    if (node->block) {
        if (node->block->IsTextBlock())
            OpenOrActivateView(kViewTextBlock, int(node->number));
        else if (node->block->IsGraphicBlock())
            OpenOrActivateView(kViewGraphicBlock, int(node->number));
        else if (node->block->IsSystemBlock())
            EditBlockHeader(node->number, this);
    } else if (node == m_diagram->Global() && ModelHas(m_project, AdapterKind::Key)) {
        OpenFunctionKeysView();
    }
}

void CViewBlockDiagram::OnRButtonDown(QPoint client, QPoint global)
{
    if (!m_diagram)
        return;
    if (m_buttonDown)
        OnLButtonUp(client, false);
    m_tip->SetActive(false);
    if (CChildFrame* frame = GetParentFrame(*this); frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
    const QPoint point = ClientToDiagram(client);
    int popup = kPopupGlobal;
    if (BlockNode* node = m_diagram->NodeAt(point.x(), point.y())) {
        popup = kPopupBlock;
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
    const std::unique_ptr<QMenu> menu = MakeContextMenu(popup);
    menu->exec(global - QPoint(menu->sizeHint().width() / 2, 0));
}

std::unique_ptr<QMenu> CViewBlockDiagram::MakeContextMenu(int popup)
{
    const std::span<const MenuItem> items = popup == kPopupBlock       ? std::span<const MenuItem>(kBlockMenu)
                                            : popup == kPopupReference ? std::span<const MenuItem>(kReferenceMenu)
                                                                       : std::span<const MenuItem>(kGlobalMenu);
    auto menu = std::make_unique<QMenu>(this);
    for (const MenuItem& item : items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        CCmdUI ui(item.id);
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
    if (key == Qt::Key_Delete && !control)
        OnCommand(kIdDelete);
}

// ---- Tips ----------------------------------------------------------------------------------------

bool CViewBlockDiagram::GetTipText(QPoint client, std::string& text, const void*& item) const
{
    if (!m_diagram)
        return false;
    const QPoint point = ClientToDiagram(client);
    if (const BlockNode* node = m_diagram->ExpandBoxAt(point.x(), point.y())) {
        item = node;
        text = GetNodeTipText(*node, true);
    } else if (const BlockNode* box = m_diagram->NodeAt(point.x(), point.y())) {
        item = box;
        text = GetNodeTipText(*box, false);
    } else if (const BlockReference* reference = m_diagram->ReferenceAt(point.x(), point.y())) {
        item = reference;
        text = GetReferenceTipText(*reference);
    } else {
        text.clear();
    }
    return !text.empty();
}

std::string CViewBlockDiagram::GetNodeTipText(const BlockNode& node, bool expandBox) const
{
    std::string text;
    if (&node == m_diagram->Global()) {
        text = LoadResString(kStringGlobalNode);
    } else if (&node == m_diagram->Unref()) {
        text = LoadResString(kStringUnrefNode);
    } else if (node.block) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%s %u - %s", LoadResString(BlockKindString(node.block, false)).c_str(),
                      node.number, OemToAnsi(node.name).c_str());
        text = buffer;
    } else {
        text = LoadResString(kStringABlock);
    }
    if (expandBox)
        text += LoadResString(node.expanded ? kStringContract : kStringExpand);
    return text;
}

std::string CViewBlockDiagram::GetReferenceTipText(const BlockReference& reference) const
{
    std::string text;
    const auto keyJump = [&](unsigned what) {
        text = LoadResString(reference.fromNode == m_diagram->Global() ? kStringGlobal : kStringLocal) + ' ';
        // A touch key that runs a macro with jumps has no key number: its kind stands in for it.
        if (const auto* key = dynamic_cast<const DKey*>(reference.source))
            text += 'F' + std::to_string(key->GetNumber());
        else if (reference.source)
            text += reference.source->GetTypeDisplayName();
        text += ' ' + LoadResString(what);
    };
    switch (reference.kind) {
    case 1: text = LoadResString(kStringBlockJump); break;
    case 2: keyJump(kStringBlockJumpWord); break;
    case 3: keyJump(kStringDisplayIO); break;
    case 4: text = LoadResString(kStringTouchKeyBlockJump); break;
    case 5: text = LoadResString(kStringTouchKeyDisplayIO); break;
    case 6:
        text = (reference.source ? reference.source->GetTypeDisplayName() : std::string()) + ' ' +
               LoadResString(kStringEvent) + ',';
        break;
    default: text = LoadResString(kStringUnknownReference); break;
    }
    if (reference.fromNode && reference.fromNode->block && reference.kind != 6)
        text += ' ' + LoadResString(kStringFrom) + ' ' + BlockDescription(*reference.fromNode);
    if (reference.toNode && reference.toNode->block)
        text += ' ' + LoadResString(kStringTo) + ' ' + BlockDescription(*reference.toNode);
    return text;
}

QString CViewBlockDiagram::TipRequestText(QPoint client) const
{
    std::string text;
    const void* item = nullptr;
    if (!m_canvas->viewport()->rect().contains(client) || !GetTipText(client, text, item))
        return {};
    if (text.size() > kTipTextLength)
        text.resize(kTipTextLength);
    return ToQt(text);
}

void CViewBlockDiagram::TrackTip(QPoint client)
{
    if (!ToolTipsOn()) {
        m_tip->SetActive(false);
        return;
    }
    const QWidget* active = QApplication::activeWindow();
    if (!active || !active->isAncestorOf(this)) {
        m_tip->SetActive(false);
        return;
    }
    CChildFrame* frame = GetParentFrame(*this);
    if (!frame || Workspace().ActiveChildFrame() != frame || !m_canvas->viewport()->rect().contains(client)) {
        m_tip->SetActive(false);
        return;
    }
    std::string text;
    const void* item = nullptr;
    const bool hasText = GetTipText(client, text, item);
    if (!hasText || item != m_tipItem)
        m_tip->SetActive(false);
    m_tipItem = hasText ? item : nullptr;
    if (hasText)
        m_tip->SetActive(true);
}

// ---- Hints ---------------------------------------------------------------------------------------

void CViewBlockDiagram::SyncBlockHint(std::uint32_t number)
{
    const bool changed = m_diagram->SyncBlock(number);
    ApplySettings();
    if (changed)
        Refresh();
}

void CViewBlockDiagram::SyncKeyHint(DBase* object)
{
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

// ---- Commands ------------------------------------------------------------------------------------

void CViewBlockDiagram::RebuildAndRefresh()
{
    if (m_editDepth > 0) {
        m_rebuildPending = true;
        return;
    }
    Rebuild();
    Refresh();
}

template <class Edit>
void CViewBlockDiagram::RunEdit(Edit edit)
{
    ++m_editDepth;
    edit();
    if (--m_editDepth == 0 && m_rebuildPending) {
        m_rebuildPending = false;
        Rebuild();
        Refresh();
    }
}

void CViewBlockDiagram::Settings()
{
    if (!EditBlockDiagramSettings(*m_diagram, *m_project, this))
        return;
    ApplySettings();
    m_diagram->Layout();
    m_canvas->viewport()->update();
    UpdateScrollSizes();
}

void CViewBlockDiagram::SetZoomStep(bool in)
{
    int zoom = GetZoom();
    if (in && zoom < kMaxZoom)
        zoom = std::min(kMaxZoom, (zoom / kZoomStep + 1) * kZoomStep);
    else if (!in && zoom > kMinZoom)
        zoom = std::max(kMinZoom, zoom / kZoomStep * kZoomStep - kZoomStep);
    m_canvas->SetZoom(zoom, false);
    ApplySettings();
    m_canvas->viewport()->update();
    if (DBlockDiagramSettings* settings = DiagramSettings(m_project))
        settings->m_scale.SetValue(std::uint32_t(zoom));
    Host().SetActiveDocumentModified(true);
}

void CViewBlockDiagram::AddBlock()
{
    if (!ProjectTerminal(m_project) || !ConfirmNewBlockGrowth(*m_project))
        return;
    CDiaBlockHeaderCreate dialog(this);
    dialog.SetOpenEditor(m_diagram->Options().openNewBlock);
    if (dialog.exec() == QDialog::Accepted)
        UpdateScrollSizes();
}

bool CViewBlockDiagram::CanOpen() const
{
    if (!m_diagram)
        return false;
    const TFKey* globalKeys = ProjectTerminal(m_project) ? ProjectTerminal(m_project)->GetFunctionKeys() : nullptr;
    const bool hasGlobalKeys = globalKeys && globalKeys->GetCount() > 0;
    bool openable = false;
    int nodes = 0;
    for (const auto& node : m_diagram->Nodes()) {
        if (!node->selected)
            continue;
        if (IsEditorBlock(node->block) || (node.get() == m_diagram->Global() && hasGlobalKeys))
            openable = true;
        if (++nodes == 2)
            break;
    }
    int references = 0;
    for (const auto& reference : m_diagram->References())
        if (reference->selected) {
            ++references;
            if (reference->fromNode && reference->fromNode != m_diagram->Unref())
                openable = true;
        }
    return openable && (nodes > 0 || references == 1);
}

void CViewBlockDiagram::Open()
{
    bool opened = false;
    for (const auto& node : m_diagram->Nodes()) {
        if (!node->selected)
            continue;
        if (IsEditorBlock(node->block))
            opened = OpenOrActivateView(node->block->IsGraphicBlock() ? kViewGraphicBlock : kViewTextBlock,
                                        int(node->number)) ||
                     opened;
        else if (node.get() == m_diagram->Global())
            opened = OpenFunctionKeysView() || opened;
    }
    if (opened)
        return;
    for (const auto& reference : m_diagram->References())
        if (reference->selected && reference->fromNode && reference->source) {
            EditProjectObject(reference->source, false);
            return;
        }
}

void CViewBlockDiagram::Header()
{
    const BlockNode* node = GetSingleSelectedBlockNode();
    const DBlockContainer* blocks = m_project ? m_project->Get<DBlockContainer>(DProject::kBlockList) : nullptr;
    if (node && blocks && blocks->FindBlock(node->number))
        EditBlockHeader(node->number, this);
}

void CViewBlockDiagram::FunctionKeys()
{
    if (const BlockNode* node = GetSingleSelectedBlockNode()) {
        CDiaFKey dialog(node->block, nullptr, -1, this);
        dialog.exec();
    }
}

void CViewBlockDiagram::KeyFields()
{
    const BlockNode* node = GetSingleSelectedBlockNode();
    if (DKeyField* keyField = node ? node->block->GetKeyField() : nullptr)
        RunKeyFieldDialog(*keyField, -1, this);
}

void CViewBlockDiagram::TogglePalette()
{
    GeneralSettings* settings = Bars().Settings();
    if (!settings)
        return;
    settings->m_showDiagramPalette = settings->m_showDiagramPalette ? 0 : 1;
    if (settings->m_showDiagramPalette)
        for (int i = 0; i < 10; ++i)
            RestoreFloatingPalettes();
    UpdateFontBox();
}

bool CViewBlockDiagram::OnCommand(int id)
{
    for (const ToolCommand& row : kToolCommands)
        if (row.id == id) {
            m_tool = row.tool;
            return true;
        }
    if (!m_diagram)
        return false;
    switch (id) {
    case kIdAddBlock: AddBlock(); return true;
    case kIdOpen:
        if (CanOpen())
            Open();
        return true;
    case kIdHeader:
    case kIdBlockHeader: Header(); return true;
    case kIdFunctionKeys: FunctionKeys(); return true;
    case kIdKeyFields: KeyFields(); return true;
    case kIdZoomIn: SetZoomStep(true); return true;
    case kIdZoomOut: SetZoomStep(false); return true;
    case kIdToolbox: TogglePalette(); return true;
    case kIdSelectAll: SelectAll(); return true;
    case kIdSettings: Settings(); return true;
    case ID_EDIT_COPY: RunEdit([this] { m_editing->Copy(); }); return true;
    case ID_EDIT_CUT:
        if (m_editing->CanCut())
            RunEdit([this] { m_editing->Cut(); });
        return true;
    case ID_EDIT_PASTE:
        if (m_editing->CanPaste())
            RunEdit([this] { m_editing->Paste(); });
        return true;
    case kIdDelete:
    case ID_EDIT_CLEAR:
        if (m_editing->CanDelete())
            RunEdit([this] { m_editing->Delete(); });
        return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
        // "Print view contents" prints this diagram as the view shows it; the document prints.
        if (DMain* main = GetMain())
            main->GetPrintSelection().blockDiagramView = m_diagram.get();
        return false;
    default: return false;
    }
}

bool CViewBlockDiagram::OnUpdateCommand(CCmdUI& ui)
{
    const int id = ui.GetId();
    const Terminal* terminal = ProjectTerminal(m_project);
    const auto toolEnabled = [&](BlockManagerTool tool) {
        switch (tool) {
        case BlockManagerTool::Pointer: return true;
        case BlockManagerTool::BlockJump: return ModelHas(m_project, AdapterKind::TxJump);
        case BlockManagerTool::TouchKeyJump: return terminal && terminal->HasTouchKeys();
        case BlockManagerTool::LocalKeyJump:
        case BlockManagerTool::GlobalKeyMode: return ModelHas(m_project, AdapterKind::Key);
        }
        return false;
    };
    for (const ToolCommand& row : kToolCommands)
        if (row.id == id) {
            ui.Enable(toolEnabled(row.tool));
            ui.SetCheck(m_tool == row.tool);
            return true;
        }
    const bool single = GetSingleSelectedBlockNode() != nullptr;
    switch (id) {
    case kIdAddBlock: ui.Enable(m_diagram != nullptr); return true;
    case kIdOpen: ui.Enable(CanOpen()); return true;
    case kIdHeader:
    case kIdBlockHeader: ui.Enable(single); return true;
    case kIdFunctionKeys: ui.Enable(single && terminal && terminal->GetBlockFunctionKeys()); return true;
    case kIdKeyFields: ui.Enable(single && ModelHas(m_project, AdapterKind::KeyField)); return true;
    case kIdZoomIn: ui.Enable(m_diagram && GetZoom() < kMaxZoom); return true;
    case kIdZoomOut: ui.Enable(m_diagram && GetZoom() > kMinZoom); return true;
    case kIdToolbox: {
        const GeneralSettings* settings = Bars().Settings();
        ui.SetCheck(settings && settings->m_showDiagramPalette);
        return true;
    }
    case kIdSelectAll:
        ui.Enable(m_diagram && (!m_diagram->Nodes().empty() || !m_diagram->References().empty()));
        return true;
    case kIdSettings: ui.Enable(m_diagram != nullptr); return true;
    case ID_EDIT_COPY: ui.Enable(m_editing && m_editing->CanCopy()); return true;
    case ID_EDIT_CUT: ui.Enable(m_editing && m_editing->CanCut()); return true;
    case ID_EDIT_PASTE: ui.Enable(m_editing && m_editing->CanPaste()); return true;
    case kIdDelete:
    case ID_EDIT_CLEAR: ui.Enable(m_editing && m_editing->CanDelete()); return true;
    default: return false;
    }
}

void RegisterBlockDiagramView()
{
    RegisterViewClass(kViewBlockDiagram, [] { return new CViewBlockDiagram; });
}
