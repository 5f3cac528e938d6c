/*
 * Keeps one colour for each row of a fixed table that ties an object type and field key to a name
 * in a scheme file. A new scheme takes its colours from freshly made objects, so it shows what the
 * current model and project would give them. LoadFile then overlays the values of a file and
 * returns what it could not use, which DescribeProblems turns into messages; SaveFile writes the
 * same section back. The row index is the common handle: it selects the colour, the file key, the
 * display text and the group.
 */
#include "model/DColorScheme.h"

#include "platform/AtomicFile.h"
#include "core/BinaryData.h"
#include "core/DBase.h"
#include "core/DFColor.h"
#include "core/ModelQueries.h"
#include "core/ObjectTypeIds.h"
#include "core/ObjectTypeTable.h"
#include "core/StringTable.h"
#include "model/DGrObject.h"
#include "model/ProjectContents.h"
#include "model/TGrTrendRules.h"
#include "platform/Exceptions.h"
#include "platform/PrivateProfile.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

// Each table row carries exactly one of these bits, so a caller can pick rows with a mask. The
// graphic block's cursor and the alarm group colours share the last one.
constexpr std::uint32_t kFg = 1, kBlockBg = 2, kText = 4, kScale = 8, kButton = 16, kFill = 32, kNeedle = 64,
                        kGrid = 128, kObjectBg = 256, kCursorAndGroups = 4096;

// Row order matters: display texts are found by index and the trend's plots by fixed position. A
// row inserted before the plots shifts both, so kFirstPlotEntry and the string table must move
// with it. The columns are object type, field key, file key and group.
constexpr DColorScheme::Entry kEntries[DColorScheme::kEntryCount] = {
    {3, "BgColor", "GraphicBlockBgColor", kBlockBg},
    {3, "CursorColor", "GraphicBlockCursorColor", kCursorAndGroups},
    {5, "FgColor", "TextBlockFgColor", kFg},
    {5, "BgColor", "TextBlockBgColor", kBlockBg},
    {7, "ActiveBgColor", "AlarmGroupActiveBgColor", kCursorAndGroups},
    {7, "ActiveFgColor", "AlarmGroupActiveFgColor", kCursorAndGroups},
    {7, "AckBgColor", "AlarmGroupAckBgColor", kCursorAndGroups},
    {7, "AckFgColor", "AlarmGroupAckFgColor", kCursorAndGroups},
    {7, "InactiveBgColor", "AlarmGroupInactiveBgColor", kCursorAndGroups},
    {7, "InactiveFgColor", "AlarmGroupInactiveFgColor", kCursorAndGroups},
    {7, "NormalBgColor", "AlarmGroupNormalBgColor", kCursorAndGroups},
    {7, "NormalFgColor", "AlarmGroupNormalFgColor", kCursorAndGroups},
    {29, "BgColor", "GrAlarmBannerBgColor", kObjectBg},
    {30, "BgColor", "GrAnaBarBgColor", kObjectBg},
    {30, "ScaleColor", "GrAnaBarScaleColor", kScale},
    {30, "FillColor", "GrAnaBarFillColor", kFill},
    {32, "TextColor", "GrAnalogNumericTextColor", kText},
    {32, "BgColor", "GrAnalogNumericBgColor", kObjectBg},
    {33, "BgColor", "GrAnaSlideBgColor", kObjectBg},
    {33, "ScaleColor", "GrAnaSlideScaleColor", kScale},
    {33, "ButtonColor", "GrAnaSlideButtonColor", kButton},
    {34, "BgColor", "GrAnaSMeterBgColor", kObjectBg},
    {34, "ScaleColor", "GrAnaSMeterScaleColor", kScale},
    {34, "NeedleColor", "GrAnaSMeterNeedleColor", kNeedle},
    {35, "BgColor", "GrAnaVUBgColor", kObjectBg},
    {35, "ScaleColor", "GrAnaVUScaleColor", kScale},
    {35, "NeedleColor", "GrAnaVUNeedleColor", kNeedle},
    {36, "FgColor", "GrArcFgColor", kFg},
    {37, "TextColor", "GrAsciiTextColor", kText},
    {37, "BgColor", "GrAsciiBgColor", kObjectBg},
    {38, "BgColor", "GrClockAnalogBgColor", kObjectBg},
    {38, "ScaleColor", "GrClockAnalogScaleColor", kScale},
    {38, "HandColor", "GrClockAnalogHandColor", kNeedle},
    {39, "BgColor", "GrClockDigitalBgColor", kObjectBg},
    {39, "TextColor", "GrClockDigitalTextColor", kText},
    {40, "BgColor", "GrDiagramBgColor", kObjectBg},
    {40, "ScaleColor", "GrDiagramScaleColor", kScale},
    {40, "CurveColor", "GrDiagramCurveColor", kFill},
    {40, "GridColor", "GrDiagramGridColor", kGrid},
    {41, "OnColor", "GrDigFillOnColor", kFill},
    {41, "OffColor", "GrDigFillOffColor", kFill},
    {43, "BgColor", "GrDigTextBgColor", kObjectBg},
    {43, "TextColor", "GrDigTextTextColor", kText},
    {45, "FgColor", "GrEllipseFgColor", kFg},
    {46, "BgColor", "GrJumpBgColor", kObjectBg},
    {46, "TextColor", "GrJumpTextColor", kText},
    {49, "BgColor", "GrKeyBoxBgColor", kObjectBg},
    {50, "FgColor", "GrLineFgColor", kFg},
    {51, "BgColor", "GrMultipleChoiceBgColor", kObjectBg},
    {51, "TextColor", "GrMultipleChoiceTextColor", kText},
    {55, "FgColor", "GrRectangleFgColor", kFg},
    {57, "TextColor", "GrStaticTextTextColor", kText},
    {60, "BgColor", "GrTrendBgColor", kObjectBg},
    {60, "ScaleColor", "GrTrendScaleColor", kScale},
    {60, "PlotColor", "GrTrendPlotOneColor", kFill},
    {60, "PlotColor", "GrTrendPlotTwoColor", kFill},
    {60, "PlotColor", "GrTrendPlotThreeColor", kFill},
    {60, "PlotColor", "GrTrendPlotFourColor", kFill},
    {60, "PlotColor", "GrTrendPlotFiveColor", kFill},
    {60, "PlotColor", "GrTrendPlotSixColor", kFill},
    {60, "GridColor", "GrTrendGridColor", kGrid},
    {58, "BgColor", "GrTouchKeyBgColor", kObjectBg},
    {103, "BgColor", "GrLibTextBgColor", kObjectBg},
    {103, "TextColor", "GrLibTextTextColor", kText},
    {53, "TextColor", "GrAnaNuTabTextColor", kText},
    {53, "BgColor", "GrAnaNuTabBgColor", kObjectBg},
    {59, "TextColor", "GrSysMonitorTextColor", kText},
    {59, "BgColor", "GrSysMonitorBgColor", kObjectBg},
};

