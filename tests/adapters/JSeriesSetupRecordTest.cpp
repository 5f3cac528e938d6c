#include "adapters/setup/SetupRecordFields.h"
#include "adapters/setup/TOPortSel.h"
#include "adapters/setup/TOSetup.h"
#include "adapters/setup/TOSetupMultiLanguage.h"
#include "core/FieldChecks.h"

#include "model/DCommPort.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupIndex.h"
#include "model/DSetupModem.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "model/DSetupUI.h"
#include "tests/adapters/SetupRecordFixture.h"
#include "tests/model/SetupTestSupport.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// A setup with values other than the defaults in the fields the J-series records carry.
void FillFixture(DSetup& setup)
{
    setup.GetCountry().m_language.SetValue(2);
    setup.GetCountry().m_characterSet.SetValue(3);
    auto& clock = setup.GetClock();
    clock.m_useTermClock.SetValue(1);
    clock.m_dumpToDevice.SetValue(1);
    clock.m_ioDump.SetText("D20");
    clock.m_interval.SetValue(15);
    clock.m_dateFormat.SetText("YY-MM-DD");
    clock.m_timeFormat.SetText("HH:MM");
    clock.m_startWDay.SetValue(1);
    clock.m_startMonth.SetValue(3);
    clock.m_startAdjust.SetValue(1.5);
    clock.m_startHour.SetValue(2);
    clock.m_endWDay.SetValue(6);
    clock.m_endMonth.SetValue(10);
    clock.m_endAdjust.SetValue(-1.5);
    clock.m_endHour.SetValue(3);
    auto& signals = setup.GetSystemSignals();
    signals.m_ioDisplay.SetText("D10");
    signals.m_ioNewDisplay.SetText("D11");
    signals.m_ioBeep.SetText("M4");
    signals.m_ioBacklight.SetText("M6");
    signals.m_ioNoProtCtrl.SetText("D13");
    signals.m_ioCursorCtrl.SetText("D14");
    signals.m_ioRecipeCtrl.SetText("D15");
    signals.m_ioCurrentRecipe.SetText("D16");
    signals.m_commands.SetText("\xC4");
    setup.GetIndex().m_registers[0].SetText("D30");
    auto& ui = setup.GetUI();
    ui.m_beep.SetValue(1);
    ui.m_repeat.SetValue(0);
    ui.m_screenSaveTime.SetValue(25);
    ui.m_keyDelayTime.SetValue(300);
    ui.m_bgColor.SetValue(2);
    ui.m_fgColor.SetValue(5);
    ui.m_windowColor.SetValue(6);
    setup.GetOnline().m_timeChannels.SetValue(0);
    auto& alarm = setup.GetAlarm();
    alarm.m_ioActive.SetText("M7");
    alarm.m_ioUnAck.SetText("M8");
    alarm.m_symbol.SetValue(4);
    alarm.m_listLength.SetValue(40);
    alarm.m_ioListClear.SetText("M9");
    alarm.m_listClearReset.SetValue(1);
    alarm.m_backlight.SetValue(3);
    auto& ptn = setup.GetPTNPort();
    ptn.m_baudrate.SetValue(19200);
    ptn.m_parity.SetValue(3);
    ptn.m_stopBits.SetValue(2);
    ptn.m_dataBits.SetValue(7);
    ptn.m_station.SetValue(3);
    ptn.m_port.SetValue(2);
    auto& plc = setup.GetPLCPort();
    plc.m_baudrate.SetValue(115200);
    plc.m_parity.SetValue(2);
    plc.m_station.SetValue(5);
    plc.m_port.SetValue(3);
    plc.m_thisNode.SetValue(7);
    auto& printer = setup.GetPrinter();
    printer.m_newLine.SetValue(2);
    printer.m_pageLength.SetValue(66);
    printer.m_handshake.SetValue(2);
    printer.m_grSize.SetValue(4);
    printer.m_grOrientation.SetValue(2);
    auto& cards = setup.GetExpansionPorts();
    cards.m_card1Type.SetValue(2);
    cards.m_card2Type.SetValue(4);
    cards.m_pbdp1.m_ioAreaSize.SetValue(64);
    cards.m_pbdp1.m_eightBitDevsPerByte.SetValue(false);
    cards.m_pbdp2.m_ioAreaSize.SetValue(16);
    cards.m_keyboardCard.m_startIO.SetText("M100");
    cards.m_keyboardCard.m_numberOfKeys.SetValue(24);
    cards.m_memoryCard.m_use.SetValue(1);
    cards.m_memoryCard.m_size.SetValue(2);
    auto& rs232 = setup.GetRS232Config();
    rs232.m_baudrate.SetValue(19200);
    rs232.m_parity.SetValue(3);
    rs232.m_dataBits.SetValue(7);
    setup.GetRS422Config().m_stopBits.SetValue(2);
    // The fields only the TARVIK and J700_400 records carry.
    signals.m_ioReverse.SetText("M5");
    signals.m_ioLibraryIndex.SetText("D17");
    signals.m_ioCursorMove.SetText("D18");
    signals.m_ioCurrentRecipeDirectory.SetText("D19");
    signals.m_ioPrinterStatus.SetText("M10");
    signals.m_ioDimBackLight.SetText("M11");
    setup.GetNoProt().m_noProtCtrl.SetText("D21");
    setup.GetNoProt().m_noProtOn.SetText("M12");
    clock.m_dumpToDevice2.SetValue(1);
    clock.m_ioDump2.SetText("D22");
    clock.m_interval2.SetValue(30);
    ui.m_trendStorage.SetValue(2);
    ui.m_delimiter.SetValue(3);
    alarm.m_alarmCursorColor.SetValue(9);
    alarm.m_ioEnableAlarms.SetText("M13");
    alarm.m_defaultFont.SetText("16x8");
    alarm.m_sendEmail.SetValue(4);
    printer.m_printerType.SetValue(3);
    printer.m_paperType.SetValue(3);
    printer.m_textOrientation.SetValue(2);
    printer.m_screenDump.SetValue(2);
    printer.m_printerPort.SetValue(2);
    printer.m_ioPrinterDisable.SetText("M14");
    auto& transparent = setup.GetTranspCfg();
    transparent.m_mode.SetValue(2);
    transparent.m_controller.SetValue(2);
    transparent.m_timeOut.SetValue(10);
    auto& languages = setup.GetMultiLanguage();
    languages.m_io.SetText("D40");
    languages.m_charSets[1].SetValue(3);
    languages.m_sysLangs[0].SetValue(7);
    languages.m_unicodeLangs[2].SetValue(5);
    languages.m_fonts[3].SetText("16x16");
    setup.GetPortSel().GetFieldByRole(DPortSel::kRoleController2)->SetValue(DPortSel::kPortRS232);
}

