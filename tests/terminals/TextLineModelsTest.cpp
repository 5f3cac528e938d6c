#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "platform/Profile.h"
#include "terminals/ModelSwitches.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/TestSettings.h"
#include "tests/terminals/TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Reads the adapter variant a model's getter asks for.
struct VariantProbe : Terminal
{
    static std::string Ask(const Terminal& model, AdapterKind kind)
    {
        const char* variant = (model.*(&VariantProbe::GetAdapterVariant))(kind);
        return variant ? variant : "none";
    }
};

using K = AdapterKind;
using Variants = std::vector<std::pair<AdapterKind, const char*>>;  // nullptr: the kind is taken away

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

struct FactoryRow
{
    std::uint32_t id;
    const char* modelName;
    const char* displayName;
    const char* family;
    std::uint32_t memory;
    DisplaySpec display;
    int leds;  // -1: none
    KeyRange functionKeys;
    KeyRange blockFunctionKeys;
    KeyRange keyFieldKeys;
    const char* painter;
    TransferMessageKind transfer;
    std::vector<int> specialBlocks;
    std::vector<int> graphicSpecialBlocks;
    FontAnswers fonts;
    Variants adapters;
};

constexpr DisplaySpec kJ50Display{1, 16, 2, 30, 96, 16, 2};
constexpr DisplaySpec kJ100Display{1, 20, 2, 100, 120, 16, 2, false, false, 20, 2};
constexpr DisplaySpec kJ200Display{1, 20, 4, 100, 120, 32, 2, false, false, 20, 4};
constexpr DisplaySpec kJ300Display{2, 40, 8, 75, 240, 64, 2, false, false, 20, 4};
constexpr DisplaySpec kJ600Display{2, 40, 16, 75, 240, 128, 2, false, false, 20, 8};

constexpr int kScreen4x20 = 4;

// Font answers of the character displays by their font family.
constexpr FontAnswers kJ100Fonts{5, kValid, kErrFont, kErrFont, "12x16", "", {8, 6, 504}, "J100_850.fnt"};
constexpr FontAnswers kJ200Fonts{5, kValid, kErrFont, kErrFont, "12x16", "", {8, 6, 522}, "J200_KATAKANA.FNT"};
constexpr FontAnswers kJ50Fonts{5, kValid, kErrFont, kErrFont, "12x16", "", {8, 6, 522}, "J100_850.fnt"};
// The graphic ones: eight sizes; firmware 4.00 seven sizes and the resizable font; 4.10 eight and
// the resizable font. The J300's 4 x 20 grid is its large-text grid (doubled text), the J600's not.
constexpr FontAnswers kJ300Fonts{5, kValid, kErrFont, kErrFont, "12x16", "", {8, 6, 446, 2}, "6x8_850Kat.fnt"};
constexpr FontAnswers kJ300Fonts400{1, kErrFont, kErrFont, kValid, "16x16", "Resizable", {8, 6, 446, 2},
                                    "6x8_850Kat.fnt"};
constexpr FontAnswers kJ300Fonts410{5, kValid, kValid, kValid, "12x16", "Resizable", {8, 6, 446, 2},
                                    "6x8_850Kat.fnt"};
constexpr FontAnswers kJ600Fonts{5, kValid, kErrFont, kErrFont, "12x16", "", {8, 6, 446, 1}, "6x8_850Kat.fnt"};
constexpr FontAnswers kJ600Fonts400{1, kErrFont, kErrFont, kValid, "16x16", "Resizable", {8, 6, 446, 1},
                                    "6x8_850Kat.fnt"};
constexpr FontAnswers kJ600Fonts410{5, kValid, kValid, kValid, "12x16", "Resizable", {8, 6, 446, 1},
                                    "6x8_850Kat.fnt"};

const std::vector<int> kNoBlocks;
const std::vector<int> kJ100Blocks{991};
const std::vector<int> kJ200Blocks{990, 991};
const std::vector<int> kJ300Blocks{990, 991, 997};
const std::vector<int> kJ300Blocks300{990, 991, 993, 997};
const std::vector<int> kGraphic990{990};

