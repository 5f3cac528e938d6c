#include "views/graphic/CViewGraph.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "app/PaletteVisibility.h"
#include "app/UpdateHints.h"
#include "app/ViewHelpers.h"
#include "app/ViewKinds.h"
#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "app/ProjectClipboard.h"
#include "dialogs/editor/CDiaCreateSeries.h"
#include "dialogs/editor/CDiaSelectObject.h"
#include "dialogs/items/SymbolDialogs.h"
#include "editors/graphic/GridSettings.h"
#include "model/blocks/DBlockContainer.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/graphics/DGrKind.h"
#include "model/graphics/DGrObject.h"
#include "model/graphics/DGrStaticText.h"
#include "model/graphics/TGrTrendRules.h"
#include "model/items/DSymbol.h"
#include "platform/DibImage.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "render/bitmap/DibToolkit.h"
#include "render/raster/ColorScreen.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/CommandRouting.h"
#include "uikit/CPaletteBar.h"
#include "uikit/CommandIds.h"
#include "uikit/PropertySheetLaunchers.h"
#include "uikit/QtText.h"
#include "uikit/WaitCursor.h"
#include "views/graphic/GraphCanvas.h"
#include "views/graphic/SessionPass.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QComboBox>
#include <QMdiArea>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace {

enum : unsigned {
    kStringGraphicTitle = 33700,
    kStringRefresh = 33701,
    kStringCreateSymbol = 33702,
    kStringSymbolName = 33703,
};

enum : int {
    kIdPatternBox = 20012,
    kIdLineWidthBox = 20013,
    kIdFontBox = 20014,
    kIdBlockColor = 20020,
    kIdForegroundColor = 20021,
    kIdBackgroundColor = 20022,
};

constexpr int kHelpIdGraphicEditor = 5;
constexpr std::uint32_t kNoColor = CColorSelectButton::kNoColor;
constexpr int kTickLength = 10;
constexpr QRgb kMarginGrey = qRgb(192, 192, 192);

// When a tool command is enabled.
enum class ToolRule { Always, Ordinary, ColourDisplay, Adapter, Trend };

// A tool command: the tool, the object type it creates and the extras it sets (-1: untouched and
// not part of the tick), and its enabling rule.
struct ToolCommand
{
    int id;
    int tool;
    std::uint32_t type;
    int filled;
    int frame;
    ToolRule rule;
    AdapterKind adapter;
};

constexpr AdapterKind kNoAdapter = AdapterKind::GrPrimitive;

constexpr ToolCommand kToolCommands[] = {
    {30027, GraphBlockEditor::kToolPointer, 0, -1, -1, ToolRule::Always, kNoAdapter},
    {30028, GraphBlockEditor::kToolBlockSelect, 0, -1, -1, ToolRule::Always, kNoAdapter},
    {30029, GraphBlockEditor::kToolSymbol, 0, -1, -1, ToolRule::Always, kNoAdapter},
    {30030, GraphBlockEditor::kToolObject, kTypeGrLine, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30031, GraphBlockEditor::kToolObject, kTypeGrEllipse, 0, -1, ToolRule::Ordinary, kNoAdapter},
    {30065, GraphBlockEditor::kToolObject, kTypeGrEllipse, 1, -1, ToolRule::Ordinary, kNoAdapter},
    {30032, GraphBlockEditor::kToolObject, kTypeGrRectangle, 0, 0, ToolRule::Ordinary, kNoAdapter},
    {30066, GraphBlockEditor::kToolObject, kTypeGrRectangle, 1, 0, ToolRule::Ordinary, kNoAdapter},
    {30082, GraphBlockEditor::kToolObject, kTypeGrRectangle, 0, 1, ToolRule::ColourDisplay, kNoAdapter},
    {30076, GraphBlockEditor::kToolObject, kTypeGrRectangle, 0, 2, ToolRule::ColourDisplay, kNoAdapter},
    {30083, GraphBlockEditor::kToolObject, kTypeGrRectangle, 1, 1, ToolRule::ColourDisplay, kNoAdapter},
    {30077, GraphBlockEditor::kToolObject, kTypeGrRectangle, 1, 2, ToolRule::ColourDisplay, kNoAdapter},
    {30033, GraphBlockEditor::kToolObject, kTypeGrArc, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30034, GraphBlockEditor::kToolObject, kTypeGrStaticSymbol, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30035, GraphBlockEditor::kToolObject, kTypeGrStaticText, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30057, GraphBlockEditor::kToolObject, kTypeGrJump, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30084, GraphBlockEditor::kToolObject, kTypeGrKeyBox, -1, -1, ToolRule::Adapter, AdapterKind::GrKeyBox},
    {30085, GraphBlockEditor::kToolObject, kTypeGrTouchKey, -1, -1, ToolRule::Adapter, AdapterKind::GrTouchKey},
    {30036, GraphBlockEditor::kToolObject, kTypeGrDigText, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30037, GraphBlockEditor::kToolObject, kTypeGrDigSymbol, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30038, GraphBlockEditor::kToolObject, kTypeGrDigFill, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30086, GraphBlockEditor::kToolObject, kTypeGrOPC, -1, -1, ToolRule::Adapter, AdapterKind::GrOPC},
    {30039, GraphBlockEditor::kToolObject, kTypeGrAnaNumeric, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30040, GraphBlockEditor::kToolObject, kTypeGrAnaBar, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30041, GraphBlockEditor::kToolObject, kTypeGrAnaVU, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30042, GraphBlockEditor::kToolObject, kTypeGrTrend, -1, -1, ToolRule::Trend, AdapterKind::GrTrend},
    {30043, GraphBlockEditor::kToolObject, kTypeGrAnaSlide, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30044, GraphBlockEditor::kToolObject, kTypeGrAnaSMeter, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30045, GraphBlockEditor::kToolObject, kTypeGrMultiSymbol, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30046, GraphBlockEditor::kToolObject, kTypeGrMultipleChoice, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30047, GraphBlockEditor::kToolObject, kTypeGrAscii, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30070, GraphBlockEditor::kToolObject, kTypeGrDiagram, -1, -1, ToolRule::Adapter, AdapterKind::GrDiagram},
    {30075, GraphBlockEditor::kToolObject, kTypeGrAnaFill, -1, -1, ToolRule::Adapter, AdapterKind::GrAnaFill},
    {30148, GraphBlockEditor::kToolObject, kTypeGrNumericTable, -1, -1, ToolRule::Adapter,
     AdapterKind::GrNumericTable},
    {30048, GraphBlockEditor::kToolObject, kTypeGrClockAnalog, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30049, GraphBlockEditor::kToolObject, kTypeGrClockDigital, -1, -1, ToolRule::Ordinary, kNoAdapter},
    {30071, GraphBlockEditor::kToolObject, kTypeGrAlarmBanner, -1, -1, ToolRule::Adapter,
     AdapterKind::GrAlarmBanner},
    {30109, GraphBlockEditor::kToolObject, kTypeGrLibText, -1, -1, ToolRule::Adapter, AdapterKind::GrLibText},
    {30185, GraphBlockEditor::kToolObject, kTypeGrTCPIPCmdPrompt, -1, -1, ToolRule::Adapter,
     AdapterKind::GrTCPIPCmdPrompt},
};