TransferVariant VariantOf(const std::string& modelName)
{
    return VariantOf(*MakeModel(modelName));
}

class JSetupRecordOn : public SetupRecordOn
{
protected:
    explicit JSetupRecordOn(const std::string& modelName) : SetupRecordOn(modelName, VariantOf(modelName)) {}

    // The record the adapter sends for a setup; empty when nothing went out.
    std::string Sent(DSetup& setup)
    {
        SimulatedTerminal receiver;
        TransferMessage out(VariantOf(*model.Get()));
        out.AttachLink(std::make_unique<ScriptedTerminalLink>(receiver), false);
        if (Adapter().WriteObject(out, setup) != 1 || receiver.Frames().empty())
            return {};
        return AsText(receiver.Frames()[0]);
    }

    // Reads a record's data into a setup.
    void Receive(const std::string& data, DSetup& setup)
    {
        TransferMessage reply(VariantOf(*model.Get()));
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", data, 0, int(reply.GetSequenceDigits()))));
        ASSERT_EQ(Adapter().ReadObject(reply, setup), 1);
    }

};

// The fixture's J700 record in pieces: up to the controller port, the station network port, the
// printer, the disk group, the summer time and commands; then the expansion cards (slot 2's code
// differs by class) with the recipe register and key delay.
#define J700_HEAD(CURSOR_AND_COLORS)                                                                     \
    "-1\n1\n2\nP\nY\nD20\n15\nYY-MM-DD\nHH:MM\nD10\nD11\nM4\nD30\n\n\n\n\n\n\n\nM6\nD13\n" CURSOR_AND_COLORS \
    "N\nY\nN\nM7\nM8\n3\n40\nM9\n4\n19200\n1\n2\n7\n3\n1\n115\n2\n1\n8\n5\n0\n"
#define NET_PORT "57600\n0\n1\n8\n0\n1\n"
#define PRINTER "25\n2\n66\n1\n"
#define GRAPHIC_PRINTER "2\n1\n"
#define DISK "128\nSKV\n59\n"
#define FIXED_DISK "0\n\n0\n"
#define SUMMER_TIME_AND_COMMANDS "1\n4\n3\n1.5\n2\n6\n4\n10\n-1.5\n3\n\x8E\n"
#define CARDS(SLOT2_CODE) "1\n0\n64\n0\n" SLOT2_CODE "\n0\n16\n1\nD15\n300\n"
// Use MemExp, the maker, the device code (the same for every size) and 8MB in bytes.
#define MEMORY_CARD "1\n1\n15677\n8388608\n"
#define J700_RECORD(NET, DISK_GROUP) \
    J700_HEAD("D14\n2\n5\n6\n") NET PRINTER GRAPHIC_PRINTER DISK_GROUP SUMMER_TIME_AND_COMMANDS

// The later records (code 12) of the TARVIK20, TARVIK30 and J700_400 classes, in pieces: the head
// up to the no-protocol signals; the summer time and commands; port configurations and selection;
// the multi-language parts; from the recipe directory to the keyboard network's port (with the
// second controller's fields); controller 8's block, without a driver in the project.
#define LATER_HEAD "1\n2\nP\nY\nD20\n15\nYY-MM-DD\nHH:MM\nD10\nD11\nM4\nD30\n\n\n\n\n\n\n\nM6\nD17\nD21\nM12\n"
#define LATER_ALARM "N\nY\nN\nM7\nM8\n3\n40\nM9R\n0\n25\n2\n66\n1\n"
#define PORT_PARTS "19200\n1\n1\n7\n9600\n0\n2\n8\n0\n0\n2\n1\n2\n0\n"
#define LANGUAGE_PART "0\nD40\n0\n2\n0\n0\n0\n0\n0\n0\n0\n0\n7\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
#define SECOND_CONTROLLER_TO_PADLIX "D19\n2\nY\nD22\n30\n1\n1\n10\nM10\n,\n0\n"
#define FONT_PART(FONT16X16) "0\n0\n5\n0\n0\n0\n0\n0\n0\n0\n3\n3\n3\n" FONT16X16 "\n3\n3\n3\n3\n3\n3\n"
#define CONTROLLER8 "2\n4\n8\n60\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n\n\n\n\n"
#define J700_400_HEAD                                                                                  \
    LATER_HEAD "D14\n2\n5\n6\n" LATER_ALARM "2\n1\n2\n2\n1\n1\nM14\n" SUMMER_TIME_AND_COMMANDS \
               "D15\n300\n2\nD16\n"

struct RecordCase
{
    const char* model;
    const char* record;
    const char* letters = "SU";
};

