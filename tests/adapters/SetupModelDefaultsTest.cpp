#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupIndex.h"
#include "model/DSetupModem.h"
#include "model/DSetupSystemSignals.h"

#include "tests/model/SetupTestSupport.h"

#include <string_view>

namespace {

// What a new setup holds and offers on a model, per setup object of the clock, country, index,
// system signals, alarm and modem.
struct ModelDefaults
{
    const char* model;
    // Alarm: supported, list length, symbol, kilobytes, list clear offered, e-mail offered.
    bool alarm;
    std::uint32_t listLength;
    std::uint32_t symbol;
    bool kilobytes;
    bool listClear;
    bool sendEmail;
    // Clock: supported, daylight saving offered, second dump offered.
    bool clock;
    bool daylightSaving;
    bool secondDump;
    // Index registers offered.
    int indexRegisters;
    // Modem: supported, time-out offered.
    bool modem;
    bool modemTimeOut;
    // System signals offered: the printer busy signal and the buzzer.
    bool printerSignal;
    bool beepSignal;
};

constexpr ModelDefaults kModels[] = {
    {"ZAV50_230", true, 32, 4, false, false, false, true, false, false, 0, false, false, true, false},
    {"ZAV50_300", true, 32, 4, false, false, false, true, false, false, 3, false, false, true, true},
    {"ZAV90_110", true, 32, 2, false, true, false, true, false, false, 3, false, false, true, true},
    {"ZAVJ700_100", true, 1, 2, true, true, false, true, true, false, 8, false, false, false, true},
    {"ZAVJ300_100", true, 1, 2, true, true, false, true, true, false, 8, false, false, false, true},
    {"ZAVJ200_400", true, 32, 2, false, true, false, true, true, false, 8, true, false, false, false},
    {"TARVIK30_420", true, 1, 2, true, true, true, true, true, true, 8, true, true, false, true},
    {"ZAVJ50_100", false, 0, 1, false, false, false, false, false, false, 0, false, false, false, false},
};

class SetupModelDefaults : public testing::TestWithParam<ModelDefaults>
{
};

TEST_P(SetupModelDefaults, NewSetupTakesTheModelsDefaultsAndOffersItsFields)
{
    const ModelDefaults& row = GetParam();
    CurrentModel model(row.model);
    DSetup setup;

    const DSetupAlarm& alarm = setup.GetAlarm();
    EXPECT_EQ(alarm.IsSupportedByTerminal(), row.alarm);
    EXPECT_EQ(alarm.m_listLength.GetValue(), row.listLength);
    EXPECT_EQ(alarm.m_symbol.GetValue(), row.symbol);
    EXPECT_EQ(DSetupAlarm::IsListSizeInKilobytes(), row.kilobytes);
    EXPECT_EQ(alarm.m_listClearReset.IsAvailable(), row.listClear);
    EXPECT_EQ(alarm.m_sendEmail.IsAvailable(), row.sendEmail);
    EXPECT_EQ(alarm.m_defaultFont.GetText(), row.alarm ? "8x16" : "8x8");

    const DSetupClock& clock = setup.GetClock();
    EXPECT_EQ(clock.IsSupportedByTerminal(), row.clock);
    EXPECT_EQ(clock.m_dateFormat.GetText(), row.clock ? "YY-MM-DD" : "");
    EXPECT_EQ(clock.m_interval.GetValue(), row.clock ? 60 : 0);
    EXPECT_EQ(clock.m_endMonth.GetValue(), row.clock ? 10u : 0u);
    EXPECT_EQ(clock.m_startWDay.IsAvailable(), row.daylightSaving);
    EXPECT_EQ(clock.m_ioDump2.IsAvailable(), row.secondDump);
    EXPECT_EQ(clock.m_interval2.IsAvailable(), row.secondDump);

    // Every model has a country adapter: English and the Swedish character set.
    EXPECT_EQ(setup.GetCountry().m_language.GetKeyword(), "English");
    EXPECT_EQ(setup.GetCountry().m_characterSet.GetKeyword(), "Swedish");

    int offered = 0;
    for (const auto& io : setup.GetIndex().m_registers)
        offered += io.IsAvailable() ? 1 : 0;
    EXPECT_EQ(offered, row.indexRegisters);

    const DSetupModem& modem = setup.GetModem();
    EXPECT_EQ(modem.IsSupportedByTerminal(), row.modem);
    EXPECT_EQ(modem.m_timeOut.IsAvailable(), row.modemTimeOut);
    EXPECT_EQ(modem.m_dialMode.GetValue(), row.modem ? 2u : 0u);

    const DSetupSystemSignals& signals = setup.GetSystemSignals();
    EXPECT_TRUE(signals.m_ioDisplay.IsAvailable());
    EXPECT_EQ(signals.m_ioPrinter.IsAvailable(), row.printerSignal);
    EXPECT_EQ(signals.m_ioBeep.IsAvailable(), row.beepSignal);
}

INSTANTIATE_TEST_SUITE_P(Models, SetupModelDefaults, testing::ValuesIn(kModels),
                         [](const testing::TestParamInfo<ModelDefaults>& info) { return std::string(info.param.model); });

TEST(SetupModelDefaults, InitializeKeepsTheClockAndSetsTheModemInitString)
{
    CurrentModel model("TARVIK30_420");
    DSetup setup;
    setup.GetClock().m_dateFormat.SetText("DD.MM.YYYY");
    setup.GetAlarm().m_listLength.SetValue(7);
    setup.Initialize();
    EXPECT_EQ(setup.GetClock().m_dateFormat.GetText(), "DD.MM.YYYY");
    EXPECT_EQ(setup.GetAlarm().m_listLength.GetValue(), 1u);
    EXPECT_EQ(setup.GetModem().m_init.GetText(), "AT &f &K0 E0 Q0 V1");
}

TEST(SetupModelDefaults, WithoutATerminalNothingIsOfferedAndNothingPasses)
{
    ScopedCurrentTerminal none(nullptr);
    DSetup setup;
    EXPECT_FALSE(setup.GetAlarm().m_ioActive.IsAvailable());
    EXPECT_FALSE(setup.GetAlarm().m_listLength.IsInRange(1));
    EXPECT_FALSE(setup.GetCountry().m_characterSet.IsChoiceAvailable(1));
    EXPECT_FALSE(setup.GetClock().Verify(0));
    EXPECT_EQ(setup.GetCountry().m_language.GetValue(), 3u);  // the constructor's Swedish stays
    EXPECT_EQ(setup.GetAlarm().m_defaultFont.GetText(), "8x8");
}

// A model change towards a model whose alarm list counts kilobytes takes the new default length;
// the way back keeps it. Fields the new model lacks get a new object's values.
TEST(SetupModelChange, AlarmListLengthAndUnofferedFieldsFollowTheNewModel)
{
    auto j200 = MakeModel("ZAVJ200_400");
    auto tarvik = MakeModel("TARVIK30_420");
    ASSERT_TRUE(j200 && tarvik);

    std::unique_ptr<DSetup> setup;
    {
        ScopedCurrentTerminal current(j200.get());
        setup = std::make_unique<DSetup>();
        setup->GetAlarm().m_listLength.SetValue(50);
        setup->GetClock().m_interval2.SetValue(99);  // not offered on this model
    }
    {
        ScopedCurrentTerminal current(tarvik.get());
        ScopedPreviousTerminal previous(j200.get());
        EXPECT_TRUE(setup->PurgeUnsupported(false));
        EXPECT_EQ(setup->GetAlarm().m_listLength.GetValue(), 50u);
        setup->PurgeUnsupported(true);
        EXPECT_EQ(setup->GetAlarm().m_listLength.GetValue(), 1u);
        EXPECT_EQ(setup->GetClock().m_interval2.GetValue(), 60);  // newly offered: a new object's value
        setup->GetAlarm().m_listLength.SetValue(5);
    }
    {
        ScopedCurrentTerminal current(j200.get());
        ScopedPreviousTerminal previous(tarvik.get());
        setup->PurgeUnsupported(true);
        EXPECT_EQ(setup->GetAlarm().m_listLength.GetValue(), 5u);
    }
}

} // namespace
