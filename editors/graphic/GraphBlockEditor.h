#pragma once

#include "drawing/DrawingSession.h"
#include "editors/graphic/COstObjectIterator.h"
#include "model/GrRect.h"
#include "model/GraphObjectEditor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DBase;
class DFColor;
class DFFont;
class DFLineWidth;
class DFPattern;
class DGrObject;
class DGraphicBlock;
class DGrStaticText;
class DSymbol;
class DTextLibraryTable;
class QByteArray;
class QWidget;
class UndoInfo;

// What the Create series dialog asks.
struct SeriesRequest
{
    int kind = 0;       // 0 rows, 1 columns
    int direction = 0;  // 0 down or right, 1 up or left
    std::uint32_t count = 1;
};

// What the editing engine needs of its view window.
class GraphEditorHost
{
public:
    virtual ~GraphEditorHost() = default;
    // Marks the window rectangle for repainting, without erasing.
    virtual void InvalidateWindow(const WindowRect& rect) = 0;
    // Repaints what is marked, now.
    virtual void UpdateWindow() = 0;
    // The style toolbar shows the selection's attributes again.
    virtual void UpdateStyleBar() = 0;
    virtual bool IsShiftDown() const = 0;
    // The view, as the sender of its change notifications; null when there is no widget.
    virtual QWidget* GetViewWidget() = 0;
    // The Create series dialog; false when it was not confirmed.
    virtual bool AskSeries(SeriesRequest& request) = 0;

    // Mouse and keys.
    virtual bool IsControlDown() const = 0;
    // Ends the mouse capture the view took at a press.
    virtual void ReleaseMouseCapture() = 0;
    // The mouse pointer's window position.
    virtual GrPoint GetCursorWindowPoint() const = 0;
    // The live image of a drag: prepared for state 1 (moving), 2 (resizing) or 3 (stretching),
    // shown for the anchor and the pointer (terminal points), dropped at the drag's end.
    virtual void BeginDragImage(int state) = 0;
    virtual void DragImageTo(const GrPoint& anchor, const GrPoint& pointer) = 0;
    virtual void EndDragImage() = 0;
    // The object's property sheet, for a new object or an existing one; true when confirmed.
    virtual bool EditProperties(DGrObject& object, bool newObject) = 0;
    // The "Select object to edit" dialog over the objects; null when cancelled.
    virtual DGrObject* ChooseObject(const std::vector<DGrObject*>& objects) = 0;

    // Scrolling: moves the window's pixels by (dx, dy) window pixels and invalidates the uncovered
    // strip; shows or hides a scroll bar; sets a shown bar's range 0 .. maximum and its position.
    virtual void ScrollWindow(std::int32_t dx, std::int32_t dy) = 0;
    virtual void ShowScrollBar(bool horizontal, bool show) = 0;
    virtual void SetScrollBar(bool horizontal, std::int32_t maximum, std::int32_t position) = 0;

    // The caret of in-place text entry, placed from the engine's typed object and caret index.
    virtual void CreateTextCaret() = 0;
    virtual void MoveTextCaret() = 0;
    virtual void DestroyTextCaret() = 0;

    // The clipboard: objects in the program's private format with a picture of them (a packed
    // bitmap, may be empty); false when it did not take them. Reading gives false when the
    // clipboard holds no such data.
    virtual bool PutOnClipboard(const QByteArray& objects, const std::vector<std::uint8_t>& picture) = 0;
    virtual bool GetClipboardObjects(QByteArray& objects) = 0;
    virtual bool GetClipboardPicture(std::vector<std::uint8_t>& picture) = 0;
    // The symbol name dialog with the caption "Create symbol"; false when cancelled.
    virtual bool AskSymbolName(std::string& name) = 0;
};

// A handle as the view paints it over the block: a square of window pixels (right and bottom
// exclusive), filled for the reference object (the last selected), grey on a three-shade display.
struct HandleMark
{
    WindowRect rect;  // right and bottom exclusive
    bool filled = false;
    bool grey = false;
};

// The editing engine of a graphic block editor: tool and interaction state, the selection, undo,
// grid snapping and the editing commands of one view's block. The block owns the objects; the
// engine only points at them. Objects are drawn into the frame buffer of the view's drawing
// session; handles and the rubber band are overlay geometry the view paints above them.
class GraphBlockEditor : public BlockObjectDrawer, public GraphObjectEditor
{
public:
    enum Tool : int { kToolPointer = 1, kToolBlockSelect, kToolSymbol, kToolObject };
    enum State : int { kIdle = 0, kMoving, kResizing, kStretching, kRubberBand, kTyping };
    enum Hint : int { kHintBroadChange = 4, kHintSymbolAdded = 5, kHintSymbolChanged = 6, kHintPasted = 8,
                      kHintDeleting = 18, kHintChanged = 19, kHintCreated = 20, kHintBlockContents = 22 };
    static constexpr std::size_t kUndoDepth = 10;

