/*
 * Edits the texts of one message table, whose number is fixed when the view is made. The table and
 * its entries are looked up by number whenever a method needs them, so a table deleted elsewhere
 * shows up as null and OnUpdate closes the view. FillList settles whether texts are handled as
 * 16-bit or 8-bit, and the binding and the data exchange follow its m_unicode. Typing changes only
 * m_copy; AddWorkingCopy and UpdateSelectedEntry hand it to the table, commit its text and refill
 * the list.
 */
#include "views/CViewTextLibraryTable.h"

#include "core/DMultiLangString.h"
#include "core/StringTable.h"
#include "model/CopyModeGuard.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "uikit/CChildFrame.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/DataExchange.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr unsigned kStringTitle = 10083;
constexpr unsigned kStringDeleteQuestion = 10085;
// Has to agree with CViewTextLibrary::kLastMessageTable, the limit of the list this view is opened
// from.
constexpr std::uint32_t kLastMessageTable = 999;
constexpr std::uint32_t kLastTextNumber = 0xFFFF;

const CTextLibraryListView::Layout kLayout = {CViewTextLibraryTable::IDC_NUMBER, "Text no.:",
                                              CViewTextLibraryTable::IDC_TEXT, "Text:", "Text", false};

CLangTool* LangTool()
{
    DProject* project = GetProject();
    return project ? project->GetLangTool() : nullptr;
}

} // namespace

CViewTextLibraryTable::CViewTextLibraryTable(QWidget* parent)
    : CTextLibraryListView(kViewTextLibraryTable, kLayout, new CUniCodeEdit, parent)
{
    // A number outside 0 to 999 is not taken over; m_tableNumber then keeps its initial value.
    const int number = GetNextViewNumber();
    if (number >= 0 && std::uint32_t(number) <= kLastMessageTable)
        m_tableNumber = std::uint32_t(number);
}

CViewTextLibraryTable::~CViewTextLibraryTable() = default;

std::string CViewTextLibraryTable::GetTitleText() const
{
    const DTextLibraryTable* table = Table();
    const std::string name = table ? OemToAnsi(table->m_descr.GetText()) : std::string();
    char title[256];
    // The resource string is the format, so it must take an int and then a string, in that order.
    // A title longer than 255 characters is cut, not overrun.
    std::snprintf(title, sizeof title, LoadResString(kStringTitle).c_str(), int(m_tableNumber), name.c_str());
    return title;
}

CUniCodeEdit& CViewTextLibraryTable::Edit() const
{
    return *static_cast<CUniCodeEdit*>(TextEdit());
}

DTextLibraryTable* CViewTextLibraryTable::Table() const
{
    DTextLibrary* library = GetTextLibrary();
    const int index = library ? library->FindTableIndex(m_tableNumber) : -1;
    return index >= 0 ? library->GetTableAt(std::size_t(index)) : nullptr;
}

DTextLibraryText* CViewTextLibraryTable::Entry(std::uint32_t number) const
{
    DTextLibraryTable* table = Table();
    return table ? dynamic_cast<DTextLibraryText*>(table->GetText(number)) : nullptr;
}

bool CViewTextLibraryTable::GetBinding(int index, ControlBinding& binding)
{
    binding.SetDialog(this);
    switch (index) {
    case 0:
        binding.SetField3(m_copy.m_no);
        binding.SetVariable4(m_number);
        binding.SetControl(NumberEdit());
        return true;
    case 1:
        binding.SetField11(m_copy.m_text);
        // Must make the same choice as DoDataExchange, or the binding would refer to the variable
        // that the edit does not fill.
        if (m_unicode)
            binding.SetVariable2(m_wide);
        else
            binding.SetVariable1(m_text);
        binding.SetControl(TextEdit());
        return true;
    default:
        return false;
    }
}

void CViewTextLibraryTable::DoDataExchange(DataExchange& dx)
{
    dx.Text(NumberEdit(), m_number, 0, kLastTextNumber);
    if (m_unicode)
        DDX_UniCodeEdit(dx, Edit(), m_wide);
    else
        dx.Text(TextEdit(), m_text);
}

void CViewTextLibraryTable::FillList()
{
    DTextLibraryTable* table = Table();
    DProject* project = GetProject();
    if (!table || !project)
        return;
    LimitTexts();
    // Read anew with each refill, so the edit and the list change over together when the project's
    // language mode has changed.
    m_unicode = project->IsMultiLanguageActive();
    Edit().EnableUnicode(m_unicode);
    List().DeleteAllItems();
    if (m_unicode)
        List().SetUnicodeColumn(0);
    int row = 0;
    // NextByKey takes no argument: the table itself remembers the position, so the loop body must
    // not start another walk over it.
    for (DBase* child = table->FirstByKey(); child; child = table->NextByKey()) {
        auto* entry = dynamic_cast<DTextLibraryText*>(child);
        if (!entry)
            continue;
        row = List().InsertItem(row, OemToAnsi(entry->m_no.GetText()));
        if (m_unicode)
            List().SetItemUnicodeText(row, 1, entry->m_text.GetWideText());
        else
            List().SetItemText(row, 1, entry->m_text.GetTextAnsi());
        // The row advances only here, so a child that is no DTextLibraryText leaves no gap. Rows
        // are tied to entries by this number, not by their position in the table.
        List().SetItemData(row++, entry->GetNumber());
    }
    SelectAndLoad(0, false);
}