const RecordCase kRecords[] = {
    {"ZAVJ700_100", J700_RECORD("", DISK)},
    // A VRC-128J card is code 0 to the J700_110 and 3 from the J700_120 on.
    {"ZAVJ700_110", J700_RECORD(NET_PORT, DISK) CARDS("0")},
    {"ZAVJ700_120", J700_RECORD(NET_PORT, DISK) CARDS("3") "M100\n24\n"},
    // No colours; this node.
    {"ZAVJ300_100", J700_HEAD("D14\n") NET_PORT PRINTER GRAPHIC_PRINTER DISK SUMMER_TIME_AND_COMMANDS CARDS("3")
                        "M100\n24\n7\n"},
    // No cursor register, colours, graphic printer, disk group or expansion slots; the current
    // recipe register.
    {"ZAVJ200_100", J700_HEAD("") PRINTER SUMMER_TIME_AND_COMMANDS "D15\n300\n7\nD16\n"},
    // The J700_200 class: the disk group without a disk setup, no backlight offered, the memory card.
    {"ZAVJ300_110", J700_HEAD("D14\n") NET_PORT PRINTER GRAPHIC_PRINTER FIXED_DISK SUMMER_TIME_AND_COMMANDS
                        CARDS("3") "M100\n24\n7\nD16\n" MEMORY_CARD},
    // The J50's own record: both port configurations and the port selection inside.
    {"ZAVJ50_100", "1\n2\nD10\nD11\nM6\n19200\n1\n1\n7\n9600\n0\n2\n8\n0\n0\n2\n1\n2\n\x8E\n"},
    // The J700_200 class on its own model: the keyboard card's all-keys switch and the backlight.
    {"ZAVJ700_200", J700_HEAD("D14\n2\n5\n6\n") NET_PORT PRINTER GRAPHIC_PRINTER FIXED_DISK SUMMER_TIME_AND_COMMANDS
                        CARDS("3") "M100\n24\n0\n7\n2\nD16\n" MEMORY_CARD},
    // The J900's flat record: index registers by the index setup's count, a 0 for the graphic size,
    // the memory card, then the printer's type, port, paper, text orientation and screen dump.
    {"ZAVJ900_100", J700_HEAD("D14\n2\n5\n6\n") NET_PORT PRINTER "0\n1\n" FIXED_DISK SUMMER_TIME_AND_COMMANDS
                        CARDS("3") "M100\n24\n0\n7\n2\nD16\n" MEMORY_CARD "2\n4\n2\n1\n1\n"},
    // TARVIK20 class without a second controller: no reverse or cursor register, no graphic printer,
    // none of the optional fields on this model.
    {"TARVIK20_200", LATER_HEAD LATER_ALARM "M14\n" SUMMER_TIME_AND_COMMANDS "D15\n300\nD16\n" PORT_PARTS, "SN"},
    // TARVIK30 class with every part: no printer adapter (no printer options), the trend storage,
    // alarm fields, languages, second controller, keyboard network, fonts and controller 8.
    {"TARVIK30_420", LATER_HEAD "D14\n" LATER_ALARM "2\n1\nM14\n" SUMMER_TIME_AND_COMMANDS "D15\n300\nD16\n" PORT_PARTS
                         "0\n0\n1\nM13\n4\n2\nD18\n" LANGUAGE_PART SECOND_CONTROLLER_TO_PADLIX FONT_PART("6") CONTROLLER8,
     "SN"},
    // J700_400 class: colours, printer options and backlight; nothing optional on the ZAVJ700_400.
    {"ZAVJ700_400", J700_400_HEAD PORT_PARTS "0\n0\n9\n", "SN"},
    // The portrait flag after the trend storage; 16x16 is font 5 outside the J300 group.
    {"TARVIK69PORTRAIT_420", J700_400_HEAD "19200\n1\n1\n7\n0\n9600\n0\n2\n8\n1\n0\n0\n2\n1\n2\n0\n0\n0\n"
                                 "9\n1\n1\nM13\n4\n2\n" LANGUAGE_PART SECOND_CONTROLLER_TO_PADLIX FONT_PART("5") CONTROLLER8,
     "SN"},
};

class JSetupRecord : public JSetupRecordOn, public testing::WithParamInterface<RecordCase>
{
protected:
    JSetupRecord() : JSetupRecordOn(GetParam().model) {}
};

TEST_P(JSetupRecord, GoesOnceAsGoldenAndReadsBackToTheSameRecord)
{
    DSetup setup;
    FillFixture(setup);
    const std::string before = TextForm(setup);

    ASSERT_EQ(Adapter().WriteObject(message, setup), 1);
    EXPECT_EQ(message.GetState(), kStateSetup);
    ASSERT_EQ(terminal.Frames().size(), 1u);
    EXPECT_EQ(TextForm(setup), before);
    EXPECT_EQ(AsText(terminal.Frames()[0]),
              AsText(RecordFrame(GetParam().letters, GetParam().record, 0, int(message.GetSequenceDigits()))));

    DSetup back;
    TransferMessage reply(VariantOf(*model.Get()));
    ASSERT_TRUE(reply.ParseFrame(terminal.Frames()[0]));
    ASSERT_EQ(Adapter().ReadObject(reply, back), 1);
    EXPECT_EQ(Sent(back), AsText(terminal.Frames()[0]));
}

INSTANTIATE_TEST_SUITE_P(Models, JSetupRecord, testing::ValuesIn(kRecords),
                         [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.model); });

