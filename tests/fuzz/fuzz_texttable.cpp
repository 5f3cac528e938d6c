// Feeds arbitrary bytes, as a text table file, to the imports of text tables: the translation texts
// of a language (into an 8-bit or a 16-bit language table) and the I/O name lists of a controller
// (in the three line layouts), with the separator the file's first lines use, as the import finds
// it. What was read is exported again.
#include "model/CTextTableFile.h"
#include "model/DIONamingContainer.h"
#include "model/DTextLibraryTable.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzProject.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kModel = 111;  // a model with a multi-language setup

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzProject(kModel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the import (low four bits), the OEM conversion and the text column.
    if (size == 0)
        return 0;
    const unsigned choice = data[0];
    const FuzzFolder folder;
    CTextTableFile file;
    if (!file.OpenRead(folder.File("table.txt", data + 1, size - 1)))
        std::abort();
    char separator = 0;
    if (file.DetectSeparator(separator) && separator != 0)
        file.SetSeparator(separator);
    if (choice & 0x10)
        file.SetOemConversion();
    const int column = int(choice >> 5);  // 0 to 7: a column of 0 is an empty field
    const unsigned import = (choice & 0x0F) % 5;
    switch (import) {
    case 0:
    case 1: {
        DTextLibraryTable table(true);
        table.m_uniCode.SetValue(import == 1);
        file.ImportTexts(&table, column);
        break;
    }
    default: {
        DIONamingContainer list;
        file.SetColumns(column, 1 + column % 3, 3 - column % 3);
        file.ImportNameFile(&list, int(import) - 2);
        CTextTableFile out;
        if (out.OpenWrite((folder.Path() / "export.txt").string())) {
            out.ExportNameFile("fuzz", "1.0", &list);
            out.Close();
        }
        break;
    }
    }
    return 0;
}
