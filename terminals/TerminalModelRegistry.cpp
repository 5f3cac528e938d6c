/*
 * Translates between model ids, model names and model classes, and builds model objects from them.
 * A name becomes an id through a search of kModelTable that passes over hidden models; an id
 * becomes a class name through kFactory, and the class name a creator through
 * TerminalModelClasses. Which models are hidden depends on the switches in the single registry
 * object. They start off, so LoadSwitches has to run before a name lookup can find the models they
 * govern. Creation by id does not look at the switches.
 */
#include "terminals/TerminalModelRegistry.h"

#include "platform/Profile.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cctype>

namespace {

// Row order matters: an id may occur more than once and its first row supplies its name, so the
// main name must stay ahead of the aliases. Id 1 is ZAV10 because that row precedes "ZAV 10" and
// "KOS-10", and id 86 is ROLVEX-2000, not ZAVJ700_121p. The ids need not be sorted, since the
// lookups scan from the front.
constexpr auto kModelTable = std::to_array<ModelTableRow>({
    {1, "ZAV10"}, {2, "ZAV10_21X"}, {3, "ZAV12"}, {4, "ZAV40"}, {5, "ZAV50_230"}, {6, "ZAV50_300"},
    {7, "ZAV90_100"}, {8, "ZAV90_110"}, {9, "ZAVJ50_100"}, {10, "ZAVJ100_400"}, {11, "ZAVJ150_400"},
    {12, "ZAVJ150_600"}, {13, "ZAVJ150ET_410"}, {14, "ZAVJ200_100"}, {15, "ZAVJ200_400"}, {16, "ZAVJ300_100"},
    {17, "ZAVJ300_110"}, {18, "ZAVJ300_400"}, {19, "ZAVJ410_620"}, {20, "ZAVJ410PORTRAIT_620"},
    {21, "ZAVJ600_400"}, {22, "ZAVJ600T_600"}, {23, "ZAVJ610_600"}, {24, "ZAVJ610PORTRAIT_600"},
    {25, "ZAVJ615_600"}, {26, "ZAVJ615PORTRAIT_600"}, {27, "ZAVJ700_100"}, {28, "ZAVJ700_110"},
    {29, "ZAVJ700_120"}, {30, "ZAVJ700_120z"}, {31, "ZAVJ700_200"}, {32, "ZAVJ700_400"}, {33, "ZAVJ710_100"},
    {33, "ZAVJ710_110"}, {34, "ZAVJ710_120"}, {35, "ZAVJ710_200"}, {36, "ZAVJ710_400"}, {37, "ZAVJ900_100"},
    {38, "ZAVJ900_400"}, {39, "ZAVJ900_410"}, {42, "ZAVJ900_VT"}, {40, "ZAVJ910_400"}, {37, "NUB900_100"},
    {43, "ZAVJ300_500"}, {44, "ZAVJ600_500"}, {45, "ZAVJ700_500"}, {46, "ZAVJ710_500"}, {47, "ZAVJ900_500"},
    {49, "ZAVJ900_VT_500"}, {48, "ZAVJ910_500"}, {50, "ZAVJ300_510"}, {51, "ZAVJ100_600"},
    {52, "ZAVJ150ET_600"}, {53, "ZAVJ200_600"}, {54, "ZAVJ300_600"}, {55, "ZAVJ600_600"}, {56, "ZAVJ700_600"},
    {57, "ZAVJ710_600"}, {58, "ZAVJ900_600"}, {59, "ZAVJ900_VT_600"}, {60, "ZAVJ910_600"},
    {61, "ZAVJ910RALK_600"}, {62, "ZAVJ300_610"}, {63, "ZAVJ600_610"}, {64, "ZAVJ600T_610"},
    {65, "ZAVJ610_610"}, {66, "ZAVJ610PORTRAIT_610"}, {67, "ZAVJ615_610"}, {68, "ZAVJ615PORTRAIT_610"},
    {69, "ZAVJ700_610"}, {70, "ZAVJ710_610"}, {71, "ZAVJ900_610"}, {73, "ZAVJ900_VT_610"}, {72, "ZAVJ910_610"},
    {74, "ZAVJ910RALK_610"}, {75, "ZAVJ200_620"}, {86, "ROLVEX-2000"}, {86, "ZAVJ700_121p"},
    {87, "TARVIK5_100"}, {88, "TARVIK10_200"}, {90, "TARVIK20_200"}, {92, "TARVIK30_200"},
    {93, "TARVIK60_200"}, {98, "TARVIK70_200"}, {99, "TARVIK71_200"}, {100, "TARVIK90_200"},
    {101, "TARVIK91_200"}, {102, "TARVIK30_300"}, {103, "TARVIK60_300"}, {104, "TARVIK70_300"},
    {105, "TARVIK71_300"}, {106, "TARVIK90_300"}, {107, "TARVIK91_300"}, {108, "TARVIK10_400"},
    {109, "TARVIK12_400"}, {110, "TARVIK20_400"}, {111, "TARVIK30_400"}, {112, "TARVIK60_400"},
    {94, "TARVIK67_400"}, {95, "TARVIK67PORTRAIT_400"}, {96, "TARVIK69_400"}, {97, "TARVIK69PORTRAIT_400"},
    {113, "TARVIK70_400"}, {114, "TARVIK71_400"}, {115, "TARVIK90_400"}, {116, "TARVIK91_400"},
    {117, "TARVIK30_410"}, {118, "TARVIK60_410"}, {119, "TARVIK67_410"}, {120, "TARVIK67PORTRAIT_410"},
    {121, "TARVIK69_410"}, {122, "TARVIK69PORTRAIT_410"}, {123, "TARVIK70_410"}, {124, "TARVIK71_410"},
    {125, "TARVIK90_410"}, {126, "TARVIK91_410"}, {127, "TARVIK12_420"}, {128, "TARVIK20_420"},
    {129, "TARVIK30_420"}, {130, "TARVIK60_420"}, {131, "TARVIK67_420"}, {132, "TARVIK67PORTRAIT_420"},
    {133, "TARVIK41_420"}, {134, "TARVIK41PORTRAIT_420"}, {135, "TARVIK69_420"}, {136, "TARVIK69PORTRAIT_420"},
    {137, "TARVIK70_420"}, {138, "TARVIK71_420"}, {139, "TARVIK90_420"}, {140, "TARVIK91_420"},
    {141, "WQ5_100"}, {142, "WQ10_100"}, {143, "WQ12_200"}, {144, "WQ20_100"}, {145, "WQ30_100"},
    {146, "WQ60_100"}, {147, "WQ70_100"}, {148, "WQ90_100"}, {149, "WQ10_200"}, {150, "WQ20_200"},
    {151, "WQ30_200"}, {152, "WQ60_200"}, {153, "WQ70_200"}, {154, "WQ90_200"}, {155, "WQ90_4_200"},
    {158, "WQ30_210"}, {159, "WQ60_210"}, {160, "WQ70_210"}, {161, "WQ90_210"}, {162, "WQ90_4_210"},
    {163, "BX114_100"}, {164, "BX210_100"}, {165, "BX220_100"}, {166, "BX235_100"}, {167, "BX245_100"},
    {168, "BX320_100"}, {170, "BX320PORTRAIT_100"}, {169, "BX325_100"}, {171, "BX325PORTRAIT_100"},
    {172, "BX345_100"}, {173, "BX210_200"}, {174, "BX220_200"}, {175, "BX235_200"}, {176, "BX245_200"},
    {177, "BX320_200"}, {179, "BX320PORTRAIT_200"}, {178, "BX325_200"}, {180, "BX325PORTRAIT_200"},
    {181, "BX345_200"}, {182, "VORN10_100"}, {183, "VORN20_100"}, {184, "VORN20_110"}, {185, "VORN30_100"},
    {186, "VORN40T_100"}, {187, "VORN40TPORTRAIT_100"}, {188, "VORN50_100"}, {189, "VORN60T_100"},
    {1, "ZAV 10"}, {1, "ZAV 10 2.0x"}, {1, "KOS-10"}, {1, "KOS-10 2.0x"}, {2, "ZAV 10 2.1x"}, {2, "ZAV 10 4k"},
    {2, "KOS-10 2.1x"}, {2, "KOS-10 4k"}, {3, "ZAV 12"}, {3, "KOS-12"}, {4, "ZAV 40+"}, {4, "KOS-100"},
    {4, "(KOS-100)"}, {5, "ZAV 200C 2.4"}, {5, "KOS-2000C 2.4"}, {5, "ZAV 50  2.0"}, {5, "ZAV 50/200 2.x"},
    {5, "ZAV-50  2.0"}, {5, "KOS-250  2.0"}, {5, "KOS-250/2000  2.x"}, {6, "ZAV 50/200 3.x"},
    {6, "KOS-250/2000  3.x"}, {190, "RUK11A10_100"}, {191, "RUK11A20_100"}, {192, "RUK11A30_100"},
    {193, "RUK11A30PORTRAIT_100"}, {194, "RUK11A40_100"}, {195, "RUK11A50_100"}, {196, "HN501_100"},
    {197, "HN502_100"}, {198, "HN503_100"}, {199, "HN503_110"}, {200, "HN511_100"}, {201, "HN512_100"},
    {202, "HN513_100"}, {203, "HN551_100"}, {204, "HN551PORTRAIT_100"}, {205, "HN552_100"},
    {206, "HN552PORTRAIT_100"}, {207, "HN554_100"}, {208, "HN554PORTRAIT_100"}, {209, "HN555_100"},
});

// The id the name lookup falls back to for hidden and unknown ids.
constexpr std::uint32_t kDefaultModelId = 91;

// Couples one profile value with up to four model ids, which are hidden together while its switch
// is off.
struct SwitchRow
{
    const char* profileValue;
    // The initialiser fills unused places with 0, so {13, 52} is stored as 13, 52, 0, 0. A row
    // with four ids has no closing 0.
    std::array<std::uint32_t, 4> ids;  // 0 ends the list
};

// In the order of TerminalModelRegistry::Switch.
constexpr std::array<SwitchRow, TerminalModelRegistry::kSwitchCount> kSwitches = {{
    {"J700_120z", {30}},
    {"J150_400", {11}},
    {"J150ET_410", {13, 52}},
    {"J600T", {22, 64}},
    {"KOS12J", {3}},
    {"J910RALK", {61}},
    {"TARVIK30_420", {129}},
    {"TARVIK71", {99, 105, 114, 124}},
    {"WQ-90/4", {155, 162}},
    {"WQ-12", {143}},
}};

// The class to build for an id; className is the key under which TerminalModelClasses is searched
// for the creator.
struct FactoryRow
{
    std::uint32_t id;
    const char* className;
};

// Ids that have a name but no row here, such as 1 or 141, can be looked up but not built. A new
// row also needs a creator installed under its class name, otherwise CreateTerminal still returns
// null.
constexpr auto kFactory = std::to_array<FactoryRow>({
    {87, "TARVIK5_100"}, {88, "TARVIK10_200"}, {90, "TARVIK20_200"}, {92, "TARVIK30_200"},
    {93, "TARVIK60_200"}, {94, "TARVIK67_400"}, {95, "TARVIK67PORTRAIT_400"}, {96, "TARVIK69_400"},
    {97, "TARVIK69PORTRAIT_400"}, {98, "TARVIK70_200"}, {99, "TARVIK71_200"}, {100, "TARVIK90_200"},
    {101, "TARVIK91_200"}, {102, "TARVIK30_300"}, {103, "TARVIK60_300"}, {104, "TARVIK70_300"},
    {105, "TARVIK71_300"}, {106, "TARVIK90_300"}, {107, "TARVIK91_300"}, {108, "TARVIK10_400"},
    {109, "TARVIK12_400"}, {110, "TARVIK20_400"}, {111, "TARVIK30_400"}, {112, "TARVIK60_400"},
    {113, "TARVIK70_400"}, {114, "TARVIK71_400"}, {115, "TARVIK90_400"}, {116, "TARVIK91_400"},
    {117, "TARVIK30_410"}, {118, "TARVIK60_410"}, {119, "TARVIK67_410"}, {120, "TARVIK67PORTRAIT_410"},
    {121, "TARVIK69_410"}, {122, "TARVIK69PORTRAIT_410"}, {123, "TARVIK70_410"}, {124, "TARVIK71_410"},
    {125, "TARVIK90_410"}, {126, "TARVIK91_410"}, {127, "TARVIK12_420"}, {128, "TARVIK20_420"},
    {129, "TARVIK30_420"}, {130, "TARVIK60_420"}, {131, "TARVIK67_420"}, {132, "TARVIK67PORTRAIT_420"},
    {133, "TARVIK41_420"}, {134, "TARVIK41PORTRAIT_420"}, {135, "TARVIK69_420"}, {136, "TARVIK69PORTRAIT_420"},
    {137, "TARVIK70_420"}, {138, "TARVIK71_420"}, {139, "TARVIK90_420"}, {140, "TARVIK91_420"},
});

// Texts of different length are never equal, and blanks count: "ZAV 50  2.0" is matched only with
// both of its inner spaces.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // The characters are taken as unsigned char because std::toupper is undefined for negative
    // values, which a plain char can hold for non-ASCII text.
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

// Null for an id without a row. The pointer refers to the constant table, so it stays valid for
// the whole run.
const ModelTableRow* FirstRowOf(std::uint32_t id)
{
    auto it = std::ranges::find(kModelTable, id, &ModelTableRow::id);
    return it != kModelTable.end() ? &*it : nullptr;
}

} // namespace

