#include "blockmanager/CSymbolView.h"

#include "blockmanager/CDiaGrahpEdit.h"
#include "blockmanager/CDiaSymbEdResize.h"
#include "blockmanager/CDiaSymbEdText.h"
#include "core/StringTable.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "model/DBlockContainer.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "platform/DibImage.h"
#include "platform/UserInteraction.h"
#include "project/DProject.h"
#include "raster/bitmap/DibToolkit.h"
#include "raster/bitmap/PictureFile.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CChildFrame.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/FrameBars.h"
#include "uikit/GeneralSettings.h"
#include "uikit/MdiWorkspace.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/ProjectDocument.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr int kMargin = 10;
constexpr int kHelpId = 381;
constexpr std::size_t kMaxUndo = 8;
constexpr unsigned kStringSaveChanges = 656;
constexpr unsigned kStringSymbolEditor = 657;
constexpr unsigned kStringClipboard = 31329;

constexpr int ID_ZOOM_IN = 30061;
constexpr int ID_ZOOM_OUT = 30062;
constexpr int ID_TOOLBOX = 30068;
constexpr int ID_MIRROR = 30136;
constexpr int ID_FLIP = 30137;
constexpr int ID_ROTATE_RIGHT = 30138;
constexpr int ID_INVERT = 30139;
constexpr int ID_RESIZE = 30140;
constexpr int ID_SYMBOL_LINE_WIDTH = 20032;
constexpr int ID_SYMBOL_FOREGROUND = 20033;
constexpr int ID_SYMBOL_BACKGROUND = 20034;
constexpr int ID_SYMBOL_UPDATE = 20035;

// The tool each command selects.
constexpr std::array<std::pair<int, int>, 14> kToolCommands = {{
    {30183, kToolDropper}, {30129, kToolPointer}, {30131, kToolPen}, {30144, kToolBrush},
    {30130, kToolSelect}, {30132, kToolLine}, {30145, kToolPolyLine}, {30133, kToolRectangle},
    {30142, kToolFilledRectangle}, {30134, kToolEllipse}, {30143, kToolFilledEllipse}, {30135, kToolArc},
    {30141, kToolFill}, {30146, kToolText},
}};

int ToolOfCommand(int id)
{
    for (const auto& [command, tool] : kToolCommands)
        if (command == id)
            return tool;
    return -1;
}

// The tools whose drag shows a shape that the release draws.
bool IsShapeTool(int tool)
{
    return tool == kToolLine || tool == kToolRectangle || tool == kToolFilledRectangle || tool == kToolEllipse
           || tool == kToolFilledEllipse || tool == kToolArc;
}

struct PendingSymbol
{
    DSymbol* symbol = nullptr;
    bool modified = false;
};

PendingSymbol& Pending()
{
    static PendingSymbol pending;
    return pending;
}

QColor ColorOf(std::uint32_t colorRef)
{
    return QColor(int(colorRef & 0xFF), int(colorRef >> 8 & 0xFF), int(colorRef >> 16 & 0xFF));
}

// The division of the coordinates: toward zero, as the pixel mapping wants it.
int DivZero(int value, int divisor)
{
    return value / divisor;
}

QComboBox* SymbolWidthBox()
{
    return FrameControl<QComboBox>(20032);
}

CColorSelectButton* SymbolColorButton(int commandId)
{
    return FrameControl<CColorSelectButton>(commandId);
}

// The authored cursors: a cross-hair, a pencil and a pipette, each with its hot spot.
QCursor ToolCursor(int tool)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    if (tool == kToolPen) {
        painter.drawLine(1, 30, 22, 9);
        painter.drawLine(4, 30, 25, 9);
        painter.drawLine(1, 30, 4, 30);
        painter.drawLine(22, 9, 25, 9);
        painter.drawLine(22, 9, 25, 6);
        painter.drawLine(25, 9, 28, 6);
        return QCursor(pixmap, 0, 31);
    }
    if (tool == kToolDropper) {
        painter.drawLine(1, 30, 14, 17);
        painter.drawLine(3, 30, 16, 17);
        painter.drawEllipse(16, 5, 10, 10);
        return QCursor(pixmap, 0, 31);
    }
    painter.drawLine(15, 2, 15, 12);
    painter.drawLine(15, 18, 15, 28);
    painter.drawLine(2, 15, 12, 15);
    painter.drawLine(18, 15, 28, 15);
    return QCursor(pixmap, 15, 15);
}

} // namespace

// The surface the image is painted on; it hands the mouse and the keys to the view.
class SymbolCanvas final : public QWidget
{
public:
    explicit SymbolCanvas(CSymbolView& view) : m_view(view)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        m_view.Paint(painter, event->rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view.LeftButtonDown(event->position().toPoint(), event->modifiers() & Qt::ControlModifier);
        else if (event->button() == Qt::RightButton)
            m_view.RightButtonDown(event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view.LeftButtonUp(event->position().toPoint());
        else if (event->button() == Qt::RightButton)
            m_view.RightButtonUp();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view.LeftDoubleClick(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_view.m_pointer = event->position().toPoint();
        setCursor(m_view.IsOnImage(m_view.m_pointer) ? ToolCursor(m_view.m_tool) : QCursor(Qt::ArrowCursor));
        m_view.MouseMove(m_view.m_pointer);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!event->isAutoRepeat() || event->key() != Qt::Key_Space)
            if (!m_view.KeyDown(event->key(), event->modifiers() & Qt::ControlModifier))
                QWidget::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (!event->isAutoRepeat())
            m_view.KeyUp(event->key());
    }

private:
    CSymbolView& m_view;
};

CSymbolView::CSymbolView() : CView(kViewSymbolEditor)
{
    PendingSymbol& pending = Pending();
    m_librarySymbol = pending.symbol;
    m_modified = pending.modified;
    pending = {};
    m_workingSymbol = std::make_unique<DSymbol>();
    if (m_librarySymbol)
        m_workingSymbol->CopyFrom(*m_librarySymbol);
    if (ProjectDocument* document = GetViewDocument(GetActiveView()))
        m_project = document->GetProject();

    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Mid);
    m_scroll->viewport()->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192)"));
    m_canvas = new SymbolCanvas(*this);
    m_scroll->setWidget(m_canvas);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    setFocusProxy(m_canvas);
}

