/*
 * Compares what the small text and graphic terminal models answer with expected values written out
 * as literals. One table drives models created by id through the registry; the other tests
 * construct model classes directly. The fixture starts with a single model switch on, and tests
 * write further switches to the profile and put the same question again, which tells answers read
 * afresh from answers remembered for the run. Adapter choices are compared as variant names
 * through a probe, so an adapter creator is registered just where a test needs a real adapter.
 * Port and memory tests install a project environment or a current terminal through scoped
 * objects, which must be alive while the model is asked.
 */
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "platform/Profile.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/ModelSwitches.h"
#include "terminals/TARVIK10_400.h"
#include "terminals/TARVIK12_420.h"
#include "terminals/TARVIK20_420.h"
#include "terminals/TARVIK30_420.h"
#include "terminals/TARVIK5_100.h"
#include "terminals/TARVIK60_420.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/TestSettings.h"
#include "tests/terminals/OneModelSwitch.h"
#include "tests/terminals/TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Reads the adapter variant a model's getter asks for.
struct VariantProbe : Terminal
{
    // Never instantiated: deriving from Terminal is what gives this function access to the getter.
    // The returned text is a copy, with "none" for a null answer, so a kind that is taken away can
    // be compared like any other variant.
    static std::string Ask(const Terminal& model, AdapterKind kind)
    {
        // Naming the member through VariantProbe satisfies the access check for a protected
        // member, yet the pointer's type belongs to Terminal, so it can be applied to any model.
        // The call is still dispatched to the override of the model's own class.
        const char* variant = (model.*(&VariantProbe::GetAdapterVariant))(kind);
        return variant ? variant : "none";
    }
};

using K = AdapterKind;
using Variants = std::vector<std::pair<AdapterKind, const char*>>;  // nullptr: the kind is taken away

// Expected answers to one fixed set of font questions, put to each factory model by the first
// test. Models with the same fonts share one constant, so changing a constant changes the
// expectation for several rows.
struct FontAnswers
{
    int index12x16;         // GetFontIndex of a 12 x 16 cell
    int validate12x16;      // ValidateFontSize of the "12x16" font
    int validateFixed12x16; // ValidateFixedFontSize of it
    int validateResizable;  // ValidateFontSize of the "Resizable" font
    const char* name5;      // GetFontName(5)
    const char* name32;     // GetFontName(32)
    TextFontId hebrewFourByTwenty;  // GetTextFont of the 4 x 20 screen size, Hebrew
    const char* katakanaFile;       // GetCharacterSetFont(8) file
};

// Everything expected of one model that the registry creates. Rows are filled by position, so a
// member inserted or moved here shifts the meaning of each value behind it in the whole table.
struct FactoryRow
{
    // Passed to CreateTerminal and then expected back from GetModelId, which ties the registry's
    // entry to the class it creates.
    std::uint32_t id;
    const char* modelName;
    const char* displayName;
    const char* family;
    std::uint32_t memory;
    DisplaySpec display;
    // With -1 the model must return a null LED object, which is different from an object that
    // counts zero LEDs.
    int leds;  // -1: none
    // A range is a first key and a count, not a first and a last key: {2, 6} stands for keys 2 to
    // 7 and {10, 6} for keys 10 to 15.
    KeyRange functionKeys;
    KeyRange blockFunctionKeys;
    KeyRange keyFieldKeys;
    const char* painter;
    TransferMessageKind transfer;
    // Must hold the complete set in ascending order, because it is compared as a whole with the
    // list that Numbers collects.
    std::vector<int> specialBlocks;
    std::vector<int> graphicSpecialBlocks;
    FontAnswers fonts;
    // A selection of kinds, not the model's full list. A kind missing from a row is simply not
    // checked, so a passing row says nothing about it.
    Variants adapters;
};

// By the getters they are compared with, the values are kind, columns, rows, scale, pixel width,
// pixel height and colour count. Here 16 columns by 2 rows on 96 x 16 pixels make a cell of 6 x 8
// pixels.
constexpr DisplaySpec kJ50Display{1, 16, 2, 30, 96, 16, 2};
// The last two values are the large-text grid. On the character displays it equals the normal
// grid, here 20 x 2 for both.
constexpr DisplaySpec kJ100Display{1, 20, 2, 100, 120, 16, 2, false, false, 20, 2};
constexpr DisplaySpec kJ200Display{1, 20, 4, 100, 120, 32, 2, false, false, 20, 4};
// Large text doubles the cell in both directions, so the 40 x 8 grid becomes 20 x 4 on the same
// 240 x 64 pixels.
constexpr DisplaySpec kJ300Display{2, 40, 8, 75, 240, 64, 2, false, false, 20, 4};
// Twice the height of the J300 display, so large text gives 20 x 8. A 4 x 20 screen is therefore
// not the large-text grid here, which is why the J600 has font constants of its own.
constexpr DisplaySpec kJ600Display{2, 40, 16, 75, 240, 128, 2, false, false, 20, 8};

// Screen sizes are passed to GetTextFont as numbers; the font test below also uses 2 for 8 x 40
// and 3 for 8 x 20.
constexpr int kScreen4x20 = 4;

// Font answers of the character displays by their font family.
constexpr FontAnswers kJ100Fonts{5, kValid, kErrFont, kErrFont, "12x16", "", {8, 6, 504}, "J100_850.fnt"};
// Differs from the J100 answers in the Hebrew bitmap, 522 instead of 504, and in the Katakana
// file. The TARVIK 12 rows use this constant although their display is the J100 one.
constexpr FontAnswers kJ200Fonts{5, kValid, kErrFont, kErrFont, "12x16", "", {8, 6, 522}, "J200_KATAKANA.FNT"};
// A mixture of the two above: the Hebrew bitmap of the J200 with the Katakana file of the J100.
constexpr FontAnswers kJ50Fonts{5, kValid, kErrFont, kErrFont, "12x16", "", {8, 6, 522}, "J100_850.fnt"};
// The graphic ones: eight sizes; firmware 4.00 seven sizes and the resizable font; 4.10 eight and
// the resizable font. The J300's 4 x 20 grid is its large-text grid (doubled text), the J600's not.
constexpr FontAnswers kJ300Fonts{5, kValid, kErrFont, kErrFont, "12x16", "", {8, 6, 446, 2}, "6x8_850Kat.fnt"};
// This font list has no 12 x 16 cell. Its index therefore falls back to 1, validation fails, and
// position 5 is taken by "16x16" instead. The resizable font has index 32, far from the fixed
// sizes.
constexpr FontAnswers kJ300Fonts400{1, kErrFont, kErrFont, kValid, "16x16", "Resizable", {8, 6, 446, 2},
                                    "6x8_850Kat.fnt"};
// The 12 x 16 cell is back at index 5 beside the resizable font. These are also the answers in
// which the fixed-size validation accepts 12 x 16; the other constants expect kErrFont there.
constexpr FontAnswers kJ300Fonts410{5, kValid, kValid, kValid, "12x16", "Resizable", {8, 6, 446, 2},
                                    "6x8_850Kat.fnt"};
constexpr FontAnswers kJ600Fonts{5, kValid, kErrFont, kErrFont, "12x16", "", {8, 6, 446, 1}, "6x8_850Kat.fnt"};
// Same as the J300 answers of this firmware except for the last figure of the Hebrew font, 1
// instead of 2, because 4 x 20 is drawn with plain text on this display.
constexpr FontAnswers kJ600Fonts400{1, kErrFont, kErrFont, kValid, "16x16", "Resizable", {8, 6, 446, 1},
                                    "6x8_850Kat.fnt"};
constexpr FontAnswers kJ600Fonts410{5, kValid, kValid, kValid, "12x16", "Resizable", {8, 6, 446, 1},
                                    "6x8_850Kat.fnt"};

