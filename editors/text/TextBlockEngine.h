#pragma once

#include "model/DTxObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class DProject;
class DTextBlock;
class QWidget;

// What the text block engine needs of its view window. The engine works in cells; the view turns
// them into pixels with its cell geometry and zoom.
class TextEngineHost
{
public:
    virtual ~TextEngineHost() = default;
    // Starts drawing cells now; null when the window cannot draw at the moment.
    virtual TextCellSink* BeginCellDrawing() = 0;
    // Ends the drawing BeginCellDrawing started and marks the cells as painted.
    virtual void EndCellDrawing(int firstRow, int firstCol, int lastRow, int lastCol) = 0;
    // Marks the cells for repainting at the next paint. A first column of -1 starts at the window's
    // left edge.
    virtual void InvalidateCells(int firstRow, int firstCol, int lastRow, int lastCol) = 0;
    // Moves the pixels of the visible cells in the rectangle by rows and columns (a window scroll
    // clipped to the grid); the cells uncovered are the engine's to paint.
    virtual void ShiftCells(int firstRow, int firstCol, int lastRow, int lastCol, int rows, int cols) = 0;
    // Repaints what is marked, now.
    virtual void UpdateWindow() = 0;
    virtual void HideCaret() = 0;
    virtual void ShowCaret() = 0;
    // Puts the caret on the cell (window position: the cell minus the first visible cell).
    virtual void PlaceCaret(int row, int col) = 0;
    // Makes the caret again; its shape shows insert or overwrite mode.
    virtual void RecreateCaret(bool overwrite) = 0;
    // The screen-size marks are drawn by inverting: the second call takes them away again.
    virtual void ToggleScreenMarks() = 0;
    virtual void ShowScrollBar(bool horizontal, bool show) = 0;
    // The range 0 to maximum and the thumb position of a scroll bar.
    virtual void SetScrollBar(bool horizontal, int maximum, int position) = 0;
    virtual bool IsShiftDown() const = 0;
    // The view, as the sender of its change notifications; null when there is no widget.
    virtual QWidget* GetViewWidget() = 0;
    // The clipboard's bytes of the program's private object format: put replaces the clipboard's
    // contents; get answers false when the clipboard holds none.
    virtual bool PutClipboardObjects(const std::string& bytes) = 0;
    virtual bool GetClipboardObjects(std::string& bytes) = 0;
};

// The editing engine of a text block editor: the caret and the selection, typing, deletion, mouse
// selection, dynamic objects through their property sheets and the object clipboard, each checked
// against the limits of the terminal model and of its memory; and the visible window of cells, its
// scrolling, scroll bars and painting. The block owns the objects; the engine calls the block's
// layout operations and tells the host what to repaint.
class TextBlockEngine : public TextBlockListener
{
public:
    static constexpr int kScrollWidthFreeRows = 2048;
    static constexpr int kScrollEnd = 65535;
    static constexpr char kLineEnd = 13;

    TextBlockEngine();
    ~TextBlockEngine() override;
    TextBlockEngine(const TextBlockEngine&) = delete;
    TextBlockEngine& operator=(const TextBlockEngine&) = delete;

    // The view binds its block and itself; both may change later (null unbinds).
    void Bind(DTextBlock* block, TextEngineHost* host);
    DTextBlock* GetBlock() const { return m_block; }
    DProject* GetProject() const { return m_project; }

    // ---- Caret and selection ----
    void MoveCaret(int row, int col, bool extend);
    void CaretLeft();
    void CaretRight();
    void CaretUp();
    void CaretDown();
    void PageUp();
    void PageDown();
    void CaretHome();
    void CaretEnd();
    void CaretToBlockStart();
    void CaretToBlockEnd();
    void CtrlPageUp() {}
    void CtrlPageDown() {}
    void ToggleOverwrite();
    bool IsOverwrite() const { return m_overwrite; }
    int GetCaretRow() const { return m_caretRow; }
    int GetCaretCol() const { return m_caretCol; }
    int GetLastCaretRow() const;

