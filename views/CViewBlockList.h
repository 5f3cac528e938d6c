#pragma once

#include "uikit/CFormViewGeneral.h"

#include <cstdint>
#include <vector>

class DBlock;
class DBlockContainer;
class QPushButton;

// The list of the project's blocks: number, kind, size in terminal memory and name, one row per
// block in number order. It opens blocks in their editors, creates them through the block header
// dialog, deletes them, and copies, cuts and pastes them through the project clipboard. The rows
// follow the block list whenever a view announces a change of blocks.
class CViewBlockList final : public CFormViewGeneral
{
    Q_OBJECT
public:
    // Control ids of the form.
    enum : int {
        IDC_EXIT = 1,
        IDC_OPEN = 4,
        IDC_NEW = 5,
        IDC_HEADER = 26,
        IDC_DELETE = 223,
        IDC_LIST = 984,
    };

    explicit CViewBlockList(QWidget* parent = nullptr);

    std::string GetTitleText() const override;
    CQMListCtrl* GetListCtrl() const override { return m_list; }
    // Each selected block in row order, until one answers 0; 1 without selection.
    int ApplyToSelection(SelectionRequest& request) override;
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    // "Exit" closes the frame; nothing is pending to apply.
    bool CloseIfApplied() override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    void OnEditCut() override;
    void OnEditCopy() override;
    void OnEditPaste() override;
    bool IsEditCutEnabled() const override;
    bool IsEditCopyEnabled() const override;
    bool IsEditPasteEnabled() const override;

    void OnNew();
    void OnOpen();
    void OnHeader();
    // Asks, then deletes the selected ordinary blocks; only while "&Delete" is enabled.
    void OnDelete();

protected:
    void FillList() override;
    void SetupResizeControls() override;

private:
    static constexpr std::uint32_t kNoBlock = 65535;

    // Brings the rows in step with the block list, leaving out the block numbered leaveOut.
    void Refresh(std::uint32_t leaveOut = kNoBlock);
    void SyncRows(const DBlockContainer* blocks, std::uint32_t leaveOut);
    void WriteRow(int row, DBlock& block);
    void UpdateButtons();
    // The block numbers of the selected rows, in row order.
    std::vector<std::uint32_t> SelectedNumbers() const;
    // Copies the selected blocks that are not system blocks to the clipboard; false when the
    // clipboard did not take them.
    bool CopySelection();
    void DeleteSelection(bool ask);

    CQMListCtrl* m_list;
    QPushButton* m_new;
    QPushButton* m_open;
    QPushButton* m_header;
    QPushButton* m_delete;
    QPushButton* m_exit;
    // Set while the one selected block may not be cut (a system or reserved block).
    bool m_cutRefused = false;
};

// Makes the block list the view class of its view kind.
void RegisterBlockListView();