// The lists of special blocks are kept in ascending order, since Numbers counts upwards and
// vectors compare element by element.
const std::vector<int> kNoBlocks;
const std::vector<int> kJ100Blocks{991};
const std::vector<int> kJ200Blocks{990, 991};
const std::vector<int> kJ300Blocks{990, 991, 997};
// Block 993 is added from V3.00 on: the V2.00 rows of the TARVIK 30 and 60 use the list without
// it, their later rows use this one.
const std::vector<int> kJ300Blocks300{990, 991, 993, 997};
// Of the special blocks on the graphic models, 990 alone is expected to be a graphic one; 991, 993
// and 997 are special but not graphic.
const std::vector<int> kGraphic990{990};

// Rows go by model and then by ascending version. The values hold for the settings the fixture
// starts with: kinds that depend on a switch, such as Alarm on the TARVIK 10 or Logger on the
// TARVIK30_420, are listed as taken away and would get a variant with their switch on.
const std::vector<FactoryRow>& FactoryRows()
{
    using T = TransferMessageKind;
    // Built on the first call, which comes from a running test. By then the namespace-scope
    // vectors that the rows copy have been constructed.
    static const std::vector<FactoryRow> rows = {
        {87, "TARVIK5_100", "J50 V1.00", "TARVIK5_100", 16384, kJ50Display, -1, {1, 4}, {1, 4}, {1, 4}, "U5", T::J50,
         kNoBlocks, kNoBlocks, kJ50Fonts,
         {{K::TxText, nullptr}, {K::TxAnaNumeric, "TOTxAnaNumeric_J50"}, {K::TxAnaBar, nullptr},
          {K::Key, "TOKey_J50"}, {K::Alarm, nullptr}, {K::SetupAlarm, nullptr}, {K::SecurityLevel, nullptr},
          {K::Setup, "TOSetup_J50_100"}, {K::OstPort, "TOOstPort_J50"}, {K::PortCfgRS422, "TOPortCfg_J50"},
          {K::SystemBlock, nullptr}, {K::TextBlock, "TOTextBlock_J50"}, {K::Block, "TOBlock_J100"},
          {K::LED, nullptr}, {K::SetupModem, nullptr}, {K::PortSel, "TOPortSel_TARVIK"}, {K::KeyField, nullptr}}},
        {88, "TARVIK10_200", "TARVIK 10 V2.00", "TARVIK10_200", 65536, kJ100Display, -1, {1, 3}, {1, 3}, {1, 3},
         "TARVIK10", T::J300, kJ100Blocks, kNoBlocks, kJ100Fonts,
         {{K::Password, "TOPassword_J200"}, {K::TextBlock, "TOTextBlock_TARVIK10"}, {K::Alarm, nullptr},
          {K::SetupAlarm, nullptr}, {K::KeyField, "TOKeyField_J100"}, {K::Key, "TOKey_J100"}, {K::LED, nullptr},
          {K::Block, "TOBlock_J100"}, {K::OstPort, "TOOstPort"}, {K::PortCfgRS232, "TOPortCfg_J100"},
          {K::SetupModem, "TOSetupModem"}, {K::TxLibText, "TOTxLibText_J300_400"}, {K::Setup, "TOSetup_TARVIK20"},
          {K::GrTrend, nullptr}, {K::GrLibText, "TOGrLibText"}, {K::Symbol, nullptr}}},
        {108, "TARVIK10_400", "TARVIK 10 V4.00", "TARVIK10_400", 65536, kJ100Display, -1, {1, 3}, {1, 3}, {1, 3},
         "TARVIK10", T::FourK, kJ100Blocks, kNoBlocks, kJ100Fonts,
         {{K::TxAnaNumeric, "TOTxAnaNumeric_J300_600"}, {K::Key, "TOKey_J100_600"},
          {K::Password, "TOPassword_J100_600"}, {K::DDX, "TODDX"}, {K::MacroEventContainer, "TOMacroEventContainer"},
          {K::MacroKey, "TOMacroKey_1200"}, {K::SetupMultiLanguage, "TOSetupMultiLanguage"},
          {K::SetupSystemSignals, "TOSetupSystemSignals_J200_600"},
          {K::SetupRecipeSignals, "TOSetupRecipeSignals_J100_600"}, {K::SetupTranspCfg, "TOSetupTranspCfg"},
          {K::SetupUI, "TOSetupUI_J200_600"}, {K::TextBlock, "TOTextBlock_TARVIK10"}}},
        {109, "TARVIK12_400", "TARVIK 12 V4.00", "U12", 65536, kJ100Display, -1, {1, 3}, {1, 3}, {1, 3}, "TARVIK12",
         T::FourK, kJ100Blocks, kNoBlocks, kJ200Fonts,
         {{K::SetupCountry, "TOSetupCountry_U12"}, {K::SetupSystemSignals, "TOSetupSystemSignals_TARVIK12"},
          {K::OstPort, "TOOstPort_J700"}, {K::PortCfgRS232, "TOPortCfg_TARVIK12"},
          {K::PortCfgRS422, "TOPortCfg_TARVIK12"}, {K::Key, "TOKey_J100_600"}}},
        {127, "TARVIK12_420", "TARVIK 12 V4.20", "U12", 65536, kJ100Display, -1, {1, 3}, {1, 3}, {1, 3}, "TARVIK12",
         T::FourK, kJ100Blocks, kNoBlocks, kJ200Fonts,
         {{K::SetupCountry, "TOSetupCountry_U12"}, {K::PortCfgRS422, "TOPortCfg_TARVIK12"}}},
        {90, "TARVIK20_200", "TARVIK 20 V2.00", "TARVIK20_200", 65536, kJ200Display, 5, {1, 5}, {1, 5}, {2, 3},
         "TARVIK20", T::J300, kJ200Blocks, kNoBlocks, kJ200Fonts,
         {{K::TextBlock, "TOTextBlock_TARVIK20"}, {K::Alarm, "TOAlarm_J200_400"}, {K::Key, "TOKey_TARVIK20"},
          {K::SetupPrinter, "TOSetupPrinter_TARVIK20"}, {K::PortSel, "TOPortSel_TARVIK"},
          {K::SetupModem, "TOSetupModem"}, {K::TxDigText, "TOTxDigText_J200"}, {K::KeyField, "TOKeyField_J200"},
          {K::TimeChannel, "TOTimeChannel_J200"}, {K::GrAnaBar, nullptr}, {K::GrStaticText, nullptr},
          {K::GrOPC, "TOGrOPC"}, {K::GrDynFontFreeSize, "TOGrDynFontFreeSize"}, {K::GraphicBlock, nullptr},
          {K::Block, "TOBlock_J200"}, {K::SetupExpansionPorts, nullptr}, {K::NetPort, nullptr},
          {K::LED, "TOLED"}, {K::SetupCardVR128J, nullptr}}},
        {110, "TARVIK20_400", "TARVIK 20 V4.00", "TARVIK20_400", 65536, kJ200Display, 5, {1, 5}, {1, 5}, {2, 3},
         "TARVIK20", T::FourK, kJ200Blocks, kNoBlocks, kJ200Fonts,
         {{K::Key, "TOKey_J200_600"}, {K::Password, "TOPassword_J200_600"},
          {K::SetupCountry, "TOSetupCountry_J200_600"}, {K::MacroKey, "TOMacroKey_1200"},
          {K::SetupUI, "TOSetupUI_J200_600"}, {K::PortCfgRS232, "TOPortCfg_J700_110"}}},
        {128, "TARVIK20_420", "TARVIK 20 V4.20", "TARVIK20_420", 65536, kJ200Display, 5, {1, 5}, {1, 5}, {2, 3},
         "TARVIK20", T::FourK, kJ200Blocks, kNoBlocks, kJ200Fonts,
         {{K::PortCfgRS232, "TOPortCfg_TARVIK12"}, {K::PortCfgRS422, "TOPortCfg_TARVIK12"},
          {K::Key, "TOKey_J200_600"}}},
        {92, "TARVIK30_200", "TARVIK 30 V2.00", "TARVIK30_200", 409600, kJ300Display, 16, {1, 8}, {1, 8}, {2, 6},
         "TARVIK30", T::J300, kJ300Blocks, kGraphic990, kJ300Fonts,
         {{K::SetupCardVR128J, nullptr}, {K::SetupExpansionPorts, "TOSetupExpansionPorts_TARVIK30_200"},
          {K::TxLibText, "TOTxLibText_J300_400"}, {K::GrTCPIPCmdPrompt, "TOGrTCPIPCmdPrompt_J300"},
          {K::SetupNetService, "TOSetupNetService"}, {K::SetupModem, "TOSetupModem"}, {K::Key, "TOKey_TARVIK30"},
          {K::Alarm, "TOAlarm_J700_400"}, {K::Setup, "TOSetup_TARVIK30"}, {K::NetPort, nullptr},
          {K::SetupCardMemory, "TOSetupCardMemory"}, {K::SetupDisk, nullptr}, {K::Password, "TOPassword_J300_110"},
          {K::GrAnaFill, nullptr}, {K::GrKeyBox, nullptr}, {K::GrTrend, "TOGrTrend_J300"},
          {K::TxJump, "TOTxJump_J700"}, {K::Block, "TOBlock_J300"}, {K::SetupAlarm, "TOSetupAlarm_J300"}}},
        {102, "TARVIK30_300", "TARVIK 30 V3.00", "TARVIK30_300", 409600, kJ300Display, 16, {1, 8}, {1, 8}, {2, 6},
         "TARVIK30", T::J300, kJ300Blocks300, kGraphic990, kJ300Fonts,
         {{K::Key, "TOKey_J900_500"}, {K::Alarm, "TOAlarm_J700_500"}, {K::SetupModem, "TOSetupModem_J700_500"},
          {K::SetupNetAccount, "TOSetupNetAccount_J900_500"}, {K::Block, "TOBlock_J900_500"},
          {K::SetupUI, "TOSetupUI_J300"}}},
        {111, "TARVIK30_400", "TARVIK 30 V4.00", "TARVIK30_400", 409600, kJ300Display, 16, {1, 8}, {1, 8}, {2, 6},
         "TARVIK30", T::FourK, kJ300Blocks300, kGraphic990, kJ300Fonts400,
         {{K::TextLibraryTable, "TOTextLibraryTable_J3600"}, {K::GrAlarmBanner, "TOGrAlarmBanner_J300_600"},
          {K::Key, "TOKey_J900_600"}, {K::Event, "TOEvent"}, {K::MoveFunc, "TOMoveFunc"},
          {K::MacroKey, "TOMacroKey"}, {K::SetupCountry, "TOSetupCountry_J300_510"},
          {K::SetupSystemSignals, "TOSetupSystemSignals_J300_600"}, {K::SetupUI, "TOSetupUI_J300_600"},
          {K::Jkey, nullptr}}},
        {117, "TARVIK30_410", "TARVIK 30 V4.10", "TARVIK30_410", 409600, kJ300Display, 16, {1, 8}, {1, 8}, {2, 6},
         "TARVIK30", T::FourK, kJ300Blocks300, kGraphic990, kJ300Fonts410,
         {{K::TextLibraryTable, "TOTextLibraryTable_J3600_610"}, {K::GrStaticText, "TOGrStaticText_J300_610"},
          {K::GrLibText, "TOGrLibText_J300_610"}, {K::Jkey, "TOJkey"}, {K::Logger, nullptr}}},
        {129, "TARVIK30_420", "TARVIK 30 V4.20", "TARVIK30_420", 409600, kJ300Display, 16, {1, 8}, {1, 8}, {2, 6},
         "TARVIK30", T::FourK, kJ300Blocks300, kGraphic990, kJ300Fonts410,
         {{K::GrAlarmBanner, "TOGrAlarmBanner_J300_620"}, {K::Symbol, "TOSymbol_J300_620"},
          {K::GrTrend, "TOGrTrend_J300"}, {K::Logger, nullptr}, {K::Jkey, "TOJkey"}}},
        {93, "TARVIK60_200", "TARVIK 60 V2.00", "TARVIK60_200", 409600, kJ600Display, 16, {1, 16}, {1, 16}, {10, 6},
         "TARVIK60", T::J300, kJ300Blocks, kGraphic990, kJ600Fonts,
         {{K::GrKeyBox, "TOGrKeyBox_J600"}, {K::GrNumericTable, "TOGrNumericTable_J600"},
          {K::GrTrend, "TOGrTrend_J600"}, {K::SetupSystemSignals, "TOSetupSystemSignals_J600"},
          {K::SetupUI, "TOSetupUI_J600"}, {K::SetupExpansionPorts, "TOSetupExpansionPorts_TARVIK30_200"},
          {K::SetupCardVR128J, "TOSetupCardVR128J"}}},
        {103, "TARVIK60_300", "TARVIK 60 V3.00", "TARVIK60_300", 409600, kJ600Display, 16, {1, 16}, {1, 16}, {10, 6},
         "TARVIK60", T::J300, kJ300Blocks300, kGraphic990, kJ600Fonts,
         {{K::SetupUI, "TOSetupUI_J600_500"}, {K::Key, "TOKey_J900_500"},
          {K::SetupSystemSignals, "TOSetupSystemSignals_J600"}}},
        {112, "TARVIK60_400", "TARVIK 60 V4.00", "TARVIK60_400", 409600, kJ600Display, 16, {1, 16}, {1, 16}, {10, 6},
         "TARVIK60", T::FourK, kJ300Blocks300, kGraphic990, kJ600Fonts400,
         {{K::SetupSystemSignals, "TOSetupSystemSignals_J600_600"}, {K::SetupUI, "TOSetupUI_J600_600"},
          {K::Key, "TOKey_J900_600"}, {K::Event, "TOEvent"}, {K::GrTrend, "TOGrTrend_J600"}}},
        {118, "TARVIK60_410", "TARVIK 60 V4.10", "TARVIK60_410", 409600, kJ600Display, 16, {1, 16}, {1, 16}, {10, 6},
         "TARVIK60", T::FourK, kJ300Blocks300, kGraphic990, kJ600Fonts410,
         {{K::Jkey, "TOJkey"}, {K::GrLibText, "TOGrLibText_J300_610"}, {K::SetupUI, "TOSetupUI_J600_600"}}},
        {130, "TARVIK60_420", "TARVIK 60 V4.20", "TARVIK60_420", 409600, kJ600Display, 16, {1, 16}, {1, 16}, {10, 6},
         "TARVIK60", T::FourK, kJ300Blocks300, kGraphic990, kJ600Fonts410,
         {{K::GrAlarmBanner, "TOGrAlarmBanner_J300_620"}, {K::Symbol, "TOSymbol_J300_620"},
          {K::GrTrend, "TOGrTrend_J600"}, {K::Logger, nullptr}}},
    };
    return rows;
}

