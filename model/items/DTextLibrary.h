#pragma once

#include "model/items/DItemClass.h"
#include "model/items/DNumberedContainer.h"
#include "model/items/DTextLibraryTable.h"

// The project's text library: its tables in ascending table number. Built-in system language
// tables (1100 to 1199) never count in the project's size.
class DTextLibrary final : public DItemClass<DTextLibrary, DNumberedContainer<DTextLibraryTable>, kTypeTextLibrary>
{
public:
    static const RuntimeClass kRuntimeClass;

    // The table at a list position; null past the end.
    DTextLibraryTable* GetTableAt(std::size_t index);
    // The list position of the table with that number; -1 when none.
    int FindTableIndex(std::uint32_t tableNumber);
    // The existing table of the source's number, unchanged, or a new copy of the source at its
    // place (marked modified); null when the list refuses it.
    DTextLibraryTable* AddTable(const DTextLibraryTable& source);
    // Deletes every table numbered 1100 to 1199.
    void RemoveBuiltInTables();

    // The tables' sizes without the built-in language tables.
    void RecalcSize() override;
};
