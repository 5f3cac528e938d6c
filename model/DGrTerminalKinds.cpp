/*
 * Describes three terminal-drawn objects as constant tables and gathers each set into one kKind
 * record, from which the shared value-kind base gets the object's fields, their order, its checks
 * and its printout. The methods here add only what the tables cannot say: they read single values
 * back by name or by table position, and one clears a group name on a model change. Table
 * positions, order lists and index constants depend on each other, so a field added or moved in
 * one must be followed up in the others.
 */
#include "model/DGrTerminalKinds.h"

#include "core/DMultiLangString.h"
#include "core/ObjectTypeIds.h"
#include "core/ProjectServices.h"

#include <algorithm>

namespace {

using T = GrFieldType;
constexpr GrAsk Own = GrAsk::Own;
constexpr GrAsk Gen = GrAsk::General;
constexpr GrTest Check = GrTest::Adapter;

constexpr std::uint8_t kBannerDynamics = kGrDigital | kGrAnalog | kGrSize | kGrMove;

const GrFieldSpec kBannerFields[] = {
    {"ListLineNo", T::Count, Gen, Check},
    {"Index", T::Count, Gen, Check},
    {"Positions", T::Positions, Gen, Check},
    {"ShowSymbol", T::Switch},
    {"ShowDayOfWeek", T::Switch},
    {"ShowDate", T::Switch},
    {"ShowTime", T::Switch},
    {"Ack", T::Switch},
    {"BgColor", T::BgColor, Own, Check},
    {"SecurityLevel", T::SecurityLevel, Gen, Check},
    {"Frame", T::Frame, Own, Check},
    {"GroupName", T::GroupName, Own},
    {"ShowActiveOnly", T::Switch, Own},
    {"ShowRepeatCount", T::Switch, Own},
    {"SortDescending", T::Switch, Own},
};
// Entries are positions in kBannerFields, so a new field needs an entry here as well. Table and
// order agree, which keeps "GroupName" at 11 in both, the value of kGroupName.
constexpr std::int8_t kBannerOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr int kGroupName = 11;
// Repeats by name the six fields marked Check in kBannerFields.
constexpr const char* kBannerChecks[] = {"ListLineNo", "Index", "Positions", "BgColor", "SecurityLevel", "Frame"};
constexpr const char* kBannerListed[] = {"ListLineNo", "Index", "Positions"};

enum : unsigned {
    kIdsGroupName = 29401, kIdsPositions = 28612, kIdsFontSize = 14504, kIdsAcknowledge = 14817,
    kIdsFrame = 30309, kIdsSecurityLevel = 30311, kIdsAlarmBanner = 30700, kIdsSysMonitor = 30701,
    kIdsLineNo = 30702, kIdsShowSymbol = 30703, kIdsShowDayOfWeek = 30704, kIdsShowDate = 30705,
    kIdsShowTime = 30706,
};

using P = GrPrint;
// Rows stand in printing order, not in field order: the group name comes first although its field
// is twelfth. The font row has no field name because the font is not in the field table.
constexpr GrPrintRow kBannerPrint[] = {
    {kIdsGroupName, "GroupName", P::Offered}, {kIdsLineNo, "ListLineNo"}, {kIdsPositions, "Positions"},
    {kIdsFontSize, nullptr, P::Font}, {kIdsShowSymbol, "ShowSymbol", P::YesNo},
    {kIdsShowDayOfWeek, "ShowDayOfWeek", P::YesNo}, {kIdsShowDate, "ShowDate", P::YesNo},
    {kIdsShowTime, "ShowTime", P::YesNo}, {kIdsAcknowledge, "Ack", P::YesNo}, {kIdsFrame, "Frame", P::Frame},
    {kIdsSecurityLevel, "SecurityLevel"}};

const GrFieldSpec kMonitorFields[] = {
    {"BgColor", T::BgColor, Gen, Check},
    {"TextColor", T::TextColor, Gen, Check},
};
constexpr std::int8_t kMonitorOrder[] = {0, 1};
constexpr const char* kMonitorChecks[] = {"BgColor", "TextColor"};

// The prompt's fields in member order; the enumerator puts "Rows" before "Columns".
const GrFieldSpec kPromptFields[] = {
    {"TextColor", T::TextColor, Own, Check},
    {"BgColor", T::BgColor, Own, Check},
    {"Columns", T::Count, Gen, Check},
    {"Rows", T::Count, Gen, Check},
    {"Frame", T::Frame, Gen, Check},
    {"EnableAccKeys", T::Switch},
    {"AccTextField", T::Text, Gen, Check, 0, {}, 0},
    {"AccTextField", T::Text, Gen, Check, 0, {}, 1},
    {"AccTextField", T::Text, Gen, Check, 0, {}, 2},
    {"AccTextField", T::Text, Gen, Check, 0, {}, 3},
};
// The third place holds 3 ("Rows") and the fourth holds 2 ("Columns"). The numbers refer to
// kPromptFields, so moving a field there means renumbering here.
constexpr std::int8_t kPromptOrder[] = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9};
// The four accelerator texts share one field name and differ only in their last number, so they
// are reached by position: 6 for the first key up to 9 for the fourth.
constexpr int kFirstAccText = 6;
constexpr const char* kPromptChecks[] = {"TextColor", "BgColor", "Columns", "Rows", "Frame"};
constexpr unsigned kIdsCmdPrompt = 15503;

