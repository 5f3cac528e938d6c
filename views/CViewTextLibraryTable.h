#pragma once

#include "model/DTextLibraryText.h"
#include "views/CTextLibraryListView.h"

#include <cstdint>
#include <optional>
#include <string>

class CUniCodeEdit;
class DTextLibraryTable;

// The texts of one message table (0 to 999), shown as 16-bit texts while multi-language runs on
// 16-bit texts and as the current language's texts otherwise. The view closes itself when its
// table disappears.
class CViewTextLibraryTable final : public CTextLibraryListView
{
    Q_OBJECT
public:
    enum : int { IDC_NUMBER = 746, IDC_TEXT = 296 };

    // The table number is the one set for the next view (GetNextViewNumber), when it is 0 to 999.
    explicit CViewTextLibraryTable(QWidget* parent = nullptr);
    ~CViewTextLibraryTable() override;

    std::string GetTitleText() const override;
    std::optional<int> GetViewNumber() const override { return int(m_tableNumber); }
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    bool GetBinding(int index, ControlBinding& binding) override;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void FillList() override;

    void CopyEntryToWorkingCopy(int row) override;
    void ClearWorkingCopy() override;
    std::uint32_t WorkingNumber() const override { return m_copy.GetNumber(); }
    bool IsNumberInUse(std::uint32_t number) const override;
    bool HasRoomForEntry() const override;
    int AddWorkingCopy() override;
    bool UpdateSelectedEntry(int row) override;
    bool DeleteSelected(bool ask) override;
    bool CopySelection() override;
    std::uint32_t ClipboardType() const override;
    bool HasEntries() const override;
    bool HoldsEntries(const DBase& pasted) const override;
    void MergePasted(DBase& pasted) override;

private:
    DTextLibraryTable* Table() const;
    DTextLibraryText* Entry(std::uint32_t number) const;
    CUniCodeEdit& Edit() const;

    std::uint32_t m_tableNumber = 0;
    DTextLibraryText m_copy;  // the working copy
    std::uint32_t m_number = 0;
    std::string m_text;  // ANSI
    std::u16string m_wide;
    bool m_unicode = false;
};
