/*
 * Keeps a library of numbered text tables and handles their lookup, replacement, comparison,
 * printing and transfer to and from the terminal. Built-in language tables sit among the children
 * but stay out of the library's size, so adding, replacing or removing a table here corrects the
 * total around the base container's own bookkeeping. Reading runs frame by frame: the frame with
 * sequence number 0 finds or creates a table and remembers its number, and later frames go to the
 * table of that number. Comparison passes over the built-in tables too.
 */
#include "model/DTextLibrary.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/VerifyList.h"
#include "model/DTextLibraryText.h"
#include "transfer/TransferMessage.h"

#include <map>

namespace {

constexpr unsigned kIdsMessageLibraryHeading = 15272;
constexpr std::int32_t kListingTabStops[] = {9, 10};

// The tables that the terminal holds, by number.
std::map<std::uint32_t, const DTextLibraryTable*> TerminalTables(const DTextLibrary& library)
{
    // Sorted by number, so the order of the children plays no part in a comparison. The pointers
    // are borrowed from the library and last only as long as its tables do; of two tables with one
    // number, emplace keeps the first.
    std::map<std::uint32_t, const DTextLibraryTable*> tables;
    for (const auto& child : library.Children()) {
        const auto& table = static_cast<const DTextLibraryTable&>(*child);
        if (!table.IsBuiltInLanguage())
            tables.emplace(table.GetNumber(), &table);
    }
    return tables;
}

} // namespace

const RuntimeClass DTextLibrary::kRuntimeClass = {"DTextLibrary", 0, &DContainer::kRuntimeClass,
                                                  &DTextLibrary::Create};

DTextLibraryTable* DTextLibrary::GetTableAt(std::size_t index)
{
    Position position;
    return static_cast<DTextLibraryTable*>(FindIndex(index, position));
}

// Gives -1 when no table has the number.
int DTextLibrary::FindTableIndex(std::uint32_t tableNumber)
{
    DTextLibraryTable* table = FindNumber(tableNumber);
    return table ? IndexOf(table) : -1;
}

bool DTextLibrary::RemoveTableAt(std::size_t index)
{
    Position position;
    DBase* table = FindIndex(index, position);
    if (!table)
        return false;
    // Added first to balance the deletion, which takes the table's size off the total: for a
    // built-in table of 40, +40 and then -40 leave the total as it was.
    if (static_cast<DTextLibraryTable*>(table)->IsBuiltInLanguage())
        AdjustChildrenSize(int(table->GetSize()));  // its size was never counted
    return DeleteAt(position);
}

DTextLibraryTable* DTextLibrary::ReplaceTableAt(std::size_t index, const DTextLibraryTable& source)
{
    DTextLibraryTable* table = GetTableAt(index);
    if (!table)
        return nullptr;
    // The copy may move the table into or out of the built-in range: the total is counted anew.
    DBase* parent = GetParent();
    const std::uint32_t before = GetSize();
    // With no parent set, the size changes made during the copy and the recount stay inside the
    // library.
    SetParent(nullptr);
    table->CopyFrom(source);
    RecalcSize();
    SetParent(parent);
    // The parent gets the net change once: a total that goes from 300 to 260 passes on -40.
    if (parent)
        parent->AdjustChildrenSize(int(GetSize()) - int(before));
    return table;
}

DTextLibraryTable* DTextLibrary::AddTable(const DTextLibraryTable& source)
{
    // A table already holding this number is returned untouched, without the source's texts; a
    // caller that wants them merged must do it, as ReadFromTerminal does.
    if (DTextLibraryTable* existing = FindNumber(source.GetNumber()))
        return existing;
    auto table = std::make_unique<DTextLibraryTable>();
    table->CopyFrom(source);
    table->SetModified(true);
    DTextLibraryTable* added = InsertInOrder(table);
    if (!added)
        return nullptr;
    // Insertion has counted the table like any other child, so a built-in one is taken out of the
    // total again.
    if (added->IsBuiltInLanguage())
        AdjustChildrenSize(-int(added->GetSize()));
    SetModified(true);
    return added;
}

void DTextLibrary::RemoveBuiltInTables()
{
    Position position;
    for (DBase* table = GetFirst(position); table;) {
        Position current = position;
        // The next table is fetched before the deletion, while the current position is still
        // valid.
        DBase* next = GetNext(position);
        if (static_cast<DTextLibraryTable*>(table)->IsBuiltInLanguage()) {
            AdjustChildrenSize(int(table->GetSize()));  // its size was never counted
            DeleteAt(current);
        }
        table = next;
    }
}