// The clock source by the second-controller question, written and read back.
TEST(JSetupCodes, ClockSourceFollowsTheSecondController)
{
    struct Case
    {
        const char* model;
        std::uint32_t value;
        const char* text;
        std::uint32_t back;  // read into a setup whose value is 0
    };
    const Case cases[] = {
        {"TARVIK20_200", 0, "M", 0}, {"TARVIK20_200", 1, "P", 1}, {"TARVIK20_200", 2, "P", 1},
        {"TARVIK30_420", 1, "P", 1}, {"TARVIK30_420", 2, "2", 2}, {"ZAVJ700_400", 2, "P", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.value));
        CurrentModel model(c.model);
        auto* adapter = dynamic_cast<TOSetup*>(model.Get()->GetAdapter(AdapterKind::Setup));
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->ClockModeText(c.value), c.text);
        DSetup setup;
        setup.GetClock().m_useTermClock.SetValue(0);
        TransferMessage reply(VariantOf(*model.Get()));
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("SN", std::string("1\n2\n") + c.text + "\n", 0,
                                                 int(reply.GetSequenceDigits()))));
        ASSERT_EQ(adapter->ReadObject(reply, setup), 1);
        EXPECT_EQ(setup.GetClock().m_useTermClock.GetValue(), c.back);
    }
}

// The alarm list's mail setting and default font as the later records carry them.
TEST(JSetupCodes, AlarmMailAndFontCodesBothWays)
{
    DSetupAlarm alarm;
    // Always 1, Active 2, Inactive 3, Acknowledge 4.
    const std::pair<std::uint32_t, int> mails[] = {{1, 0}, {2, 1}, {3, 3}, {4, 2}};
    for (const auto& [value, code] : mails) {
        alarm.m_sendEmail.SetValue(value);
        EXPECT_EQ(alarm.m_sendEmail.GetTerminalCode(), code) << value;
        alarm.m_sendEmail.SetValue(value == 1 ? 2 : 1);
        alarm.m_sendEmail.SetFromTerminalCode(code);
        EXPECT_EQ(alarm.m_sendEmail.GetValue(), value) << code;
    }
    alarm.m_sendEmail.SetFromTerminalCode(7);
    EXPECT_EQ(alarm.m_sendEmail.GetValue(), 1u);

    const std::pair<const char*, int> fonts[] = {{"5x5", 0},   {"6x8", 1},   {"8x8", 2},   {"8x16", 3},
                                                 {"16x8", 4},  {"16x16", 5}, {"32x32", 6}};
    for (const auto& [name, code] : fonts) {
        alarm.m_defaultFont.SetText(name);
        EXPECT_EQ(alarm.m_defaultFont.GetTerminalCode(), code) << name;
        alarm.m_defaultFont.SetText("5x5");
        alarm.m_defaultFont.SetFromTerminalCode(code);
        EXPECT_EQ(alarm.m_defaultFont.GetText(), name) << code;
    }
    alarm.m_defaultFont.SetText("12x16");
    EXPECT_EQ(alarm.m_defaultFont.GetTerminalCode(), 2);
    for (int code : {7, -1}) {
        alarm.m_defaultFont.SetFromTerminalCode(code);
        EXPECT_EQ(alarm.m_defaultFont.GetText(), "8x8") << code;
    }
}

// The card-type codes by class, both ways: "VRC-PBDP" 2, "VRC-50J" 3, "VRC-128J" 4, "VRC-MEM" 6.
TEST(JSetupCodes, CardTypesAndBacklightByClass)
{
    struct CardCase
    {
        const char* model;
        std::uint32_t card;
        int code;
    };
    const CardCase cards[] = {
        {"ZAVJ700_110", 2, 1}, {"ZAVJ700_110", 3, 2}, {"ZAVJ700_110", 4, 0}, {"ZAVJ700_110", 6, 0},
        {"ZAVJ700_120", 4, 3}, {"ZAVJ700_120", 6, 0}, {"ZAVJ300_100", 4, 3}, {"ZAVJ300_110", 6, 4},
        {"ZAVJ300_110", 9, 0},
    };
    for (const CardCase& c : cards) {
        SCOPED_TRACE(std::string(c.model) + " card " + std::to_string(c.card));
        CurrentModel model(c.model);
        auto* adapter = dynamic_cast<TOSetup*>(model.Get()->GetAdapter(AdapterKind::Setup));
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->CardTypeToCode(c.card), c.code);
        EXPECT_EQ(adapter->CodeToCardType(c.code), c.code == 0 ? 1u : c.card);  // 0 is "Not used"
    }
    // Backlight: On 1, Off 2, Timer 3; an unknown value goes as On, an unknown code comes back On.
    const std::pair<std::uint32_t, int> backlights[] = {{1, 0}, {2, 1}, {3, 2}, {9, 0}};
    for (const auto& [value, code] : backlights) {
        EXPECT_EQ(TOSetup::BacklightToCode(value), code) << value;
        EXPECT_EQ(TOSetup::CodeToBacklight(code), value == 9 ? 1u : value) << code;
    }
    EXPECT_EQ(TOSetup::CodeToBacklight(7), 1u);
}

// An uploaded port selection holds terminal codes; each becomes a port, and a code that names none
// leaves the role's port as it was.
TEST(JSetupPortSelection, CodesDecodeToPorts)
{
    CurrentModel model("ZAVJ700_110");
    DSetup setup;
    setup.GetExpansionPorts().m_card1Type.SetValue(3);
    setup.GetExpansionPorts().m_card2Type.SetValue(1);
    const DPortSel& selection = setup.GetPortSel();
    const std::uint32_t cardPort = std::uint32_t(selection.GetCardPort(1, 2));
    ASSERT_NE(cardPort, 0u);
    const std::pair<int, std::uint32_t> codes[] = {
        {0, DPortSel::kPortNone}, {1, DPortSel::kPortRS422}, {2, DPortSel::kPortRS232}, {18, cardPort},
        {33, 0},  // slot 2 holds no card
        {3, 0}, {20, 0}, {99, 0}, {255, 0}, {-1, 0},
    };
    for (const auto& [code, port] : codes)
        EXPECT_EQ(TOPortSel::PortFromCode(selection, code), port) << code;
}