// Every switch off but the one that shows TARVIK30_420 in the registry.
class TextLineModels : public OneModelSwitchOn
{
protected:
    TextLineModels() : OneModelSwitchOn("TARVIK30_420") {}

    // Writes one value where the model switches look for it. The effect depends on the switch:
    // some are read at each question, others keep their first answer until
    // ForgetRememberedModelSwitches is called. The accepted spelling also differs, so value must
    // match it in letter case.
    static void Switch(const char* name, const char* value)
    {
        Profile::WriteString("General", name, value);
    }
};

// Turns a yes-or-no question into the full list of numbers answered with yes, so a comparison
// catches an unexpected extra number as well as a missing one. Taking a pointer to a Terminal
// member lets the same function serve block numbers and port numbers, and a virtual question still
// reaches the model's override.
std::vector<int> Numbers(const Terminal& model, bool (Terminal::*test)(int) const)
{
    std::vector<int> numbers;
    // Both ends are included. The range has to reach past 997, the highest special block in the
    // tables; a number above 1000 would go unnoticed.
    for (int n = 0; n <= 1000; ++n)
        if ((model.*test)(n))
            numbers.push_back(n);
    return numbers;
}

} // namespace

// Takes each row through the registry and asks for identity, display, keys, blocks, fonts and
// adapters in turn. A failed EXPECT lets the row continue, while a failed ASSERT leaves the test,
// so the rows after it are not examined.
TEST_F(TextLineModels, EveryFactoryModelAnswersWithItsValues)
{
    for (const FactoryRow& row : FactoryRows()) {
        // Adds the model name to each failure inside the loop; without it a message would not tell
        // which row failed.
        SCOPED_TRACE(row.modelName);
        const auto model = CreateTerminal(row.id);
        // An assertion rather than an expectation, because all following lines dereference the
        // model.
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetModelId(), row.id);
        EXPECT_EQ(model->GetModelName(), row.modelName);
        EXPECT_EQ(model->GetDisplayName(), row.displayName);
        EXPECT_EQ(model->GetFamilyName(), row.family);
        EXPECT_EQ(model->GetProjectMemorySize(), row.memory);
        // These answers are the same for all factory models and so have no column in the table.
        EXPECT_TRUE(model->IsTarvikModel());
        EXPECT_EQ(model->GetDefaultDriver(), (DriverSelectionTexts{"DEMO32", "DEMO", "DEMO"}));
        EXPECT_EQ(model->GetDefaultBaudrate(), 9600);
        EXPECT_EQ(model->GetTransferMessageKind(), row.transfer);

        const TDisplay* display = model->GetDisplay();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->GetDisplayKind(), row.display.kind);
        EXPECT_EQ(display->GetTextCols(), row.display.columns);
        EXPECT_EQ(display->GetTextRows(), row.display.rows);
        EXPECT_EQ(display->GetScale(), row.display.scale);
        EXPECT_EQ(display->GetPixelWidth(), row.display.pixelWidth);
        EXPECT_EQ(display->GetPixelHeight(), row.display.pixelHeight);
        EXPECT_EQ(display->GetColorCount(), row.display.colorCount);
        // Derived instead of listed: a display has large text exactly when the row gives it
        // large-text columns. The text block default below is likewise derived from the display
        // kind, so a row cannot contradict itself.
        EXPECT_EQ(display->HasLargeText(), row.display.largeTextColumns > 0);
        EXPECT_EQ(display->GetLargeTextCols(), row.display.largeTextColumns);
        EXPECT_EQ(display->GetLargeTextRows(), row.display.largeTextRows);
        EXPECT_EQ(model->IsTextBlockDefault(), row.display.kind == TDisplay::kCharacterDisplay);
        EXPECT_FALSE(model->HasColors());

        if (row.leds < 0)
            EXPECT_EQ(model->GetLeds(), nullptr);
        else
            EXPECT_EQ(model->GetLeds()->GetCount(), row.leds);
        // Pairs each key object with its expected range, so that one loop checks all three kinds
        // of keys. For the TARVIK 60 the third pair expects a first key of 10 and a count of 6.
        const std::pair<const TFKey*, KeyRange> ranges[] = {{model->GetFunctionKeys(), row.functionKeys},
                                                            {model->GetBlockFunctionKeys(), row.blockFunctionKeys},
                                                            {model->GetKeyFieldKeys(), row.keyFieldKeys}};
        for (const auto& [keys, expected] : ranges) {
            // Stops before the null pointer would be dereferenced on the next line.
            ASSERT_NE(keys, nullptr);
            EXPECT_EQ(keys->GetFirst(), expected.first);
            EXPECT_EQ(keys->GetCount(), expected.count);
        }
        // The painter name is a C string and needs the comparison by content; EXPECT_EQ on two
        // such pointers would compare addresses. The same goes for the font file further down.
        EXPECT_STREQ(model->GetScreenPainterName(), row.painter);
        // Equality of the whole list means that a number the model wrongly calls special fails the
        // row too.
        EXPECT_EQ(Numbers(*model, &Terminal::IsSpecialBlockNumber), row.specialBlocks);
        EXPECT_EQ(Numbers(*model, &Terminal::IsGraphicSpecialBlock), row.graphicSpecialBlocks);

        const FontAnswers& fonts = row.fonts;
        // Asks the same 12 x 16 font three ways: for its index, as a permitted size and as a
        // permitted fixed size. The answers are independent, as V2.00 models accept it as a size
        // but not as a fixed size.
        EXPECT_EQ(model->GetFontIndex({12, 16, "12x16"}), fonts.index12x16);
        EXPECT_EQ(model->ValidateFontSize({12, 16, "12x16"}), fonts.validate12x16);
        EXPECT_EQ(model->ValidateFixedFontSize({12, 16, "12x16"}), fonts.validateFixed12x16);
        // The resizable font has no cell of its own, so it is asked for with a size of 0 x 0 and
        // recognised by its name.
        EXPECT_EQ(model->ValidateFontSize({0, 0, "Resizable"}), fonts.validateResizable);
        EXPECT_EQ(model->GetFontName(5), fonts.name5);
        EXPECT_EQ(model->GetFontName(32), fonts.name32);
        // Character set 11 selects the Hebrew font, and 8 on the next line the Katakana one.
        EXPECT_EQ(model->GetTextFont(kScreen4x20, 0, 11), fonts.hebrewFourByTwenty);
        EXPECT_STREQ(model->GetCharacterSetFont(8).file, fonts.katakanaFile);

        for (const auto& [kind, variant] : row.adapters) {
            // The kind is converted to a number for the message, so a failure here has to be
            // looked up in the enumeration.
            SCOPED_TRACE(testing::Message() << "adapter kind " << static_cast<int>(kind));
            // Uses the same replacement of null by "none" as the probe, so both sides are text.
            EXPECT_EQ(VariantProbe::Ask(*model, kind), variant ? variant : "none");
        }
    }
}

