/*
 * Checks the setup record "SU" and the modem record "MO" against golden text, model by model. The
 * golden tests fill a model object, write it to a simulated terminal and compare the captured
 * frame; that frame is then parsed as a reply, read into a fresh object and written again to a
 * second terminal, which must receive identical bytes. Other tests feed hand-made records to pin
 * how empty, missing and wrapped fields are read, or show how a refused or oversized record ends.
 * FillFixture and the golden strings belong together, so a value changed in one needs its field
 * changed in the other.
 */
#include "adapters/setup/TOSetup.h"
#include "adapters/setup/TOSetupModem.h"

#include "model/DCommPort.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupIndex.h"
#include "model/DSetupModem.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "model/DSetupUI.h"
#include "tests/adapters/SetupRecordFixture.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

namespace {

// A setup with values other than the defaults in every field the old records carry.
void FillFixture(DSetup& setup)
{
    auto& signals = setup.GetSystemSignals();
    signals.m_ioDisplay.SetText("D10");
    signals.m_ioPrinter.SetText("M3");
    // The byte C4 goes out as 8E in the golden record, so this text also proves that characters
    // are converted on sending.
    signals.m_commands.SetText("Start \xC4");
    // Enumerated values travel as codes, here one less than the value: language 2 is sent as 1 and
    // character set 3 as 2.
    setup.GetCountry().m_language.SetValue(2);
    setup.GetCountry().m_characterSet.SetValue(3);
    auto& clock = setup.GetClock();
    clock.m_useTermClock.SetValue(1);
    clock.m_dumpToDevice.SetValue(1);
    clock.m_ioDump.SetText("D20");
    clock.m_interval.SetValue(15);
    setup.GetOnline().m_timeChannels.SetValue(0);
    setup.GetOnline().m_functionKeys.SetValue(1);
    auto& ptn = setup.GetPTNPort();
    ptn.m_baudrate.SetValue(19200);
    // Parity codes do not follow the order of the values: 3 is sent as 1, while the 2 of the other
    // two ports is sent as 2.
    ptn.m_parity.SetValue(3);
    ptn.m_stopBits.SetValue(2);
    ptn.m_dataBits.SetValue(7);
    auto& plc = setup.GetPLCPort();
    plc.m_baudrate.SetValue(4800);
    plc.m_parity.SetValue(2);
    // The PLC station goes out unchanged as 5, unlike the network station below, whose 4 is sent
    // as 3.
    plc.m_station.SetValue(5);
    auto& ui = setup.GetUI();
    ui.m_beep.SetValue(1);
    ui.m_repeat.SetValue(0);
    ui.m_luminance.SetValue(3);
    ui.m_speed.SetValue(2);
    auto& alarm = setup.GetAlarm();
    alarm.m_ioActive.SetText("M7");
    alarm.m_ioUnAck.SetText("M8");
    alarm.m_symbol.SetValue(4);
    alarm.m_listLength.SetValue(40);
    setup.GetPrinter().m_newLine.SetValue(2);
    setup.GetPrinter().m_pageLength.SetValue(66);
    // The later families' fields.
    setup.GetOnline().m_leds.SetValue(1);
    auto& net = setup.GetNetPort();
    net.m_baudrate.SetValue(38400);
    net.m_parity.SetValue(2);
    net.m_stopBits.SetValue(2);
    net.m_dataBits.SetValue(7);
    net.m_station.SetValue(4);
    net.m_port.SetValue(1);
    plc.m_port.SetValue(3);
    ptn.m_port.SetValue(2);
    ptn.m_station.SetValue(3);
    setup.GetPrinter().m_handshake.SetValue(2);
    signals.m_ioNewDisplay.SetText("D11");
    signals.m_ioBeep.SetText("M4");
    signals.m_ioVFLum.SetText("D12");
    signals.m_ioNoProtCtrl.SetText("D13");
    signals.m_ioReverse.SetText("M5");
    signals.m_ioBacklight.SetText("M6");
    signals.m_ioCursorCtrl.SetText("D14");
    for (std::size_t i = 0; i < 3; ++i)
        setup.GetIndex().m_registers[i].SetText("D3" + std::to_string(i));
    ui.m_reverse.SetValue(1);
    ui.m_screenSaveTime.SetValue(25);
    alarm.m_ioListClear.SetText("M9");
    alarm.m_listClearReset.SetValue(1);
    auto& disk = setup.GetDisk();
    disk.m_size.SetValue(12);
    disk.m_extension.SetText("LOG");
    disk.m_separator.SetValue(59);
    setup.GetPrinter().m_grSize.SetValue(4);
    setup.GetPrinter().m_grOrientation.SetValue(2);
}

// The fixture's record on a model: its golden data with the clock's formats filled in.
std::string Golden(const char* pattern, DSetup& setup)
{
    // The pattern must hold exactly two %s, date format first, and no other percent sign.
    char data[1024];
    std::snprintf(data, sizeof data, pattern, setup.GetClock().m_dateFormat.GetText().c_str(),
                  setup.GetClock().m_timeFormat.GetText().c_str());
    return data;
}

class SetupRecord : public SetupRecordOn
{
protected:
    SetupRecord() : SetupRecordOn("ZAV50_230", TransferVariant::Base) {}
};

// The old families' records of the fixture, field by field: the ZAV50_230 base record, and the
// later ones that extend it.
#define BASE_RECORD(BAUDS_AND_LEDS)                                                                       \
    "D10\nM3\n1\n2\n%s\n%s\n19200\n1\n2\n7\nN\nY\nN\n" BAUDS_AND_LEDS "P\nY\nD20\n15\nY\nN\n3\n2\nM7\nM8\n3\n40\n" \
    "4800\n2\n1\n8\n5\n0\n2\n66\nStart \x8E\n"
// Follows the base record directly, so its first field, the network baud rate, is the 35th where
// no LED field is inserted and the 36th where one is.
#define LATER_FIELDS "38400\n2\n2\n7\n3\n255\n0\n1\n1\nD11\nM4\nD30\nD31\nD32\n"

struct RecordCase
{
    const char* model;
    const char* record;
    std::uint32_t memorySize;  // of the fixture's setup, whose data buffer holds 10 values
};

// The later models append fields to the base record. The one insertion is the LED field, which the
// ZAV90 models send as the 14th, Y for a value of 1.
const RecordCase kRecords[] = {
    {"ZAV50_230", BASE_RECORD(""), 0},
    {"ZAV50_300", BASE_RECORD("") LATER_FIELDS "D12\nD13\n3\n", 0},
    {"ZAV90_100", BASE_RECORD("Y\n") LATER_FIELDS "D13\n3\nM5\nM6\n1\n25\n", 25},
    {"ZAV90_110", BASE_RECORD("Y\n") LATER_FIELDS "D13\n3\nM5\nM6\n1\n25\nM9\nY\nD14\n12\nLOG\n59\n2\n2\n", 25},
};

class OldSetupRecord : public SetupRecordOn, public testing::WithParamInterface<RecordCase>
{
protected:
    OldSetupRecord() : SetupRecordOn(GetParam().model, TransferVariant::Base) {}
};

TEST_P(OldSetupRecord, GoesTwiceAsGoldenAndReadsBackToTheSameRecord)
{
    DSetup setup;
    FillFixture(setup);
    setup.GetDataBuffert().m_size.SetValue(10);
    const std::string before = TextForm(setup);
    // The first frame is accepted and what follows is refused four times, yet WriteObject must
    // return 1: a refusal after the accepted first send does not fail the step.
    terminal.Script({{TerminalAnswer::Ack}, {TerminalAnswer::Nak}, {TerminalAnswer::Nak}, {TerminalAnswer::Nak},
                     {TerminalAnswer::Nak}});

    ASSERT_EQ(Adapter().WriteObject(message, setup), 1);
    EXPECT_EQ(message.GetState(), kStateSetup);
    ASSERT_GE(terminal.Frames().size(), 2u);
    EXPECT_EQ(terminal.Frames()[0], terminal.Frames()[1]);  // the refused second send changes nothing
    EXPECT_EQ(TextForm(setup), before);
    EXPECT_EQ(AsText(terminal.Frames()[0]), AsText(RecordFrame("SU", Golden(GetParam().record, setup))));
    EXPECT_EQ(Adapter().GetMemorySize(setup), GetParam().memorySize);

    // The captured frame doubles as the terminal's reply. Fields outside a model's record do not
    // come back, so the check compares the resent frame and not the setups.
    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(terminal.Frames()[0]));
    DSetup back;
    ASSERT_EQ(Adapter().ReadObject(reply, back), 1);
    // A second terminal keeps the resent frame apart from those above. It is declared before the
    // message so that it outlives the link built on it.
    SimulatedTerminal again;
    TransferMessage resend;
    resend.AttachLink(std::make_unique<ScriptedTerminalLink>(again), false);
    ASSERT_EQ(Adapter().WriteObject(resend, back), 1);
    EXPECT_EQ(again.Frames()[0], terminal.Frames()[0]);
}

