/*
 * Turns an alarm banner into its transfer record and back, checks and defaults its fields, counts
 * its terminal memory and picks the kit that draws it. One table, kRecord, holds the fields in
 * transfer order; RecordOf filters it by the adapter's variant and the terminal's scalable fonts,
 * and WriteObject and ReadObject both walk the result, which keeps the two directions in step. The
 * alarm group travels as a number: writing looks the name up among the project's groups, reading
 * just stores the number on the banner. J-series reading starts from SetDefaults, so those
 * defaults double as the values of empty fields.
 */
#include "adapters/graphics/TOGrAlarmBanner.h"

#include "adapters/graphics/BasePainting.h"
#include "adapters/graphics/J300Painting.h"
#include "adapters/graphics/J700Painting.h"
#include "core/FieldChecks.h"

#include "adapters/graphics/GrRecord.h"
#include "core/DFuncContainer.h"
#include "core/DMultiLangString.h"
#include "core/FontSize.h"
#include "core/ObjectTypeIds.h"
#include "core/ProjectServices.h"
#include "core/Validation.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DGrTerminalKinds.h"
#include "model/DSetupAlarm.h"
#include "model/ProjectAccessors.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using R = AlarmBannerVariant::Record;

// The flags after the position limit stand for ShowActiveOnly, ShowRepeatCount and SortDescending,
// in that order. TOGrAlarmBanner keeps a reference to its variant, so these constants must outlive
// the adapters.
constexpr AlarmBannerVariant kBase{R::ZAV90, 40};
constexpr AlarmBannerVariant kJ700{R::J700, 62};
constexpr AlarmBannerVariant kJ300{R::J300, 48};
// Same record as kJ700 with a higher limit: ValidateField accepts up to 101 positions here and up
// to 62 there.
constexpr AlarmBannerVariant kJ900{R::J700, 101};
constexpr AlarmBannerVariant kJ700_600{R::J700, 62, true, true};
constexpr AlarmBannerVariant kJ900_600{R::J700, 101, true, true};
constexpr AlarmBannerVariant kJ300_600{R::J300, 48, true, true};
constexpr AlarmBannerVariant kJ700_620{R::J700, 62, true, true, true};
constexpr AlarmBannerVariant kJ900_620{R::J700, 101, true, true, true};
constexpr AlarmBannerVariant kJ300_620{R::J300, 48, true, true, true};

const AdapterCreatorRow kAlarmBannerAdapters[] = {
    {"TOGrAlarmBanner", &CreateVariantAdapter<TOGrAlarmBanner, kBase>},
    {"TOGrAlarmBanner_J700", &CreateVariantAdapter<TOGrAlarmBanner, kJ700>},
    {"TOGrAlarmBanner_J300", &CreateVariantAdapter<TOGrAlarmBanner, kJ300>},
    {"TOGrAlarmBanner_J900", &CreateVariantAdapter<TOGrAlarmBanner, kJ900>},
    {"TOGrAlarmBanner_J700_600", &CreateVariantAdapter<TOGrAlarmBanner, kJ700_600>},
    {"TOGrAlarmBanner_J900_600", &CreateVariantAdapter<TOGrAlarmBanner, kJ900_600>},
    {"TOGrAlarmBanner_J300_600", &CreateVariantAdapter<TOGrAlarmBanner, kJ300_600>},
    {"TOGrAlarmBanner_J700_620", &CreateVariantAdapter<TOGrAlarmBanner, kJ700_620>},
    {"TOGrAlarmBanner_J900_620", &CreateVariantAdapter<TOGrAlarmBanner, kJ900_620>},
    {"TOGrAlarmBanner_J300_620", &CreateVariantAdapter<TOGrAlarmBanner, kJ300_620>},
};

// What one field of the record carries.
enum class Src : std::uint8_t {
    X, Y, Positions, ListLineNo, Index, ShowSymbol, ShowDayOfWeek, ShowDate, ShowTime, Ack, Font, Frame, BgColor,
    Group, SecurityLevel, ActiveOnly, Right, Bottom, Effects, ObjectId, RepeatCount, SortDescending,
};
// When a field is in the record.
enum class In : std::uint8_t { Always, JSeries, J700, J300, J300ActiveOnly, Scalable, J700ActiveOnly, RepeatCount, Sort };