    GraphBlockEditor();
    ~GraphBlockEditor() override;
    GraphBlockEditor(const GraphBlockEditor&) = delete;
    GraphBlockEditor& operator=(const GraphBlockEditor&) = delete;

    // The view binds its block, drawing session and window; the block may change later.
    void Bind(DGraphicBlock* block, DrawingSession* session, GraphEditorHost* host);
    DGraphicBlock* GetBlock() const { return m_block; }
    // The block object is being replaced: the selection, every pointer into the old objects and the
    // undo list go.
    void ForgetBlock();
    DrawingSession* GetDrawingContext() const { return m_drawingContext; }

    // Tools.
    void SetTool(int tool, std::uint32_t createType);
    void StartPolyLine();
    bool IsDrawingPolyLine() const { return m_polyLineSegment; }
    bool IsPolyLineMode() const { return m_polyLineMode; }
    bool IsButtonDown() const { return m_buttonDown; }
    int GetTool() const { return m_tool; }
    std::uint32_t GetCreateType() const { return m_createType; }
    bool GetFilled() const { return m_filled; }
    void SetFilled(bool filled) { m_filled = filled; }
    std::uint32_t GetFrameStyle() const { return m_frameStyle; }
    void SetFrameStyle(std::uint32_t style) { m_frameStyle = style; }
    int GetInteractionState() const override { return m_state; }
    void SetInteractionState(int state) override { m_state = state; }
    DGrObject* GetCurrentObject() const { return m_currentObject; }
    void SetCurrentObject(DGrObject* object) { m_currentObject = object; }
    int GetHandleKind() const { return m_handleKind; }
    void SetHandleKind(int kind) { m_handleKind = kind; }
    const GrPoint& GetStartPoint() const { return m_startPoint; }

    // Mouse and keys (window points).
    void OnLButtonDown(const GrPoint& point);
    void OnMouseMove(const GrPoint& point);
    void OnLButtonUp(const GrPoint& point);
    void OnLButtonDblClk(const GrPoint& point);
    void OnEnter();
    void OnEscape() {}
    // Shows the drag for the point (null: the last point); in state 1 the point is adjusted.
    void DragFeedback(GrPoint* point, bool show);
    DGrObject* PickObjectToEdit(const GrPoint& point);
    // Ends the poly-line segment being drawn at the window point; point gets where it ended.
    void PolyLineNextPoint(GrPoint& point, const GrPoint& windowPoint);
    bool ApplyFromPropertySheet(const GrRect& before, DGrObject& object) override;

    // Scrolling; positions and sizes in terminal pixels.
    std::int32_t GetVisibleWidth() const { return m_visibleWidth; }
    std::int32_t GetVisibleHeight() const { return m_visibleHeight; }
    void SetVisibleSize(std::int32_t width, std::int32_t height);
    std::int32_t GetScrollX() const { return m_scrollX; }
    std::int32_t GetScrollY() const { return m_scrollY; }
    std::int32_t GetScrollRoomRight() const;
    std::int32_t GetScrollRoomDown() const;
    void LineLeft();
    void LineRight();
    void PageLeft();
    void PageRight();
    void ScrollToLeftEnd();
    void ScrollToRightEnd();
    void ThumbHorizontal(std::int32_t position);
    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();
    void ScrollToTopEnd();
    void ScrollToBottomEnd();
    void ThumbVertical(std::int32_t position);
    void ScrollLeft(std::uint32_t n);
    void ScrollRight(std::uint32_t n);
    void ScrollUp(std::uint32_t n);
    void ScrollDown(std::uint32_t n);
    void ScrollTo(std::int32_t x, std::int32_t y);
    void MakePointVisible(std::int32_t x, std::int32_t y);
    void UpdateHScrollBar();
    void UpdateVScrollBar();
    void ShowHScrollBar(bool show);
    void ShowVScrollBar(bool show);
    void ScrollWindowBy(std::int32_t dx, std::int32_t dy);
    // The view raises the nesting count of an axis while it handles that axis's scroll message:
    // showing or hiding its bar waits for the next paint.
    void BeginScrollMessage(bool horizontal);
    void EndScrollMessage(bool horizontal);
    // A show or hide of the axis's bar waits for the next paint (which calls UpdateHScrollBar or
    // UpdateVScrollBar).
    bool IsScrollBarPending(bool horizontal) const;