// Restores the state of a newly constructed registry, whose flags also start as false.
void TerminalModelRegistry::Reset()
{
    m_switches.fill(false);
}

void TerminalModelRegistry::LoadSwitches()
{
    // Each flag is assigned, not merely set, so loading again also turns off a switch whose value
    // is no longer "Yes". The loop relies on kSwitches having the same order as the Switch enum.
    for (int i = 0; i < kSwitchCount; ++i)
        m_switches[i] = Profile::GetString("General", kSwitches[i].profileValue, "No") == "Yes";
}

// The index is not checked: which must be a real switch, and kSwitchCount already lies past the
// last row.
const char* TerminalModelRegistry::GetSwitchName(Switch which)
{
    return kSwitches[which].profileValue;
}

bool TerminalModelRegistry::IsHidden(std::uint32_t id) const
{
    // 0 also pads the short id lists, so without this test the search below would find it there
    // and call it hidden.
    if (id == 0)
        return false;
    // A single switch that is off and lists the id is enough. With "WQ-90/4" off, 155 and 162 are
    // hidden whatever the other switches say.
    for (int i = 0; i < kSwitchCount; ++i)
        if (!m_switches[i] && std::ranges::find(kSwitches[i].ids, id) != kSwitches[i].ids.end())
            return true;
    return false;
}

