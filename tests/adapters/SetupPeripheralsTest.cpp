/*
 * Tests the setup objects for terminal options, online change, data buffer, recipes, transparent
 * mode, printer, disk, expansion slots and cards on many models. The current terminal's variant
 * decides which fields are offered, which values pass and which defaults apply, so a test puts a
 * model in place and then builds or asks the object. A second model declared in the same scope
 * takes over from the first. Checks leave a validation code and a pending message in shared state,
 * which the tests read right after the call. The last tests print listings and send enumerated
 * fields through the text form and the archive.
 */
#include "core/ModelQueries.h"
#include "core/ObjectTypeIds.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "model/DSetup.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupOnline.h"
#include "model/DSetupUI.h"
#include "platform/Profile.h"
#include "terminals/PortEnvironment.h"

#include "tests/model/SetupTestSupport.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace {

// Which of a setup object's fields are offered, as a string of 0 and 1 in field order.
std::string Offered(DBase& object)
{
    // Walks the fields by index until GetFieldRef finds none, so the string is as long as the
    // object has fields. "1110" means that the first three are offered and the fourth is not.
    std::string offered;
    FieldRef ref;
    for (int i = 0; DBase::GetFieldRef(object, object.GetFieldEnumerator(0), i, ref); ++i)
        offered += ref.field->IsAvailable() ? '1' : '0';
    return offered;
}

// ---- Terminal options ---------------------------------------------------------------------

struct UIRow
{
    const char* model;
    const char* offered;  // Beep Repeat Luminance Speed Reverse ScreenSaveTime Bg Fg Window KeyDelay Trend Delimiter
    // Expected after Initialize. On ZAVJ50_100 nothing sets them, so they are the constructor's
    // values, and the screen save time of that row is not used: the test expects its own 77 there.
    std::uint32_t screenSaveTime, keyDelayTime, bgColor, windowColor, trendStorage;
};

// Checks three things per model: the offered fields, the defaults that Initialize writes, and that
// a model without an adapter leaves the object as it was.
TEST(SetupUI, OfferedFieldsAndDefaultsFollowTheModelsVariant)
{
    const UIRow rows[] = {
        {"ZAV50_230", "111100000000", 10, 0, 15, 3, 1},      // root
        {"ZAV90_100", "110011000000", 10, 0, 15, 3, 1},      // ZAV90
        {"ZAVJ700_100", "110001111000", 10, 0, 15, 3, 1},    // J700, colour display
        {"ZAVJ700_110", "110001111100", 10, 500, 1, 7, 1},   // J700_110
        {"ZAVJ300_100", "110001000100", 0, 500, 15, 3, 1},   // J300, two colours
        {"ZAVJ200_400", "010001000100", 0, 500, 15, 3, 1},   // J200: no beep
        {"TARVIK30_420", "110001000101", 0, 500, 15, 3, 1},  // J300_600, trend switch off
        {"TARVIK60_420", "110011000111", 0, 500, 1, 7, 1},   // J600_600
        {"TARVIK12_400", "010001000100", 0, 500, 15, 3, 1},  // J200_600 without network services
        {"ZAVJ50_100", "000000000000", 0, 0, 0, 0, 1},       // none: constructor values
    };
    for (const UIRow& row : rows) {
        SCOPED_TRACE(row.model);
        CurrentModel model(row.model);
        DSetupUI ui;
        // No row expects 77, so a row's value after Initialize shows that Initialize wrote it. On
        // ZAVJ50_100 the 77 must survive.
        ui.m_screenSaveTime.SetValue(77);
        ui.Initialize();
        EXPECT_EQ(Offered(ui), row.offered);
        EXPECT_EQ(ui.IsSupportedByTerminal(), std::string(row.model) != "ZAVJ50_100");
        // The std::string makes this a comparison of texts; two plain character pointers would be
        // compared by address.
        EXPECT_EQ(ui.m_screenSaveTime.GetValue(), row.model == std::string("ZAVJ50_100") ? 77 : row.screenSaveTime);
        EXPECT_EQ(ui.m_keyDelayTime.GetValue(), row.keyDelayTime);
        EXPECT_EQ(ui.m_bgColor.GetValue(), row.bgColor);
        EXPECT_EQ(ui.m_windowColor.GetValue(), row.windowColor);
        EXPECT_EQ(ui.m_trendStorage.GetValue(), row.trendStorage);
        // Expected on each row, also on models that do not offer the delimiter.
        EXPECT_EQ(ui.m_delimiter.GetKeyword(), "Semicolon");
    }
}

// One object is asked four times with the switch changed in between, so the profile has to be read
// at each question and not once at construction. The text must match exactly: "yes" and an empty
// value both mean off.
TEST(SetupUI, TrendStorageOfTheTarvik30FollowsTheProfileSwitchExactly)
{
    CurrentModel model("TARVIK30_420");
    DSetupUI ui;
    for (const auto& [value, offered] : {std::pair{"Yes", true}, {"yes", false}, {"", false}, {"Yes", true}}) {
        SCOPED_TRACE(value);
        Profile::WriteString("General", "J300HistoricalTrend", value);
        EXPECT_EQ(ui.m_trendStorage.IsAvailable(), offered);
    }
    // Puts the switch back to off. The TARVIK30_420 row of the previous test expects the trend
    // field not to be offered and would fail on a leftover "Yes".
    Profile::WriteString("General", "J300HistoricalTrend", "");
}

// A candidate value of a field: whether it passes and the code it leaves.
struct CheckCase
{
    const char* model;
    const char* what;
    // Receives a setup that RunChecks builds on the case's model, so the check sees that model's
    // fields and defaults.
    std::function<bool(DSetup&)> check;
    bool passes;
    // Tells apart two ways to pass. In the tables below, kValid comes from a value the variant has
    // judged, and kValidNoMessage from a field the model does not offer, whose value is let
    // through. A model without an adapter refuses and leaves kValid.
    int code;
};

// Runs each case on a new model and a new setup, so the cases cannot influence one another through
// the objects. The shared message state is cleared just before the check: the "no adapter" cases
// expect a refusal with kValid, so no code of an earlier case may be left over.
void RunChecks(std::span<const CheckCase> cases)
{
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.model) + ": " + c.what);
        CurrentModel model(c.model);
        DSetup setup;
        ClearPendingMessage();
        EXPECT_EQ(c.check(setup), c.passes);
        EXPECT_EQ(GetLastValidationCode(), c.code);
    }
}

