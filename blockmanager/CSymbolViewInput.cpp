/*
 * Turns mouse and key input on the symbol canvas into pixels of m_image. A press records
 * m_startPoint and either paints at once or sets up a drag; moves then draw pen and brush strokes
 * straight into the image, but shapes into m_preview, and the release draws the final shape. The
 * flags m_leftDown, m_rightDrawing and m_polyLineActive decide whether a move does anything. Keys
 * go through the same handlers, with m_pointer in place of the mouse, so a change to a mouse
 * handler also changes how the keyboard draws.
 */
#include "blockmanager/CSymbolView.h"

#include "blockmanager/CDiaSymbEdText.h"
#include "blockmanager/SymbolCanvas.h"
#include "raster/bitmap/DibToolkit.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/QtText.h"

#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// The tools whose drag shows a shape that the release draws.
bool IsShapeTool(int tool)
{
    // kToolPolyLine is left out on purpose: its segments are drawn by the next press or by
    // LeftDoubleClick, so a release must not draw one.
    return tool == kToolLine || tool == kToolRectangle || tool == kToolFilledRectangle || tool == kToolEllipse
           || tool == kToolFilledEllipse || tool == kToolArc;
}

} // namespace

// ---- Shapes

void CSymbolView::DrawShape(PixelSink& sink, QPoint from, QPoint to) const
{
    // Both the preview and the final drawing come through here, differing just in the sink, so the
    // release draws what the drag showed. The filled variants pass m_background as an additional
    // colour. A tool without a shape draws nothing.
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

// The corners may come in either order, as a drag can run up or to the left; normalizing keeps
// united() and the invalidation working on a proper rectangle.
QRect CSymbolView::ShapeArea(QPoint from, QPoint to) const
{
    return QRect(from, to).normalized();
}

void CSymbolView::UpdatePreview()
{
    // On the first move of a drag m_previousPoint still belongs to an earlier one, so it is reset
    // to the start before it is used below.
    if (m_firstMove) {
        m_previousPoint = m_startPoint;
        m_firstMove = false;
    }
    m_preview.Clear();
    DrawShape(m_preview, m_startPoint, m_currentPoint);
    // The area of the last preview is repainted together with the new one; otherwise a shape that
    // shrinks would leave its old outline on the screen.
    InvalidatePixels(ShapeArea(m_startPoint, m_previousPoint).united(ShapeArea(m_startPoint, m_currentPoint)));
    m_previousPoint = m_currentPoint;
}

// ---- Mouse

void CSymbolView::LeftButtonDown(QPoint point, bool ctrl)
{
    m_canvas->setFocus();
    // A left press takes over from a right-button stroke. RightButtonUp then does nothing while
    // the left button is down, so the flag has to be cleared here.
    if (m_rightDrawing)
        m_rightDrawing = false;
    if (!IsOnImage(point))
        return;
    MarkModified();
    m_leftDown = true;
    const QPoint pixel = PixelAt(point);
    // While a polyline is open, m_startPoint holds its last corner and must survive the press; the
    // new position becomes the end of the next segment instead.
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
        // Nothing is drawn yet: UpdatePreview shows the shape during the drag and LeftButtonUp
        // puts it into the image.
        m_firstMove = true;
        break;
    case kToolPolyLine:
        // The first press of a polyline pushes one undo step for the whole line and sets the three
        // points equal. Later presses skip this until LeftDoubleClick sets m_firstMove again.
        if (m_firstMove) {
            PushUndo();
            m_firstMove = false;
            m_currentPoint = m_previousPoint = m_startPoint;
        }
        // Presses at (0,0), (5,0) and (5,5) draw nothing, then (0,0)-(5,0), then (5,0)-(5,5),
        // because the start moves on to the new corner after each press.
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
        // A press inside the selection picks it up, with ctrl leaving the pixels beneath in place.
        // A press elsewhere writes the old selection into the image and starts a new, empty
        // rectangle. The undo step is pushed before either of them changes the image.
        if (m_selectionExists && m_selectionRect.contains(pixel)) {
            LiftSelectionAt(pixel, ctrl);
        } else {
            if (m_selectionExists)
                CommitSelection();
            m_selectionRect = QRect(pixel, QSize(0, 0));
        }
        break;
    case kToolFill: {
        // The fill is complete with the press, so the button counts as up and the following moves
        // and the release are ignored.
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
    // An open polyline follows the pointer between clicks, with no button held.
    if (!m_leftDown && !m_polyLineActive && !m_rightDrawing)
        return;
    // Scrolling comes first, because it may move the point back to the window's edge and the pixel
    // must be taken from the corrected point.
    point = AutoScroll(point);
    m_currentPoint = PixelAt(point);
    const PixelPoint from{m_startPoint.x(), m_startPoint.y()}, to{m_currentPoint.x(), m_currentPoint.y()};
    ImageSink sink(m_image);
    // The right button draws with pen and brush alone, in RightColor(). The start moves to the
    // current point after each piece, so the pieces join into one stroke.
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
        // The end pixel is set separately, so it is coloured whether or not Line includes its last
        // point.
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
            // Keeps the floating selection inside the image: 10 pixels wide in an image of 32, its
            // left edge stays within 0 to 22. The inner max() holds a selection wider than the
            // image at 0 and avoids an upper bound below the lower one, which std::clamp does not
            // allow.
            topLeft.setX(std::clamp(topLeft.x(), 0, std::max(0, m_image.Width() - old.width())));
            topLeft.setY(std::clamp(topLeft.y(), 0, std::max(0, m_image.Height() - old.height())));
            m_selectionRect.moveTopLeft(topLeft);
            InvalidatePixels(old.united(m_selectionRect));
        } else {
            const QRect old = m_selectionRect;
            m_selectingRect = true;
            // The end column and row are excluded: a drag from (2,3) to (5,7) selects columns 2 to
            // 4 and rows 3 to 6. LeftButtonUp must use the same formula, or the stored pixels
            // would not match the frame shown.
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
    // With a zoom of 8 and a viewport 300 wide, a pointer at x = 310 is put back to 299 and
    // scrolls by +8; one at -5 goes to 0 and scrolls by -8. The scroll bars limit the value to
    // their own range.
    const int steps[] = {inView.x() < onEdge.x() ? -m_zoom : inView.x() > onEdge.x() ? m_zoom : 0,
                         inView.y() < onEdge.y() ? -m_zoom : inView.y() > onEdge.y() ? m_zoom : 0};
    for (int i = 0; i < 2; ++i)
        bars[i]->setValue(bars[i]->value() + steps[i]);
    // Mapped back after the scroll bars have moved, since the same place on the edge now lies over
    // another part of the canvas.
    m_pointer = m_canvas->mapFrom(viewport, onEdge);
    InvalidateAll();
    return m_pointer;
}

void CSymbolView::LeftButtonUp(QPoint point)
{
    if (!m_leftDown)
        return;
    // A release outside the image keeps the point of the last move as the end of the drag.
    if (IsOnImage(point))
        m_currentPoint = PixelAt(point);
    m_leftDown = false;
    // The polyline stays open after the release; a double click or Enter closes it.
    if (m_tool == kToolPolyLine)
        return;
    if (IsShapeTool(m_tool)) {
        m_preview.Clear();
        ImageSink sink(m_image);
        DrawShape(sink, m_startPoint, m_currentPoint);
        // The last preview may have ended at another point than the release, so its area is
        // repainted as well.
        InvalidatePixels(ShapeArea(m_startPoint, m_currentPoint).united(ShapeArea(m_startPoint, m_previousPoint)));
        return;
    }
    if (m_tool != kToolSelect)
        return;
    m_selectingRect = false;
    // A dragged selection keeps floating after the release; its pixels reach the image through
    // CommitSelection.
    if (m_selectionFloating) {
        m_selectionRect = m_selectionRect.normalized();
        m_selectionExists = true;
        return;
    }
    if (m_startPoint != m_currentPoint) {
        const QRect rect = QRect(m_startPoint, m_currentPoint).normalized().adjusted(0, 0, -1, -1);
        m_selectionRect = rect;
        m_selection = SymbolImage(CropDib(m_image.Dib(), rect.left(), rect.top(), rect.right(), rect.bottom()));
        // A drag along a single row, such as (2,3) to (5,3), gives a height of 0 and therefore no
        // selection. A click without a drag drops the selection in the branch below.
        m_selectionExists = rect.width() > 0 && rect.height() > 0 && !m_selection.IsEmpty();
    } else {
        m_selectionExists = false;
    }
    InvalidateAll();
}

void CSymbolView::LeftDoubleClick(QPoint point)
{
    // Enter comes here too, so without an open polyline the call must do nothing. The last segment
    // pushes no undo step, as it belongs to the one made by the first press.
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
    // The right button is refused while either button is already drawing, because both share
    // m_startPoint.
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
    // Picking a colour works once: with the pointer tool set, the rest of this drag draws nothing.
    m_tool = kToolPointer;
}

void CSymbolView::RunText(QPoint pixel)
{
    PushUndo();
    // The palettes are hidden while the modal dialog runs and restored before its result is
    // checked, so a cancel brings them back too.
    HideFloatingPalettes();
    CDiaSymbEdText dialog(this);
    dialog.SetFont(m_textFontFamily, m_textFontHeight);
    const bool ok = dialog.exec() == QDialog::Accepted;
    RestoreFloatingPalettes();
    // The dialog may swallow the button's release, so the press is ended here.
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
    // The mask has the image's size, so its coordinates are image coordinates. Grayscale8 holds
    // one byte per pixel, 0 for black and 255 for white, and 128 splits the two.
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x)
            if (row[x] < 128)
                m_image.Set(x, y, m_foreground);
    }
    InvalidateAll();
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
        // A held key sends repeated key-down events; the flag keeps them from starting a new
        // press.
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
        // Handled as a mouse move, so arrow keys draw while Space is held and also stretch an open
        // polyline.
        MouseMove(m_pointer);
        return true;
    }
    case Qt::Key_Delete:
        if (ctrl)
            return false;
        if (m_selectionExists) {
            // ForgetSelection clears the flags and the stored pixels but leaves m_selectionRect,
            // which the fill still needs.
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
