/*
 * Joins the graphic block engine to a Qt window: BlockCanvas delivers the events, the engine edits
 * and scrolls, and the session converts coordinates and renders terminal pixels. Rendered pixels
 * arrive in PaintDib and are kept in m_windowImage, from which Paint fills the screen area before
 * it adds margins, grid dots and overlays on the viewport alone. Two regions steer this: m_invalid
 * is what UpdateWindow still has to repaint, m_shownOutside what was drawn outside a paint and
 * must not be rendered over. Margins and image depend on the zoom, so both are renewed whenever it
 * changes.
 */
#include "views/graphic/CViewGraph.h"

#include "core/StringTable.h"
#include "dialogs/editor/CDiaCreateSeries.h"
#include "dialogs/editor/CDiaSelectObject.h"
#include "dialogs/items/SymbolDialogs.h"
#include "editors/graphic/GridSettings.h"
#include "model/DGrKind.h"
#include "model/DGrObject.h"
#include "model/DGrStaticText.h"
#include "model/DGraphicBlock.h"
#include "model/DSymbol.h"
#include "platform/DibImage.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminals/Terminal.h"
#include "uikit/CChildFrame.h"
#include "uikit/FrameBars.h"
#include "uikit/GeneralSettings.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/PropertySheetLaunchers.h"
#include "uikit/QtPainterSurface.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/graphic/SessionPass.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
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

constexpr int kHelpIdGraphicEditor = 5;
constexpr int kTickLength = 10;
constexpr QRgb kMarginGrey = qRgb(192, 192, 192);

} // namespace

CViewGraph::CViewGraph() : CViewBlockEditor(kViewGraphicBlock)
{
    m_canvas = new BlockCanvas(*this, this);
    m_canvas->setFrameShape(QFrame::NoFrame);
    // Qt no longer erases the viewport before a paint, so Paint has to cover the region itself
    // with margins or terminal front and the screen image.
    m_canvas->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_canvas);
    setFocusProxy(m_canvas);

    // The canvas must exist by now: BindBlock below calls SetBlock, which may end a drag and
    // release the mouse through it. The call is made here and not in the base constructor, where
    // the virtual SetBlock would not yet reach this class.
    m_session.Reset();
    // The document's openers hand over the block number with the next view number.
    BindBlock(std::uint32_t(GetNextViewNumber()), kGraphicBlock);
    m_session.SetZoom(2, 2);
    ComputeMargins();
}

CViewGraph::~CViewGraph()
{
    // The engine holds pointers to the session and to this view as its host, so it lets go of them
    // before the session is reset.
    m_engine.Bind(nullptr, nullptr, nullptr);
    m_session.Reset();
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
    // A block of another kind becomes null here, which unbinds the engine just as a null block
    // does.
    auto* graphic = dynamic_cast<DGraphicBlock*>(block);
    if (graphic != m_engine.GetBlock()) {
        // Nothing shown of the old block's drag or typed text stays.
        EndDragImage();
        m_caret = QRect();
        m_pressed = false;
        ReleaseMouseCapture();
    }
    // Runs for an unchanged block as well, so a repeated SetBlock renews the binding but leaves
    // caret and drag alone.
    m_engine.Bind(graphic, &m_session, this);
    m_session.Bind(this, GetBlockProject(), graphic, &m_engine);
}

void CViewGraph::CommitPendingEdit()
{
    if (!m_engine.GetTypedText())
        return;
    ScopedCurrentProject current(GetBlockProject());
    // The caret stays where it stood: the next key goes on typing there.
    const QRect caret = m_caret;
    m_engine.SuspendTextEntry();
    // If the engine did not keep the entry suspended, the typing is over and the caret stays as
    // the engine left it.
    if (m_engine.IsTextEntrySuspended()) {
        m_caret = caret;
        m_canvas->viewport()->update(m_caret);
    }
}

DBlock* CViewGraph::GetBlock() const
{
    return m_engine.GetBlock();
}

std::string CViewGraph::GetTitleText() const
{
    // Asking for the title may take over a replacing block or post the closing of the frame, hence
    // the cast. After a failed check there is no block to take a name from, and a fixed text
    // stands in.
    if (!const_cast<CViewGraph*>(this)->CheckBlock())
        return AnsiToOem(LoadResString(kStringRefresh));
    char text[256];
    // The loaded format has to take an int and then a string, in this order. A long name is cut so
    // that the caption keeps to 255 characters.
    std::snprintf(text, sizeof text, AnsiToOem(LoadResFormat(kStringGraphicTitle)).c_str(), int(GetBlockNumber()),
                  GetBlock()->GetNameField().GetString().c_str());
    return text;
}

