/*
 * Runs the symbol editor from opening to saving, and draws its canvas. An opener leaves a symbol
 * in a single hand-over slot; the constructor takes it and copies it into a working symbol, from
 * which the image being edited is built. OnInitialUpdate then picks colours, line width and zoom,
 * and the coordinate helpers translate between image pixels and canvas points for input and for
 * Paint. Edits stay in the image until SaveToLibrary writes it to the library symbol and the
 * working copy and tells the other views. OnUpdate reacts to changes from elsewhere by reloading
 * or closing.
 */
#include "blockmanager/CSymbolView.h"

#include "blockmanager/CDiaGrahpEdit.h"
#include "blockmanager/SymbolCanvas.h"
#include "blockmanager/SymbolViewCommon.h"
#include "core/StringTable.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "model/DBlockContainer.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "platform/DibImage.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DProject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CChildFrame.h"
#include "uikit/MdiWorkspace.h"
#include "uikit/ProjectDocument.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <QComboBox>
#include <QMdiArea>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace SymbolViewCommon;

namespace {

// Grey border around the image, in canvas pixels and independent of the zoom. Paint also draws
// with the literals 9 and 10, which stand for this margin less one and the margin itself, so they
// have to change along with it.
constexpr int kMargin = 10;
constexpr int kHelpId = 381;
constexpr std::size_t kMaxUndo = 8;
constexpr unsigned kStringSaveChanges = 656;
constexpr unsigned kStringSymbolEditor = 657;

// What an opener leaves for the next editor. The pointer is borrowed, and null means that no
// library symbol was handed over.
struct PendingSymbol
{
    DSymbol* symbol = nullptr;
    bool modified = false;
};

PendingSymbol& Pending()
{
    // One slot for the whole program, so a second hand-over before an editor is built replaces the
    // first.
    static PendingSymbol pending;
    return pending;
}

QColor ColorOf(std::uint32_t colorRef)
{
    // Red sits in the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255.
    return QColor(int(colorRef & 0xFF), int(colorRef >> 8 & 0xFF), int(colorRef >> 16 & 0xFF));
}

// The division of the coordinates: toward zero, as the pixel mapping wants it.
int DivZero(int value, int divisor)
{
    // With divisor 3, both -2 and 2 give 0, so points just left of the image still fall on column
    // 0.
    return value / divisor;
}

} // namespace

CSymbolView::CSymbolView() : CView(kViewSymbolEditor)
{
    PendingSymbol& pending = Pending();
    m_librarySymbol = pending.symbol;
    m_modified = pending.modified;
    // Emptied at once, or the next editor opened without a hand-over would take this symbol too.
    pending = {};
    m_workingSymbol = std::make_unique<DSymbol>();
    if (m_librarySymbol)
        m_workingSymbol->CopyFrom(*m_librarySymbol);
    // The project comes from the view that is active during construction. It stays null without a
    // document, so code using m_project has to allow for that.
    if (ProjectDocument* document = GetViewDocument(GetActiveView()))
        m_project = document->GetProject();

    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Mid);
    m_scroll->viewport()->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192)"));
    m_canvas = new SymbolCanvas(*this);
    // The scroll area takes ownership of the canvas here; m_canvas is only a plain pointer to it.
    m_scroll->setWidget(m_canvas);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    // Focus given to the view goes on to the canvas, which handles the keys.
    setFocusProxy(m_canvas);
}

CSymbolView::~CSymbolView() = default;

void CSymbolView::SetSymbolToEdit(DSymbol* symbol, bool modified)
{
    Pending() = {symbol, modified};
}

