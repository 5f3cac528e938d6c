/*
 * Shows the project's blocks in a list, one row per block in ascending number, and lets the user
 * open, create, delete, cut, copy and paste them. The block number stored with each row links list
 * and model: actions collect the selected numbers and look the blocks up again, so no block
 * pointer is kept between calls. Changes in the project arrive as hints in OnUpdate, which brings
 * the rows up to date through Refresh and SyncRows. Deletions run the other way: the view
 * announces each block while it still exists, then removes it and refreshes itself. UpdateButtons
 * derives the button states from the selection, and OnDelete relies on them.
 */
#include "views/CViewBlockList.h"

#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "editors/CDiaBlockHeader.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "terminals/Terminal.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"
#include "views/BlockClipboard.h"

#include <QPushButton>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

enum : unsigned {
    kStringColumnNumber = 27000,
    kStringColumnType = 27001,
    kStringColumnSize = 27002,
    kStringColumnName = 27003,
    kStringGraphic = 27004,
    kStringSystem = 27005,
    kStringText = 27006,
    kStringTitle = 27007,
    kStringDeleteQuestion = 27008,
    kStringDeleteCaption = 27009,
    kStringNew = 27010,
    kStringOpen = 27011,
    kStringHeader = 27012,
    kStringDelete = 27013,
    kStringExit = 27014,
    kStringCutNotCopied = 27015,
    kStringCutCaption = 27016,
};

struct ColumnSpec
{
    unsigned titleId;
    int width;
};

// The order fixes the column indices: WriteRow fills columns 0 to 3 by number, so a column moved
// here must move there too.
constexpr ColumnSpec kColumns[] = {
    {kStringColumnNumber, 50},
    {kStringColumnType, 75},
    {kStringColumnSize, 50},
    {kStringColumnName, 100},
};

// Graphic is tested before system, so a block that is both reads as graphic here, while OnOpen
// tests system first and shows its header.
std::string KindText(const DBlock& block)
{
    if (block.IsGraphicBlock())
        return LoadResString(kStringGraphic);
    return LoadResString(block.IsSystemBlock() ? kStringSystem : kStringText);
}

// A block that Delete and Cut may remove: neither a system block nor one the model reserves.
bool IsDeletable(const DBlock& block)
{
    return !block.IsSystemBlock() && block.IsOrdinaryBlockMember();
}

void Notify(QWidget* sender, int hint, DBase* object)
{
    Host().UpdateActiveDocumentViews(sender, hint, object);
}

} // namespace

CViewBlockList::CViewBlockList(QWidget* parent) : CFormViewGeneral(kViewBlockList, parent)
{
    m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_LIST);
    m_list->setGeometry(8, 8, 300, 244);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    struct ButtonSpec
    {
        // A reference to the member pointer, so the loop below creates the button and stores it in
        // the view in one step.
        QPushButton*& button;
        int id;
        unsigned captionId;
        void (CViewBlockList::*handler)();
    };
    const ButtonSpec buttons[] = {
        {m_new, IDC_NEW, kStringNew, &CViewBlockList::OnNew},
        {m_open, IDC_OPEN, kStringOpen, &CViewBlockList::OnOpen},
        {m_header, IDC_HEADER, kStringHeader, &CViewBlockList::OnHeader},
        {m_delete, IDC_DELETE, kStringDelete, &CViewBlockList::OnDelete},
        {m_exit, IDC_EXIT, kStringExit, nullptr},
    };
    int top = 8;
    for (const ButtonSpec& spec : buttons) {
        spec.button = DialogBuilder::MakeButton(*this, spec.id, LoadResString(spec.captionId));
        spec.button->setGeometry(318, top, 90, 24);
        top += 30;
        // The click lambda outlives this local table, so it captures a copy of the handler and not
        // the table entry.
        auto handler = spec.handler;
        if (handler)
            connect(spec.button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    // Exit has no handler in the table because CloseIfApplied returns bool and does not fit the
    // handler type. It is connected after the loop, when m_exit has been set.
    connect(m_exit, &QPushButton::clicked, this, [this] { CloseIfApplied(); });

    // The answer goes back through the pointer, so this slot has to run directly within the
    // signal. A refused ConfirmDiscard keeps the old selection.
    connect(m_list, &CQMListCtrl::selectionChanging, this, [this](bool* refuse) { *refuse = !ConfirmDiscard(); });
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { UpdateButtons(); });
    connect(m_list, &CQMListCtrl::rowDoubleClicked, this, [this](int) { OnOpen(); });
    connect(m_list, &CQMListCtrl::keyPressed, this, [this](int key) {
        // OnDelete goes by the enabled state of the Delete button, so that state must match the
        // current selection before the key is handled.
        UpdateButtons();
        if (key == Qt::Key_Delete)
            OnDelete();
    });
    resize(416, 260);
}

