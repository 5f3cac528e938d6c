/*
 * Checks the memory a model reports for a setup: the fixed part for the factory's models and some
 * J-series classes, then what single changes add to it. The expected figures stand in tables here,
 * keyed by class name, apart from the terminals' own answers. A setup is built while its model is
 * the current terminal, so it starts with that model's defaults and costs nothing for its compared
 * settings. The change tests measure the same setup before and after a change, so that the fixed
 * part drops out of the comparison.
 */
#include "adapters/setup/TOSetup.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupMultiLanguage.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/adapters/TableDriver.h"
#include "tests/model/SetupTestSupport.h"
#include "tests/adapters/SetupMemoryCosts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Both ends are included in the scans below. Ids without a model are skipped there, so a model
// with an id outside this range would go untested without any failure.
constexpr std::uint32_t kFirstId = 80, kLastId = 150;  // beyond every model id

// The fixed setup memory of a model by its class name; the first matching row counts, a row
// ending in '*' matches every name it begins.
std::uint32_t ExpectedBaseMemory(std::string_view name)
{
    // The order counts: TARVIK30_100 with 0 must stand before TARVIK30*, or it would take the
    // 27648 bytes of its series.
    static const std::pair<std::string_view, std::uint32_t> kRows[] = {
        {"ZAVJ50_100", 512},    {"TARVIK5_100", 512},  {"TARVIK10*", 10240},   {"TARVIK12*", 10240},
        {"TARVIK20*", 10240},   {"ZAVJ100_400", 10240}, {"ZAVJ200_100", 10240}, {"ZAVJ200_400", 10240},
        {"TARVIK30_100", 0},    {"TARVIK30*", 27648},  {"TARVIK60*", 27648},   {"ZAVJ300_400", 27648},
        {"ZAVJ600_400", 27648}, {"TARVIK41*", 30720},  {"TARVIK67*", 30720},   {"TARVIK69*", 30720},
        {"TARVIK70*", 30720},   {"TARVIK71*", 30720},  {"TARVIK90*", 30720},   {"TARVIK91*", 30720},
        {"ZAVJ700_200", 30720}, {"ZAVJ700_400", 30720}, {"ZAVJ710_200", 30720}, {"ZAVJ710_400", 30720},
        {"ZAVJ900_100", 30720}, {"ZAVJ900_400", 30720}, {"ZAVJ910_400", 30720},
    };
    for (const auto& [pattern, bytes] : kRows) {
        // For a prefix row the star is cut off before comparing, so "TARVIK60*" matches
        // "TARVIK60_420". A pattern must not be empty, since its last character is read.
        const bool prefix = pattern.back() == '*';
        if (prefix ? name.starts_with(pattern.substr(0, pattern.size() - 1)) : name == pattern)
            return bytes;
    }
    // A name without a row, such as ZAVJ700_100, is expected to have no fixed memory of its own.
    return 0;
}

// Full names, not series: TARVIK10_200 and TARVIK10_400 are listed singly, so another model of
// that series is expected to have no extra table.
bool ExpectedExtraTable(std::string_view name)
{
    for (std::string_view model :
         {"TARVIK5_100", "TARVIK10_200", "TARVIK10_400", "TARVIK12_400", "TARVIK12_420", "ZAVJ100_400", "ZAVJ50_100"})
        if (name == model)
            return true;
    return false;
}

// A model by class name: the factory's, or one the setup tests make.
std::unique_ptr<Terminal> MakeAnyModel(std::string_view name)
{
    // The factory comes first, and the maker of the setup tests serves names it does not know. An
    // id without a class name gives null, which has to be ruled out before the comparison reads it
    // as text.
    for (std::uint32_t id = kFirstId; id <= kLastId; ++id)
        if (const char* className = GetTerminalClassName(id); className && name == className)
            return CreateTerminal(id);
    return MakeModel(name);
}

class SetupMemorySizeTest : public TableDriverTest
{
};