// One possible field of the record. A source that falls to the default case of WriteObject and
// ReadObject is reached by its key, so such a row must have one; the others are handled by a case
// of their own and may leave it null.
struct Row
{
    Src source;
    // Chooses PutShort or PutUShort when writing; reading parses both kinds alike.
    bool isSigned;
    In in;
    const char* key = nullptr;
};

// The order here is the order on the wire, for both directions. ActiveOnly has two rows because
// the J300 record carries it before the corners and the J700 record after the object number; their
// conditions exclude each other, so a record holds it once at most.
constexpr Row kRecord[] = {
    {Src::X, true, In::Always},
    {Src::Y, true, In::Always},
    {Src::Positions, false, In::Always, "Positions"},
    {Src::ListLineNo, false, In::Always, "ListLineNo"},
    {Src::Index, true, In::Always},
    {Src::ShowSymbol, true, In::Always, "ShowSymbol"},
    {Src::ShowDayOfWeek, true, In::Always, "ShowDayOfWeek"},
    {Src::ShowDate, true, In::Always, "ShowDate"},
    {Src::ShowTime, true, In::Always, "ShowTime"},
    {Src::Ack, true, In::Always, "Ack"},
    {Src::Font, true, In::Always},
    {Src::Frame, true, In::JSeries, "Frame"},
    {Src::BgColor, false, In::J700, "BgColor"},
    {Src::Group, true, In::JSeries},
    {Src::SecurityLevel, false, In::JSeries, "SecurityLevel"},
    {Src::ActiveOnly, true, In::J300ActiveOnly, "ShowActiveOnly"},
    {Src::Right, true, In::Scalable},
    {Src::Bottom, true, In::Scalable},
    {Src::Effects, false, In::Scalable},
    {Src::ObjectId, false, In::JSeries},
    {Src::ActiveOnly, true, In::J700ActiveOnly, "ShowActiveOnly"},
    {Src::RepeatCount, true, In::RepeatCount, "ShowRepeatCount"},
    {Src::SortDescending, true, In::Sort, "SortDescending"},
};

// Keeps the rows that apply, in table order. kBase gives the eleven Always rows; kJ700 without
// scalable fonts adds Frame, BgColor, Group, SecurityLevel and ObjectId and so gives sixteen,
// kJ300 the same without BgColor, fifteen.
std::vector<Row> RecordOf(const AlarmBannerVariant& variant, const Terminal& terminal)
{
    const bool j = variant.record != R::ZAV90;
    const bool j700 = variant.record == R::J700;
    std::vector<Row> rows;
    for (const Row& row : kRecord) {
        bool in = false;
        switch (row.in) {
        case In::Always: in = true; break;
        case In::JSeries: in = j; break;
        case In::J700: in = j700; break;
        case In::J300: in = variant.record == R::J300; break;
        case In::J300ActiveOnly: in = variant.record == R::J300 && variant.showActiveOnly; break;
        case In::Scalable: in = j && terminal.HasScalableFonts(); break;
        case In::J700ActiveOnly: in = j700 && variant.showActiveOnly; break;
        case In::RepeatCount: in = j && variant.showRepeatCount; break;
        case In::Sort: in = j && variant.sortDescending; break;
        }
        if (in)
            rows.push_back(row);
    }
    return rows;
}

bool IsMultiLanguageActive()
{
    ProjectServices* services = GetProjectServices();
    return services && services->IsMultiLanguageActive();
}

// Empty text gives no value; other text always gives one, read up to the first character that is
// not a digit: "-12" gives -12, "7x" gives 7 and "x" gives 0.
std::optional<std::int64_t> ParseNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const bool negative = text[0] == '-';
    std::int64_t value = 0;
    for (std::size_t c = negative ? 1 : 0; c < text.size() && text[c] >= '0' && text[c] <= '9'; ++c)
        value = value * 10 + (text[c] - '0');
    return negative ? -value : value;
}

