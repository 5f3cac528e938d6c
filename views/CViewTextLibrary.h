#pragma once

#include "model/DTextLibraryTable.h"
#include "views/CTextLibraryListView.h"

#include <cstdint>
#include <string>

class DTextLibrary;

// The message library: the tables numbered 0 to 999 with their names. Update renames the selected
// table, Add makes a new empty table, Edit... opens the table's texts in their own view.
class CViewTextLibrary final : public CTextLibraryListView
{
    Q_OBJECT
public:
    enum : int { IDC_NUMBER = 528, IDC_NAME = 529 };
    static constexpr std::uint32_t kLastMessageTable = 999;

    explicit CViewTextLibrary(QWidget* parent = nullptr);
    ~CViewTextLibrary() override;

    std::string GetTitleText() const override;
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    bool GetBinding(int index, ControlBinding& binding) override;

    // Opens (or brings to the front) the view of the selected table's texts.
    void OnEditTable();

protected:
    void DoDataExchange(DataExchange& dx) override;
    void FillList() override;

    void CopyEntryToWorkingCopy(int row) override;
    void ClearWorkingCopy() override;
    std::uint32_t WorkingNumber() const override { return m_copy.GetNumber(); }
    bool IsNumberInUse(std::uint32_t number) const override;
    int AddWorkingCopy() override;
    bool UpdateSelectedEntry(int row) override;
    bool DeleteSelected(bool ask) override;
    void AfterEntriesChanged() override;
    bool CopySelection() override;
    std::uint32_t ClipboardType() const override;
    bool HasEntries() const override;
    bool HoldsEntries(const DBase& pasted) const override;
    void MergePasted(DBase& pasted) override;

private:
    static DTextLibrary* Library();

    DTextLibraryTable m_copy;  // the working copy
    std::uint32_t m_number = 0;
    std::string m_name;  // ANSI
};

// Makes the message library and message table views the view classes of their kinds.
void RegisterTextLibraryViews();