namespace {

// A project's port and card answers with a memory card in the first slot.
class CardEnvironment : public TestPortEnvironment
{
public:
    // Hands out the current value of card at each call, so a test can exchange the card between
    // two questions without installing the environment again.
    MemoryCardSetup GetMemoryCardSetup() override { return card; }
    MemoryCardSetup card;
};

// A J300 V4.00 that differs in this one answer. The port test makes it the current terminal to see
// how another model's ports react.
class BxModel : public ZAVJ300_400
{
public:
    bool IsBxModel() const override { return true; }
};

} // namespace

// Covers the classes that the table above leaves out, constructed directly and not through the
// registry. A table checks the answers they all give; single expectations follow for answers that
// matter on a few models.
TEST_F(TextLineModels, BaseModelsOfTheLine)
{
    // Owns its model through a unique_ptr, so a row can be moved but not copied and the loop has
    // to take it by reference.
    struct Row
    {
        std::unique_ptr<Terminal> model;
        std::uint32_t id;
        const char* displayName;
        const char* family;
        std::uint32_t memory;
        // Compared with GetSetupBaseMemory, a figure separate from the project memory in the row.
        std::uint32_t auxMemory;
        int ioReferenceSize;
        // Just the driver id is compared here; the first test compares all three default driver
        // texts for the factory models.
        const char* driver;
        int baudrate;
        bool tarvik;
    };
    Row rows[] = {
        {std::make_unique<ZAVJ300_100>(), 16, "J300 V1.00", "J300", 128000, 0, 6, "ACPU32", 2400, false},
        {std::make_unique<ZAVJ200_100>(), 14, "J200 V1.00", "J200", 65536, 10240, 6, "ACPU32", 2400, false},
        {std::make_unique<TARVIK20_100>(), 89, "TARVIK 20 V1.00", "", 65536, 10240, 6, "DEMO32", 9600, true},
        {std::make_unique<ZAVJ200_400>(), 15, "J200 V4.00", "J200", 65536, 10240, 18, "FXCPU32", 2400, false},
        {std::make_unique<ZAVJ100_400>(), 10, "J100 V4.00", "J100", 65536, 10240, 18, "FXCPU32", 2400, false},
        {std::make_unique<ZAVJ50_100>(), 9, "J50 V1.00", "J50", 16384, 512, 18, "FXCPU32", 9600, false},
        {std::make_unique<ZAVJ300_110>(), 17, "J300 V1.10", "J300", 128000, 0, 6, "ACPU32", 2400, false},
        {std::make_unique<TARVIK30_100>(), 91, "TARVIK 30 V1.00", "", 128000, 0, 6, "DEMO32", 9600, true},
        {std::make_unique<ZAVJ300_400>(), 18, "J300 V4.00", "J300", 409600, 27648, 18, "FXCPU32", 2400, false},
        {std::make_unique<ZAVJ600_400>(), 21, "J600 V4.00", "J600", 409600, 27648, 18, "FXCPU32", 2400, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.displayName);
        EXPECT_EQ(row.model->GetModelId(), row.id);
        EXPECT_EQ(row.model->GetDisplayName(), row.displayName);
        EXPECT_EQ(row.model->GetFamilyName(), row.family);
        EXPECT_EQ(row.model->GetProjectMemorySize(), row.memory);
        EXPECT_EQ(row.model->GetSetupBaseMemory(), row.auxMemory);
        EXPECT_EQ(row.model->GetIOReferenceSize(), row.ioReferenceSize);
        EXPECT_EQ(row.model->GetDefaultDriver().driverId, row.driver);
        EXPECT_EQ(row.model->GetDefaultBaudrate(), row.baudrate);
        EXPECT_EQ(row.model->IsTarvikModel(), row.tarvik);
    }

    const ZAVJ300_100 j300;
    // The designated initializer leaves the other colours at their defaults, so the background is
    // the one value spelled out for each model.
    EXPECT_EQ(j300.GetDefaultColors(), DefaultColors{.background = 15});
    EXPECT_EQ(ZAVJ600_400().GetDefaultColors(), DefaultColors{.background = 1});
    EXPECT_EQ(j300.GetCount228(), 40);
    EXPECT_EQ(ZAVJ600_400().GetCount228(), 0);
    EXPECT_EQ(j300.ToDisplayColor(0), 1);
    EXPECT_EQ(j300.FromDisplayColor(3), 15);
    EXPECT_EQ(j300.ValidateColor(200), kValidNoMessage);
    EXPECT_EQ(j300.ValidateFrameType(2), kErrFrameType);
    // Block 997 is one of the special numbers of the graphic models. The J200 must refuse it, in
    // line with the TARVIK 20 lists, which stop at 991.
    EXPECT_EQ(ZAVJ200_100().IsValidBlockNumber(997), false);
    EXPECT_FALSE(ZAVJ200_100().IsOption206());

    const ZAVJ50_100 j50;
    EXPECT_EQ(j50.GetSeriesName(), "J50 v1.0");
    EXPECT_EQ(j50.GetIndexFunction(), nullptr);
    EXPECT_EQ(j50.GetTFSecurityLevel(), nullptr);
    // The last block and the check below belong together: with 49 as the last number, 50 is the
    // first one refused. Block 991 is refused as well, as this model has no special blocks beyond
    // its normal range.
    EXPECT_EQ(j50.GetLastBlockNumber(), 49);
    EXPECT_FALSE(j50.IsValidBlockNumber(50));
    EXPECT_FALSE(j50.IsValidBlockNumber(991));
    EXPECT_FALSE(j50.IsIODataTypeAllowed(32));
    EXPECT_TRUE(j50.IsIODataTypeAllowed(64));
    EXPECT_FALSE(j50.IsIODataTypeAllowed(0));
    EXPECT_FALSE(j50.CanReceiveProject());

    // Symbol 12 exists and 13 does not, which marks the upper end of the built-in symbols. The
    // assertion comes first because the next line dereferences the result.
    ASSERT_NE(j300.GetBuiltInSymbol(12), nullptr);
    EXPECT_EQ(j300.GetBuiltInSymbol(12)->bitmapId, 195);
    EXPECT_EQ(j300.GetBuiltInSymbol(13), nullptr);
}

