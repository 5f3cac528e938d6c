/*
 * Checks the table that links model names to ids, the switches that hide some models, and the
 * factory that builds a terminal from an id or a name. A switch goes from the profile into the
 * registry through LoadSwitches(), and from then on name and id lookups show its models. The
 * registry is shared by the whole process, so the fixture resets it before and after each test.
 * The factory is tested with a small probe class registered under a model's class name.
 */
#include "terminals/TerminalModelRegistry.h"

#include "platform/Profile.h"
#include "tests/support/TestSettings.h"
#include "tests/terminals/TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// The model table in its order, as name=id pairs.
constexpr std::string_view kExpectedTable = R"(
ZAV10=1;ZAV10_21X=2;ZAV12=3;ZAV40=4;ZAV50_230=5;ZAV50_300=6;ZAV90_100=7;ZAV90_110=8;ZAVJ50_100=9;
ZAVJ100_400=10;ZAVJ150_400=11;ZAVJ150_600=12;ZAVJ150ET_410=13;ZAVJ200_100=14;ZAVJ200_400=15;
ZAVJ300_100=16;ZAVJ300_110=17;ZAVJ300_400=18;ZAVJ410_620=19;ZAVJ410PORTRAIT_620=20;ZAVJ600_400=21;
ZAVJ600T_600=22;ZAVJ610_600=23;ZAVJ610PORTRAIT_600=24;ZAVJ615_600=25;ZAVJ615PORTRAIT_600=26;
ZAVJ700_100=27;ZAVJ700_110=28;ZAVJ700_120=29;ZAVJ700_120z=30;ZAVJ700_200=31;ZAVJ700_400=32;
ZAVJ710_100=33;ZAVJ710_110=33;ZAVJ710_120=34;ZAVJ710_200=35;ZAVJ710_400=36;ZAVJ900_100=37;
ZAVJ900_400=38;ZAVJ900_410=39;ZAVJ900_VT=42;ZAVJ910_400=40;NUB900_100=37;ZAVJ300_500=43;
ZAVJ600_500=44;ZAVJ700_500=45;ZAVJ710_500=46;ZAVJ900_500=47;ZAVJ900_VT_500=49;ZAVJ910_500=48;
ZAVJ300_510=50;ZAVJ100_600=51;ZAVJ150ET_600=52;ZAVJ200_600=53;ZAVJ300_600=54;ZAVJ600_600=55;
ZAVJ700_600=56;ZAVJ710_600=57;ZAVJ900_600=58;ZAVJ900_VT_600=59;ZAVJ910_600=60;ZAVJ910RALK_600=61;
ZAVJ300_610=62;ZAVJ600_610=63;ZAVJ600T_610=64;ZAVJ610_610=65;ZAVJ610PORTRAIT_610=66;ZAVJ615_610=67;
ZAVJ615PORTRAIT_610=68;ZAVJ700_610=69;ZAVJ710_610=70;ZAVJ900_610=71;ZAVJ900_VT_610=73;
ZAVJ910_610=72;ZAVJ910RALK_610=74;ZAVJ200_620=75;ROLVEX-2000=86;ZAVJ700_121p=86;TARVIK5_100=87;
TARVIK10_200=88;TARVIK20_200=90;TARVIK30_200=92;TARVIK60_200=93;TARVIK70_200=98;TARVIK71_200=99;
TARVIK90_200=100;TARVIK91_200=101;TARVIK30_300=102;TARVIK60_300=103;TARVIK70_300=104;
TARVIK71_300=105;TARVIK90_300=106;TARVIK91_300=107;TARVIK10_400=108;TARVIK12_400=109;
TARVIK20_400=110;TARVIK30_400=111;TARVIK60_400=112;TARVIK67_400=94;TARVIK67PORTRAIT_400=95;
TARVIK69_400=96;TARVIK69PORTRAIT_400=97;TARVIK70_400=113;TARVIK71_400=114;TARVIK90_400=115;
TARVIK91_400=116;TARVIK30_410=117;TARVIK60_410=118;TARVIK67_410=119;TARVIK67PORTRAIT_410=120;
TARVIK69_410=121;TARVIK69PORTRAIT_410=122;TARVIK70_410=123;TARVIK71_410=124;TARVIK90_410=125;
TARVIK91_410=126;TARVIK12_420=127;TARVIK20_420=128;TARVIK30_420=129;TARVIK60_420=130;
TARVIK67_420=131;TARVIK67PORTRAIT_420=132;TARVIK41_420=133;TARVIK41PORTRAIT_420=134;
TARVIK69_420=135;TARVIK69PORTRAIT_420=136;TARVIK70_420=137;TARVIK71_420=138;TARVIK90_420=139;
TARVIK91_420=140;WQ5_100=141;WQ10_100=142;WQ12_200=143;WQ20_100=144;WQ30_100=145;WQ60_100=146;
WQ70_100=147;WQ90_100=148;WQ10_200=149;WQ20_200=150;WQ30_200=151;WQ60_200=152;WQ70_200=153;
WQ90_200=154;WQ90_4_200=155;WQ30_210=158;WQ60_210=159;WQ70_210=160;WQ90_210=161;WQ90_4_210=162;
BX114_100=163;BX210_100=164;BX220_100=165;BX235_100=166;BX245_100=167;BX320_100=168;
BX320PORTRAIT_100=170;BX325_100=169;BX325PORTRAIT_100=171;BX345_100=172;BX210_200=173;BX220_200=174;
BX235_200=175;BX245_200=176;BX320_200=177;BX320PORTRAIT_200=179;BX325_200=178;BX325PORTRAIT_200=180;
BX345_200=181;VORN10_100=182;VORN20_100=183;VORN20_110=184;VORN30_100=185;VORN40T_100=186;
VORN40TPORTRAIT_100=187;VORN50_100=188;VORN60T_100=189;ZAV 10=1;ZAV 10 2.0x=1;KOS-10=1;
KOS-10 2.0x=1;ZAV 10 2.1x=2;ZAV 10 4k=2;KOS-10 2.1x=2;KOS-10 4k=2;ZAV 12=3;KOS-12=3;ZAV 40+=4;
KOS-100=4;(KOS-100)=4;ZAV 200C 2.4=5;KOS-2000C 2.4=5;ZAV 50  2.0=5;ZAV 50/200 2.x=5;ZAV-50  2.0=5;
KOS-250  2.0=5;KOS-250/2000  2.x=5;ZAV 50/200 3.x=6;KOS-250/2000  3.x=6;RUK11A10_100=190;
RUK11A20_100=191;RUK11A30_100=192;RUK11A30PORTRAIT_100=193;RUK11A40_100=194;RUK11A50_100=195;
HN501_100=196;HN502_100=197;HN503_100=198;HN503_110=199;HN511_100=200;HN512_100=201;HN513_100=202;
HN551_100=203;HN551PORTRAIT_100=204;HN552_100=205;HN552PORTRAIT_100=206;HN554_100=207;
HN554PORTRAIT_100=208;HN555_100=209;
)";

