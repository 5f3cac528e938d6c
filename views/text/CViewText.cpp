/*
 * Shows and edits a text block as a grid of character cells, set inside a picture of the terminal
 * when the project asks for it. The engine bound in SetBlock holds the scroll position and the
 * selection, while this view supplies the cell geometry, the drawing surface, the caret and the
 * scroll bars. Cells are drawn through a CellPainter into m_image, and m_invalid records which
 * parts of that image are stale. Paint has the engine redraw the stale cells, then copies the
 * image to the viewport and adds margins, marks and caret. All geometry rests on m_font and
 * m_zoom, so both must be set before the frame is fitted.
 */
#include "views/text/CViewText.h"

#include "core/StringTable.h"
#include "model/CLangTool.h"
#include "model/DTextBlock.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "raster/fonts/TerminalFonts.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CChildFrame.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/FrameBars.h"
#include "uikit/FrameworkHost.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/QtPainterSurface.h"
#include "uikit/TextFontPainter.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <QMdiArea>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

enum : unsigned {
    kStringRefresh = 567,
    kStringTextTitle = 568,
};

constexpr int kIdForegroundColor = 20023;
constexpr int kIdBackgroundColor = 20024;
constexpr QRgb kMarginGrey = qRgb(192, 192, 192);
// Coordinate outside the viewport that marks a caret with no visible place; Paint compares the
// caret's left edge with it.
constexpr int kParked = -1000;

// The lowest byte is red and the third is blue, the reverse of a QRgb: 0x0000ff gives pure red.
QColor FromColorRef(std::uint32_t color)
{
    return QColor(int(color & 0xff), int((color >> 8) & 0xff), int((color >> 16) & 0xff));
}

} // namespace

// Draws the engine's cells into the view's window image.
class CViewText::CellPainter final : public TextCellSink
{
public:
    // Paints on m_image itself, so the image must already have the viewport's size. Colours and
    // clip are read once here and hold for the whole pass; the clip keeps cells out of the margins
    // and the terminal picture.
    explicit CellPainter(CViewText& view) : m_view(view), m_painter(&view.m_image)
    {
        m_text = FromColorRef(view.GetTextColor());
        m_back = FromColorRef(view.GetBackColor());
        m_painter.setClipRect(view.GetGridRect());
        const DTextBlock* block = view.GetTextBlock();
        m_blankLineEnd = view.IsFreeLength() && block && !block->GetBlockWidthField().IsAvailable();
    }

    void DrawTextBlockChar(int row, int col, char character, int attribute) override
    {
        // Attribute and selection are joined by "or", so a selected cell that also has an
        // attribute is swapped once, not swapped back to normal.
        const bool swapped = attribute != 0 || m_view.m_engine.IsInSelection(row, col);
        Draw(row, col, std::uint8_t(character), swapped);
    }

    void DrawTextBlockRun(int row, int col, std::string_view characters) override
    {
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const int column = col + int(i);
            std::uint8_t character = std::uint8_t(characters[i]);
            // Models without the block width setting end free-length rows invisibly.
            if (character == TextBlockEngine::kLineEnd && i + 1 == characters.size() && m_blankLineEnd)
                character = ' ';
            // The selection is asked for cell by cell, since a run may cross its edge.
            Draw(row, column, character, m_view.m_engine.IsInSelection(row, column));
        }
    }

    void ClearTextBlockCells(int row, int first, int last) override
    {
        if (last < first)
            return;
        // The last column is included, so the fill ends where the next column starts: columns 3 to
        // 5 at 8 pixels each clear 24 pixels. Columns scrolled off to the left are cut away first.
        const int x = m_view.ColumnToX(std::max(first, m_view.m_engine.GetLeftCol()));
        const int right = m_view.ColumnToX(last + 1);
        m_painter.fillRect(QRect(x, m_view.RowToY(row), right - x, m_view.CellHeight()), m_back);
    }

private:
    void Draw(int row, int col, std::uint8_t character, bool swapped)
    {
        // Columns left of the scroll position would land on the margin.
        if (col < m_view.m_engine.GetLeftCol())
            return;
        const QRect cell(m_view.ColumnToX(col), m_view.RowToY(row), m_view.CellWidth(), m_view.CellHeight());
        const QColor& ink = swapped ? m_back : m_text;
        const QColor& paper = swapped ? m_text : m_back;
        m_painter.fillRect(cell, paper);
        if (m_view.m_font)
            DrawTextFontChar(m_painter, *m_view.m_font, cell.left(), cell.top(), character, ink, paper, m_view.m_zoom);
    }

    CViewText& m_view;
    QPainter m_painter;
    QColor m_text, m_back;
    bool m_blankLineEnd = false;
};