// The runtime class records keep a pointer to this function, so a kind listed there must have a
// default constructor.
template <class Kind>
std::unique_ptr<DBase> Make()
{
    return std::make_unique<Kind>();
}

// Without project services the answer is false, and callers then work with the narrow text.
bool IsMultiLanguageActive()
{
    ProjectServices* services = GetProjectServices();
    return services && services->IsMultiLanguageActive();
}

} // namespace

// The first null stands where the other two kinds name "TextColor": the banner has no such field.
// The tables are defined above the records so that they are initialised before them.
const GrValueKind DGrAlarmBanner::kKind = {
    kTypeGrAlarmBanner, kIdsAlarmBanner, kBannerFields, kBannerOrder, -1, -1, kBannerChecks, GrRangeTest::None,
    kBannerDynamics, nullptr, "BgColor", nullptr, false, kBannerPrint, GrListing::Fields, 0, kBannerListed};
const GrValueKind DGrSysMonitor::kKind = {
    kTypeGrSysMonitor, kIdsSysMonitor, kMonitorFields, kMonitorOrder, -1, -1, kMonitorChecks, GrRangeTest::None,
    0, "TextColor", "BgColor"};

// Unlike the banner, the prompt has no kGrSize among its dynamics.
const GrValueKind DGrTCPIPCmdPrompt::kKind = {
    kTypeGrTCPIPCmdPrompt, kIdsCmdPrompt, kPromptFields, kPromptOrder, -1, -1, kPromptChecks, GrRangeTest::None,
    kGrDigital | kGrAnalog | kGrMove, "TextColor", "BgColor"};

const RuntimeClass DGrAlarmBanner::kRuntimeClass = {"DGrAlarmBanner", 0, &DGrDynText::kRuntimeClass,
                                                    &Make<DGrAlarmBanner>};
DGrSysMonitor::DGrSysMonitor()
{
    // The base parts and their fields exist by now, so the size can be worked out from their
    // values.
    RecalcSize();
}

const RuntimeClass DGrSysMonitor::kRuntimeClass = {"DGrSysMonitor", 0, &DGrDynFixSize::kRuntimeClass,
                                                   &Make<DGrSysMonitor>};

const RuntimeClass DGrTCPIPCmdPrompt::kRuntimeClass = {"DGrTCPIPCmdPrompt", 0, &DGrDynTextFixedFont::kRuntimeClass,
                                                       &Make<DGrTCPIPCmdPrompt>};

// The cast is unchecked and relies on the field at kGroupName being declared as T::GroupName. The
// reference is writable even from a const object, and PurgeUnsupported changes the name through
// it.
DFGroupName& DGrAlarmBanner::GetGroupName() const
{
    return static_cast<DFGroupName&>(*GetField(kGroupName));
}

std::uint32_t DGrAlarmBanner::GetCharCount() const
{
    // An object with 0 positions still counts as one character wide.
    return std::max(std::uint32_t(GetNumber("Positions")), 1u);
}

std::uint32_t DGrAlarmBanner::GetFrame() const
{
    return std::uint32_t(GetNumber("Frame"));
}

bool DGrAlarmBanner::PurgeUnsupported(bool apply)
{
    DFGroupName& name = GetGroupName();
    const bool wide = IsMultiLanguageActive();
    // The comparison is exact and case-sensitive, on the text form the project uses, so "All"
    // stays a normal group name.
    const bool all = wide ? name.GetWideText() == u"ALL" : name.GetText() == "ALL";
    if (all && apply) {
        name.SetTextNumber(0);
        if (wide)
            name.SetWideTextEx(u"", false);
        else
            name.SetTextEx("", false);
        SetModified(true);
    }
    // The base call has its own statement because inside the || below it would be skipped once the
    // name had been cleared. When applying, it already sees the empty name.
    const bool purged = DGrValueKind::PurgeUnsupported(apply);
    return (all && apply) || purged;
}

std::uint32_t DGrTCPIPCmdPrompt::GetCharCount() const
{
    return std::max(std::uint32_t(GetNumber("Columns")), 1u);
}

std::uint32_t DGrTCPIPCmdPrompt::GetRowCount() const
{
    // Zero rows are returned as they are, while the column count above is raised to at least 1.
    return std::uint32_t(GetNumber("Rows"));
}

std::uint32_t DGrTCPIPCmdPrompt::GetFrame() const
{
    return std::uint32_t(GetNumber("Frame"));
}

DDataField& DGrTCPIPCmdPrompt::GetAccText(int key) const
{
    // Keys out of range go to the nearest valid one: -1 gives field 6 and 7 gives field 9, so the
    // lookup stays within the four texts.
    return *GetField(kFirstAccText + std::clamp(key, 0, kAccKeyCount - 1));
}