TEST(JSetupPortSelection, ReadingStoresPortsAndTransparentModeFollowsTheConnections)
{
    CurrentModel model("ZAVJ50_100");
    auto* adapter = dynamic_cast<TOPortSel*>(model.Get()->GetAdapter(AdapterKind::PortSel));
    ASSERT_NE(adapter, nullptr);
    DSetup setup;
    DPortSel& selection = setup.GetPortSel();
    const auto port = [&selection](int role) { return selection.GetRolePort(role); };
    selection.GetFieldByRole(DPortSel::kRoleNoProt)->SetValue(DPortSel::kPortRS232);
    selection.GetFieldByRole(DPortSel::kRoleHMITools)->SetValue(DPortSel::kPortRS232);
    selection.GetFieldByRole(DPortSel::kRoleTcpIp1)->SetValue(DPortSel::kPortRS422);
    struct Case
    {
        const char* record;  // printer, no-protocol, tools, controller 1, transparent mode
        std::uint32_t transparent;
    };
    const Case cases[] = {{"0\n99\n\n1\n3\n", DPortSel::kPortRS422}, {"0\n99\n\n1\n2\n", DPortSel::kPortRS232}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        selection.GetFieldByRole(DPortSel::kRoleTranspMode)->SetValue(DPortSel::kPortNone);
        TransferMessage reply(TransferVariant::J50);
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", c.record, 0, int(reply.GetSequenceDigits()))));
        EXPECT_EQ(adapter->ReadFields(reply, selection), 1);
        EXPECT_EQ(port(DPortSel::kRolePrinter), DPortSel::kPortNone);
        EXPECT_EQ(port(DPortSel::kRoleNoProt), DPortSel::kPortRS232);    // 99 names no port
        EXPECT_EQ(port(DPortSel::kRoleHMITools), DPortSel::kPortRS232);  // empty
        EXPECT_EQ(port(DPortSel::kRoleController1), DPortSel::kPortRS422);
        EXPECT_EQ(port(DPortSel::kRoleTranspMode), c.transparent);
    }
}

// A record longer than the model's frame is not sent at all.
TEST(JSetupRecordLimits, ARecordThatDoesNotFitFailsTheStep)
{
    const std::pair<const char*, const char*> records[] = {
        {"ZAVJ700_120", "SU"}, {"ZAVJ50_100", "SU"}, {"TARVIK30_420", "SN"}, {"ZAVJ700_400", "SN"}, {"ZAVJ900_100", "SU"}};
    for (const auto& [name, letters] : records) {
        SCOPED_TRACE(name);
        CurrentModel model(name);
        SteppedClock clock;
        SimulatedTerminal terminal;
        TransferMessage message(VariantOf(*model.Get()));
        message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal), false);
        DSetup setup;
        FillFixture(setup);
        setup.GetSystemSignals().m_commands.SetText(std::string(4000, 'x'));
        auto* adapter = dynamic_cast<TOSetup*>(model.Get()->GetAdapter(AdapterKind::Setup));
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->WriteObject(message, setup), 0);
        EXPECT_EQ(message.GetState(), kStateError);
        EXPECT_NE(message.GetInfoText().find(letters), std::string::npos);
        EXPECT_TRUE(terminal.Frames().empty());
    }
}

class JSetupRecordJ700 : public JSetupRecordOn
{
protected:
    JSetupRecordJ700() : JSetupRecordOn("ZAVJ700_100") {}
};

// Empty and missing fields keep the setup's values; only the clock-dump register is cleared by an
// empty field.
TEST_F(JSetupRecordJ700, ShortAndEmptyFieldsKeepTheRest)
{
    DSetup setup;
    FillFixture(setup);
    const std::string before = TextForm(setup);
    Receive("-1\n\n\n", setup);
    EXPECT_EQ(TextForm(setup), before);

    Receive("-1\n\n\nM\n\n\n", setup);
    EXPECT_EQ(setup.GetClock().m_ioDump.GetText(), "");
    EXPECT_EQ(setup.GetClock().m_useTermClock.GetValue(), 0u);
    EXPECT_EQ(setup.GetCountry().m_language.GetValue(), 2u);
    EXPECT_EQ(setup.GetClock().m_interval.GetValue(), 15u);
}

// The fields whose record form is not the value itself, read back.
TEST_F(JSetupRecordJ700, RecordFormsReadBack)
{
    DSetup setup;
    FillFixture(setup);
    // Clock mode, list clear at reset, the printer port's baud rate and, as the 53rd field (no
    // station network port on this model), the graphic orientation.
    std::string data;
    const std::map<int, std::string> given = {{4, "2"}, {35, "1"}, {36, "115"}, {53, "0"}};
    for (int field = 1; field <= 53; ++field)
        data += (given.count(field) ? given.at(field) : std::string()) + "\n";
    Receive(data, setup);
    EXPECT_EQ(setup.GetClock().m_useTermClock.GetValue(), 0u);  // only "P" is 1
    EXPECT_TRUE(setup.GetAlarm().m_listClearReset.GetValue());
    EXPECT_EQ(setup.GetPTNPort().m_baudrate.GetValue(), 115200u);
    EXPECT_EQ(setup.GetPrinter().m_grOrientation.GetValue(), 1u);
}

class J900SetupRecord : public JSetupRecordOn
{
protected:
    J900SetupRecord() : JSetupRecordOn("ZAVJ900_100") {}