CSymbolView::~CSymbolView() = default;

void CSymbolView::SetSymbolToEdit(DSymbol* symbol, bool modified)
{
    Pending() = {symbol, modified};
}

namespace {

const TDisplay* DisplayOf(const DProject* project)
{
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    return terminal ? terminal->GetDisplay() : nullptr;
}

} // namespace

int CSymbolView::DisplayWidth() const
{
    const TDisplay* display = DisplayOf(m_project);
    return display ? display->GetPixelWidth() : 320;
}

int CSymbolView::DisplayHeight() const
{
    const TDisplay* display = DisplayOf(m_project);
    return display ? display->GetPixelHeight() : 240;
}

bool CSymbolView::HasOption50() const
{
    // The larger models: their editor starts in the project's colours.
    const Terminal* terminal = m_project ? m_project->GetTerminal() : nullptr;
    return terminal && terminal->IsOption50();
}

std::uint8_t CSymbolView::White() const
{
    const TDisplay* display = DisplayOf(m_project);
    return display && display->GetColorCount() == 2 ? 0 : 15;
}

std::uint8_t CSymbolView::RightColor() const
{
    return HasOption50() ? m_background : White();
}

void CSymbolView::OnInitialUpdate()
{
    const int displayWidth = DisplayWidth(), displayHeight = DisplayHeight();
    FitFrameToDisplay();
    // Once the frame is shown its borders are known and the fit is exact.
    QTimer::singleShot(0, this, [this] { FitFrameToDisplay(); });

    if (m_project) {
        m_foreground = std::uint8_t(m_project->m_defaultObjectFgColor.GetValue());
        m_background = std::uint8_t(m_project->m_defaultObjectBgColor.GetValue());
        if (HasOption50()) {
            m_background = 15;
        } else {
            m_background = m_foreground;
            m_foreground = 1;
        }
    }
    if (QComboBox* widths = SymbolWidthBox())
        widths->setCurrentIndex(0);
    ReadLineWidth();

    ReloadFromWorkingSymbol();
    if (CChildFrame* frame = GetParentFrame(*this))
        frame->SetHelpId(kHelpId);

    const int width = m_image.Width(), height = m_image.Height();
    if (width > 0 && height > 0 && width < displayWidth && height < displayHeight)
        m_zoom = std::min(displayWidth / width, displayHeight / height);
    else
        m_zoom = 1;
    UpdateScrollSizes();
    SyncToolbar();
}

void CSymbolView::FitFrameToDisplay()
{
    CChildFrame* frame = GetParentFrame(*this);
    if (!frame || frame->isMaximized() || frame->isMinimized())
        return;
    const QSize client(DisplayWidth() + 2 * kMargin, DisplayHeight() + 2 * kMargin);
    const QSize extra = frame->size() - m_scroll->viewport()->size();
    frame->resize(client + (extra.isValid() && frame->isVisible() ? extra : QSize(0, 0)));
}

void CSymbolView::ReloadFromWorkingSymbol()
{
    const TDisplay* display = DisplayOf(m_project);
    const std::vector<std::uint8_t>& bitmap = m_workingSymbol->GetBitmap();
    m_image = bitmap.empty() ? SymbolImage() : SymbolImage(std::span<const std::uint8_t>(bitmap));
    if (m_image.IsEmpty() && display && m_workingSymbol->m_xSize.GetValue() && m_workingSymbol->m_ySize.GetValue())
        m_image = SymbolImage(int(m_workingSymbol->m_xSize.GetValue()), int(m_workingSymbol->m_ySize.GetValue()),
                              display->GetPalette(), White());
    InvalidateAll();
}

std::string CSymbolView::GetTitleText() const
{
    const DFName& name = m_workingSymbol->m_longName.IsAvailable() ? m_workingSymbol->m_longName
                                                                     : m_workingSymbol->m_name;
    // In the OEM set, as the editors' titles are.
    return AnsiToOem(LoadResString(kStringSymbolEditor)) + ": " + name.GetString();
}

// ---- Coordinates and painting

QPoint CSymbolView::PixelAt(QPoint point) const
{
    const int x = std::clamp(DivZero(point.x() - kMargin, m_zoom), 0, m_image.Width());
    const int y = std::clamp(DivZero(point.y() - kMargin, m_zoom), 0, m_image.Height());
    return {x, y};
}

QPoint CSymbolView::CanvasPointOf(QPoint pixel) const
{
    return {kMargin + pixel.x() * m_zoom + m_zoom / 2, kMargin + pixel.y() * m_zoom + m_zoom / 2};
}

bool CSymbolView::IsOnImage(QPoint point) const
{
    return QRect(kMargin, kMargin, m_zoom * m_image.Width(), m_zoom * m_image.Height()).contains(point);
}

QSize CSymbolView::GetImageScreenSize() const
{
    const int extra = m_zoom == 3 ? 1 : 0;
    return {m_zoom * m_image.Width() + extra, m_zoom * m_image.Height() + extra};
}