// Turns the text above into rows that can be compared with the real table. The rows point into a
// static list of names, so a further call makes the rows of an earlier one invalid.
std::vector<ModelTableRow> ParseExpected()
{
    static std::vector<std::string> names;  // keeps the texts the rows point to
    std::vector<std::pair<std::string, std::uint32_t>> pairs;
    // The line breaks are only there for layout. They are removed first, or they would end up at
    // the start of a name.
    std::string text;
    for (char c : kExpectedTable)
        if (c != '\n')
            text += c;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last item also ends with a semicolon, so the search succeeds for each item, and
        // start equals the text size after the last one.
        const std::size_t end = text.find(';', start);
        const std::string item = text.substr(start, end - start);
        // Splits at the last equals sign, so blanks, dots and slashes in names such as "ZAV 50/200
        // 2.x" need no special care.
        const std::size_t equals = item.rfind('=');
        pairs.emplace_back(item.substr(0, equals), std::stoul(item.substr(equals + 1)));
        start = end + 1;
    }
    names.clear();
    // The rows keep c_str() pointers. Growing the vector would move the strings, and the
    // characters of a short string lie inside the object itself, so the room has to be reserved
    // before the first name is added.
    names.reserve(pairs.size());
    std::vector<ModelTableRow> rows;
    for (auto& [name, id] : pairs) {
        names.push_back(name);
        rows.push_back({id, names.back().c_str()});
    }
    return rows;
}

