#pragma once

#include "drawing/DrawingSession.h"
#include "editors/graphic/GraphBlockEditor.h"
#include "uikit/PaletteControlTarget.h"
#include "views/graphic/BlockCanvas.h"
#include "views/graphic/CViewBlockEditor.h"

#include <QImage>
#include <QRegion>

#include <cstdint>
#include <string>

class BlockCanvas;
class QAbstractScrollArea;
class QPainter;
class TerminalPainter;
template <class Target>
class CommandMap;

// The editor window of one graphic block (view kind 7). It shows the block at terminal resolution
// enlarged by an integer zoom, drawn into a terminal frame buffer by the terminal family's routines,
// with margins around the screen, grid dots, selection handles and the rubber band over it. The
// editing engine it owns does all editing; the view forwards input and commands to it.
class CViewGraph final : public CViewBlockEditor,
                         public GraphEditorHost,
                         public DrawingWindow,
                         public BlockCanvasInput,
                         public PaletteControlTarget
{
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 16;
    static constexpr int kPlainMargin = 10;

    CViewGraph();
    ~CViewGraph() override;

    // The view.
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    std::string GetTitleText() const override;
    void SetBlock(DBlock* block) override;
    DBlock* GetBlock() const override;
    DGraphicBlock* GetGraphicBlock() const { return m_engine.GetBlock(); }
    bool OnCommand(int id) override;
    // The Graphic palette's style boxes and colour buttons.
    void OnPaletteControl(int controlId) override;
    bool OnUpdateCommand(CCmdUI& ui) override;
    bool WantsAlignPalette() const override { return m_engine.GetSelectionCount() >= 2; }
    // A text being typed in place is stored and its entry ends.
    void CommitPendingEdit() override;

    GraphBlockEditor& Engine() { return m_engine; }
    DrawingSession& Session() { return m_session; }
    QAbstractScrollArea& ScrollArea() const;
    // The widget the block is painted on, taking the mouse and the keys.
    QWidget* GetCanvas() const;

    // Zoom and frame size.
    int GetZoom() const { return m_session.GetZoomX(); }
    void SetZoom(int factor);
    void FitFrameToScreen(bool allowZoomDown);
    bool GetShowBackgroundBlock() const { return m_showBackgroundBlock; }
    struct Margins
    {
        int left = kPlainMargin, top = kPlainMargin, right = kPlainMargin, bottom = kPlainMargin;
    };
    const Margins& GetMargins() const { return m_margins; }
    // The terminal's front shown around the screen: the model's picture while "Show terminal" is on;
    // null when it is off or the model has none.
    TerminalPainter* GetShownPainter() const;

    // The style toolbar of the main frame.
    void UpdateStyleBar() override;
    void ApplyPattern();
    void ApplyLineWidth();
    void ApplyFont();
    void ApplyBlockColor();
    void ApplyForegroundColor();
    void ApplyBackgroundColor();

    // Drag feedback: the dragged objects drawn at the pointer over a snapshot of the block.
    void BeginDragImage(int state) override;
    void DragImageTo(const GrPoint& anchor, const GrPoint& pointer) override;
    void EndDragImage() override;
    // The dragged objects drawn into the frame buffer: at the pointer (moved, resized or stretched
    // from the anchor, the press point) or, without one, where they are. Their geometry stays.
    void DrawSelectionAt(const GrPoint* pointer, const GrPoint& anchor = {});
    bool HasDragImages() const { return !m_backgroundImage.empty(); }

    // GraphEditorHost.
    void InvalidateWindow(const WindowRect& rect) override;
    void UpdateWindow() override;
    bool IsShiftDown() const override;
    QWidget* GetViewWidget() override { return this; }
    bool AskSeries(SeriesRequest& request) override;
    bool IsControlDown() const override;
    void ReleaseMouseCapture() override;
    GrPoint GetCursorWindowPoint() const override;
    bool EditProperties(DGrObject& object, bool newObject) override;
    DGrObject* ChooseObject(const std::vector<DGrObject*>& objects) override;
    void ScrollWindow(std::int32_t dx, std::int32_t dy) override;
    void ShowScrollBar(bool horizontal, bool show) override;
    void SetScrollBar(bool horizontal, std::int32_t maximum, std::int32_t position) override;
    void CreateTextCaret() override;
    void MoveTextCaret() override;
    void DestroyTextCaret() override;
    bool PutOnClipboard(const QByteArray& objects, const std::vector<std::uint8_t>& picture) override;
    bool GetClipboardObjects(QByteArray& objects) override;
    bool GetClipboardPicture(std::vector<std::uint8_t>& picture) override;
    bool AskSymbolName(std::string& name) override;
    // The caret's window rectangle while text is typed; empty when there is none.
    const QRect& GetCaretRect() const { return m_caret; }

    // Input as the canvas hands it over (window points of the canvas).
    void OnLButtonDown(const QPoint& point) override;
    void OnLButtonUp(const QPoint& point) override;
    void OnMouseMove(const QPoint& point) override;
    void OnLButtonDblClk(const QPoint& point) override;
    void OnMouseLeave() override { ShowPointerPosition(false); }
    bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text) override;
    void OnFocus(bool gained) override { gained ? CreateTextCaret() : DestroyTextCaret(); }
    // Keys; true when the key was the editor's.
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void OnKeyUp(int key) override;
    void OnChar(const QString& text);
    // The pointer the keys move: where the mouse was last seen over the block, in window pixels.
    QPoint GetPointer() const { return m_pointer; }
    void MovePointerTo(const QPoint& client);
    void OnSize(int width, int height) override;
    void OnScrollAction(bool horizontal, int action, int) override;

    // DrawingWindow.
    bool OpenSurface() override { return true; }
    void CloseSurface() override {}
    void PaintDib(const WindowRect& dest, std::span<const std::uint8_t> dib, const WindowRect& source) override;
    bool ShowsBackgroundBlocks() const override { return m_showBackgroundBlock; }

    // Input: the tip of the object under a client point, the pointer position in the status bar
    // (where the selection's edge goes while it is dragged) and the pointer's shape.
    bool GetToolTipText(const QPoint& client, QRect& item, std::string& text, std::uintptr_t& key) override;
    std::string GetPointerXText() const;
    std::string GetPointerYText() const;
    void ShowPointerPosition(bool show);
    Qt::CursorShape PointerShapeAt(const QPoint& client) const;
    void UpdatePointerShape(const QPoint& client);

    // The canvas's paint: the invalid region of the block, the margins and the overlays.
    void Paint(QPainter& painter, const QRegion& region) override;