void CViewGraph::OnInitialUpdate()
{
    m_session.SetZoom(2, 2);
    ComputeMargins();
    CViewBlockEditor::OnInitialUpdate();
    if (const GeneralSettings* settings = Bars().Settings())
        m_showBackgroundBlock = settings->m_showBackgroundBlock != 0;
    FitFrameToScreen(true);
    // The frame is shown and sized by the MDI area after this; it is fitted again then.
    QTimer::singleShot(0, this, [this] { FitFrameToScreen(false); });
    m_engine.UpdateHScrollBar();
    m_engine.UpdateVScrollBar();
    if (CChildFrame* frame = GetParentFrame(*this))
        frame->SetHelpId(kHelpIdGraphicEditor);
}

// Null means plain margins: there is no project or terminal, the project does not show the
// terminal, or the terminal has no painter.
TerminalPainter* CViewGraph::GetShownPainter() const
{
    const DProject* project = GetBlockProject();
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    return terminal && project->m_showTerminalAround.GetValue() ? terminal->GetPainter() : nullptr;
}

void CViewGraph::ComputeMargins()
{
    // Around the screen: the terminal's front at the zoom where it is shown, else plain margins of the
    // same width at every zoom.
    m_margins = Margins{};
    if (const TerminalPainter* painter = GetShownPainter()) {
        const double zoomX = m_session.GetZoomX(), zoomY = m_session.GetZoomY();
        m_margins = Margins{int(painter->GetLeftMargin() * zoomX), int(painter->GetTopMargin() * zoomY),
                            int(painter->GetRightMargin() * zoomX), int(painter->GetBottomMargin() * zoomY)};
    }
    // The screen's origin in the window is the top left margin, so this has to run after each zoom
    // change and before any coordinate is converted.
    m_session.SetOrigin(m_margins.left, m_margins.top);
    m_session.SetMargins(m_margins.right, m_margins.bottom);
}

QRect CViewGraph::ScreenWindowRect() const
{
    // The corners are inclusive: a screen 240 pixels wide runs from 0 to 239.
    const WindowRect rect = m_session.TerminalToWindowRect(
        GrRect(0, 0, std::int32_t(m_session.GetScreenWidth()) - 1, std::int32_t(m_session.GetScreenHeight()) - 1));
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom));
}

bool CViewGraph::HoldsStaleReferences() const
{
    const DGraphicBlock* block = m_engine.GetBlock();
    if (!block)
        return false;
    // The selected pointers are only compared with the addresses of the block's children and not
    // followed, since their objects may already be deleted. An empty selection is never stale.
    std::unordered_set<const DBase*> live;
    for (const auto& child : block->Children())
        live.insert(child.get());
    const std::vector<DGrObject*>& selection = m_engine.GetSelection();
    return std::any_of(selection.begin(), selection.end(),
                       [&live](const DGrObject* object) { return !live.contains(object); });
}

bool CViewGraph::IsOrdinaryBlock() const
{
    const DGraphicBlock* block = m_engine.GetBlock();
    return block && block->IsOrdinaryBlock();
}

// Painting.

void CViewGraph::InvalidateView()
{
    // With nothing left marked as shown, the next paint renders the whole screen area again, drag
    // feedback included.
    m_shownOutside = QRegion();
    m_invalid = QRegion(m_canvas->viewport()->rect());
    m_canvas->viewport()->update();
}

void CViewGraph::InvalidateWindow(const WindowRect& rect)
{
    const QRect area(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom));
    // The area loses its mark as already shown; otherwise Paint would leave the old pixels there.
    m_shownOutside -= area;
    m_invalid += area;
    m_canvas->viewport()->update(area);
}

void CViewGraph::UpdateWindow()
{
    // Repaints at once instead of waiting for the event loop. While the viewport is hidden the
    // region is kept, and it shrinks only as Paint works it off.
    if (!m_invalid.isEmpty() && m_canvas->viewport()->isVisible())
        m_canvas->viewport()->repaint(m_invalid);
}

