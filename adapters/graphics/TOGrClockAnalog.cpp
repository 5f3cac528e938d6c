/*
 * Serves an analog clock on three terminal families with one class, registered under a name per
 * family; m_family selects the differences inside each method. Writing and reading both walk
 * kRecord and skip rows by the same condition, so the two loops must change together or the fields
 * shift against each other. On the J families reading starts with SetDefaults, so a default is
 * also what an empty field comes to mean. The clock is a square held by its width, and the message
 * carries half of that width as a radius.
 */
#include "adapters/graphics/TOGrClockAnalog.h"

#include "adapters/graphics/BasePainting.h"
#include "adapters/graphics/J300Painting.h"
#include "adapters/graphics/J700Painting.h"
#include "core/FieldChecks.h"

#include "core/DFuncContainer.h"
#include "core/Validation.h"
#include "model/DGrValueKinds.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

using F = GrFamily;
// The adapter keeps its family as a reference, so the value it is made from has to outlive it;
// constants at namespace scope do.
constexpr F kBase = F::ZAV90;
constexpr F kJ700 = F::J700;
constexpr F kJ300 = F::J300;

const AdapterCreatorRow kClockAnalogAdapters[] = {
    {"TOGrClockAnalog", &CreateVariantAdapter<TOGrClockAnalog, kBase>},
    {"TOGrClockAnalog_J700", &CreateVariantAdapter<TOGrClockAnalog, kJ700>},
    {"TOGrClockAnalog_J300", &CreateVariantAdapter<TOGrClockAnalog, kJ300>},
};

// Colour is kept apart from Number, though both are stored by key, so that the record loops can
// drop the colour rows outside J700.
enum class Src : std::uint8_t { X, Y, Radius, Number, Colour, ObjectId };
struct Row
{
    Src source;
    bool isSigned;
    const char* key = nullptr;
};
// The order here is the order of the fields in the message. A Number or Colour row needs a key,
// because the default branch of both loops looks the value up by it.
constexpr Row kRecord[] = {
    {Src::X, true},           {Src::Y, true},
    {Src::Radius, false},     {Src::Number, true, "Seconds"},
    {Src::Number, true, "Frame"}, {Src::Colour, false, "BgColor"},
    {Src::Colour, false, "ScaleColor"}, {Src::Colour, false, "HandColor"},
    {Src::ObjectId, false},
};

bool IsColourKey(std::string_view key)
{
    return key == "BgColor" || key == "ScaleColor" || key == "HandColor";
}

// Reads an optional minus sign and then digits up to the first other character: "-12x" gives -12,
// and text without leading digits gives 0.
std::int64_t ParseWhole(std::string_view text)
{
    const bool negative = !text.empty() && text[0] == '-';
    std::int64_t value = 0;
    for (std::size_t c = negative ? 1 : 0; c < text.size() && text[c] >= '0' && text[c] <= '9'; ++c)
        value = value * 10 + (text[c] - '0');
    return negative ? -value : value;
}

} // namespace

// Decides whether colours are offered, checked with the object and charged for. The record does
// not ask it: J700 sends its colour fields on every model, so the number of fields depends on the
// family alone.
bool TOGrClockAnalog::UsesColours() const
{
    return IsJSeries() && GetTerminal().HasColors();
}

bool TOGrClockAnalog::IsFieldOffered(std::uint32_t kind, const DDataField& field) const
{
    if (IsColourKey(field.GetKeyView()))
        return UsesColours();
    return TGrValueRules::IsFieldOffered(kind, field);
}

int TOGrClockAnalog::ValidateField(std::uint32_t kind, const DDataField& candidate) const
{
    const std::string_view key = candidate.GetKeyView();
    const int value = int(FieldValue(candidate));
    if (key == "Frame")
        return GetTerminal().ValidateFrameType(value);
    // The base family has no colours to check, so a colour there passes with the silent valid code
    // instead of reaching the terminal.
    if (IsColourKey(key))
        return IsJSeries() ? GetTerminal().ValidateColor(value) : kValidNoMessage;
    return TGrValueRules::ValidateField(kind, candidate);
}