const ToolCommand* FindToolCommand(int id)
{
    for (const ToolCommand& command : kToolCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

// A layout command: the engine's operation on the selection and how many objects it needs.
struct LayoutCommand
{
    int id;
    void (GraphBlockEditor::*operation)();
    std::size_t minimum;
};

constexpr LayoutCommand kLayoutCommands[] = {
    {30088, &GraphBlockEditor::AlignLeft, 2},
    {30089, &GraphBlockEditor::AlignRight, 2},
    {30090, &GraphBlockEditor::AlignTop, 2},
    {30091, &GraphBlockEditor::AlignBottom, 2},
    {30092, &GraphBlockEditor::AlignVerticalCenter, 2},
    {30093, &GraphBlockEditor::AlignHorizontalCenter, 2},
    {30095, &GraphBlockEditor::MakeSameWidth, 2},
    {30096, &GraphBlockEditor::MakeSameHeight, 2},
    {30097, &GraphBlockEditor::MakeSameSize, 2},
    {30098, &GraphBlockEditor::SpaceEvenlyVertical, 3},
    {30099, &GraphBlockEditor::SpaceEvenlyHorizontal, 3},
    {30102, &GraphBlockEditor::TileVertical, 2},
    {30103, &GraphBlockEditor::TileHorizontal, 2},
    {30100, &GraphBlockEditor::MoveToFront, 0},
    {30101, &GraphBlockEditor::MoveToBack, 0},
    {30123, &GraphBlockEditor::CreateSeries, 2},
};

const TDisplay* DisplayOf(const DProject* project)
{
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    return terminal ? terminal->GetDisplay() : nullptr;
}

bool IsColourDisplay(const DProject* project)
{
    const TDisplay* display = DisplayOf(project);
    return display && display->GetColorCount() > 2;
}

// The number of trends in every graphic block of the project.
std::size_t CountTrends(const DProject& project)
{
    std::size_t count = 0;
    const auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
    if (!blocks)
        return 0;
    for (const auto& child : blocks->Children())
        if (const auto* block = dynamic_cast<const DGraphicBlock*>(child.get()))
            for (const auto& object : block->Children())
                count += object->GetType() == kTypeGrTrend ? 1 : 0;
    return count;
}

template <class Control>
Control* FrameControl(int id)
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->findChild<Control*>(QStringLiteral("Control%1").arg(id)) : nullptr;
}

std::uint32_t& NextBlockNumber()
{
    static std::uint32_t number = 0;
    return number;
}

} // namespace

CViewGraph::CViewGraph() : CViewBlockEditor(kViewGraphicBlock)
{
    m_canvas = new GraphCanvas(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_canvas);
    setFocusProxy(m_canvas);

    m_session.Reset();
    BindBlock(std::uint32_t(GetNextViewNumber()), kGraphicBlock);
    m_session.SetZoom(2, 2);
    ComputeMargins();
}

CViewGraph::~CViewGraph()
{
    m_engine.Bind(nullptr, nullptr, nullptr);
    m_session.Reset();
}

void CViewGraph::SetNextBlockNumber(std::uint32_t number)
{
    NextBlockNumber() = number;
    SetNextViewNumber(int(number));
}

QAbstractScrollArea& CViewGraph::ScrollArea() const
{
    return *m_canvas;
}

QWidget* CViewGraph::GetCanvas() const
{
    return m_canvas->viewport();
}

QWidget* CViewGraph::GetInputWidget()
{
    return m_canvas->viewport();
}

void CViewGraph::SetBlock(DBlock* block)
{
    auto* graphic = dynamic_cast<DGraphicBlock*>(block);
    m_engine.Bind(graphic, &m_session, this);
    m_session.Bind(this, GetBlockProject(), graphic, &m_engine);
}

DBlock* CViewGraph::GetBlock() const
{
    return m_engine.GetBlock();
}

std::string CViewGraph::GetTitleText() const
{
    if (!const_cast<CViewGraph*>(this)->CheckBlock())
        return AnsiToOem(LoadResString(kStringRefresh));
    char text[256];
    std::snprintf(text, sizeof text, AnsiToOem(LoadResString(kStringGraphicTitle)).c_str(), int(GetBlockNumber()),
                  GetBlock()->GetNameField().GetString().c_str());
    return text;
}

void CViewGraph::OnInitialUpdate()
{
    m_session.SetZoom(2, 2);
    ComputeMargins();
    CViewBlockEditor::OnInitialUpdate();
    if (const CMainFrame* frame = GetMainFrame())
        m_showBackgroundBlock = frame->m_showBackgroundBlock != 0;
    FitFrameToScreen(true);
    m_engine.UpdateHScrollBar();
    m_engine.UpdateVScrollBar();
    if (COstMdiChildWnd* frame = GetParentFrame(*this))
        frame->SetHelpId(kHelpIdGraphicEditor);
}

void CViewGraph::ComputeMargins()
{
    // Around the screen: plain margins of the same width at every zoom.
    m_margins = Margins{};
    m_session.SetOrigin(m_margins.left, m_margins.top);
    m_session.SetMargins(m_margins.right, m_margins.bottom);
}

QRect CViewGraph::ScreenWindowRect() const
{
    const WindowRect rect = m_session.TerminalToWindowRect(
        GrRect(0, 0, std::int32_t(m_session.GetScreenWidth()) - 1, std::int32_t(m_session.GetScreenHeight()) - 1));
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom));
}

bool CViewGraph::HoldsStaleReferences() const
{
    const DGraphicBlock* block = m_engine.GetBlock();
    if (!block)
        return false;
    std::unordered_set<const DBase*> live;
    for (const auto& child : block->Children())
        live.insert(child.get());
    const std::vector<DGrObject*>& selection = m_engine.GetSelection();
    return std::any_of(selection.begin(), selection.end(), [&live](const DGrObject* object) { return !live.contains(object); });
}

bool CViewGraph::IsOrdinaryBlock() const
{
    const DGraphicBlock* block = m_engine.GetBlock();
    return block && block->IsOrdinaryBlock();
}

// Painting.

void CViewGraph::InvalidateView()
{
    m_shownOutside = QRegion();
    m_invalid = QRegion(m_canvas->viewport()->rect());
    m_canvas->viewport()->update();
}

void CViewGraph::InvalidateWindow(const WindowRect& rect)
{
    const QRect area(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom));
    m_shownOutside -= area;
    m_invalid += area;
    m_canvas->viewport()->update(area);
}

void CViewGraph::UpdateWindow()
{
    if (!m_invalid.isEmpty() && m_canvas->viewport()->isVisible())
        m_canvas->viewport()->repaint(m_invalid);
}

void CViewGraph::PaintDib(const WindowRect& dest, std::span<const std::uint8_t> dib, const WindowRect& source)
{
    const QSize size = m_canvas->viewport()->size();
    if (m_windowImage.size() != size) {
        m_windowImage = QImage(size, QImage::Format_RGB32);
        m_windowImage.fill(kMarginGrey);
    }
    const QRect area(QPoint(dest.left, dest.top), QPoint(dest.right, dest.bottom));
    {
        QPainter painter(&m_windowImage);
        ::PaintDib(painter, area, dib, QRect(QPoint(source.left, source.top), QPoint(source.right, source.bottom)));
    }
    if (m_inPaint)
        return;
    // The drag feedback is shown as it was drawn; anything else is drawn again by the paint.
    if (HasDragImages())
        m_shownOutside += area;
    m_canvas->viewport()->update(area);
}