// The trend's six plot colours fill entries 54 to 59 in order.
constexpr std::size_t kFirstPlotEntry = 54;
constexpr std::size_t kPlotEntries = 6;

constexpr const char* kSection = "ColorScheme";
// The display texts of the entries follow one another in the string table.
constexpr unsigned kFirstDisplayNameId = 30400;
// The text shown for an index outside the table.
constexpr unsigned kUndefinedId = 662;
constexpr unsigned kBadValueId = 60700;
constexpr unsigned kUnreadableId = 60702;
constexpr unsigned kEmptyId = 60703;
constexpr unsigned kNoSectionId = 60704;
constexpr unsigned kNotAnEntryId = 60705;
constexpr unsigned kRepeatedKeyId = 60706;
// The largest value a colour field holds: the limit of a colour when no terminal palette is known.
constexpr std::uint32_t kMaxColorFieldValue = 65535;

// A value of decimal digits only (blanks around it are gone already); none when it is something
// else or too large for 32 bits.
std::optional<std::uint32_t> WholeNumber(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses a number with something after it, such as "12a". A sign is refused too,
    // since from_chars takes none for an unsigned value, and 4294967296 fails as out of range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The values of an object's colour fields of one key, level by level from the most derived.
std::vector<std::uint32_t> ColoursOf(DBase& object, std::string_view key)
{
    // The key is compared with case. One object can give several values: a trend has a "PlotColor"
    // for each of its plots, and they come out in field order.
    std::vector<std::uint32_t> colours;
    FieldRef ref;
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level)
        for (int i = 0; DBase::GetFieldRef(object, enumerator, i, ref); ++i)
            if (auto* colour = dynamic_cast<DFColor*>(ref.field);
                colour && colour->IsKindOf(kKindColor) && key == colour->GetKeyName())
                colours.push_back(colour->GetValue());
    return colours;
}