    void ClearSelection();
    void ExtendSelection();
    bool HasSelection() const { return m_selectionShown; }
    bool IsInSelection(int row, int col) const;
    // Whether the cell lies in the half-open range start to end.
    static bool IsInRange(int row, int col, TxCell start, TxCell end);
    // The selection's ends in reading order; Snapped widens them over the dynamic objects they cut.
    void GetSelection(TxCell& start, TxCell& end) const;
    void GetSelectionSnapped(TxCell& start, TxCell& end) const;

    // ---- Editing ----
    // Types a character (in the terminal's 8-bit characters); letter is the character as typed,
    // which a 16-bit language current takes instead.
    void TypeChar(char character, std::optional<char16_t> letter = std::nullopt);
    // Ends the typing into the block's fixed texts: the text library takes what was typed. Typing
    // ends when the caret leaves the texts typed into, before a command, and when the view closes.
    void EndTyping();
    void DeleteAtCaret();
    void Backspace();
    void DeleteSelection();
    bool CanInsertAtCaret();
    // Lays all fixed text of the block out again (Ctrl+F11).
    void RelayoutText();
    bool ConfirmBlockGrowth(std::uint32_t bytes);

    // ---- Mouse ----
    void MouseDown(int row, int col);
    void MouseMove(int row, int col);
    void MouseUp(int row, int col);
    bool IsDragging() const { return m_dragging; }

    // ---- Dynamic objects ----
    void EditAt(int row, int col) { EditObjectAt(row, col); }
    void EditObjectAt(int row, int col);
    void InsertDynamicObject(std::uint32_t type);
    // The property sheet's Apply or OK: the object's length before this apply.
    int ApplyObjectProperties(std::uint32_t oldLength, DTxObject& object);
    void ObjectChanged(DTxObject& object) override;
    void ObjectRemoved(const DTxObject& object) override;

    // ---- Clipboard ----
    // A new block holding copies of the selection; null without one. The copies hold their texts'
    // letters in every language and refer to no entry; a text copied in part holds its part as a
    // text of its own, in every language the part of the language current: copying enters nothing
    // in the library.
    std::unique_ptr<DTextBlock> CopySelectionToBlock();
    // The selection with the texts of every language (see TextClipboardBlock).
    bool Copy();
    bool Cut();
    bool Paste();
    bool PasteBlock(DTextBlock& source);
    // Plain text at the caret, as the clipboard holds it: a CR LF pair is a line end, a character
    // the block refuses becomes "?", and so does "#" unless hashAllowed. Reads up to the text's
    // length or its first zero. The block holds it in the terminal's 8-bit characters; a 16-bit
    // language current takes its letters as they are, as it takes letters typed. The growth is
    // agreed before the selection is deleted.
    bool PasteText(std::u16string_view text, bool hashAllowed);

    // ---- Window and scrolling ----
    void SetVisibleSize(int rows, int cols);
    int GetVisibleRows() const { return m_visibleRows; }
    int GetVisibleCols() const { return m_visibleCols; }
    int GetTopRow() const { return m_topRow; }
    int GetLeftCol() const { return m_leftCol; }
    void EnsureVisible(int row, int col);
    void ScrollTo(int top, int left);
    void ScrollUp(int n);
    void ScrollDown(int n);
    void ScrollLeft(int n);
    void ScrollRight(int n);
    void ScrollUpStep() { ScrollUp(m_visibleRows / 10); }
    void ScrollDownStep() { ScrollDown(m_visibleRows / 10); }
    void ScrollLeftStep() { ScrollLeft(m_visibleCols / 10); }
    void ScrollRightStep() { ScrollRight(m_visibleCols / 10); }
    void ScrollUpPage() { ScrollUp(m_visibleRows); }
    void ScrollDownPage() { ScrollDown(m_visibleRows); }
    void ScrollLeftPage() { ScrollLeft(m_visibleCols); }
    void ScrollRightPage() { ScrollRight(m_visibleCols); }
    void ScrollUpEnd() { ScrollUp(kScrollEnd); }
    void ScrollDownEnd() { ScrollDown(kScrollEnd); }
    void ScrollLeftEnd() { ScrollLeft(kScrollEnd); }
    void ScrollRightEnd() { ScrollRight(kScrollEnd); }
    void VScrollTo(int position);
    void HScrollTo(int position);
    int GetBlockWidthForScroll() const;
    int GetRoomLeft() const { return m_leftCol; }
    int GetRoomAbove() const { return m_topRow; }
    int GetRoomRight() const;
    int GetRoomBelow() const;
    void UpdateHScrollBar();
    void UpdateVScrollBar();
    // The view raises a direction's count while it handles a scroll message of it; a show or hide of
    // that bar waits for the next painting (RepeatPendingScrollBars).
    void BeginScrollMessage(bool horizontal);
    void EndScrollMessage(bool horizontal);
    void RepeatPendingScrollBars();