// Stops at the first field that fails and hands it back in badField, which is left untouched when
// all pass. Fields the object lacks, and colours the model does not use, are skipped. Both valid
// codes count as a pass.
int TOGrClockAnalog::ValidateObject(GrValueFields& object, DDataField*& badField) const
{
    for (const char* key : {"Frame", "BgColor", "ScaleColor", "HandColor"}) {
        DDataField* field = object.FindField(key);
        if (!field || (IsColourKey(key) && !UsesColours()))
            continue;
        const int code = ValidateField(object.GetKind().type, *field);
        if (code != kValid && code != kValidNoMessage) {
            badField = field;
            return code;
        }
    }
    return kValid;
}

void TOGrClockAnalog::SetDefaults(GrValueFields& object) const
{
    const Terminal& terminal = GetTerminal();
    object.SetNumber("Seconds", IsJSeries() ? 0 : 1);
    object.SetNumber("Frame", m_family == F::J700 ? 1 : 0);
    if (!IsJSeries())
        return;
    if (m_family == F::J700) {
        const DefaultColors colours = terminal.GetDefaultColors();
        object.SetNumber("BgColor", colours.background);
        object.SetNumber("ScaleColor", terminal.GetDefaultFgColor());
        object.SetNumber("HandColor", colours.meter);
    }
    // Odd widths survive the trip through the record: 81 travels as radius 40 and 61 as radius 30,
    // which read back as 81 and 61. The base family returned above and keeps the width it had.
    object.GetObject().SetWidth(m_family == F::J700 ? 81 : 61);
}

void TOGrClockAnalog::InitNewObject(DGrObject& object)
{
    // FitRect turns this even size into an odd one: 64 halves to 32, which gives a side of 65.
    object.SetWidth(64);
    object.SetHeight(64);
}

// Brings the size into range first, then the position, then picks the side. Without a display
// there is no upper limit and the corner is not moved.
GrRect TOGrClockAnalog::FitRect(const GrValueFields& object, const GrRect& rect) const
{
    const TDisplay* display = GetTerminal().GetDisplay();
    const std::int32_t displayWidth = display ? display->GetPixelWidth() : 0;
    const std::int32_t displayHeight = display ? display->GetPixelHeight() : 0;
    const std::int32_t least = IsJSeries() ? 24 : 16;
    std::int32_t width = rect.Width();
    std::int32_t height = rect.Height();
    // One short side is enough to reset both: on a J family 100 x 10 becomes 24 x 24, which ends
    // as a side of 25.
    if (width < least || height < least) {
        width = height = least;
    } else if (display && (width > displayWidth || height > displayHeight)) {
        width = height = std::min(displayWidth, displayHeight);
    }
    const std::int32_t halfWidth = width / 2;
    const std::int32_t halfHeight = height / 2;
    const std::int32_t most = std::max(halfWidth, halfHeight);
    const std::int32_t margin = IsJSeries() ? 1 : 2;
    std::int32_t left = rect.Left();
    std::int32_t top = rect.Top();
    if (display) {
        // The larger half is used, so there is room whichever side is chosen below. With a half of
        // 12 on a 320 pixel wide display, a J family allows left up to 295 and the clock ends at
        // 319; the base family's wider margin keeps one more pixel free.
        left = std::min(left, displayWidth - (2 * most + margin));
        top = std::min(top, displayHeight - (2 * most + margin));
    }
    const std::int32_t currentHalf = object.GetObject().GetWidth() / 2;
    // The side follows the dimension that was changed, the width taking precedence. For a clock 61
    // wide (half 30), a rectangle of 61 x 81 gives 81, while 71 x 81 gives 71.
    const std::int32_t side = halfWidth != currentHalf ? 2 * halfWidth + 1
                              : halfHeight != currentHalf ? 2 * halfHeight + 1
                                                          : 2 * most + 1;
    return {left, top, left + side - 1, top + side - 1};
}