void CViewGraph::PaintDib(const WindowRect& dest, std::span<const std::uint8_t> dib, const WindowRect& source)
{
    const QSize size = m_canvas->viewport()->size();
    // A changed viewport size makes the old pixels useless, so the image starts anew in margin
    // grey.
    if (m_windowImage.size() != size) {
        m_windowImage = QImage(size, QImage::Format_RGB32);
        m_windowImage.fill(kMarginGrey);
    }
    const QRect area(QPoint(dest.left, dest.top), QPoint(dest.right, dest.bottom));
    {
        // The inner scope ends this painter before the image can be drawn from.
        QPainter painter(&m_windowImage);
        ::PaintDib(painter, area, dib, QRect(QPoint(source.left, source.top), QPoint(source.right, source.bottom)));
    }
    // During a paint the image is copied to the viewport right afterwards; asking for an update
    // here would cause one paint after another.
    if (m_inPaint)
        return;
    // The drag feedback is shown as it was drawn; anything else is drawn again by the paint.
    if (HasDragImages())
        m_shownOutside += area;
    m_canvas->viewport()->update(area);
}

void CViewGraph::RenderTerminalRect(const QRect& windowRect)
{
    // The window rectangle is turned into terminal pixels and widened by one on each side, so that
    // pixels cut by its edges are drawn whole.
    GrRect rect = m_session.WindowToTerminalRect({windowRect.left(), windowRect.top(), windowRect.right(),
                                                  windowRect.bottom()});
    // Truncation toward zero may leave out the terminal pixel that the left or top edge cuts.
    if (rect.Left() > 0)
        rect = GrRect(rect.Left() - 1, rect.Top(), rect.Right(), rect.Bottom());
    if (rect.Top() > 0)
        rect = GrRect(rect.Left(), rect.Top() - 1, rect.Right(), rect.Bottom());
    const auto width = std::int32_t(m_session.GetScreenWidth());
    const auto height = std::int32_t(m_session.GetScreenHeight());
    // The widened rectangle is held to the screen: on one 240 pixels wide, 0 to 239 would become 0
    // to 240 and is cut back to 239.
    rect = GrRect(std::max(rect.Left(), 0), std::max(rect.Top(), 0), std::min(rect.Right() + 1, width - 1),
                  std::min(rect.Bottom() + 1, height - 1));
    // Nothing remains when the rectangle lies wholly beside the screen.
    if (rect.Right() < rect.Left() || rect.Bottom() < rect.Top())
        return;
    m_session.DrawRegion(rect, false);
    m_session.BlitToWindow(&rect);
}