// The parameter is unsigned char because std::tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The smallest terminal that can be built. The factory tests need an object they can get back from
// a creator, not a working model, so its answers are empty or 0.
class ProbeTerminal : public Terminal
{
public:
    std::string GetFamilyName() const override { return "probe"; }
    std::uint32_t GetModelId() const override { return 0; }
    std::uint32_t GetProjectMemorySize() const override { return 0; }
    std::uint32_t GetTypeForTag(std::string_view) const override { return 0; }
    int DecodeIOAddress(std::uint32_t, IOAddressParts&) const override { return 0; }
    std::uint32_t EncodeIOAddress(const IOAddressParts&) const override { return 0; }
};

// Starts each test with empty settings and a registry in its initial state, in which the switched
// models are hidden.
class ModelRegistry : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetTestSettings();
        registry.Reset();
    }
    void TearDown() override { registry.Reset(); }

    // Writes the switches first and then loads them together. Switches that are already in the
    // profile remain on.
    void TurnOn(std::initializer_list<TerminalModelRegistry::Switch> switches)
    {
        for (auto which : switches)
            Profile::WriteString("General", TerminalModelRegistry::GetSwitchName(which), "Yes");
        registry.LoadSwitches();
    }
    // Loads again after each switch. The earlier ones are still in the profile, so after the last
    // pass they are all on.
    void TurnAllOn()
    {
        for (int i = 0; i < TerminalModelRegistry::kSwitchCount; ++i)
            TurnOn({TerminalModelRegistry::Switch(i)});
    }

    // A reference to the shared registry and not a copy, which is why a test's changes have to be
    // reset.
    TerminalModelRegistry& registry = GetTerminalModelRegistry();
};

} // namespace

// The order matters as well as the content, because the first row of an id supplies its name.
TEST_F(ModelRegistry, TableHoldsEveryRowInOrder)
{
    const auto expected = ParseExpected();
    const auto table = TerminalModelRegistry::GetModelTable();
    // The sizes are settled with ASSERT before the loop indexes both lists.
    ASSERT_EQ(table.size(), 219u);
    ASSERT_EQ(expected.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(table[i].id, expected[i].id);
        EXPECT_STREQ(table[i].name, expected[i].name);
    }
}

TEST_F(ModelRegistry, EveryNameAndAliasIsFoundIgnoringCase)
{
    // Hidden models are not found by name, so without this their rows would fail.
    TurnAllOn();
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(registry.FindModelId(row.name), row.id);
        EXPECT_EQ(registry.FindModelId(Lower(row.name)), row.id);
    }
    EXPECT_EQ(registry.FindModelId("ZAV 50/200 2.x"), 5u);
    EXPECT_EQ(registry.FindModelId("tarvik30_400"), 111u);
    EXPECT_EQ(registry.FindModelId("ZAV 50 2.0"), 0u);  // the alias has two blanks
    // 0 is the answer for a name that is not in the table. Blanks count, also one at the end, as
    // the next check shows.
    EXPECT_EQ(registry.FindModelId(""), 0u);
    EXPECT_EQ(registry.FindModelId("TARVIK30_400 "), 0u);
}