// The limits are pinned by neighbours: 255 passes as speed and 256 does not, 99 and 100 do the
// same for the screen saver, 15 and 16 for the window colour. The same kind of value can be
// refused on one model and let through on another, as colour 16 shows.
TEST(SetupUI, ValuesAreJudgedByTheVariant)
{
    const CheckCase cases[] = {
        {"ZAV50_230", "luminance 0", [](DSetup& s) { return s.GetUI().m_luminance.IsInRange(0); }, false, kErrNotValid},
        {"ZAV50_230", "luminance 25", [](DSetup& s) { return s.GetUI().m_luminance.IsInRange(25); }, true, kValid},
        {"ZAV50_230", "speed 255", [](DSetup& s) { return s.GetUI().m_speed.IsInRange(255); }, true, kValid},
        {"ZAV50_230", "speed 256", [](DSetup& s) { return s.GetUI().m_speed.IsInRange(256); }, false, kErrOutOfRange},
        {"ZAV50_230", "screen saver 500", [](DSetup& s) { return s.GetUI().m_screenSaveTime.IsInRange(500); }, true, kValidNoMessage},
        {"ZAV90_100", "luminance 30", [](DSetup& s) { return s.GetUI().m_luminance.IsInRange(30); }, true, kValidNoMessage},
        {"ZAV90_100", "screen saver 99", [](DSetup& s) { return s.GetUI().m_screenSaveTime.IsInRange(99); }, true, kValid},
        {"ZAV90_100", "screen saver 100", [](DSetup& s) { return s.GetUI().m_screenSaveTime.IsInRange(100); }, false, kErrNotValid},
        {"ZAV90_100", "colour 300", [](DSetup& s) { return s.GetUI().m_bgColor.IsInRange(300); }, true, kValidNoMessage},
        {"ZAVJ700_100", "window colour 15", [](DSetup& s) { return s.GetUI().m_windowColor.IsInRange(15); }, true, kValid},
        {"ZAVJ700_100", "window colour 16", [](DSetup& s) { return s.GetUI().m_windowColor.IsInRange(16); }, false, kErrColor},
        {"ZAVJ300_100", "colour 16 on two colours", [](DSetup& s) { return s.GetUI().m_fgColor.IsInRange(16); }, true, kValidNoMessage},
        {"TARVIK60_420", "delimiter Comma", [](DSetup& s) { return s.GetUI().m_delimiter.IsChoiceAvailable(3); }, true, kValid},
        {"ZAVJ50_100", "no adapter", [](DSetup& s) { return s.GetUI().m_keyDelayTime.IsInRange(1); }, false, kValid},
    };
    RunChecks(cases);
    DSetupUI ui;
    EXPECT_EQ(ui.m_luminance.GetChoiceCount(), 5);
    EXPECT_EQ(ui.m_luminance.GetChoiceText(4), "100");
    EXPECT_EQ(ui.m_luminance.GetChoiceText(5), "??");
}

// Speed is made wrong first and luminance second, while the second Verify names luminance. The
// reported field is therefore the first bad one in field order, not the one changed first, and the
// validation code belongs to that field.
TEST(SetupUI, VerifyNamesTheFirstFieldInTheWalk)
{
    CurrentModel model("ZAV50_230");
    DSetupUI ui;
    DDataField* failing = nullptr;
    ui.m_speed.SetValue(256);
    EXPECT_FALSE(ui.Verify(0, failing));
    EXPECT_EQ(failing, &ui.m_speed);
    EXPECT_EQ(GetLastValidationCode(), kErrOutOfRange);
    ui.m_luminance.SetValue(30);
    EXPECT_FALSE(ui.Verify(0, failing));
    EXPECT_EQ(failing, &ui.m_luminance);
    EXPECT_EQ(GetLastValidationCode(), kErrNotValid);

    // Takes over as the current model for the rest of the test. The object built next belongs to a
    // colour model, where the foreground colour is offered and therefore checked.
    CurrentModel j700("ZAVJ700_100");
    DSetupUI colours;
    colours.m_fgColor.SetValue(16);
    EXPECT_FALSE(colours.Verify(0, failing));
    EXPECT_EQ(failing, &colours.m_fgColor);
    colours.m_fgColor.SetValue(0);
    EXPECT_TRUE(colours.Verify(0, failing));
    // A successful Verify must reset the pointer, which still holds the colour field from the
    // failed call before.
    EXPECT_EQ(failing, nullptr);
}

// ---- Online change, data buffer, recipes, transparent mode ------------------------------------