const std::vector<FactoryRow>& FactoryRows()
{
    using T = TransferMessageKind;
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
class TextLineModels : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetTestSettings();
        ForgetRememberedModelSwitches();
        Profile::WriteString("General", "TARVIK30_420", "Yes");
        GetTerminalModelRegistry().LoadSwitches();
    }
    void TearDown() override
    {
        ResetTestSettings();
        ForgetRememberedModelSwitches();
        GetTerminalModelRegistry().Reset();
    }

    static void Switch(const char* name, const char* value)
    {
        Profile::WriteString("General", name, value);
    }
};

std::vector<int> Numbers(const Terminal& model, bool (Terminal::*test)(int) const)
{
    std::vector<int> numbers;
    for (int n = 0; n <= 1000; ++n)
        if ((model.*test)(n))
            numbers.push_back(n);
    return numbers;
}

} // namespace

TEST_F(TextLineModels, EveryFactoryModelAnswersWithItsValues)
{
    for (const FactoryRow& row : FactoryRows()) {
        SCOPED_TRACE(row.modelName);
        const auto model = CreateTerminal(row.id);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetModelId(), row.id);
        EXPECT_EQ(model->GetModelName(), row.modelName);
        EXPECT_EQ(model->GetDisplayName(), row.displayName);
        EXPECT_EQ(model->GetFamilyName(), row.family);
        EXPECT_EQ(model->GetProjectMemorySize(), row.memory);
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
        EXPECT_EQ(display->HasLargeText(), row.display.largeTextColumns > 0);
        EXPECT_EQ(display->GetLargeTextCols(), row.display.largeTextColumns);
        EXPECT_EQ(display->GetLargeTextRows(), row.display.largeTextRows);
        EXPECT_EQ(model->IsTextBlockDefault(), row.display.kind == TDisplay::kCharacterDisplay);
        EXPECT_FALSE(model->HasColors());

        if (row.leds < 0)
            EXPECT_EQ(model->GetLeds(), nullptr);
        else
            EXPECT_EQ(model->GetLeds()->GetCount(), row.leds);
        const std::pair<const TFKey*, KeyRange> ranges[] = {{model->GetFunctionKeys(), row.functionKeys},
                                                            {model->GetBlockFunctionKeys(), row.blockFunctionKeys},
                                                            {model->GetKeyFieldKeys(), row.keyFieldKeys}};
        for (const auto& [keys, expected] : ranges) {
            ASSERT_NE(keys, nullptr);
            EXPECT_EQ(keys->GetFirst(), expected.first);
            EXPECT_EQ(keys->GetCount(), expected.count);
        }
        EXPECT_STREQ(model->GetScreenPainterName(), row.painter);
        EXPECT_EQ(Numbers(*model, &Terminal::IsSpecialBlockNumber), row.specialBlocks);
        EXPECT_EQ(Numbers(*model, &Terminal::IsGraphicSpecialBlock), row.graphicSpecialBlocks);

        const FontAnswers& fonts = row.fonts;
        EXPECT_EQ(model->GetFontIndex({12, 16, "12x16"}), fonts.index12x16);
        EXPECT_EQ(model->ValidateFontSize({12, 16, "12x16"}), fonts.validate12x16);
        EXPECT_EQ(model->ValidateFixedFontSize({12, 16, "12x16"}), fonts.validateFixed12x16);
        EXPECT_EQ(model->ValidateFontSize({0, 0, "Resizable"}), fonts.validateResizable);
        EXPECT_EQ(model->GetFontName(5), fonts.name5);
        EXPECT_EQ(model->GetFontName(32), fonts.name32);
        EXPECT_EQ(model->GetTextFont(kScreen4x20, 0, 11), fonts.hebrewFourByTwenty);
        EXPECT_STREQ(model->GetCharacterSetFont(8).file, fonts.katakanaFile);

        for (const auto& [kind, variant] : row.adapters) {
            SCOPED_TRACE(testing::Message() << "adapter kind " << static_cast<int>(kind));
            EXPECT_EQ(VariantProbe::Ask(*model, kind), variant ? variant : "none");
        }
    }
}
