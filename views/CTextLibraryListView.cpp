/*
 * Drives the cycle between a list of numbered entries, one working copy and the two edits that
 * show it. A selection change loads the working copy and fills the edits; the commands apply the
 * edits to the working copy, have the derived class write it to its library, then select a row and
 * load again. The derived class supplies the access to the entries through the virtual functions,
 * while this class keeps the order of the steps. Each list row carries its entry's number as item
 * data, which ties the list to the library.
 */
#include "views/CTextLibraryListView.h"

#include "core/StringTable.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/WaitCursor.h"
#include "views/ListViewSupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct ButtonSpec
{
    int id;
    const char* caption;
};
// The buttons appear in the column in this order, and SetupResizeControls walks the same table.
constexpr ButtonSpec kButtons[] = {
    {CTextLibraryListView::IDC_UPDATE, "&Update"}, {CTextLibraryListView::IDC_ADD, "&Add"},
    {CTextLibraryListView::IDC_EDIT, "&Edit..."},  {CTextLibraryListView::IDC_DELETE, "&Delete"},
    {CTextLibraryListView::IDC_EXIT, "Exit"},
};

} // namespace

// The caller creates the text edit, so a derived view can pass its own kind of QLineEdit. It must
// not be null; setParent hands its ownership to this view.
CTextLibraryListView::CTextLibraryListView(int viewKind, const Layout& layout, QLineEdit* textEdit,
                                           QWidget* parent)
    : CFormViewGeneral(viewKind, parent), m_textEdit(textEdit)
{
    m_numberEdit = DialogBuilder::Make<QLineEdit>(*this, layout.numberId);
    m_textEdit->setParent(this);
    SetControlId(m_textEdit, layout.textId);
    auto* edits = new QGridLayout;
    const std::pair<const char*, QLineEdit*> rows[] = {{layout.numberLabel, m_numberEdit},
                                                       {layout.textLabel, m_textEdit}};
    int row = 0;
    for (auto [label, edit] : rows) {
        auto* caption = new QLabel(QString::fromLatin1(label), this);
        caption->setBuddy(edit);
        edits->addWidget(caption, row, 0);
        edits->addWidget(edit, row++, 1);
    }
    m_list = DialogBuilder::Make<CQMListCtrlUni>(*this, IDC_LIST);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->InsertColumn(0, LoadResString(574), 30);
    m_list->InsertColumn(1, layout.textHeading, 100);

    auto* buttons = new QVBoxLayout;
    for (const ButtonSpec& spec : kButtons) {
        if (spec.id == IDC_EDIT && !layout.editButton)
            continue;
        buttons->addWidget(DialogBuilder::MakeButton(*this, spec.id, spec.caption));
    }
    buttons->addStretch();
    connect(Button(IDC_UPDATE), &QPushButton::clicked, this, [this] { OnUpdateEntry(); });
    connect(Button(IDC_ADD), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(Button(IDC_DELETE), &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(Button(IDC_EXIT), &QPushButton::clicked, this, [this] { CloseIfApplied(); });
    Button(IDC_UPDATE)->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addLayout(edits);
    left->addWidget(m_list, 1);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons);

    connect(m_numberEdit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    // The slot answers through the pointer, so the connection has to be a direct one. If none or
    // several entries were selected before, the change goes ahead even after a No, and the edits
    // are dropped by the load that follows.
    connect(m_list, &CQMListCtrl::selectionChanging, this, [this](bool* refuse) {
        // No to the discard question keeps a single previous selection and its edits.
        if (IsModified() && !ConfirmDiscard())
            *refuse = m_lastSelectedCount == 1;
    });
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { OnSelectionChanged(); });
    connect(m_list, &CQMListCtrl::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Delete)
            OnDelete();
    });
    resize(420, 360);
}

CQMListCtrl* CTextLibraryListView::GetListCtrl() const
{
    return m_list;
}

QPushButton* CTextLibraryListView::Button(int id) const
{
    return Control<QPushButton>(*this, id);
}

void CTextLibraryListView::OnInitialUpdate()
{
    CFormViewGeneral::OnInitialUpdate();
    m_numberEdit->setFocus();
}

void CTextLibraryListView::SetupResizeControls()
{
    ResizeManager().AddControl(IDC_LIST, 0, 1, 0, 1);
    for (const ButtonSpec& spec : kButtons)
        ResizeManager().AddControl(spec.id, 1, 0, 1, 0);
}

bool CTextLibraryListView::CloseIfApplied()
{
    CloseFrame();
    return true;
}