std::string CViewBlockList::GetTitleText() const
{
    return LoadResString(kStringTitle);
}

// Sets up the columns as well as the rows, so it belongs to the initial fill; later updates go
// through Refresh, which leaves the columns alone.
void CViewBlockList::FillList()
{
    WaitCursor wait;
    int column = 0;
    for (const ColumnSpec& spec : kColumns)
        m_list->InsertColumn(column++, LoadResString(spec.titleId), spec.width);
    SyncRows(GetBlockContainer(), kNoBlock);
    m_list->SelectItem(0);
    UpdateButtons();
}

void CViewBlockList::SetupResizeControls()
{
    for (int id : {IDC_EXIT, IDC_NEW, IDC_OPEN, IDC_HEADER, IDC_DELETE})
        ResizeManager().AddControl(id, 1, 0, 0, 0);
    ResizeManager().AddControl(IDC_LIST, 0, 1, 0, 1);
}

void CViewBlockList::Refresh(std::uint32_t leaveOut)
{
    // Painting is held back while rows are deleted and inserted one by one, so the half-merged
    // list is not shown.
    m_list->setUpdatesEnabled(false);
    SyncRows(GetBlockContainer(), leaveOut);
    m_list->setUpdatesEnabled(true);
    m_list->viewport()->update();
    UpdateButtons();
}

// A merge of two lists in ascending block number: rows whose block is gone are deleted, rows of
// blocks that stay are rewritten in place (so their selection stays) and new blocks get new rows.
void CViewBlockList::SyncRows(const DBlockContainer* blocks, std::uint32_t leaveOut)
{
    // Example: with rows 1, 3, 5 and blocks 1, 4, 5, row 0 is rewritten for block 1, row 3 is
    // deleted because 3 < 4, a new row for 4 is inserted at index 1, and 5 is then found at index
    // 2. The merge depends on the container yielding its blocks in ascending number.
    int row = 0;
    if (blocks) {
        for (const auto& child : blocks->Children()) {
            auto* block = dynamic_cast<DBlock*>(child.get());
            if (!block)
                continue;
            const std::uint32_t number = block->GetNumber();
            // The index stays put because deleting a row moves the next one up into its place.
            while (row < m_list->GetItemCount() && m_list->GetItemData(row) < number)
                m_list->DeleteItem(row);
            const bool hasRow = row < m_list->GetItemCount() && m_list->GetItemData(row) == number;
            // A block about to be removed is still in the container, so it is treated as already
            // gone; the row index is not advanced for it.
            if (number == leaveOut) {
                if (hasRow)
                    m_list->DeleteItem(row);
                continue;
            }
            // The new row is empty and gets its number only in WriteRow, which must follow before
            // the next comparison.
            if (!hasRow)
                m_list->InsertItem(row, {});
            WriteRow(row++, *block);
        }
    }
    // Rows left over have numbers above the last block. Without a container this empties the whole
    // list.
    while (row < m_list->GetItemCount())
        m_list->DeleteItem(row);
}

void CViewBlockList::WriteRow(int row, DBlock& block)
{
    char number[16];
    std::snprintf(number, sizeof number, "%u", unsigned(block.GetNumber()));
    char size[24];
    std::snprintf(size, sizeof size, "%lu", static_cast<unsigned long>(block.GetSize()));
    m_list->SetItemText(row, 0, number);
    m_list->SetItemText(row, 1, KindText(block));
    m_list->SetItemText(row, 2, size);
    m_list->SetItemText(row, 3, OemToAnsi(block.GetNameField().GetText()));
    // The number is the row's key: SyncRows compares it and SelectedNumbers reads it back.
    m_list->SetItemData(row, block.GetNumber());
}

