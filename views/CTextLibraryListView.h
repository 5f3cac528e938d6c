#pragma once

#include "uikit/CFormViewGeneral.h"

#include <cstdint>
#include <string>

class CQMListCtrlUni;
class DBase;
class DTextLibrary;
class QLineEdit;
class QPushButton;

// What the message library view and the message table view share: a list of numbered entries, a
// number edit and a text edit showing one working copy, and the buttons that write the working
// copy back (Update), add it (Add) or remove the selected entries (Delete). Changing the selection
// loads the working copy from the single selected entry, asking first when edits would be lost;
// Cut, Copy and Paste work on whole entries while the list has the focus.
class CTextLibraryListView : public CFormViewGeneral
{
    Q_OBJECT
public:
    enum : int {
        IDC_LIST = 984,
        IDC_UPDATE = 221,
        IDC_ADD = 744,
        IDC_EDIT = 737,
        IDC_DELETE = 223,
        IDC_EXIT = 2,
    };

    CQMListCtrl* GetListCtrl() const override;
    bool CloseIfApplied() override;

    void OnEditCut() override;
    void OnEditCopy() override;
    void OnEditPaste() override;
    bool IsEditCutEnabled() const override;
    bool IsEditCopyEnabled() const override;
    bool IsEditPasteEnabled() const override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    // The buttons' commands.
    void OnAdd();
    void OnUpdateEntry();
    void OnDelete();
    // Loads the working copy from the selection (after every selection change).
    void LoadSelection();
    void UpdateButtons();

    QLineEdit* NumberEdit() const { return m_numberEdit; }
    QLineEdit* TextEdit() const { return m_textEdit; }

    // The controls that differ between the two views.
    struct Layout
    {
        int numberId;
        const char* numberLabel;
        int textId;
        const char* textLabel;
        const char* textHeading;
        bool editButton;
    };

protected:
    CTextLibraryListView(int viewKind, const Layout& layout, QLineEdit* textEdit, QWidget* parent);

    void OnInitialUpdate() override;
    bool Validate() override;
    void SetupResizeControls() override;

    CQMListCtrlUni& List() const { return *m_list; }
    // The number typed in the number edit; false when it does not scan as a number.
    bool ScanNumber(std::uint32_t& number) const;
    // Selects row (none for -1) and loads it; after the user's own commands the number edit takes
    // the focus (a refill on another view's notice must not pull this view to the front).
    void SelectAndLoad(int row, bool focusNumber = true);
    void MarkDocumentModified();
    // Re-measures the blocks' texts and tells the other views when any block changed.
    void RefreshBlockTexts();

    // The entries: the working copy, the list and the library it is written to.
    virtual void CopyEntryToWorkingCopy(int row) = 0;
    virtual void ClearWorkingCopy() = 0;
    virtual std::uint32_t WorkingNumber() const = 0;
    // The number of the entry in row, and the row of an entry (-1 when it is not listed).
    std::uint32_t EntryNumber(int row) const;
    int RowOf(std::uint32_t number) const;
    // The selected rows to delete, after the question when ask is set; empty when there are none or
    // the user said No.
    std::vector<int> RowsToDelete(bool ask, unsigned question) const;
    virtual bool IsNumberInUse(std::uint32_t number) const = 0;
    virtual bool HasRoomForEntry() const { return true; }
    // Adds the working copy; the row of the new entry, -1 when nothing was added.
    virtual int AddWorkingCopy() = 0;
    // Writes the working copy over the selected entry; false when nothing changed.
    virtual bool UpdateSelectedEntry(int row) = 0;
    virtual bool DeleteSelected(bool ask) = 0;
    // After Delete, Cut or Paste changed the entries.
    virtual void AfterEntriesChanged() {}
    // Puts the selected entries on the clipboard; false when the clipboard did not take them.
    virtual bool CopySelection() = 0;
    virtual std::uint32_t ClipboardType() const = 0;
    // Whether there is a library to paste into, and whether pasted holds entries of it.
    virtual bool HasEntries() const = 0;
    virtual bool HoldsEntries(const DBase& pasted) const = 0;
    // Writes the pasted entries over those of the same numbers and adds the others.
    virtual void MergePasted(DBase& pasted) = 0;

private:
    // Paste: several selected entries are replaced by the clipboard's; the first selected row is
    // selected after.
    void PasteEntries();
    void OnSelectionChanged();
    void SetDefaultButton(int id);
    QPushButton* Button(int id) const;

    CQMListCtrlUni* m_list;
    QLineEdit* m_numberEdit;
    QLineEdit* m_textEdit;
    int m_lastSingleSelection = -1;
    int m_lastSelectedCount = 0;
    bool m_loading = false;
};