// Scans into a signed 64-bit value so that out-of-range input is seen instead of wrapping: -1 and
// 4294967296 are refused, 4294967295 is accepted. Blanks around the number are ignored, an empty
// edit fails, and number is left untouched on failure.
bool CTextLibraryListView::ScanNumber(std::uint32_t& number) const
{
    const QString text = m_numberEdit->text().trimmed();
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    if (!ok || value < 0 || value > 0xFFFFFFFFLL)
        return false;
    number = std::uint32_t(value);
    return true;
}

void CTextLibraryListView::OnSelectionChanged()
{
    // A selection notice that arrives during a load is dropped, so that a load started here does
    // not begin again inside itself.
    if (m_loading)
        return;
    m_loading = true;
    LoadSelection();
    m_loading = false;
}

void CTextLibraryListView::LoadSelection()
{
    const int count = m_list->GetSelectedCount();
    if (count == 1) {
        m_lastSingleSelection = m_list->GetSingleSelection();
        CopyEntryToWorkingCopy(m_lastSingleSelection);
    } else {
        ClearWorkingCopy();
    }
    LoadAll();
    UpdateData(false);
    // Must follow the filling of the edits, so that the loaded text does not count as a user's
    // change and raise the discard question.
    SetModified(false);
    // Kept for the next selection change, which can only be refused if exactly one entry was
    // selected before it.
    m_lastSelectedCount = count;
    UpdateButtons();
}

void CTextLibraryListView::UpdateButtons()
{
    const int selected = m_list->GetSelectedCount();
    std::uint32_t number = 0;
    const bool scanned = ScanNumber(number);
    // Add needs a free number and Update the selected entry's own. With entry 5 selected, typing 5
    // offers Update, typing an unused 6 offers Add if there is room, and typing the number of
    // another entry offers neither.
    const bool add = scanned && !IsNumberInUse(number) && HasRoomForEntry();
    const bool update = selected == 1 && scanned && number == EntryNumber(m_list->GetSingleSelection());
    Button(IDC_ADD)->setEnabled(add);
    Button(IDC_UPDATE)->setEnabled(update);
    // A layout without editButton never created this button, hence the test.
    if (QPushButton* edit = Button(IDC_EDIT))
        edit->setEnabled(selected == 1);
    // With several entries selected the working copy is empty and stands for none of them, so the
    // edits are locked.
    m_numberEdit->setEnabled(selected < 2);
    m_textEdit->setEnabled(selected < 2);
    // When neither applies, the default button stays as it was.
    if (add)
        SetDefaultButton(IDC_ADD);
    else if (update)
        SetDefaultButton(IDC_UPDATE);
}

void CTextLibraryListView::SetDefaultButton(int id)
{
    for (int other : {IDC_ADD, IDC_UPDATE})
        Button(other)->setDefault(other == id);
}

bool CTextLibraryListView::Validate()
{
    ControlBinding failing;
    // All bindings are checked before StoreAll, so invalid input leaves the working copy as it was
    // and puts the focus on the control to correct.
    if (!AreBindingsValid(failing)) {
        if (failing.GetControl())
            failing.GetControl()->setFocus();
        return false;
    }
    StoreAll();
    return true;
}

void CTextLibraryListView::SelectAndLoad(int row, bool focusNumber)
{
    m_list->SelectItem(row);
    SetModified(false);
    // Called directly, so that the edits are refilled whether or not SelectItem raises a selection
    // signal.
    LoadSelection();
    if (!focusNumber)
        return;
    m_numberEdit->setFocus();
    m_numberEdit->selectAll();
}

void CTextLibraryListView::MarkDocumentModified()
{
    Host().SetActiveDocumentModified(true);
}

void CTextLibraryListView::RefreshBlockTexts()
{
    if (DProject* project = GetProject(); project && project->RefreshAllBlockTexts())
        UpdateActiveDocumentViews(this, kHintProjectChanged);
}

void CTextLibraryListView::OnAdd()
{
    // The number is tested in the working copy, so ApplyChanges has to come first. If it fails,
    // the number is taken or nothing gets added, the selection and the document's modified state
    // are not touched here.
    if (ApplyChanges() && !IsNumberInUse(WorkingNumber())) {
        const int row = AddWorkingCopy();
        if (row >= 0) {
            SelectAndLoad(row);
            MarkDocumentModified();
            RefreshBlockTexts();
        }
    }
    // Loading the new entry makes Update the default, because the number shown is then the
    // selected entry's own. This puts the default back on Add.
    SetDefaultButton(IDC_ADD);
}