TEST(SetupOnline, SwitchesOfferedAndDefaultedPerVariant)
{
    struct Row { const char* model; const char* offered; bool timeChannels; bool supported; };
    const Row rows[] = {{"ZAV50_230", "1110", true, true}, {"ZAV90_100", "1111", true, true},
                        {"ZAVJ700_100", "1000", true, true}, {"ZAVJ50_100", "0000", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        CurrentModel model(row.model);
        DSetupOnline online;
        // Set against the default, so that Initialize has something to undo. A supported model
        // turns it back to false, and ZAVJ50_100 leaves it true, which is why the expected value
        // below is the opposite of "supported".
        online.m_functionKeys.SetValue(true);
        online.Initialize();
        EXPECT_EQ(Offered(online), row.offered);
        EXPECT_EQ(online.m_timeChannels.GetValue(), row.timeChannels);
        EXPECT_EQ(online.m_functionKeys.GetValue(), !row.supported);
        DDataField* failing = nullptr;
        // Without an adapter Verify refuses the object as a whole, whatever its fields hold.
        EXPECT_EQ(online.Verify(0, failing), row.supported);
    }
}

TEST(SetupDataBuffert, SizeIsAtMostHalfTheMemoryAndVerifyChecksItAfterTheReadRegister)
{
    CurrentModel model("ZAV90_100");
    DSetupDataBuffert buffer;
    EXPECT_EQ(Offered(buffer), "110");
    // The largest size that passes is 32767; one more is refused as too large.
    EXPECT_TRUE(buffer.m_size.IsInRange(32767));
    EXPECT_FALSE(buffer.m_size.IsInRange(32768));
    EXPECT_EQ(GetLastValidationCode(), kErrTooLarge);

    DDataField* failing = nullptr;
    EXPECT_TRUE(buffer.Verify(0, failing));
    // SetValue takes a value beyond the limit without complaint. It is Verify that finds it and
    // names the size field.
    buffer.m_size.SetValue(40000);
    EXPECT_FALSE(buffer.Verify(0, failing));
    EXPECT_EQ(failing, &buffer.m_size);

    // The same buffer is asked again under another model. Its answers follow the terminal that is
    // current now, not the one it was built on.
    CurrentModel j700("ZAVJ700_100");
    EXPECT_FALSE(buffer.IsSupportedByTerminal());
    EXPECT_EQ(Offered(buffer), "000");
}

// Reads an older section layout into the buffer. The return value tells whether the section was
// found: 1 after reading it, 0 when the text has none.
TEST(SetupDataBuffert, LegacyDatalogSectionSetsRegistersAndSize)
{
    CurrentModel model("ZAV90_100");
    DSetupDataBuffert buffer;
    TextFormFile file;
    // Covers several rules at once. The key in [Setup] must not count, or the control register
    // would be D1; key names match in any letter case, since LOGCTRLIO and logRdMapIO are both
    // taken; and the unknown key Other is passed over.
    file.OpenText("[Setup]\nlogCtrlIO=D1\n[DATALOG]\nLOGCTRLIO=D10\nLogSize=300\nlogRdMapIO=D20\nOther=1\n[Alarm]\n");
    // Moves to the first line; the reading below starts from a line already fetched.
    file.NextLine();
    EXPECT_EQ(buffer.ReadLegacyText(file), 1);
    // Reading stops at the next section's heading and leaves the file there, so a caller can go on
    // with [Alarm].
    EXPECT_EQ(file.GetSectionName(), "Alarm");
    EXPECT_EQ(buffer.m_ioControl.GetText(), "D10");
    EXPECT_EQ(buffer.m_size.GetValue(), 300u);
    EXPECT_EQ(buffer.m_ioRead.GetText(), "D20");

    // LogSize stands in another section here, so nothing may be read: the 300 from the first file
    // stays.
    TextFormFile none;
    none.OpenText("[Setup]\nLogSize=5\n");
    none.NextLine();
    EXPECT_EQ(buffer.ReadLegacyText(none), 0);
    EXPECT_EQ(buffer.m_size.GetValue(), 300u);
}

TEST(SetupRecipeSignals, DefaultsDirectoryLimitAndNames)
{
    struct Row { const char* model; int limit; const char* first; };
    // The three rows have limits of 32, 8 and 0 directories. The model with no directories also
    // gives the first one no name.
    for (const Row& row : {Row{"TARVIK30_420", 32, "DEFAULT"}, Row{"TARVIK12_400", 8, "DEFAULT"}, Row{"ZAV90_100", 0, ""}}) {
        SCOPED_TRACE(row.model);
        CurrentModel model(row.model);
        DSetupRecipeSignals recipes;
        EXPECT_EQ(recipes.GetDirectoryLimit(), row.limit);
        EXPECT_FALSE(recipes.m_enableDirectories.GetValue());
        EXPECT_EQ(recipes.m_directories[0].GetText(), row.first);
        // Starts at 1 because the first directory alone gets a default name; the others must be
        // empty on the three models.
        for (std::size_t i = 1; i < recipes.m_directories.size(); ++i)
            EXPECT_EQ(recipes.m_directories[i].GetText(), "");
    }
    // The setup passed in is not used. A recipe object is built inside the check instead, at a
    // time when the case's model is current. Eight characters of letters, digits and underscore
    // pass and a ninth is too long; a hyphen or a byte above 0x7F counts as a wrong character.
    const CheckCase cases[] = {
        {"TARVIK30_420", "8 characters", [](DSetup&) { return DSetupRecipeSignals().m_directories[3].IsValidText("AZaz_09x"); }, true, kValid},
        {"TARVIK30_420", "9 characters", [](DSetup&) { return DSetupRecipeSignals().m_directories[3].IsValidText("ABCDEFGHI"); }, false, kErrStringTooLong},
        {"TARVIK30_420", "hyphen", [](DSetup&) { return DSetupRecipeSignals().m_directories[3].IsValidText("A-B"); }, false, kErrInvalidCharacter},
        {"TARVIK30_420", "umlaut", [](DSetup&) { return DSetupRecipeSignals().m_directories[3].IsValidText("\xE4"); }, false, kErrInvalidCharacter},
    };
    RunChecks(cases);
}

// The check names the fault of the first directory with its own message.
TEST(SetupRecipeSignals, VerifyRefusesABadFirstDirectoryWithItsFault)
{
    CurrentModel model("TARVIK30_420");
    DSetupRecipeSignals recipes;
    DDataField* failing = nullptr;
    EXPECT_TRUE(recipes.Verify(0, failing));
    recipes.m_directories[1].SetText("A-B");  // only the first one is checked
    EXPECT_TRUE(recipes.Verify(0, failing));
    // Two names with different faults: a blank is a wrong character, and nine letters are one more
    // than allowed. The pending message is not cleared between them, so the second fault must
    // replace the first one's code and message.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"A B", kErrInvalidCharacter, "Invalid character in string"},
        {"ABCDEFGHI", kErrStringTooLong, "String is too long"},
    };
    for (const auto& [name, code, message] : cases) {
        SCOPED_TRACE(name);
        recipes.m_directories[0].SetText(name);
        EXPECT_FALSE(recipes.Verify(0, failing));
        EXPECT_EQ(failing, &recipes.m_directories[0]);
        EXPECT_EQ(GetLastValidationCode(), code);
        EXPECT_EQ(GetPendingMessage(), message);
    }
}

// Writes a changed object as text, reads it into a second one and compares the two. The second
// object is then initialized to show that this gives up the values read.
TEST(SetupTranspCfg, InitializeTakesTheDefaultsAndTheTextFormKeepsTheKeywords)
{
    CurrentModel model("TARVIK30_420");
    DSetupTranspCfg config;
    // The three values set here differ from the defaults checked at the end. Reading them back and
    // resetting them are therefore both visible.
    config.m_mode.SetValue(2);
    config.m_controller.SetValue(2);
    config.m_timeOut.SetValue(10);
    const std::string text = TextForm(config);
    EXPECT_NE(text.find("Mode=Passthrough\n"), std::string::npos);
    // The text form stores the keyword, without a blank; the listing test further down expects the
    // display text "Controller 2" for the same value.
    EXPECT_NE(text.find("Controller=Controller2\n"), std::string::npos);
    DSetupTranspCfg read;
    ReadFirstSectionInto(text, read);
    EXPECT_TRUE(read.IsEquivalent(config));
    read.Initialize();
    EXPECT_EQ(read.m_mode.GetKeyword(), "Transparent");
    EXPECT_EQ(read.m_controller.GetKeyword(), "Controller1");
    EXPECT_EQ(read.m_timeOut.GetValue(), 5u);

    // On this model a new object's time-out is 0 instead of the 5 that TARVIK30_420 gives.
    CurrentModel none("ZAVJ300_100");
    EXPECT_EQ(DSetupTranspCfg().m_timeOut.GetValue(), 0u);
}

// ---- Printer and disk -------------------------------------------------------------------------

