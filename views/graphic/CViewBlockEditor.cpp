/*
 * Keeps a view tied to a block by number and kind while the project changes around it. BindBlock
 * stores that identity, and CheckBlock and the hints in OnUpdate look the block up again, then
 * keep it, switch to a replacing object or let go and close the frame. Idle time compares the
 * block's size with the last one announced. The mouse reaches the data tip through an event filter
 * on the input widget, with GetToolTipText of the derived editor deciding what lies under it.
 */
#include "views/graphic/CViewBlockEditor.h"

#include "core/StringTable.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CChildFrame.h"
#include "uikit/CDataTipCtrl.h"
#include "uikit/FrameBars.h"
#include "uikit/GeneralSettings.h"
#include "uikit/MdiWorkspace.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace {

constexpr unsigned kStringUndefinedBlockTitle = 701;
constexpr std::size_t kTipTextLength = 79;
constexpr QRgb kTipBackground = qRgb(255, 255, 208);
constexpr std::uint32_t kPaletteRelative = 0x02000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;

DBlockContainer* BlockList(const DProject* project)
{
    return project ? project->Get<DBlockContainer>(DProject::kBlockList) : nullptr;
}

bool ToolTipsOn()
{
    const GeneralSettings* settings = Bars().Settings();
    return settings && settings->m_showToolTips;
}

} // namespace

CViewBlockEditor::CViewBlockEditor(int viewKind, QWidget* parent)
    : CView(viewKind, parent), m_project(GetProject()), m_dataTip(std::make_unique<CDataTipCtrl>())
{
}

CViewBlockEditor::~CViewBlockEditor() = default;

bool CViewBlockEditor::BindBlock(std::uint32_t number, int kind)
{
    DBlockContainer* blocks = BlockList(m_project);
    DBlock* block = blocks ? blocks->FindBlock(number) : nullptr;
    if (!block && blocks) {
        ScopedCurrentProject current(m_project);
        block = blocks->CreateBlock(number, kind == kGraphicBlock);
    }
    // Number and kind are stored even when no block was found: CheckBlock needs them, and with a
    // null block it closes the frame.
    m_blockNumber = number;
    m_kind = kind;
    SetBlock(block);
    return block != nullptr;
}

bool CViewBlockEditor::CheckBlock()
{
    DBlockContainer* blocks = BlockList(m_project);
    DBlock* found = blocks ? blocks->FindBlock(m_blockNumber) : nullptr;
    // A block that has the right number but the other kind counts as gone, because this editor
    // cannot show it.
    if (!GetBlock() || !found || found->IsGraphicBlock() != (m_kind == kGraphicBlock)) {
        SetBlock(nullptr);
        CloseFrame();
        return false;
    }
    // Comparing pointers is not enough: a new block may have been allocated at the address of the
    // old one, and then only the references the editor still holds give it away.
    if (found != GetBlock() || HoldsStaleReferences())
        TakeReplacingBlock(found);
    return true;
}

// The step through null also matters when found has the old block's address: an override that
// compares pointers, as the graphic editor's does, would see no change and keep its drag and
// caret.
void CViewBlockEditor::TakeReplacingBlock(DBlock* found)
{
    // Nothing of the old block's selection, references or undo steps may survive the switch.
    SetBlock(nullptr);
    SetBlock(found);
    InvalidateView();
}

std::string CViewBlockEditor::GetTitleText() const
{
    return LoadResString(kStringUndefinedBlockTitle);
}

void CViewBlockEditor::SetBlock(DBlock*)
{
}

bool CViewBlockEditor::GetToolTipText(const QPoint&, QRect&, std::string&, std::uintptr_t&)
{
    return false;
}

std::uint32_t CViewBlockEditor::GetTextColor() const
{
    const Terminal* terminal = m_project ? m_project->GetTerminal() : nullptr;
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // Two colours leave no choice to the block, so its own fields are ignored. With reverse set
    // the text is 0xFFFFFF and GetBackColor returns 0; otherwise the two are swapped.
    if (display && display->GetColorCount() == 2)
        return m_project->m_reverse.GetValue() ? kWhite : 0;
    const DBlock* block = GetBlock();
    const int index = block ? int(const_cast<DBlock*>(block)->GetFgColorField().GetValue()) : 0;
    return kPaletteRelative | (display ? display->GetPaletteColor(index) : 0);
}

std::uint32_t CViewBlockEditor::GetBackColor() const
{
    const Terminal* terminal = m_project ? m_project->GetTerminal() : nullptr;
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    if (display && display->GetColorCount() == 2)
        return m_project->m_reverse.GetValue() ? 0 : kWhite;
    const DBlock* block = GetBlock();
    // Without a block the background takes palette entry 15 and the text entry 0.
    const int index = block ? int(const_cast<DBlock*>(block)->GetBgColorField().GetValue()) : 15;
    return kPaletteRelative | (display ? display->GetPaletteColor(index) : kWhite);
}

void CViewBlockEditor::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    QWidget* input = GetInputWidget();
    // The event filter is installed only when the tip could be created, so without one no mouse
    // event leads to TrackToolTip from here.
    if (m_dataTip->Create(input, [this] { return ToolTipAtCursor(); })) {
        m_dataTip->SetBackground(QColor(kTipBackground));
        input->setMouseTracking(true);
        input->installEventFilter(this);
        m_dataTip->SetEnabled(ToolTipsOn());
    }
}

std::optional<std::uint32_t> CViewBlockEditor::HintBlockNumber(const DBase* object)
{
    if (const auto* block = dynamic_cast<const DBlock*>(object))
        return block->GetNumber();
    return std::nullopt;
}

