#pragma once

#include "uikit/BindingSource.h"
#include "uikit/CFormViewGeneral.h"

#include <cstdint>
#include <vector>

class CQMListCtrlUni;
class DDataField;
class QPushButton;
class QRect;

// A form view that edits one project item in a working copy above a list of all items of its kind.
// It owns the list and the Update/Append/Insert/Delete/Exit column: a change of selection asks the
// discard question first, the Delete key and Edit > Delete remove the selection, and Cut, Copy and
// Paste move items through the project clipboard while the list has the focus (text otherwise).
class CItemListForm : public CFormViewGeneral
{
public:
    enum : int {
        IDC_EXIT = 2,
        IDC_INSERT = 220,
        IDC_UPDATE = 221,
        IDC_DELETE = 223,
        IDC_APPEND = 303,
    };

    CQMListCtrl* GetListCtrl() const override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    void OnEditCut() override;
    void OnEditCopy() override;
    void OnEditPaste() override;
    bool IsEditCutEnabled() const override;
    bool IsEditCopyEnabled() const override;
    bool IsEditPasteEnabled() const override;

    virtual void OnUpdateItem() = 0;
    virtual void OnAppend() = 0;
    virtual void OnInsert() = 0;
    virtual void OnDelete() = 0;

protected:
    // String ids of the captions of Update, Append, Insert, Delete and Exit.
    struct ButtonCaptions
    {
        unsigned update;
        unsigned append;
        unsigned insert;
        unsigned remove;
        unsigned exit;
    };

    CItemListForm(int viewKind, QWidget* parent);

    // Makes the list and the button column to its right, and wires both.
    void MakeListAndButtons(int listId, const QRect& listArea, int buttonLeft, const ButtonCaptions& captions);
    // The buttons keep to the right edge; the list grows with the view.
    void AddListResizeControls(int listId);

    std::vector<int> SelectedRows() const;
    bool ListHasFocus() const;
    // The bindings' own checks; on a failure the focus goes to the failing control.
    bool BindingsValid();
    // The working copy's own checks; on a failure the focus goes to the control of the failing field.
    template <class Item>
    bool WorkingCopyValid(Item& working)
    {
        DDataField* failing = nullptr;
        if (working.Verify(failing))
            return true;
        FocusBoundControl(*this, failing);
        return false;
    }

    // The project clipboard's type of the item container.
    virtual std::uint32_t ClipboardType() const = 0;
    // Puts copies of the selected items on the clipboard; false when nothing reached it.
    virtual bool CopySelection() = 0;
    // Removes the selection once Cut has copied it.
    virtual void RemoveCutSelection() = 0;
    // Inserts the clipboard's items at the selection.
    virtual void PasteItems() = 0;

    CQMListCtrlUni* m_list = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_append = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_delete = nullptr;
};