// A new object of a type as the scheme reads its default colours from.
std::unique_ptr<DBase> FreshObject(std::uint32_t type)
{
    std::unique_ptr<DBase> object = CreateObjectOfType(type);
    // The constructor skips a null result, which leaves that row's colour untouched.
    if (!object || !object->IsValidFlagSet())
        return nullptr;
    // With a project open, graphic objects start from the project's default colours, so a scheme
    // made then reflects them.
    if (auto* graphic = dynamic_cast<DGrObject*>(object.get()))
        if (ProjectContents* project = GetProjectContents()) {
            graphic->SetBgColor(project->GetDefaultObjectBgColor());
            graphic->SetFgColor(project->GetDefaultObjectFgColor());
        }
    return object;
}

} // namespace

DColorScheme::DColorScheme()
{
    for (std::size_t i = 0; i < kEntryCount; ++i)
        if (std::unique_ptr<DBase> object = FreshObject(kEntries[i].type)) {
            const std::vector<std::uint32_t> colours = ColoursOf(*object, kEntries[i].fieldKey);
            // The last match wins, which is the one found at the most basic class level. For the
            // six plot rows this yields the same last plot each time, so the trend step below must
            // come after this loop to give each its own.
            if (!colours.empty())
                m_colors[i] = colours.back();
        }
    if (std::unique_ptr<DBase> trend = FreshObject(kTypeGrTrend)) {
        const std::vector<std::uint32_t> plots = ColoursOf(*trend, "PlotColor");
        // The second plot colour goes to row 55. A trend with fewer plot fields leaves the
        // remaining rows as the loop above set them.
        for (std::size_t i = 0; i < kPlotEntries && i < plots.size(); ++i)
            m_colors[kFirstPlotEntry + i] = plots[i];
    }
    // FindEntry answers kNoEntry on a miss, so this slot lets GetColor take that answer directly
    // and give 0.
    m_colors[kNoEntry] = 0;
    // Without a model or display the count keeps its initial value.
    if (const Terminal* terminal = GetCurrentTerminal())
        if (const TDisplay* display = terminal->GetDisplay())
            m_numberOfColors = std::uint32_t(display->GetColorCount());
}

const DColorScheme::Entry* DColorScheme::GetEntry(std::size_t index)
{
    return index < kEntryCount ? &kEntries[index] : nullptr;
}

std::string_view DColorScheme::GetEntryName(std::size_t index)
{
    const Entry* entry = GetEntry(index);
    return entry ? entry->name : "";
}

std::string DColorScheme::GetEntryDisplayName(std::size_t index)
{
    // Index 3 loads string 30403.
    return LoadResString(index < kEntryCount ? kFirstDisplayNameId + unsigned(index) : kUndefinedId);
}

bool DColorScheme::IsEntryAvailable(ModelQueries& terminal, std::size_t index)
{
    const Entry* entry = GetEntry(index);
    if (!entry || !terminal.HasObjectKind(entry->type))
        return false;
    // Only plots two to six depend on the curve count. The first plot, row 54, passes here along
    // with the rows outside the plot range, as soon as the model has the object type.
    if (index <= kFirstPlotEntry || index >= kFirstPlotEntry + kPlotEntries)
        return true;
    const TGrTrendRules* trend = TGrTrendRules::Of(terminal);
    const unsigned curves = trend ? trend->GetCurveCount() : 0;
    // Plot two needs two curves and plots three to six need six, so a model with four curves
    // offers only the first two. Without trend rules the count is 0 and only plot one remains.
    return curves >= (index == kFirstPlotEntry + 1 ? 2u : 6u);
}