// Returns numbers and not row indices, because rows shift when the list is refreshed during an
// action.
std::vector<std::uint32_t> CViewBlockList::SelectedNumbers() const
{
    std::vector<std::uint32_t> numbers;
    for (int row : m_list->GetSelectedItems(INT_MAX))
        numbers.push_back(m_list->GetItemData(row));
    return numbers;
}

// Stops with 0 as soon as the request returns 0 for a block. Otherwise the result is 1, also for
// an empty selection, and numbers whose block no longer exists are skipped.
int CViewBlockList::ApplyToSelection(SelectionRequest& request)
{
    DBlockContainer* blocks = GetBlockContainer();
    for (std::uint32_t number : SelectedNumbers())
        if (DBlock* block = blocks ? blocks->FindBlock(number) : nullptr)
            if (request.ApplyTo(*block) == 0)
                return 0;
    return 1;
}

void CViewBlockList::UpdateButtons()
{
    const std::vector<std::uint32_t> selected = SelectedNumbers();
    const DBlockContainer* blocks = GetBlockContainer();
    // With several rows selected, Delete is enabled without looking at the kinds of block;
    // DeleteSelection skips those that must stay. Only a single selection is checked here.
    bool deletable = !selected.empty();
    if (selected.size() == 1) {
        m_cutRefused = true;
        const DBlock* block = blocks ? blocks->FindBlock(selected.front()) : nullptr;
        deletable = block && IsDeletable(*block);
        if (deletable)
            m_cutRefused = false;
    }
    m_header->setEnabled(selected.size() == 1);
    m_open->setEnabled(!selected.empty());
    m_delete->setEnabled(deletable);

    // Open is the default button once the project has at least one non-system block; until then it
    // is New. The other button loses the default first, so the two never hold it together.
    bool hasOrdinaryBlock = false;
    if (blocks)
        for (const auto& child : blocks->Children())
            if (const auto* block = dynamic_cast<const DBlock*>(child.get()); block && !block->IsSystemBlock())
                hasOrdinaryBlock = true;
    QPushButton* defaultButton = hasOrdinaryBlock ? m_open : m_new;
    (hasOrdinaryBlock ? m_new : m_open)->setDefault(false);
    defaultButton->setDefault(true);
}

void CViewBlockList::OnUpdate(CView* sender, int hint, DBase* object)
{
    switch (hint) {
    case kHintBlockCreated:
    case kHintBlockChanged:
    case kHintProjectChanged:
    case kHintBlockSizeChanged:
        Refresh();
        break;
    case kHintBlockRemoving:
        // The block is still in the list while the hint is sent; this view refreshes after its own
        // deletions.
        if (sender != this) {
            const auto* block = dynamic_cast<const DBlock*>(object);
            // If the hint carries no block, kNoBlock leaves out nothing and this is a plain
            // refresh.
            Refresh(block ? block->GetNumber() : kNoBlock);
        }
        break;
    default:
        break;
    }
}

// Returns false and leaves the frame open while the print preview is shown.
bool CViewBlockList::CloseIfApplied()
{
    if (Host().IsPrintPreviewShown())
        return false;
    CloseFrame();
    return true;
}

bool CViewBlockList::OnCommand(int id)
{
    // The menu command takes the same path as the button and the Delete key, including the enabled
    // check and the question.
    if (id == ID_EDIT_CLEAR) {
        OnDelete();
        return true;
    }
    return CFormViewGeneral::OnCommand(id);
}

bool CViewBlockList::OnUpdateCommand(CCmdUI& ui)
{
    if (ui.GetId() == ID_EDIT_CLEAR) {
        ui.Enable(m_list->GetSelectedCount() > 0);
        return true;
    }
    return CFormViewGeneral::OnUpdateCommand(ui);
}

bool CViewBlockList::IsEditCutEnabled() const
{
    return m_list->GetSelectedCount() > 0 && !m_cutRefused;
}

bool CViewBlockList::IsEditCopyEnabled() const
{
    return m_list->GetSelectedCount() > 0;
}

bool CViewBlockList::IsEditPasteEnabled() const
{
    return ClipboardHasObject(kTypeBlockContainer);
}