TEST(SetupPrinter, OfferedFieldsAndDefaultsPerVariant)
{
    struct Row
    {
        const char* model;
        // Left empty, the row's name is a class name to make a model from. Otherwise the terminal
        // is made from these variants, and the name serves as a label for the trace.
        std::map<AdapterKind, const char*> variants;
        const char* offered;  // Handshake NewLine PageLength GrSize GrOri TextOri Type Port Paper Dump IODisable
        // On ZAVJ50_100 these are the constructor's values, since nothing there supplies defaults.
        std::uint32_t grSize, grOrientation, printerType, paperType;
    };
    const Row rows[] = {
        {"ZAV50_230", {}, "11100000000", 1, 2, 0, 0},
        {"TARVIK20_100", {}, "11100000001", 1, 2, 0, 0},
        {"ZAV90_110", {}, "11111000000", 2, 1, 0, 0},
        {"TARVIK30_100", {}, "11111000001", 2, 1, 0, 0},
        {"J900", {{AdapterKind::SetupPrinter, "TOSetupPrinter_J900"}}, "11101111110", 2, 2, 2, 1},
        {"TARVIK70", {{AdapterKind::SetupPrinter, "TOSetupPrinter_TARVIK70"}}, "11101111111", 2, 2, 2, 1},
        {"J700_400", {{AdapterKind::SetupPrinter, "TOSetupPrinter_J700_400"}}, "11111111111", 1, 1, 2, 1},
        {"ZAVJ50_100", {}, "00000000000", 1, 2, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        // Both branches end as a pointer to Terminal, so the rest of the loop does not care how
        // the model was made.
        std::unique_ptr<Terminal> terminal = row.variants.empty() ? MakeModel(row.model)
                                                                  : std::make_unique<RenamedVariants>(row.variants);
        ScopedCurrentTerminal current(terminal.get());
        DSetupPrinter printer;
        EXPECT_EQ(Offered(printer), row.offered);
        const bool supported = std::string(row.model) != "ZAVJ50_100";
        EXPECT_EQ(printer.m_pageLength.GetValue(), supported ? 60u : 0u);
        // The two handshakes show who set the value: XON/XOFF is the default of the models with a
        // printer setup, RTS/CTS is what the constructor leaves.
        EXPECT_EQ(printer.m_handshake.GetKeyword(), supported ? "XON/XOFF" : "RTS/CTS");
        EXPECT_EQ(printer.m_grSize.GetValue(), row.grSize);
        EXPECT_EQ(printer.m_grOrientation.GetValue(), row.grOrientation);
        EXPECT_EQ(printer.m_printerType.GetValue(), row.printerType);
        EXPECT_EQ(printer.m_paperType.GetValue(), row.paperType);
    }
}

// The two models share the printer variant and differ in the variant for the expansion ports. A
// different answer for printer type 3 therefore comes from the cards the model can hold, not from
// the printer's own table.
TEST(SetupPrinter, PclPrinterNeedsTheParallelCardAndTripleSizeIsRefused)
{
    const std::map<AdapterKind, const char*> withCard = {{AdapterKind::SetupPrinter, "TOSetupPrinter_J700_400"},
                                                         {AdapterKind::SetupExpansionPorts, "TOSetupExpansionPorts_J700_400"}};
    const std::map<AdapterKind, const char*> tarvik41 = {{AdapterKind::SetupPrinter, "TOSetupPrinter_J700_400"},
                                                         {AdapterKind::SetupExpansionPorts, "TOSetupExpansionPorts_TARVIK41"}};
    RenamedVariants cardModel(withCard);
    RenamedVariants noCardModel(tarvik41);
    {
        ScopedCurrentTerminal current(&cardModel);
        DSetupPrinter printer;
        EXPECT_TRUE(printer.m_printerType.IsChoiceAvailable(3));
        // Size 3 is refused while size 4 passes, so this is a gap within the choices and not an
        // upper limit.
        EXPECT_FALSE(printer.m_grSize.IsChoiceAvailable(3));
        EXPECT_TRUE(printer.m_grSize.IsChoiceAvailable(4));
        EXPECT_TRUE(printer.m_paperType.IsChoiceAvailable(14));
    }
    // From here on the model without the card is current; the one above ended with its block.
    ScopedCurrentTerminal current(&noCardModel);
    DSetupPrinter printer;
    EXPECT_FALSE(printer.m_printerType.IsChoiceAvailable(3));
    EXPECT_EQ(GetLastValidationCode(), kErrNotValid);
    // The refused type can still be stored. Verify has to find it later, which matters when a
    // setup is moved to a model without the card.
    printer.m_printerType.SetValue(3);
    DDataField* failing = nullptr;
    EXPECT_FALSE(printer.Verify(0, failing));
    EXPECT_EQ(failing, &printer.m_printerType);
    // Values outside the table are not checked and do not end the walk.
    printer.m_printerType.SetValue(0);
    printer.m_screenDump.SetValue(7);
    EXPECT_TRUE(printer.Verify(0, failing));
}

// Covers values that pass, that are refused, and that are let through because the field is not
// offered. Graphic size 3 shows the difference: ZAV50_230 does not offer the field and passes it,
// ZAV90_110 offers it and refuses it.
TEST(SetupPrinter, ChecksAndTheFirstFailingField)
{
    const CheckCase cases[] = {
        {"ZAV50_230", "page length 999", [](DSetup& s) { return s.GetPrinter().m_pageLength.IsInRange(999); }, true, kValid},
        {"ZAV50_230", "page length 1000", [](DSetup& s) { return s.GetPrinter().m_pageLength.IsInRange(1000); }, false, kErrTooLarge},
        {"ZAV50_230", "line end CR/LF", [](DSetup& s) { return s.GetPrinter().m_newLine.IsChoiceAvailable(0); }, true, kValid},
        {"ZAV50_230", "handshake 3", [](DSetup& s) { return s.GetPrinter().m_handshake.IsChoiceAvailable(3); }, false, kErrNotValid},
        {"ZAV50_230", "graphic size Triple", [](DSetup& s) { return s.GetPrinter().m_grSize.IsChoiceAvailable(3); }, true, kValidNoMessage},
        {"ZAV90_110", "graphic size Triple", [](DSetup& s) { return s.GetPrinter().m_grSize.IsChoiceAvailable(3); }, false, kErrNotValid},
        {"ZAV90_110", "printer type", [](DSetup& s) { return s.GetPrinter().m_printerType.IsChoiceAvailable(3); }, true, kValidNoMessage},
        {"ZAVJ50_100", "no adapter", [](DSetup& s) { return s.GetPrinter().m_handshake.IsChoiceAvailable(1); }, false, kValid},
    };
    RunChecks(cases);

    CurrentModel root("ZAV50_230");
    DSetupPrinter printer;
    printer.m_grSize.SetValue(3);
    DDataField* failing = nullptr;
    EXPECT_TRUE(printer.Verify(0, failing));  // not offered, not checked
    // The page length is spoilt before the handshake, but the handshake is reported, because it
    // comes earlier in the field order.
    printer.m_pageLength.SetValue(1000);
    printer.m_handshake.SetValue(0);
    EXPECT_FALSE(printer.Verify(0, failing));
    EXPECT_EQ(failing, &printer.m_handshake);

    // The same graphic size that Verify ignored on ZAV50_230 must fail here, where the field is
    // offered.
    CurrentModel series90("ZAV90_110");
    DSetupPrinter graphics;
    graphics.m_grSize.SetValue(3);
    EXPECT_FALSE(graphics.Verify(0, failing));
    EXPECT_EQ(failing, &graphics.m_grSize);
}

// The two orientation lines differ in one letter's case. "LandScape" is a known keyword and sets
// 2; "Landscape" is not, so that field keeps its 1 and reading goes on with the next line.
TEST(SetupPrinter, KeywordsAreCaseSensitiveInTheTextForm)
{
    CurrentModel model("ZAV90_110");
    DSetupPrinter printer;
    ReadFirstSectionInto("[SetupPrinter]\nPrinterType=HP PLC 5\nGrOrientation=Landscape\nTextOrientation=LandScape\n", printer);
    EXPECT_EQ(printer.m_printerType.GetValue(), 3u);
    EXPECT_EQ(printer.m_grOrientation.GetValue(), 1u);  // unchanged
    EXPECT_EQ(printer.m_textOrientation.GetValue(), 2u);
}

// The J300 takes sizes from 128 to 2048, both ends included, while ZAVJ700_110 accepts 5. The
// limits therefore belong to the variant and not to the field.
TEST(SetupDisk, SizeRangeOfTheJ300AndDefaults)
{
    const CheckCase cases[] = {
        {"ZAVJ300_100", "127", [](DSetup& s) { return s.GetDisk().m_size.IsInRange(127); }, false, kErrTooSmall},
        {"ZAVJ300_100", "128", [](DSetup& s) { return s.GetDisk().m_size.IsInRange(128); }, true, kValid},
        {"ZAVJ300_100", "2048", [](DSetup& s) { return s.GetDisk().m_size.IsInRange(2048); }, true, kValid},
        {"ZAVJ300_100", "2049", [](DSetup& s) { return s.GetDisk().m_size.IsInRange(2049); }, false, kErrTooLarge},
        {"ZAVJ700_110", "5", [](DSetup& s) { return s.GetDisk().m_size.IsInRange(5); }, true, kValid},
        {"ZAVJ700_110", "extension", [](DSetup& s) { return s.GetDisk().m_extension.IsValidText("LONGER"); }, true, kValid},
    };
    RunChecks(cases);
    {
        CurrentModel model("ZAVJ300_100");
        DSetupDisk disk;
        EXPECT_EQ(Offered(disk), "111");
        EXPECT_EQ(disk.m_size.GetValue(), 128u);
        EXPECT_EQ(disk.m_extension.GetText(), "SKV");
        EXPECT_EQ(disk.m_separator.GetValue(), 59u);
        // Stored without a check although it is above 2048; the refusal comes from Verify, which
        // names the field.
        disk.m_size.SetValue(4000);
        DDataField* failing = nullptr;
        EXPECT_FALSE(disk.Verify(0, failing));
        EXPECT_EQ(failing, &disk.m_size);
    }
    // Here the model has no disk setup: no field is offered, the values stay empty or 0, and
    // Verify refuses the object.
    CurrentModel none("TARVIK30_420");
    DSetupDisk disk;
    EXPECT_EQ(Offered(disk), "000");
    EXPECT_EQ(disk.m_extension.GetText(), "");
    EXPECT_EQ(disk.m_separator.GetValue(), 0u);
    EXPECT_FALSE(disk.Verify(0));
}

// ---- Expansion slots and cards ------------------------------------------------------------------

TEST(SetupExpansionPorts, CardTypesPerVariant)
{
    // Card types 1 to 11 as the model takes them.
    struct Row { const char* model; const char* accepted; int slots; };
    // Position n of the string stands for card type n, so "11000101110" means that types 1, 2, 6,
    // 8, 9 and 10 are taken.
    const Row rows[] = {
        {"ZAVJ700_110", "11110000000", 2},   // root
        {"ZAVJ300_100", "11110000000", 1},   // J300
        {"ZAVJ300_110", "11110100000", 1},   // J300_110
        {"TARVIK30_100", "11000100000", 2},  // TARVIK
        {"TARVIK30_400", "11000101110", 1},  // TARVIK30_200, no CF/Ethernet port before 4.20
        {"TARVIK30_420", "11000101111", 1},
        {"ZAV90_100", "00000000000", 0},     // no slots
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        CurrentModel model(row.model);
        DSetupExpansionPorts ports;
        std::string accepted;
        // Asks for each type from 1 to 11 in turn on the first slot. Type 12 is beyond the table
        // and is asked separately below on the second slot.
        for (std::uint32_t type = 1; type <= 11; ++type)
            accepted += ports.m_card1Type.IsChoiceAvailable(type) ? '1' : '0';
        EXPECT_EQ(accepted, row.accepted);
        EXPECT_FALSE(ports.m_card2Type.IsChoiceAvailable(12));
        // Both type fields count as offered on each row, even on ZAV90_100, where no card type
        // passes. Being offered thus says nothing about there being a slot.
        EXPECT_EQ(Offered(ports), "11");
    }
}

TEST(SetupExpansionPorts, EthernetCardsNeedTheirPortKind)
{
    for (const char* model : {"TARVIK30_400", "TARVIK30_420"}) {
        SCOPED_TRACE(model);
        CurrentModel current(model);
        // The expected answers for types 10 and 11 are taken from the terminal's own ports. The
        // last check of the loop then fixes which of the two models has the port, so the
        // comparison cannot pass by both sides being wrong together.
        const bool hasCfet = current.Get()->HasPort(kPortCfet);
        DSetupExpansionPorts ports;
        EXPECT_EQ(ports.m_card1Type.IsChoiceAvailable(10), current.Get()->HasPort(kPortEthernetCx));
        EXPECT_EQ(ports.m_card1Type.IsChoiceAvailable(11), hasCfet);
        EXPECT_EQ(hasCfet, std::string(model) == "TARVIK30_420");
    }
}

// Controller 1 as the port rules see it, with a legacy model code.
class ControllerOfCode final : public PortEnvironment
{
public:
    // The code is the single fact this environment supplies. The other queries answer with null or
    // 0: no driver, no assigned port and no card port.
    explicit ControllerOfCode(std::uint32_t code) : m_code(code) {}
    ControllerDriverQueries* GetControllerDriver(int) override { return nullptr; }
    int GetAssignedPort(int) override { return 0; }
    int GetCardPort(int, int) override { return 0; }
    // Other controllers than the first get 0, a code the test below shows to be accepted.
    std::uint32_t GetControllerLegacyModelCode(int controller) override { return controller == 1 ? m_code : 0; }

private:
    std::uint32_t m_code;
};

// Of the codes tried, 38 is refused with a message code of its own, while 37 and 0 pass. The card
// type and the terminal stay the same, so the refusal comes from the controller.
TEST(SetupExpansionPorts, ThePortCardRefusesTheDf1Controllers)
{
    CurrentModel model("ZAVJ700_110");
    DSetupExpansionPorts ports;
    for (const auto& [code, accepted, expected] : {std::tuple{38u, false, kErrControllerWithVrc50J},
                                                   {37u, true, kValid}, {0u, true, kValid}}) {
        SCOPED_TRACE(code);
        // Must be declared before the environment that points to it, so that it is destroyed after
        // it.
        ControllerOfCode controller(code);
        ScopedPortEnvironment environment(&controller);
        // Removes what the previous case left, since the code is compared on passing cases too.
        ClearPendingMessage();
        EXPECT_EQ(ports.m_card1Type.IsChoiceAvailable(3), accepted);
        EXPECT_EQ(GetLastValidationCode(), expected);
    }
}

TEST(SetupExpansionPorts, SlotsAndThePairRule)
{
    // The last member tells which slot's field Verify must name on failure: the second for a
    // broken pair or a bad second card, the first for a bad first card.
    struct Case { const char* model; std::uint32_t card1, card2; bool passes; int code; bool secondFails; };
    // Two empty slots, 1 and 1, may be equal, but two equal cards such as 4 and 4 may not. Types
    // 9, 10 and 11 count as the same kind: 9 with 10 is refused as a duplicate even though the
    // numbers differ.
    const Case cases[] = {
        {"ZAVJ700_120", 1, 1, true, kValid, false},
        {"ZAVJ700_120", 4, 2, true, kValid, false},
        {"ZAVJ700_120", 4, 4, false, kErrSameAsOther, true},
        {"TARVIK30_100", 6, 6, false, kErrSameAsOther, true},
        {"ZAVJ700_120", 1, 6, false, kErrNotValid, true},         // slot 2 holds a card the model refuses
        {"TARVIK30_420", 9, 10, false, kErrSameAsOther, true},    // one slot: the pair rule still counts
        {"TARVIK30_420", 9, 11, false, kErrSameAsOther, true},
        {"TARVIK30_420", 1, 7, true, kValid, false},              // slot 2 of a one-slot model is not checked
        {"TARVIK30_420", 7, 1, false, kErrNotValid, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.card1) + "/" + std::to_string(c.card2));
        CurrentModel model(c.model);
        DSetupExpansionPorts ports;
        ports.m_card1Type.SetValue(c.card1);
        ports.m_card2Type.SetValue(c.card2);
        DDataField* failing = nullptr;
        EXPECT_EQ(ports.Verify(0, failing), c.passes);
        EXPECT_EQ(GetLastValidationCode(), c.code);
        // The failing field is compared on refused cases alone.
        if (!c.passes) {
            EXPECT_EQ(failing, c.secondFails ? &ports.m_card2Type : &ports.m_card1Type);
        }
    }
}

