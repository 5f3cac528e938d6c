#pragma once

#include "editors/text/TextBlockEngine.h"
#include "terminals/AdapterKind.h"
#include "uikit/PaletteControlTarget.h"
#include "views/graphic/BlockCanvas.h"
#include "views/graphic/CViewBlockEditor.h"

#include <QImage>
#include <QRegion>

#include <cstdint>
#include <optional>
#include <string>

class CTextFont;
class DTextBlock;
class QAbstractScrollArea;
class QMimeData;
class QPainter;
class QTimer;
class TDisplay;
class TerminalPainter;

// The editor window of one text block (view kind 6): the terminal's character grid drawn with the
// model's bitmap text font, enlarged by a whole-number zoom, with the caret and the selection. The
// editing engine it owns decides what changes and what to repaint; the view turns cells into pixels.
class CViewText final : public CViewBlockEditor,
                        public TextEngineHost,
                        public BlockCanvasInput,
                        public PaletteControlTarget
{
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 8;
    static constexpr int kLeftMargin = 8;

    CViewText();
    ~CViewText() override;

    // The view.
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    void OnDestroyView() override;
    // Another frame becoming active ends the typing.
    void OnActivateView(bool active) override;
    std::string GetTitleText() const override;
    void SetBlock(DBlock* block) override;
    DBlock* GetBlock() const override;
    DTextBlock* GetTextBlock() const { return m_engine.GetBlock(); }
    bool OnCommand(int id) override;
    // The Text palette's colour buttons and terminal character box.
    void OnPaletteControl(int controlId) override;
    bool OnUpdateCommand(CCmdUI& ui) override;
    bool GetToolTipText(const QPoint& client, QRect& item, std::string& text, std::uintptr_t& key) override;

    TextBlockEngine& Engine() { return m_engine; }
    QAbstractScrollArea& ScrollArea() const;
    // The widget the cells are painted on, taking the mouse and the keys.
    QWidget* GetCanvas() const;

    // The terminal's front drawn around the grid: the model's painter while the project shows the
    // terminal and the block is not made for the terminal's own screen; null otherwise.
    TerminalPainter* GetTerminalPainter() const;
    // Where the grid lies: with the front, its screen's offsets in picture pixels; else 8 left.
    int GetLeftMargin() const;
    int GetTopMargin() const;
    int GetRightMargin() const;
    int GetBottomMargin() const;

    // Cell geometry.
    int GetZoom() const { return m_zoom; }
    void SetZoom(int zoom);
    int CellWidth() const;
    int CellHeight() const;
    int ColumnToX(int column) const;
    int RowToY(int row) const;
    int XToColumn(int x) const;
    int YToRow(int y) const;
    QRect GetGridRect() const;
    // The caret's window rectangle; its top left is (-1000, -1000) while the caret cell is out of sight.
    QRect GetCaretRect() const { return m_caret; }
    void FitFrameToBlock();

    // The main frame's colour buttons and special characters.
    void ApplyForegroundColor();
    void ApplyBackgroundColor();
    void TypeSpecialChar(char character);

    // Input as the canvas hands it over (window points of the canvas).
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void OnChar(const QString& text);
    bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text) override;
    void OnLButtonDown(const QPoint& point) override;
    void OnLButtonUp(const QPoint& point) override;
    void OnMouseMove(const QPoint& point) override;
    void OnLButtonDblClk(const QPoint& point) override;
    void OnSize(int width, int height) override;
    void OnScrollAction(bool horizontal, int action, int position) override;
    void OnFocus(bool gained) override;

    // Clipboard and zoom commands.
    bool OnEditCopy();
    bool OnEditCut();
    bool OnEditPaste();
    void OnEditClear();
    void OnZoomIn();
    void OnZoomOut();
    // Shows the text tool palette when it is hidden, hides it when it is shown.
    void OnToolbox();
    // The selection as plain text: a row per line, each ended by CR LF, trailing blanks cut.
    QString CopySelectionText();

    // The canvas's paint.
    void Paint(QPainter& painter, const QRegion& region) override;

    // TextEngineHost.
    TextCellSink* BeginCellDrawing() override;
    void EndCellDrawing(int firstRow, int firstCol, int lastRow, int lastCol) override;
    void InvalidateCells(int firstRow, int firstCol, int lastRow, int lastCol) override;
    void ShiftCells(int firstRow, int firstCol, int lastRow, int lastCol, int rows, int cols) override;
    void UpdateWindow() override;
    void HideCaret() override;
    void ShowCaret() override;
    void PlaceCaret(int row, int col) override;
    void RecreateCaret(bool overwrite) override;
    void ToggleScreenMarks() override;
    void ShowScrollBar(bool horizontal, bool show) override;
    void SetScrollBar(bool horizontal, int maximum, int position) override;
    bool IsShiftDown() const override;
    QWidget* GetViewWidget() override { return this; }
    bool PutClipboardObjects(const std::string& bytes) override;
    bool GetClipboardObjects(std::string& bytes) override;

protected:
    void InvalidateView() override;
    QWidget* GetInputWidget() override;

private:
    class CellPainter;

    void SelectTextFont();
    bool IsFreeLength() const;
    const TDisplay* GetDisplay() const;
    // The columns and rows of one terminal screen of the block.
    QSize ScreenTextSize() const;
    // The window point of the top left of the block's first shown cell.
    QPoint GridOrigin() const;
    // The front's point of a window point.
    QPoint ToPicturePoint(const QPoint& client) const;
    bool HashAllowed() const;
    // Types a character of the terminal's 8-bit characters; letter is the character as typed.
    void TypeCharacter(char character, std::optional<char16_t> letter);
    // Whether an object may be inserted at the caret, on a model that gives the text adapter, if any,
    // the object's kind needs.
    bool CanInsert(std::optional<AdapterKind> adapter);
    void PlaceCaretNow();
    void DrawMargins(QPainter& painter, const QRect& area) const;
    void DrawScreenMarks(QPainter& painter) const;
    void AutoScroll();
    // Both formats of the selection in one clipboard write; false when the clipboard did not take them.
    bool PutOnClipboard();
    void ShowCaretPosition();

    TextBlockEngine m_engine;
    const CTextFont* m_font = nullptr;
    int m_zoom = 1;
    BlockCanvas* m_canvas = nullptr;
    QImage m_image;           // the cells as drawn, in window pixels
    QRegion m_invalid;        // cells marked for repainting
    CellPainter* m_cellPainter = nullptr;
    QRect m_caret;
    bool m_overwrite = false;
    int m_caretRow = 0, m_caretCol = 0;
    int m_caretHides = 0;
    bool m_screenMarks = false;
    QTimer* m_autoScroll = nullptr;
    QPoint m_lastMouse;
    std::optional<Qt::KeyboardModifiers> m_keyModifiers;  // while a key is handled
    std::string m_objectBytes;  // the private format collected for one clipboard write
};

// Makes the program's view kind 6 the text block editor.
void RegisterTextBlockEditor();