void CViewBlockList::OnOpen()
{
    {
        WaitCursor wait;
        std::vector<std::uint32_t> numbers = SelectedNumbers();
        // Goes through the selection backwards, so the first selected block is opened last.
        std::reverse(numbers.begin(), numbers.end());
        for (std::uint32_t number : numbers) {
            // Container and block are looked up anew for each number, since the header dialog of
            // an earlier system block may have changed the project.
            const DBlockContainer* blocks = GetBlockContainer();
            const DBlock* block = blocks ? blocks->FindBlock(number) : nullptr;
            if (!block)
                continue;
            if (block->IsSystemBlock()) {
                EditBlockHeader(number, this);
                Refresh();
                continue;
            }
            // One view that cannot be opened ends the whole run; the remaining blocks are not
            // tried.
            if (!OpenOrActivateView(block->IsGraphicBlock() ? kViewGraphicBlock : kViewTextBlock, int(number)))
                break;
        }
    }
    UpdateButtons();
}

void CViewBlockList::OnHeader()
{
    const std::vector<std::uint32_t> numbers = SelectedNumbers();
    if (numbers.size() != 1)
        return;
    EditBlockHeader(numbers.front(), this);
    // The size is recalculated before Refresh because the list shows it. The block is looked up by
    // number again, as it may not have survived the dialog.
    if (DBlockContainer* blocks = GetBlockContainer())
        if (DBlock* block = blocks->FindBlock(numbers.front()))
            block->RecalcSize();
    Refresh();
}

void CViewBlockList::OnNew()
{
    DProject* project = GetProject();
    if (!project || !project->GetTerminal() || !ConfirmNewBlockGrowth(*project))
        return;
    // A null block makes the dialog start without an existing one. The new row comes from OnUpdate
    // when the creation hint arrives, so only the buttons are updated here.
    CDiaBlockHeader dialog(nullptr, this);
    dialog.exec();
    UpdateButtons();
}

void CViewBlockList::OnDelete()
{
    // The key and the menu command arrive here even when the button is disabled, so the check is
    // repeated.
    if (!m_delete->isEnabled())
        return;
    DeleteSelection(true);
}

// Cut passes false for ask, as it goes ahead without the question; the Delete actions pass true.
// No is the preselected answer.
void CViewBlockList::DeleteSelection(bool ask)
{
    std::vector<std::uint32_t> numbers = SelectedNumbers();
    if (numbers.empty()) {
        Refresh();
        return;
    }
    if (ask && ShowMessage(LoadResString(kStringDeleteQuestion), LoadResString(kStringDeleteCaption),
                           MessageIcon::Exclamation, MessageButtons::YesNo, MessageResult::No) != MessageResult::Yes)
        return;
    {
        WaitCursor wait;
        std::reverse(numbers.begin(), numbers.end());
        bool removed = false;
        for (std::uint32_t number : numbers) {
            DBlockContainer* blocks = GetBlockContainer();
            DBlock* block = blocks ? blocks->FindBlock(number) : nullptr;
            if (!block || !IsDeletable(*block))
                continue;
            // Sent before the removal, so that other views can still read the block while they
            // drop it. This view ignores its own hint and refreshes once at the end.
            Notify(this, kHintBlockRemoving, block);
            if (IsReferenceViewOpen())
                Notify(this, kHintObjectRemoving, block);
            // RemoveBlock must stand on the left: with removed first, the || would skip every
            // removal after the first successful one.
            removed = blocks->RemoveBlock(number) || removed;
        }
        // The document is marked as modified only if at least one block really went, so a
        // selection of protected blocks leaves it unchanged.
        if (removed)
            Host().SetActiveDocumentModified(true);
    }
    Refresh();
}

bool CViewBlockList::CopySelection()
{
    return CopyBlocksToClipboard(GetBlockContainer(), SelectedNumbers());
}

void CViewBlockList::OnEditCopy()
{
    if (m_list->GetSelectedCount() > 0)
        CopySelection();
}

void CViewBlockList::OnEditCut()
{
    if (m_list->GetSelectedCount() == 0)
        return;
    // Only what reached the clipboard may go from the project.
    if (!CopySelection()) {
        ShowMessage(LoadResString(kStringCutNotCopied), LoadResString(kStringCutCaption), MessageIcon::Exclamation);
        return;
    }
    DeleteSelection(false);
}

void CViewBlockList::OnEditPaste()
{
    if (!ClipboardHasObject(kTypeBlockContainer))
        return;
    PasteBlocksFromClipboard(this, this);
    UpdateButtons();
}

void RegisterBlockListView()
{
    RegisterViewClass(kViewBlockList, [] { return new CViewBlockList; });
}
