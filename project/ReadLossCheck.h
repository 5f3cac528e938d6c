#pragma once

#include <cstddef>
#include <string_view>

struct TextFormLoadReport;

// The lines a save adds to what it read that show the read lost something the file had, each
// noted in report at the file's line:
// - a section the file has under a name damaged by bytes no name holds (a NUL, a control byte, a
//   blank), which the read kept as it stands while the save adds the part that name gives with its
//   defaults;
// - an entry missing from a numbered run (IO_6 where the file has IO_5 and IO_7 in that section, and
//   no IO_6): the save adds it, though the file had the run around it;
// - an entry no field took (report.keptLines) in a section to which the save adds an entry of a key
//   that section lacks, where the unknown key (a line's first word where it lost its '=') may be that
//   key damaged (cut short, or a letter or two off): the save adds the entry with its default beside
//   the one the file meant.
// Each section is judged against the same section of the file: the one at the same place in the
// tree (the same names above it, and as many sections of its name before it in its parent).
// A part or an entry the file leaves out entirely, as an older or hand-written file does, is the
// file's to omit: the save adds its defaults in silence.
//
// text is the file from its project section on, whose first line is numbered firstLine; saved is
// what a save of the project read from it writes.
void NoteLinesLostByRead(std::string_view text, std::size_t firstLine, std::string_view saved,
                         TextFormLoadReport& report);