QWidget* CSymbolView::GetCanvas() const
{
    return m_canvas;
}

QRect CSymbolView::InvalidRectOf(QRect pixels) const
{
    const int reach = m_tool == kToolPen ? 1 : m_lineWidth;
    const QRect normal = pixels.normalized();
    const int left = normal.left() - reach, top = normal.top() - reach;
    const int right = normal.right() + 1 + reach, bottom = normal.bottom() + 1 + reach;
    return QRect(QPoint(left * m_zoom + kMargin, top * m_zoom + kMargin),
                 QPoint(right * m_zoom + kMargin + 1, bottom * m_zoom + kMargin + 1));
}

void CSymbolView::InvalidatePixels(QRect pixels)
{
    m_canvas->update(InvalidRectOf(pixels));
}

void CSymbolView::InvalidateAll()
{
    m_canvas->update();
}

void CSymbolView::UpdateScrollSizes()
{
    const QSize total(m_zoom * m_image.Width() + 2 * kMargin, m_zoom * m_image.Height() + 2 * kMargin);
    m_canvas->resize(total.expandedTo(m_scroll->viewport()->size()));
    m_scroll->horizontalScrollBar()->setSingleStep(m_zoom);
    m_scroll->verticalScrollBar()->setSingleStep(m_zoom);
    m_scroll->horizontalScrollBar()->setPageStep(5 * m_zoom);
    m_scroll->verticalScrollBar()->setPageStep(5 * m_zoom);
    InvalidateAll();
}

void CSymbolView::Paint(QPainter& painter, const QRect& area) const
{
    const TDisplay* display = DisplayOf(m_project);
    const int width = m_image.Width(), height = m_image.Height();
    painter.fillRect(area, QColor(192, 192, 192));

    // The frame of the display's size.
    painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    painter.drawRect(QRect(9, 9, m_zoom * DisplayWidth() + 1, m_zoom * DisplayHeight() + 1));

    // The part of the image the area shows; at zoom 3 the image is one pixel larger each way.
    if (width > 0 && height > 0) {
        const int x0 = std::clamp(DivZero(area.left() - kMargin, m_zoom), 0, width - 1);
        const int y0 = std::clamp(DivZero(area.top() - kMargin, m_zoom), 0, height - 1);
        const int x1 = std::clamp(DivZero(area.right() - kMargin, m_zoom), 0, width - 1);
        const int y1 = std::clamp(DivZero(area.bottom() - kMargin, m_zoom), 0, height - 1);
        const int extraX = m_zoom == 3 && x1 == width - 1 ? 1 : 0;
        const int extraY = m_zoom == 3 && y1 == height - 1 ? 1 : 0;
        const QRect dest(kMargin + x0 * m_zoom, kMargin + y0 * m_zoom, (x1 - x0 + 1) * m_zoom + extraX,
                         (y1 - y0 + 1) * m_zoom + extraY);
        PaintDib(painter, dest, m_image.Dib(), QRect(x0, height - 1 - y1, x1 - x0 + 1, y1 - y0 + 1));
    }

    // The preview of the shape being dragged, in its own colours.
    if (display)
        for (const PreviewPixel& pixel : m_preview.Pixels())
            if (m_image.Contains(pixel.x, pixel.y))
                painter.fillRect(kMargin + pixel.x * m_zoom, kMargin + pixel.y * m_zoom, m_zoom, m_zoom,
                                 ColorOf(display->GetPaletteColor(pixel.colour)));

    const QRect& sel = m_selectionRect;
    if (m_selectionFloating && !m_selection.IsEmpty()) {
        const int extra = m_zoom == 3 ? 1 : 0;
        const QRect dest(sel.left() * m_zoom + kMargin, sel.top() * m_zoom + kMargin,
                         sel.width() * m_zoom + extra, sel.height() * m_zoom + extra);
        PaintDib(painter, dest, m_selection.Dib(), QRect(0, 0, m_selection.Width(), m_selection.Height()));
    }

    if (IsGridShown()) {
        painter.setPen(QPen(Qt::black, 1));
        for (int i = 1; i < width; ++i)
            painter.drawLine(kMargin + i * m_zoom, 9, kMargin + i * m_zoom, m_zoom * height + 10);
        for (int j = 1; j < height; ++j)
            painter.drawLine(kMargin, kMargin + j * m_zoom, m_zoom * width + 10, kMargin + j * m_zoom);
    }

    if (m_selectionExists || m_selectionFloating || m_selectingRect) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(QRect(QPoint(sel.left() * m_zoom + kMargin, sel.top() * m_zoom + kMargin),
                               QPoint((sel.right() + 1) * m_zoom + kMargin, (sel.bottom() + 1) * m_zoom + kMargin)));
    }

    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRect(9, 9, m_zoom * width + 1, m_zoom * height + 1));
}

// ---- Undo

void CSymbolView::PushUndo()
{
    while (m_undoList.size() >= kMaxUndo)
        m_undoList.pop_back();
    m_undoList.push_front({m_image});
}

void CSymbolView::Undo()
{
    if (m_undoList.empty())
        return;
    m_image = std::move(m_undoList.front().image);
    m_undoList.pop_front();
    ForgetSelection();
    m_tool = kToolNone;
    m_leftDown = m_rightDrawing = m_spaceDown = m_polyLineActive = false;
    m_preview.Clear();
    UpdateScrollSizes();
}

// ---- Shapes

