/*
 * Shows a list of messages, each tied to the project object it is about, and opens that object on
 * request. AddEntry gives each row a key as its item data, and m_entries maps the key to the
 * object and its type. The object pointers are not owned and may outlive their objects, so OnEdit
 * checks them with IsValid before use, and OnUpdate removes rows when a hint tells that objects
 * changed or went. Rows and entries must go together, through DeleteRow or ClearEntries.
 */
#include "views/CViewTest.h"

#include "dialogs/items/EditProjectObject.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/LiveProjectObjects.h"
#include "uikit/DialogBuilder.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

namespace {

constexpr const char* kObjectNotFound = "Object not found";

// The hints after which any row's object may have gone.
bool MayHaveRemovedObjects(int hint)
{
    switch (hint) {
    case kHintBlockCreated:
    case kHintBlockChanged:
    case kHintProjectChanged:
    case kHintModelChanging:
    case kHintModelChanged:
    case kHintDriverChanged: return true;
    default: return false;
    }
}

} // namespace

CViewTest::CViewTest(QWidget* parent) : CFormViewGeneral(kViewProjectTest, parent)
{
    m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_LIST);
    m_list->setGeometry(8, 8, 700, 244);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The one column spans the list, however wide the window is made.
    m_list->SetColumnsShareWidth(0);
    m_edit = DialogBuilder::MakeButton(*this, IDC_EDIT, "Edit...");
    m_edit->setGeometry(718, 8, 90, 24);
    m_edit->setDefault(true);
    m_exit = DialogBuilder::MakeButton(*this, IDC_EXIT, "E&xit");
    m_exit->setGeometry(718, 228, 90, 24);
    connect(m_edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(m_exit, &QPushButton::clicked, this, [this] { CloseFrame(); });
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { UpdateEditButton(); });
    connect(m_list, &CQMListCtrl::rowDoubleClicked, this, [this](int) { OnEdit(); });
    resize(816, 260);
    UpdateEditButton();
}

std::string CViewTest::GetTitleText() const
{
    return "Test result";
}

void CViewTest::SetupResizeControls()
{
    // The one column is made here, as wide as the list less room for its scroll bar.
    if (m_column < 0)
        m_column = m_list->InsertColumn(0, "Error message", m_list->width() - 20);
    ResizeManager().AddControl(IDC_EXIT, 1, 0, 1, 0);
    ResizeManager().AddControl(IDC_EDIT, 1, 0, 0, 0);
    ResizeManager().AddControl(IDC_LIST, 0, 1, 0, 1);
}

void CViewTest::showEvent(QShowEvent* event)
{
    CFormViewGeneral::showEvent(event);
    UpdateEditButton();
}

void CViewTest::AddEntry(const std::u16string& text, DBase* object)
{
    if (m_column < 0)
        m_column = m_list->InsertColumn(0, "Error message", m_list->width() - 20);
    const int row = m_list->InsertWideItem(m_list->GetItemCount(), text);
    // A key is not used again and stays with its row, whereas row numbers shift whenever a row
    // above is deleted.
    const std::uint32_t key = m_nextKey++;
    // The type is recorded now, while the object exists; later the pointer may no longer be read.
    m_entries[key] = {object, object ? object->GetType() : 0};
    m_list->SetItemData(row, key);
}

void CViewTest::ClearEntries()
{
    m_list->DeleteAllItems();
    m_entries.clear();
    UpdateEditButton();
}

const CViewTest::Entry* CViewTest::EntryOf(int row) const
{
    const auto found = m_entries.find(m_list->GetItemData(row));
    return found == m_entries.end() ? nullptr : &found->second;
}

// Hands over the pointer with the recorded type and does not read the object itself, which may be
// gone.
bool CViewTest::IsValid(const Entry& entry) const
{
    const DProject* project = GetProject();
    return project && IsLiveProjectObject(*project, entry.object, entry.type);
}

void CViewTest::DeleteRow(int row)
{
    // The entry goes first, because its key is read from the row that the next line deletes.
    m_entries.erase(m_list->GetItemData(row));
    m_list->DeleteItem(row);
}

void CViewTest::UpdateEditButton()
{
    const Entry* entry = m_list->GetSelectedCount() == 1 ? EntryOf(m_list->GetFirstSelected()) : nullptr;
    m_edit->setEnabled(entry && entry->object);
}

void CViewTest::OnEdit()
{
    if (m_list->GetSelectedCount() == 1) {
        const int row = m_list->GetFirstSelected();
        const Entry* entry = EntryOf(row);
        if (entry && entry->object) {
            if (!IsValid(*entry)) {
                // This also destroys the entry, so the pointer to it must not be used from here
                // on.
                DeleteRow(row);
                ShowMessage(kObjectNotFound, {}, MessageIcon::Exclamation);
            } else {
                EditProjectObject(entry->object, true);
            }
        }
    }
    UpdateEditButton();
}

void CViewTest::OnUpdate(CView*, int hint, DBase* object)
{
    if (MayHaveRemovedObjects(hint)) {
        // From the last row to the first, so that deleting a row does not shift the ones still to
        // be checked.
        for (int row = m_list->GetItemCount() - 1; row >= 0; --row)
            if (const Entry* entry = EntryOf(row); entry && entry->object && !IsValid(*entry))
                DeleteRow(row);
    } else if ((hint == kHintObjectRemoving || hint == kHintFunctionKeyRemoved) && object) {
        // The hint names its object, so comparing pointers is enough and the project is not
        // searched.
        for (int row = m_list->GetItemCount() - 1; row >= 0; --row)
            if (const Entry* entry = EntryOf(row); entry && entry->object == object)
                DeleteRow(row);
    }
    UpdateEditButton();
}

void CViewTest::OnEditCopy()
{
    WaitCursor wait;
    // The rows' texts as they show them, every letter kept.
    std::u16string text;
    // The item count as limit lets every selected row through. Each line ends with a line break,
    // the last one too.
    for (int row : m_list->GetSelectedItems(m_list->GetItemCount()))
        text += m_list->GetItemWideText(row, 0) + u"\r\n";
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
}

bool CViewTest::IsEditCopyEnabled() const
{
    return m_list->GetSelectedCount() > 0;
}

void RegisterTestView()
{
    RegisterViewClass(kViewProjectTest, [] { return new CViewTest; });
}