std::uint32_t TerminalModelRegistry::FindModelId(std::string_view name) const
{
    // A hidden match does not end the search. "kos-12" matches the alias row of id 3, which counts
    // only while the KOS12J switch is on; otherwise the loop runs out and the result is 0.
    for (const ModelTableRow& row : kModelTable)
        if (EqualsIgnoringCase(row.name, name) && !IsHidden(row.id))
            return row.id;
    return 0;
}

std::string TerminalModelRegistry::GetModelName(std::uint32_t id) const
{
    // Replacing the id before the search keeps the name of a hidden model from being returned.
    if (IsHidden(id))
        id = kDefaultModelId;
    const ModelTableRow* row = FirstRowOf(id);
    if (!row)
        row = FirstRowOf(kDefaultModelId);
    // The default id is itself looked up in the table; as that holds no row for 91, hidden id 30
    // gives an empty string.
    return row ? row->name : std::string();
}

std::span<const ModelTableRow> TerminalModelRegistry::GetModelTable()
{
    return kModelTable;
}

TerminalModelRegistry& GetTerminalModelRegistry()
{
    // Built on the first call, with every switch off. The language guards the construction against
    // concurrent first calls, but not later changes to the switches.
    static TerminalModelRegistry registry;
    return registry;
}

const char* GetTerminalClassName(std::uint32_t id)
{
    auto it = std::ranges::find(kFactory, id, &FactoryRow::id);
    return it != kFactory.end() ? it->className : nullptr;
}

// Goes from id to class name to creator and gives null if either step finds nothing. The caller
// owns the new object.
std::unique_ptr<Terminal> CreateTerminal(std::uint32_t id)
{
    const char* className = GetTerminalClassName(id);
    if (!className)
        return nullptr;
    TerminalCreator create = TerminalModelClasses().Find(className);
    return create ? create() : nullptr;
}

std::unique_ptr<Terminal> CreateTerminalByName(std::string_view name)
{
    // The 0 that FindModelId returns for an unknown or hidden name has no factory row, so it ends
    // as null. While its switch is off, TARVIK30_420 is refused here, although CreateTerminal(129)
    // does not check the switch.
    return CreateTerminal(GetTerminalModelRegistry().FindModelId(name));
}

NamedCreators<TerminalCreator>& TerminalModelClasses()
{
    // The initialiser runs once, so the classes are installed a single time, before the first
    // lookup.
    static NamedCreators<TerminalCreator> classes = [] {
        NamedCreators<TerminalCreator> table;
        // The table is passed in as an argument; calling TerminalModelClasses from the installer
        // would re-enter this static's initialisation, which is undefined.
        InstallTerminalModelClasses(table);
        return table;
    }();
    return classes;
}