void CSymbolView::DrawShape(PixelSink& sink, QPoint from, QPoint to) const
{
    const PixelPoint a{from.x(), from.y()}, b{to.x(), to.y()};
    switch (m_tool) {
    case kToolLine:
    case kToolPolyLine: SymbolRaster::Line(sink, a, b, m_lineWidth, m_foreground); break;
    case kToolRectangle: SymbolRaster::Rectangle(sink, a, b, m_lineWidth, m_foreground); break;
    case kToolFilledRectangle: SymbolRaster::Rectangle(sink, a, b, m_lineWidth, m_foreground, m_background); break;
    case kToolEllipse: SymbolRaster::Ellipse(sink, a, b, m_lineWidth, m_foreground); break;
    case kToolFilledEllipse: SymbolRaster::Ellipse(sink, a, b, m_lineWidth, m_foreground, m_background); break;
    case kToolArc: SymbolRaster::Arc(sink, a, b, m_lineWidth, m_foreground); break;
    default: break;
    }
}

QRect CSymbolView::ShapeArea(QPoint from, QPoint to) const
{
    return QRect(from, to).normalized();
}

void CSymbolView::UpdatePreview()
{
    if (m_firstMove) {
        m_previousPoint = m_startPoint;
        m_firstMove = false;
    }
    m_preview.Clear();
    DrawShape(m_preview, m_startPoint, m_currentPoint);
    InvalidatePixels(ShapeArea(m_startPoint, m_previousPoint).united(ShapeArea(m_startPoint, m_currentPoint)));
    m_previousPoint = m_currentPoint;
}

// ---- Mouse

void CSymbolView::LeftButtonDown(QPoint point, bool ctrl)
{
    m_canvas->setFocus();
    if (m_rightDrawing)
        m_rightDrawing = false;
    if (!IsOnImage(point))
        return;
    MarkModified();
    m_leftDown = true;
    const QPoint pixel = PixelAt(point);
    if (m_polyLineActive)
        m_currentPoint = pixel;
    else
        m_startPoint = pixel;
    ImageSink sink(m_image);
    const PixelPoint at{pixel.x(), pixel.y()};
    switch (m_tool) {
    case kToolDropper: DropColor(pixel, true); break;
    case kToolPen:
        PushUndo();
        m_image.Set(pixel.x(), pixel.y(), m_foreground);
        InvalidatePixels(QRect(pixel, pixel));
        break;
    case kToolBrush:
        PushUndo();
        SymbolRaster::Dot(sink, at, m_lineWidth, m_foreground);
        InvalidatePixels(QRect(pixel, pixel));
        break;
    case kToolLine:
    case kToolRectangle:
    case kToolFilledRectangle:
    case kToolEllipse:
    case kToolFilledEllipse:
    case kToolArc:
        PushUndo();
        m_firstMove = true;
        break;
    case kToolPolyLine:
        if (m_firstMove) {
            PushUndo();
            m_firstMove = false;
            m_currentPoint = m_previousPoint = m_startPoint;
        }
        if (m_polyLineActive) {
            SymbolRaster::Line(sink, {m_startPoint.x(), m_startPoint.y()}, {m_currentPoint.x(), m_currentPoint.y()},
                               m_lineWidth, m_foreground);
            InvalidatePixels(ShapeArea(m_startPoint, m_currentPoint));
        }
        m_preview.Clear();
        m_polyLineActive = true;
        m_startPoint = m_currentPoint;
        break;
    case kToolSelect:
        PushUndo();
        m_firstMove = true;
        if (m_selectionExists && m_selectionRect.contains(pixel)) {
            LiftSelectionAt(pixel, ctrl);
        } else {
            if (m_selectionExists)
                CommitSelection();
            m_selectionRect = QRect(pixel, QSize(0, 0));
        }
        break;
    case kToolFill: {
        m_leftDown = false;
        PushUndo();
        SymbolRaster::FloodFill(m_image, at, m_foreground);
        InvalidateAll();
        break;
    }
    case kToolText: RunText(pixel); break;
    default: break;
    }
}

void CSymbolView::MouseMove(QPoint point)
{
    if (!m_leftDown && !m_polyLineActive && !m_rightDrawing)
        return;
    point = AutoScroll(point);
    m_currentPoint = PixelAt(point);
    const PixelPoint from{m_startPoint.x(), m_startPoint.y()}, to{m_currentPoint.x(), m_currentPoint.y()};
    ImageSink sink(m_image);
    if (m_rightDrawing && !m_leftDown) {
        if (m_tool == kToolPen || m_tool == kToolBrush) {
            SymbolRaster::Line(sink, from, to, m_tool == kToolPen ? 1 : m_lineWidth, RightColor());
            if (m_tool == kToolPen)
                m_image.Set(to.x, to.y, RightColor());
            InvalidatePixels(ShapeArea(m_startPoint, m_currentPoint));
            m_startPoint = m_currentPoint;
        }
        return;
    }
    switch (m_tool) {
    case kToolPen:
        SymbolRaster::Line(sink, from, to, 1, m_foreground);
        m_image.Set(to.x, to.y, m_foreground);
        InvalidatePixels(ShapeArea(m_startPoint, m_currentPoint));
        m_startPoint = m_currentPoint;
        break;
    case kToolBrush:
        SymbolRaster::Line(sink, from, to, m_lineWidth, m_foreground);
        InvalidatePixels(ShapeArea(m_startPoint, m_currentPoint));
        m_startPoint = m_currentPoint;
        break;
    case kToolSelect:
        if (m_selectionFloating) {
            const QRect old = m_selectionRect;
            QPoint topLeft = m_currentPoint - m_grabOffset;
            topLeft.setX(std::clamp(topLeft.x(), 0, std::max(0, m_image.Width() - old.width())));
            topLeft.setY(std::clamp(topLeft.y(), 0, std::max(0, m_image.Height() - old.height())));
            m_selectionRect.moveTopLeft(topLeft);
            InvalidatePixels(old.united(m_selectionRect));
        } else {
            const QRect old = m_selectionRect;
            m_selectingRect = true;
            m_selectionRect = QRect(m_startPoint, m_currentPoint).normalized().adjusted(0, 0, -1, -1);
            InvalidatePixels(old.united(m_selectionRect));
        }
        break;
    default:
        if (IsShapeTool(m_tool) || m_tool == kToolPolyLine)
            UpdatePreview();
        break;
    }
}