void CViewGraph::RenderTerminalRect(const QRect& windowRect)
{
    GrRect rect = m_session.WindowToTerminalRect({windowRect.left(), windowRect.top(), windowRect.right(),
                                                  windowRect.bottom()});
    // Truncation toward zero may leave out the terminal pixel that the left or top edge cuts.
    if (rect.Left() > 0)
        rect = GrRect(rect.Left() - 1, rect.Top(), rect.Right(), rect.Bottom());
    if (rect.Top() > 0)
        rect = GrRect(rect.Left(), rect.Top() - 1, rect.Right(), rect.Bottom());
    const auto width = std::int32_t(m_session.GetScreenWidth());
    const auto height = std::int32_t(m_session.GetScreenHeight());
    rect = GrRect(std::max(rect.Left(), 0), std::max(rect.Top(), 0), std::min(rect.Right() + 1, width - 1),
                  std::min(rect.Bottom() + 1, height - 1));
    if (rect.Right() < rect.Left() || rect.Bottom() < rect.Top())
        return;
    m_session.DrawRegion(rect, false);
    m_session.BlitToWindow(&rect);
}

void CViewGraph::Paint(QPainter& painter, const QRegion& region)
{
    if (!CheckBlock())
        return;
    UpdateStyleBar();
    ScopedCurrentProject current(GetBlockProject());
    // Scroll bars shown or hidden while a scroll message ran follow now, unless a drag goes on.
    if (!(QApplication::mouseButtons() & Qt::LeftButton)) {
        if (m_engine.IsScrollBarPending(true))
            m_engine.UpdateHScrollBar();
        if (m_engine.IsScrollBarPending(false))
            m_engine.UpdateVScrollBar();
    }
    const QSize size = m_canvas->viewport()->size();
    if (m_windowImage.size() != size) {
        m_windowImage = QImage(size, QImage::Format_RGB32);
        m_windowImage.fill(kMarginGrey);
        m_shownOutside = QRegion();
    }
    const QRegion render = (region - m_shownOutside) & ScreenWindowRect();
    if (!render.isEmpty()) {
        m_inPaint = true;
        if (SessionPass pass(m_session); pass)
            for (const QRect& rect : render)
                RenderTerminalRect(rect);
        m_inPaint = false;
    }
    m_invalid -= region;

    painter.setClipRegion(region);
    DrawMargins(painter, region.boundingRect());
    const QRect screen = ScreenWindowRect();
    painter.drawImage(screen.topLeft(), m_windowImage, screen);
    DrawGridDots(painter, region.boundingRect());
    DrawOverlays(painter);
}

void CViewGraph::DrawMargins(QPainter& painter, const QRect& invalid) const
{
    const QRect screen = ScreenWindowRect();
    const QRect frame = screen.adjusted(-1, -1, 1, 1);
    const QRect client = m_canvas->viewport()->rect();
    painter.save();
    const QRect strips[] = {
        QRect(QPoint(client.left(), client.top()), QPoint(frame.left() - 1, client.bottom())),
        QRect(QPoint(frame.left(), client.top()), QPoint(frame.right(), frame.top() - 1)),
        QRect(QPoint(frame.right() + 1, client.top()), QPoint(client.right(), client.bottom())),
        QRect(QPoint(frame.left(), frame.bottom() + 1), QPoint(frame.right(), client.bottom())),
    };
    for (const QRect& strip : strips)
        if (const QRect part = strip & invalid; !part.isEmpty())
            painter.fillRect(part, QColor(kMarginGrey));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));

    // The ticks where the terminal's keys sit beside its screen.
    const int displayHeight = int(m_session.GetScreenHeight());
    const int frameHeight = frame.height();
    const auto tickRight = [&](int row) { painter.drawLine(frame.right() + 1, row, frame.right() + kTickLength, row); };
    const auto tickLeft = [&](int row) { painter.drawLine(frame.left() - kTickLength, row, frame.left() - 1, row); };
    if (displayHeight == 128) {
        const int k = (frameHeight - 2) / 128;
        for (int offset : {21, 49, 77, 105})
            tickRight(frame.top() + 1 + offset * k);
    } else if (displayHeight == 240) {
        const int k = (frameHeight - 2) / 240;
        for (int offset : {60, 120, 180}) {
            tickRight(frame.top() + 1 + offset * k);
            tickLeft(frame.top() + 1 + offset * k);
        }
    } else if (displayHeight == 64) {
        const int k = frame.width() / 240;
        for (int offset : {40, 80, 120, 160, 200}) {
            const int column = frame.left() + 1 + offset * k;
            painter.drawLine(column, frame.bottom() + 1, column, frame.bottom() + kTickLength);
        }
    }
    painter.restore();
}

void CViewGraph::DrawGridDots(QPainter& painter, const QRect& area) const
{
    const GridSettings& grid = GetGridSettings();
    if (!grid.IsActive() || grid.IsInvisible())
        return;
    const auto gx = std::int32_t(grid.GetSpacingX());
    const auto gy = std::int32_t(grid.GetSpacingY());
    const auto width = std::int32_t(m_session.GetScreenWidth());
    const auto height = std::int32_t(m_session.GetScreenHeight());
    const GrRect terminal = m_session.WindowToTerminalRect({area.left(), area.top(), area.right(), area.bottom()});
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (std::int32_t y = std::max(gy, (terminal.Top() - 1) / gy * gy); y < height && y <= terminal.Bottom() + 1;
         y += gy)
        for (std::int32_t x = std::max(gx, (terminal.Left() - 1) / gx * gx); x < width && x <= terminal.Right() + 1;
             x += gx) {
            if (x <= 0 || y <= 0)
                continue;
            const QRect dot(QPoint(m_session.TerminalToWindowX(x), m_session.TerminalToWindowY(y)),
                            QPoint(m_session.TerminalToWindowX(x + 1) - 1, m_session.TerminalToWindowY(y + 1) - 1));
            if (dot.right() >= 0 && dot.bottom() >= 0)
                painter.fillRect(dot, Qt::white);
        }
    painter.restore();
}

void CViewGraph::DrawOverlays(QPainter& painter) const
{
    painter.save();
    if (!m_engine.IsButtonDown())
        for (const HandleMark& mark : m_engine.GetHandleMarks()) {
            const QRect square(QPoint(mark.rect.left, mark.rect.top), QPoint(mark.rect.right - 1, mark.rect.bottom - 1));
            if (mark.filled) {
                painter.fillRect(square, mark.grey ? Qt::darkGray : Qt::black);
            } else {
                painter.fillRect(square, Qt::white);
                painter.setPen(mark.grey ? Qt::darkGray : Qt::black);
                painter.drawRect(square.adjusted(0, 0, -1, -1));
            }
        }
    if (!m_caret.isEmpty()) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(m_caret, Qt::white);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    WindowRect band;
    if (m_engine.GetRubberBand(band)) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(band.left, band.top), QPoint(band.right - 2, band.bottom - 2)));
    }
    painter.restore();
}

// Zoom and frame size.

