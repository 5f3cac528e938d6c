/*
 * Checks the settings of the block diagram: their defaults, how they are written to and read from
 * the text form, what Initialize resets, and when they take part in comparisons and copies. Some
 * defaults depend on the current terminal, which therefore has to be set before the settings are
 * constructed.
 */
#include "model/DBlockDiagramSettings.h"

#include "core/VerifyList.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/TextFormTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(BlockDiagramSettingsObject, NewSettingsWriteTheDefaultFontAndScale)
{
    DBlockDiagramSettings settings;
    const std::string text = TextForm(settings);
    EXPECT_NE(text.find("BlockNameLOGFONT=8,-11,0,0,0,0,0,0,0,0,4,0,0,0,Arial\n"), std::string::npos) << text;
    // The line end belongs to the search, so that a value such as 1000 would not match.
    EXPECT_NE(text.find("Scale=100\n"), std::string::npos) << text;
}

TEST(BlockDiagramSettingsObject, InsertingKeyFieldsIsOffOnTheModelsThatSaySo)
{
    struct Case
    {
        const char* model;
        bool insertKeyField;
    };
    for (const Case& c : {Case{"TARVIK5_100", false}, Case{"TARVIK10_200", false}, Case{"TARVIK70_410", true}}) {
        SCOPED_TRACE(c.model);
        const std::unique_ptr<Terminal> terminal = CreateTerminalByName(c.model);
        ASSERT_NE(terminal, nullptr);
        ScopedCurrentTerminal current(terminal.get());
        DBlockDiagramSettings settings;
        EXPECT_EQ(settings.m_editInsertKeyField.GetValue(), c.insertKeyField);
        // The value is turned to its opposite first; otherwise an Initialize that did nothing
        // would pass as well.
        settings.m_editInsertKeyField.SetValue(!c.insertKeyField);
        settings.Initialize();
        EXPECT_EQ(settings.m_editInsertKeyField.GetValue(), c.insertKeyField);
    }
}

TEST(BlockDiagramSettingsObject, NameAndNumberColoursShareTheirKeyYetComeBackApart)
{
    DBlockDiagramSettings settings;
    // The lowest byte is red: 0x0000FF is written as 255,0,0 and 0x00FF00 as 0,255,0.
    settings.m_colorBlockTextName.SetRgb(0x0000FF);
    settings.m_colorBlockTextNo.SetRgb(0x00FF00);
    const std::string text = TextForm(settings);
    EXPECT_NE(text.find("ColorBlockTextName=255,0,0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ColorBlockTextName=0,255,0\n"), std::string::npos) << text;

    DBlockDiagramSettings read;
    ReadFirstSectionInto(text, read);
    // Both colours arrive under one key. If the second line overwrote the first, the name colour
    // would come back green.
    EXPECT_EQ(read.m_colorBlockTextName.GetRgb(), 0x0000FFu);
    EXPECT_EQ(read.m_colorBlockTextNo.GetRgb(), 0x00FF00u);
    EXPECT_TRUE(read.IsEquivalent(settings));
}

TEST(BlockDiagramSettingsObject, InitializeKeepsTheFontsAndResetsEverythingElse)
{
    const DBlockDiagramSettings defaults;
    DBlockDiagramSettings settings;
    settings.m_blockNameFont.SetText("10,-13,0,0,0,700,0,0,0,0,4,0,0,0,Courier");
    settings.m_blockNoFont.SetText("9,-12,0,0,0,0,1,0,0,0,4,0,0,0,Times");
    settings.m_block3DLook.SetValue(0);
    settings.m_colorBlockPseudo.SetRgb(0x123456);
    settings.m_scale.SetValue(50);
    settings.m_openNewBlock.SetValue(0);
    // The fonts are remembered as the fields return them, so the check does not depend on how a
    // field stores the text it was given.
    const std::string nameFont = settings.m_blockNameFont.GetText();
    const std::string numberFont = settings.m_blockNoFont.GetText();

    settings.Initialize();
    EXPECT_EQ(settings.m_blockNameFont.GetText(), nameFont);
    EXPECT_EQ(settings.m_blockNoFont.GetText(), numberFont);
    // With the fonts put back to their defaults, one comparison covers all the remaining settings.
    settings.m_blockNameFont.SetText(defaults.m_blockNameFont.GetText());
    settings.m_blockNoFont.SetText(defaults.m_blockNoFont.GetText());
    EXPECT_TRUE(settings.IsEquivalent(defaults));
}

TEST(BlockDiagramSettingsObject, TheVerifyModeLeavesTheSettingsOutOfComparisons)
{
    DBlockDiagramSettings one;
    DBlockDiagramSettings other;
    other.m_refDrawStraight.SetValue(0);
    other.m_scale.SetValue(75);
    EXPECT_FALSE(one.IsEquivalent(other));
    {
        // The mode lasts until the end of this block. The same two objects differ before it, match
        // inside it and differ again after it.
        ScopedVerifyMode verify(true);
        EXPECT_TRUE(one.IsEquivalent(other));
        DBlockDiagramSettings copy;
        // The copy keeps its own default scale of 100 instead of taking over 75.
        copy.CopyFrom(other);
        EXPECT_EQ(copy.m_scale.GetValue(), 100u) << "a copy in the verify mode carries no settings";
    }
    EXPECT_FALSE(one.IsEquivalent(other));
}

} // namespace