int FontCodeOf(const Terminal& terminal, const DGrAlarmBanner& banner)
{
    const DFFont& font = banner.GetFontField();
    return terminal.GetFontIndex(FontSize(int(font.GetWidth()), int(font.GetHeight()), font.GetSizeText()));
}

// A code the terminal has no name for leaves the font as it was. The parameter is the banner's
// text base because SetDefaults calls this while the banner is still being made.
void SetFontFromCode(const Terminal& terminal, DGrDynText& banner, int code)
{
    const std::string name = terminal.GetFontName(code);
    if (!name.empty())
        banner.GetFontField().SetSize(name);
}

} // namespace

// The J-series shift the index into the bits above the lowest four, so 3 goes as 48; the oldest
// family sends 3 as 96 and anything outside 1 to 3 as 0.
int TOGrAlarmBanner::IndexToCode(std::int64_t index) const
{
    if (IsJSeries())
        return int(index << 4);
    return index >= 1 && index <= 3 ? int(index) * 32 : 0;
}

// Reverses IndexToCode. The J-series drop the lowest four bits, so 48 to 63 all give 3; the oldest
// family accepts the exact codes alone, so 64 gives 2 and 65 gives 0.
int TOGrAlarmBanner::IndexFromCode(std::int64_t code) const
{
    if (IsJSeries())
        return int(code >> 4);
    return code == 32 || code == 64 || code == 96 ? int(code / 32) : 0;
}

int TOGrAlarmBanner::GetGroupNumber(const DGrAlarmBanner& banner) const
{
    // Compared as shown: while 16-bit texts are active the 8-bit text is only a reference. Only the
    // exact "ALL" means every group; "All" names a group like any other name.
    const std::u16string name = DAlarmGroupContainer::GroupNameText(banner.GetGroupName());
    // The J300 record spells "every group" as "ALL", the other records as an empty name. A name
    // that matches no group also ends up as 0 below; the first group of the project is 1.
    if (m_variant.record == R::J300 ? name == u"ALL" : name.empty())
        return 0;
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    DAlarmGroup* group = groups ? groups->FindGroupNamed(banner.GetGroupName()) : nullptr;
    return group ? groups->IndexOf(group) + 1 : 0;
}

bool TOGrAlarmBanner::UsesBgColor() const
{
    // Stricter than the record: RecordOf includes BgColor for the J700 record even when the
    // terminal has no colours, while offering, checking as part of the object and counting its
    // size depend on this.
    return m_variant.record == R::J700 && GetTerminal().HasColors();
}

bool TOGrAlarmBanner::IsFieldOffered(std::uint32_t, const DDataField& field) const
{
    const std::string_view key = field.GetKeyView();
    if (key == "BgColor")
        return UsesBgColor();
    if (key == "Frame" || key == "GroupName")
        return IsJSeries();
    if (key == "ShowActiveOnly")
        return m_variant.showActiveOnly;
    if (key == "ShowRepeatCount")
        return m_variant.showRepeatCount;
    if (key == "SortDescending")
        return m_variant.sortDescending;
    return false;
}

// An empty name is valid. Otherwise the group must exist, compared in the 16-bit texts while
// several languages are active and in the 8-bit texts if not, and only then are the characters
// looked at.
int TOGrAlarmBanner::CheckGroupName(const DDataField& field) const
{
    const auto* name = dynamic_cast<const DMultiLangString*>(&field);
    if (!name)
        return kValid;
    const bool wide = IsMultiLanguageActive();
    const std::string text = name->GetText();
    const std::u16string wideText = name->GetWideText();
    if (wide ? wideText.empty() : text.empty())
        return kValid;
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    bool found = false;
    for (std::size_t index = 0; DAlarmGroup* group = groups ? groups->FindGroup(index) : nullptr; ++index)
        if (wide ? group->m_groupName.GetWideText() == wideText : group->m_groupName.GetText() == text) {
            found = true;
            break;
        }
    if (!found)
        return kErrUndefinedAlarmGroup;
    // Rejects codes 0 to 32, the space included. The cast makes bytes from 128 up negative whether
    // plain char is signed or not, so they pass.
    for (const char c : text)
        if (static_cast<signed char>(c) >= 0 && c < 33)
            return kErrInvalidCharacter;
    return kValid;
}

