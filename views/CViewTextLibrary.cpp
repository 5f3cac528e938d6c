/*
 * Lists the project's message tables, one row per table, and turns adding, renaming, deleting and
 * pasting into changes of the project's text library. FillList inserts the tables in library
 * order, so a row number is also the table's index, and the list has to be refilled once tables
 * are added or removed. Typed values pass through m_copy, which CopyEntryToWorkingCopy fills from
 * a row and which AddWorkingCopy or UpdateSelectedEntry write to the library. A rename is
 * announced to the other views with kHintMultiLanguageSaved.
 */
#include "views/CViewTextLibrary.h"

#include "core/StringTable.h"
#include "model/DTextLibrary.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/CZAVEdit.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"
#include "views/CViewTextLibraryTable.h"

#include <QPushButton>

#include <algorithm>

namespace {

constexpr unsigned kStringTitle = 10082;
constexpr unsigned kStringDeleteQuestion = 10084;

const CTextLibraryListView::Layout kLayout = {CViewTextLibrary::IDC_NUMBER, "Library:", CViewTextLibrary::IDC_NAME,
                                              "Name:", "Name", true};

} // namespace

CViewTextLibrary::CViewTextLibrary(QWidget* parent)
    : CTextLibraryListView(kViewTextLibrary, kLayout, new CZAVEditOem, parent)
{
    connect(&List(), &CQMListCtrl::rowDoubleClicked, this, [this] { OnEditTable(); });
    connect(Control<QPushButton>(*this, IDC_EDIT), &QPushButton::clicked, this, [this] { OnEditTable(); });
}

CViewTextLibrary::~CViewTextLibrary() = default;

std::string CViewTextLibrary::GetTitleText() const
{
    return LoadResString(kStringTitle);
}

DTextLibrary* CViewTextLibrary::Library()
{
    return GetTextLibrary();
}

bool CViewTextLibrary::GetBinding(int index, ControlBinding& binding)
{
    binding.SetDialog(this);
    switch (index) {
    case 0:
        binding.SetField3(m_copy.m_no);
        binding.SetVariable4(m_number);
        binding.SetControl(NumberEdit());
        return true;
    case 1:
        binding.SetField6(m_copy.m_descr);
        binding.SetVariable1(m_name);
        binding.SetControl(TextEdit());
        return true;
    default:
        return false;
    }
}

void CViewTextLibrary::DoDataExchange(DataExchange& dx)
{
    // The language tables above 999 are not message tables: their numbers are refused here.
    dx.Text(NumberEdit(), m_number, 0, kLastMessageTable);
    dx.Text(TextEdit(), m_name);
}

void CViewTextLibrary::FillList()
{
    DTextLibrary* library = Library();
    if (!library)
        return;
    LimitTexts();
    List().DeleteAllItems();
    for (std::size_t i = 0; DTextLibraryTable* table = library->GetTableAt(i); ++i) {
        // Stopping here instead of skipping counts on the library keeping its tables in ascending
        // order: with tables 3, 12 and 1005 the list gets rows 0 and 1, which still equal the
        // library indexes.
        if (table->GetNumber() > kLastMessageTable)
            break;
        const int row = List().InsertItem(int(i), OemToAnsi(table->m_no.GetText()));
        List().SetItemText(row, 1, OemToAnsi(table->m_descr.GetText()));
        List().SetItemData(row, table->GetNumber());
    }
    SelectAndLoad(0, false);
}

void CViewTextLibrary::CopyEntryToWorkingCopy(int row)
{
    DTextLibrary* library = Library();
    if (DTextLibraryTable* table = library ? library->GetTableAt(std::size_t(row)) : nullptr)
        m_copy.CopyFrom(*table);
}

void CViewTextLibrary::ClearWorkingCopy()
{
    m_copy.CopyFrom(DTextLibraryTable());
}

// Without a library each number counts as taken, so none looks free for a new table.
bool CViewTextLibrary::IsNumberInUse(std::uint32_t number) const
{
    DTextLibrary* library = Library();
    return !library || library->FindTableIndex(number) != -1;
}

// Answers the new table's row, or -1 when nothing was added. The row is looked up after the
// refill, since the library decides where the table goes.
int CViewTextLibrary::AddWorkingCopy()
{
    DTextLibrary* library = Library();
    DProject* project = GetProject();
    // A new table starts empty, whatever the table it was typed over held.
    DTextLibraryTable fresh;
    fresh.SetNumber(m_copy.GetNumber());
    fresh.m_descr.SetText(m_copy.m_descr.GetText());
    if (!library || !project || !ConfirmAddObject(*project, fresh) || !library->AddTable(fresh))
        return -1;
    FillList();
    return RowOf(fresh.GetNumber());
}

