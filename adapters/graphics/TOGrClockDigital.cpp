/*
 * Serves a digital clock on three terminal families: which parts of weekday, date and time it
 * shows, its font, colours and security level. RecordOf builds the field list from the family and
 * from whether the terminal has scalable fonts, and both WriteObject and ReadObject follow that
 * list, so a field added there needs a case in each of their switches. On the J families
 * ReadObject calls SetDefaults first and lets empty fields keep what is there. The size is fixed
 * for the base family and otherwise counted against a newly made clock.
 */
#include "adapters/graphics/TOGrClockDigital.h"

#include "adapters/graphics/BasePainting.h"
#include "adapters/graphics/J300Painting.h"
#include "adapters/graphics/J700Painting.h"
#include "core/FieldChecks.h"

#include "core/DFuncContainer.h"
#include "core/FontSize.h"
#include "core/Validation.h"
#include "drawing/j700/J700TextFields.h"
#include "model/DGrValueKinds.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using F = GrFamily;
// These are bound to adapters that hold their family by reference, so they must stay objects with
// static lifetime.
constexpr F kBase = F::ZAV90;
constexpr F kJ700 = F::J700;
constexpr F kJ300 = F::J300;

const AdapterCreatorRow kClockDigitalAdapters[] = {
    {"TOGrClockDigital", &CreateVariantAdapter<TOGrClockDigital, kBase>},
    {"TOGrClockDigital_J700", &CreateVariantAdapter<TOGrClockDigital, kJ700>},
    {"TOGrClockDigital_J300", &CreateVariantAdapter<TOGrClockDigital, kJ300>},
};

enum class Src : std::uint8_t { X, Y, Number, Font, Right, Bottom, Effects, ObjectId };
struct Row
{
    Src source;
    bool isSigned;
    const char* key = nullptr;
};

// Lists the record's fields in message order. The base family has 8; J300 has 11 and J700 13, and
// scalable fonts add 3 to either J family. Both directions must pass the same two arguments, or
// the fields no longer line up.
std::vector<Row> RecordOf(F family, bool scalable)
{
    std::vector<Row> rows = {{Src::X, true}, {Src::Y, true}, {Src::Number, true, "Weekday"},
                             {Src::Number, true, "Date"}, {Src::Number, true, "Time"}};
    // The base family sends the font before "Man", the J families after it, so the two tails
    // cannot be merged. Returning here also keeps the scalable font fields out of its record.
    if (family == F::ZAV90) {
        rows.insert(rows.end(), {{Src::Font, true}, {Src::Number, true, "Man"}, {Src::Number, true, "Frame"}});
        return rows;
    }
    rows.insert(rows.end(), {{Src::Number, true, "Man"}, {Src::Font, true}, {Src::Number, true, "Frame"}});
    if (family == F::J700)
        rows.insert(rows.end(), {{Src::Number, false, "BgColor"}, {Src::Number, false, "TextColor"}});
    // Sent on both J families even where the terminal has no security levels; ValidateObject and
    // GetMemorySize are the places that leave the level out then.
    rows.insert(rows.end(), {{Src::Number, false, "SecurityLevel"}, {Src::Number, true, "AMPM"}});
    if (scalable)
        rows.insert(rows.end(), {{Src::Right, true}, {Src::Bottom, true}, {Src::Effects, false}});
    rows.push_back({Src::ObjectId, false});
    return rows;
}

bool IsColourKey(std::string_view key)
{
    return key == "BgColor" || key == "TextColor";
}

// Separates "nothing came" from zero: empty text gives no value, while text without leading digits
// gives 0. Reading stops at the first character that is not a digit, so "12:30" gives 12.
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

} // namespace

bool TOGrClockDigital::UsesColours() const
{
    return IsJSeries() && GetTerminal().HasColors();
}

bool TOGrClockDigital::IsFieldOffered(std::uint32_t kind, const DDataField& field) const
{
    const std::string_view key = field.GetKeyView();
    if (IsColourKey(key))
        return UsesColours();
    // Goes with RecordOf, which has an "AMPM" row for the J families alone.
    if (key == "AMPM")
        return IsJSeries();
    return TGrValueRules::IsFieldOffered(kind, field);
}

int TOGrClockDigital::ValidateField(std::uint32_t kind, const DDataField& candidate) const
{
    const std::string_view key = candidate.GetKeyView();
    const int value = int(FieldValue(candidate));
    if (key == "Frame")
        return GetTerminal().ValidateFrameType(value);
    if (IsColourKey(key))
        return IsJSeries() ? GetTerminal().ValidateColor(value) : kValidNoMessage;
    if (key == "SecurityLevel")
        return GetTerminal().ValidateSecurityLevel(value);
    return TGrValueRules::ValidateField(kind, candidate);
}