CViewText::CViewText() : CViewBlockEditor(kViewTextBlock)
{
    m_canvas = new BlockCanvas(*this, this);
    GetCanvas()->setCursor(Qt::IBeamCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_canvas);
    setFocusProxy(m_canvas);
    m_autoScroll = new QTimer(this);
    m_autoScroll->setInterval(50);
    connect(m_autoScroll, &QTimer::timeout, this, [this] { AutoScroll(); });
    // The document's openers hand over the block number with the next view number.
    BindBlock(std::uint32_t(GetNextViewNumber()), kTextBlock);
    // An empty, parked rectangle keeps Paint from drawing a caret before the first placing.
    m_caret = QRect(kParked, kParked, 0, 0);
}

CViewText::~CViewText() = default;

void CViewText::OnDestroyView()
{
    // The block outlives its editor only while the project is open: it forgets the editor now,
    // after the library took what was typed.
    m_autoScroll->stop();
    {
        // Typing has to be ended while the engine still holds the block, so this comes before the
        // Bind to null.
        ScopedCurrentProject current(GetBlockProject());
        m_engine.EndTyping();
    }
    m_engine.Bind(nullptr, nullptr);
    CViewBlockEditor::OnDestroyView();
}

void CViewText::OnActivateView(bool active)
{
    CViewBlockEditor::OnActivateView(active);
    // Only leaving the view ends the typing, and only if CheckBlock still accepts the block.
    if (active || !CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    m_engine.EndTyping();
}

QAbstractScrollArea& CViewText::ScrollArea() const
{
    return *m_canvas;
}

QWidget* CViewText::GetCanvas() const
{
    return m_canvas->viewport();
}

QWidget* CViewText::GetInputWidget()
{
    return m_canvas->viewport();
}

void CViewText::SetBlock(DBlock* block)
{
    // A block of another kind becomes null in the cast and leaves the engine without a block. The
    // font is chosen from the engine's block, so Bind has to come first.
    m_engine.Bind(dynamic_cast<DTextBlock*>(block), this);
    SelectTextFont();
}

DBlock* CViewText::GetBlock() const
{
    return m_engine.GetBlock();
}

std::string CViewText::GetTitleText() const
{
    if (!const_cast<CViewText*>(this)->CheckBlock())
        return AnsiToOem(LoadResString(kStringRefresh));
    if (!GetBlock())
        return {};
    char text[256];
    // A title too long for the buffer is cut to 255 bytes and still terminated.
    std::snprintf(text, sizeof text, AnsiToOem(LoadResFormat(kStringTextTitle)).c_str(), int(GetBlockNumber()),
                  GetBlock()->GetNameField().GetString().c_str());
    return text;
}

bool CViewText::IsFreeLength() const
{
    const DTextBlock* block = m_engine.GetBlock();
    // Width 0 stands for rows without a fixed length. A missing block counts as free-length too,
    // so a false result guarantees a block; DrawMargins relies on this when it reads the block's
    // width.
    return !block || block->GetBlockWidth() == 0;
}

const TDisplay* CViewText::GetDisplay() const
{
    const DProject* project = GetBlockProject();
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    return terminal ? terminal->GetDisplay() : nullptr;
}

bool CViewText::HashAllowed() const
{
    const TDisplay* display = GetDisplay();
    return display && display->GetDisplayKind() == 2;
}

// Size of one terminal screen in characters. The block's own screen size counts only on a display
// with large text and when both its numbers are positive; otherwise the display's text size is
// used. Without a display the result is an invalid QSize with negative sides, so callers that
// divide by it must check first.
QSize CViewText::ScreenTextSize() const
{
    const TDisplay* display = GetDisplay();
    if (!display)
        return {};
    const DTextBlock* block = m_engine.GetBlock();
    const int columns = block ? int(block->GetScreenSizeField().GetColumns()) : 0;
    const int rows = block ? int(block->GetScreenSizeField().GetRows()) : 0;
    if (display->HasLargeText() && columns > 0 && rows > 0)
        return {columns, rows};
    return {display->GetTextCols(), display->GetTextRows()};
}

void CViewText::SelectTextFont()
{
    // Cleared first, so that each early return leaves no font. Cell sizes are then 0, and Paint
    // and BeginCellDrawing do nothing until a later call finds a font.
    m_font = nullptr;
    DTextBlock* block = m_engine.GetBlock();
    const DProject* project = GetBlockProject();
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    if (!block || !terminal)
        return;
    const int characterSet = project->GetLangTool() ? project->GetLangTool()->GetCurrentCharSet() : 0;
    const TextFontId id =
        terminal->GetTextFont(int(block->GetScreenSizeField().GetValue()), IsFreeLength() ? 1 : 0, characterSet);
    m_font = GetTextFontCache().GetFont(id, 1, 0);
}

// Cell geometry.

int CViewText::CellWidth() const
{
    // Distance from one cell to the next in viewport pixels, spacing included: scale 1, width 5,
    // spacing 1 and zoom 2 give 12. It is 0 without a font, so check it before dividing.
    return m_font ? m_font->GetScale() * (m_font->GetWidth() + m_font->GetSpacing()) * m_zoom : 0;
}

int CViewText::CellHeight() const
{
    return m_font ? m_font->GetScale() * (m_font->GetHeight() + m_font->GetRowSpacing()) * m_zoom : 0;
}

// Decides between the two layouts: a painter means the grid sits inside the terminal picture, null
// means plain margins. Margins, grid, frame size and painting all ask here, so they change over
// together.
TerminalPainter* CViewText::GetTerminalPainter() const
{
    const DProject* project = GetBlockProject();
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    const DTextBlock* block = m_engine.GetBlock();
    if (!terminal || !block || !project->m_showTerminalAround.GetValue() || block->GetScreenSizeField().GetValue() == 1)
        return nullptr;
    return terminal->GetPainter();
}

int CViewText::GetLeftMargin() const
{
    // With a front this is in unzoomed picture pixels, otherwise in viewport pixels; GridOrigin
    // applies the zoom only to the former.
    const TerminalPainter* front = GetTerminalPainter();
    return front ? int(front->GetLeftMargin()) : kLeftMargin;
}

int CViewText::GetTopMargin() const
{
    const TerminalPainter* front = GetTerminalPainter();
    return front ? int(front->GetTopMargin()) : 0;
}

int CViewText::GetRightMargin() const
{
    const TerminalPainter* front = GetTerminalPainter();
    return front ? int(front->GetRightMargin()) : 0;
}

int CViewText::GetBottomMargin() const
{
    const TerminalPainter* front = GetTerminalPainter();
    return front ? int(front->GetBottomMargin()) : 0;
}

QPoint CViewText::GridOrigin() const
{
    // The front's offsets are picture pixels and grow with the zoom; the plain margin does not.
    if (GetTerminalPainter())
        return QPoint(GetLeftMargin(), GetTopMargin()) * m_zoom;
    return QPoint(kLeftMargin, 0);
}

QPoint CViewText::ToPicturePoint(const QPoint& client) const
{
    // Undoes the zoom before taking off the margin, as margins are picture pixels: x 50 at zoom 2
    // with a left margin of 10 gives 15.
    return QPoint(client.x() / m_zoom - GetLeftMargin(), client.y() / m_zoom - GetTopMargin());
}

int CViewText::ColumnToX(int column) const
{
    // The leftmost visible column sits on the origin. With origin 10, cells 8 wide and left column
    // 5, column 7 starts at 26; a column scrolled off gets an x left of the origin.
    return GridOrigin().x() + (column - m_engine.GetLeftCol()) * CellWidth();
}

int CViewText::RowToY(int row) const
{
    return GridOrigin().y() + (row - m_engine.GetTopRow()) * CellHeight();
}

int CViewText::XToColumn(int x) const
{
    if (CellWidth() == 0)
        return 0;
    const int origin = GridOrigin().x();
    // Integer division drops the fraction towards zero, so with origin 10, cells 8 wide and left
    // column 5, x 9 first gives 5 and the correction makes it 4. With left column 0, x 0 gives -1,
    // so callers have to expect negative columns.
    int column = (x - origin) / CellWidth() + m_engine.GetLeftCol();
    // Left of the grid the division rounds towards the grid's first column.
    if (x < origin && column >= 1)
        --column;
    return column;
}

int CViewText::YToRow(int y) const
{
    // The test for 0 avoids a division by zero while no font is chosen.
    return CellHeight() == 0 ? 0 : (y - GridOrigin().y()) / CellHeight() + m_engine.GetTopRow();
}

QRect CViewText::GetGridRect() const
{
    const TDisplay* display = GetDisplay();
    if (GetTerminalPainter() && display)
        return QRect(GridOrigin(), QSize(display->GetPixelWidth(), display->GetPixelHeight()) * m_zoom);
    QRect rect = m_canvas->viewport()->rect();
    // The left margin is part of the view only while column 0 is in sight; once scrolled right,
    // the grid reaches the viewport's edge. Moving the left edge leaves the right one in place.
    if (m_engine.GetLeftCol() == 0)
        rect.setLeft(kLeftMargin);
    return rect;
}

void CViewText::SetZoom(int zoom)
{
    // The zoom has to be set before the frame is fitted, because the fit measures in zoomed cells.
    // A maximized or minimized frame makes FitFrameToBlock return early, so OnSize is called here
    // as well to recount the visible cells.
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    FitFrameToBlock();
    OnSize(m_canvas->viewport()->width(), m_canvas->viewport()->height());
    InvalidateView();
}

void CViewText::OnInitialUpdate()
{
    SelectTextFont();
    const TDisplay* display = GetDisplay();
    // Small displays are shown twice their size.
    m_zoom = display && display->GetPixelWidth() < 320 && display->GetPixelHeight() < 320 ? 2 : 1;
    CViewBlockEditor::OnInitialUpdate();
    FitFrameToBlock();
    // Fits once more when control is back in the event loop. With the view as the timer's context,
    // the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this] { FitFrameToBlock(); });
    m_engine.UpdateHScrollBar();
    m_engine.UpdateVScrollBar();
}

void CViewText::OnUpdate(CView* sender, int hint, DBase* object)
{
    if (!CheckBlock())
        return;
    // A font change and a jump to an object return at once; the other hints go on to refresh the
    // frame title and reach the base class.
    switch (hint) {
    case kHintShowTerminalChanged:
    case kHintModelChanged: FitFrameToBlock(); break;
    case kHintModelChanging: UpdateFontBox(); break;
    case kHintUnicodeFontChanged:
        SelectTextFont();
        InvalidateView();
        return;
    case kHintGoToObject: {
        DTextBlock* block = m_engine.GetBlock();
        // The object is looked up by address among this block's children before it is cast, so a
        // hint about an object of another block does nothing here.
        for (const auto& child : block->Children())
            if (child.get() == object)
                if (auto* item = dynamic_cast<DTxObject*>(object)) {
                    const TxCell start = item->GetCell();
                    m_engine.EditObjectAt(int(start.row), int(start.col));
                }
        return;
    }
    case kHintProjectChanged:
        SelectTextFont();
        InvalidateView();
        break;
    case kHintBlockChanged:
        // The header may have given the block another screen size.
        if (object == m_engine.GetBlock()) {
            SelectTextFont();
            InvalidateView();
            FitFrameToBlock();
        }
        break;
    default: break;
    }
    if (CChildFrame* frame = GetParentFrame(*this))
        frame->OnUpdateFrameTitle();
    CViewBlockEditor::OnUpdate(sender, hint, object);
}

void CViewText::FitFrameToBlock()
{
    CChildFrame* frame = GetParentFrame(*this);
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    // A maximized or minimized frame keeps its size, and without a block there is nothing to fit.
    if (!area || frame->isMaximized() || frame->isMinimized() || !m_engine.GetBlock())
        return;
    const QRect client = area->viewport()->rect();
    // What the frame adds around the viewport, such as border and title; it is added back to the
    // wanted viewport size below.
    const int frameWidth = frame->width() - m_canvas->viewport()->width();
    const int frameHeight = frame->height() - m_canvas->viewport()->height();
    const int barWidth = m_canvas->verticalScrollBar()->sizeHint().width();
    DTextBlock* block = m_engine.GetBlock();
    int width = client.width() - frameWidth;
    int height = client.height() - frameHeight;
    const auto screenSize = block->GetScreenSizeField().GetValue();
    const TDisplay* display = GetDisplay();
    // The first case that applies sets the width: the terminal picture, the block's chosen screen
    // size, then its fixed width. A free-length block with none of these takes the full client
    // area. Only the picture changes the height.
    if (GetTerminalPainter() && display) {
        width = (GetLeftMargin() + display->GetPixelWidth() + GetRightMargin()) * m_zoom + frameWidth + barWidth;
        height = (GetTopMargin() + display->GetPixelHeight() + GetBottomMargin()) * m_zoom + frameHeight;
    } else if (DTextBlock::IsScreenSizeOffered() && screenSize != 1) {
        width = int(block->GetScreenSizeField().GetColumns()) * CellWidth() + 2 * kLeftMargin + barWidth + frameWidth;
    } else if (!IsFreeLength()) {
        width = int(block->GetBlockWidth()) * CellWidth() + 2 * kLeftMargin + barWidth + frameWidth;
    }
    width = std::min(width, client.width());
    QRect rect = frame->geometry();
    rect.setSize(QSize(width, std::max(height, 1)));
    // The frame is pushed back from the right and bottom first and from the left and top last, so
    // one too large for the area keeps its top left corner in view. In an area 800 wide, a frame
    // 400 wide at x 600 moves to 400.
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
    // Needed even when the geometry stayed the same, since a new font or zoom changes how many
    // cells fit.
    OnSize(m_canvas->viewport()->width(), m_canvas->viewport()->height());
}

bool CViewText::GetToolTipText(const QPoint& client, QRect& item, std::string& text, std::uintptr_t& key)
{
    text.clear();
    DTextBlock* block = m_engine.GetBlock();
    if (!block)
        return false;
    // The keys, LEDs and strips of the terminal's front tell what they do.
    if (const TerminalPainter* front = GetTerminalPainter()) {
        const QPoint point = ToPicturePoint(client);
        std::uintptr_t token = 0;
        // An item of the front wins over the block's objects. Its key is the painter's token, or
        // the painter's address when the token is 0, and item keeps the caller's value.
        if (front->GetItemTipText(block, point.x(), point.y(), text, token) && !text.empty()) {
            key = token ? token : reinterpret_cast<std::uintptr_t>(front);
            return true;
        }
        text.clear();
    }
    const int row = YToRow(client.y()), col = XToColumn(client.x());
    if (row < 0 || col < 0)
        return false;
    DTxObject* object = block->GetObjectAt(std::uint32_t(row), std::uint32_t(col));
    // Static text has no tip, nor does an object whose first row lies below the pointer.
    if (!object || object->IsStaticText() || object->GetCell().row > std::uint32_t(row))
        return false;
    text = object->GetDescription();
    // The object's address serves as key, so neighbours with equal descriptions still have
    // different keys.
    key = reinterpret_cast<std::uintptr_t>(object);
    const TxCell start = object->GetCell();
    item = QRect(ColumnToX(int(start.col)), RowToY(int(start.row)), CellWidth() * int(object->GetLength()),
                 CellHeight());
    return !text.empty();
}

// Block colours from the main frame.

void CViewText::ApplyForegroundColor()
{
    auto* button = FrameControl<CColorSelectButton>(kIdForegroundColor);
    DTextBlock* block = m_engine.GetBlock();
    if (!button || !block)
        return;
    // The field is set before the size is worked out and the other views are told, so they find
    // the new colour. This view passes itself as the sender and then redraws everything, because
    // each cell in the image carries the old colour.
    block->GetFgColorField().SetValue(button->GetColor().GetValue());
    block->RecalcSize();
    block->SetModified(true);
    Host().SetActiveDocumentModified(true);
    Host().UpdateActiveDocumentViews(this, kHintBlockChanged, block);
    InvalidateView();
}

void CViewText::ApplyBackgroundColor()
{
    auto* button = FrameControl<CColorSelectButton>(kIdBackgroundColor);
    DTextBlock* block = m_engine.GetBlock();
    if (!button || !block)
        return;
    // Same order as for the foreground: value, size, modified marks, other views, then this one.
    block->GetBgColorField().SetValue(button->GetColor().GetValue());
    block->RecalcSize();
    block->SetModified(true);
    Host().SetActiveDocumentModified(true);
    Host().UpdateActiveDocumentViews(this, kHintBlockChanged, block);
    InvalidateView();
}

// Painting.

void CViewText::InvalidateView()
{
    // Marks the image stale and asks for a paint event; the cells themselves are redrawn later, in
    // Paint.
    m_invalid = QRegion(m_canvas->viewport()->rect());
    m_canvas->viewport()->update();
}

TextCellSink* CViewText::BeginCellDrawing()
{
    // Passes do not nest: while one is open, or without a font, the caller gets null and must not
    // draw.
    if (!m_font || m_cellPainter)
        return nullptr;
    const QSize size = m_canvas->viewport()->size();
    // A new image holds no cells yet, so all of it becomes stale, whatever was valid before.
    if (m_image.size() != size) {
        m_image = QImage(size, QImage::Format_RGB32);
        m_image.fill(kMarginGrey);
        m_invalid = QRegion(QRect(QPoint(0, 0), size));
    }
    m_cellPainter = new CellPainter(*this);
    // The painter stays open on the image until EndCellDrawing deletes it, so each sink handed out
    // needs that call.
    return m_cellPainter;
}

void CViewText::EndCellDrawing(int firstRow, int firstCol, int lastRow, int lastCol)
{
    delete m_cellPainter;
    m_cellPainter = nullptr;
    // The last row and column are included, and so is a QRect's corner point, hence the -1:
    // columns 0 and 1 at 8 pixels from origin 10 cover x 10 to 25.
    const QRect cells(QPoint(ColumnToX(std::max(firstCol, m_engine.GetLeftCol())), RowToY(firstRow)),
                      QPoint(ColumnToX(lastCol + 1) - 1, RowToY(lastRow + 1) - 1));
    // These cells are fresh in the image, so Paint need not ask the engine for them again; the
    // update only brings them to the screen.
    m_invalid -= cells;
    m_canvas->viewport()->update(cells);
}

void CViewText::InvalidateCells(int firstRow, int firstCol, int lastRow, int lastCol)
{
    // A negative first column stands for the viewport's left edge, which takes in the margin as
    // well.
    const int left = firstCol < 0 ? 0 : ColumnToX(std::max(firstCol, m_engine.GetLeftCol()));
    const QRect cells(QPoint(left, RowToY(firstRow)), QPoint(ColumnToX(lastCol + 1) - 1, RowToY(lastRow + 1) - 1));
    m_invalid += cells;
    m_canvas->viewport()->update(cells);
}

// Marks the area that covers both the old and the new place: rows 5 to 9 shifted by -1 mark rows 4
// to 9.
void CViewText::ShiftCells(int firstRow, int firstCol, int lastRow, int lastCol, int rows, int cols)
{
    // The cells are drawn again from the block rather than moved.
    InvalidateCells(std::min(firstRow, firstRow + rows), std::min(firstCol, firstCol + cols),
                    std::max(lastRow, lastRow + rows), std::max(lastCol, lastCol + cols));
}

void CViewText::UpdateWindow()
{
    // Unlike update(), repaint() paints before it returns, so the caller sees the result at once.
    if (m_canvas->viewport()->isVisible())
        m_canvas->viewport()->repaint();
}

void CViewText::Paint(QPainter& painter, const QRegion& region)
{
    if (!CheckBlock() || !m_font)
        return;
    ScopedCurrentProject current(GetBlockProject());
    m_engine.RepeatPendingScrollBars();
    const QSize size = m_canvas->viewport()->size();
    // Has to come before the stale region is worked out below, or a resized view would show bare
    // grey where cells belong.
    if (m_image.size() != size) {
        m_image = QImage(size, QImage::Format_RGB32);
        m_image.fill(kMarginGrey);
        m_invalid = QRegion(QRect(QPoint(0, 0), size));
    }
    TerminalPainter* front = GetTerminalPainter();
    const QRect grid = GetGridRect();
    // Only what is stale, exposed and inside the grid goes to the engine; anything else comes
    // straight from the image.
    if (const QRegion render = m_invalid & region & grid; !render.isEmpty()) {
        const QRect box = render.boundingRect();
        int firstRow = YToRow(box.top()), lastRow = YToRow(box.bottom());
        int firstCol = XToColumn(box.left()), lastCol = XToColumn(box.right());
        if (front) {
            // The front shows one terminal screen from the first cell painted.
            const QSize screen = ScreenTextSize();
            // The range starts no earlier than the scroll position and spans at most one screen:
            // with 4 rows and a first row of 3, the last row is at most 6.
            firstCol = std::max({firstCol, m_engine.GetLeftCol(), 0});
            firstRow = std::max(firstRow, m_engine.GetTopRow());
            lastCol = std::min(std::max(lastCol, firstCol), firstCol + screen.width() - 1);
            lastRow = std::min(std::max(lastRow, firstRow), firstRow + screen.height() - 1);
        }
        m_engine.PaintRange(std::max(0, firstRow), std::max(0, firstCol), std::max(0, lastRow), std::max(0, lastCol));
        // The whole exposed region is taken off, margins included, as those are drawn anew on each
        // paint.
        m_invalid -= region;
    }
    painter.setClipRegion(region);
    // The order differs by layout. With a front, the picture goes down first and the cells on top
    // of it; without one, the margins come last and cover cells beyond a fixed block width.
    if (front) {
        if (!front->CoversSurroundings())
            DrawMargins(painter, region.boundingRect());
        PaintTerminalPainter(painter, *front, region.boundingRect(), 0, 0, m_zoom);
        painter.drawImage(grid.topLeft(), m_image, grid);
    } else {
        painter.drawImage(grid.topLeft(), m_image, grid);
        DrawMargins(painter, region.boundingRect());
    }
    DrawScreenMarks(painter);
    // Drawn last, over the text, and only when no hide is pending, the canvas has the focus and
    // the caret has a visible place.
    if (m_caretHides == 0 && m_canvas->hasFocus() && m_caret.left() != kParked)
        painter.fillRect(m_caret, FromColorRef(GetTextColor()));
}

void CViewText::DrawMargins(QPainter& painter, const QRect& area) const
{
    const QRect client = m_canvas->viewport()->rect();
    const bool fixedWidth = !IsFreeLength();
    QRect leftGrey, rightGrey;
    painter.save();
    painter.setPen(Qt::black);
    if (m_engine.GetLeftCol() == 0) {
        const int x0 = ColumnToX(0);
        // The strip is filled first and then partly covered: with column 0 at x 10, grey ends at
        // 7, the line is at 8 and the background colour stays at 9.
        painter.fillRect(QRect(QPoint(x0 - 3, client.top()), QPoint(x0 - 1, client.bottom())),
                         FromColorRef(GetBackColor()));
        leftGrey = QRect(QPoint(client.left(), client.top()), QPoint(x0 - 3, client.bottom()));
        painter.fillRect(leftGrey & area, QColor(kMarginGrey));
        painter.drawLine(x0 - 2, client.top(), x0 - 2, client.bottom());
    }
    if (fixedWidth) {
        // The line stands right after the last column and the grey starts two pixels further on.
        const int xw = ColumnToX(int(m_engine.GetBlock()->GetBlockWidth()));
        rightGrey = QRect(QPoint(xw + 2, client.top() - 1), client.bottomRight() + QPoint(1, 1));
        painter.fillRect(rightGrey & area, QColor(kMarginGrey));
        painter.drawLine(xw, client.top(), xw, client.bottom());
        // Short marks in the grey where a terminal screen page ends.
        const TDisplay* display = GetDisplay();
        const int rowsPerPage = display ? display->GetTextRows() : 0;
        if (rowsPerPage > 0) {
            const int lastRow = YToRow(client.bottom());
            // Rounds the top row up to a page end: top row 5 with 4 rows a page gives 8. Top row 0
            // gives 0, which the loop start raises to 4, so no mark stands above the first row.
            int row = (m_engine.GetTopRow() + rowsPerPage - 1) / rowsPerPage * rowsPerPage;
            for (row = std::max(row, rowsPerPage); row <= lastRow; row += rowsPerPage)
                for (const QRect& grey : {leftGrey, rightGrey})
                    if (!grey.isEmpty())
                        painter.drawLine(grey.left(), RowToY(row), grey.right(), RowToY(row));
        }
    }
    painter.restore();
}

void CViewText::DrawScreenMarks(QPainter& painter) const
{
    // Free-length blocks show where a terminal screen ends, as an overlay over the cells.
    const TDisplay* display = GetDisplay();
    const DTextBlock* block = m_engine.GetBlock();
    if (!m_screenMarks || !IsFreeLength() || !display || !block)
        return;
    if (display->HasLargeText() && block->GetScreenSizeField().GetValue() == 1)
        return;
    // Stops here on a height of 0 or less, since the row search below divides by it.
    const QSize screen = ScreenTextSize();
    if (screen.height() <= 0)
        return;
    const QRect client = m_canvas->viewport()->rect();
    const QRect grid = GetGridRect();
    const int xs = ColumnToX(screen.width());
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    if (!GetTerminalPainter())
        painter.drawLine(xs, client.top(), xs, client.bottom());
    // Rounds down, unlike the page marks in the margin: top row 9 with 4 rows gives 8, and the
    // grid test then skips a line outside the visible cells. The loop ends only because rows have
    // a height, so Paint's check for a font must come before this method.
    int row = std::max(screen.height(), m_engine.GetTopRow() / screen.height() * screen.height());
    for (; RowToY(row) <= client.bottom(); row += screen.height())
        if (grid.contains(QPoint(xs - 1, RowToY(row))))
            painter.drawLine(xs - 1, RowToY(row), ColumnToX(0), RowToY(row));
    painter.restore();
}

void CViewText::ToggleScreenMarks()
{
    // The marks are an overlay of every paint; the engine's toggles around its paints cancel out.
    m_screenMarks = true;
}

// The caret.

void CViewText::HideCaret()
{
    // Hides are counted, so two of them need two shows before the caret returns.
    ++m_caretHides;
}

void CViewText::ShowCaret()
{
    // A show without a matching hide changes nothing, so the count never falls below 0 here.
    if (m_caretHides > 0 && --m_caretHides == 0)
        PlaceCaretNow();
}

void CViewText::PlaceCaret(int row, int col)
{
    // The cell is kept even when it is out of sight, so that a later placing can find the caret
    // again after a scroll or a font change.
    m_caretRow = row;
    m_caretCol = col;
    PlaceCaretNow();
}

void CViewText::RecreateCaret(bool overwrite)
{
    m_overwrite = overwrite;
    PlaceCaretNow();
}

void CViewText::PlaceCaretNow()
{
    // Both the old and the new rectangle are updated at the end; without the old one a trace of
    // the caret would stay behind.
    const QRect old = m_caret;
    const int scale = m_font ? m_font->GetScale() : 1;
    // Overwriting shows a block as wide as the character without its spacing, inserting a bar of 2
    // pixels times the zoom.
    const int width = m_overwrite && m_font ? scale * m_font->GetWidth() * m_zoom : 2 * m_zoom;
    const int height = m_font ? scale * m_font->GetHeight() * m_zoom : 0;
    const int row = m_caretRow, col = m_caretCol;
    const bool visible = col >= m_engine.GetLeftCol() && col < m_engine.GetLeftCol() + m_engine.GetVisibleCols() &&
                         row >= m_engine.GetTopRow() && row < m_engine.GetTopRow() + m_engine.GetVisibleRows();
    m_caret = visible ? QRect(ColumnToX(col), RowToY(row), width, height) : QRect(kParked, kParked, width, height);
    m_canvas->viewport()->update(old);
    m_canvas->viewport()->update(m_caret);
}

void CViewText::OnFocus(bool gained)
{
    // Sets the count outright, so hides left open from before do not keep the caret away once the
    // focus is back.
    m_caretHides = gained ? 0 : 1;
    PlaceCaretNow();
}

// Scroll bars.

void CViewText::ShowScrollBar(bool horizontal, bool show)
{
    (horizontal ? m_canvas->horizontalScrollBar() : m_canvas->verticalScrollBar())->setVisible(show);
}

void CViewText::SetScrollBar(bool horizontal, int maximum, int position)
{
    QScrollBar* bar = horizontal ? m_canvas->horizontalScrollBar() : m_canvas->verticalScrollBar();
    // With signals blocked, a position set by the engine does not come back as a scroll of the
    // user's. The range is set first, because setValue clamps to it.
    const QSignalBlocker blocker(bar);
    bar->setRange(0, maximum);
    bar->setValue(position);
}

void RegisterTextBlockEditor()
{
    // Each call makes a new view, whose constructor reads the next view number as its block
    // number, so that number must be set beforehand.
    RegisterViewClass(kViewTextBlock, [] { return new CViewText; });
}