    // The record's fields as the adapter sends them for a setup.
    std::vector<std::string> Fields(DSetup& setup)
    {
        const std::string frame = Sent(setup);
        EXPECT_FALSE(frame.empty());
        const std::size_t data = frame.find("SU") + 2 + 4;
        std::vector<std::string> fields;
        for (std::size_t at = data, end; (end = frame.find('\n', at)) != std::string::npos; at = end + 1)
            fields.push_back(frame.substr(at, end - at));
        return fields;
    }
    static std::string Joined(const std::vector<std::string>& fields)
    {
        std::string data;
        for (const std::string& field : fields)
            data += field + "\n";
        return data;
    }
};

// Every conversion of the record, by field position (the eight index registers are fields 13 to 20):
// the value sent, its code, and the value the code reads back as.
TEST_F(J900SetupRecord, ConversionsBothWays)
{
    using namespace setup_fields;
    struct Case
    {
        const char* name;
        DDataField& (*field)(DSetup&);
        std::uint32_t value;
        std::size_t position;
        const char* code;
        std::uint32_t back;
    };
    const Case cases[] = {
        {"A AmericanEnglish", &Language, 5, 2, "3", 5},
        {"A Spanish", &Language, 6, 2, "0", 1},
        {"B Unicode", &CharacterSet, 13, 3, "8", 13},
        {"B Italian", &CharacterSet, 5, 3, "0", 1},
        {"C Unacknowledged", &AlarmSymbol, 2, 32, "1", 2},
        {"list clear at reset", &ListClearReset, 1, 35, "4", 1},
        {"115200 baud", &PtnBaudrate, 115200, 36, "115", 115200},
        {"D Odd", &PtnParity, 2, 37, "2", 2},
        {"E None", &PtnPort, 1, 41, "255", 1},
        {"E RS422", &PlcPort, 3, 47, "0", 3},
        {"57600 baud", &PlcBaudrate, 57600, 42, "57600", 57600},
        {"F Slave7", &NetStation, 9, 52, "8", 9},
        {"F None", &NetStation, 1, 52, "0", 1},
        {"G None", &NewLine, 3, 55, "3", 3},
        {"H XON/XOFF", &Handshake, 1, 57, "0", 1},
        {"LandScape graphic", &GrOrientation, 2, 59, "1", 2},
        {"VRC-GA", &Card1Type, 7, 74, "5", 7},
        {"VRC-PI", &Card2Type, 8, 78, "6", 8},
        {"VRC-64J", &Card1Type, 5, 74, "0", 1},
        {"VRC_Ethernet_TP", &Card2Type, 9, 78, "0", 1},
        {"backlight Off", &Backlight, 2, 88, "1", 2},
        {"I None", &PrinterType, 1, 94, "0", 1},
        {"J Centronics", &PrinterPort, 2, 95, "4", 2},
        {"K Ofuku-hagaki", &PaperType, 14, 96, "13", 14},
        {"K A4", &PaperType, 1, 96, "0", 1},
        {"L LandScape", &TextOrientation, 2, 97, "1", 2},
        {"M Inverted", &ScreenDump, 2, 98, "1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DSetup setup;
        SetFieldValue(c.field(setup), c.value);
        std::vector<std::string> fields = Fields(setup);
        ASSERT_EQ(fields.size(), 98u);
        EXPECT_EQ(fields[c.position - 1], c.code);
        DSetup back;
        Receive(Joined(fields), back);
        EXPECT_EQ(FieldValue(c.field(back)), c.back);
    }
}

// Read back, the record keeps the project's controller and the disk's extension; an empty clock
// dump register clears it while other empty fields keep their values; the graphic-size 0 is ignored.
TEST_F(J900SetupRecord, ReadsBackWithItsExceptions)
{
    DSetup setup;
    FillFixture(setup);
    setup.GetClock().m_interval.SetValue(-5);
    std::vector<std::string> fields = Fields(setup);
    ASSERT_EQ(fields.size(), 98u);
    EXPECT_EQ(fields[6], "-5");
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 59, fields.begin() + 62),
              (std::vector<std::string>{"0", "", "0"}));
    EXPECT_EQ(fields[91], "15677");
    fields[5].clear();   // clock dump register
    fields[9].clear();   // display register
    fields[57] = "2";    // graphic size

    DSetup back;
    FillFixture(back);
    back.GetClock().m_interval.SetValue(0);
    auto& disk = back.GetDisk();
    disk.m_size.SetValue(512);
    disk.m_extension.SetText("LOG");
    disk.m_separator.SetValue(44);
    back.GetPrinter().m_grSize.SetValue(1);
    back.GetExpansionPorts().m_memoryCard.m_size.SetValue(1);
    Receive(Joined(fields), back);
    EXPECT_EQ(back.GetClock().m_interval.GetValue(), -5);
    EXPECT_EQ(back.GetClock().m_ioDump.GetText(), "");
    EXPECT_EQ(back.GetSystemSignals().m_ioDisplay.GetText(), "D10");
    EXPECT_EQ(disk.m_size.GetValue(), 0u);
    EXPECT_EQ(disk.m_extension.GetText(), "LOG");
    EXPECT_EQ(disk.m_separator.GetValue(), 0u);
    EXPECT_EQ(back.GetPrinter().m_grSize.GetValue(), 1u);
    EXPECT_EQ(back.GetExpansionPorts().m_memoryCard.m_size.GetValue(), 2u);

    // A byte count other than 8MB reads back as 4MB; empty device and size fields keep the size.
    fields[92] = "1000";
    Receive(Joined(fields), back);
    EXPECT_EQ(back.GetExpansionPorts().m_memoryCard.m_size.GetValue(), 1u);
    back.GetExpansionPorts().m_memoryCard.m_size.SetValue(2);
    fields[91].clear();
    fields[92].clear();
    Receive(Joined(fields), back);
    EXPECT_EQ(back.GetExpansionPorts().m_memoryCard.m_size.GetValue(), 2u);
}