// Every model the factory makes, and the J-series models the setup tests make by class.
TEST_F(SetupMemorySizeTest, ModelsAnswerTheirFixedSetupMemoryAndADefaultSetupCostsNoSettings)
{
    std::vector<std::pair<std::string, std::unique_ptr<Terminal>>> models;
    for (std::uint32_t id = kFirstId; id <= kLastId; ++id)
        if (auto model = CreateTerminal(id))
            models.emplace_back(GetTerminalClassName(id), std::move(model));
    for (const char* name : {"ZAVJ700_100", "ZAVJ700_110", "ZAVJ700_120", "ZAVJ300_100", "ZAVJ300_110", "ZAVJ200_100"})
        models.emplace_back(name, MakeModel(name));
    // Guards the loop below, which would pass without checking anything if the id range missed the
    // models.
    ASSERT_GT(models.size(), 40u);
    for (const auto& [name, model] : models) {
        SCOPED_TRACE(name);
        ScopedCurrentTerminal current(model.get());
        EXPECT_EQ(model->GetSetupBaseMemory(), ExpectedBaseMemory(name));
        EXPECT_EQ(model->HasExtraSetupTable(), ExpectedExtraTable(name));
        EXPECT_EQ(model->CountsMemorySize(), name != "ZAVJ50_100" && name != "TARVIK5_100");
        // The sums are checked, not the parts, so a model may divide the 54 bytes among the three
        // sizes in its own way.
        EXPECT_EQ(model->GetObjectHeaderSize1() + model->GetObjectHeaderSize2() + model->GetObjectHeaderSize3(), 54);
        EXPECT_EQ(model->GetObjectOverhead() + model->GetObjectOverhead2(), 4);
        EXPECT_EQ(model->GetColorSize(), 1);
        EXPECT_EQ(model->GetPositionSize(), 2);

        // The cast gives null both for a missing adapter and for one of another class, so the
        // tests below need no separate case.
        auto* adapter = dynamic_cast<TOSetup*>(model->GetAdapter(AdapterKind::Setup));
        // Every model with setup memory of its own measures it through its setup record's class.
        if (ExpectedBaseMemory(name) > 0) {
            EXPECT_TRUE(adapter && adapter->IsJSeries());
        }
        // Models without a J-series record end here; the remaining checks call that adapter.
        if (!adapter || !adapter->IsJSeries())
            continue;
        // Without a setup the adapter answers the fixed part alone.
        const std::uint32_t fixed = adapter->GetSetupMemorySize(nullptr);
        // A lower bound, because models that count memory may add more: a base of 27648 gives at
        // least 27654. The two models that do not count must hit the sum exactly, 512 + 6 = 518.
        EXPECT_GE(fixed, model->GetSetupBaseMemory() + 6);
        if (!model->CountsMemorySize()) {
            EXPECT_EQ(fixed, model->GetSetupBaseMemory() + 6);  // nothing but the base and 1 + 2 + 2 + 1
        }
        // Built while the model is current, so it equals the defaults. What remains above the
        // fixed part is the portrait share and the sizes of the alarm and the data buffer.
        DSetup setup;
        EXPECT_EQ(adapter->GetMemorySize(setup), fixed + UncomparedCosts(*model, setup));
    }
}

struct Change
{
    const char* model;
    const char* what;
    std::function<void(DSetup&)> apply;
    // A function of the model rather than a number, because the size of an address reference
    // differs: the same alarm signal costs 3 + 1 = 4 bytes on ZAVJ700_100 and 6 + 1 = 7 on
    // ZAVJ700_120.
    std::uint32_t (*bytes)(const Terminal&);  // what the change adds
};

std::uint32_t Nothing(const Terminal&) { return 0; }
std::uint32_t IORefPlus1(const Terminal& model) { return std::uint32_t(model.GetIOReferenceSize()) + 1; }
template <std::uint32_t n>
std::uint32_t Bytes(const Terminal&) { return n; }

// Moves a daylight-saving adjustment to another value of the same whole hour, or to the next.
void ShiftAdjust(DSetup& setup, double withinHour)
{
    // With an adjustment of 1, an offset of 0.7 gives 1.7 and stays in the hour, while 1.1 gives
    // 2.1 and reaches the next. This holds from zero upwards; the cut goes towards zero, so a
    // negative value would leave its hour sooner.
    auto& adjust = setup.GetClock().m_startAdjust;
    adjust.SetValue(std::trunc(adjust.GetValue()) + withinHour);
}

// Turns "YY-MM-DD" into "yy-mm-dd", a text that differs in case alone. An empty text would stay
// equal and prove nothing, hence the assertion, which leaves this function but not its caller. The
// casts are needed because the character functions are undefined for negative values.
void ToggleCase(DDataField& field)
{
    std::string text = field.GetText();
    ASSERT_FALSE(text.empty());
    for (char& c : text)
        c = char(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(static_cast<unsigned char>(c))
                                                             : std::toupper(static_cast<unsigned char>(c)));
    field.SetText(text);
}