// Both slots have their own PROFIBUS-DP settings, and they count when the slot's card type selects
// them. With card 4 in slot 1 and card 2 in slot 2, the first settings are ignored and the second
// are checked and compared.
TEST(SetupExpansionPorts, VerifyAndCompareTheCardEachSlotSelects)
{
    CurrentModel model("ZAVJ700_120");
    DSetupExpansionPorts ports;
    ports.m_card1Type.SetValue(4);
    ports.m_card2Type.SetValue(2);
    ports.m_pbdp1.m_ioAreaSize.SetValue(0);  // slot 1 holds no PROFIBUS-DP card
    DDataField* failing = nullptr;
    EXPECT_TRUE(ports.Verify(0, failing));
    // One above the largest size of 200. Slot 2 does hold the card, so this value is checked,
    // unlike the 0 above.
    ports.m_pbdp2.m_ioAreaSize.SetValue(201);
    EXPECT_FALSE(ports.Verify(0, failing));
    EXPECT_EQ(failing, &ports.m_pbdp2.m_ioAreaSize);
    EXPECT_EQ(GetLastValidationCode(), kErrNotValid);

    DSetupExpansionPorts other;
    // The copy takes over the card types as well, so the comparisons that follow differ just in
    // the settings changed afterwards.
    other.CopyFrom(ports);
    EXPECT_TRUE(other.IsEquivalent(ports));
    other.m_pbdp1.m_ioAreaSize.SetValue(50);
    EXPECT_TRUE(other.IsEquivalent(ports));  // not selected
    // The same change as before, now in the settings that slot 2 selects, makes the objects
    // differ.
    other.m_pbdp2.m_ioAreaSize.SetValue(50);
    EXPECT_FALSE(other.IsEquivalent(ports));

    // Reporting every difference goes on past slots holding different cards.
    DSetupExpansionPorts empty;
    SetVerifyMode(true);
    EXPECT_FALSE(ports.IsEquivalent(empty));
    // The mode and the list belong to no object, so both have to be undone here; otherwise later
    // comparisons would still run in this mode.
    SetVerifyMode(false);
    DeleteVerifyList();
}

