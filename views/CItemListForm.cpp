/*
 * Gives item views a shared list, a button column and clipboard commands, and leaves the work on
 * the items to virtual methods of the derived view. Buttons, keys and menu commands all end in
 * those methods. MakeListAndButtons has to run first, because the commands and their enabling use
 * the list without a null test.
 */
#include "views/CItemListForm.h"

#include "core/StringTable.h"
#include "platform/UserInteraction.h"
#include "uikit/BindingSource.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/UIRubberBandDlgMgr.h"

#include <QPushButton>
#include <QRect>

namespace {

enum : unsigned {
    kStringCutNotCopied = 27627,
    kStringCutCaption = 27016,
};

}  // namespace

CItemListForm::CItemListForm(int viewKind, QWidget* parent)
    : CFormViewGeneral(viewKind, parent)
{
}

void CItemListForm::MakeListAndButtons(int listId, const QRect& listArea, int buttonLeft, const ButtonCaptions& captions)
{
    m_list = DialogBuilder::Make<CQMListCtrlUni>(*this, listId);
    m_list->setGeometry(listArea);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    struct ButtonSpec
    {
        QPushButton** button;
        int id;
        unsigned captionId;
        void (CItemListForm::*handler)();
    };
    QPushButton* exit = nullptr;
    // One row makes and wires one button, at tops 8, 38, 68, 98 and 128. The pointers to the pure
    // virtual methods still reach the derived view's versions when called. Exit is kept in a local
    // variable, as no later code here needs it.
    const ButtonSpec buttons[] = {
        {&m_update, IDC_UPDATE, captions.update, &CItemListForm::OnUpdateItem},
        {&m_append, IDC_APPEND, captions.append, &CItemListForm::OnAppend},
        {&m_insert, IDC_INSERT, captions.insert, &CItemListForm::OnInsert},
        {&m_delete, IDC_DELETE, captions.remove, &CItemListForm::OnDelete},
        {&exit, IDC_EXIT, captions.exit, &CItemListForm::CloseFrame},
    };
    int top = 8;
    for (const ButtonSpec& spec : buttons) {
        *spec.button = DialogBuilder::MakeButton(*this, spec.id, LoadResString(spec.captionId));
        (*spec.button)->setGeometry(buttonLeft, top, 90, 24);
        top += 30;
        // The handler is captured by value because the table is gone when the button is clicked.
        connect(*spec.button, &QPushButton::clicked, this, [this, handler = spec.handler] { (this->*handler)(); });
    }
    // The answer goes back through the pointer, so it must be written before the signal returns: a
    // declined discard question refuses the new selection.
    connect(m_list, &CQMListCtrl::selectionChanging, this, [this](bool* refuse) { *refuse = !ConfirmDiscard(); });
    connect(m_list, &CQMListCtrl::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Delete)
            OnDelete();
    });
}

void CItemListForm::AddListResizeControls(int listId)
{
    for (int id : {IDC_UPDATE, IDC_INSERT, IDC_DELETE, IDC_APPEND, IDC_EXIT})
        ResizeManager().AddControl(id, 1, 0, 0, 0);
    ResizeManager().AddControl(listId, 0, 1, 0, 1);
}

CQMListCtrl* CItemListForm::GetListCtrl() const
{
    return m_list;
}

std::vector<int> CItemListForm::SelectedRows() const
{
    return m_list->GetSelectedItems(m_list->GetItemCount());
}

bool CItemListForm::ListHasFocus() const
{
    // Compares with the form's own focus child, which Qt remembers while a menu or another window
    // has the keyboard, so the menu commands still find the right target.
    return focusWidget() == m_list;
}

bool CItemListForm::BindingsValid()
{
    ControlBinding failing;
    if (AreBindingsValid(failing))
        return true;
    // A failing check may name no control; the result is false all the same.
    if (failing.GetControl())
        failing.GetControl()->setFocus();
    return false;
}

void CItemListForm::OnEditCopy()
{
    if (!ListHasFocus())
        return CFormViewGeneral::OnEditCopy();
    if (m_list->GetSelectedCount() > 0)
        CopySelection();
}

void CItemListForm::OnEditCut()
{
    if (!ListHasFocus())
        return CFormViewGeneral::OnEditCut();
    if (m_list->GetSelectedCount() == 0)
        return;
    // Only what reached the clipboard may go from the project.
    if (!CopySelection()) {
        ShowMessage(LoadResString(kStringCutNotCopied), LoadResString(kStringCutCaption), MessageIcon::Exclamation);
        return;
    }
    // The derived view removes the rows that CopySelection just copied, so the selection must not
    // change between the two calls.
    RemoveCutSelection();
}

void CItemListForm::OnEditPaste()
{
    if (!ListHasFocus())
        return CFormViewGeneral::OnEditPaste();
    PasteItems();
}

bool CItemListForm::IsEditCutEnabled() const
{
    return ListHasFocus() ? m_list->GetSelectedCount() > 0 : CFormViewGeneral::IsEditCutEnabled();
}

bool CItemListForm::IsEditCopyEnabled() const
{
    return ListHasFocus() ? m_list->GetSelectedCount() > 0 : CFormViewGeneral::IsEditCopyEnabled();
}

bool CItemListForm::IsEditPasteEnabled() const
{
    // With the focus in the list, text on the clipboard does not enable Paste; an item container
    // of this view's type must be there.
    return ListHasFocus() ? ClipboardHasObject(ClipboardType()) : CFormViewGeneral::IsEditPasteEnabled();
}

bool CItemListForm::OnCommand(int id)
{
    if (id == ID_EDIT_CLEAR) {
        OnDelete();
        return true;
    }
    return CFormViewGeneral::OnCommand(id);
}

bool CItemListForm::OnUpdateCommand(CCmdUI& ui)
{
    if (ui.GetId() == ID_EDIT_CLEAR) {
        ui.Enable(m_list->GetSelectedCount() > 0);
        return true;
    }
    return CFormViewGeneral::OnUpdateCommand(ui);
}