QPoint CSymbolView::AutoScroll(QPoint point)
{
    const bool scrolls = (m_leftDown && (m_tool == kToolPen || m_tool == kToolBrush || m_tool == kToolSelect
                                         || IsShapeTool(m_tool)))
                         || m_polyLineActive || (m_rightDrawing && m_tool == kToolPen);
    if (!scrolls)
        return point;
    // One image pixel per mouse message toward the side the pointer left the window on; the
    // pointer is put back on the edge.
    QWidget* viewport = m_scroll->viewport();
    const QPoint inView = m_canvas->mapTo(viewport, point);
    const QPoint onEdge(std::clamp(inView.x(), 0, viewport->width() - 1), std::clamp(inView.y(), 0, viewport->height() - 1));
    if (onEdge == inView)
        return point;
    QScrollBar* bars[] = {m_scroll->horizontalScrollBar(), m_scroll->verticalScrollBar()};
    const int steps[] = {inView.x() < onEdge.x() ? -m_zoom : inView.x() > onEdge.x() ? m_zoom : 0,
                         inView.y() < onEdge.y() ? -m_zoom : inView.y() > onEdge.y() ? m_zoom : 0};
    for (int i = 0; i < 2; ++i)
        bars[i]->setValue(bars[i]->value() + steps[i]);
    m_pointer = m_canvas->mapFrom(viewport, onEdge);
    InvalidateAll();
    return m_pointer;
}

void CSymbolView::LeftButtonUp(QPoint point)
{
    if (!m_leftDown)
        return;
    if (IsOnImage(point))
        m_currentPoint = PixelAt(point);
    m_leftDown = false;
    if (m_tool == kToolPolyLine)
        return;
    if (IsShapeTool(m_tool)) {
        m_preview.Clear();
        ImageSink sink(m_image);
        DrawShape(sink, m_startPoint, m_currentPoint);
        InvalidatePixels(ShapeArea(m_startPoint, m_currentPoint).united(ShapeArea(m_startPoint, m_previousPoint)));
        return;
    }
    if (m_tool != kToolSelect)
        return;
    m_selectingRect = false;
    if (m_selectionFloating) {
        m_selectionRect = m_selectionRect.normalized();
        m_selectionExists = true;
        return;
    }
    if (m_startPoint != m_currentPoint) {
        const QRect rect = QRect(m_startPoint, m_currentPoint).normalized().adjusted(0, 0, -1, -1);
        m_selectionRect = rect;
        m_selection = SymbolImage(CropDib(m_image.Dib(), rect.left(), rect.top(), rect.right(), rect.bottom()));
        m_selectionExists = rect.width() > 0 && rect.height() > 0 && !m_selection.IsEmpty();
    } else {
        m_selectionExists = false;
    }
    InvalidateAll();
}

void CSymbolView::LeftDoubleClick(QPoint point)
{
    if (!m_polyLineActive)
        return;
    const QPoint pixel = PixelAt(point);
    ImageSink sink(m_image);
    SymbolRaster::Line(sink, {m_startPoint.x(), m_startPoint.y()}, {pixel.x(), pixel.y()}, m_lineWidth, m_foreground);
    m_preview.Clear();
    InvalidatePixels(ShapeArea(m_startPoint, pixel).united(ShapeArea(m_startPoint, m_previousPoint)));
    m_polyLineActive = false;
    m_leftDown = false;
    m_firstMove = true;
}

void CSymbolView::RightButtonDown(QPoint point)
{
    if (m_leftDown || m_rightDrawing || !IsOnImage(point))
        return;
    MarkModified();
    m_rightDrawing = true;
    const QPoint pixel = PixelAt(point);
    m_startPoint = pixel;
    ImageSink sink(m_image);
    switch (m_tool) {
    case kToolDropper: DropColor(pixel, false); break;
    case kToolPen:
    case kToolBrush:
        PushUndo();
        SymbolRaster::Dot(sink, {pixel.x(), pixel.y()}, m_tool == kToolPen ? 1 : m_lineWidth, RightColor());
        InvalidatePixels(QRect(pixel, pixel));
        break;
    default: break;
    }
}

void CSymbolView::RightButtonUp()
{
    if (!m_leftDown)
        m_rightDrawing = false;
}

void CSymbolView::DropColor(QPoint pixel, bool foreground)
{
    // The image holds palette indexes already: the nearest entry is the pixel's own.
    const std::uint8_t colour = m_image.Get(pixel.x(), pixel.y());
    (foreground ? m_foreground : m_background) = colour;
    SyncToolbar();
    m_tool = kToolPointer;
}