// GoogleTest needs test names that are unique and made of letters, digits and underscores, so a
// model may appear only once in kRecords.
INSTANTIATE_TEST_SUITE_P(Models, OldSetupRecord, testing::ValuesIn(kRecords),
                         [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.model); });

TEST_F(SetupRecord, OldFamilyReadsItsOwnRecordBackWhole)
{
    DSetup setup;
    FillFixture(setup);
    ASSERT_EQ(Adapter().WriteObject(message, setup), 1);
    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(terminal.Frames()[0]));
    DSetup back;
    // The target starts with the fixture's values because the base record does not carry all of
    // them. The three fields changed below must then come from the record for the text forms to
    // match.
    FillFixture(back);
    back.GetSystemSignals().m_ioDisplay.SetText("");
    back.GetCountry().m_language.SetValue(1);
    back.GetPLCPort().m_station.SetValue(1);
    ASSERT_EQ(Adapter().ReadObject(reply, back), 1);
    EXPECT_EQ(TextForm(back), TextForm(setup));
}

// The ZAV50_300 reads back baud rates that wrapped through 16 bits on the way.
TEST(OldSetupRecordBauds, WrappedRatesComeBack)
{
    struct Case
    {
        const char* sent;
        std::uint32_t read;
    };
    // A rate above 32767 turns negative in signed 16 bits: 57600 - 65536 = -7936 and 38400 - 65536
    // = -27136. Reading has to undo this, while 9600 fits and comes back unchanged.
    const Case cases[] = {{"-7936", 57600}, {"-27136", 38400}, {"9600", 9600}};
    CurrentModel model("ZAV50_300");
    auto* adapter = dynamic_cast<TOSetup*>(model.Get()->GetAdapter(AdapterKind::Setup));
    ASSERT_NE(adapter, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // Only the PTN rate (7th field), the PLC rate (26th) and the network rate (35th) are given.
        std::string data;
        for (int field = 1; field <= 35; ++field)
            data += std::string(field == 7 || field == 26 || field == 35 ? c.sent : "") + "\n";
        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", data)));
        DSetup back;
        ASSERT_EQ(adapter->ReadObject(reply, back), 1);
        EXPECT_EQ(back.GetPTNPort().m_baudrate.GetValue(), c.read);
        EXPECT_EQ(back.GetPLCPort().m_baudrate.GetValue(), c.read);
        EXPECT_EQ(back.GetNetPort().m_baudrate.GetValue(), c.read);
    }
}