// The PROFIBUS-DP card's own fields: a 0, the area and the eight-bit switch; empty fields keep.
TEST_F(J900SetupRecord, ProfibusCardWritesAndReadsItsOwnFields)
{
    auto* adapter = model.Get()->GetAdapter(AdapterKind::SetupCardPBDP);
    ASSERT_NE(adapter, nullptr);
    DSetupCardPBDP card;
    card.m_ioAreaSize.SetValue(64);
    card.m_eightBitDevsPerByte.SetValue(false);
    TransferMessage out(VariantOf(*model.Get()));
    out.BeginMessage(kCodeSetup);
    ASSERT_EQ(adapter->WriteObject(out, card), 1);
    out.BuildFrame();
    const auto bytes = out.GetSendBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).substr(out.GetHeaderLength(), out.GetDataLength()), "0\n64\n0\n");

    TransferMessage reply(VariantOf(*model.Get()));
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", "9\n200\n\n", 0, int(reply.GetSequenceDigits()))));
    EXPECT_EQ(adapter->ReadObject(reply, card), 1);
    EXPECT_EQ(card.m_ioAreaSize.GetValue(), 200u);
    EXPECT_FALSE(card.m_eightBitDevsPerByte.GetValue());
}

// The multi-language part the TARVIK records embed: 22 fields.
class LanguagePart : public JSetupRecordOn
{
protected:
    LanguagePart() : JSetupRecordOn("TARVIK30_420") {}

    TOSetupMultiLanguage& Languages()
    {
        auto* adapter = dynamic_cast<TOSetupMultiLanguage*>(model.Get()->GetAdapter(AdapterKind::SetupMultiLanguage));
        EXPECT_NE(adapter, nullptr);
        return *adapter;
    }
    // The part's fields as written: the language part, or the font part.
    std::string Written(DSetupMultiLanguage& languages, bool fonts = false)
    {
        TransferMessage out(VariantOf(*model.Get()));
        out.BeginMessage(kCodeSetup);
        EXPECT_EQ(fonts ? Languages().WriteFontPart(out, languages) : Languages().WriteLanguagePart(out, languages), 1);
        out.BuildFrame();
        const auto bytes = out.GetSendBytes();
        const std::string frame(bytes.begin(), bytes.end());
        const std::size_t header = out.GetHeaderLength();
        return frame.substr(header, out.GetDataLength());
    }
    void Read(const std::string& data, DSetupMultiLanguage& languages, bool fonts = false)
    {
        TransferMessage reply(VariantOf(*model.Get()));
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", data, 0, int(reply.GetSequenceDigits()))));
        EXPECT_EQ(fonts ? Languages().ReadFontPart(reply, languages) : Languages().ReadLanguagePart(reply, languages), 1);
    }
};

TEST_F(LanguagePart, GoesAsTwentyTwoFieldsAndReadsBackWithTheSwitchOff)
{
    DSetupMultiLanguage languages;
    std::string defaults = Written(languages);
    EXPECT_EQ(std::count(defaults.begin(), defaults.end(), '\n'), 22);
    EXPECT_TRUE(defaults.starts_with("0\n\n"));

    languages.m_enable.SetValue(true);
    languages.m_io.SetText("D50");
    languages.m_charSets[1].SetValue(3);
    languages.m_sysLangs[9].SetValue(12);
    const std::string sent = Written(languages);
    EXPECT_TRUE(sent.starts_with("1\nD50\n"));

    DSetupMultiLanguage back;
    Read(sent, back);
    EXPECT_FALSE(back.m_enable.GetValue());  // an upload always switches it off
    back.m_enable.SetValue(true);
    EXPECT_EQ(Written(back), sent);
}

// The font part: ten Unicode languages, then the terminal's code of each language's font (on this
// model 8x16 is 3, 12x16 5, 16x16 6, 32x32 7).
TEST_F(LanguagePart, FontPartGoesAsTwentyFieldsAndCodesComeBackAsFontNames)
{
    DSetupMultiLanguage languages;
    EXPECT_EQ(Written(languages, true), "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n3\n3\n3\n3\n3\n3\n3\n3\n3\n3\n");
    languages.m_unicodeLangs[0].SetValue(12);
    languages.m_fonts[1].SetText("12x16");
    languages.m_fonts[9].SetText("16x16");
    const std::string sent = Written(languages, true);
    EXPECT_EQ(sent, "12\n0\n0\n0\n0\n0\n0\n0\n0\n0\n3\n5\n3\n3\n3\n3\n3\n3\n3\n6\n");
    DSetupMultiLanguage back;
    Read(sent, back, true);
    EXPECT_EQ(Written(back, true), sent);

    // An empty Unicode language and an empty font code keep their values, a code is a font name,
    // and the record ends before the last fonts.
    Read("\n1\n0\n0\n0\n0\n0\n0\n0\n0\n7\n\n", back, true);
    EXPECT_EQ(back.m_unicodeLangs[0].GetValue(), 12u);
    EXPECT_EQ(back.m_unicodeLangs[1].GetValue(), 1u);
    EXPECT_EQ(back.m_fonts[0].GetText(), "32x32");
    EXPECT_EQ(back.m_fonts[1].GetText(), "12x16");
    EXPECT_EQ(back.m_fonts[9].GetText(), "16x16");

    // A code outside the model's eight fonts leaves the font as it was, and the upload notes it.
    TransferMessage reply(VariantOf(*model.Get()));
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n3\n8\n65535\n", 0,
                                             int(reply.GetSequenceDigits()))));
    EXPECT_EQ(Languages().ReadFontPart(reply, back), 1);
    EXPECT_EQ(back.m_fonts[0].GetText(), "8x16");
    EXPECT_EQ(back.m_fonts[1].GetText(), "12x16");
    EXPECT_EQ(back.m_fonts[2].GetText(), "8x16");
    EXPECT_EQ(reply.GetUploadNotes(),
              (std::vector<std::string>{
                  "Multi-language setup, language 2: font number 8 is not a font of this model.",
                  "Multi-language setup, language 3: font number 65535 is not a font of this model."}));
    EXPECT_EQ(Written(back, true), "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n3\n5\n3\n3\n3\n3\n3\n3\n3\n6\n");
}