int CSymbolView::DisplayWidth() const
{
    const TDisplay* display = DisplayOf(m_project);
    // Without a display, 320 by 240 stands in, so the zoom and the frame still have sizes to work
    // with.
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
    // The result is a palette index, not a colour value: 0 on a two-colour display, 15 on others
    // and when there is no display.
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
    // The frame may still be hidden at this point, and then it is sized without its borders. The
    // timer repeats the fit once the event loop runs, and is dropped if the view is destroyed
    // first.
    FitFrameToDisplay();
    // Once the frame is shown its borders are known and the fit is exact.
    QTimer::singleShot(0, this, [this] { FitFrameToDisplay(); });

    if (m_project) {
        m_foreground = std::uint8_t(m_project->m_defaultObjectFgColor.GetValue());
        m_background = std::uint8_t(m_project->m_defaultObjectBgColor.GetValue());
        // With a project foreground of 5, a larger model starts with 5 on 15, while the others
        // start with 1 on 5.
        if (HasOption50()) {
            m_background = 15;
        } else {
            m_background = m_foreground;
            m_foreground = 1;
        }
    }
    if (QComboBox* widths = SymbolWidthBox())
        widths->setCurrentIndex(0);
    // Reads the entry just selected, so an editor starts with the first width in the box rather
    // than the one last used.
    ReadLineWidth();

    ReloadFromWorkingSymbol();
    if (CChildFrame* frame = GetParentFrame(*this))
        frame->SetHelpId(kHelpId);

    // The image has to be loaded by now, since its size decides the zoom. The largest whole factor
    // that fits both ways wins: 100 by 60 on a 320 by 240 display gives min(3, 4) = 3. An image as
    // wide or as high as the display stays at 1.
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
    // A maximized or minimized frame keeps its size, as resizing would work against that state.
    if (!frame || frame->isMaximized() || frame->isMinimized())
        return;
    const QSize client(DisplayWidth() + 2 * kMargin, DisplayHeight() + 2 * kMargin);
    // What the frame needs beyond the viewport, such as borders and title bar. It counts only for
    // a visible frame, because the sizes of a hidden one are not settled yet.
    const QSize extra = frame->size() - m_scroll->viewport()->size();
    frame->resize(client + (extra.isValid() && frame->isVisible() ? extra : QSize(0, 0)));
}

void CSymbolView::ReloadFromWorkingSymbol()
{
    const TDisplay* display = DisplayOf(m_project);
    const std::vector<std::uint8_t>& bitmap = m_workingSymbol->GetBitmap();
    // The image is rebuilt from the working copy, not from the library symbol. Without a usable
    // bitmap, a symbol that has a size gets a blank image in White(); this needs a display for the
    // palette. Otherwise the image stays empty, which is why other methods check for a width or
    // height of 0.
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
    // The upper limit is the width itself, one past the last column, so a drag can reach the far
    // edge. Check the result with Contains before reading a pixel there. At zoom 3, canvas x 25
    // gives (25 - 10) / 3 = 5.
    const int x = std::clamp(DivZero(point.x() - kMargin, m_zoom), 0, m_image.Width());
    const int y = std::clamp(DivZero(point.y() - kMargin, m_zoom), 0, m_image.Height());
    return {x, y};
}