void DTextLibrary::RecalcSize()
{
    DNumberedContainer::RecalcSize();
    int builtIn = 0;
    for (const auto& child : Children())
        if (static_cast<const DTextLibraryTable&>(*child).IsBuiltInLanguage())
            builtIn += int(child->GetSize());
    // The total is rebuilt here, so the parent is not told of the correction.
    DBase* parent = GetParent();
    SetParent(nullptr);
    AdjustChildrenSize(-builtIn);
    SetParent(parent);
}

void DTextLibrary::CopyFrom(const DBase& source)
{
    DNumberedContainer::CopyFrom(source);
    RecalcSize();
}

bool DTextLibrary::IsEquivalent(const DBase& other) const
{
    const auto* library = dynamic_cast<const DTextLibrary*>(&other);
    if (!library || !IsSameType(other))
        return ReportIfFailed(false, {});
    const auto mine = TerminalTables(*this);
    const auto theirs = TerminalTables(*library);
    bool equal = true;
    // Returns true when the comparison may stop at once. In verify mode it returns false, so the
    // loops go on and report the remaining differences, while the result stays false.
    auto differs = [&equal]() {
        equal = false;
        return !GetVerifyMode();
    };
    for (const auto& [number, table] : mine) {
        const auto found = theirs.find(number);
        const bool same = found != theirs.end() ? table->IsEquivalent(*found->second)
                                                : ReportIfFailed(false, table->GetTypeDisplayName());
        if (!same && differs())
            return false;
    }
    // The first loop covers the numbers found here, so only tables missing on this side are left
    // to report.
    for (const auto& [number, table] : theirs)
        if (!mine.contains(number) && !ReportIfFailed(false, table->GetTypeDisplayName()) && differs())
            return false;
    return equal;
}

bool DTextLibrary::WriteToTerminal(TransferMessage& message)
{
    message.SetState(kStateMessageLibrary);
    for (const auto& child : Children()) {
        // Built-in language tables stay out of the download; table 1100 goes.
        const std::uint32_t number = static_cast<const DTextLibraryTable&>(*child).GetNumber();
        if (number > DTextLibraryTable::kFirstBuiltInLanguage && number < DTextLibraryTable::kFirstSystemLanguage)
            continue;
        if (!child->WriteToTerminal(message))
            return false;
    }
    return true;
}

bool DTextLibrary::ReadFromTerminal(TransferMessage& message)
{
    message.SetState(kStateMessageLibrary);
    if (message.GetReceivedFrame().sequenceNumber != 0) {
        // Looked up by number for each frame, so a table removed in between makes the read fail
        // instead of leaving a dangling pointer.
        DTextLibraryTable* table = m_receivingTable ? FindNumber(*m_receivingTable) : nullptr;
        return table && table->ReadFromTerminal(message);
    }
    // Cleared before parsing: if this first frame fails, the frames that follow find no table and
    // fail too.
    m_receivingTable.reset();
    DTextLibraryTable scratch;
    if (!scratch.ReadFromTerminal(message))
        return false;
    message.SetCurrentName(scratch.m_descr.GetString());
    // Must be looked up before AddTable, since afterwards a newly added table would be found as
    // well and take the same texts a second time.
    DTextLibraryTable* existing = FindNumber(scratch.GetNumber());
    if (!AddTable(scratch)) {
        message.SetState(kStateMemoryAllocFailed);
        return false;
    }
    m_receivingTable = scratch.GetNumber();
    // A table that was there already takes the texts of the record's first frame too.
    if (existing)
        for (const auto& [key, entry] : scratch.EntriesInHashOrder())
            existing->AddText(static_cast<const DTextLibraryTextBase&>(*entry));
    return true;
}

bool DTextLibrary::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    if (GetCount() == 0)
        return true;
    PrintTabStops stops;
    stops.Set(kListingTabStops);
    // The tab stops stay installed until the return, so they also hold while the base class prints
    // the tables.
    ScopedTabStops installed(context, stops);
    if (!context.PrintDoubleRule() || !context.PrintHeadingById(kIdsMessageLibraryHeading))
        return context.ShouldContinue();
    return DNumberedContainer::PrintBody(context, pageData, selection);
}

bool DTextLibrary::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DTextLibrary::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DTextLibrary::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.textLibrary != 0;
}