TEST_F(LanguagePart, EmptyAndMissingFieldsKeepTheirValues)
{
    DSetupMultiLanguage languages;
    languages.m_io.SetText("D50");
    languages.m_charSets[0].SetValue(3);
    languages.m_charSets[1].SetValue(3);
    languages.m_sysLangs[0].SetValue(7);
    const std::string before = Written(languages);
    // The switch, an empty register, an empty first character set; the record ends there.
    Read("1\n\n\n", languages);
    EXPECT_EQ(Written(languages), before);
    // A short record stores what it holds and nothing after it.
    DSetupMultiLanguage other;
    other.m_sysLangs[0].SetValue(7);
    const std::size_t charSet0 = before.find('\n', before.find('\n') + 1) + 1;
    Read("0\nD51\n" + before.substr(charSet0, before.find('\n', charSet0) + 1 - charSet0), other);
    EXPECT_EQ(other.m_io.GetText(), "D51");
    EXPECT_EQ(other.m_charSets[0].GetValue(), languages.m_charSets[0].GetValue());
    EXPECT_EQ(other.m_charSets[1].GetValue(), DSetupMultiLanguage().m_charSets[1].GetValue());
    EXPECT_EQ(other.m_sysLangs[0].GetValue(), 7u);
}

class TarvikSetupRecord : public JSetupRecordOn
{
protected:
    TarvikSetupRecord() : JSetupRecordOn("TARVIK30_420") {}
};

// Empty fields keep their values except the clock-dump registers, the recipe directory, the printer
// status and the dim signal; a short record leaves everything after its end.
TEST_F(TarvikSetupRecord, EmptyAndMissingFieldsKeepTheirValuesButTheClearingRegisters)
{
    DSetup setup;
    FillFixture(setup);
    std::string record = Sent(setup);
    ASSERT_FALSE(record.empty());
    const std::size_t data = record.find("SN") + 2 + 4;
    record = record.substr(data, record.rfind('\n') + 1 - data);
    for (const char* emptied : {"\nD22\n", "\nM7\n", "\nD19\n", "\nD40\n", "\nM13\n"})
        record.replace(record.find(emptied), std::string(emptied).size(), "\n\n");

    DSetup back;
    FillFixture(back);
    Receive(record, back);
    EXPECT_EQ(back.GetClock().m_ioDump2.GetText(), "");
    EXPECT_EQ(back.GetSystemSignals().m_ioCurrentRecipeDirectory.GetText(), "");
    EXPECT_EQ(back.GetAlarm().m_ioActive.GetText(), "M7");
    EXPECT_EQ(back.GetMultiLanguage().m_io.GetText(), "D40");
    EXPECT_EQ(back.GetAlarm().m_ioEnableAlarms.GetText(), "M13");

    DSetup other;
    FillFixture(other);
    const std::string before = TextForm(other);
    Receive("1\n2\n", other);
    EXPECT_EQ(TextForm(other), before);
}

} // namespace

// Controller 2's port always travels as its own field; the keyboard network's only where the model
// has that role. Both come back decoded like the main block.
TEST(JSetupPortSelection, SecondControllerAndKeyboardNetworkFields)
{
    struct Case
    {
        const char* model;
        bool keyboardNetwork;
        const char* written;  // controller 2, then keyboard network
    };
    const Case cases[] = {{"TARVIK30_420", true, "2\n1\n"}, {"ZAVJ700_400", false, "2\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        CurrentModel model(c.model);
        auto* adapter = dynamic_cast<TOPortSel*>(model.Get()->GetAdapter(AdapterKind::PortSel));
        ASSERT_NE(adapter, nullptr);
        DSetup setup;
        DPortSel& selection = setup.GetPortSel();
        auto& plc2 = *selection.GetFieldByRole(DPortSel::kRoleController2);
        auto& padlix = *selection.GetFieldByRole(DPortSel::kRolePadlix);
        ASSERT_EQ(padlix.IsAvailable(), c.keyboardNetwork);
        plc2.SetValue(DPortSel::kPortRS232);
        padlix.SetValue(DPortSel::kPortRS422);

        TransferMessage out(VariantOf(*model.Get()));
        out.BeginMessage(kCodeSetup);
        EXPECT_EQ(adapter->WritePLC2Field(out, selection), 1);
        EXPECT_EQ(adapter->WritePadlixField(out, selection), 1);
        out.BuildFrame();
        const auto bytes = out.GetSendBytes();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()).substr(out.GetHeaderLength(), out.GetDataLength()),
                  c.written);

        plc2.SetValue(DPortSel::kPortNone);
        padlix.SetValue(DPortSel::kPortNone);
        TransferMessage reply(VariantOf(*model.Get()));
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", c.written, 0, int(reply.GetSequenceDigits()))));
        EXPECT_EQ(adapter->ReadPLC2Field(reply, selection), 1);
        EXPECT_EQ(adapter->ReadPadlixField(reply, selection), 1);
        EXPECT_EQ(plc2.GetPort(), DPortSel::kPortRS232);
        EXPECT_EQ(padlix.GetPort(), c.keyboardNetwork ? DPortSel::kPortRS422 : DPortSel::kPortNone);
    }
}