// Renders the missing part of the screen into m_windowImage first and then builds the viewport
// from back to front: margins, terminal front, screen image, grid dots, overlays. Nothing is
// painted once the block is gone, as CheckBlock has then posted the closing of the frame.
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
    // The marks in m_shownOutside refer to pixels of the old image. They go with it, or the new
    // grey would be taken for finished drawing.
    if (m_windowImage.size() != size) {
        m_windowImage = QImage(size, QImage::Format_RGB32);
        m_windowImage.fill(kMarginGrey);
        m_shownOutside = QRegion();
    }
    // Leaves out what drag feedback has drawn and whatever lies outside the screen.
    const QRegion render = (region - m_shownOutside) & ScreenWindowRect();
    if (!render.isEmpty()) {
        m_inPaint = true;
        // Without a pass nothing is rendered, and the image is shown with the pixels it already
        // has.
        if (SessionPass pass(m_session); pass)
            for (const QRect& rect : render)
                RenderTerminalRect(rect);
        m_inPaint = false;
    }
    m_invalid -= region;

    // The clip also guards the inverting drawing below: a dot or caret inverted again outside the
    // renewed region would vanish.
    painter.setClipRegion(region);
    TerminalPainter* front = GetShownPainter();
    if (!front || !front->CoversSurroundings())
        DrawMargins(painter, region.boundingRect());
    if (front)
        PaintTerminalPainter(painter, *front, region.boundingRect(), m_engine.GetScrollX(), m_engine.GetScrollY(),
                             GetZoom());
    const QRect screen = ScreenWindowRect();
    // The image has the viewport's coordinates, so source and target use the same position. Dots,
    // handles, caret and band are not drawn into it, and the next paint removes them just by
    // copying it again.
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
    // The left and right strips take the full height, those above and below only the frame's
    // width, so no pixel is filled twice.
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
    // Qt's one-pixel outline reaches one pixel beyond the rectangle's width and height, which the
    // adjustment takes back.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));

    // The ticks where the terminal's keys sit beside its screen.
    const int displayHeight = int(m_session.GetScreenHeight());
    // The frame is one pixel larger than the screen on each side, so its height less 2, divided by
    // the screen's, gives the zoom. At zoom 2 a screen 128 high has a frame of 258: k is 2, and
    // offset 21 puts its tick 43 rows below the frame's top.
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
        // The two frame pixels need no subtraction here, because the integer division drops them:
        // 482 / 240 is 2.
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
    // Drawing white in this mode inverts what is below, so the dots show on black as well as on
    // white.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Starts on the last grid row at or above the area, one pixel early for cut edges: with a
    // spacing of 8 and a top of 20, 19 / 8 * 8 gives 16. The lower bound of one spacing keeps dots
    // off row 0, and columns work the same way.
    for (std::int32_t y = std::max(gy, (terminal.Top() - 1) / gy * gy); y < height && y <= terminal.Bottom() + 1;
         y += gy)
        for (std::int32_t x = std::max(gx, (terminal.Left() - 1) / gx * gx); x < width && x <= terminal.Right() + 1;
             x += gx) {
            if (x <= 0 || y <= 0)
                continue;
            // A dot covers one whole terminal pixel and thus grows with the zoom: 3 by 3 window
            // pixels at zoom 3.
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
    // The handles are left out while the button is down, so they do not stand at old places during
    // a drag.
    if (!m_engine.IsButtonDown())
        for (const HandleMark& mark : m_engine.GetHandleMarks()) {
            // Right and bottom of a mark are exclusive, while QRect counts its corner points in.
            const QRect square(QPoint(mark.rect.left, mark.rect.top),
                               QPoint(mark.rect.right - 1, mark.rect.bottom - 1));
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
        // Back to normal drawing, or the band's black pen would be combined with the background
        // and leave no trace.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    WindowRect band;
    if (m_engine.GetRubberBand(band)) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // One pixel goes for the exclusive edge and one for Qt's outline: a band from 10 to 20 is
        // drawn over the pixels 10 to 19.
        painter.drawRect(QRect(QPoint(band.left, band.top), QPoint(band.right - 2, band.bottom - 2)));
    }
    painter.restore();
}

// Zoom and frame size.