void CViewGraph::FitFrameToScreen(bool allowZoomDown)
{
    COstMdiChildWnd* frame = GetParentFrame(*this);
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (!area || frame->isMaximized() || frame->isMinimized())
        return;
    const auto displayWidth = int(m_session.GetScreenWidth());
    const auto displayHeight = int(m_session.GetScreenHeight());
    const int barWidth = m_canvas->verticalScrollBar()->sizeHint().width();
    const int barHeight = m_canvas->horizontalScrollBar()->sizeHint().height();
    const QRect client = area->viewport()->rect();
    QRect rect = frame->geometry();
    const int frameWidth = frame->width() - m_canvas->viewport()->width();
    const int frameHeight = frame->height() - m_canvas->viewport()->height();
    for (;;) {
        const int zoom = GetZoom();
        int width = displayWidth * zoom + m_margins.left + m_margins.right + barWidth + frameWidth;
        if (width > client.width()) {
            width = client.width();
            if (allowZoomDown && zoom > kMinZoom) {
                m_session.SetZoom(zoom - 1, zoom - 1);
                ComputeMargins();
                continue;
            }
        }
        int height = displayHeight * zoom + m_margins.top + m_margins.bottom + barHeight + frameHeight;
        if (height > client.height()) {
            height = client.height();
            if (allowZoomDown && zoom > kMinZoom) {
                m_session.SetZoom(zoom - 1, zoom - 1);
                ComputeMargins();
                continue;
            }
        }
        rect.setSize(QSize(width, height));
        break;
    }
    if (rect.right() > client.right())
        rect.moveLeft(rect.left() - (rect.right() - client.right()));
    if (rect.left() < 0)
        rect.moveLeft(0);
    if (rect.bottom() > client.bottom())
        rect.moveTop(rect.top() - (rect.bottom() - client.bottom()));
    if (rect.top() < 0)
        rect.moveTop(0);
    if (rect != frame->geometry())
        frame->setGeometry(rect);
}

void CViewGraph::SetZoom(int factor)
{
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    const std::int32_t oldLeft = m_engine.GetScrollX(), oldTop = m_engine.GetScrollY();
    const std::int32_t oldWidth = m_engine.GetVisibleWidth(), oldHeight = m_engine.GetVisibleHeight();
    m_session.SetZoom(factor, factor);
    ComputeMargins();
    const QSize client = m_canvas->viewport()->size();
    m_engine.SetVisibleSize(client.width() / factor, client.height() / factor);
    FitFrameToScreen(false);
    const std::int32_t width = m_engine.GetVisibleWidth(), height = m_engine.GetVisibleHeight();
    std::int32_t left = oldLeft + oldWidth / 2 - width / 2;
    std::int32_t top = oldTop + oldHeight / 2 - height / 2;
    if (GrRect selection; m_engine.GetSelectionRect(selection)) {
        left = (selection.Left() + selection.Right()) / 2 - width / 2;
        top = (selection.Top() + selection.Bottom()) / 2 - height / 2;
    }
    const auto displayWidth = std::int32_t(m_session.GetScreenWidth());
    const auto displayHeight = std::int32_t(m_session.GetScreenHeight());
    if (left < 0 || displayWidth < width)
        left = 0;
    else if (left + width > displayWidth)
        left = displayWidth - width;
    if (top < 0 || displayHeight < height)
        top = 0;
    else if (top + height > displayHeight)
        top = displayHeight - height;
    m_engine.ScrollTo(left, top);
    m_windowImage = QImage();
    InvalidateView();
}

void CViewGraph::OnSize(int width, int height)
{
    // The frame's own resizing may come back here; three levels are enough.
    if (m_sizeNesting >= 3 || !GetGraphicBlock())
        return;
    ++m_sizeNesting;
    m_engine.SetVisibleSize(width / GetZoom(), height / GetZoom());
    --m_sizeNesting;
}

void CViewGraph::OnScrollAction(bool horizontal, int action)
{
    if (!CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    QScrollBar* bar = horizontal ? m_canvas->horizontalScrollBar() : m_canvas->verticalScrollBar();
    m_engine.BeginScrollMessage(horizontal);
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: horizontal ? m_engine.LineLeft() : m_engine.LineUp(); break;
    case QAbstractSlider::SliderSingleStepAdd: horizontal ? m_engine.LineRight() : m_engine.LineDown(); break;
    case QAbstractSlider::SliderPageStepSub: horizontal ? m_engine.PageLeft() : m_engine.PageUp(); break;
    case QAbstractSlider::SliderPageStepAdd: horizontal ? m_engine.PageRight() : m_engine.PageDown(); break;
    case QAbstractSlider::SliderToMinimum: horizontal ? m_engine.ScrollToLeftEnd() : m_engine.ScrollToTopEnd(); break;
    case QAbstractSlider::SliderToMaximum:
        horizontal ? m_engine.ScrollToRightEnd() : m_engine.ScrollToBottomEnd();
        break;
    case QAbstractSlider::SliderMove:
        horizontal ? m_engine.ThumbHorizontal(bar->sliderPosition()) : m_engine.ThumbVertical(bar->sliderPosition());
        break;
    default: break;
    }
    m_engine.EndScrollMessage(horizontal);
    // The bar shows where the engine scrolled to, whatever the slider made of the action.
    bar->setSliderPosition(horizontal ? m_engine.GetScrollX() : m_engine.GetScrollY());
}

// Change notifications.

void CViewGraph::OnUpdate(CView* sender, int hint, DBase* object)
{
    if (!CheckBlock())
        return;
    DGraphicBlock* block = m_engine.GetBlock();
    DGraphicBlock* background = GetBackgroundBlock(*block, GetBlockProject());
    switch (hint) {
    case kHintBlockCreated:
    case kHintBlockChanged:
    case kHintBlockRemoving: {
        const std::optional<std::uint32_t> number = HintBlockNumber(object);
        if ((background && number == background->GetNumber()) || (number == GetBlockNumber() && sender != this))
            InvalidateView();
        if (COstMdiChildWnd* frame = GetParentFrame(*this))
            frame->OnUpdateFrameTitle();
        // The block goes away after this hint: the editor lets go of it now.
        if (hint == kHintBlockRemoving)
            CViewBlockEditor::OnUpdate(sender, hint, object);
        break;
    }
    case kHintSymbolsChanged:
    case kHintSymbolChanged:
    case kHintSymbolRemoving:
    case kHintSymbolRenamed:
        if (const auto* symbol = dynamic_cast<const DSymbol*>(object)) {
            const std::string name = symbol->m_name.GetString();
            for (const auto& child : block->Children())
                if (GrKind::UsesSymbolName(*child, name)) {
                    InvalidateView();
                    break;
                }
        }
        UpdateStyleBar();
        break;
    case kHintModelChanging:
        m_engine.ClearUndo();
        m_engine.ClearSelection();
        break;
    case kHintGoToObject:
        for (const auto& child : block->Children())
            if (child.get() == object) {
                m_engine.ClearSelection();
                m_engine.Select(static_cast<DGrObject*>(child.get()));
                InvalidateView();
                if (SessionPass pass(m_session); pass)
                    m_engine.OnEnter();
                break;
            }
        break;
    case kHintModelChanged:
    case kHintShowTerminalChanged:
        SetZoom(GetZoom());
        break;
    case 22: {
        const auto* senderEditor = dynamic_cast<CViewGraph*>(sender);
        if (!sender || (senderEditor && background && senderEditor->GetGraphicBlock() == background))
            InvalidateView();
        break;
    }
    case 29:
        m_engine.ClearSelection();
        break;
    case kHintUnicodeFontChanged:
        InvalidateView();
        break;
    default:
        UpdateStyleBar();
        CViewBlockEditor::OnUpdate(sender, hint, object);
        break;
    }
}

