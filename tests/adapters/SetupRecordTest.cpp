#include "adapters/setup/TOSetup.h"

#include "model/setup/DCommPort.h"
#include "model/setup/DSetup.h"
#include "model/setup/DSetupAlarm.h"
#include "model/setup/DSetupClock.h"
#include "model/setup/DSetupCountry.h"
#include "model/setup/DSetupOnline.h"
#include "model/setup/DSetupSystemSignals.h"
#include "model/setup/DSetupUI.h"
#include "tests/adapters/TableDriver.h"
#include "tests/model/SetupTestSupport.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"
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
    signals.m_commands.SetText("Start \xC4");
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
    ptn.m_parity.SetValue(3);
    ptn.m_stopBits.SetValue(2);
    ptn.m_dataBits.SetValue(7);
    auto& plc = setup.GetPLCPort();
    plc.m_baudrate.SetValue(4800);
    plc.m_parity.SetValue(2);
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
}

class SetupRecord : public TableDriverTest
{
protected:
    SetupRecord()
    {
        auto owned = std::make_unique<ScriptedTerminalLink>(terminal);
        message.AttachLink(std::move(owned), false);
    }

    TOSetup& Adapter()
    {
        auto* adapter = dynamic_cast<TOSetup*>(model.Get()->GetAdapter(AdapterKind::Setup));
        EXPECT_NE(adapter, nullptr);
        return *adapter;
    }

    CurrentModel model{"ZAV50_230"};
    SteppedClock clock;
    SimulatedTerminal terminal;
    TransferMessage message;
};

// The ZAV50_230 record of the fixture: the base record, field by field.
const char kRecord50[] =
    "D10\nM3\n1\n2\n%s\n%s\n19200\n1\n2\n7\nN\nY\nN\nP\nY\nD20\n15\nY\nN\n3\n2\nM7\nM8\n3\n40\n4800\n2\n1\n8\n5\n0\n2\n66\n"
    "Start \x8E\n";

TEST_F(SetupRecord, OldFamilySendsItsFrameTwiceAndReadsItBack)
{
    DSetup setup;
    FillFixture(setup);
    const std::string before = TextForm(setup);
    terminal.Script({{TerminalAnswer::Ack}, {TerminalAnswer::Nak}, {TerminalAnswer::Nak}, {TerminalAnswer::Nak},
                     {TerminalAnswer::Nak}});

    ASSERT_EQ(Adapter().WriteObject(message, setup), 1);
    EXPECT_EQ(message.GetState(), kStateSetup);
    ASSERT_GE(terminal.Frames().size(), 2u);
    EXPECT_EQ(terminal.Frames()[0], terminal.Frames()[1]);  // the refused second send changes nothing
    EXPECT_EQ(TextForm(setup), before);

    char data[512];
    std::snprintf(data, sizeof data, kRecord50, setup.GetClock().m_dateFormat.GetText().c_str(),
                  setup.GetClock().m_timeFormat.GetText().c_str());
    const Bytes expected = RecordFrame("SU", data);
    EXPECT_EQ(std::string(terminal.Frames()[0].begin(), terminal.Frames()[0].end()), std::string(expected.begin(), expected.end()));

    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(terminal.Frames()[0]));
    DSetup back;
    ASSERT_EQ(Adapter().ReadObject(reply, back), 1);
    EXPECT_EQ(TextForm(back), before);
}

TEST_F(SetupRecord, ARecordThatDoesNotFitIsNotSent)
{
    DSetup setup;
    FillFixture(setup);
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
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", "D10\nM3\n1\n")));
    ASSERT_EQ(Adapter().ReadObject(reply, setup), 1);
    EXPECT_EQ(TextForm(setup), before);
}

} // namespace