TEST_F(SetupMemorySizeTest, ChangedSettingsAddTheirCosts)
{
    // The role changes pick 2 or 3, whichever the setup does not hold, so they are real changes
    // whatever the default. The date format costs 22 bytes although just its letter case differs:
    // the comparison with the default is case-sensitive.
    const Change changes[] = {
        {"ZAVJ700_100", "alarm signal, 3-byte references", [](DSetup& s) { s.GetAlarm().m_ioActive.SetText("M40"); },
         &IORefPlus1},
        {"ZAVJ700_120", "alarm signal, 6-byte references", [](DSetup& s) { s.GetAlarm().m_ioActive.SetText("M40"); },
         &IORefPlus1},
        {"ZAVJ700_120", "controller port, counted twice",
         [](DSetup& s) { s.GetPortSel().m_roles[3].SetValue(s.GetPortSel().m_roles[3].GetValue() == 2 ? 3 : 2); },
         &Bytes<4>},
        {"ZAVJ700_120", "network port, not counted",
         [](DSetup& s) { s.GetPortSel().m_roles[5].SetValue(s.GetPortSel().m_roles[5].GetValue() == 2 ? 3 : 2); },
         &Nothing},
        {"ZAVJ700_120", "adjust within its hour", [](DSetup& s) { ShiftAdjust(s, 0.7); }, &Nothing},
        {"ZAVJ700_120", "adjust into the next hour", [](DSetup& s) { ShiftAdjust(s, 1.1); }, &Bytes<11>},
        {"ZAVJ700_120", "date format's letter case", [](DSetup& s) { ToggleCase(s.GetClock().m_dateFormat); },
         &Bytes<22>},
        {"ZAVJ700_120", "language and character set",
         [](DSetup& s) {
             // Picks a value other than the present one for both fields; the expected 4 bytes are
             // the cost of the two together.
             s.GetCountry().m_language.SetValue(s.GetCountry().m_language.GetValue() == 2 ? 1 : 2);
             s.GetCountry().m_characterSet.SetValue(s.GetCountry().m_characterSet.GetValue() == 2 ? 1 : 2);
         },
         &Bytes<4>},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(std::string(change.model) + ": " + change.what);
        const std::unique_ptr<Terminal> model = MakeAnyModel(change.model);
        ASSERT_NE(model, nullptr);
        ScopedCurrentTerminal current(model.get());
        auto* adapter = dynamic_cast<TOSetup*>(model->GetAdapter(AdapterKind::Setup));
        ASSERT_NE(adapter, nullptr);
        DSetup setup;
        // Measured on the same setup and model as the second figure, so the difference is the cost
        // of the change.
        const std::uint32_t before = adapter->GetMemorySize(setup);
        change.apply(setup);
        EXPECT_EQ(adapter->GetMemorySize(setup), before + change.bytes(*model));
    }
}

// With Unicode texts the setup has one table more, and a language signal costs a reference
// whatever the default holds.
TEST_F(SetupMemorySizeTest, UnicodeTextsAddATableAndTheLanguageSignal)
{
    const std::unique_ptr<Terminal> plain = MakeModel("ZAVJ700_120");
    // Just the variant of the text library table is named here; it is what makes this a model with
    // Unicode texts.
    RenamedVariants unicode({{AdapterKind::TextLibraryTable, "TOTextLibraryTable_J3600_610"}});
    std::uint32_t fixed[2] = {};
    std::uint32_t withSignal[2] = {};
    Terminal* models[] = {plain.get(), &unicode};
    for (int i = 0; i < 2; ++i) {
        ScopedCurrentTerminal current(models[i]);
        auto* adapter = dynamic_cast<TOSetup*>(models[i]->GetAdapter(AdapterKind::Setup));
        ASSERT_NE(adapter, nullptr);
        fixed[i] = adapter->GetSetupMemorySize(nullptr);
        DSetup setup;
        setup.GetMultiLanguage().m_io.SetText("D50");
        // Taking off the fixed part leaves the cost of the language signal, so the extra table
        // does not count twice in the last comparison.
        withSignal[i] = adapter->GetSetupMemorySize(&setup) - fixed[i];
    }
    // One table more costs 54 bytes, the same figure as the sum of the three header sizes in the
    // models test.
    EXPECT_EQ(fixed[1], fixed[0] + 54);
    EXPECT_EQ(withSignal[1], withSignal[0] + std::uint32_t(unicode.GetIOReferenceSize()) + 1);
}

} // namespace