void CTextLibraryListView::OnUpdateEntry()
{
    const int row = m_list->GetSingleSelection();
    // The row is taken before the changes are applied and serves for the write and for the step
    // onward: of three entries, updating row 0 selects row 1, and updating row 2 selects none.
    if (row >= 0 && ApplyChanges() && UpdateSelectedEntry(row)) {
        // The next entry comes up for editing, none after the last one.
        SelectAndLoad(row + 1 < m_list->GetItemCount() ? row + 1 : -1);
        MarkDocumentModified();
        RefreshBlockTexts();
    }
    SetDefaultButton(IDC_UPDATE);
}

void CTextLibraryListView::OnDelete()
{
    if (!DeleteSelected(true))
        return;
    AfterEntriesChanged();
    SetDefaultButton(IDC_UPDATE);
    RefreshBlockTexts();
}

bool CTextLibraryListView::OnCommand(int id)
{
    // Only with the focus in the list does Clear mean whole entries; otherwise the base class
    // handles it, as it does for the other edit commands below.
    if (id == ID_EDIT_CLEAR && m_list->hasFocus()) {
        OnDelete();
        return true;
    }
    return CFormViewGeneral::OnCommand(id);
}

bool CTextLibraryListView::OnUpdateCommand(CCmdUI& ui)
{
    if (ui.GetId() == ID_EDIT_CLEAR && m_list->hasFocus()) {
        ui.Enable(m_list->GetSelectedCount() > 0);
        return true;
    }
    return CFormViewGeneral::OnUpdateCommand(ui);
}

void CTextLibraryListView::OnEditCut()
{
    if (!m_list->hasFocus())
        return CFormViewGeneral::OnEditCut();
    // Only what reached the clipboard is deleted.
    if (CopySelection() && DeleteSelected(false)) {
        AfterEntriesChanged();
        RefreshBlockTexts();
    }
}

void CTextLibraryListView::OnEditCopy()
{
    if (!m_list->hasFocus())
        return CFormViewGeneral::OnEditCopy();
    CopySelection();
}

void CTextLibraryListView::OnEditPaste()
{
    if (!m_list->hasFocus())
        return CFormViewGeneral::OnEditPaste();
    if (ClipboardHasObject(ClipboardType()))
        PasteEntries();
}

std::uint32_t CTextLibraryListView::EntryNumber(int row) const
{
    return m_list->GetItemData(row);
}

std::vector<int> CTextLibraryListView::RowsToDelete(bool ask, unsigned question) const
{
    // The item count as limit is the most that can be selected, so no selected row is cut off.
    std::vector<int> rows = m_list->GetSelectedItems(m_list->GetItemCount());
    if (!rows.empty() && ask && !AskDelete(question))
        rows.clear();
    return rows;
}

int CTextLibraryListView::RowOf(std::uint32_t number) const
{
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        if (m_list->GetItemData(row) == number)
            return row;
    return -1;
}

void CTextLibraryListView::PasteEntries()
{
    DProject* project = GetProject();
    if (!HasEntries() || !project)
        return;
    WaitCursor wait;
    std::unique_ptr<DBase> pasted = PasteObjectFromClipboard(ClipboardType());
    // Everything that can fail or be declined is settled before the first entry is deleted, so an
    // abandoned paste leaves the list as it was.
    if (!pasted || !HoldsEntries(*pasted) || !ConfirmAddObject(*project, *pasted))
        return;
    // Read before deleting, which takes the selected rows away; no selection (-1) becomes row 0.
    const int first = std::max(m_list->GetFirstSelected(), 0);
    // A single selected entry is not replaced; it only decides the row selected afterwards.
    if (m_list->GetSelectedCount() > 1)
        DeleteSelected(false);
    MergePasted(*pasted);
    FillList();
    // The list may have become shorter. If rows 8 and 9 of ten are deleted and the pasted entry
    // overwrites an existing number, eight entries remain and row 7 is selected instead of 8. An
    // empty list gives -1, which selects nothing.
    SelectAndLoad(std::min(first, m_list->GetItemCount() - 1));
    RefreshBlockTexts();
    AfterEntriesChanged();
    MarkDocumentModified();
}

bool CTextLibraryListView::IsEditCutEnabled() const
{
    // With the focus in the list the answer concerns entries, otherwise the base class decides.
    // The focus test must match the one in OnEditCut, or the command would be offered for one
    // target and act on another.
    return m_list->hasFocus() ? m_list->GetSelectedCount() > 0 : CFormViewGeneral::IsEditCutEnabled();
}

bool CTextLibraryListView::IsEditCopyEnabled() const
{
    return m_list->hasFocus() ? m_list->GetSelectedCount() > 0 : CFormViewGeneral::IsEditCopyEnabled();
}

bool CTextLibraryListView::IsEditPasteEnabled() const
{
    return m_list->hasFocus() ? ClipboardHasObject(ClipboardType()) : CFormViewGeneral::IsEditPasteEnabled();
}