    // ---- Painting ----
    void PaintCells(int firstRow, int firstCol, int lastRow, int lastCol, bool now);
    void RepaintAll();
    void RepaintFromRow(int row, bool now);
    void RepaintRowFrom(int row, int col, bool now);
    void ShiftRowCells(int row, int firstCol, int lastCol, int n);
    void ShiftRowsCells(int firstRow, int firstCol, int lastRow, int lastCol, int rows, int cols);
    // Draws the cells from the block's objects, blanks between them; false when the view cannot
    // draw now.
    bool PaintRange(int r1, int c1, int r2, int c2);

private:
    TextEngineHost& View() const;
    int BlockWidth() const;
    TxCell BlockEnd() const;
    bool IsAfterBlockEnd(int row, int col) const;
    int RowEnd(int row) const;
    // The row width for the left-column rule: the block width, or the adapter's row length.
    int RowWidthForWindow() const;
    int LastObjectEndRow() const;
    void MarkTextModified(DBase* object);
    void NotifyObject(const DTxObject* object, int hint);
    void InvalidateRows(int firstRow, int lastRow);
    void RepaintSelectionChange(TxCell oldStart, TxCell oldEnd, bool wasShown);
    bool DynamicLimitReached(std::size_t adding) const;
    void GetSelectionTaken(TxCell& start, TxCell& end) const;
    // DeleteSelection, or before typing over it, which changes its fixed text in the language
    // typed in only.
    void RemoveSelection(bool typedOver);
    bool RowBeyondLimit(int row) const;
    std::uint32_t GrowthForOverwrite(char character);
    void AfterObjectLengthChange(DTxObject& object, std::uint32_t oldLength);
    bool InsertPendingAt(DTxObject& object);
    // Whether the clipboard's bytes are what copying the selection would put there; the block's
    // layout stays as it is.
    bool ClipboardHoldsSelection(const std::string& held);
    // The selection copied by one of the block's range copies (see CopySelectionToBlock).
    std::unique_ptr<DTextBlock> CopySelectionBy(
        std::unique_ptr<DTextBlock> (DTextBlock::*copyRange)(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t));
    // PasteBlock within a command change already going on.
    bool InsertBlock(DTextBlock& source);
    void DeletePending();
    // Whether the cell lies in or just after a fixed text being typed into.
    bool IsTypingAt(int row, int col) const;
    // The caret's move by typing or deleting, which goes on typing wherever it leaves the caret.
    void MoveTypingCaret(int row, int col, bool extend);
    class CommandChange;

    std::uint32_t m_savedLength = 0;
    int m_caretRow = 0, m_caretCol = 0;
    int m_topRow = 0, m_leftCol = 0;
    int m_visibleRows = 0, m_visibleCols = 0;
    bool m_overwrite = false;
    DTextBlock* m_block = nullptr;  // not owned
    DProject* m_project = nullptr;  // not owned
    TextEngineHost* m_host = nullptr;  // not owned
    bool m_dragging = false;
    bool m_movedWhileDragging = false;
    bool m_selectionShown = false;
    int m_anchorRow = 0, m_anchorCol = 0;
    int m_selEndRow = 0, m_selEndCol = 0;
    int m_hScrollNesting = 0, m_vScrollNesting = 0;
    bool m_hScrollPending = false, m_vScrollPending = false;
    bool m_insertedByApply = false;
    bool m_newObjectPending = false;
    std::unique_ptr<DTxObject> m_pendingObject;  // owned until the block takes it
    DTxObject* m_pendingInserted = nullptr;  // the pending object once Apply put it into the block
    int m_insertRow = 0, m_insertCol = 0;
    bool m_typingCaret = false;  // the caret moves by typing
};