protected:
    void InvalidateView() override;
    QWidget* GetInputWidget() override;
    bool HoldsStaleReferences() const override;

private:
    friend class BlockCanvas;
    static CommandMap<CViewGraph>& Commands();

    std::int32_t PointerCoordinate(bool horizontal) const;
    void ComputeMargins();
    // Whether a client point lies on a key, LED or text strip of the terminal's front shown.
    bool IsOnPictureItem(const QPoint& client) const;
    void PlaceCaret(bool create);
    void Copy();
    void Cut();
    void Paste();
    bool CanPaste() const;
    void Group(bool group);
    // Draws the objects of the terminal rectangle into the window image.
    void RenderTerminalRect(const QRect& windowRect);
    void DrawMargins(QPainter& painter, const QRect& invalid) const;
    void DrawGridDots(QPainter& painter, const QRect& area) const;
    void DrawOverlays(QPainter& painter) const;
    QRect ScreenWindowRect() const;
    bool IsOrdinaryBlock() const;
    void SelectAll();
    void Undo();
    void ToggleGrid();
    void ToggleBackgroundBlock();
    void SetToolCommand(int id);
    void UpdateToolCommand(CCmdUI& ui) const;

    DrawingSession m_session;
    GraphBlockEditor m_engine;
    bool m_showBackgroundBlock = true;
    bool m_pressed = false;
    QPoint m_pressPoint;
    PackedDib m_backgroundImage;
    PackedDib m_objectsImage;
    GrRect m_objectsImageRect;
    GrRect m_lastDragRect;
    Margins m_margins;
    BlockCanvas* m_canvas = nullptr;
    QImage m_windowImage;    // what the frame buffer passes showed, in window pixels
    QRegion m_invalid;       // marked for repainting, not painted yet
    QRegion m_shownOutside;  // shown by passes outside a paint (drag feedback): kept as it is
    bool m_inPaint = false;
    QPoint m_pointer;        // the logical mouse pointer, in window pixels
    QRect m_caret;           // the text caret drawn over the block; empty when none
};

// Makes the program's view kind 7 the graphic block editor.
void RegisterGraphicBlockEditor();