// The style toolbar.

void CViewGraph::UpdateStyleBar()
{
    CMainFrame* mainFrame = GetMainFrame();
    DGraphicBlock* block = m_engine.GetBlock();
    if (!mainFrame || !GetParentFrame(*this) || !block)
        return;
    ScopedCurrentProject current(GetBlockProject());
    GraphBlockEditor::SelectionStyle style;
    m_engine.GetSelectionStyle(style);
    if (auto* fonts = FrameControl<QComboBox>(kIdFontBox)) {
        const QSignalBlocker blocker(fonts);
        fonts->clear();
        if (DProject* project = GetBlockProject())
            FillFontCombo(project->m_font, *fonts);
        fonts->setCurrentIndex(style.fontMixed ? -1 : fonts->findText(ToQt(style.font->GetText()), Qt::MatchExactly));
    }
    if (auto* patterns = FrameControl<QComboBox>(kIdPatternBox)) {
        const QSignalBlocker blocker(patterns);
        patterns->setCurrentIndex(style.patternMixed ? -1 : int(style.pattern) - 1);
    }
    if (auto* widths = FrameControl<QComboBox>(kIdLineWidthBox)) {
        const QSignalBlocker blocker(widths);
        widths->setCurrentIndex(style.widthMixed ? -1 : int(style.lineWidth) - 1);
    }
    const std::pair<int, std::uint32_t> colours[] = {
        {kIdBackgroundColor, style.bgMixed ? kNoColor : style.bgColor},
        {kIdForegroundColor, style.fgMixed ? kNoColor : style.fgColor},
        {kIdBlockColor, block->GetBgColorField().GetValue()},
    };
    for (const auto& [id, colour] : colours)
        if (auto* button = FrameControl<CColorSelectButton>(id))
            button->SetColor(DFColor("Color", colour));
}

void CViewGraph::ApplyPattern()
{
    auto* box = FrameControl<QComboBox>(kIdPatternBox);
    if (!GetParentFrame(*this) || !box || box->currentIndex() < 0)
        return;
    DFPattern pattern;
    pattern.SetText(FromQt(box->currentText()));
    SessionPass pass(m_session);
    m_engine.ApplyPattern(pattern);
}

void CViewGraph::ApplyLineWidth()
{
    auto* box = FrameControl<QComboBox>(kIdLineWidthBox);
    if (!GetParentFrame(*this) || !box || box->currentIndex() < 0)
        return;
    DFLineWidth width;
    width.SetValue(std::uint32_t(box->currentText().toUInt()));
    SessionPass pass(m_session);
    m_engine.ApplyLineWidth(width);
}

void CViewGraph::ApplyFont()
{
    auto* box = FrameControl<QComboBox>(kIdFontBox);
    DProject* project = GetBlockProject();
    if (!GetParentFrame(*this) || !box || box->currentIndex() < 0 || !project)
        return;
    project->m_font.SetText(FromQt(box->currentText()));
    SessionPass pass(m_session);
    m_engine.ApplyFont(project->m_font);
}

void CViewGraph::ApplyBlockColor()
{
    auto* button = FrameControl<CColorSelectButton>(kIdBlockColor);
    DGraphicBlock* block = m_engine.GetBlock();
    if (!GetParentFrame(*this) || !button || !block)
        return;
    block->GetBgColorField().SetValue(button->GetColor().GetValue());
    block->RecalcSize();
    // The colour is part of the block: it and the document have changed, and the others show it.
    m_engine.MarkModified(block);
    UpdateActiveDocumentViews(nullptr, 22);
    InvalidateView();
}

void CViewGraph::ApplyForegroundColor()
{
    auto* button = FrameControl<CColorSelectButton>(kIdForegroundColor);
    if (!GetParentFrame(*this) || !button || button->GetColor().GetValue() == kNoColor)
        return;
    SessionPass pass(m_session);
    m_engine.ApplyFgColor(button->GetColor());
}

void CViewGraph::ApplyBackgroundColor()
{
    auto* button = FrameControl<CColorSelectButton>(kIdBackgroundColor);
    if (!GetParentFrame(*this) || !button || button->GetColor().GetValue() == kNoColor)
        return;
    SessionPass pass(m_session);
    m_engine.ApplyBgColor(button->GetColor());
}

// Drag feedback.

void CViewGraph::BeginDragImage(int state)
{
    EndDragImage();
    m_engine.SetInteractionState(state);
    if (state < GraphBlockEditor::kMoving || state > GraphBlockEditor::kStretching)
        return;
    SessionPass pass(m_session);
    ColorScreen* screen = m_session.GetScreen();
    DGraphicBlock* block = m_engine.GetBlock();
    if (!pass || !screen || !block)
        return;
    const GrRect all(0, 0, std::int32_t(screen->GetWidth()) - 1, std::int32_t(screen->GetHeight()) - 1);
    std::vector<DGrObject*> others;
    for (auto it = block->Children().rbegin(); it != block->Children().rend(); ++it)
        if (auto* object = dynamic_cast<DGrObject*>(it->get());
            object && !object->GetGroup() && !m_engine.IsSelectedOrTyped(object))
            others.push_back(object);
    m_engine.DrawBackgroundObjects(all, true, false);
    for (DGrObject* object : others)
        object->DrawIfStatic();
    m_engine.DrawBackgroundObjects(all, false, true);
    for (DGrObject* object : others)
        object->DrawIfDynamic();
    if (DKeyField* keys = block->GetKeyField())
        keys->Paint();
    m_backgroundImage.assign(screen->GetBitmap().begin(), screen->GetBitmap().end());
    screen->ResetDirtyRect();

    if (state == GraphBlockEditor::kMoving) {
        const std::uint8_t transparent = IsColourDisplay(GetBlockProject()) ? 255 : 0;
        screen->FillRectColor(0, int(screen->GetWidth()) - 1, 0, int(screen->GetHeight()) - 1, transparent, false);
        screen->ResetDirtyRect();
        DrawSelectionAt(nullptr);
        std::uint32_t left, top, right, bottom;
        if (screen->GetDirtyRect(left, top, right, bottom)) {
            m_objectsImage.assign(screen->GetBitmap().begin(), screen->GetBitmap().end());
            m_objectsImageRect = GrRect(std::int32_t(left), std::int32_t(top), std::int32_t(right),
                                        std::int32_t(bottom));
            m_lastDragRect = m_objectsImageRect;
        }
    }
    screen->ResetDirtyRect();
}