// The result is 0 for the same version, 1 for a newer one and -1 for an older one or a text that
// is no J50 version. Leading blanks, letter case and trailing text are ignored. "J50 V1.09" still
// counts as equal, as it begins like the series name "J50 v1.0", while "J50 V1.10" is newer. The
// shorter "J50 V1.1" is not read as V1.10 and gives -1.
TEST_F(TextLineModels, VersionComparisonOfTheJ50)
{
    const ZAVJ50_100 j50;
    // Expected to compare as a J50, even to the point of giving -1 for "TARVIK 5 V1.00". Its
    // display name in the factory table is "J50 V1.00" too.
    const TARVIK5_100 tarvik5;
    const std::pair<const char*, int> cases[] = {
        {"J50 V1.00", 0},  {"  j50 v1.0 and more", 0}, {"J50 V1.09", 0}, {"J50 V1.10", 1}, {"J50 V2.00", 1},
        {"J50 V0.90", -1}, {"J100 V4.00", -1},         {"J50 V1.1", -1}, {"", -1},          {"TARVIK 5 V1.00", -1}};
    for (const auto& [identity, expected] : cases) {
        SCOPED_TRACE(identity);
        EXPECT_EQ(j50.CompareVersionText(identity), expected);
        EXPECT_EQ(tarvik5.CompareVersionText(identity), expected);
    }
}

// These two switches must not be cached: the answer has to change after each write, with no call
// to ForgetRememberedModelSwitches in between.
TEST_F(TextLineModels, SwitchesReadOnEveryQuestionFollowEachChangeAtOnce)
{
    EXPECT_FALSE(IsModelSwitchOn(ModelSwitch::J100SupportAlarm));
    Switch("J100 Support Alarm", "YES");
    EXPECT_TRUE(IsModelSwitchOn(ModelSwitch::J100SupportAlarm));
    Switch("J100 Support Alarm", "NO");
    EXPECT_FALSE(IsModelSwitchOn(ModelSwitch::J100SupportAlarm));
    Switch("J50 Support ASCII", "YES");
    EXPECT_TRUE(IsModelSwitchOn(ModelSwitch::J50SupportAscii));
    // With no stored value left the switch must go back to off, instead of keeping the YES seen
    // just before.
    ResetTestSettings();  // the settings file gone, as another program may remove it
    EXPECT_FALSE(IsModelSwitchOn(ModelSwitch::J50SupportAscii));
}

// Shows both sides of a remembered switch: the first question fixes the answer, and later writes
// have no effect until the switches are forgotten.
TEST_F(TextLineModels, J200MemorySwitchIsReadOncePerRun)
{
    // The lower-case spelling does not count as on, so the memory stays at 65536. Asking the
    // question also fixes that answer for the run.
    Switch("J200M", "yes");
    EXPECT_EQ(ZAVJ200_100().GetProjectMemorySize(), 65536u);

    // Needed before the next write can matter, because the question above has already been
    // answered and remembered as off.
    ForgetRememberedModelSwitches();
    Switch("J200M", "Yes");
    // The switch doubles the memory of the J200 models: 2 x 65536 = 131072.
    EXPECT_EQ(ZAVJ200_100().GetProjectMemorySize(), 131072u);
    EXPECT_EQ(ZAVJ200_400().GetProjectMemorySize(), 131072u);
    EXPECT_EQ(TARVIK20_200().GetProjectMemorySize(), 65536u);  // its family name is its model name
    EXPECT_EQ(ZAVJ50_100().GetProjectMemorySize(), 16384u);
    Switch("J200M", "No");
    EXPECT_EQ(ZAVJ200_100().GetProjectMemorySize(), 131072u);  // remembered for the run
}