void CViewGraph::FitFrameToScreen(bool allowZoomDown)
{
    // Sizes the frame so that the screen, its margins and room for both scroll bars fit, then
    // moves it inside the MDI area. With allowZoomDown the zoom falls step by step until that
    // works or kMinZoom is reached; without it the frame is merely cut to the area. A maximised or
    // minimised frame keeps its size.
    CChildFrame* frame = GetParentFrame(*this);
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (!area || frame->isMaximized() || frame->isMinimized())
        return;
    const auto displayWidth = int(m_session.GetScreenWidth());
    const auto displayHeight = int(m_session.GetScreenHeight());
    const int barWidth = m_canvas->verticalScrollBar()->sizeHint().width();
    const int barHeight = m_canvas->horizontalScrollBar()->sizeHint().height();
    const QRect client = area->viewport()->rect();
    QRect rect = frame->geometry();
    // Everything of the frame that is not viewport: borders, caption and scroll bars now shown.
    const int frameWidth = frame->width() - m_canvas->viewport()->width();
    const int frameHeight = frame->height() - m_canvas->viewport()->height();
    for (;;) {
        const int zoom = GetZoom();
        int width = displayWidth * zoom + m_margins.left + m_margins.right + barWidth + frameWidth;
        if (width > client.width()) {
            width = client.width();
            if (allowZoomDown && zoom > kMinZoom) {
                m_session.SetZoom(zoom - 1, zoom - 1);
                // The margins may follow the zoom, so they are computed anew before the width is
                // tried again. Each round lowers the zoom by one, which ends the loop.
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
    // In an area 800 wide, a frame from 700 to 999 moves left by 200 and ends at 799. The left and
    // top edges are corrected last, so they win and the caption stays in reach.
    if (rect.right() > client.right())
        rect.moveLeft(rect.left() - (rect.right() - client.right()));
    if (rect.left() < 0)
        rect.moveLeft(0);
    if (rect.bottom() > client.bottom())
        rect.moveTop(rect.top() - (rect.bottom() - client.bottom()));
    if (rect.top() < 0)
        rect.moveTop(0);
    // An unchanged rectangle is not set again, which spares a needless round of resize events.
    if (rect != frame->geometry())
        frame->setGeometry(rect);
}

// Changes the zoom while keeping the middle of the view, or of the selection if there is one, in
// place. Calling it with the present factor is useful too: OnUpdate does so to renew margins,
// frame, scroll position and image after a model change.
void CViewGraph::SetZoom(int factor)
{
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    // Scroll position and visible size are in terminal pixels and must be read before the new zoom
    // alters them.
    const std::int32_t oldLeft = m_engine.GetScrollX(), oldTop = m_engine.GetScrollY();
    const std::int32_t oldWidth = m_engine.GetVisibleWidth(), oldHeight = m_engine.GetVisibleHeight();
    m_session.SetZoom(factor, factor);
    ComputeMargins();
    const QSize client = m_canvas->viewport()->size();
    // Set here as well because the frame may keep its size, and then no resize event would do it.
    // If the frame does change, OnSize may correct the values, so they are read again only after
    // the fitting.
    m_engine.SetVisibleSize(client.width() / factor, client.height() / factor);
    FitFrameToScreen(false);
    const std::int32_t width = m_engine.GetVisibleWidth(), height = m_engine.GetVisibleHeight();
    // The old middle stays the middle: from 40 with 160 visible it is 120, and with 80 visible the
    // new left is 120 - 40 = 80.
    std::int32_t left = oldLeft + oldWidth / 2 - width / 2;
    std::int32_t top = oldTop + oldHeight / 2 - height / 2;
    if (GrRect selection; m_engine.GetSelectionRect(selection)) {
        // The sum is formed in 64 bits, since two large coordinates could overflow 32, and is
        // brought back into range afterwards.
        left = GrClamp((std::int64_t(selection.Left()) + selection.Right()) / 2 - width / 2);
        top = GrClamp((std::int64_t(selection.Top()) + selection.Bottom()) / 2 - height / 2);
    }
    const auto displayWidth = std::int32_t(m_session.GetScreenWidth());
    const auto displayHeight = std::int32_t(m_session.GetScreenHeight());
    // Keeps the view on the screen: with 240 pixels and 80 visible, a left of 200 becomes 160. A
    // screen narrower than the view starts at 0.
    if (left < 0 || displayWidth < width)
        left = 0;
    else if (std::int64_t(left) + width > displayWidth)
        left = displayWidth - width;
    if (top < 0 || displayHeight < height)
        top = 0;
    else if (std::int64_t(top) + height > displayHeight)
        top = displayHeight - height;
    m_engine.ScrollTo(left, top);
    // The pixels belong to the old zoom and origin. A null image never has the viewport's size, so
    // the next paint makes a fresh one.
    m_windowImage = QImage();
    InvalidateView();
}

void CViewGraph::OnSize(int width, int height)
{
    // Must live to the end of the method, as its destructor gives the nesting level back.
    const SizeHandling handling;
    if (!handling || !GetGraphicBlock())
        return;
    // Counts whole terminal pixels only: 500 window pixels at zoom 3 show 166.
    m_engine.SetVisibleSize(width / GetZoom(), height / GetZoom());
    InvalidateView();
}

void CViewGraph::OnScrollAction(bool horizontal, int action, int)
{
    if (!CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    QScrollBar* bar = horizontal ? m_canvas->horizontalScrollBar() : m_canvas->verticalScrollBar();
    // Between Begin and End the engine may put off showing or hiding a bar; Paint catches up with
    // that once the left button is up.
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
    // The cases below use the block without a null test and rely on this check.
    if (!CheckBlock())
        return;
    DGraphicBlock* block = m_engine.GetBlock();
    DGraphicBlock* background = GetBackgroundBlock(*block, GetBlockProject());
    switch (hint) {
    case kHintBlockCreated:
    case kHintBlockChanged:
    case kHintBlockRemoving: {
        const std::optional<std::uint32_t> number = HintBlockNumber(object);
        // A change of the background block is repainted whoever sent it. For its own block the
        // editor skips only its own notification, having drawn that change already.
        if ((background && number == background->GetNumber()) || (number == GetBlockNumber() && sender != this))
            InvalidateView();
        if (CChildFrame* frame = GetParentFrame(*this))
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
            // Only a block with an object that uses the symbol by name is repainted, and the first
            // such object settles it.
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
        // The object is looked up by address among the children, so one that belongs to another
        // block changes nothing here.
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
        // With a sender, only an editor working on this block's background matters; its edits show
        // through here, and it repaints just itself.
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
    // Releases only a grab held by the canvas; another widget's grab is left alone.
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
    // An object of the block is edited as a double-click edits it, so that its holder counts the
    // change once, on the object's own road.
    return newObject ? LaunchPropertySheet(object, true) : object.EditProperties(0);
}

DGrObject* CViewGraph::ChooseObject(const std::vector<DGrObject*>& objects)
{
    // The floating palettes are hidden while the modal dialog is open; each hiding needs its
    // restoring on the way out, on Cancel too.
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
    // A bar that appears or goes changes the viewport's size, so this can lead straight into
    // OnSize.
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontal)
        m_canvas->setHorizontalScrollBarPolicy(policy);
    else
        m_canvas->setVerticalScrollBarPolicy(policy);
}

void CViewGraph::SetScrollBar(bool horizontal, std::int32_t maximum, std::int32_t position)
{
    QScrollBar* bar = horizontal ? m_canvas->horizontalScrollBar() : m_canvas->verticalScrollBar();
    // The bar merely mirrors the engine here, so its signals are held back while range and value
    // change.
    const QSignalBlocker blocker(bar);
    // The range comes before the value, because Qt limits a value to the range in force. A
    // negative maximum, with nothing to scroll, becomes 0.
    bar->setRange(0, std::max(maximum, 0));
    bar->setPageStep(std::max(horizontal ? m_engine.GetVisibleWidth() : m_engine.GetVisibleHeight(), 1));
    // A step is a tenth of the visible part, but at least 1: 160 visible pixels give 16, and 5
    // would give 0.
    bar->setSingleStep(std::max((horizontal ? m_engine.GetVisibleWidth() : m_engine.GetVisibleHeight()) / 10, 1));
    bar->setValue(position);
}

void CViewGraph::PlaceCaret(bool create)
{
    const QRect old = m_caret;
    m_caret = QRect();
    const DGrStaticText* text = m_engine.GetTypedText();
    // A mere move does not bring up a caret that was not shown; only create does. If a condition
    // below fails, m_caret stays empty and the caret disappears.
    const bool shown = create || !old.isEmpty();
    if (text && shown && m_engine.GetInteractionState() == GraphBlockEditor::kTyping && m_canvas->hasFocus()) {
        const DFFont& font = text->GetFontField();
        const std::uint32_t count = text->GetCharCount();
        const auto fontWidth = std::int32_t(font.GetWidth());
        // A resizable font's width spans the whole text, so 60 for 10 characters makes 6 each. An
        // empty text gives 0 and avoids the division. Other fonts state the width of one
        // character.
        const std::int32_t character = font.IsResizable() ? (count ? fontWidth / std::int32_t(count) : 0) : fontWidth;
        const int zoom = GetZoom();
        // The offset is scaled to window pixels: caret 3 with characters 6 wide stands 36 pixels
        // right of the text's start at zoom 2.
        const int x = m_session.TerminalToWindowX(text->GetX()) + m_engine.GetCaret() * character * zoom;
        const int y = m_session.TerminalToWindowY(text->GetY());
        // Overwriting covers the character that will be replaced; inserting shows a bar two pixels
        // wide.
        const int width = m_engine.IsOverwrite() ? std::max(character * zoom, 2) : 2;
        m_caret = QRect(x, y, width, std::max(int(font.GetHeight()) * zoom, 1));
    }
    if (old != m_caret) {
        // Both places are repainted, the old one to remove the inverted pixels and the new one to
        // show them.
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
    // The picture is an extra: if it is empty or cannot be converted, the objects are still put on
    // the clipboard.
    if (!picture.empty())
        if (const QImage image = DibToImage(picture); !image.isNull())
            data->setImageData(image);
    return PlaceOnClipboard(std::move(data));
}

bool CViewGraph::GetClipboardObjects(QByteArray& objects)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The program's format alone is not enough, since it may hold other project items; the entry
    // must contain a graphic block.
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
    // The name passed in presets the dialog and is left as it was on Cancel.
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
    // On Cancel the request keeps its old values.
    if (!confirmed)
        return false;
    request.kind = dialog.m_seriesKind;
    request.direction = dialog.m_direction;
    request.count = dialog.m_count;
    return true;
}

void RegisterGraphicBlockEditor()
{
    // The factory passes no block number, so whoever opens the view must set the next view number
    // beforehand; the constructor binds to it.
    RegisterViewClass(kViewGraphicBlock, [] { return new CViewGraph; });
}