void CViewGraph::DragImageTo(const GrPoint& anchor, const GrPoint& pointer)
{
    const std::int32_t anchorX = anchor.x, anchorY = anchor.y;
    SessionPass pass(m_session);
    ColorScreen* screen = m_session.GetScreen();
    if (!pass || !screen || m_backgroundImage.empty())
        return;
    const auto width = std::int32_t(screen->GetWidth());
    const auto height = std::int32_t(screen->GetHeight());
    screen->PutDib(0, 0, width, height, m_backgroundImage, -1);
    screen->ResetDirtyRect();
    const int state = m_engine.GetInteractionState();
    if (!m_objectsImage.empty()) {
        const std::uint8_t transparent = IsColourDisplay(GetBlockProject()) ? 255 : 0;
        std::int32_t sourceX = m_objectsImageRect.Left(), sourceY = m_objectsImageRect.Top();
        std::int32_t x = sourceX + pointer.x - anchorX, y = sourceY + pointer.y - anchorY;
        std::int32_t w = m_objectsImageRect.Right() - m_objectsImageRect.Left() + 1;
        std::int32_t h = m_objectsImageRect.Bottom() - m_objectsImageRect.Top() + 1;
        if (x < 0)
            sourceX -= x, w += x, x = 0;
        if (y < 0)
            sourceY -= y, h += y, y = 0;
        w = std::min(w, width - x);
        h = std::min(h, height - y);
        if (w > 0 && h > 0) {
            for (std::int32_t row = 0; row < h; ++row)
                for (std::int32_t column = 0; column < w; ++column)
                    if (const std::uint8_t colour = GetDibPixel(m_objectsImage, sourceX + column, sourceY + row);
                        colour != transparent)
                        screen->SetPixelColor(x + column, y + row, colour);
            screen->MarkDirtyRect(std::uint32_t(x), std::uint32_t(y));
            screen->MarkDirtyRect(std::uint32_t(x + w - 1), std::uint32_t(y + h - 1));
        }
    } else if (state == GraphBlockEditor::kResizing || state == GraphBlockEditor::kStretching) {
        DrawSelectionAt(&pointer, {anchorX, anchorY});
    }
    screen->MarkDirtyRect(std::uint32_t(std::clamp(m_lastDragRect.Left(), 0, width - 1)),
                          std::uint32_t(std::clamp(m_lastDragRect.Top(), 0, height - 1)));
    screen->MarkDirtyRect(std::uint32_t(std::clamp(m_lastDragRect.Right(), 0, width - 1)),
                          std::uint32_t(std::clamp(m_lastDragRect.Bottom(), 0, height - 1)));
    std::uint32_t left, top, right, bottom;
    if (screen->GetDirtyRect(left, top, right, bottom))
        m_lastDragRect = GrRect(std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom));
    m_session.BlitToWindow();
}

void CViewGraph::EndDragImage()
{
    m_backgroundImage.clear();
    m_objectsImage.clear();
    if (!m_shownOutside.isEmpty()) {
        m_invalid += m_shownOutside;
        m_canvas->viewport()->update(m_shownOutside);
        m_shownOutside = QRegion();
    }
}

void CViewGraph::DrawSelectionAt(const GrPoint* pointer, const GrPoint& anchor)
{
    const GridSettings& grid = GetGridSettings();
    const auto width = std::int32_t(m_session.GetScreenWidth());
    const auto height = std::int32_t(m_session.GetScreenHeight());
    for (DGrObject* object = m_engine.FirstInSelection(); object; object = m_engine.NextInSelection()) {
        if (!object->IsOutsideSpecialBlock())
            continue;
        GrPoint topLeft, bottomRight;
        object->GetCorners(topLeft, bottomRight);
        if (pointer) {
            switch (m_engine.GetInteractionState()) {
            case GraphBlockEditor::kMoving: {
                const std::int32_t dx = pointer->x - anchor.x, dy = pointer->y - anchor.y;
                object->SetCorners({topLeft.x + dx, topLeft.y + dy}, {bottomRight.x + dx, bottomRight.y + dy});
                break;
            }
            case GraphBlockEditor::kResizing: {
                const int wanted = m_engine.GetHandleKind();
                GrPoint position = *pointer;
                int kind = 0;
                GrPoint handle;
                for (int index = 0; object->GetHandle(index, kind, handle); ++index)
                    if (kind == wanted) {
                        position = {std::clamp(handle.x + pointer->x - anchor.x, 0, width - 1),
                                    std::clamp(handle.y + pointer->y - anchor.y, 0, height - 1)};
                        break;
                    }
                const bool snapsX = wanted == 1 || wanted == 2 || (wanted >= 5 && wanted <= 10);
                const bool snapsY = (wanted >= 1 && wanted <= 4) || (wanted >= 7 && wanted <= 10);
                if (snapsX && m_engine.SnapX(position.x) && position.x >= width)
                    position.x -= std::int32_t(grid.GetSpacingX());
                if (snapsY && m_engine.SnapY(position.y) && position.y >= height)
                    position.y -= std::int32_t(grid.GetSpacingY());
                object->DragHandle(wanted, position);
                break;
            }
            case GraphBlockEditor::kStretching: {
                GrPoint end = *pointer;
                m_engine.SnapPoint(end);
                object->SetCorners(anchor, end);
                break;
            }
            default:
                break;
            }
        }
        object->Draw();
        if (pointer)
            object->SetCorners(topLeft, bottomRight);
    }
}

// Editor host.

bool CViewGraph::IsShiftDown() const
{
    return QApplication::keyboardModifiers() & Qt::ShiftModifier;
}

bool CViewGraph::IsControlDown() const
{
    return QApplication::keyboardModifiers() & Qt::ControlModifier;
}

void CViewGraph::ReleaseMouseCapture()
{
    if (QWidget::mouseGrabber() == GetCanvas())
        GetCanvas()->releaseMouse();
}

GrPoint CViewGraph::GetCursorWindowPoint() const
{
    return {m_pointer.x(), m_pointer.y()};
}

bool CViewGraph::EditProperties(DGrObject& object, bool newObject)
{
    // A kind whose sheet is not there cannot be edited, so a click does not create it either.
    const PropertySheetKind* kind = FindPropertySheetKind(object.GetType());
    if (!kind || !kind->factory)
        return false;
    return LaunchPropertySheet(object, newObject);
}

DGrObject* CViewGraph::ChooseObject(const std::vector<DGrObject*>& objects)
{
    HideFloatingPalettes();
    DGrObject* chosen = CDiaSelectObject::Choose(objects);
    RestoreFloatingPalettes();
    return chosen;
}

void CViewGraph::ScrollWindow(std::int32_t, std::int32_t)
{
    // The window image is drawn anew from the frame buffer at the new scroll position.
    InvalidateView();
}

void CViewGraph::ShowScrollBar(bool horizontal, bool show)
{
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontal)
        m_canvas->setHorizontalScrollBarPolicy(policy);
    else
        m_canvas->setVerticalScrollBarPolicy(policy);
}

void CViewGraph::SetScrollBar(bool horizontal, std::int32_t maximum, std::int32_t position)
{
    QScrollBar* bar = horizontal ? m_canvas->horizontalScrollBar() : m_canvas->verticalScrollBar();
    const QSignalBlocker blocker(bar);
    bar->setRange(0, std::max(maximum, 0));
    bar->setPageStep(std::max(horizontal ? m_engine.GetVisibleWidth() : m_engine.GetVisibleHeight(), 1));
    bar->setSingleStep(std::max((horizontal ? m_engine.GetVisibleWidth() : m_engine.GetVisibleHeight()) / 10, 1));
    bar->setValue(position);
}

void CViewGraph::PlaceCaret(bool create)
{
    const QRect old = m_caret;
    m_caret = QRect();
    const DGrStaticText* text = m_engine.GetTypedText();
    const bool shown = create || !old.isEmpty();
    if (text && shown && m_engine.GetInteractionState() == GraphBlockEditor::kTyping && m_canvas->hasFocus()) {
        const DFFont& font = text->GetFontField();
        const std::uint32_t count = text->GetCharCount();
        const auto fontWidth = std::int32_t(font.GetWidth());
        const std::int32_t character = font.IsResizable() ? (count ? fontWidth / std::int32_t(count) : 0) : fontWidth;
        const int zoom = GetZoom();
        const int x = m_session.TerminalToWindowX(text->GetX()) + m_engine.GetCaret() * character * zoom;
        const int y = m_session.TerminalToWindowY(text->GetY());
        const int width = m_engine.IsOverwrite() ? std::max(character * zoom, 2) : 2;
        m_caret = QRect(x, y, width, std::max(int(font.GetHeight()) * zoom, 1));
    }
    if (old != m_caret) {
        m_canvas->viewport()->update(old);
        m_canvas->viewport()->update(m_caret);
    }
}