// Checks in the listed order and reports the first failure through badField. Colours and the
// security level are passed over where the terminal does not have them, so a leftover value in
// such a field cannot make the clock invalid.
int TOGrClockDigital::ValidateObject(GrValueFields& object, DDataField*& badField) const
{
    const bool levels = GetTerminal().GetTFSecurityLevel() != nullptr;
    for (const char* key : {"Frame", "BgColor", "TextColor", "SecurityLevel"}) {
        DDataField* field = object.FindField(key);
        const std::string_view name = key;
        if (!field || (IsColourKey(name) && !UsesColours()) || (name == "SecurityLevel" && !levels))
            continue;
        const int code = ValidateField(object.GetKind().type, *field);
        if (code != kValid && code != kValidNoMessage) {
            badField = field;
            return code;
        }
    }
    return kValid;
}

// Also the starting point of a read on the J families. It leaves the position and the security
// level alone, so these keep the object's own values when their fields come empty.
void TOGrClockDigital::SetDefaults(GrValueFields& object) const
{
    for (const auto& [key, value] : {std::pair{"Weekday", 0}, {"Time", 1}, {"Date", 0}, {"Man", 0}, {"AMPM", 0},
                                     {"Frame", 1}})
        object.SetNumber(key, value);
    if (!IsJSeries())
        return;
    const Terminal& terminal = GetTerminal();
    object.SetNumber("BgColor", terminal.GetDefaultColors().background);
    object.SetNumber("TextColor", terminal.GetDefaultFgColor());
    // Without a name for font code 1 the clock keeps the font it has.
    if (const std::string font = terminal.GetFontName(1); !font.empty())
        // The value object sets its defaults while it is being made: only its base, which holds
        // the font, exists yet.
        static_cast<DGrDynText&>(object.GetObject()).GetFontField().SetSize(font);
}

// Counts the characters of the text the switched-on parts produce. The AM/PM flag is ignored on
// the base family even if the object has it set, and an empty text counts as 1, so the result is
// never 0.
std::uint32_t TOGrClockDigital::GetClockCharCount(const GrValueFields& clock) const
{
    const std::string text = BuildClockText(clock.GetNumber("Weekday") != 0, clock.GetNumber("Date") != 0,
                                            clock.GetNumber("Time") != 0, IsJSeries() && clock.GetNumber("AMPM") != 0);
    return std::max(std::uint32_t(text.size()), 1u);
}

int TOGrClockDigital::WriteObject(TransferMessage& message, DBase& object)
{
    auto& clock = static_cast<DGrClockDigital&>(object);
    const Terminal& terminal = GetTerminal();
    const DFFont& font = clock.GetFontField();
    for (const Row& row : RecordOf(m_family, terminal.HasScalableFonts())) {
        std::int64_t value = 0;
        switch (row.source) {
        case Src::X: value = clock.GetX(); break;
        case Src::Y: value = clock.GetY(); break;
        case Src::Font:
            // The record holds the terminal's own index for the font, looked up by its width,
            // height and size text; ReadObject goes back through GetFontName.
            value = terminal.GetFontIndex(FontSize(int(font.GetWidth()), int(font.GetHeight()), font.GetSizeText()));
            break;
        // Corners are inclusive: x 10 with a width of 50 sends 59, and reading builds the
        // rectangle from the same corner.
        case Src::Right: value = clock.GetX() + clock.GetWidth() - 1; break;
        case Src::Bottom: value = clock.GetY() + clock.GetHeight() - 1; break;
        case Src::Effects: value = clock.GetFontField().PackStyle(); break;
        case Src::ObjectId: value = clock.GetObjectId().GetValue(); break;
        case Src::Number: value = std::int64_t(clock.GetNumber(row.key)); break;
        }
        const int written = row.isSigned ? message.PutShort(std::int32_t(value)) : message.PutUShort(std::uint32_t(value));
        if (!written)
            return 0;
    }
    return 1;
}