QPoint CSymbolView::CanvasPointOf(QPoint pixel) const
{
    // Inverse of PixelAt: at zoom 3, pixel 5 gives 10 + 15 + 1 = 26, and PixelAt turns 26 back
    // into 5.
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
    // Drawing with a wide line touches pixels beyond the given ones, so the area grows by the line
    // width, or by one pixel for the pen.
    const int reach = m_tool == kToolPen ? 1 : m_lineWidth;
    // A drag to the left or upwards gives a rectangle with negative size; normalizing puts its
    // edges in order before they are widened.
    const QRect normal = pixels.normalized();
    const int left = normal.left() - reach, top = normal.top() - reach;
    // right() is the last pixel inside, hence the extra 1 to reach its far edge. For pixel 5 alone
    // at zoom 4 and reach 1, the canvas range runs from 4 * 4 + 10 = 26 to 7 * 4 + 10 + 1 = 39.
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
    // Has to run after each change of zoom or image size, or the scroll range no longer matches
    // the picture. The canvas is never smaller than the viewport, so it also covers the grey area
    // around a small image.
    const QSize total(m_zoom * m_image.Width() + 2 * kMargin, m_zoom * m_image.Height() + 2 * kMargin);
    m_canvas->resize(total.expandedTo(m_scroll->viewport()->size()));
    // One step scrolls by one image pixel and a page by five: 4 and 20 canvas pixels at zoom 4.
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
    // The layers are painted from back to front, so their order matters: background, display
    // frame, image, preview, floating selection, grid, selection outline and image border.
    painter.fillRect(area, QColor(192, 192, 192));

    // The frame of the display's size.
    painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    // The lines fall on 9 and on 10 + zoom * size, just outside the area the pixels cover.
    painter.drawRect(QRect(9, 9, m_zoom * DisplayWidth() + 1, m_zoom * DisplayHeight() + 1));

    // The part of the image the area shows; at zoom 3 the image is one pixel larger each way.
    if (width > 0 && height > 0) {
        // Only the pixels under the repaint area are drawn. At zoom 2, an area from x 30 to 49
        // covers columns 10 to 19, which go to x 30 with a width of 20.
        const int x0 = std::clamp(DivZero(area.left() - kMargin, m_zoom), 0, width - 1);
        const int y0 = std::clamp(DivZero(area.top() - kMargin, m_zoom), 0, height - 1);
        const int x1 = std::clamp(DivZero(area.right() - kMargin, m_zoom), 0, width - 1);
        const int y1 = std::clamp(DivZero(area.bottom() - kMargin, m_zoom), 0, height - 1);
        const int extraX = m_zoom == 3 && x1 == width - 1 ? 1 : 0;
        const int extraY = m_zoom == 3 && y1 == height - 1 ? 1 : 0;
        const QRect dest(kMargin + x0 * m_zoom, kMargin + y0 * m_zoom, (x1 - x0 + 1) * m_zoom + extraX,
                         (y1 - y0 + 1) * m_zoom + extraY);
        // The source rectangle counts rows from the bottom of the bitmap, so the top edge is
        // turned round: with height 16, rows 0 to 3 are read from 12 on.
        PaintDib(painter, dest, m_image.Dib(), QRect(x0, height - 1 - y1, x1 - x0 + 1, y1 - y0 + 1));
    }

    // The preview of the shape being dragged, in its own colours.
    if (display)
        for (const PreviewPixel& pixel : m_preview.Pixels())
            if (m_image.Contains(pixel.x, pixel.y))
                painter.fillRect(kMargin + pixel.x * m_zoom, kMargin + pixel.y * m_zoom, m_zoom, m_zoom,
                                 ColorOf(display->GetPaletteColor(pixel.colour)));

    const QRect& sel = m_selectionRect;
    // A floating selection is painted from its own bitmap, over the image. It is always drawn
    // whole, so its rows need no turning round.
    if (m_selectionFloating && !m_selection.IsEmpty()) {
        const int extra = m_zoom == 3 ? 1 : 0;
        const QRect dest(sel.left() * m_zoom + kMargin, sel.top() * m_zoom + kMargin,
                         sel.width() * m_zoom + extra, sel.height() * m_zoom + extra);
        PaintDib(painter, dest, m_selection.Dib(), QRect(0, 0, m_selection.Width(), m_selection.Height()));
    }

    if (IsGridShown()) {
        painter.setPen(QPen(Qt::black, 1));
        // Starts at 1 because the outer edges belong to the border drawn at the end.
        for (int i = 1; i < width; ++i)
            painter.drawLine(kMargin + i * m_zoom, 9, kMargin + i * m_zoom, m_zoom * height + 10);
        for (int j = 1; j < height; ++j)
            painter.drawLine(kMargin, kMargin + j * m_zoom, m_zoom * width + 10, kMargin + j * m_zoom);
    }

    if (m_selectionExists || m_selectionFloating || m_selectingRect) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // right() and bottom() are the last selected pixels, so 1 is added to put the outline
        // behind them.
        painter.drawRect(QRect(QPoint(sel.left() * m_zoom + kMargin, sel.top() * m_zoom + kMargin),
                               QPoint((sel.right() + 1) * m_zoom + kMargin, (sel.bottom() + 1) * m_zoom + kMargin)));
    }

    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRect(9, 9, m_zoom * width + 1, m_zoom * height + 1));
}