void CViewGraph::CreateTextCaret()
{
    PlaceCaret(true);
}

void CViewGraph::MoveTextCaret()
{
    PlaceCaret(false);
}

void CViewGraph::DestroyTextCaret()
{
    m_canvas->viewport()->update(m_caret);
    m_caret = QRect();
}

bool CViewGraph::PutOnClipboard(const QByteArray& objects, const std::vector<std::uint8_t>& picture)
{
    // One entry: the objects in the program's format, and their picture for other programs.
    auto data = std::make_unique<QMimeData>();
    data->setData(ProjectClipboardMimeType(), objects);
    if (!picture.empty())
        if (const QImage image = DibToImage(picture); !image.isNull())
            data->setImageData(image);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data.release());
    const QMimeData* held = clipboard->mimeData();
    return held && held->hasFormat(ProjectClipboardMimeType());
}

bool CViewGraph::GetClipboardObjects(QByteArray& objects)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(ProjectClipboardMimeType()) || !ClipboardHasObject(kTypeGraphicBlock))
        return false;
    objects = data->data(ProjectClipboardMimeType());
    return !objects.isEmpty();
}

bool CViewGraph::GetClipboardPicture(std::vector<std::uint8_t>& picture)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return false;
    picture = DibFromImage(qvariant_cast<QImage>(data->imageData()));
    return !picture.empty();
}

bool CViewGraph::AskSymbolName(std::string& name)
{
    HideFloatingPalettes();
    CSymbolNameDlg dialog(LoadResString(kStringCreateSymbol), LoadResString(kStringSymbolName), name);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    RestoreFloatingPalettes();
    if (confirmed)
        name = dialog.GetName();
    return confirmed;
}

bool CViewGraph::AskSeries(SeriesRequest& request)
{
    HideFloatingPalettes();
    CDiaCreateSeries dialog(nullptr);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    RestoreFloatingPalettes();
    if (!confirmed)
        return false;
    request.kind = dialog.m_seriesKind;
    request.direction = dialog.m_direction;
    request.count = dialog.m_count;
    return true;
}

// Commands.

void CViewGraph::SetToolCommand(int id)
{
    const ToolCommand* command = FindToolCommand(id);
    if (!command)
        return;
    m_engine.SetTool(command->tool, command->type);
    if (command->filled >= 0)
        m_engine.SetFilled(command->filled != 0);
    if (command->frame >= 0)
        m_engine.SetFrameStyle(std::uint32_t(command->frame));
}

void CViewGraph::UpdateToolCommand(CCmdUI& ui) const
{
    const ToolCommand* command = FindToolCommand(ui.GetId());
    if (!command)
        return;
    const DProject* project = GetBlockProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    switch (command->rule) {
    case ToolRule::Always:
        ui.Enable(true);
        break;
    case ToolRule::Ordinary:
        ui.Enable(IsOrdinaryBlock());
        break;
    case ToolRule::ColourDisplay:
        ui.Enable(IsOrdinaryBlock() && IsColourDisplay(project));
        break;
    case ToolRule::Adapter:
        ui.Enable(IsOrdinaryBlock() && terminal && terminal->GetAdapter(command->adapter));
        break;
    case ToolRule::Trend: {
        const TGrTrendRules* rules = terminal ? TGrTrendRules::Of(*terminal) : nullptr;
        const bool room = rules && (rules->GetMaxTrendCount() == 0 || CountTrends(*project) < rules->GetMaxTrendCount());
        ui.Enable(IsOrdinaryBlock() && room);
        break;
    }
    }
    bool ticked = m_engine.GetTool() == command->tool;
    if (command->tool == GraphBlockEditor::kToolObject)
        ticked = ticked && m_engine.GetCreateType() == command->type &&
                 (command->filled < 0 || int(m_engine.GetFilled()) == command->filled) &&
                 (command->frame < 0 || int(m_engine.GetFrameStyle()) == command->frame);
    ui.SetCheck(ticked);
}

void CViewGraph::Group(bool group)
{
    if (SessionPass pass(m_session); pass)
        group ? m_engine.Group() : m_engine.Ungroup();
    UpdateStyleBar();
}

void CViewGraph::Copy()
{
    if (SessionPass pass(m_session); pass)
        m_engine.Copy();
}

void CViewGraph::Cut()
{
    if (SessionPass pass(m_session); pass)
        m_engine.Cut();
    UpdateStyleBar();
}

void CViewGraph::Paste()
{
    SessionPass pass(m_session);
    if (!pass)
        return;
    WaitCursor wait;
    m_engine.PasteFromClipboard();
    m_session.ResetDirtyRect();
}