// The models react to switches written after their construction, so a model object must not store
// such an answer. Temporaries and the long-lived j100 are expected to behave alike.
TEST_F(TextLineModels, SwitchesReadOnEveryCall)
{
    const ZAVJ100_400 j100;
    // With the switch off just 991 is valid of the two special blocks, as in the J100 block list
    // above.
    EXPECT_FALSE(j100.IsValidBlockNumber(990));
    EXPECT_TRUE(j100.IsValidBlockNumber(991));
    EXPECT_EQ(VariantProbe::Ask(j100, K::Alarm), "none");
    EXPECT_EQ(VariantProbe::Ask(TARVIK10_400(), K::SetupAlarm), "none");
    EXPECT_EQ(VariantProbe::Ask(ZAVJ50_100(), K::TxText), "none");

    Switch("J100 Support Alarm", "Yes");  // compared exactly with "YES"
    EXPECT_FALSE(j100.IsValidBlockNumber(990));
    Switch("J100 Support Alarm", "YES");
    Switch("J50 Support ASCII", "YES");
    EXPECT_TRUE(j100.IsValidBlockNumber(990));
    // The switch makes 990 a valid block on this model without making it graphic, unlike on the
    // TARVIK 30 and 60.
    EXPECT_FALSE(j100.IsGraphicSpecialBlock(990));
    EXPECT_EQ(VariantProbe::Ask(j100, K::Alarm), "TOAlarm_J200_400");
    // The J100 alarm switch also governs the TARVIK 10, whereas the J50 below still has no Alarm
    // adapter with it on.
    EXPECT_EQ(VariantProbe::Ask(TARVIK10_400(), K::SetupAlarm), "TOSetupAlarm_J200");
    EXPECT_EQ(VariantProbe::Ask(ZAVJ50_100(), K::Alarm), "none");
    EXPECT_EQ(VariantProbe::Ask(ZAVJ50_100(), K::TxText), "TOTxText_J50");
    EXPECT_EQ(VariantProbe::Ask(TARVIK5_100(), K::TxText), "none");  // the TARVIK 5 has its own switch
    Switch("U5 Support ASCII", "YES");
    EXPECT_EQ(VariantProbe::Ask(TARVIK5_100(), K::TxText), "TOTxText_J50");
}

TEST_F(TextLineModels, HistoricalTrendAndLoggerSwitchesOfTheTarvik30_420)
{
    // Set before the model is first asked, since these answers are remembered. They take effect
    // with the spelling "Yes", which the J100 alarm switch ignores.
    Switch("U30HistoricalTrend", "Yes");
    Switch("U30HistoricalLogger", "Yes");
    const TARVIK30_420 model;
    EXPECT_EQ(VariantProbe::Ask(model, K::GrTrend), "TOGrTrend_J600");
    EXPECT_EQ(VariantProbe::Ask(model, K::Logger), "TOLogger");
    Switch("U30HistoricalTrend", "No");
    Switch("U30HistoricalLogger", "No");
    EXPECT_EQ(VariantProbe::Ask(model, K::GrTrend), "TOGrTrend_J600");  // remembered for the run
    EXPECT_EQ(VariantProbe::Ask(TARVIK60_420(), K::Logger), "none");  // only the TARVIK 30 asks

    // Makes the variant creatable for the rest of the test. It is declared before the model that
    // uses it, so it is destroyed after that model.
    ScopedAdapter logger("TOLogger", &CreateAdapter<TestAdapter>);
    // The profile says "No" by now, but the remembered answer is still on, and that is why this
    // new model gets a Logger adapter at all.
    TARVIK30_420 created;
    ObjectAdapter* adapter = created.GetAdapter(K::Logger);
    ASSERT_NE(adapter, nullptr);
    // A second request must return the same object, so the adapter is made once and kept. Looking
    // it up by object type has to lead to that object as well.
    EXPECT_EQ(created.GetAdapter(K::Logger), adapter);
    EXPECT_EQ(created.GetObjectHandler(kTypeLogger), adapter);
}

TEST_F(TextLineModels, AModelsKindAnswersFollowEverySwitchChangeAtOnce)
{
    // One model asked again and again, as every object and field of a project asks it.
    ZAVJ100_400 j100;
    // CurrentModelHasKind takes no model argument and asks the current terminal, so j100 has to be
    // installed for its answers to follow the same switch.
    ScopedCurrentTerminal current(&j100);
    // The second round starts after the switch has been on and off again. An answer kept from the
    // first round, positive or negative, would fail there.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(j100.HasAdapterKind(K::Alarm));
        EXPECT_FALSE(CurrentModelHasKind(kTypeAlarm));
        Switch("J100 Support Alarm", "YES");
        EXPECT_TRUE(j100.HasAdapterKind(K::Alarm));
        EXPECT_STREQ(j100.GetAdapterVariantName(K::Alarm), "TOAlarm_J200_400");
        EXPECT_TRUE(CurrentModelHasKind(kTypeAlarm));
        // Restores the state that the first expectations of the next round rely on.
        Switch("J100 Support Alarm", "NO");
    }
    // A switch remembered for the run is read again as soon as the switches are forgotten.
    Switch("U30HistoricalLogger", "Yes");
    const TARVIK30_420 model;
    EXPECT_TRUE(model.HasAdapterKind(K::Logger));
    Switch("U30HistoricalLogger", "No");
    // Still on in spite of the "No" just written, because the question above fixed the answer.
    // Forgetting the switches makes the same model object read the new value.
    EXPECT_TRUE(model.HasAdapterKind(K::Logger));
    ForgetRememberedModelSwitches();
    EXPECT_FALSE(model.HasAdapterKind(K::Logger));
}

// GetFunctionKeyRect has three outcomes here: a key with a place on the top edge, a key that
// exists without one and gets an empty rectangle and group 0, and a missing key, for which the
// call returns false and leaves both outputs as they were.
TEST_F(TextLineModels, BlockFunctionKeysAlongTheTopEdge)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<Terminal> model;
        int key;
        bool exists;
        ScreenRect rect;
        int group;
    };
    // A value that no real key has, so a write to the outputs for a missing key shows up in the
    // comparison.
    const ScreenRect untouched{7, 7, 7, 7};
    // Positions follow from the key number and the width. On the J300, keys 2 to 7 share the 240
    // pixels at 40 each, so key 7 starts at (7 - 2) x 40 = 200. The TARVIK 10 and 12 begin with
    // key 1, so key 3 starts at (3 - 1) x 40 = 80.
    Case cases[] = {
        {"J300 key 2", std::make_unique<ZAVJ300_100>(), 2, true, {0, 0, 40, 1}, 4},
        {"J300 key 7", std::make_unique<ZAVJ300_100>(), 7, true, {200, 0, 40, 1}, 4},
        {"J300 key 1", std::make_unique<ZAVJ300_100>(), 1, true, {}, 0},
        {"J300 key 9", std::make_unique<ZAVJ300_100>(), 9, false, untouched, -1},
        {"J200 key 4", std::make_unique<ZAVJ200_100>(), 4, true, {40, 0, 20, 1}, 4},
        {"J200 key 5", std::make_unique<TARVIK20_420>(), 5, true, {}, 0},
        {"J200 key 6", std::make_unique<ZAVJ200_400>(), 6, false, untouched, -1},
        {"J100 key 3", std::make_unique<ZAVJ100_400>(), 3, true, {24, 0, 24, 1}, 4},
        {"J50 key 2", std::make_unique<TARVIK5_100>(), 2, true, {0, 0, 19, 1}, 4},
        {"J50 key 5", std::make_unique<ZAVJ50_100>(), 5, false, untouched, -1},
        {"TARVIK 10 key 1", std::make_unique<TARVIK10_200>(), 1, true, {0, 0, 40, 1}, 4},
        {"TARVIK 12 key 3", std::make_unique<TARVIK12_420>(), 3, true, {80, 0, 40, 1}, 4},
        {"TARVIK 10 key 4", std::make_unique<TARVIK10_400>(), 4, false, untouched, -1},
        {"TARVIK 30 key 7", std::make_unique<TARVIK30_420>(), 7, true, {200, 0, 40, 1}, 4},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs are set afresh for each case, otherwise a result left by the previous key
        // could pass for a new one.
        ScreenRect rect = untouched;
        int group = -1;
        EXPECT_EQ(c.model->GetFunctionKeyRect(c.key, rect, group), c.exists);
        EXPECT_EQ(rect, c.rect);
        EXPECT_EQ(group, c.group);
    }
}