TEST_F(SetupRecord, ARecordThatDoesNotFitIsNotSent)
{
    DSetup setup;
    FillFixture(setup);
    // With 400 characters in this one field the record is too long for a message. That must be
    // noticed before anything is sent, so the terminal sees no frame, and the error text names the
    // record.
    setup.GetSystemSignals().m_commands.SetText(std::string(400, 'x'));
    EXPECT_EQ(Adapter().WriteObject(message, setup), 0);
    EXPECT_EQ(message.GetState(), kStateError);
    EXPECT_NE(message.GetInfoText().find("SU"), std::string::npos);
    EXPECT_TRUE(terminal.Frames().empty());
}

TEST_F(SetupRecord, AShortRecordKeepsTheRest)
{
    DSetup setup;
    FillFixture(setup);
    const std::string before = TextForm(setup);
    TransferMessage reply;
    // These three fields equal the fixture's values (code 1 is language 2), so the text form would
    // change only if a missing field were reset.
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", "D10\nM3\n1\n")));
    ASSERT_EQ(Adapter().ReadObject(reply, setup), 1);
    EXPECT_EQ(TextForm(setup), before);
}

// The modem record "MO": 23 fields, and the time-out as the 24th where the model offers it.
struct ModemCase
{
    const char* model;
    const char* record;
};