    // Grouping, deletion and the clipboard.
    void Group();
    void Ungroup();
    // The member records and the reference geometry of the object's group are taken anew.
    void RebuildGroupOf(DGrObject& object);
    // The selection with the symbols it names on the clipboard, with its picture; false when the
    // clipboard did not take it.
    bool Copy();
    // Copy, then the objects that reached the clipboard are deleted.
    bool Cut();
    // The clipboard's objects and symbols into the block, selected; false when it gave none.
    bool Paste();
    // The Paste command: the clipboard's objects, else its picture as a new symbol object.
    bool PasteFromClipboard();
    // A picture becomes a new library symbol shown by a new static symbol behind all objects.
    bool PastePicture(const std::vector<std::uint8_t>& picture);
    // A clipboard block with copies of the selected objects in the block's order; copied gets the
    // originals that were copied.
    std::unique_ptr<DGraphicBlock> CopySelectionToBlock(std::vector<DGrObject*>* copied = nullptr) const;
    // The block's symbols join the library, its objects (changed on the way) the edited block.
    void InsertPastedBlock(DGraphicBlock& clip);
    void InsertObjectsOf(DGraphicBlock& clip, bool select);
    // Asks for a name and stores the picture as a new library symbol; null when none was made.
    DSymbol* CreateSymbolFromDib(const std::vector<std::uint8_t>& dib);
    void CreateSymbolFromArea(const GrRect& area);

    // In-place text entry (state 5).
    void StartTextEntry(const GrPoint& point, bool searchExisting);
    void EndTextEntry();
    // Before a command that reads the project: what is typed goes into the project and the entry
    // ends, but it waits at its caret for the next key, which takes it up again (ResumeTextEntry).
    void SuspendTextEntry();
    // The entry a command ended goes on: in the same text at its caret, or, where the text was still
    // empty and went, in a new text at its place; nothing when its text is gone.
    void ResumeTextEntry();
    bool IsTextEntrySuspended() const { return m_suspended.has_value(); }
    DGrStaticText* GetTypedText() const;
    std::int32_t GetCaret() const { return m_caret; }
    bool IsOverwrite() const { return m_overwrite; }
    // A character in the terminal's character set.
    void TypeChar(char character);
    // The Delete key: the character at the caret while typing, else the selection.
    void DeleteForward();
    void Backspace();
    void CaretLeft();
    void CaretRight();
    void CaretHome();
    void CaretEnd();
    void ToggleOverwrite();

    // Selection.
    void Select(DGrObject* object);
    void Deselect(DGrObject* object);
    bool IsSelected(const DGrObject* object) const;
    void ClearSelection();
    void SelectAll();
    bool SelectInsideRect(const GrRect& rect);
    bool ClickSelect(const GrPoint& point, bool toggle);
    DGrObject* SelectedObjectAt(const GrPoint& point) const;
    bool SelectObjectAt(const GrPoint& point);
    DGrObject* GetFirstSelected() const;
    std::size_t GetSelectionCount() const { return m_selection.size(); }
    const std::vector<DGrObject*>& GetSelection() const { return m_selection; }
    DGrObject* GetLastSelected() const { return m_lastSelected; }
    bool GetSelectionRect(GrRect& rect) const;
    void CollectSelectedInBlockOrder(std::vector<DGrObject*>& list) const;
    void CollectSelectedLeaves(std::vector<DGrObject*>& list) const;
    // The selection walk of the view: only the current object while one is being worked on.
    DGrObject* FirstInSelection();
    DGrObject* NextInSelection();
    DGrObject* LastInSelection();
    DGrObject* PrevInSelection();
    bool IsSelectedOrTyped(const DGrObject* object) const;

    // Drawing into the current pass of the drawing session.
    void DrawObjects(const GrRect& rect, bool selectionOnly) override;
    void DrawBackgroundObjects(const GrRect& rect, bool staticLayer, bool dynamicLayer);
    void DrawObjectDirect(DGrObject& object);
    // Handles: kind and terminal point to a 7 x 7 window square (right and bottom exclusive).
    WindowRect GetHandleRect(int kind, const GrPoint& point) const;
    // The handles of every selected object in selection order, the last selected one filled.
    std::vector<HandleMark> GetHandleMarks() const;
    // Shows or hides the handles: repaints their area.
    void DrawHandles();
    int HandleHitTest(const DGrObject& object, const GrPoint& windowPoint) const;
    DGrObject* FindHandleAt(const GrPoint& windowPoint, int& kind) const;
    // The rubber band: drawn once to show, once more with the same rectangle to hide.
    void DrawRubberBand(const GrRect& rect);
    // The window rectangle of the rubber band shown (right and bottom exclusive); false when none.
    bool GetRubberBand(WindowRect& rect) const;
    void InvalidateTerminalRect(const GrRect& rect);
    void InvalidateAll();
    void UpdateWindow();
    void ClientToTerminal(const GrPoint& windowPoint, GrPoint& terminalPoint) const;