// kValidNoMessage marks a field that this family does not have; ValidateObject lets it through
// like kValid.
int TOGrAlarmBanner::ValidateField(std::uint32_t kind, const DDataField& candidate) const
{
    const std::string_view key = candidate.GetKeyView();
    const std::int64_t value = FieldValue(candidate);
    const Terminal& terminal = GetTerminal();
    if (key == "Positions")
        return CheckNumberRange(value, {1, std::int64_t(m_variant.mostPositions)}, kErrTooSmall, kErrTooLarge);
    if (key == "Index")
        return CheckNumberRange(value, {0, IsJSeries() ? 8 : 3}, kErrOutOfRange);
    if (key == "ListLineNo") {
        const DSetupAlarm* setup = GetSetupAlarm();
        const std::int64_t length = setup ? std::int64_t(setup->m_listLength.GetValue()) : 0;
        // The J-series need just a list that has lines, whatever the number; the oldest family
        // wants a line from 1 to the list's length. Without an alarm setup the length is 0 and
        // both fail.
        if (IsJSeries())
            return length > 0 ? kValid : kErrUndefinedAlarmListLine;
        return value >= 1 && value <= length ? kValid : kErrUndefinedAlarmListLine;
    }
    if (key == "BgColor")
        return IsJSeries() ? terminal.ValidateColor(int(value)) : kValidNoMessage;
    if (key == "Frame")
        return IsJSeries() ? terminal.ValidateFrameType(int(value)) : kValidNoMessage;
    if (key == "GroupName")
        return IsJSeries() ? CheckGroupName(candidate) : kValidNoMessage;
    if (key == "SecurityLevel")
        return terminal.ValidateSecurityLevel(int(value));
    if (key == "Font") {
        const auto& font = static_cast<const DFFont&>(candidate);
        return terminal.ValidateFontSize(FontSize(int(font.GetWidth()), int(font.GetHeight()), font.GetSizeText()));
    }
    return TGrValueRules::ValidateField(kind, candidate);
}

// Stops at the first field that fails, so the order of the steps decides which one is reported.
// badField is set on failure alone.
int TOGrAlarmBanner::ValidateObject(GrValueFields& object, DDataField*& badField) const
{
    const Terminal& terminal = GetTerminal();
    auto& banner = static_cast<DGrAlarmBanner&>(object.GetObject());
    struct Step
    {
        const char* key;
        bool applies;
    };
    const Step steps[] = {
        {"ListLineNo", true},
        {"Positions", true},
        {"Font", true},
        {"BgColor", UsesBgColor()},
        {"SecurityLevel", terminal.GetTFSecurityLevel() != nullptr},
        {"Frame", IsJSeries()},
        {"GroupName", IsJSeries()},
    };
    for (const Step& step : steps) {
        if (!step.applies)
            continue;
        DDataField* field = std::string_view(step.key) == "Font" ? &banner.GetFontField() : object.FindField(step.key);
        if (!field)
            continue;
        const int code = ValidateField(object.GetKind().type, *field);
        if (code != kValid && code != kValidNoMessage) {
            badField = field;
            return code;
        }
    }
    return kValid;
}