// After register, dial mode and init string come ten pairs of slot number and phone number: 3 + 2
// x 10 = 23 fields. Slots count from 1, so m_phoneNumbers[2] follows the 3; an unused slot is its
// number and an empty line.
const ModemCase kModemRecords[] = {
    {"TARVIK20_200", "D40\n1\nATZ\n1\n0123\n2\n\n3\n456\n4\n\n5\n\n6\n\n7\n\n8\n\n9\n\n10\n\n"},
    {"TARVIK30_400", "D40\n1\nATZ\n1\n0123\n2\n\n3\n456\n4\n\n5\n\n6\n\n7\n\n8\n\n9\n\n10\n\n45\n"},
};

class ModemRecord : public SetupRecordOn, public testing::WithParamInterface<ModemCase>
{
protected:
    ModemRecord() : SetupRecordOn(GetParam().model, TransferVariant::Base) {}

    ObjectAdapter& Modem() { return *model.Get()->GetAdapter(AdapterKind::SetupModem); }
};

TEST_P(ModemRecord, GoesAsGoldenAndReadsBackToTheSameRecord)
{
    DSetupModem modem;
    modem.m_controlBlockReg.SetText("D40");
    modem.m_dialMode.SetValue(1);
    modem.m_init.SetText("ATZ");
    modem.m_phoneNumbers[0].SetText("0123");
    modem.m_phoneNumbers[2].SetText("456");
    modem.m_timeOut.SetValue(45);
    const std::string before = TextForm(modem);

    ASSERT_TRUE(modem.WriteToTerminal(message));
    EXPECT_EQ(message.GetState(), kStateModem);
    ASSERT_EQ(terminal.Frames().size(), 1u);
    EXPECT_EQ(AsText(terminal.Frames()[0]), AsText(RecordFrame("MO", GetParam().record)));
    EXPECT_EQ(TextForm(modem), before);

    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(terminal.Frames()[0]));
    DSetupModem back;
    // On the model without the time-out field the 45 does not come back, so the check below
    // compares the resent frame and not the objects.
    ASSERT_TRUE(back.ReadFromTerminal(reply));
    SimulatedTerminal again;
    TransferMessage resend;
    resend.AttachLink(std::make_unique<ScriptedTerminalLink>(again), false);
    ASSERT_EQ(Modem().WriteObject(resend, back), 1);
    EXPECT_EQ(again.Frames()[0], terminal.Frames()[0]);
}

TEST_P(ModemRecord, EmptyOrMissingFieldsKeepTheirValues)
{
    DSetupModem modem;
    modem.m_controlBlockReg.SetText("D40");
    modem.m_dialMode.SetValue(1);
    modem.m_init.SetText("ATZ");
    modem.m_phoneNumbers[0].SetText("0123");
    modem.m_phoneNumbers[1].SetText("789");
    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("MO", "\n0\n\n1\n555\n2\n\n")));
    ASSERT_EQ(Modem().ReadObject(reply, modem), 1);
    EXPECT_EQ(modem.m_controlBlockReg.GetText(), "D40");
    EXPECT_EQ(modem.m_dialMode.GetValue(), 2u);  // code 0 is Tone
    EXPECT_EQ(modem.m_init.GetText(), "ATZ");
    EXPECT_EQ(modem.m_phoneNumbers[0].GetText(), "555");
    EXPECT_EQ(modem.m_phoneNumbers[1].GetText(), "789");
}

TEST_P(ModemRecord, ARefusedFrameFailsTheStep)
{
    // After four refusals in a row the write gives up with 0 and the error state, since here no
    // earlier send was accepted.
    terminal.Script({{TerminalAnswer::Nak}, {TerminalAnswer::Nak}, {TerminalAnswer::Nak}, {TerminalAnswer::Nak}});
    DSetupModem modem;
    EXPECT_EQ(Modem().WriteObject(message, modem), 0);
    EXPECT_EQ(message.GetState(), kStateError);
}

INSTANTIATE_TEST_SUITE_P(Models, ModemRecord, testing::ValuesIn(kModemRecords),
                         [](const testing::TestParamInfo<ModemCase>& info) { return std::string(info.param.model); });

} // namespace