bool CViewGraph::CanPaste() const
{
    if (!IsOrdinaryBlock())
        return false;
    if (ClipboardHasObject(kTypeGraphicBlock))
        return true;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

void CViewGraph::SelectAll()
{
    if (SessionPass pass(m_session); pass) {
        m_engine.PushUndo();
        m_engine.DrawHandles();
        m_engine.SelectAll();
        m_engine.DrawHandles();
    }
    UpdateStyleBar();
}

void CViewGraph::Undo()
{
    if (SessionPass pass(m_session); pass)
        m_engine.Undo();
    UpdateStyleBar();
    InvalidateView();
}

void CViewGraph::ToggleGrid()
{
    GridSettings& grid = GetGridSettings();
    grid.SetSpacing(!grid.IsActive(), std::int32_t(grid.GetSpacingX()), std::int32_t(grid.GetSpacingY()),
                    grid.IsInvisible());
    // Spacings that make no grid leave the stored switch as it was.
    if (grid.GetSpacingX() > 1 && grid.GetSpacingY() > 1)
        Profile::WriteInt("GridSettings", "SnapToGrid", grid.IsActive() ? 1 : 0);
    UpdateActiveDocumentViews(nullptr, 22);
}

void CViewGraph::ToggleBackgroundBlock()
{
    m_showBackgroundBlock = !m_showBackgroundBlock;
    if (CMainFrame* frame = GetMainFrame())
        frame->m_showBackgroundBlock = m_showBackgroundBlock ? 1 : 0;
    InvalidateView();
}

bool CViewGraph::OnCommand(int id)
{
    CViewBlockEditor::OnCommand(id);
    ScopedCurrentProject current(GetBlockProject());
    return Commands().Execute(*this, id);
}

bool CViewGraph::OnUpdateCommand(CCmdUI& ui)
{
    ScopedCurrentProject current(GetBlockProject());
    return Commands().Update(*this, ui);
}

CommandMap<CViewGraph>& CViewGraph::Commands()
{
    static CommandMap<CViewGraph> commands = [] {
        CommandMap<CViewGraph> map;
        for (const ToolCommand& tool : kToolCommands)
            map.Add(
                tool.id, [id = tool.id](CViewGraph& view) { view.SetToolCommand(id); },
                [](CViewGraph& view, CCmdUI& ui) { view.UpdateToolCommand(ui); });
        // The RectWizard palette's own button: raised rectangles, the palette shown while it is ticked.
        map.Add(
            30052,
            [](CViewGraph& view) {
                view.SetToolCommand(30082);
                ShowRectWizardPalette(true);
            },
            [](CViewGraph& view, CCmdUI& ui) {
                ui.Enable(view.IsOrdinaryBlock() && IsColourDisplay(view.GetBlockProject()));
                const GraphBlockEditor& engine = view.m_engine;
                const bool ticked = engine.GetTool() == GraphBlockEditor::kToolObject &&
                                    engine.GetCreateType() == kTypeGrRectangle && engine.GetFrameStyle() != 0;
                ui.SetCheck(ticked);
                ShowRectWizardPalette(ticked);
            });
        map.Add(30050, [](CViewGraph&) {});
        // Poly lines: the line tool keeps drawing segments until a double click or Enter.
        map.Add(
            30124, [](CViewGraph& view) { view.m_engine.StartPolyLine(); },
            [](CViewGraph& view, CCmdUI& ui) {
                ui.Enable(view.IsOrdinaryBlock());
                ui.SetCheck(view.m_engine.IsPolyLineMode());
            });
        map.Add(
            30030, [](CViewGraph& view) { view.SetToolCommand(30030); },
            [](CViewGraph& view, CCmdUI& ui) {
                view.UpdateToolCommand(ui);
                if (view.m_engine.IsPolyLineMode())
                    ui.SetCheck(false);
            });
        map.Add(
            30104, [](CViewGraph& view) { view.Group(true); },
            [](CViewGraph& view, CCmdUI& ui) {
                ui.Enable(view.m_engine.GetSelectionCount() >= 2 && view.IsOrdinaryBlock());
            });
        map.Add(
            30105, [](CViewGraph& view) { view.Group(false); },
            [](CViewGraph& view, CCmdUI& ui) {
                const DGrObject* first = view.m_engine.GetFirstSelected();
                ui.Enable(view.m_engine.GetSelectionCount() == 1 && first->IsGroup() && view.IsOrdinaryBlock());
            });
        map.Add(
            ID_EDIT_CLEAR,
            [](CViewGraph& view) {
                if (SessionPass pass(view.m_session); pass)
                    view.m_engine.DeleteForward();
                view.UpdateStyleBar();
            },
            [](CViewGraph& view, CCmdUI& ui) {
                ui.Enable(view.m_engine.GetSelectionCount() > 0 && view.IsOrdinaryBlock());
            });
        map.Add(ID_EDIT_COPY, &CViewGraph::Copy,
                [](CViewGraph& view, CCmdUI& ui) { ui.Enable(view.m_engine.GetSelectionCount() > 0); });
        map.Add(ID_EDIT_CUT, &CViewGraph::Cut, [](CViewGraph& view, CCmdUI& ui) {
            ui.Enable(view.m_engine.GetSelectionCount() > 0 && view.IsOrdinaryBlock());
        });
        map.Add(ID_EDIT_PASTE, &CViewGraph::Paste, [](CViewGraph& view, CCmdUI& ui) { ui.Enable(view.CanPaste()); });
        for (const LayoutCommand& layout : kLayoutCommands)
            map.Add(
                layout.id,
                [operation = layout.operation](CViewGraph& view) {
                    SessionPass pass(view.m_session);
                    (view.m_engine.*operation)();
                    view.UpdateStyleBar();
                },
                [minimum = layout.minimum](CViewGraph& view, CCmdUI& ui) {
                    ui.Enable(view.m_engine.GetSelectionCount() >= minimum && view.IsOrdinaryBlock());
                });
        map.Add(30151, &CViewGraph::SelectAll);
        map.Add(ID_EDIT_UNDO, &CViewGraph::Undo,
                [](CViewGraph& view, CCmdUI& ui) { ui.Enable(view.m_engine.CanUndo()); });

        map.Add(
            30061, [](CViewGraph& view) { if (view.GetZoom() < kMaxZoom) view.SetZoom(view.GetZoom() + 1); },
            [](CViewGraph& view, CCmdUI& ui) { ui.Enable(view.GetZoom() < kMaxZoom); });
        map.Add(
            30062, [](CViewGraph& view) { if (view.GetZoom() > kMinZoom) view.SetZoom(view.GetZoom() - 1); },
            [](CViewGraph& view, CCmdUI& ui) { ui.Enable(view.GetZoom() > kMinZoom); });
        // The grid settings dialog comes with the property dialogs; until then the command waits.
        map.Add(30072, {}, [](CViewGraph&, CCmdUI& ui) { ui.Enable(false); });
        map.Add(30074, &CViewGraph::ToggleGrid,
                [](CViewGraph&, CCmdUI& ui) { ui.SetCheck(GetGridSettings().IsActive()); });
        map.Add(30147, &CViewGraph::ToggleBackgroundBlock, [](CViewGraph& view, CCmdUI& ui) {
            const DGraphicBlock* block = view.m_engine.GetBlock();
            ui.Enable(block && block->GetHeaderField(DBlock::kPreloadBlock).IsAvailable());
            ui.SetCheck(view.m_showBackgroundBlock);
        });
        // The toolbox and the align palette: wanted when hidden, not wanted when shown.
        const auto togglePalette = [](int CMainFrame::*wanted, int bar) {
            return [wanted, bar](CViewGraph& view) {
                CMainFrame* frame = GetMainFrame();
                CPaletteBar* palette = frame ? frame->GetPalette(bar) : nullptr;
                if (!palette)
                    return;
                frame->*wanted = palette->isHidden() ? 1 : 0;
                if (frame->*wanted)
                    for (int i = 0; i < 10 && ArePalettesHidden(); ++i)
                        RestoreFloatingPalettes();
                ShowGraphicPalettes(true);
                view.UpdateStyleBar();
            };
        };
        const auto tickPalette = [](int bar) {
            return [bar](CViewGraph&, CCmdUI& ui) {
                const CMainFrame* frame = GetMainFrame();
                const CPaletteBar* palette = frame ? frame->GetPalette(bar) : nullptr;
                ui.SetCheck(palette && !palette->isHidden());
            };
        };
        map.Add(30068, togglePalette(&CMainFrame::m_showGraphicBlockPalette, kBarGraphic), tickPalette(kBarGraphic));
        map.Add(30106, togglePalette(&CMainFrame::m_showAlignPalette, kBarAlign), tickPalette(kBarAlign));

        map.Add(kIdPatternBox, &CViewGraph::ApplyPattern);
        map.Add(kIdLineWidthBox, &CViewGraph::ApplyLineWidth);
        map.Add(kIdFontBox, &CViewGraph::ApplyFont);
        const auto colourRule = [](CViewGraph& view, CCmdUI& ui) { ui.Enable(IsColourDisplay(view.GetBlockProject())); };
        map.Add(kIdBlockColor, &CViewGraph::ApplyBlockColor, colourRule);
        map.Add(kIdForegroundColor, &CViewGraph::ApplyForegroundColor, colourRule);
        map.Add(kIdBackgroundColor, &CViewGraph::ApplyBackgroundColor, colourRule);
        return map;
    }();
    return commands;
}

void RegisterGraphicBlockEditor()
{
    RegisterViewClass(kViewGraphicBlock, [] { return new CViewGraph; });
}
