/*
 * Checks what NoteLinesLostByRead reports when it compares a file's text with the text a save
 * would write. Each test keeps one saved text fixed, varies the file and compares the findings as
 * pairs of reason and line, in order. The lines no field took are an input, put into
 * report.keptLines before the call; the findings come back in report.changed.
 */
#include "project/ReadLossCheck.h"

#include "core/TextFormFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Change = TextFormLoadReport::Change;
using namespace std::string_literals;

// What a save adds is told only where the read lost what the file had: a section under a damaged
// name, an entry missing inside a numbered run, an entry the save adds beside one no field took.
// What a file leaves out entirely, as an older one does, is added in silence.
TEST(ReadLossCheck, TellsWhatTheReadLostNotWhatTheFileLeftOut)
{
    // The s suffix keeps the whole text: built from a plain literal, the string would end at the
    // NUL in the last section's name. The entries IO_1 to IO_4 form the run, and the empty IO_3
    // counts as one of them. Interval2 has a number too but no neighbours, so its absence is no
    // gap.
    const std::string saved = "[Project]\n"
                              "Name=plant\n"
                              "\n"
                              "    [[Setup]]\n"
                              "    IO_1=D1\n"
                              "    IO_2=D2\n"
                              "    IO_3=\n"
                              "    IO_4=D4\n"
                              "    Interval2=90\n"
                              "\n"
                              "    [[SetupClock]]\n"
                              "    Interval=30\n"
                              "\n"
                              "    [[Setup\0Clock]]\n"
                              "    Interval=30\n"s;
    const struct
    {
        const char* name;
        // A std::string, because the first row's text goes on after a NUL.
        std::string file;
        std::vector<std::pair<Change, std::size_t>> told;  // reason and line (the file's first is 1)
        std::vector<std::size_t> keptLines = {};            // the lines no field took
    } cases[] = {
        {"a section under a name holding a NUL",
         "[Project]\nName=plant\n\n    [[Setup]]\n    IO_1=D1\n    IO_2=D2\n    IO_3=\n    IO_4=D4\n"
         "    Interval2=90\n\n    [[Setup\0Clock]]\n    Interval=30\n"s,
         {{Change::SectionNotRead, 11}}},
        {"an entry missing inside a run",
         "[Project]\nName=plant\n\n    [[Setup]]\n    IO_1=D1\n    IO_2=D2\n    IO_4=D4\n    Interval2=90\n\n"
         "    [[SetupClock]]\n    Interval=30\n",
         {{Change::MissingFromRun, 7}}},
        {"a run the file ends early, a section it leaves out",
         "[Project]\nName=plant\n\n    [[Setup]]\n    IO_1=D1\n    IO_2=D2\n",
         {}},
        {"a run the file starts late, an entry of a run of one",
         "[Project]\nName=plant\n\n    [[Setup]]\n    IO_4=D4\n\n    [[SetupClock]]\n    Interval=30\n",
         {}},
        {"an entry of the run the file gives another value",
         "[Project]\nName=plant\n\n    [[Setup]]\n    IO_1=D1\n    IO_2=D2\n    IO_3=D9\n    IO_4=D4\n",
         {}},
        {"an unknown entry beside the entry the save adds",
         "[Project]\nName=plant\n\n    [[Setup]]\n    IO_1=D1\n    IO_2=D2\n    IO_3=\n    IO_4=D4\n"
         "    Interval=90\n\n    [[SetupClock]]\n    Interval=30\n",
         {{Change::UnknownBesideDefault, 9}},
         {9}},
        {"an unknown entry in a section the save adds nothing to",
         "[Project]\nName=plant\n\n    [[Setup]]\n    IO_1=D1\n    IO_2=D2\n    IO_3=\n    IO_4=D4\n"
         "    Interval2=90\n    Colour=amber\n\n    [[SetupClock]]\n    Interval=30\n",
         {},
         {10}},
        {"a line that lost its equals sign beside the entry the save adds",
         "[Project]\nName=plant\n\n    [[Setup]]\n    IO_1=D1\n    IO_2=D2\n    IO_3=\n    IO_4=D4\n"
         "    Interval2 90\n\n    [[SetupClock]]\n    Interval=30\n",
         {{Change::UnknownBesideDefault, 9}},
         {9}},
        {"an unknown entry of another word beside the entry the save adds",
         "[Project]\nName=plant\n\n    [[Setup]]\n    IO_1=D1\n    IO_2=D2\n    IO_3=\n    IO_4=D4\n"
         "    Colour=amber\n\n    [[SetupClock]]\n    Interval=30\n",
         {},
         {9}},
        {"an entry the save adds where the unknown one is in another section",
         "[Project]\nName=plant\nColour=amber\n\n    [[Setup]]\n    IO_1=D1\n    IO_2=D2\n    IO_3=\n    IO_4=D4\n"
         "\n    [[SetupClock]]\n    Interval=30\n",
         {},
         {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFormLoadReport report;
        report.keptLines = c.keptLines;
        NoteLinesLostByRead(c.file, 1, saved, report);
        // Copying the findings into pairs lets one comparison check reason, line, order and
        // number, so a row that expects nothing fails on a stray finding.
        std::vector<std::pair<Change, std::size_t>> told;
        for (const TextFormLoadReport::Changed& changed : report.changed)
            told.emplace_back(changed.reason, changed.line);
        EXPECT_EQ(told, c.told);
    }
}

// A gap is judged inside its own section, against the same section of the file: another section
// holding the key, a section of another name before it, or the file's sections of other names in
// another order hide no gap and make none.
TEST(ReadLossCheck, JudgesAGapInsideItsOwnSection)
{
    // Two sections share the name KeyField and the same three keys, and only the value of Upper_2
    // tells them apart. A search for the key over the whole text would find it in the other
    // section and miss the gap.
    const std::string saved = "[Project]\n"
                              "\n"
                              "    [[KeyField]]\n"
                              "    Upper_1=U1\n"
                              "    Upper_2=\n"
                              "    Upper_3=U3\n"
                              "\n"
                              "    [[SetupClock]]\n"
                              "    Interval=30\n"
                              "\n"
                              "    [[KeyField]]\n"
                              "    Upper_1=U1\n"
                              "    Upper_2=U2\n"
                              "    Upper_3=U3\n";
    const struct
    {
        const char* name;
        std::string file;
        std::vector<std::pair<Change, std::size_t>> told;
    } cases[] = {
        {"the second key field without the key the first one holds",
         "[Project]\n\n    [[KeyField]]\n    Upper_1=U1\n    Upper_2=\n    Upper_3=U3\n\n    [[SetupClock]]\n"
         "    Interval=30\n\n    [[KeyField]]\n    Upper_1=U1\n    Upper_3=U3\n",
         {{Change::MissingFromRun, 13}}},
        {"the first key field without the key the second one holds",
         "[Project]\n\n    [[KeyField]]\n    Upper_1=U1\n    Upper_3=U3\n\n    [[SetupClock]]\n"
         "    Interval=30\n\n    [[KeyField]]\n    Upper_1=U1\n    Upper_2=U2\n    Upper_3=U3\n",
         {{Change::MissingFromRun, 5}}},
        {"the sections of other names in another order",
         "[Project]\n\n    [[SetupClock]]\n    Interval=30\n\n    [[KeyField]]\n    Upper_1=U1\n    Upper_2=\n"
         "    Upper_3=U3\n\n    [[keyfield]]\n    Upper_1=U1\n    Upper_2=U2\n    Upper_3=U3\n",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFormLoadReport report;
        // No kept lines are given here, so the findings rest on the two texts alone.
        NoteLinesLostByRead(c.file, 1, saved, report);
        std::vector<std::pair<Change, std::size_t>> told;
        for (const TextFormLoadReport::Changed& changed : report.changed)
            told.emplace_back(changed.reason, changed.line);
        EXPECT_EQ(told, c.told);
    }
}

} // namespace