// Positions is set to 30 here for all families and again at the end for the J-series, where the
// display's width decides.
void TOGrAlarmBanner::SetDefaults(GrValueFields& object) const
{
    object.SetNumber("ListLineNo", 1);
    object.SetNumber("Positions", 30);
    for (const char* key : {"ShowSymbol", "ShowDayOfWeek", "ShowDate", "ShowTime"})
        object.SetNumber(key, 0);
    object.SetNumber("Ack", 1);
    if (!IsJSeries())
        return;
    const Terminal& terminal = GetTerminal();
    // Defaults are set while the banner is being made, so it is reached through its text base only.
    auto& banner = static_cast<DGrDynText&>(object.GetObject());
    object.SetNumber("Frame", m_variant.record == R::J300 ? 0 : 1);
    object.SetNumber("BgColor", 15);
    if (auto* name = dynamic_cast<DFGroupName*>(GrFieldOfKey(banner, "GroupName"))) {
        name->SetTextNumber(0);
        if (IsMultiLanguageActive())
            name->SetWideTextEx(u"", false);
        else
            name->SetTextEx("", false);
    }
    object.SetNumber("SecurityLevel", 0);
    SetFontFromCode(terminal, banner, 1);
    banner.SetX(0);
    banner.SetY(0);
    const TDisplay* display = terminal.GetDisplay();
    // A display 640 pixels wide gives 70, one of 600 gives 30, and so does a terminal without a
    // display.
    object.SetNumber("Positions", display && display->GetPixelWidth() >= 601 ? 70 : 30);
}

int TOGrAlarmBanner::WriteObject(TransferMessage& message, DBase& object)
{
    auto& banner = static_cast<DGrAlarmBanner&>(object);
    const Terminal& terminal = GetTerminal();
    for (const Row& row : RecordOf(m_variant, terminal)) {
        std::int64_t value = 0;
        switch (row.source) {
        case Src::X: value = banner.GetX(); break;
        case Src::Y: value = banner.GetY(); break;
        case Src::Index: value = IndexToCode(std::int64_t(banner.GetNumber("Index"))); break;
        case Src::Font: value = FontCodeOf(terminal, banner); break;
        case Src::Group: value = GetGroupNumber(banner); break;
        // The corners are inclusive: X 10 and width 100 give 109.
        case Src::Right: value = banner.GetX() + banner.GetWidth() - 1; break;
        case Src::Bottom: value = banner.GetY() + banner.GetHeight() - 1; break;
        case Src::Effects: value = banner.GetFontField().PackStyle(); break;
        case Src::ObjectId: value = banner.GetObjectId().GetValue(); break;
        default: value = std::int64_t(banner.GetNumber(row.key)); break;
        }
        const int written = row.isSigned ? message.PutShort(std::int32_t(value)) : message.PutUShort(std::uint32_t(value));
        if (!written)
            return 0;
    }
    return 1;
}

// Walks the same rows as WriteObject. A missing field is treated like an empty one, and the result
// is 1 even for a short record.
int TOGrAlarmBanner::ReadObject(TransferMessage& message, DBase& object)
{
    auto& banner = static_cast<DGrAlarmBanner&>(object);
    const Terminal& terminal = GetTerminal();
    const bool keepsEmpty = IsJSeries();
    if (keepsEmpty) {
        SetDefaults(banner);
        banner.SetUploadedGroupNumber(0);
    }
    // Held back until the loop ends, because the rectangle needs both corners together with the
    // position and font read before them.
    std::optional<std::int64_t> right;
    std::optional<std::int64_t> bottom;
    for (const Row& row : RecordOf(m_variant, terminal)) {
        std::string text;
        const bool ok = message.GetField(text) && !message.WasFieldEmpty();
        std::optional<std::int64_t> got = ok ? ParseNumber(text) : std::nullopt;
        // An empty index means 0 even in the J-series, where other empty fields keep their
        // default.
        if (!got && row.source == Src::Index)
            got = 0;
        if (!got && keepsEmpty)
            continue;
        const std::int64_t value = got.value_or(0);
        switch (row.source) {
        case Src::X: banner.SetX(std::int32_t(value)); break;
        case Src::Y: banner.SetY(std::int32_t(value)); break;
        case Src::Index: banner.SetNumber("Index", IndexFromCode(value)); break;
        case Src::Font: SetFontFromCode(terminal, banner, int(value)); break;
        case Src::Group: banner.SetUploadedGroupNumber(std::uint32_t(value)); break;
        case Src::Right: right = value; break;
        case Src::Bottom: bottom = value; break;
        case Src::Effects: banner.GetFontField().UnpackStyle(std::uint8_t(value)); break;
        case Src::ObjectId: banner.GetObjectId().SetValue(std::uint32_t(value)); break;
        default: banner.SetNumber(row.key, double(value)); break;
        }
    }
    // Without a resizable font the corners are ignored and the banner keeps its own extent. They
    // are also ignored when either is 0 or missing.
    if (right.value_or(0) != 0 && bottom.value_or(0) != 0 && banner.GetFontField().IsResizable()) {
        const std::int32_t x = banner.GetX();
        const std::int32_t y = banner.GetY();
        banner.SetRect(GrRect(x, y, std::int32_t(*right), std::int32_t(*bottom)));
    }
    return 1;
}