// ---- Undo

void CSymbolView::PushUndo()
{
    // Drops the oldest snapshots until there is room, so at most 8 remain. Call this before
    // changing m_image, because it stores the image as it is now.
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
    // Selection, tool, drag flags and preview all refer to the image just replaced, so none of
    // them may carry on. The restored image can differ in size, hence the new scroll sizes.
    ForgetSelection();
    m_tool = kToolNone;
    m_leftDown = m_rightDrawing = m_spaceDown = m_polyLineActive = false;
    m_preview.Clear();
    UpdateScrollSizes();
}

// ---- Saving and notifications

void CSymbolView::SaveToLibrary()
{
    // Comes before the bitmap is taken below, so that a floating selection is saved with the
    // image.
    CommitSelection();
    auto* library = m_project ? m_project->Get<DSymbolContainer>(DProject::kSymbols) : nullptr;
    if (!library)
        return;
    const PackedDib dib = m_image.Dib();
    // The symbol the editor was opened on, also when it was renamed meanwhile.
    DSymbol* target = nullptr;
    // Compares addresses only and never follows m_librarySymbol, so a symbol that has left the
    // library is simply not found.
    for (std::size_t i = 0; DSymbol* symbol = library->GetAt(i); ++i)
        if (symbol == m_librarySymbol)
            target = symbol;
    int hint = kHintSymbolChanged;
    // Not found, or opened without a symbol: the working copy joins the library as a new entry,
    // and views are told that the list changed, not just one symbol.
    if (!target) {
        target = library->AddSymbolCopy(*m_workingSymbol);
        hint = kHintSymbolsChanged;
    }
    if (target) {
        target->SetBitmap(dib);
        // The working copy needs the same bitmap, since a later ReloadFromWorkingSymbol would
        // otherwise bring back the picture from before the save.
        m_workingSymbol->SetBitmap(dib);
        if (auto* blocks = m_project->Get<DBlockContainer>(DProject::kBlockList))
            blocks->FitObjectsToScreen();
        // Set before the views are told, so OnUpdate recognizes a newly added symbol as its own
        // and the next save finds it.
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
    // Yes and No both let the view close; Cancel, or any other answer, keeps it open through
    // CanCloseView.
    switch (ShowMessage(text, OemToAnsi(GetTitleText()), MessageIcon::Question, MessageButtons::YesNoCancel,
                        MessageResult::Yes)) {
    case MessageResult::Yes: SaveToLibrary(); return true;
    case MessageResult::No: return true;
    default: return false;
    }
}

void CSymbolView::OnUpdate(CView*, int hint, DBase* object)
{
    // Relies on the numeric order of the hints: smaller values do not concern this editor.
    if (hint < kHintSymbolsChanged)
        return;
    // The null test keeps an editor without a library symbol from matching a hint without an
    // object.
    const bool ours = object && object == m_librarySymbol;
    CChildFrame* frame = GetParentFrame(*this);
    if ((hint == kHintSymbolsChanged || hint == kHintSymbolChanged || hint == kHintSymbolLibraryChanged) && ours) {
        CommitSelection();
        ReloadFromWorkingSymbol();
        UpdateScrollSizes();
    } else if (hint == kHintSymbolRemoving && ours) {
        // Cleared before closing, or QuerySave would offer to save a symbol that is being removed.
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
    // The hand-over slot must be empty on return, whichever way this ends. Either a new editor's
    // constructor took it, or it is cleared here.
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
    // Opening the view runs the constructor, which picks up the symbol from the slot.
    if (Workspace().OpenView(kViewSymbolEditor))
        return true;
    CSymbolView::SetSymbolToEdit(nullptr, false);  // no editor took the hand-over
    return false;
}
