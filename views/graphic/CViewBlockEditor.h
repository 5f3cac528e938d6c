#pragma once

#include "uikit/CView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CDataTipCtrl;
class DBlock;
class DProject;
class QRect;

// The base of the block editors: a view bound to one block of one project by number and kind. It
// finds the block again whenever the project may have changed, closes its frame when the block is
// gone or changed kind, announces changes of the block's compiled size, runs the data tip for the
// item under the mouse and keeps the frame's placement in the settings.
class CViewBlockEditor : public CView
{
public:
    enum BlockKind : int { kTextBlock = 0, kGraphicBlock = 1 };

    CViewBlockEditor(int viewKind, QWidget* parent = nullptr);
    ~CViewBlockEditor() override;

    // Finds (or makes) the block of the number in the project's block list and takes it; false when
    // there is none then: the editor closes at its first check.
    bool BindBlock(std::uint32_t number, int kind);
    // True while the block of the editor's number exists with the editor's kind. A replacing block
    // object is taken over; a vanished block closes the frame (asynchronously).
    bool CheckBlock();

    // The caption part of the frame.
    std::string GetTitleText() const override;
    virtual void SetBlock(DBlock* block);
    virtual DBlock* GetBlock() const { return nullptr; }
    // The item under a client point: its tip text and key (0 for none); false without an item.
    virtual bool GetToolTipText(const QPoint& client, QRect& item, std::string& text, std::uintptr_t& key);

    std::uint32_t GetBlockNumber() const { return m_blockNumber; }
    DProject* GetBlockProject() const { return m_project; }
    int GetBlockKind() const { return m_kind; }
    std::optional<int> GetViewNumber() const override { return int(GetBlockNumber()); }

    // The block's colours as the terminal shows them: a palette-relative COLORREF (0x02 in the high
    // byte), or plain black and white on a two-colour display.
    std::uint32_t GetTextColor() const;
    std::uint32_t GetBackColor() const;

    bool CanCloseView() override { return true; }
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    void OnIdleUpdate() override;
    void OnDestroyView() override;
    // Every command first makes sure the block is still there.
    bool OnCommand(int id) override;

    // The placement text written under "Position" for a frame: show command, minimised and maximised
    // positions (none here: -1), then the normal rectangle's left, top, right and bottom.
    static std::string PlacementText(const QWidget& frame);
    // The block number a block hint's object names: the block itself or a number field.
    static std::optional<std::uint32_t> HintBlockNumber(const DBase* object);

protected:
    // One size handling of an editor. Resizing an editor may resize its frame and come back; at most
    // three of them run inside each other in the whole program, a deeper one is not entered.
    class SizeHandling
    {
    public:
        SizeHandling() : m_entered(s_depth < 3) { s_depth += m_entered ? 1 : 0; }
        ~SizeHandling() { s_depth -= m_entered ? 1 : 0; }
        SizeHandling(const SizeHandling&) = delete;
        SizeHandling& operator=(const SizeHandling&) = delete;
        explicit operator bool() const { return m_entered; }

    private:
        static inline int s_depth = 0;
        bool m_entered;
    };

    // Repaints the whole view without erasing.
    virtual void InvalidateView() { update(); }
    // Whether the editor still points at objects that are not in its block: the block object was
    // replaced by one that took the same place in memory.
    virtual bool HoldsStaleReferences() const { return false; }
    // Lets go of the block and takes the one found (a replacing object), repainting.
    void TakeReplacingBlock(DBlock* found);
    // The widget that receives the mouse; the data tip follows the mouse over it.
    virtual QWidget* GetInputWidget() { return this; }
    // Posts the closing of the parent frame.
    void CloseFrame();
    // The tip follows the mouse: shown for an item under it, hidden elsewhere.
    void TrackToolTip(const QPoint& client);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString ToolTipAtCursor();

    std::uint32_t m_lastBlockSize = 0;
    std::uint32_t m_blockNumber = 0;
    DProject* m_project = nullptr;
    int m_kind = kTextBlock;
    std::unique_ptr<CDataTipCtrl> m_dataTip;
    std::uintptr_t m_tipItemKey = 0;
    bool m_closePosted = false;
};