void CViewTextLibraryTable::CopyEntryToWorkingCopy(int row)
{
    if (DTextLibraryText* entry = Entry(EntryNumber(row))) {
        CopyModeGuard shared(LangTool());
        m_copy.CopyFrom(*entry);
    }
    // Runs after the guard has ended, and also when the row has no entry; m_copy then still holds
    // its former content.
    m_copy.m_text.MakeWorkingCopy();
}

void CViewTextLibraryTable::ClearWorkingCopy()
{
    m_copy.CopyFrom(DTextLibraryText());
    m_copy.m_text.MakeWorkingCopy();
}

bool CViewTextLibraryTable::IsNumberInUse(std::uint32_t number) const
{
    DTextLibraryTable* table = Table();
    return !table || table->GetText(number) != nullptr;
}

bool CViewTextLibraryTable::HasRoomForEntry() const
{
    DTextLibraryTable* table = Table();
    return table && table->GetCount() < table->GetMaxTextCount();
}

int CViewTextLibraryTable::AddWorkingCopy()
{
    DTextLibraryTable* table = Table();
    DProject* project = GetProject();
    // Room is checked before the confirmation, so nobody is asked about a text that the table
    // could not take.
    if (!table || !project || !HasRoomForEntry() || !ConfirmAddObject(*project, m_copy))
        return -1;
    DTextLibraryTextBase* added = nullptr;
    {
        // The block ends the guard right after AddText, so that CommitWorkingCopies runs outside
        // it.
        CopyModeGuard shared(LangTool());
        added = table->AddText(m_copy);
    }
    if (!added)
        return -1;
    // The new entry gets a text of its own, not a share of the text it was typed over.
    CommitWorkingCopies(*added, true);
    const std::uint32_t number = added->GetNumber();
    FillList();
    return RowOf(number);
}

// The row is not used: UpdateText is given the working copy alone and goes by the number in it.
// Since the whole list is refilled, row numbers held from before should not be reused.
bool CViewTextLibraryTable::UpdateSelectedEntry(int)
{
    DTextLibraryTable* table = Table();
    if (!table)
        return false;
    DTextLibraryTextBase* updated = nullptr;
    {
        CopyModeGuard shared(LangTool());
        updated = table->UpdateText(m_copy);
    }
    if (!updated)
        return false;
    CommitWorkingCopies(*updated, false);
    FillList();
    return true;
}

bool CViewTextLibraryTable::DeleteSelected(bool ask)
{
    DTextLibraryTable* table = Table();
    const std::vector<int> rows = table ? RowsToDelete(ask, kStringDeleteQuestion) : std::vector<int>();
    if (rows.empty())
        return false;
    WaitCursor wait;
    // EntryNumber reads the numbers from the list, which stays as it was during the loop; the
    // refill therefore has to come after it.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        table->RemoveText(EntryNumber(*row));
    FillList();
    // No neighbouring row is chosen after a deletion, unlike in CViewTextLibrary::DeleteSelected.
    SelectAndLoad(-1);
    MarkDocumentModified();
    return true;
}

bool CViewTextLibraryTable::CopySelection()
{
    // Only the texts are gathered; the source table's number and name are not set, and pasting
    // does not look at them.
    DTextLibraryTable copied;
    for (int row : List().GetSelectedItems(List().GetItemCount()))
        if (DTextLibraryText* entry = Entry(EntryNumber(row)))
            copied.AddText(*entry);
    return copied.GetCount() > 0 && CopyObjectToClipboardFor(copied, true);
}

bool CViewTextLibraryTable::HasEntries() const
{
    return Table() != nullptr;
}

bool CViewTextLibraryTable::HoldsEntries(const DBase& pasted) const
{
    return dynamic_cast<const DTextLibraryTable*>(&pasted) != nullptr;
}

void CViewTextLibraryTable::MergePasted(DBase& pasted)
{
    DTextLibraryTable* table = Table();
    auto& texts = static_cast<DTextLibraryTable&>(pasted);
    // Without a table the loop does not start. With a limit of 100 and 99 texts present, pasting
    // an existing 7 and new 200 and 201 updates 7, adds 200 and drops 201; later texts whose
    // numbers exist are still updated.
    for (DBase* child = texts.FirstByKey(); child && table; child = texts.NextByKey()) {
        auto* entry = dynamic_cast<DTextLibraryText*>(child);
        if (!entry)
            continue;
        // Texts beyond the terminal's limit are dropped.
        if (table->GetText(entry->GetNumber()))
            table->UpdateText(*entry);
        else if (HasRoomForEntry())
            table->AddText(*entry);
    }
}

std::uint32_t CViewTextLibraryTable::ClipboardType() const
{
    return kTypeTextLibraryTable;
}

void CViewTextLibraryTable::OnUpdate(CView* sender, int hint, DBase*)
{
    if (sender == this)
        return;
    if (hint == kHintProjectChanged || hint == kHintMultiLanguageSaved) {
        if (!Table()) {
            // The table is gone, so the working copy has nowhere to be stored: the modified mark
            // is cleared before the frame closes, and the return keeps the refill from running
            // afterwards.
            SetModified(false);
            CloseFrame();
            return;
        }
        FillList();
        if (CChildFrame* frame = GetParentFrame(*this))
            frame->OnUpdateFrameTitle();
    } else if (hint == kHintUnicodeFontChanged) {
        Edit().UpdateFont();
        List().CreateUnicodeFont();
    }
}
