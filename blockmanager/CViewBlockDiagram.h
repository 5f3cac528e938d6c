#pragma once

#include "blockmanager/BlockJumpMaker.h"
#include "blockmanager/BlockManagerTool.h"
#include "uikit/CView.h"

#include <QPoint>
#include <QString>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <string>

class BlockDiagram;
class BlockDiagramEditing;
class BlockDiagramCanvas;
class BlockDiagramSource;
class BlockNode;
class BlockReference;
class CAnisotropicScrollView;
class CDataTipCtrl;
class DProject;
class QMenu;
class QPainter;
class QTimer;

// The block manager: the project's blocks as boxes and their jumps as arrows, laid out as a tree.
// The view builds its diagram from the project and keeps it in step through the update hints. The
// user selects boxes and arrows, opens blocks, zooms, and draws jumps with the palette's tools; a
// tip names the box or arrow under the mouse. Diagram units are logical units, 36 a centimetre.
class CViewBlockDiagram final : public CView, private BlockJumpHost
{
public:
    enum class DragState { None, JumpLine, RubberBand };

    static constexpr int kUnitsPerCm = 36;
    static constexpr int kMinZoom = 20;
    static constexpr int kMaxZoom = 200;
    static constexpr int kZoomStep = 20;
    // The context menus of the view: anywhere else, over a box, over an arrow.
    enum ContextPopup : int { kPopupGlobal = 0, kPopupBlock = 1, kPopupReference = 2 };

    explicit CViewBlockDiagram(QWidget* parent = nullptr);
    ~CViewBlockDiagram() override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    void OnDestroyView() override;
    std::string GetTitleText() const override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    BlockDiagram* GetDiagram() const { return m_diagram.get(); }
    CAnisotropicScrollView& ScrollView() const;
    BlockManagerTool GetTool() const { return m_tool; }
    DragState GetDragState() const { return m_dragState; }
    int GetZoom() const;

    // A viewport point in diagram units.
    QPoint ClientToDiagram(QPoint client) const;
    // The document size is the diagram's extent; the scroll bars follow it at the current zoom.
    void UpdateScrollSizes() override;
    void DeselectAll();
    void SelectAll();
    // The one selected box when exactly one is selected and it shows a block; else null.
    BlockNode* GetSingleSelectedBlockNode() const;

    // The tip of what lies under a viewport point (an expand box, a box, an arrow): its text and
    // the item it describes; false when nothing with a text is there.
    bool GetTipText(QPoint client, std::string& text, const void*& item) const;
    std::string GetNodeTipText(const BlockNode& node, bool expandBox) const;
    std::string GetReferenceTipText(const BlockReference& reference) const;
    // The text the tip shows for a viewport point: nothing outside the view, at most 79 characters.
    QString TipRequestText(QPoint client) const;
    // The tip follows the mouse: active over an item while the view's frame is the active child.
    void TrackTip(QPoint client);
    const CDataTipCtrl& Tip() const { return *m_tip; }

    // The context menu of a popup, each item enabled as its command's update says.
    std::unique_ptr<QMenu> MakeContextMenu(int popup);

    // Mouse and key input of the viewport, in viewport points.
    void OnLButtonDown(QPoint client);
    void OnMouseMove(QPoint client);
    void OnLButtonUp(QPoint client, bool control);
    void OnLButtonDblClk(QPoint client);
    void OnRButtonDown(QPoint client, QPoint global);
    void OnKeyDown(int key, bool control);
    void Paint(QPainter& painter, const QRect& exposed);

private:
    friend class BlockDiagramCanvas;

    // What the jump maker asks of the view.
    void SendHint(bool fromView, int hint, DBase* object) override;
    void LayoutAndRepaint() override;
    QWidget* DialogParent() override { return this; }

    // The diagram's box sizes follow the fonts measured on the view's own device.
    void ApplySettings();
    void Rebuild();
    // The diagram area in diagram units: its columns and rows with their margins.
    QSize DiagramExtent() const;
    void RebuildAndRefresh();
    // Scroll sizes again and the whole view repainted.
    void Refresh();
    void SyncBlockHint(std::uint32_t number);
    void SyncKeyHint(DBase* object);
    // Runs an edit of the jump maker or the editing on the diagram. A hint that would rebuild the
    // diagram meanwhile rebuilds it only once the edit is over: the edit still works on it.
    template <class Edit>
    void RunEdit(Edit edit);
    void SetZoomStep(bool in);
    void Settings();
    void AddBlock();
    void Open();
    bool CanOpen() const;
    void Header();
    void FunctionKeys();
    void KeyFields();
    void TogglePalette();
    void StartDrag(DragState state);
    bool MayStartToolDrag(const BlockNode* node) const;
    void EndDrag();
    void Click(bool control);
    void SelectInBand(const QRect& band);
    void AutoScroll(bool scrollX, bool scrollY);
    void RestorePlacement();

    DProject* m_project = nullptr;
    std::unique_ptr<BlockDiagramSource> m_source;
    std::unique_ptr<BlockDiagram> m_diagram;
    // Made with each diagram: it turns the jump lines drawn on it into jumps of the project.
    std::unique_ptr<BlockJumpMaker> m_jumps;
    // Made with each diagram: copy, cut, paste and delete of its selection.
    std::unique_ptr<BlockDiagramEditing> m_editing;
    int m_editDepth = 0;
    bool m_rebuildPending = false;
    BlockDiagramCanvas* m_canvas;
    BlockManagerTool m_tool = BlockManagerTool::Pointer;
    DragState m_dragState = DragState::None;
    QPoint m_anchorPoint;
    QPoint m_lastPoint;
    bool m_buttonDown = false;
    std::unique_ptr<CDataTipCtrl> m_tip;
    const void* m_tipItem = nullptr;
    // Repeats the last move while a drag holds the mouse outside the view, so that it scrolls on.
    QTimer* m_autoScroll;
    QPoint m_lastClient;
};

// Makes the block manager the view class of its view kind.
void RegisterBlockDiagramView();
