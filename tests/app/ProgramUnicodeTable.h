#pragma once

#include "raster/fonts/UnicodeGlyphs.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ScopedProgramFolder.h"

#include <filesystem>

// The program as installed has its Unicode character table beside it; the test programs live
// elsewhere. For a test's scope the program folder holds a copy of the table the build wrote, and
// the table is read afresh from it (before and after, so no other test sees what this one read).
class ProgramUnicodeTable
{
public:
    ProgramUnicodeTable()
    {
        std::filesystem::copy_file(BuildFolder() / "bin" / "unifont.dat", m_folder.Path() / "unifont.dat");
        ResetUnicodeGlyphTable();
    }
    ~ProgramUnicodeTable() { ResetUnicodeGlyphTable(); }
    ProgramUnicodeTable(const ProgramUnicodeTable&) = delete;
    ProgramUnicodeTable& operator=(const ProgramUnicodeTable&) = delete;

private:
    ScopedProgramFolder m_folder;
};