bool CViewTextLibrary::UpdateSelectedEntry(int row)
{
    DTextLibrary* library = Library();
    DTextLibraryTable* table = library ? library->GetTableAt(std::size_t(row)) : nullptr;
    if (!table)
        return false;
    // Only the name: the table's texts may have been edited in its own view since the working
    // copy was taken.
    table->m_descr.SetText(m_copy.m_descr.GetText());
    // The name is set directly in the table, past the library, so the modified mark and the
    // library's size are brought up to date here.
    table->SetModified(true);
    library->RecalcSize();
    List().SetItemText(row, 1, OemToAnsi(table->m_descr.GetText()));
    // An open CViewTextLibraryTable has the name in its title and renews it on this hint.
    UpdateActiveDocumentViews(this, kHintMultiLanguageSaved);
    return true;
}

bool CViewTextLibrary::DeleteSelected(bool ask)
{
    DTextLibrary* library = Library();
    const std::vector<int> rows = library ? RowsToDelete(ask, kStringDeleteQuestion) : std::vector<int>();
    if (rows.empty())
        return false;
    WaitCursor wait;
    // Removing from the back keeps the remaining row numbers valid as indexes: for rows 1 and 3,
    // removing 1 first would move the table of row 3 to index 2. This needs the rows in ascending
    // order.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        library->RemoveTableAt(std::size_t(*row));
    FillList();
    // Goes to the row that took the place of the first deleted one, or to the last row: of five
    // tables with rows 3 and 4 deleted, three are left and min(3, 2) gives 2. An emptied list
    // gives -1.
    SelectAndLoad(std::min(rows.front(), List().GetItemCount() - 1));
    MarkDocumentModified();
    return true;
}

void CViewTextLibrary::AfterEntriesChanged()
{
    UpdateActiveDocumentViews(this, kHintMultiLanguageSaved);
}

bool CViewTextLibrary::CopySelection()
{
    DTextLibrary* library = Library();
    if (!library)
        return false;
    DTextLibrary copied;
    for (int row : List().GetSelectedItems(List().GetItemCount()))
        if (DTextLibraryTable* table = library->GetTableAt(std::size_t(row)))
            copied.AddTable(*table);
    return copied.GetCount() > 0 && CopyObjectToClipboardFor(copied, true);
}

bool CViewTextLibrary::HasEntries() const
{
    return Library() != nullptr;
}

// MergePasted casts without a test of its own, so only an object accepted here may reach it.
bool CViewTextLibrary::HoldsEntries(const DBase& pasted) const
{
    return dynamic_cast<const DTextLibrary*>(&pasted) != nullptr;
}

// Needs a library, which HasEntries confirms, because the pointer is dereferenced at once. A
// pasted table replaces the whole table of the same number; one with a new number is added.
void CViewTextLibrary::MergePasted(DBase& pasted)
{
    DTextLibrary& library = *Library();
    auto& tables = static_cast<DTextLibrary&>(pasted);
    for (std::size_t i = 0; DTextLibraryTable* table = tables.GetTableAt(i); ++i) {
        // Skips rather than stops, so the pasted tables may come in any order.
        if (table->GetNumber() > kLastMessageTable)
            continue;
        const int index = library.FindTableIndex(table->GetNumber());
        if (index >= 0)
            library.ReplaceTableAt(std::size_t(index), *table);
        else
            library.AddTable(*table);
    }
}

std::uint32_t CViewTextLibrary::ClipboardType() const
{
    return kTypeTextLibrary;
}

void CViewTextLibrary::OnEditTable()
{
    // The view opened shows a single table, so with no row or several rows selected nothing
    // happens.
    if (List().GetSelectedCount() == 1)
        OpenOrActivateView(kViewTextLibraryTable, int(EntryNumber(List().GetSingleSelection())));
}

void CViewTextLibrary::OnUpdate(CView* sender, int hint, DBase*)
{
    if (sender == this)
        return;
    if (hint == kHintProjectChanged)
        FillList();
    else if (hint == kHintUnicodeFontChanged)
        static_cast<CZAVEditOem*>(TextEdit())->UpdateFont();
}

void RegisterTextLibraryViews()
{
    RegisterViewClass(kViewTextLibrary, [] { return new CViewTextLibrary; });
    RegisterViewClass(kViewTextLibraryTable, [] { return new CViewTextLibraryTable; });
}