int TOGrClockAnalog::WriteObject(TransferMessage& message, DBase& object)
{
    auto& clock = static_cast<DGrClockAnalog&>(object);
    for (const Row& row : kRecord) {
        if ((row.source == Src::Colour && m_family != F::J700) || (row.source == Src::ObjectId && !IsJSeries()))
            continue;
        std::int64_t value = 0;
        switch (row.source) {
        case Src::X: value = clock.GetX(); break;
        case Src::Y: value = clock.GetY(); break;
        // The division drops the odd pixel, which reading adds again; an even width of 64 goes out
        // as 32 and comes back as 65.
        case Src::Radius: value = clock.GetWidth() / 2; break;
        case Src::ObjectId: value = clock.GetObjectId().GetValue(); break;
        default: value = std::int64_t(clock.GetNumber(row.key)); break;
        }
        const int written = row.isSigned ? message.PutShort(std::int32_t(value)) : message.PutUShort(std::uint32_t(value));
        if (!written)
            return 0;
    }
    return 1;
}

int TOGrClockAnalog::ReadObject(TransferMessage& message, DBase& object)
{
    auto& clock = static_cast<DGrClockAnalog&>(object);
    if (IsJSeries())
        SetDefaults(clock);
    for (const Row& row : kRecord) {
        if ((row.source == Src::Colour && m_family != F::J700) || (row.source == Src::ObjectId && !IsJSeries()))
            continue;
        std::string text;
        // WasFieldEmpty speaks of the field just fetched, so it has to be asked after GetField.
        const bool got = message.GetField(text) && !message.WasFieldEmpty() && !text.empty();
        // A J family keeps the default here, or for the position and the object id whatever the
        // object already held. The base family goes on and stores 0, so an empty radius makes a
        // clock 1 pixel wide.
        if (!got && IsJSeries())
            continue;
        const std::int64_t value = got ? ParseWhole(text) : 0;
        switch (row.source) {
        case Src::X: clock.SetX(std::int32_t(value)); break;
        case Src::Y: clock.SetY(std::int32_t(value)); break;
        case Src::Radius: clock.SetWidth(std::int32_t(2 * value + 1)); break;
        case Src::ObjectId: clock.GetObjectId().SetValue(std::uint32_t(value)); break;
        default: clock.SetNumber(row.key, double(value)); break;
        }
    }
    return 1;
}

std::uint32_t TOGrClockAnalog::GetMemorySize(const DBase& object)
{
    if (!IsJSeries())
        return 6;
    const Terminal& terminal = GetTerminal();
    const auto& clock = static_cast<const DGrClockAnalog&>(object);
    // The yardstick for the size: a field equal to that of a newly made clock costs nothing.
    const DGrClockAnalog fresh;
    // With a position size of 2 a changed coordinate costs 3, so a clock that differs in x, y,
    // right and frame brings n to 1 + 3 + 3 + 3 + 2 = 12 before the overheads.
    const std::uint32_t coordinate = std::uint32_t(terminal.GetPositionSize()) + 1;
    std::uint32_t n = 1;
    const auto add = [&](bool differs, std::uint32_t bytes) { n += differs ? bytes : 0; };
    add(clock.GetX() != fresh.GetX(), coordinate);
    add(clock.GetY() != fresh.GetY(), coordinate);
    add(clock.GetRight() != fresh.GetRight(), coordinate);
    add(clock.GetNumber("Frame") != fresh.GetNumber("Frame"), 2);
    add(clock.GetNumber("Seconds") != fresh.GetNumber("Seconds"), 2);
    for (const char* key : {"BgColor", "ScaleColor", "HandColor"})
        add(UsesColours() && clock.GetNumber(key) != fresh.GetNumber(key), 2);
    const DFuncContainer* functions = clock.GetFuncContainer();
    // A missing container and an empty one both cost nothing; otherwise the charge is the same
    // however many functions there are.
    add(terminal.HasAdapterKind(AdapterKind::DigitalProperty) && functions && functions->GetCount(), 3);
    return std::uint32_t(terminal.GetRecordOverheadA()) + n + std::uint32_t(terminal.GetRecordOverheadB()) + 1;
}

void TOGrClockAnalog::Paint(DGrObject& object)
{
    switch (m_family) {
    case GrFamily::J700: PaintClockAnalog_J700(object); break;
    case GrFamily::J300: PaintJ300ClockAnalog(*this, object); break;
    case GrFamily::ZAV90: PaintBaseClockAnalog(*this, object); break;
    }
}

void InstallClockAnalogAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kClockAnalogAdapters);
}