void CSymbolView::RunText(QPoint pixel)
{
    PushUndo();
    HideFloatingPalettes();
    CDiaSymbEdText dialog(this);
    dialog.SetFont(m_textFontFamily, m_textFontHeight);
    const bool ok = dialog.exec() == QDialog::Accepted;
    RestoreFloatingPalettes();
    m_leftDown = false;
    if (!ok)
        return;
    m_textFontFamily = dialog.GetFontFamily();
    m_textFontHeight = dialog.GetFontHeight();
    // The text drawn black on white without smoothing; its dark pixels take the foreground.
    QImage mask(m_image.Width(), m_image.Height(), QImage::Format_Grayscale8);
    mask.fill(Qt::white);
    {
        QPainter painter(&mask);
        QFont font(ToQt(m_textFontFamily));
        font.setPixelSize(m_textFontHeight);
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(pixel.x(), pixel.y(), m_image.Width(), m_image.Height()), Qt::AlignLeft | Qt::AlignTop,
                         ToQt(dialog.GetText()));
    }
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x)
            if (row[x] < 128)
                m_image.Set(x, y, m_foreground);
    }
    InvalidateAll();
}

// ---- Selection and clipboard

void CSymbolView::FillSelectionWhite()
{
    ImageSink sink(m_image);
    const QRect& r = m_selectionRect;
    SymbolRaster::Rectangle(sink, {r.left(), r.top()}, {r.right() + 1, r.bottom() + 1}, 1, White(), White());
}

void CSymbolView::LiftSelectionAt(QPoint pixel, bool copy)
{
    m_grabOffset = pixel - m_selectionRect.topLeft();
    if (!m_selectionFloating && !copy)
        FillSelectionWhite();
    m_selectionFloating = true;
    InvalidatePixels(m_selectionRect);
}

void CSymbolView::CommitSelection()
{
    if (!m_selectionExists)
        return;
    PackedDib image = m_image.Dib();
    CopyDibRect(image, m_selectionRect.left(), m_selectionRect.top(), m_selectionRect.width(),
                m_selectionRect.height(), m_selection.Dib(), 0, 0, 256);
    m_image = SymbolImage(std::span<const std::uint8_t>(image));
    InvalidatePixels(m_selectionRect);
    ForgetSelection();
}

void CSymbolView::ForgetSelection()
{
    m_selectionExists = m_selectionFloating = m_selectingRect = false;
    m_selection = SymbolImage();
    InvalidateAll();
}

void CSymbolView::Copy()
{
    if (!m_selectionExists || m_selection.IsEmpty())
        return;
    auto* data = new QMimeData;
    data->setImageData(DibToImage(m_selection.Dib()));
    QApplication::clipboard()->setMimeData(data);
}

void CSymbolView::Cut()
{
    PushUndo();
    if (!m_selectionExists)
        return;
    Copy();
    ForgetSelection();
    FillSelectionWhite();
}

void CSymbolView::Paste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    // A picture in an encoded form is decoded by the bounded reader; only a clipboard without one
    // (a picture this program put there itself) is taken as it stands.
    const TDisplay* screen = DisplayOf(m_project);
    const QSize keep = screen ? QSize(screen->GetPixelWidth(), screen->GetPixelHeight()) : QSize();
    QImage picture;
    std::string reason;
    for (const QByteArray& type : QImageReader::supportedMimeTypes()) {
        QByteArray bytes = data->data(QString::fromLatin1(type));
        if (bytes.isEmpty())
            continue;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        picture = ReadPicture(buffer, keep, LoadResString(kStringClipboard), reason);
        break;
    }
    if (picture.isNull() && reason.empty())
        picture = qvariant_cast<QImage>(data->imageData());
    if (picture.isNull()) {
        if (!reason.empty())
            ShowMessage(reason, OemToAnsi(GetTitleText()), MessageIcon::Exclamation);
        return;
    }
    CommitSelection();
    PushUndo();
    // Through a symbol of its own, which cuts the picture to the screen and reduces its colours.
    DSymbol temporary;
    if (!temporary.SetBitmap(DibFromImage(picture)))
        return;
    if (m_workingSymbol->GetColorCount() == 16 && temporary.GetColorCount() != 16) {
        const TDisplay* display = DisplayOf(m_project);
        if (display && display->GetColorCount() == 256)
            temporary.SetColorCountByNumber(16);
    }
    m_selection = SymbolImage(std::span<const std::uint8_t>(temporary.GetBitmap()));
    if (m_selection.IsEmpty())
        return;
    m_selectionRect = QRect(0, 0, std::min(m_selection.Width(), m_image.Width()),
                            std::min(m_selection.Height(), m_image.Height()));
    m_selectionExists = m_selectionFloating = true;
    m_tool = kToolSelect;
    InvalidateAll();
}

// ---- Image commands