void CViewBlockEditor::OnUpdate(CView* sender, int hint, DBase* object)
{
    switch (hint) {
    case kHintToolTipOptionChanged:
        m_dataTip->SetEnabled(ToolTipsOn());
        break;
    case kHintBlockRemoving:
        // An object that is not a block gives an empty optional, which equals no number, so such a
        // hint is passed over.
        if (HintBlockNumber(object) == m_blockNumber) {
            SetBlock(nullptr);
            CloseFrame();
        }
        break;
    case kHintProjectChanged: {
        DBlockContainer* blocks = BlockList(m_project);
        DBlock* found = blocks ? blocks->FindBlock(m_blockNumber) : nullptr;
        // The same test as in CheckBlock, except that an unchanged block is repainted too and the
        // frame is closed only if a block was held.
        if (found && found->IsGraphicBlock() == (m_kind == kGraphicBlock)) {
            if (found != GetBlock() || HoldsStaleReferences())
                TakeReplacingBlock(found);
            else
                InvalidateView();
        } else if (GetBlock()) {
            SetBlock(nullptr);
            CloseFrame();
        }
        break;
    }
    case kHintBlockChanged:
        if (HintBlockNumber(object) == m_blockNumber)
            InvalidateView();
        break;
    case kHintShowTerminalChanged:
    case 27:  // the text strips of the terminal picture
        InvalidateView();
        break;
    case 22:  // a block's contents or the grid changed; a sender repaints what it changed itself
        if (!sender)
            InvalidateView();
        break;
    default:
        break;
    }
}

void CViewBlockEditor::OnIdleUpdate()
{
    if (!CheckBlock())
        return;
    DBlock* block = GetBlock();
    const std::uint32_t size = block->GetSize();
    if (size == m_lastBlockSize)
        return;
    // The size is stored before the views are told, so an idle update that runs during the
    // notification finds no difference and does not send it again. As the stored size starts at 0,
    // a block of any other size is announced at the first idle update.
    m_lastBlockSize = size;
    UpdateActiveDocumentViews(this, kHintBlockSizeChanged, block);
}

std::string CViewBlockEditor::PlacementText(const QWidget& frame)
{
    const int show = frame.isMaximized() ? kShowMaximized : frame.isMinimized() ? kShowMinimized : kShowNormal;
    const QRect normal = frame.isMaximized() || frame.isMinimized() ? frame.normalGeometry() : frame.geometry();
    // Nine integers of at most 11 characters and eight commas need 107 characters and the
    // terminator, so the text always fits.
    char text[128];
    // Right and bottom are exclusive, one more than QRect::right() and bottom() give. A normal
    // frame at 10,20 of 300 by 200 pixels gives "1,-1,-1,-1,-1,10,20,310,220".
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d,%d,%d,%d", show, -1, -1, -1, -1, normal.left(), normal.top(),
                  normal.left() + normal.width(), normal.top() + normal.height());
    return text;
}

void CViewBlockEditor::OnDestroyView()
{
    m_dataTip->SetActive(false);
    // The caption is the key, so the title must still be the block's own when the view goes away.
    if (CChildFrame* frame = GetParentFrame(*this))
        Profile::WriteString("Position", FromQt(frame->windowTitle()), PlacementText(*frame));
}

bool CViewBlockEditor::OnCommand(int)
{
    CheckBlock();
    return false;
}

void CViewBlockEditor::CloseFrame()
{
    CChildFrame* frame = GetParentFrame(*this);
    if (!frame || m_closePosted)
        return;
    // The flag is not taken back, so repeated failed checks post one close. Closing waits for the
    // event loop because the callers may be in the middle of a paint or a notification on this
    // very view.
    m_closePosted = true;
    QTimer::singleShot(0, frame, [guard = QPointer<CChildFrame>(frame)] {
        if (guard)
            guard->close();
    });
}

void CViewBlockEditor::TrackToolTip(const QPoint& client)
{
    QWidget* input = GetInputWidget();
    CChildFrame* frame = GetParentFrame(*this);
    // No active window at all counts as ours; only another active window suppresses the tip.
    const bool ownsActive = !QApplication::activeWindow() || QApplication::activeWindow() == window();
    const bool frameActive = frame && Workspace().ActiveChildFrame() == frame;
    const bool underCursor = input->rect().contains(client);
    if (!ToolTipsOn() || !ownsActive || !frameActive || !underCursor) {
        m_dataTip->SetActive(false);
        return;
    }
    QRect item;
    std::string text;
    std::uintptr_t key = 0;
    const bool hasItem = GetToolTipText(client, item, text, key);
    // Moving straight from one item to another hides the tip first, so that it starts afresh with
    // the new item's text instead of staying up with the old one.
    if (!hasItem || key != m_tipItemKey)
        m_dataTip->SetActive(false);
    if (hasItem) {
        m_tipItemKey = key;
        m_dataTip->SetActive(true);
    } else {
        m_tipItemKey = 0;
    }
}

QString CViewBlockEditor::ToolTipAtCursor()
{
    QWidget* input = GetInputWidget();
    const QPoint client = input->mapFromGlobal(QCursor::pos());
    if (!input->rect().contains(client))
        return {};
    QRect item;
    std::string text;
    std::uintptr_t key = 0;
    if (!GetToolTipText(client, item, text, key))
        return {};
    // The cut counts bytes of the program's text, before the conversion to Qt's.
    if (text.size() > kTipTextLength)
        text.resize(kTipTextLength);
    return ToQt(text);
}

bool CViewBlockEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GetInputWidget()) {
        m_dataTip->RelayEvent(GetInputWidget(), event);
        if (event->type() == QEvent::MouseMove)
            TrackToolTip(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            m_dataTip->SetActive(false);
    }
    // The event goes on in any case; the tip only watches, and the editor still needs its mouse
    // events.
    return CView::eventFilter(watched, event);
}