// GetCardPort turns a slot and a port on its card into one port number, with 0 for none.
TEST(SetupExpansionPorts, PortsOfTheCardsInTheSlots)
{
    CurrentModel model("ZAVJ700_110");
    DSetupExpansionPorts ports;
    struct Case { std::uint32_t card; int slot, port, value; };
    // Card 8 shows the counting: its port 1 gives 7 and its port 3 gives 9. The result is 0 for a
    // port below 1 or beyond the card's last, for card 4, which has no port, and for a slot 3. In
    // that last case the loop stores the card in slot 2, so the 0 comes from the slot number asked
    // for.
    const Case cases[] = {
        {8, 2, 3, 9}, {8, 2, 1, 7}, {2, 1, 1, 11}, {2, 1, 2, 0}, {3, 1, 2, 5}, {7, 1, 1, 10},
        {9, 1, 1, 12}, {10, 2, 1, 13}, {11, 1, 1, 14}, {11, 1, 0, 0}, {4, 1, 1, 0}, {8, 3, 1, 0}, {8, 2, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.card) + " slot " + std::to_string(c.slot) + " port " + std::to_string(c.port));
        (c.slot == 1 ? ports.m_card1Type : ports.m_card2Type).SetValue(c.card);
        EXPECT_EQ(ports.GetCardPort(c.slot, c.port), c.value);
    }
    // On a model without slots the answer is 0 although slot 1 holds card 2, which gave 11 above.
    CurrentModel none("ZAV90_100");
    ports.m_card1Type.SetValue(2);
    EXPECT_EQ(ports.GetCardPort(1, 1), 0);
}

// With false PurgeUnsupported reports whether something would have to go and leaves the values
// alone; with true it also empties the slots. An empty slot has the value 1.
TEST(SetupExpansionPorts, AModelChangeEmptiesSlotsTheNewModelCannotHold)
{
    auto twoSlots = MakeModel("ZAVJ700_110");
    auto oneSlot = MakeModel("ZAVJ300_100");
    std::unique_ptr<DSetupExpansionPorts> ports;
    {
        // Built on the two-slot model and changed later under the other one, as happens when a
        // setup changes its model.
        ScopedCurrentTerminal current(twoSlots.get());
        ports = std::make_unique<DSetupExpansionPorts>();
    }
    ScopedCurrentTerminal current(oneSlot.get());
    ScopedPreviousTerminal previous(twoSlots.get());
    // New slots are empty, so there is nothing to report yet.
    EXPECT_FALSE(ports->PurgeUnsupported(false));

    ports->m_card1Type.SetValue(5);  // the I/O card: no model has its setup
    // ZAVJ300_100 does take card 4, but it has one slot, so in slot 2 the card must go all the
    // same.
    ports->m_card2Type.SetValue(4);
    EXPECT_TRUE(ports->PurgeUnsupported(false));
    // Both cards are still there: the call with false reported them and changed nothing.
    EXPECT_EQ(ports->m_card1Type.GetValue(), 5u);
    EXPECT_EQ(ports->m_card2Type.GetValue(), 4u);
    EXPECT_TRUE(ports->PurgeUnsupported(true));
    EXPECT_EQ(ports->m_card1Type.GetValue(), 1u);
    EXPECT_EQ(ports->m_card2Type.GetValue(), 1u);

    // On a two-slot model only the I/O card goes.
    ScopedCurrentTerminal back(twoSlots.get());
    ScopedPreviousTerminal from(oneSlot.get());
    // Card 4 is now in a slot the model has and must stay; the I/O card goes from slot 2 just as
    // it went from slot 1.
    ports->m_card1Type.SetValue(4);
    ports->m_card2Type.SetValue(5);
    EXPECT_TRUE(ports->PurgeUnsupported(true));
    EXPECT_EQ(ports->m_card1Type.GetValue(), 4u);
    EXPECT_EQ(ports->m_card2Type.GetValue(), 1u);
}

