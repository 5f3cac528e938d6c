/*
 * Checks that print options start from the right defaults, go into the profile and come back from
 * it. The profile is shared by the PrintSelection objects and outlasts them, so a second object
 * can read what the first one saved. Reset works on the object and leaves one of the checked
 * options alone.
 */
#include "core/PrintSelection.h"
#include "platform/Profile.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

namespace {

class PrintSelectionTest : public testing::Test
{
protected:
    // Clears what an earlier test saved; otherwise the defaults test could read the 12 stored as
    // PrintTo instead of 999.
    void SetUp() override { ResetTestSettings(); }
};

TEST_F(PrintSelectionTest, DefaultsOfAnEmptyProfile)
{
    PrintSelection selection;
    // Reset leaves printTo at 0, so the 999 expected below has to come from the load.
    selection.Reset();
    selection.LoadFromProfile();
    EXPECT_EQ(selection.printAll, 0);
    EXPECT_EQ(selection.printFrom, 0);
    EXPECT_EQ(selection.printTo, 999);
    EXPECT_EQ(selection.blockDiagramScale, 0);
    for (std::int32_t on : {selection.blockList, selection.alarms, selection.timeChannels, selection.functionKeys,
                            selection.leds, selection.symbols, selection.setup, selection.textLibrary,
                            selection.blockDiagram, selection.textStrips, selection.xref, selection.ioNameList,
                            selection.ioNameList2, selection.ioNameListIntern, selection.passwords, selection.contents,
                            selection.flyLeaf, selection.docHeader, selection.dates, selection.testList})
        EXPECT_EQ(on, 1);
    for (std::int32_t off : {selection.compact, selection.xrefAsView, selection.blockDiagramAsView,
                             selection.fillTextStripPage, selection.drawTerminal, selection.macros,
                             selection.dataExchange, selection.loggers})
        EXPECT_EQ(off, 0);
}

TEST_F(PrintSelectionTest, SavedValuesAreReadBackAndResetKeepsCompact)
{
    PrintSelection selection;
    selection.LoadFromProfile();
    // These four values differ from the defaults 1, 999, 0 and 0, so a load that fell back to
    // defaults would show.
    selection.alarms = 0;
    selection.printTo = 12;
    selection.compact = 1;
    selection.loggers = 1;
    selection.SaveToProfile();
    // The fallback of -1 was never saved, so a missing key cannot pass for a stored value.
    EXPECT_EQ(Profile::GetInt("Settings", "PrintTo", -1), 12);
    EXPECT_EQ(Profile::GetInt("Settings", "Loggers", -1), 1);

    PrintSelection other;
    other.LoadFromProfile();
    EXPECT_EQ(other.alarms, 0);
    EXPECT_EQ(other.printTo, 12);
    EXPECT_EQ(other.compact, 1);
    other.Reset();
    EXPECT_EQ(other.blockList, 0);
    EXPECT_EQ(other.printTo, 0);
    EXPECT_EQ(other.compact, 1);
    // Asked of selection, because other has just been reset.
    EXPECT_TRUE(selection.IsIONameListSelected(8));
    EXPECT_FALSE(selection.IsIONameListSelected(3));
}

} // namespace
