/*
 * Manages text tables by number and keeps the size of built-in language tables out of the
 * library's total. AddTable, RemoveBuiltInTables and RecalcSize each correct the total for that,
 * so a change to one must suit the others.
 */
#include "model/items/DTextLibrary.h"

const RuntimeClass DTextLibrary::kRuntimeClass = {"DTextLibrary", 0, &DContainer::kRuntimeClass,
                                                  &DTextLibrary::Create};

DTextLibraryTable* DTextLibrary::GetTableAt(std::size_t index)
{
    Position position;
    return static_cast<DTextLibraryTable*>(FindIndex(index, position));
}

int DTextLibrary::FindTableIndex(std::uint32_t tableNumber)
{
    DTextLibraryTable* table = FindNumber(tableNumber);
    return table ? IndexOf(table) : -1;
}

DTextLibraryTable* DTextLibrary::AddTable(const DTextLibraryTable& source)
{
    // A table already holding this number wins, and the source's content is ignored.
    if (DTextLibraryTable* existing = FindNumber(source.GetNumber()))
        return existing;
    auto table = std::make_unique<DTextLibraryTable>();
    table->CopyFrom(source);
    table->SetModified(true);
    DTextLibraryTable* added = InsertInOrder(table);
    if (!added)
        return nullptr;
    // Insertion has counted the table, so a built-in one of size 120 is taken off again and the
    // total ends unchanged.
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
        // The next table is fetched first, because DeleteAt removes the one that current points
        // to.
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
    // With tables of 100 and 40, the second built in, 40 comes off. The parent must be set again
    // afterwards or the library stays detached.
    SetParent(nullptr);
    AdjustChildrenSize(-builtIn);
    SetParent(parent);
}