// The reference is a plainly constructed banner, not one with SetDefaults applied. With a position
// size of 2, a moved X and a changed Frame count 1 + 3 + 2 = 6, to which the two record overheads
// and a final 1 are added.
std::uint32_t TOGrAlarmBanner::GetMemorySize(const DBase& object)
{
    if (!IsJSeries())
        return 13;
    const Terminal& terminal = GetTerminal();
    const auto& banner = static_cast<const DGrAlarmBanner&>(object);
    const DGrAlarmBanner fresh;
    const std::uint32_t coordinate = std::uint32_t(terminal.GetPositionSize()) + 1;
    const bool scalable = terminal.HasScalableFonts();
    struct Cost
    {
        const char* key;
        std::uint32_t bytes;
        bool applies;
    };
    const Cost costs[] = {
        {"Positions", 2, true},
        {"ListLineNo", 3, true},
        {"Index", 2, true},
        {"Frame", 2, true},
        {"ShowSymbol", 2, true},
        {"ShowDayOfWeek", 2, true},
        {"ShowDate", 2, true},
        {"ShowTime", 2, true},
        {"Ack", 2, true},
        {"GroupName", 2, true},
        {"BgColor", std::uint32_t(terminal.GetColorSize()) + 1, UsesBgColor()},
        {"SecurityLevel", 3, terminal.GetTFSecurityLevel() != nullptr},
        {"ShowActiveOnly", 2, m_variant.showActiveOnly},
        {"ShowRepeatCount", 2, m_variant.showRepeatCount},
        {"SortDescending", 2, m_variant.sortDescending},
    };
    std::uint32_t n = 1;
    for (const Cost& cost : costs) {
        const DDataField* field = banner.FindField(cost.key);
        const DDataField* other = fresh.FindField(cost.key);
        if (cost.applies && field && other && field->GetText() != other->GetText())
            n += cost.bytes;
    }
    const auto add = [&](bool differs, std::uint32_t bytes) { n += differs ? bytes : 0; };
    add(banner.GetX() != fresh.GetX(), coordinate);
    add(banner.GetY() != fresh.GetY(), coordinate);
    add(banner.GetFontField().GetText() != fresh.GetFontField().GetText(), 2);
    if (scalable) {
        add(banner.GetWidth() != fresh.GetWidth(), coordinate);
        add(banner.GetHeight() != fresh.GetHeight(), coordinate);
        add(banner.GetFontField().PackStyle() != fresh.GetFontField().PackStyle(), 2);
    }
    const DFuncContainer* functions = banner.GetFuncContainer();
    // A flat 3 for having dynamics at all; the number of functions does not matter here.
    add(terminal.HasAdapterKind(AdapterKind::DigitalProperty) && functions && functions->GetCount(), 3);
    return std::uint32_t(terminal.GetRecordOverheadA()) + n + std::uint32_t(terminal.GetRecordOverheadB()) + 1;
}

void TOGrAlarmBanner::Paint(DGrObject& object)
{
    switch (m_variant.record) {
    case AlarmBannerVariant::Record::J700: PaintAlarmBanner_J700(object); break;
    case AlarmBannerVariant::Record::J300: PaintJ300AlarmBanner(*this, object); break;
    case AlarmBannerVariant::Record::ZAV90: PaintBaseAlarmBanner(*this, object); break;
    }
}

void InstallAlarmBannerAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kAlarmBannerAdapters);
}