int TOGrClockDigital::ReadObject(TransferMessage& message, DBase& object)
{
    auto& clock = static_cast<DGrClockDigital&>(object);
    const Terminal& terminal = GetTerminal();
    if (IsJSeries())
        SetDefaults(clock);
    // Held back until the loop ends, because the rectangle needs both corners, the position and
    // the font together.
    std::optional<std::int64_t> right;
    std::optional<std::int64_t> bottom;
    for (const Row& row : RecordOf(m_family, terminal.HasScalableFonts())) {
        std::string text;
        const bool ok = message.GetField(text) && !message.WasFieldEmpty();
        const std::optional<std::int64_t> got = ok ? ParseNumber(text) : std::nullopt;
        // The J families keep the default or present value. The base family carries on with 0,
        // which for the font means looking up the name of code 0.
        if (!got && IsJSeries())
            continue;
        const std::int64_t value = got.value_or(0);
        switch (row.source) {
        case Src::X: clock.SetX(std::int32_t(value)); break;
        case Src::Y: clock.SetY(std::int32_t(value)); break;
        case Src::Font:
            // An unknown code gives an empty name, and the font then stays as it was.
            if (const std::string font = terminal.GetFontName(int(value)); !font.empty())
                clock.GetFontField().SetSize(font);
            break;
        case Src::Right: right = value; break;
        case Src::Bottom: bottom = value; break;
        // Only the low 8 bits are used, so 259 would unpack as 3.
        case Src::Effects: clock.GetFontField().UnpackStyle(std::uint8_t(value)); break;
        case Src::ObjectId: clock.GetObjectId().SetValue(std::uint32_t(value)); break;
        case Src::Number: clock.SetNumber(row.key, double(value)); break;
        }
    }
    // A corner of 0 is treated like one that never came, so one missing corner leaves the size
    // alone. A font that cannot be resized ignores the sent corners too. The base family has no
    // corner rows and never gets here with values.
    if (right.value_or(0) != 0 && bottom.value_or(0) != 0 && clock.GetFontField().IsResizable())
        clock.SetRect(GrRect(clock.GetX(), clock.GetY(), std::int32_t(*right), std::int32_t(*bottom)));
    return 1;
}

std::uint32_t TOGrClockDigital::GetMemorySize(const DBase& object)
{
    if (!IsJSeries())
        return 9;
    const Terminal& terminal = GetTerminal();
    const auto& clock = static_cast<const DGrClockDigital&>(object);
    const DGrClockDigital fresh;
    const std::uint32_t coordinate = std::uint32_t(terminal.GetPositionSize()) + 1;
    // A colour is charged by the terminal's colour size plus 1, unlike the flat cost of the other
    // switches and numbers.
    const std::uint32_t colour = std::uint32_t(terminal.GetColorSize()) + 1;
    std::uint32_t n = 1;
    // Adds the cost only when the condition holds. With a position size of 2, a clock that differs
    // in x, y and "AMPM" reaches 1 + 3 + 3 + 2 = 9 before the overheads are added.
    const auto add = [&](bool differs, std::uint32_t bytes) { n += differs ? bytes : 0; };
    const auto differs = [&](const char* key) { return clock.GetNumber(key) != fresh.GetNumber(key); };
    add(clock.GetX() != fresh.GetX(), coordinate);
    add(clock.GetY() != fresh.GetY(), coordinate);
    for (const char* key : {"Man", "Frame", "Weekday", "Time", "Date", "AMPM"})
        add(differs(key), 2);
    add(clock.GetFontField().GetText() != fresh.GetFontField().GetText(), 2);
    add(UsesColours() && differs("TextColor"), colour);
    add(UsesColours() && differs("BgColor"), colour);
    add(terminal.GetTFSecurityLevel() != nullptr && differs("SecurityLevel"), 3);
    // Matches the extra rows of RecordOf: width and height cost something only where the record
    // carries the corners.
    if (terminal.HasScalableFonts()) {
        add(clock.GetWidth() != fresh.GetWidth(), coordinate);
        add(clock.GetHeight() != fresh.GetHeight(), coordinate);
        add(clock.GetFontField().PackStyle() != fresh.GetFontField().PackStyle(), 2);
    }
    const DFuncContainer* functions = clock.GetFuncContainer();
    add(terminal.HasAdapterKind(AdapterKind::DigitalProperty) && functions && functions->GetCount(), 3);
    return std::uint32_t(terminal.GetRecordOverheadA()) + n + std::uint32_t(terminal.GetRecordOverheadB()) + 1;
}

void TOGrClockDigital::Paint(DGrObject& object)
{
    // The J700 kit works from the object alone, while the other two also take the adapter.
    switch (m_family) {
    case GrFamily::J700: PaintClockDigital_J700(object); break;
    case GrFamily::J300: PaintJ300ClockDigital(*this, object); break;
    case GrFamily::ZAV90: PaintBaseClockDigital(*this, object); break;
    }
}

void InstallClockDigitalAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kClockDigitalAdapters);
}
