#pragma once

#include "model/DItemClass.h"
#include "model/DNumberedContainer.h"
#include "model/DTextLibraryTable.h"

#include <optional>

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
    // Deletes the table at a list position; false when there is none.
    bool RemoveTableAt(std::size_t index);
    // The table at a list position takes the source's contents; null when there is none.
    DTextLibraryTable* ReplaceTableAt(std::size_t index, const DTextLibraryTable& source);
    // The existing table of the source's number, unchanged, or a new copy of the source at its
    // place (marked modified); null when the list refuses it.
    DTextLibraryTable* AddTable(const DTextLibraryTable& source);
    // Deletes every table numbered 1100 to 1199.
    void RemoveBuiltInTables();

    // The tables' sizes without the built-in language tables.
    void RecalcSize() override;
    // The container's copy, then the sizes counted again.
    void CopyFrom(const DBase& source) override;
    // Table by table by number, each pair as the tables compare; a table on one side only is a
    // difference. The built-in language tables never reach the terminal and are left out.
    bool IsEquivalent(const DBase& other) const override;
    // Every table in number order (state 18); the first failure stops.
    bool WriteToTerminal(TransferMessage& message) override;
    // One received table frame: a record's first frame starts a table (added, or the existing one
    // of its number), the later frames go on with it. A table that cannot be added: state 41.
    bool ReadFromTerminal(TransferMessage& message) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;

private:
    std::optional<std::uint32_t> m_receivingTable;  // the number of the table the upload's record continues
};