// Returns an empty list when everything was usable. An unreadable or empty file, or one without
// the section, gives a single problem and leaves the scheme unchanged. Past those checks values
// are taken one by one, so a bad one does not stop the others.
std::vector<DColorScheme::Problem> DColorScheme::LoadFile(const std::filesystem::path& file, int maxColorIndex)
{
    using Kind = Problem::Kind;
    std::error_code error;
    // The size is tested before reading so that a huge file is never loaded. If the size cannot be
    // found out, the read below still gets its try.
    if (const std::uintmax_t size = std::filesystem::file_size(file, error); !error && size > kMaxFileSize)
        return {{Kind::Unreadable, 0, "larger than any color scheme can be: " + std::to_string(size) + " bytes"}};
    std::string text;
    try {
        RefuseBinaryFileHead(file.string(), "colour scheme");
        text = ReadWholeFile(file.string());
    } catch (const FileError& failure) {
        return {{Kind::Unreadable, 0, failure.Reason()}};
    }
    // This is only a view into text, which must stay alive and unchanged while content is used.
    const std::string_view content = WithoutUtf8ByteOrderMark(text);
    if (content.empty())
        return {{Kind::Empty, 0, {}}};
    const PrivateProfileSection section = ParsePrivateProfileSection(content, kSection);
    if (!section.found)
        return {{Kind::NoSection, 0, {}}};

    // A negative maxColorIndex means that no palette is known, while 0 is a real limit that admits
    // colour 0 alone.
    const std::uint32_t colourLimit = maxColorIndex >= 0 ? std::uint32_t(maxColorIndex) : kMaxColorFieldValue;
    std::optional<DColorScheme> builtIn;  // made for the first bad value only: it makes an object of each kind
    std::vector<Problem> problems;
    // The value of key, from its first entry (as the system's profile reader takes it), or current
    // when the file lacks it.
    const auto read = [&](std::string_view key, std::uint32_t lowest, std::uint32_t limit, std::uint32_t current,
                          auto builtInValue) {
        // Keys match without regard to case. A later entry with the same key has no effect on the
        // value and is reported further down.
        const auto entry = std::find_if(section.entries.begin(), section.entries.end(),
                                        [key](const PrivateProfileEntry& row) { return AnsiEqualsNoCase(row.key, key); });
        if (entry == section.entries.end())
            return current;
        // A missing key keeps the current value, but a bad one falls back to the built-in value.
        // With a limit of 15, "15" is taken, while "16", "-1" and "3x" are all bad.
        if (const std::optional<std::uint32_t> value = WholeNumber(entry->value);
            value && *value >= lowest && *value <= limit)
            return *value;
        if (!builtIn)
            builtIn.emplace();
        const std::uint32_t used = builtInValue(*builtIn);
        problems.push_back({Kind::BadValue, entry->line, entry->text, limit, used, lowest});
        return used;
    };
    // A scheme shows at least one colour.
    m_numberOfColors = read(GetNumberOfColorsKey(), 1, kMaxNumberOfColors, m_numberOfColors,
                            [](const DColorScheme& scheme) { return scheme.GetNumberOfColors(); });
    // Unlike the number of colours, a colour may be 0.
    for (std::size_t i = 0; i < kEntryCount; ++i)
        SetColor(i, read(GetEntryName(i), 0, colourLimit, GetColor(i),
                         [i](const DColorScheme& scheme) { return scheme.GetColor(i); }));

    // Must accept the same names, with the same disregard of case, as the reads above; otherwise a
    // key whose value was used would also be reported as unknown.
    const auto isKey = [](std::string_view key) {
        if (AnsiEqualsNoCase(key, GetNumberOfColorsKey()))
            return true;
        for (std::size_t i = 0; i < kEntryCount; ++i)
            if (AnsiEqualsNoCase(key, GetEntryName(i)))
                return true;
        return false;
    };
    for (const PrivateProfileEntry& line : section.otherLines)
        problems.push_back({Kind::NotAnEntry, line.line, line.text});
    std::set<std::string> keysSeen;
    // An unknown key is reported as such at each occurrence, never as repeated. For a known key
    // the first occurrence passes and each later one is reported; lower case makes "BGCOLOR" and
    // "BgColor" count as the same key.
    for (const PrivateProfileEntry& entry : section.entries)
        if (!isKey(entry.key))
            problems.push_back({Kind::NotAnEntry, entry.line, entry.text});
        else if (!keysSeen.insert(AnsiToLower(entry.key)).second)
            problems.push_back({Kind::RepeatedKey, entry.line, entry.text});
    // Bad values were collected in table order and the rest by kind; sorting puts them in file
    // order, and the stable sort keeps the order found for equal lines.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return problems;
}