// Here keys lie on the left (group 1), on the right (group 2) and along the top (group 4). Unlike
// on the models above, a key without a place clears the outputs: the rectangle becomes empty and
// the group 0.
TEST_F(TextLineModels, J600KeysBesideAndAboveTheScreen)
{
    // TestKeyBox answers four keys per side, which fits the expected heights: 128 pixels / 4 = 32.
    // Another value would move all keys beside the screen.
    ScopedAdapter keyBox("TOGrKeyBox_J600", &CreateAdapter<TestKeyBox>);
    struct Case
    {
        int key;
        bool exists;
        ScreenRect rect;
        int group;
    };
    // Key 4 is the last on the left, at (4 - 1) x 32 = 96. Keys 5 to 8 repeat those heights in the
    // last pixel column, 239. The top row starts with key 10, so key 12 is at (12 - 10) x 40 = 80.
    // Keys 9 and 16 are function keys of the model, but they have no rectangle.
    const Case cases[] = {{5, true, {239, 0, 1, 32}, 2},  {4, true, {0, 96, 1, 32}, 1}, {8, true, {239, 96, 1, 32}, 2},
                          {12, true, {80, 0, 40, 1}, 4},  {15, true, {200, 0, 40, 1}, 4}, {9, false, {}, 0},
                          {16, false, {}, 0},             {0, false, {}, 0}};
    const TARVIK60_400 model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Seeded with values that differ from the expected empty result, so the test sees that the
        // call really clears them.
        ScreenRect rect{7, 7, 7, 7};
        int group = -1;
        EXPECT_EQ(model.GetFunctionKeyRect(c.key, rect, group), c.exists);
        EXPECT_EQ(rect, c.rect);
        EXPECT_EQ(group, c.group);
    }
}

// The card counts when the model is the current terminal, the card type is 6, the card is in use
// and its size code is known. If one of these fails, the plain project memory is the answer.
TEST_F(TextLineModels, MemoryCardAddsToProjectMemory)
{
    CardEnvironment project;
    // The environment is installed by address, so project has to be declared first and outlive
    // this object.
    ScopedPortEnvironment installed(&project);
    ZAVJ300_400 j300;
    ZAVJ300_110 j310;
    TARVIK60_420 tarvik60;
    struct Case
    {
        // A reference to one of the models above, so the same object is asked with several cards
        // and must not remember an earlier sum.
        Terminal& model;
        bool current;
        MemoryCardSetup card;
        std::uint32_t memory;
    };
    // Size 2 adds 8 MiB: 409600 + 8388608 = 8798208. Size 1 adds 4 MiB: 128000 + 4194304 =
    // 4322304. Sizes 3 and -1 add nothing.
    const Case cases[] = {
        {j300, true, {6, 1, 2}, 8798208}, {j300, false, {6, 1, 2}, 409600}, {j300, true, {5, 1, 2}, 409600},
        {j300, true, {6, 0, 2}, 409600},  {j300, true, {6, 1, 3}, 409600},  {j310, true, {6, 1, 1}, 4322304},
        {j310, true, {6, 1, -1}, 128000}, {tarvik60, true, {6, 1, 1}, 4603904}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model.GetDisplayName() << " card " << c.card.card1Type << ", use "
                                        << c.card.use << ", size " << c.card.size);
        project.card = c.card;
        // With null no terminal is current, and the card must then be ignored even though the
        // project still reports it. The object lives for one case, so the next starts without this
        // setting.
        ScopedCurrentTerminal current(c.current ? &c.model : nullptr);
        EXPECT_EQ(c.model.GetProjectMemorySize(), c.memory);
    }
}

// A tag leads to an object type, or to 0 where the model does not know it. Letter case matters for
// some tags: "dl" and "ev" are refused where "DL" and "EV" are found, while "cP" and "nt" are
// accepted. Tags also depend on the model, as "NT" is unknown to the J300 and TARVIK 30 models
// asked here.
TEST_F(TextLineModels, RecordTags)
{
    const ZAVJ300_100 j300;
    const ZAVJ300_400 j304;
    const ZAVJ600_400 j600;
    const TARVIK30_400 tarvik30;
    const TARVIK60_400 tarvik60;
    struct Case
    {
        const Terminal& model;
        std::string_view tag;
        std::uint32_t type;
    };
    const Case cases[] = {
        {j300, "DL", kTypeGrLibText},      {j300, "dl", 0},                    {j300, "XT", kTypeTxLibText},
        {j300, "KF", kTypeGrKeyBox},       {j300, "CP", 0},                    {j304, "cP", kTypeGrTCPIPCmdPrompt},
        {j304, "NT", 0},                   {j600, "nt", kTypeGrNumericTable},  {j600, "xt", 0},
        {tarvik60, "nt", kTypeGrNumericTable}, {tarvik60, "ev", 0},            {tarvik60, "EV", kTypeEvent},
        {tarvik30, "NT", 0},               {tarvik30, "MA", kTypeMoveFunc},    {tarvik30, "cp", kTypeGrTCPIPCmdPrompt},
        {tarvik30, "SZ", kTypeSizeFunc},   {tarvik30, "XT", kTypeTxLibText}};
    for (const Case& c : cases)
        EXPECT_EQ(c.model.GetTypeForTag(c.tag), c.type) << c.model.GetDisplayName() << " " << c.tag;
}

// The font depends on screen size and character set together. The last figure of a TextFontId is 2
// where the screen size is the display's large-text grid and 1 on the plain grid.
TEST_F(TextLineModels, TerminalFontsByCharacterSet)
{
    const ZAVJ300_100 j300;
    EXPECT_EQ(j300.GetTextFont(kScreen4x20, 0, 1), (TextFontId{8, 6, 445, 2}));
    EXPECT_EQ(j300.GetTextFont(2, 0, 9), (TextFontId{8, 6, 448, 1}));  // 8 x 40: the plain grid
    EXPECT_EQ(j300.GetTextFont(2, 0, 12), (TextFontId{8, 6, 545, 1}));
    // Sets 11 and 13 share the general 850 file on this model, while set 12 has a file of its own.
    // The J200 below answers set 12 with the 850 file.
    EXPECT_STREQ(j300.GetCharacterSetFont(11).file, "6x8_850.fnt");
    EXPECT_STREQ(j300.GetCharacterSetFont(13).file, "6x8_850.fnt");
    EXPECT_STREQ(j300.GetCharacterSetFont(12).file, "6x8_869.fnt");
    EXPECT_EQ(TARVIK60_200().GetTextFont(3, 0, 10), (TextFontId{8, 6, 447, 2}));  // 8 x 20 is the J600's large grid

    const ZAVJ200_100 j200;
    // Pairs of character set and bitmap. The invalid set -1 gets 453, the same bitmap as sets 2, 5
    // and 12, so a wrong number still yields a usable font.
    const std::pair<int, int> bitmaps[] = {{-1, 453}, {2, 453}, {3, 452}, {4, 452}, {5, 453},
                                           {6, 451},  {8, 645}, {11, 522}, {12, 453}};
    for (const auto& [characterSet, bitmapId] : bitmaps)
        EXPECT_EQ(j200.GetTextFont(kScreen4x20, 0, characterSet), (TextFontId{8, 6, bitmapId})) << characterSet;
    EXPECT_STREQ(j200.GetCharacterSetFont(11).face, "Quelmark Terminal J200_Hebrew");
    EXPECT_STREQ(j200.GetCharacterSetFont(12).file, "6x8_850.fnt");
    EXPECT_EQ(j200.GetCharacterSetFont(7).windowsCharSet, 204);
    EXPECT_STREQ(ZAVJ50_100().GetCharacterSetFont(1).file, "J100_850.fnt");

    const TARVIK30_400 tarvik30;
    EXPECT_EQ(tarvik30.GetFontIndex({0, 0, "Resizable"}), 32);
    EXPECT_EQ(tarvik30.GetFontIndex({16, 16, "16x16"}), 5);
    // The prompt fonts are a separate list without the resizable font, so the index falls back to
    // 1 where GetFontIndex gives 32.
    EXPECT_EQ(tarvik30.GetPromptFontIndex({0, 0, "Resizable"}), 1);
    EXPECT_EQ(tarvik30.GetPromptFontName(32), "");
    EXPECT_EQ(tarvik30.ValidateFontSize({16, 16, "16X16"}), kErrFont);  // the size text compares exactly
    EXPECT_EQ(TARVIK30_410().GetPromptFontIndex({12, 16}), 5);
    EXPECT_EQ(j300.GetPromptFontIndex({12, 16}), 1);
    // An unknown cell size gives index 1 and no error, so a result of 1 does not prove that the
    // size exists; ValidateFontSize answers that.
    EXPECT_EQ(j300.GetFontIndex({7, 9}), 1);
    EXPECT_EQ(j300.GetFontName(8), "");
}

