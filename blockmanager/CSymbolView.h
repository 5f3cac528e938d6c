#pragma once

#include "blockmanager/SymbolRaster.h"
#include "uikit/CView.h"
#include "uikit/PaletteControlTarget.h"

#include <QPoint>
#include <QRect>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class DProject;
class DSymbol;
class QScrollArea;
class SymbolCanvas;

// The tools of the symbol editor, by the value the editor keeps.
enum SymbolTool : int {
    kToolNone = 0,
    kToolDropper = 1,
    kToolPointer = 2,
    kToolPen = 3,
    kToolBrush = 4,
    kToolSelect = 5,
    kToolLine = 6,
    kToolPolyLine = 7,
    kToolRectangle = 8,
    kToolFilledRectangle = 9,
    kToolEllipse = 10,
    kToolFilledEllipse = 11,
    kToolArc = 12,
    kToolFill = 13,
    kToolText = 14,
};

// A snapshot of the image for Undo.
struct CUndoInfo
{
    SymbolImage image;
};

// The pixel editor of one library symbol (view kind 15). It edits a private copy of the symbol's
// bitmap in the terminal's palette; only Update (or Yes when closing) writes it back into the
// library symbol it was opened on.
class CSymbolView final : public CView, public PaletteControlTarget
{
public:
    CSymbolView();
    ~CSymbolView() override;

    // The opener hands the symbol and the initial modified flag over to the next editor made.
    static void SetSymbolToEdit(DSymbol* symbol, bool modified);

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    std::string GetTitleText() const override;
    bool IsViewModified() const override { return m_modified; }
    bool CanCloseView() override { return QuerySave(); }
    bool OnCommand(int id) override;
    // The Symbol palette's pen width, colour buttons and Update.
    void OnPaletteControl(int controlId) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    DSymbol* GetLibrarySymbol() const { return m_librarySymbol; }
    // Commits a selection, asks to save a modified symbol; false: stay open.
    bool QuerySave();
    void SaveToLibrary();
    // The palette: width box, FG and BG buttons.
    void SyncToolbar();
    void ReadLineWidth();
    void TakeForegroundColor();
    void TakeBackgroundColor();

    // State the palette, the commands and the tests look at.
    int GetZoom() const { return m_zoom; }
    int GetTool() const { return m_tool; }
    int GetLineWidth() const { return m_lineWidth; }
    std::uint8_t GetForeground() const { return m_foreground; }
    std::uint8_t GetBackground() const { return m_background; }
    const SymbolImage& GetImage() const { return m_image; }
    bool IsSelectionFloating() const { return m_selectionFloating; }
    bool HasSelection() const { return m_selectionExists; }
    QRect GetSelectionRect() const { return m_selectionRect; }
    std::size_t GetUndoCount() const { return m_undoList.size(); }
    bool IsGridShown() const { return m_zoom > 4; }
    // The screen size the image takes at the zoom (one pixel more each way at zoom 3).
    QSize GetImageScreenSize() const;
    // The widget the image is painted on and that takes the mouse and the keys.
    QWidget* GetCanvas() const;
    // The pixel under a canvas point, limited to 0..width and 0..height.
    QPoint PixelAt(QPoint canvasPoint) const;
    // The canvas point at the centre of a pixel.
    QPoint CanvasPointOf(QPoint pixel) const;
    // The canvas rectangle to repaint for the pixel rectangle (the pen's reach around it).
    QRect InvalidRectOf(QRect pixels) const;

    // Input, as the canvas hands it over (canvas coordinates).
    void LeftButtonDown(QPoint point, bool ctrl);
    void LeftButtonUp(QPoint point);
    void LeftDoubleClick(QPoint point);
    void RightButtonDown(QPoint point);
    void RightButtonUp();
    void MouseMove(QPoint point);
    bool KeyDown(int key, bool ctrl);
    void KeyUp(int key);
    void Paint(QPainter& painter, const QRect& area) const;

private:
    friend class SymbolCanvas;

    void SetTool(int tool);
    bool IsOnImage(QPoint point) const;
    // Scrolls when a drag leaves the window; the point to use then.
    QPoint AutoScroll(QPoint point);
    void InvalidatePixels(QRect pixels);
    void InvalidateAll();
    void UpdateScrollSizes();
    void FitFrameToDisplay();
    void PushUndo();
    void Undo();
    void MarkModified() { m_modified = true; }
    void DrawShape(PixelSink& sink, QPoint from, QPoint to) const;
    QRect ShapeArea(QPoint from, QPoint to) const;
    void UpdatePreview();
    void CommitSelection();
    void ForgetSelection();
    void LiftSelectionAt(QPoint pixel, bool copy);
    void FillSelectionWhite();
    void Copy();
    void Cut();
    void Paste();
    void ImageCommand(int id);
    void Resize();
    void Zoom(int step);
    void DropColor(QPoint pixel, bool foreground);
    void RunText(QPoint pixel);
    std::uint8_t White() const;
    std::uint8_t RightColor() const;
    bool HasOption50() const;
    void ReloadFromWorkingSymbol();
    int DisplayWidth() const;
    int DisplayHeight() const;

    DSymbol* m_librarySymbol = nullptr;
    std::unique_ptr<DSymbol> m_workingSymbol;
    DProject* m_project = nullptr;
    SymbolImage m_image;
    std::deque<CUndoInfo> m_undoList;  // newest first
    bool m_leftDown = false;
    bool m_rightDrawing = false;
    bool m_polyLineActive = false;
    bool m_modified = false;
    QPoint m_startPoint, m_currentPoint, m_previousPoint;
    bool m_firstMove = false;
    bool m_selectionExists = false;
    bool m_selectionFloating = false;
    bool m_selectingRect = false;
    bool m_spaceDown = false;
    QPoint m_grabOffset;
    QRect m_selectionRect;  // pixels
    SymbolImage m_selection;
    int m_lineWidth = 1;
    std::uint8_t m_foreground = 0;
    std::uint8_t m_background = 15;
    int m_zoom = 1;
    static constexpr int kMaxZoom = 10;
    int m_tool = kToolNone;
    std::string m_textFontFamily = "Arial";
    int m_textFontHeight = 12;
    PreviewSink m_preview;          // the shape being dragged, painted over the image
    QPoint m_pointer;               // the mouse pointer the keys move, in canvas coordinates
    QScrollArea* m_scroll = nullptr;
    SymbolCanvas* m_canvas = nullptr;
};

// Makes the program's view kind 15 a symbol editor and registers the graph editor setting's dialog.
void RegisterSymbolEditor();

// Activates (and restores) the symbol editor of that library symbol, or opens a new one; the
// caller has handed the symbol over with CSymbolView::SetSymbolToEdit before. True when an editor
// of the symbol is active then.
bool OpenSymbolEditor(DSymbol& symbol);