void CSymbolView::ImageCommand(int id)
{
    CommitSelection();
    PushUndo();
    MarkModified();
    const int width = m_image.Width(), height = m_image.Height();
    if (width <= 0 || height <= 0)
        return;
    const SymbolImage source = m_image;
    switch (id) {
    case ID_MIRROR:
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                m_image.Set(x, y, source.Get(width - 1 - x, y));
        break;
    case ID_FLIP:
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                m_image.Set(x, y, source.Get(x, height - 1 - y));
        break;
    case ID_INVERT: {
        // Every bit of a pixel inverted; in a two-colour symbol the two colours swap.
        const bool twoColours = m_workingSymbol->GetColorCount() == 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                m_image.Set(x, y, twoColours ? std::uint8_t(source.Get(x, y) ? 0 : 1) : std::uint8_t(~source.Get(x, y)));
        break;
    }
    case ID_ROTATE_RIGHT: {
        const std::vector<std::uint32_t> palette = source.Palette();
        SymbolImage rotated(height, width, palette, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                rotated.Set(height - 1 - y, x, source.Get(x, y));
        const int newWidth = std::clamp(height, 1, DisplayWidth());
        const int newHeight = std::clamp(width, 1, DisplayHeight());
        m_image = rotated;
        if (newWidth != height || newHeight != width) {
            SymbolImage scaled(newWidth, newHeight, palette, 0);
            for (int y = 0; y < newHeight; ++y)
                for (int x = 0; x < newWidth; ++x)
                    scaled.Set(x, y, rotated.Get(x * height / newWidth, y * width / newHeight));
            m_image = scaled;
        }
        break;
    }
    default: break;
    }
    UpdateScrollSizes();
}

void CSymbolView::Resize()
{
    CommitSelection();
    PushUndo();
    MarkModified();
    HideFloatingPalettes();
    CDiaSymbEdResize dialog(this);
    dialog.m_newWidth = std::uint32_t(m_image.Width());
    dialog.m_newHeight = std::uint32_t(m_image.Height());
    const bool ok = dialog.exec() == QDialog::Accepted;
    RestoreFloatingPalettes();
    if (ok && !m_image.IsEmpty()) {
        const int newWidth = std::clamp(int(dialog.m_newWidth), 1, DisplayWidth());
        const int newHeight = std::clamp(int(dialog.m_newHeight), 1, DisplayHeight());
        const SymbolImage source = m_image;
        SymbolImage scaled(newWidth, newHeight, source.Palette(), 0);
        for (int y = 0; y < newHeight; ++y)
            for (int x = 0; x < newWidth; ++x)
                scaled.Set(x, y, source.Get(x * source.Width() / newWidth, y * source.Height() / newHeight));
        m_image = scaled;
    }
    UpdateScrollSizes();
}

void CSymbolView::Zoom(int step)
{
    if (m_image.Width() <= 0 || m_image.Height() <= 0)
        return;
    m_zoom = std::clamp(m_zoom + step, 1, kMaxZoom);
    UpdateScrollSizes();
}

// ---- Keys

bool CSymbolView::KeyDown(int key, bool ctrl)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control: return true;
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
        if (ctrl)
            return false;
        Undo();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl)
            return false;
        LeftDoubleClick(m_pointer);
        return true;
    case Qt::Key_Space:
        if (!m_spaceDown) {
            m_spaceDown = true;
            LeftButtonDown(m_pointer, ctrl);
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // A logical pointer: the system's mouse pointer is not moved.
        const int step = ctrl ? m_zoom : 10 * m_zoom;
        const int dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
        const int dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
        m_pointer += QPoint(dx, dy);
        m_scroll->ensureVisible(m_pointer.x(), m_pointer.y(), m_zoom, m_zoom);
        MouseMove(m_pointer);
        return true;
    }
    case Qt::Key_Delete:
        if (ctrl)
            return false;
        if (m_selectionExists) {
            ForgetSelection();
            FillSelectionWhite();
        }
        return true;
    default: return false;
    }
}

void CSymbolView::KeyUp(int key)
{
    if (key == Qt::Key_Space && m_spaceDown) {
        m_spaceDown = false;
        LeftButtonUp(m_pointer);
    }
}

// ---- Commands

void CSymbolView::SetTool(int tool)
{
    if (tool != kToolPointer)
        CommitSelection();
    m_polyLineActive = false;
    m_preview.Clear();
    m_tool = tool;
    if (tool == kToolPolyLine)
        m_firstMove = true;
}

bool CSymbolView::OnCommand(int id)
{
    if (const int tool = ToolOfCommand(id); tool >= 0) {
        SetTool(tool);
        return true;
    }
    switch (id) {
    case ID_EDIT_UNDO: Undo(); return true;
    case ID_EDIT_CUT: Cut(); return true;
    case ID_EDIT_COPY: Copy(); return true;
    case ID_EDIT_PASTE: Paste(); return true;
    case ID_MIRROR:
    case ID_FLIP:
    case ID_ROTATE_RIGHT:
    case ID_INVERT: ImageCommand(id); return true;
    case ID_RESIZE: Resize(); return true;
    case ID_ZOOM_IN: Zoom(1); return true;
    case ID_ZOOM_OUT: Zoom(-1); return true;
    case ID_TOOLBOX:
        if (GeneralSettings* settings = Bars().Settings()) {
            settings->m_showSymbolEditorPalette = settings->m_showSymbolEditorPalette ? 0 : 1;
            ShowSymbolPalette(true);
        }
        return true;
    default: return false;
    }
}

void CSymbolView::OnPaletteControl(int controlId)
{
    switch (controlId) {
    case ID_SYMBOL_LINE_WIDTH: ReadLineWidth(); break;
    case ID_SYMBOL_FOREGROUND: TakeForegroundColor(); break;
    case ID_SYMBOL_BACKGROUND: TakeBackgroundColor(); break;
    case ID_SYMBOL_UPDATE: SaveToLibrary(); break;
    default: break;
    }
}

bool CSymbolView::OnUpdateCommand(CCmdUI& ui)
{
    const int id = ui.GetId();
    if (const int tool = ToolOfCommand(id); tool >= 0) {
        ui.SetCheck(m_tool == tool);
        return true;
    }
    switch (id) {
    case ID_EDIT_UNDO: ui.Enable(!m_undoList.empty()); return true;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY: ui.Enable(m_selectionExists); return true;
    case ID_EDIT_PASTE: {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ui.Enable(data && data->hasImage());
        return true;
    }
    case ID_INVERT: ui.Enable(m_workingSymbol->GetColorCount() < 3); return true;
    case ID_MIRROR:
    case ID_FLIP:
    case ID_ROTATE_RIGHT:
    case ID_RESIZE:
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT: ui.Enable(true); return true;
    case ID_TOOLBOX: {
        const GeneralSettings* settings = Bars().Settings();
        ui.SetCheck(settings && settings->m_showSymbolEditorPalette);
        return true;
    }
    default: return false;
    }
}