// The three oldest models accept particular driver codes. V1.10 of the J300 adds 25 and 35 to
// those of V1.00, and the J200 refuses 37, which both J300 versions take. The two later models
// accept each code of the table, even 0 and 26.
TEST_F(TextLineModels, DriverAcceptance)
{
    struct Case
    {
        int code;
        bool j300;
        bool j310;
        bool j200;
    };
    const Case cases[] = {{1, true, true, true},    {25, false, true, true}, {26, false, false, false},
                          {35, false, true, true},  {36, true, true, true},  {37, true, true, false},
                          {38, true, true, true},   {0, false, false, false}};
    const ZAVJ300_100 j300;
    const ZAVJ300_110 j310;
    const ZAVJ200_100 j200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const LegacyDriverIdentity driver{c.code, false};
        EXPECT_EQ(j300.IsDriverSupported(driver), c.j300);
        EXPECT_EQ(j310.IsDriverSupported(driver), c.j310);
        EXPECT_EQ(j200.IsDriverSupported(driver), c.j200);
        EXPECT_TRUE(ZAVJ200_400().IsDriverSupported(driver));  // as every model under the first TARVIK 20
        EXPECT_TRUE(TARVIK60_200().IsDriverSupported(driver));
    }
}

// The answers combine the model's own rules with what the project's controller drivers accept, so
// the environment is set up before the first question.
TEST_F(TextLineModels, PortsAndTheirCapabilities)
{
    TestPortEnvironment project;
    project.driver1 = std::make_unique<TestDriver>();
    project.driver1->accepted = {{5, 1}, {5, 9}};  // controller 1 on RS-232 and the fieldbus card
    project.driver2 = std::make_unique<TestDriver>();
    project.driver2->accepted = {{5, 2}};  // controller 2 on RS-422
    // Stays installed to the end of the test, and so also applies to the HasPort questions after
    // the table.
    ScopedPortEnvironment installed(&project);

    const ZAVJ200_100 j200;
    const TARVIK20_200 tarvik20;
    // The variable names do not follow the versions: this is V4.00, and tarvik31 below is V1.00,
    // older than the V2.00 in tarvik30.
    const TARVIK20_400 tarvik24;
    const ZAVJ50_100 j50;
    const TARVIK30_200 tarvik30;
    const TARVIK30_100 tarvik31;
    struct Case
    {
        const Terminal& model;
        int function;
        int port;
        // A bit mask compared as a whole. The J50 rows are written in decimal: 261 is 0x105 and
        // 256 is 0x100.
        int bits;
    };
    // Pairs of rows show what changes an answer. On the J50, leaving the port unset takes 0x100
    // away: 0x105 becomes 5 for the PLC and 0x100 becomes 0 for the printer. For the second PLC on
    // tarvik24, RS-422, which controller 2's driver accepts, gives 0x105, while RS-232 gives
    // 0x100.
    const Case cases[] = {
        {j200, kPortFnHmiTools, kPortRS232, 0x10B},  {j200, kPortFnHmiTools, kPortVrc50jRS422, 0x00B},
        {j200, kPortFnPlc, kPortRS232, 0x107},       {j200, kPortFnPlc, kPortRS422, 0x007},
        {tarvik20, kPortFnPrinter, kPortRS422, 0x101}, {tarvik20, kPortFnPlc, kPortRS232, 0x107},
        {tarvik20, kPortFnPlc, kPortRS422, 0x007},   {tarvik20, kPortFnTranspMode, kPortNone, 0},
        {tarvik20, kPortFnModem, kPortVrc50jRS422, 0x101}, {tarvik20, kPortFnModem, kPortVrcpbdp, 0x001},
        {tarvik20, kPortFnPlc2, kPortRS422, 0x100},  {tarvik24, kPortFnPlc2, kPortRS422, 0x105},
        {tarvik24, kPortFnPlc2, kPortRS232, 0x100},  {tarvik24, kPortFnPlc2, kPortUnset, 0x005},
        {tarvik24, kPortFnTranspMode, kPortUnset, 0x001},
        {j50, kPortFnPlc, kPortRS422, 261},          {j50, kPortFnPlc, kPortUnset, 5},
        {j50, kPortFnPrinter, kPortRS422, 256},      {j50, kPortFnPrinter, kPortUnset, 0},
        {tarvik31, kPortFnPlc, kPortVrcpbdp, 0x307}, {tarvik31, kPortFnPlc, kPortEthernetTp, 0x007},
        {tarvik31, kPortFnPrinter, kPortVrcpbdp, 0x001},
        {tarvik30, kPortFnPlc, kPortVrcpbdp, 0x305}, {tarvik30, kPortFnPlc, kPortRS232, 0x105},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.model.GetPortCapabilities(c.function, c.port), c.bits)
            << c.model.GetDisplayName() << ": function " << c.function << ", port " << c.port;

    // Compares the complete set of port numbers, so a port too many fails as well as one too few.
    // The set grows with the version: the TARVIK 30 has three ports in V1.00 and eight in V2.00.
    EXPECT_EQ(Numbers(j200, &Terminal::HasPort), (std::vector<int>{2, 3}));
    EXPECT_EQ(Numbers(tarvik31, &Terminal::HasPort), (std::vector<int>{2, 3, 11}));
    EXPECT_EQ(Numbers(tarvik30, &Terminal::HasPort), (std::vector<int>{2, 3, 5, 9, 10, 11, 12, 13}));
    // This port arrives with V4.20, so the version just before it must still refuse it.
    EXPECT_FALSE(TARVIK30_410().HasPort(kPortCfet));
    EXPECT_TRUE(TARVIK30_420().HasPort(kPortCfet));
    EXPECT_TRUE(TARVIK60_420().HasPort(kPortCfet));
    BxModel bx;
    // Installed last, so the port lists above are read without it. The model asked next is not the
    // Bx one: its answer follows the current terminal, so the ports of a model object are not
    // fixed for its lifetime.
    ScopedCurrentTerminal current(&bx);
    EXPECT_FALSE(tarvik30.HasPort(kPortEthernetCx));
    EXPECT_TRUE(tarvik30.HasPort(kPortEthernetTp));
}