TEST_F(ModelRegistry, IdLookupGivesTheFirstRowOfAnId)
{
    TurnAllOn();
    std::set<std::uint32_t> seen;
    // insert() reports true the first time an id is met, so later rows with the same id are
    // skipped. Id 33, for example, stands for ZAVJ710_100 and then ZAVJ710_110, and the first is
    // expected.
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (seen.insert(row.id).second) {
            EXPECT_EQ(registry.GetModelName(row.id), row.name);
        }
    EXPECT_EQ(registry.GetModelName(33), "ZAVJ710_100");
    EXPECT_EQ(registry.GetModelName(37), "ZAVJ900_100");
    EXPECT_EQ(registry.GetModelName(86), "ROLVEX-2000");
    EXPECT_EQ(registry.GetModelName(5), "ZAV50_230");
}

TEST_F(ModelRegistry, HiddenAndUnknownIdsHaveNoName)
{
    EXPECT_EQ(registry.GetModelName(99), "");  // hidden: falls back to the default id, which has no row
    // None of these ids has a row in the table; 210 is one past the highest id in it.
    for (std::uint32_t id : {0u, 41u, 91u, 156u, 210u, 0xFFFFFFFFu})
        EXPECT_EQ(registry.GetModelName(id), "") << id;
    TurnOn({TerminalModelRegistry::kSwitchTarvik71});
    EXPECT_EQ(registry.GetModelName(99), "TARVIK71_200");
}

// Takes the switches one at a time: the models are hidden at first and can be found once their
// switch is on.
TEST_F(ModelRegistry, EachSwitchShowsItsModels)
{
    struct Case
    {
        TerminalModelRegistry::Switch which;
        std::vector<std::uint32_t> ids;
    };
    const Case cases[] = {
        {TerminalModelRegistry::kSwitchJ700_120z, {30}},  {TerminalModelRegistry::kSwitchJ150_400, {11}},
        {TerminalModelRegistry::kSwitchJ150ET_410, {13, 52}}, {TerminalModelRegistry::kSwitchJ600T, {22, 64}},
        {TerminalModelRegistry::kSwitchKos12J, {3}},     {TerminalModelRegistry::kSwitchJ910Ralk, {61}},
        {TerminalModelRegistry::kSwitchTarvik30_420, {129}},
        {TerminalModelRegistry::kSwitchTarvik71, {99, 105, 114, 124}},
        {TerminalModelRegistry::kSwitchWq90_4, {155, 162}}, {TerminalModelRegistry::kSwitchWq12, {143}},
    };
    std::size_t governed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(TerminalModelRegistry::GetSwitchName(c.which));
        // Both steps are needed to undo the previous case. Reset() clears the registry, and
        // clearing the settings keeps the next load from finding the old switch.
        registry.Reset();
        ResetTestSettings();
        for (std::uint32_t id : c.ids) {
            EXPECT_TRUE(registry.IsHidden(id));
            // A hidden id has an empty name, and looking up the empty name gives 0.
            EXPECT_EQ(registry.FindModelId(registry.GetModelName(id)), 0u);
        }
        TurnOn({c.which});
        for (std::uint32_t id : c.ids) {
            EXPECT_FALSE(registry.IsHidden(id));
            EXPECT_EQ(registry.FindModelId(registry.GetModelName(id)), id);
        }
        governed += c.ids.size();
    }
    // 1 + 1 + 2 + 2 + 1 + 1 + 1 + 4 + 2 + 1 ids from the table of cases.
    EXPECT_EQ(governed, 16u);
    registry.Reset();
    EXPECT_FALSE(registry.IsHidden(138));  // TARVIK71_420 is never hidden
    EXPECT_EQ(registry.FindModelId("TARVIK71_420"), 138u);
}

TEST_F(ModelRegistry, SwitchesReadOnlyTheExactTextYes)
{
    const std::pair<const char*, bool> values[] = {
        {"Yes", true}, {"yes", false}, {"YES", false}, {"Yes ", false}, {"1", false}, {"No", false}, {"", false}};
    for (const auto& [value, on] : values) {
        SCOPED_TRACE(value);
        Profile::WriteString("General", "TARVIK71", value);
        // Without the reset, a switch left on by "Yes" could hide that the next value was not
        // accepted.
        registry.Reset();
        registry.LoadSwitches();
        EXPECT_EQ(registry.IsSwitchOn(TerminalModelRegistry::kSwitchTarvik71), on);
        EXPECT_EQ(registry.FindModelId("TARVIK71_200"), on ? 99u : 0u);
    }
}

