/*
 * Checks the list of terminals offered to the user: which models it holds, in which order, and
 * under which text. Entries are reached by position, by model id or by their text, and hidden
 * models join the list once their switch is loaded. The switches and the active string table are
 * shared state, so the fixture restores them around each test.
 */
#include "terminals/TerminalCatalogue.h"

#include "core/StringTable.h"
#include "platform/Profile.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Catalogue : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetTestSettings();
        GetTerminalModelRegistry().Reset();
    }
    // The string table goes back to its default because the language test replaces the active one.
    void TearDown() override
    {
        GetTerminalModelRegistry().Reset();
        StringTable::UseDefault();
    }

    // The registry picks up a switch when it loads them, so writing the profile alone would change
    // nothing. Switches turned on earlier stay on.
    static void TurnOn(const char* switchName)
    {
        Profile::WriteString("General", switchName, "Yes");
        GetTerminalModelRegistry().LoadSwitches();
    }

    // The number of ids collected so far is also the next position to ask for, and the first
    // position without an entry ends the walk.
    static std::vector<std::uint32_t> ModelIds()
    {
        std::vector<std::uint32_t> ids;
        while (auto entry = GetTerminalCatalogueEntry(static_cast<int>(ids.size())))
            ids.push_back(entry->modelId);
        return ids;
    }
};

} // namespace

TEST_F(Catalogue, PositionsWithSwitchesOffAndOn)
{
    const std::vector<std::uint32_t> offered = {87,  88,  109, 90,  92,  133, 134, 93,  94,  95,  96,  97,  98,
                                                100, 101, 102, 103, 104, 106, 107, 108, 110, 111, 112, 113,
                                                115, 116, 117, 118, 119, 120, 121, 122, 123, 125, 126, 128};
    EXPECT_EQ(ModelIds(), offered);
    // 37 models are offered, so 36 is the last position.
    EXPECT_FALSE(GetTerminalCatalogueEntry(37));
    EXPECT_FALSE(GetTerminalCatalogueEntry(-1));

    TurnOn("TARVIK71");
    auto ids = ModelIds();
    // The switch adds four models. They appear in their places within the list and not at its end:
    // 99 follows 98 at position 13 and moves the later entries down.
    ASSERT_EQ(ids.size(), 41u);
    EXPECT_EQ(ids[13], 99u);
    EXPECT_EQ(ids[19], 105u);
    EXPECT_EQ(ids.back(), 128u);

    TurnOn("TARVIK30_420");
    ids = ModelIds();
    ASSERT_EQ(ids.size(), 42u);
    EXPECT_EQ(ids.back(), 129u);
}

TEST_F(Catalogue, FindsEntriesByModelAndByExactText)
{
    EXPECT_FALSE(FindCatalogueEntry(127));
    EXPECT_FALSE(FindCatalogueEntry(99));  // hidden
    const auto landscape = FindCatalogueEntry(133);
    ASSERT_TRUE(landscape);
    EXPECT_EQ(landscape->text, GetTerminalCatalogueEntry(5)->text);
    EXPECT_NE(landscape->text.find("Landscape"), std::string::npos);

    const auto byText = FindCatalogueEntryByText(landscape->text);
    ASSERT_TRUE(byText);
    EXPECT_EQ(byText->modelId, 133u);
    // The text contains lower-case letters, so the upper-case copy differs from it and must not be
    // found.
    std::string upper = landscape->text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_FALSE(FindCatalogueEntryByText(upper));
}

TEST_F(Catalogue, OrientationWordIsShownInTheUsersLanguage)
{
    // The orientation words have strings of their own, 10352 and 10353, which replace the English
    // word at the end of entries 133 and 134.
    StringTable::SetActive(StringTable::Parse("10352\tHochformat\n10353\tQuerformat\n"
                                              "32208\tTARVIK 41 Portrait\n32209\tTARVIK 41 Landscape\n"
                                              "32015\tTARVIK 5 Landscape\n",
                                              "test"));
    EXPECT_EQ(FindCatalogueEntry(133)->text, "TARVIK 41 Querformat");
    EXPECT_EQ(FindCatalogueEntry(134)->text, "TARVIK 41 Hochformat");
    EXPECT_EQ(FindCatalogueEntry(87)->text, "TARVIK 5 Landscape");  // not an orientation entry
    // The search compares with the text as shown, including the replaced word.
    EXPECT_EQ(FindCatalogueEntryByText("TARVIK 41 Querformat")->modelId, 133u);
}