// A variant can start with a card in slot 1. The second slot must start empty, with the value 1,
// on the three variants.
TEST(SetupExpansionPorts, DefaultsOfTheSingleCardVariants)
{
    struct Row { const char* variant; std::uint32_t slot1; };
    for (const Row& row : {Row{"TOSetupExpansionPorts_J150ET_410", 9}, Row{"TOSetupExpansionPorts_TARVIK41", 11},
                           Row{"TOSetupExpansionPorts_J900_VT", 5}}) {
        SCOPED_TRACE(row.variant);
        // Replaces the one variant under test; the slots object is built afterwards, with this
        // model current, to take its default card.
        RenamedVariants model({{AdapterKind::SetupExpansionPorts, row.variant}});
        ScopedCurrentTerminal current(&model);
        DSetupExpansionPorts ports;
        EXPECT_EQ(ports.m_card1Type.GetValue(), row.slot1);
        EXPECT_EQ(ports.m_card2Type.GetValue(), 1u);
    }
}

TEST(SetupExpansionPorts, CardNamesAndTwoProfibusSectionsInTheirSlots)
{
    CurrentModel model("ZAVJ700_120");
    DSetupExpansionPorts ports;
    // A card has two names, one for display and one for files: the text "VRC CF/ET" is understood,
    // and the keyword comes out as "VRC-CFET".
    ports.m_card1Type.SetText("VRC CF/ET");
    EXPECT_EQ(ports.m_card1Type.GetKeyword(), "VRC-CFET");
    // Positions count from 0 and values from 1, so position 1 is the card with the value 2.
    EXPECT_EQ(ports.m_card2Type.GetChoiceText(1), "VRC PBDP");
    EXPECT_EQ(ports.m_card2Type.GetChoiceText(2), "VRC 50J");

    // Both PROFIBUS-DP sections have the same name, so their order alone assigns them: the first
    // goes to slot 1, the second to slot 2. The keyboard card's section is read too, although
    // neither slot holds that card. The second section does not mention EightBitDevsPerByte, so
    // slot 2 keeps the default TRUE.
    ReadFirstSectionInto("[SetupExpansionPorts]\nCard1Type=VRC-PBDP\nCard2Type=VRC-PBDP\n"
                 "    [[SetupCardVRC128J]]\n    NumberOfKeys=12\n"
                 "    [[SetupCardPBDP]]\n    IOAreaSize=11\n    EightBitDevsPerByte=FALSE\n"
                 "    [[SetupCardPBDP]]\n    IOAreaSize=22\n",
                 ports);
    EXPECT_EQ(ports.m_card1Type.GetValue(), 2u);
    EXPECT_EQ(ports.m_pbdp1.m_ioAreaSize.GetValue(), 11u);
    EXPECT_FALSE(ports.m_pbdp1.m_eightBitDevsPerByte.GetValue());
    EXPECT_EQ(ports.m_pbdp2.m_ioAreaSize.GetValue(), 22u);
    EXPECT_TRUE(ports.m_pbdp2.m_eightBitDevsPerByte.GetValue());
    EXPECT_EQ(ports.m_keyboardCard.m_numberOfKeys.GetValue(), 12u);
    DSetupExpansionPorts again;
    // Writing the object and reading it again must keep the order of the two sections, or 11 and
    // 22 would change places.
    ReadFirstSectionInto(TextForm(ports), again);
    EXPECT_EQ(again.m_pbdp1.m_ioAreaSize.GetValue(), 11u);
    EXPECT_EQ(again.m_pbdp2.m_ioAreaSize.GetValue(), 22u);
}

TEST(SetupCards, ChecksDefaultsAndInitialize)
{
    CurrentModel model("ZAVJ700_120");  // PROFIBUS-DP and keyboard card
    DSetupCardPBDP pbdp;
    EXPECT_EQ(pbdp.m_ioAreaSize.GetValue(), 32u);
    EXPECT_TRUE(pbdp.m_eightBitDevsPerByte.GetValue());
    // The size may run from 1 to 200, both ends included.
    for (const auto& [size, inRange] : {std::pair{0u, false}, {1u, true}, {200u, true}, {201u, false}}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(pbdp.m_ioAreaSize.IsInRange(size), inRange);
    }
    // Initialize puts the size back to 32 on this card. The keyboard card below behaves
    // differently and keeps its 16 keys.
    pbdp.m_ioAreaSize.SetValue(7);
    pbdp.Initialize();
    EXPECT_EQ(pbdp.m_ioAreaSize.GetValue(), 32u);

    DSetupCardVR128J keyboard;
    EXPECT_EQ(Offered(keyboard), "110");
    keyboard.m_numberOfKeys.SetValue(16);
    keyboard.Initialize();
    EXPECT_EQ(keyboard.m_numberOfKeys.GetValue(), 16u);
    DDataField* failing = nullptr;
    // With 16 keys but no start address the check stops at the address and says that the object
    // has no signal.
    EXPECT_FALSE(keyboard.Verify(0, failing));
    EXPECT_EQ(failing, &keyboard.m_startIO);
    EXPECT_EQ(GetLastValidationCode(), kErrObjectWithoutIO);
    // The address is still missing, yet the number is reported: it is checked first, and 128 is
    // the most the test expects to pass.
    keyboard.m_numberOfKeys.SetValue(129);
    EXPECT_FALSE(keyboard.Verify(0, failing));
    EXPECT_EQ(failing, &keyboard.m_numberOfKeys);
    EXPECT_EQ(GetLastValidationCode(), kErrTooLarge);
    // A card with no keys needs no start address, so the same object passes now.
    keyboard.m_numberOfKeys.SetValue(0);
    EXPECT_TRUE(keyboard.Verify(0, failing));

    // This card has no support on the model, so Verify refuses it without naming a field of its
    // own.
    DSetupCardVR64J ioCard;
    EXPECT_FALSE(ioCard.IsSupportedByTerminal());
    EXPECT_FALSE(ioCard.Verify(0, failing));
}