TEST_F(ModelRegistry, SwitchNamesAreTheProfileValues)
{
    // In the order of the Switch values, which serve as the index. A new switch needs its name
    // here, or the loop would read past the end.
    const char* names[] = {"J700_120z", "J150_400", "J150ET_410", "J600T", "KOS12J",
                           "J910RALK", "TARVIK30_420", "TARVIK71", "WQ-90/4", "WQ-12"};
    for (int i = 0; i < TerminalModelRegistry::kSwitchCount; ++i)
        EXPECT_STREQ(TerminalModelRegistry::GetSwitchName(TerminalModelRegistry::Switch(i)), names[i]);
    TurnOn({TerminalModelRegistry::kSwitchWq90_4});
    EXPECT_EQ(registry.FindModelId("WQ90_4_200"), 155u);
}

// Goes through ids 0 to 260 and checks which of them have a class, what it is called, and that a
// registered creator is used for it.
TEST_F(ModelRegistry, FactoryBuildsTheClassOfEveryCreatableId)
{
    TurnAllOn();
    int creatable = 0;
    for (std::uint32_t id = 0; id <= 260; ++id) {
        SCOPED_TRACE(id);
        const char* className = GetTerminalClassName(id);
        // 87 to 140 are 54 ids; without 89 and 91 that leaves the 52 counted at the end.
        const bool expected = id >= 87 && id <= 140 && id != 89 && id != 91;
        ASSERT_EQ(className != nullptr, expected);
        // Null is accepted here, since a class may have a name without a creator registered for
        // it. If a terminal is built, it has to report the id it was asked for.
        if (const auto carried = CreateTerminal(id)) {
            EXPECT_EQ(carried->GetModelId(), id);  // a carried class is the id's own model
        }
        if (!className)
            continue;
        ++creatable;
        // Needs the switches on, because a hidden model would give an empty name.
        EXPECT_EQ(registry.GetModelName(id), className);
        // Puts a creator under the class name, so that the id must give an object even if no class
        // of its own was registered.
        ScopedCreator<TerminalCreator> probe(TerminalModelClasses(), className, &CreateModel<ProbeTerminal>);
        EXPECT_NE(CreateTerminal(id), nullptr);
    }
    EXPECT_EQ(creatable, 52);
}

// An id is enough to build a hidden model, for which the class name is also known. Building by
// name goes through the registry and fails until the switch is on, after which case does not
// matter.
TEST_F(ModelRegistry, FactoryIgnoresSwitchesButNameLookupDoesNot)
{
    ScopedCreator<TerminalCreator> probe(TerminalModelClasses(), "TARVIK30_420", &CreateModel<ProbeTerminal>);
    EXPECT_STREQ(GetTerminalClassName(129), "TARVIK30_420");
    EXPECT_NE(CreateTerminal(129), nullptr);
    EXPECT_EQ(CreateTerminalByName("TARVIK30_420"), nullptr);
    TurnOn({TerminalModelRegistry::kSwitchTarvik30_420});
    EXPECT_NE(CreateTerminalByName("tarvik30_420"), nullptr);
    EXPECT_EQ(CreateTerminalByName("unknown"), nullptr);
}

// These ids belong to the models of the RootLineModels tests. They have names in the table, but
// the factory knows no class for them, so a lookup that succeeds does not mean that a terminal can
// be created.
TEST_F(ModelRegistry, RootLineIdsAreNeverBuilt)
{
    for (std::uint32_t id : {5u, 6u, 7u, 8u, 27u, 28u, 29u}) {
        EXPECT_EQ(GetTerminalClassName(id), nullptr) << id;
        EXPECT_EQ(CreateTerminal(id), nullptr) << id;
    }
}
