/*
 * Tests how a driver selection, made of a driver id, a protocol and a model, is brought up to
 * date, mapped to and from legacy codes, kept as the default and opened. The first two tests need
 * no fixture because they work on texts and the legacy table alone. The others use DriverTest,
 * since they read the profile or scan the registered drivers. Opening goes from the selection to a
 * scanned driver of that id, which must then know the protocol and the model.
 */
#include "tests/drivers/DriverTestSupport.h"

#include "drivers/DriverDll.h"
#include "drivers/DriverSelection.h"
#include "platform/RecordingUserInteraction.h"

#include <fstream>

namespace {

// Joins the three parts so that one comparison covers them all; an empty selection reads "||".
std::string Text(const DriverSelection& selection)
{
    return selection.GetDriver() + "|" + selection.GetProtocol() + "|" + selection.GetModel();
}

TEST(DriverSelection, OldDriverIdsBecomeThePresentOnes)
{
    struct Case { const char* driver; const char* protocol; const char* expected; };
    const Case cases[] = {
        {"ORLAN32", "Orlan FX CPU", "FXCPU32"}, {"orlan32", "Orlan A CPU", "ACPU32"},
        {"ORLAN32", "Orlan A PB", "ADP32"},     {"SIEMEN32", "SIS7DP", "S7DP32"},
        {"ALLENB32", "Allen Bradley DF1", "DF132"},
        {"ORLAN32", "orlan fx cpu", "ORLAN32"},  // the protocol must match exactly
        {"DEMO32", "DEMO", "DEMO32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " " + c.protocol);
        // The constructor does the conversion and needs both texts: ORLAN32 becomes FXCPU32,
        // ACPU32 or ADP32 depending on the protocol. The old id is matched in any case, and the
        // protocol itself is left as given.
        DriverSelection selection(c.driver, c.protocol, "Model");
        EXPECT_EQ(selection.GetDriver(), c.expected);
        EXPECT_EQ(selection.GetProtocol(), c.protocol);
        DriverSelection assigned;
        assigned = selection;
        EXPECT_EQ(assigned, selection);
    }
    // Models that differ only in case are different selections.
    EXPECT_NE(DriverSelection("FXCPU32", "Orlan FX CPU", "OrlanFX2"),
              DriverSelection("FXCPU32", "Orlan FX CPU", "orlanFX2"));
}

TEST(DriverSelection, LegacyTableMapsCodesAndSelections)
{
    EXPECT_EQ(FindLegacyModelCode("FX2"), 21u);
    // Aliases are found in any case, and 0 means that no row has the name.
    EXPECT_EQ(FindLegacyModelCode("a2/s"), 3u);
    EXPECT_EQ(FindLegacyModelCode("SIMATIC_S5"), 36u);
    EXPECT_EQ(FindLegacyModelCode(""), 0u);  // empty aliases hold no name
    EXPECT_EQ(FindLegacyModelCode("Q02"), 0u);

    struct Case { std::uint32_t code; std::uint16_t variant; std::uint32_t link; std::uint32_t bus; const char* expected; };
    // Variant, link and bus pick among the rows of one code: 37 gives the ENG model for variant 0
    // and GER for variant 1. Code 21 has a row for link 0 but none for link 1, so the latter ends
    // as "||".
    const Case cases[] = {
        {37, 0, 0, 1, "S7DP32|SIS7DP|S7_SIMATIC_ENG"},
        {37, 0, 0, 0, "S7DP32|SIS7DP|S7_SIMATIC_ENG"},
        {37, 1, 0, 0, "S7DP32|SIS7DP|S7_SIMATIC_GER"},
        {35, 0, 0, 0, "QCPU32|Orlan Q CPU|ORLAN_QnA"},
        {3, 0, 1, 0, "C2432|Orlan A C24|OrlanA2N"},
        {21, 0, 0, 0, "FXCPU32|Orlan FX CPU|OrlanFX2"},
        {21, 0, 1, 0, "||"},
        {99, 0, 0, 0, "||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Starting from a filled selection shows that a code without a matching row clears it
        // instead of leaving the old driver in place.
        DriverSelection selection("DEMO32", "DEMO", "DEMO");
        selection.FromLegacyCode(c.code, c.variant, c.link, c.bus);
        EXPECT_EQ(Text(selection), c.expected);
    }
    DriverSelection german;
    // The variant can also be given as text, in any case: "german" finds the row.
    german.FromLegacyVariant(36, "german", 0, 1);
    EXPECT_EQ(Text(german), "S5DP32|SIS5DP|S5DP_GER");

    DriverSelection s7;
    s7.FromLegacyCode(37, 0, 0, 0);
    EXPECT_EQ(s7.IsLegacyFieldbus(), 1u);  // the first row of the driver and protocol counts

    const DriverSelection a2n("ACPU32", "Orlan A CPU", "OrlanA2N");
    // The way back is not one to one: code 3 above led to C2432 with link 1, while ACPU32 with the
    // same model also answers 3. The computer link flag tells the two apart.
    EXPECT_EQ(a2n.GetLegacyModelCode(), 3u);
    EXPECT_EQ(a2n.GetLegacyModelName(), "OrlanA2N");
    EXPECT_EQ(a2n.IsLegacyComputerLink(), 0u);
    // Driver and protocol are looked up in any case here, unlike the exact protocol match when old
    // ids are converted.
    const DriverSelection s5("s5pg32", "sis5pg", "S5PG_GER");
    EXPECT_EQ(s5.GetLegacyVariantNumber(), 1);
    EXPECT_EQ(s5.GetLegacyVariantText(), "German");
    // The link flag depends on driver and protocol only, so an empty model does no harm.
    EXPECT_EQ(DriverSelection("C2432", "Orlan A C24", "").IsLegacyComputerLink(), 1u);
    const DriverSelection unknown("FXCPU32", "Orlan FX CPU", "FX3U");
    EXPECT_EQ(unknown.GetLegacyModelCode(), 0u);
    EXPECT_EQ(unknown.GetLegacyModelName(), "");
    EXPECT_EQ(DriverSelection("DEMO32", "DEMO", "DEMO").IsLegacyFieldbus(), 0u);
}

using DriverSelectionOpenTest = DriverTest;

TEST_F(DriverSelectionOpenTest, DefaultSelectionLivesInTheProfile)
{
    // The profile may still hold an old id; loading converts it, so ORLAN32 with this protocol
    // comes back as ACPU32.
    Profile::WriteString("General", "DefaultPLCDriverName", "ORLAN32");
    Profile::WriteString("General", "DefaultPLCProtocol", "Orlan A CPU");
    Profile::WriteString("General", "DefaultPLCModel", "OrlanA3N");
    DriverSelection selection;
    selection.LoadDefault();
    EXPECT_EQ(Text(selection), "ACPU32|Orlan A CPU|OrlanA3N");
    DriverSelection("DEMO32", "DEMO", "DEMO").SaveAsDefault();
    selection.LoadDefault();
    EXPECT_EQ(Text(selection), "DEMO32|DEMO|DEMO");
}

TEST_F(DriverSelectionOpenTest, SelectionsOpenOnlyScannedDriversByTheirIdInAnyCase)
{
    RegisterShippedDrivers();
    struct Case { const char* driver; const char* protocol; const char* model; bool available; };
    const Case cases[] = {
        {"FXCPU32", "Orlan FX CPU", "FX2n", true},
        {"DEMO32", "DEMO", "DEMO", true},
        {"fxcpu32", "Orlan FX CPU", "FX2n", true},
        {"demo32", "DEMO", "DEMO", true},
        {"FXCPU32", "Orlan FX CPU", "Nope", false},
        {HMI_DRIVER_DIR "/FXCPU32", "Orlan FX CPU", "FX2n", false},  // an id never becomes a path
        {"../drivers/FXCPU32", "Orlan FX CPU", "FX2n", false},
        {"S7DP32", "SIS7DP", "S7_SIMATIC_ENG", false},  // not installed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        // The driver must be in the scanned list and must accept protocol and model: FXCPU32 is
        // there, but "Nope" is not one of its models.
        EXPECT_EQ(DriverSelection(c.driver, c.protocol, c.model).IsAvailable(), c.available);
    }
    // The last argument is the terminal model; 0 means that no family narrows the choice.
    auto driver = OpenDriverForSelection(DriverSelection("ACPU32", "Orlan A CPU", "OrlanA2S"), 0);
    ASSERT_NE(driver, nullptr);
    std::string protocol, model;
    driver->GetSelectedPLCModel(protocol, model);
    EXPECT_EQ(model, "OrlanA2S");

    auto fx = OpenDriverForLegacyCode(21, 0, 0, 0, 0);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetName(), "FXCPU32");
    auto a2s = OpenDriverForLegacyAlias("A2S", 0, 0, 0, 0);
    ASSERT_NE(a2s, nullptr);
    a2s->GetSelectedPLCModel(protocol, model);
    EXPECT_EQ(model, "OrlanA2S");
    // When no driver can be opened the answer is null, never a driver with another selection.
    EXPECT_EQ(OpenDriverForLegacyAliasVariant("SIMATIC_S7", "IEC", 0, 0, 0), nullptr);
    EXPECT_EQ(OpenDriverForLegacyVariant(36, "English", 0, 0, 0), nullptr);
}

TEST_F(DriverSelectionOpenTest, SelectionsFollowTheTerminalFamily)
{
    RegisterShippedDrivers();
    SetFamilyLabelResolver([](int modelId) -> std::optional<std::string> {
        return modelId == 101 ? std::optional<std::string>("J50 v1.0") : std::nullopt;
    });
    // Only the family differs from the earlier tests, where ACPU32 opens with model id 0: it does
    // not support J50 v1.0, while FXCPU32 does.
    EXPECT_EQ(OpenDriverForSelection(DriverSelection("ACPU32", "Orlan A CPU", "OrlanA"), 101), nullptr);
    EXPECT_NE(OpenDriverForSelection(DriverSelection("FXCPU32", "Orlan FX CPU", "OrlanFX0"), 101), nullptr);
}

TEST_F(DriverSelectionOpenTest, IncompleteSelectionIsNotAvailableWithoutScanning)
{
    const std::string folder = Folder("drivers");
    std::ofstream(folder + "/Broken.so") << "not a library";
    RegisterFolder(folder);
    RecordingUserInteraction user;
    EXPECT_FALSE(DriverSelection("Broken", "", "Model").IsAvailable());
    EXPECT_TRUE(user.Messages().empty());  // a scan would have reported the broken library
    EXPECT_FALSE(DriverSelection("Broken", "P", "Model").IsAvailable());
    // The incomplete selection did not use up the first scan, so the broken library is still
    // reported now.
    EXPECT_EQ(user.Messages().size(), 1u);
}

} // namespace