// The size and use fields are set to 0, which is no entry of their tables, and Verify must refuse
// this. The printer's screen dump differs: there a value outside the table is let through.
TEST(SetupCards, MemoryCardRefusesValuesOutsideItsTables)
{
    CurrentModel model("ZAVJ300_110");
    DSetupCardMemory card;
    EXPECT_EQ(Offered(card), "111");
    EXPECT_EQ(card.m_use.GetKeyword(), "Backup");
    EXPECT_EQ(card.m_manufacturer.GetKeyword(), "AMD");
    EXPECT_EQ(card.m_size.GetKeyword(), "4MB");
    DDataField* failing = nullptr;
    EXPECT_TRUE(card.Verify(0, failing));
    card.m_size.SetValue(0);
    // A value without an entry gives 0 bytes instead of reading past the table.
    EXPECT_EQ(card.m_size.GetBytes(), 0u);
    EXPECT_FALSE(card.Verify(0, failing));
    EXPECT_EQ(failing, &card.m_size);
    EXPECT_EQ(GetLastValidationCode(), kErrNotValid);
    card.m_size.SetValue(2);
    // The entry after the default 4MB: 8 x 1024 x 1024 = 8388608 bytes.
    EXPECT_EQ(card.m_size.GetBytes(), 8388608u);
    // The size is valid again, so the use field is the one left to report.
    card.m_use.SetValue(0);
    EXPECT_FALSE(card.Verify(0, failing));
    EXPECT_EQ(failing, &card.m_use);
    EXPECT_FALSE(card.m_manufacturer.IsChoiceAvailable(2));

    // Under a model without this card the object offers nothing, and even use 1, a valid entry
    // before, is refused.
    CurrentModel none("ZAV90_100");
    EXPECT_EQ(Offered(card), "000");
    EXPECT_FALSE(card.m_use.IsChoiceAvailable(1));
}

// Takes a new device for each object, so that the returned texts can be joined in the order the
// test wants.
std::string Listing(Printable& item)
{
    TextPrintDevice device;
    PrintDocument(device, item, PrintSelection{}, 320, 240);
    return device.GetText();
}

// The listings through the text device: each offered field, in the listing's order.
TEST(SetupPeripheralsListings, OfferedFieldsAreListed)
{
    // Collects the listings of several models in one text. The blocks below limit how long a model
    // is current, and each object is built and printed inside the block of its model.
    std::string text;
    {
        CurrentModel model("TARVIK60_420");
        DSetupUI ui;
        // Set so that the colour line reads REVERSE; the remaining option lines show the model's
        // defaults.
        ui.m_reverse.SetValue(true);
        DSetupOnline online;
        DSetupTranspCfg transparent;
        transparent.m_controller.SetValue(2);
        text = Listing(ui) + Listing(online) + Listing(transparent);
    }
    {
        CurrentModel model("ZAV90_100");
        DSetupDataBuffert buffer;
        buffer.m_size.SetValue(300);
        text += Listing(buffer);
    }
    {
        CurrentModel model("ZAVJ300_100");
        DSetupDisk disk;
        text += Listing(disk);
    }
    {
        CurrentModel model("ZAVJ700_120");
        DSetupExpansionPorts ports;
        // With the PROFIBUS-DP card in slot 1 and the keyboard card in slot 2, the settings of
        // each card must follow the line of its slot. The area size 32 and the 8 bit devices per
        // byte are the card's defaults.
        ports.m_card1Type.SetValue(2);
        ports.m_card2Type.SetValue(4);
        ports.m_keyboardCard.m_numberOfKeys.SetValue(8);
        text += Listing(ports);
    }
    {
        CurrentModel model("ZAVJ300_110");
        // Printed by itself the memory card has no heading, so its three lines follow directly
        // after those of the slots.
        DSetupCardMemory card;
        text += Listing(card);
    }
    const char* const expected =
        "    TERMINAL OPTIONS\n"
        "     Screen save time : 0\n"
        "     Keyboard beep : YES\n"
        "     Keyboard repeat : YES\n"
        "     Display color : REVERSE\n"
        "    ONLINE SETTINGS\n"
        "     Time channels : YES\n"
        "    Transparent mode configuration\n"
        "     Mode : Transparent\n"
        "     Controller : Controller 2\n"
        "     Timeout (s) : 5\n"
        "    DATABUFFER SETTING\n"
        "     Buffer size : 300\n"
        "    SETUP DISK\n"
        "     Size : 128\n"
        "     Extension : SKV\n"
        "     Separator : 59\n"
        "    EXPANSION SLOTS\n"
        "     Expansion card slot 1 : VRC PBDP\n"
        "     Input/Output-area size (bytes): : 32\n"
        "     Nbr of Bit-devices per byte : 8\n"
        "     Expansion card slot 2 : VRC 128J\n"
        "     Number of keys : 8\n"
        "     Use : Backup\n"
        "     Manufacturer : AMD\n"
        "     Size : 4MB\n";
    EXPECT_EQ(text, expected);
}

// Every choice of every enumerated field goes into the text form as its keyword and comes back, and
// the archive stores it as a 16-bit word.
TEST(SetupPeripheralsFileForms, EveryChoiceRoundTripsByKeywordAndAsAWord)
{
    // These variants are chosen so that the enumerated fields of the objects below are offered.
    // The assertion in the loop stops the test if one is not.
    RenamedVariants model({{AdapterKind::SetupPrinter, "TOSetupPrinter_J700_400"},
                           {AdapterKind::SetupCardMemory, "TOSetupCardMemory"},
                           {AdapterKind::SetupTranspCfg, "TOSetupTranspCfg"},
                           {AdapterKind::SetupUI, "TOSetupUI_J700_600"}});
    ScopedCurrentTerminal current(&model);
    // Functions rather than objects, because each round trip needs a second, new object of the
    // same class to read into.
    const std::function<std::unique_ptr<DBase>()> makers[] = {
        [] { return std::make_unique<DSetupUI>(); },        [] { return std::make_unique<DSetupPrinter>(); },
        [] { return std::make_unique<DSetupTranspCfg>(); }, [] { return std::make_unique<DSetupCardMemory>(); },
        [] { return std::make_unique<DSetupExpansionPorts>(); },
    };
    for (const auto& make : makers) {
        const std::unique_ptr<DBase> object = make();
        FieldRef ref;
        for (int i = 0; DBase::GetFieldRef(*object, object->GetFieldEnumerator(0), i, ref); ++i) {
            // The walk meets fields of other kinds as well; the cast gives null for them and they
            // are skipped.
            auto* choice = dynamic_cast<DEnumerated*>(ref.field);
            if (!choice)
                continue;
            ASSERT_TRUE(choice->IsAvailable()) << choice->GetKeyName();
            for (const EnumEntry& entry : choice->GetEnumArray()) {
                SCOPED_TRACE(std::string(choice->GetKeyName()) + "=" + entry.keyword);
                // The object is not reset between choices, so a field already tested keeps its
                // last entry while the next field is tried.
                choice->SetValue(entry.value);
                const std::string text = TextForm(*object);
                // The line end belongs to the search, or a keyword would also be found as the
                // beginning of a longer one.
                EXPECT_NE(text.find(std::string(choice->GetKeyName()) + "=" + entry.keyword + "\n"), std::string::npos);
                // A new object starts with the defaults, so it can equal the written one only if
                // the text carried the values over.
                const std::unique_ptr<DBase> read = make();
                ReadFirstSectionInto(text, *read);
                EXPECT_TRUE(read->IsEquivalent(*object));

                Archive archive;
                choice->Serialize(archive);
                // The low byte comes first: entry 3 is stored as the bytes 3 and 0. The comparison
                // also fixes the length, so the field must write these two bytes and nothing else.
                const std::vector<std::uint8_t> word = {std::uint8_t(entry.value), std::uint8_t(entry.value >> 8)};
                EXPECT_EQ(archive.GetBytes(), word);
            }
        }
    }
}

} // namespace