    // Change reporting.
    void MarkModified(DBase* object);
    virtual void NotifyObject(DGrObject* object, int hint);
    // Hint 22 to the other views: the block's contents changed.
    void NotifyBlockChanged();
    bool ConfirmBlockGrowth(std::uint32_t bytes);

    // Undo: snapshots of the block with the tool state and the selection, ten deep.
    bool PushUndo();
    bool CanUndo() const { return !m_undoList.empty(); }
    bool Undo();
    bool DropLastUndo();
    bool ClearUndo();
    std::size_t GetUndoCount() const { return m_undoList.size(); }
    // Appends the block copy of each undo record, oldest first: their texts are still the
    // project's while an undo can bring them back.
    void AppendUndoBlocks(std::vector<DBase*>& blocks) const;

    // Grid snapping; true when the point moved onto the grid.
    bool SnapPoint(GrPoint& point) const;
    bool SnapX(std::int32_t& x) const;
    bool SnapY(std::int32_t& y) const;

    // Arrangement; the reference is the last selected object.
    void AlignLeft();
    void AlignRight();
    void AlignTop();
    void AlignBottom();
    void AlignVerticalCenter();
    void AlignHorizontalCenter();
    void MakeSameWidth();
    void MakeSameHeight();
    void MakeSameSize();
    void SpaceEvenlyVertical();
    void SpaceEvenlyHorizontal();
    void TileVertical();
    void TileHorizontal();
    void MoveToFront();
    void MoveToBack();

    // Series.
    void CreateSeries();
    bool PairSeriesObjects(int kind, std::vector<DGrObject*>& pairs, std::vector<DGrObject*>& leftovers) const;
    void CreateSeriesObjects(int kind, int direction, std::uint32_t count, const std::vector<DGrObject*>& pairs);

    // Style of the selection, and project defaults where no selected object takes a value.
    struct SelectionStyle;
    void GetSelectionStyle(SelectionStyle& style) const;
    void ApplyFont(const DFFont& font);
    void ApplyPattern(const DFPattern& pattern);
    void ApplyLineWidth(const DFLineWidth& width);
    void ApplyBgColor(const DFColor& colour);
    void ApplyFgColor(const DFColor& colour);

private:
    friend class UndoInfo;
    enum class Arrangement;
    enum class ColourSlot;
    void Arrange(Arrangement arrangement);
    void SpaceEvenly(bool vertical);
    void MoveSelectedTo(bool front);
    void ApplyColour(const DFColor& colour, ColourSlot slot);
    template <class Offer>
    bool OfferToLeaves(Offer offer);
    // Repaints and reports one object after a style change took.
    void AfterStyleChange(DGrObject& leaf, const GrRect& before);
    void SendHint(QWidget* sender, int hint, DBase* object);
    bool Snap(std::int32_t& value, bool horizontal) const;

    // Mouse editing steps.
    void PressWithObjectTool(GrPoint point);
    void CreateByClick(const GrPoint& point, std::unique_ptr<DGrObject> created);
    void FirstMove(const GrPoint& windowPoint);
    bool StartStretching();
    bool StartCopyDrag();
    void StartSingleMove();
    void LockAxis(GrPoint& point) const;
    void AdjustMovePoint(GrPoint& point) const;
    void ReleaseResize(const GrPoint& point);
    void ReleaseStretch(GrPoint point);
    void ReleaseMove(const GrPoint& point);
    void FinishRelease();
    // The press is over: idle, no drag image, handles shown again, the pointer tool.
    void EndPressAtPointer();
    // A command that changes the block's objects first ends a drag (and text entry) in progress:
    // no pointer into the objects may outlive it.
    void CancelDrag();
    void EndInteraction();
    // A new object of the type with the project's drawing attributes; null when none can be made.
    std::unique_ptr<DGrObject> CreateWithDefaults(std::uint32_t type, bool resizeFont) const;
    // Opens the object's property sheet with this editor as the sheet's editor.
    bool EditObjectProperties(DGrObject& object, bool newObject);
    void UpdateStyleBar();