// ---- Palette

void CSymbolView::SyncToolbar()
{
    if (QComboBox* widths = SymbolWidthBox()) {
        const int index = widths->findText(QString::number(m_lineWidth));
        if (index >= 0)
            widths->setCurrentIndex(index);
    }
    ReadLineWidth();
    const std::pair<int, std::uint8_t> colours[] = {{ID_SYMBOL_FOREGROUND, m_foreground},
                                                    {ID_SYMBOL_BACKGROUND, m_background}};
    const TDisplay* display = DisplayOf(m_project);
    for (const auto& [command, colour] : colours)
        if (CColorSelectButton* button = SymbolColorButton(command)) {
            button->SetColor(DFColor("Color", colour));
            button->setEnabled(display && display->GetColorCount() > 2);
        }
}

void CSymbolView::ReadLineWidth()
{
    QComboBox* widths = SymbolWidthBox();
    if (!widths || widths->currentIndex() < 0)
        return;
    const int width = widths->currentText().toInt();
    if (width != 0)
        m_lineWidth = width;
}

void CSymbolView::TakeForegroundColor()
{
    if (CColorSelectButton* button = SymbolColorButton(ID_SYMBOL_FOREGROUND))
        if (const std::uint32_t colour = button->GetColor().GetValue(); colour != 65535)
            m_foreground = std::uint8_t(colour);
}

void CSymbolView::TakeBackgroundColor()
{
    if (CColorSelectButton* button = SymbolColorButton(ID_SYMBOL_BACKGROUND))
        if (const std::uint32_t colour = button->GetColor().GetValue(); colour != 65535)
            m_background = std::uint8_t(colour);
}

// ---- Saving and notifications

void CSymbolView::SaveToLibrary()
{
    CommitSelection();
    auto* library = m_project ? m_project->Get<DSymbolContainer>(DProject::kSymbols) : nullptr;
    if (!library)
        return;
    const PackedDib dib = m_image.Dib();
    // The symbol the editor was opened on, also when it was renamed meanwhile.
    DSymbol* target = nullptr;
    for (std::size_t i = 0; DSymbol* symbol = library->GetAt(i); ++i)
        if (symbol == m_librarySymbol)
            target = symbol;
    int hint = kHintSymbolChanged;
    if (!target) {
        target = library->AddSymbolCopy(*m_workingSymbol);
        hint = kHintSymbolsChanged;
    }
    if (target) {
        target->SetBitmap(dib);
        m_workingSymbol->SetBitmap(dib);
        if (auto* blocks = m_project->Get<DBlockContainer>(DProject::kBlockList))
            blocks->FitObjectsToScreen();
        m_librarySymbol = target;
        UpdateActiveDocumentViews(this, hint, target);
        m_modified = false;
    }
    if (ProjectDocument* document = GetViewDocument(this))
        document->SetModifiedFlag(true);
    if (CChildFrame* frame = GetParentFrame(*this))
        frame->OnUpdateFrameTitle();
}

bool CSymbolView::QuerySave()
{
    CommitSelection();
    if (!m_modified)
        return true;
    // The name and the title are in the terminal's OEM set; the question shows them in ANSI.
    const std::string text = LoadResString(kStringSaveChanges) + " " + OemToAnsi(m_workingSymbol->GetDisplayName()) + "?";
    switch (ShowMessage(text, OemToAnsi(GetTitleText()), MessageIcon::Question, MessageButtons::YesNoCancel,
                        MessageResult::Yes)) {
    case MessageResult::Yes: SaveToLibrary(); return true;
    case MessageResult::No: return true;
    default: return false;
    }
}

void CSymbolView::OnUpdate(CView*, int hint, DBase* object)
{
    if (hint < kHintSymbolsChanged)
        return;
    const bool ours = object && object == m_librarySymbol;
    CChildFrame* frame = GetParentFrame(*this);
    if ((hint == kHintSymbolsChanged || hint == kHintSymbolChanged || hint == kHintSymbolLibraryChanged) && ours) {
        CommitSelection();
        ReloadFromWorkingSymbol();
        UpdateScrollSizes();
    } else if (hint == kHintSymbolRemoving && ours) {
        m_modified = false;
        if (frame)
            frame->close();
    } else if (hint == kHintModelChanged) {
        if (frame)
            frame->close();
    }
}

void RegisterSymbolEditor()
{
    RegisterViewClass(kViewSymbolEditor, [] { return new CSymbolView; });
    RegisterSetupDialog(SetupDialog::GraphEditor, [](const SetupDialogArguments&) -> std::unique_ptr<QDialog> {
        return std::make_unique<CDiaGrahpEdit>();
    });
}

bool OpenSymbolEditor(DSymbol& symbol)
{
    ProjectDocument* document = GetViewDocument(GetActiveView());
    if (!document) {
        CSymbolView::SetSymbolToEdit(nullptr, false);
        return false;
    }
    for (CView* view : document->GetViews()) {
        auto* editor = dynamic_cast<CSymbolView*>(view);
        CChildFrame* frame = editor ? GetParentFrame(*editor) : nullptr;
        if (!frame || editor->GetLibrarySymbol() != &symbol)
            continue;
        CSymbolView::SetSymbolToEdit(nullptr, false);  // the hand-over is not taken
        if (frame->mdiArea())
            frame->mdiArea()->setActiveSubWindow(frame);
        if (frame->isMinimized())
            frame->showNormal();
        return true;
    }
    if (Workspace().OpenView(kViewSymbolEditor))
        return true;
    CSymbolView::SetSymbolToEdit(nullptr, false);  // no editor took the hand-over
    return false;
}
