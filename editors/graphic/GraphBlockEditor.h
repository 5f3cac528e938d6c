#pragma once

#include "editors/graphic/COstObjectIterator.h"
#include "model/graphics/GrRect.h"
#include "render/DrawingSession.h"

#include <cstdint>
#include <memory>
#include <vector>

class DBase;
class DFColor;
class DFFont;
class DFLineWidth;
class DFPattern;
class DGrObject;
class DGraphicBlock;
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
class GraphBlockEditor : public BlockObjectDrawer
{
public:
    enum Tool : int { kToolPointer = 1, kToolBlockSelect, kToolSymbol, kToolObject };
    enum State : int { kIdle = 0, kMoving, kResizing, kStretching, kRubberBand, kTyping };
    enum Hint : int { kHintBroadChange = 4, kHintDeleting = 18, kHintChanged = 19, kHintCreated = 20,
                      kHintBlockContents = 22 };
    static constexpr std::size_t kUndoDepth = 10;

    GraphBlockEditor();
    ~GraphBlockEditor() override;
    GraphBlockEditor(const GraphBlockEditor&) = delete;
    GraphBlockEditor& operator=(const GraphBlockEditor&) = delete;

    // The view binds its block, drawing session and window; the block may change later.
    void Bind(DGraphicBlock* block, DrawingSession* session, GraphEditorHost* host);
    DGraphicBlock* GetBlock() const { return m_block; }
    DrawingSession* GetDrawingContext() const { return m_drawingContext; }

    // Tools.
    void SetTool(int tool, std::uint32_t createType);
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
    std::int32_t GetVisibleWidth() const { return m_visibleWidth; }
    std::int32_t GetVisibleHeight() const { return m_visibleHeight; }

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

    DGrObject* m_lastSelected = nullptr;
    std::int32_t m_visibleWidth = 1;
    std::int32_t m_visibleHeight = 1;
    int m_tool = kToolPointer;
    int m_state = kIdle;
    bool m_filled = false;
    std::uint32_t m_frameStyle = 0;
    std::uint32_t m_createType = 32;
    DGraphicBlock* m_block = nullptr;
    DrawingSession* m_drawingContext = nullptr;
    GraphEditorHost* m_host = nullptr;
    DGrObject* m_currentObject = nullptr;
    int m_handleKind = 0;
    std::vector<DGrObject*> m_selection;
    std::vector<std::unique_ptr<UndoInfo>> m_undoList;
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