    // Clipboard steps.
    void DeleteSelection();
    bool CopyToClipboard(std::vector<DGrObject*>& copied);
    void MergeCarriedSymbols(DGraphicBlock& clip);

    // Text entry steps.
    bool DeleteTypedChar();
    void MoveCaretTo(std::int32_t caret);
    void TextChanged(DGrStaticText& text, const GrRect& before);
    // Typing begins in text at the caret; keepsEntry: the entry goes on from one a command ended
    // in the same language, and what it wrote into the languages stays known.
    void BeginTextEntry(DGrStaticText& text, std::int32_t caret, bool keepsEntry);
    // Forgets the entry that waits for the next key, with its caret.
    void DropSuspendedEntry();
    // Writes what is typed so far into the text library (below).
    void CommitTypedText(DGrStaticText& text);
    void EditTypedTextInSheet(DGrStaticText& text, std::uint32_t charWidth);

    // Scrolling steps of one axis.
    void ScrollBack(bool horizontal, std::uint32_t n);
    void ScrollForward(bool horizontal, std::uint32_t n);
    void UpdateScrollBar(bool horizontal);

    DGrObject* m_lastSelected = nullptr;
    std::int32_t m_scrollX = 0;
    std::int32_t m_visibleWidth = 1;
    std::int32_t m_scrollY = 0;
    std::int32_t m_visibleHeight = 1;
    int m_tool = kToolPointer;
    int m_state = kIdle;
    bool m_filled = false;
    std::uint32_t m_frameStyle = 0;
    std::int32_t m_caret = 0;
    std::uint32_t m_createType = 32;
    DGraphicBlock* m_block = nullptr;
    DrawingSession* m_drawingContext = nullptr;
    GraphEditorHost* m_host = nullptr;
    DGrObject* m_currentObject = nullptr;
    GrPoint m_startPoint;
    GrPoint m_lastPoint;
    int m_handleKind = 0;
    bool m_buttonDown = false;
    bool m_moved = false;
    bool m_overwrite = false;
    int m_hScrollNesting = 0;
    bool m_hScrollPending = false;
    int m_vScrollNesting = 0;
    bool m_vScrollPending = false;
    std::vector<DGrObject*> m_selection;
    std::vector<std::unique_ptr<UndoInfo>> m_undoList;
    bool m_newObjectInserted = false;
    bool m_newObjectPending = false;
    std::unique_ptr<DGrObject> m_pendingObject;  // a click-created object until the block takes it
    DGrObject* m_newObject = nullptr;
    DGrObject* m_sheetObject = nullptr;
    bool m_typedIsNew = false;
    std::uint32_t m_typedSizeBefore = 0;  // the typed text's size counted in the block
    // The library entry this entry made for a text that had none, and what it last wrote into the
    // languages that have no text of their own yet (8-bit and 16-bit forms).
    std::uint32_t m_typedEntry = 0;
    std::string m_typedEntered;
    std::u16string m_typedEnteredWide;
    // An entry a command ended, waiting for the next key: its text (null: the text was empty and
    // went), that text's entry number, its place, the caret and the language it was typed in. The
    // text is only compared with the block's objects until it is found among them again.
    struct SuspendedEntry
    {
        const DGrObject* text = nullptr;
        std::uint32_t textNumber = 0;
        GrPoint place;
        std::int32_t caret = 0;
        const DTextLibraryTable* language = nullptr;
    };
    std::optional<SuspendedEntry> m_suspended;
    bool m_polyLineMode = false;
    bool m_polyLineSegment = false;
    COstObjectIterator m_walker;
    bool m_rubberBandShown = false;
    GrRect m_rubberBand;
};

struct GraphBlockEditor::SelectionStyle
{
    std::unique_ptr<DFFont> font;
    std::uint32_t pattern = 1;
    std::uint32_t lineWidth = 1;
    std::uint32_t bgColor = 0;
    std::uint32_t fgColor = 0;
    bool fontMixed = false, patternMixed = false, widthMixed = false, bgMixed = false, fgMixed = false;

    SelectionStyle();
    ~SelectionStyle();
};

// Fills a combo box with the texts of the field's choices that it accepts, in the field's order;
// the combo box is not emptied first.
class DDataField;
class QComboBox;
void FillFieldChoiceCombo(const DDataField& field, QComboBox& combo);
// The same with the size choices of a font.
void FillFontCombo(const DFFont& field, QComboBox& combo);