std::vector<std::string> DColorScheme::DescribeProblems(const std::filesystem::path& file,
                                                        const std::vector<Problem>& problems)
{
    std::vector<std::string> lines;
    for (const Problem& problem : problems) {
        // Each kind that LoadFile reports has its row here. A new kind needs one too, because the
        // row found is used at once.
        static constexpr std::pair<Problem::Kind, unsigned> kTexts[] = {
            {Problem::Kind::BadValue, kBadValueId}, {Problem::Kind::NotAnEntry, kNotAnEntryId},
            {Problem::Kind::Unreadable, kUnreadableId}, {Problem::Kind::Empty, kEmptyId},
            {Problem::Kind::NoSection, kNoSectionId}, {Problem::Kind::RepeatedKey, kRepeatedKeyId}};
        const auto* row = std::find_if(std::begin(kTexts), std::end(kTexts),
                                       [&problem](const auto& text) { return text.first == problem.kind; });
        const std::string format = LoadResString(row->second);
        // The order here fixes the placeholders: %1 file, %2 line, %3 text, %4 limit, %5 value
        // used, %6 lowest value. The message texts depend on it.
        const std::string arguments[] = {file.string(),        std::to_string(problem.line),
                                         problem.text,         std::to_string(problem.limit),
                                         std::to_string(problem.used), std::to_string(problem.lowest)};
        // "%1" to "%6" in one pass: a value put in is never read as a placeholder.
        std::string text;
        for (std::size_t at = 0; at < format.size(); ++at) {
            // "%2" gives index 1, the line number. A character below '1' wraps to a huge value and
            // '7' gives 6, so both fail the range test and the percent sign is copied as it
            // stands, as is one at the very end.
            const std::size_t argument = at + 1 < format.size() ? std::size_t(format[at + 1] - '1') : SIZE_MAX;
            if (format[at] == '%' && argument < std::size(arguments)) {
                text += arguments[argument];
                // Steps over the digit, which belongs to the placeholder.
                ++at;
            } else {
                text += format[at];
            }
        }
        lines.push_back(std::move(text));
    }
    return lines;
}

// Writes the number of colours and every row, including rows the current model does not offer.
// Values go out unchecked, so a colour of 200 saved here counts as bad when loaded with a limit of
// 15.
void DColorScheme::SaveFile(const std::filesystem::path& file) const
{
    std::string text = std::string("[") + kSection + "]\r\n";
    text += std::string(GetNumberOfColorsKey()) + '=' + std::to_string(m_numberOfColors) + "\r\n";
    for (std::size_t i = 0; i < kEntryCount; ++i)
        text += std::string(GetEntryName(i)) + '=' + std::to_string(m_colors[i]) + "\r\n";
    WriteFileAtomically(file.string(), text);
}

std::uint32_t DColorScheme::GetEntryGroup(std::size_t index)
{
    const Entry* entry = GetEntry(index);
    // An index outside the table gives 0, which matches no group mask.
    return entry ? entry->group : 0;
}

// Returns the first match, comparing the key with case. A trend's "PlotColor" therefore always
// gives row 54; the other five plots are reached by adding their offset to it.
std::size_t DColorScheme::FindEntry(std::uint32_t type, std::string_view fieldKey)
{
    for (std::size_t i = 0; i < kEntryCount; ++i)
        if (kEntries[i].type == type && fieldKey == kEntries[i].fieldKey)
            return i;
    return kNoEntry;
}

std::uint32_t DColorScheme::GetColor(std::size_t index) const
{
    // The bound is the array's size and not kEntryCount, so that the extra slot for kNoEntry can
    // be read as well.
    return index < m_colors.size() ? m_colors[index] : 0;
}

// Returns 1 when the colour was stored and 0 for an index outside the table. The colour itself is
// not checked against any palette; LoadFile applies its limit to file values before calling this.
int DColorScheme::SetColor(std::size_t index, std::uint32_t colour)
{
    if (index >= kEntryCount)
        return 0;
    m_colors[index] = colour;
    return 1;
}
