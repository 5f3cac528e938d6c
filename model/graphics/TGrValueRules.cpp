/*
 * Decides, for the graphic objects that show values, which fields are offered, which values are
 * valid, what a new object starts with and how its outline and scale are measured. Of picks the
 * rule object for a kind, and a model adapter can override what the base answers here.
 * ValidateObject runs ValidateField over the fields its kind lists and only then compares fields
 * with each other. Limits that depend on hardware are read from the current terminal and its
 * display at each call, so the same object can pass on one terminal and fail on another.
 */
#include "model/graphics/TGrValueRules.h"

#include "adapters/core/TOGrObject.h"
#include "core/DIOValue.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "model/graphics/DGrDynTextFixedFont.h"
#include "model/graphics/DGrValueObject.h"
#include "model/setup/DSetupAlarm.h"
#include "project/ProjectAccessors.h"
#include "project/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace {

const TDisplay* Display()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

double NumberOf(const DDataField& field)
{
    // A DDouble is read directly so that its fraction survives; other fields go through TObject's
    // numeric value.
    if (const auto* number = dynamic_cast<const DDouble*>(&field))
        return number->GetValue();
    return double(TObject::FieldValue(field));
}

// 0, or a magnitude the terminal's single-precision numbers hold.
int CheckMagnitude(double value)
{
    const double magnitude = std::fabs(value);
    // The sign is ignored and 0 passes: -3.5e38 is too large, 1e-38 too small.
    if (magnitude > 3.4e38)
        return kErrAbsTooLarge;
    return magnitude != 0 && magnitude < 1e-37 ? kErrAbsTooSmall : kValid;
}

int CheckBetween(double value, double low, double high)
{
    return value >= low && value <= high ? kValid : kErrNotValid;
}

// The numeric field's positions and decimals: up to the display's text columns, at most 20.
double MostTextPositions()
{
    const TDisplay* display = Display();
    // A display with 40 columns gives 20, one with 16 gives 16. Without a display the limit is 0,
    // so ValidateField then refuses any positive Positions value outside kTypeGrAscii and
    // kTypeGrAlarmBanner.
    return std::min(20, display ? display->GetTextCols() : 0);
}

bool IsColorKey(std::string_view key)
{
    return key == "BgColor" || key == "ScaleColor" || key == "NeedleColor" || key == "TextColor" ||
           key == "FillColor" || key == "ButtonColor" || key == "HandColor" || key.starts_with("BarColor");
}

bool IsMeterBarKey(std::string_view key)
{
    return key == "ShowBar" || key.starts_with("BarColor") || key.starts_with("BarValue") || key == "Indicator";
}

} // namespace

const TGrValueRules* TGrValueRules::Of(std::uint32_t kind)
{
    if (const auto* rules = dynamic_cast<const TGrValueRules*>(FindCurrentAdapter(kind)))
        return rules;
    // One base object serves every kind, because the kind is passed to each method that needs it.
    // Callers must handle null, which means that the model lacks the kind.
    static const TGrValueRules base;
    return CurrentModelHasKind(kind) ? &base : nullptr;
}

bool TGrValueRules::IsFieldOffered(std::uint32_t kind, const DDataField& field) const
{
    const std::string_view key = field.GetKeyView();
    if (kind == kTypeGrAlarmBanner)
        return false;  // its own queries decide over fields of later families only
    // This is settled before the colour and meter tests, so Pattern depends on the kind alone.
    if (key == "Pattern")
        return kind == kTypeGrAnaBar;
    // Colour keys are refused for every kind, but the meter bar keys only for kTypeGrAnaSMeter.
    // Indicator therefore stays offered on kTypeGrAnaBar.
    if (IsColorKey(key) || (kind == kTypeGrAnaSMeter && IsMeterBarKey(key)))
        return false;
    return key != "AMPM";
}

// The first matching key decides, so rules tied to a kind must stand before the general rule for
// the same key: Positions of an alarm banner is limited to 40 before the display limit is
// considered. Returns a code and changes nothing itself.
int TGrValueRules::ValidateField(std::uint32_t kind, const DDataField& candidate) const
{
    const std::string_view key = candidate.GetKeyView();
    const double value = NumberOf(candidate);
    if (key == "IO")
        return TObject::CheckWordIO(const_cast<DDataField&>(candidate));
    if (key == "MinValue" || key == "MaxValue" || key == "Offset" || key.starts_with("BarValue"))
        return CheckMagnitude(value);
    // Zero needs its own test because CheckMagnitude accepts it. A negative gain passes if its
    // magnitude does.
    if (key == "Gain")
        return value == 0 ? kErrTooSmall : CheckMagnitude(value);
    if (key == "Direction")
        return CheckBetween(value, 1, kind == kTypeGrAnaBar ? 4 : 2);
    if (key == "Indicator")
        return kind == kTypeGrAnaBar ? CheckBetween(value, 1, 4) : kValid;
    if (kind == kTypeGrTCPIPCmdPrompt && (key == "Columns" || key == "Rows"))
        return value < 1 ? kErrTooSmall : kValid;
    if (kind == kTypeGrAlarmBanner && key == "Positions")
        return value < 1 ? kErrTooSmall : value > 40 ? kErrTooLarge : kValid;
    if (kind == kTypeGrAlarmBanner && key == "Index")
        return value < 4 ? kValid : kErrOutOfRange;
    if (kind == kTypeGrAlarmBanner && key == "ListLineNo") {
        const DSetupAlarm* setup = GetSetupAlarm();
        return value >= 1 && setup && value <= setup->m_listLength.GetValue() ? kValid : kErrUndefinedAlarmListLine;
    }
    if (key == "Angle")
        return value == 0 ? kErrNotValid : value > 360 ? kErrTooLarge : kValid;
    if (key == "Positions") {
        // The limit of 45 for kTypeGrAscii does not depend on the display.
        const double most = kind == kTypeGrAscii ? 45 : MostTextPositions();
        return value == 0 ? kErrTooSmall : value > most ? kErrTooLarge : kValid;
    }
    if (key == "Decimals")
        return value > MostTextPositions() ? kErrTooLarge : kValid;
    if (key == "ValueForm")
        return value == 1 ? kValid : value == 2 ? kValidNoMessage : kErrNotValid;
    if (key == "Adjust")
        return value == 2 || value == 3 ? kValid : kErrNotPositiveOrZero;
    // The tests from here on need the terminal's own limits; without a terminal they fail with the
    // error code of their field.
    const Terminal* terminal = GetCurrentTerminal();
    if (key == "Frame")
        return terminal ? terminal->ValidateFrameType(int(value)) : kErrFrameType;
    if (key == "SecurityLevel")
        return terminal ? terminal->ValidateSecurityLevel(int(value)) : kErrSecurityLevel;
    // Must come before the general colour rule below, which would otherwise answer for these two
    // kinds without asking the terminal.
    if ((kind == kTypeGrSysMonitor || kind == kTypeGrTCPIPCmdPrompt) && IsColorKey(key))
        return terminal ? terminal->ValidateColor(int(value)) : kErrNotValid;
    if (IsColorKey(key))
        return kValidNoMessage;
    return kValid;
}

int TGrValueRules::ValidateObject(GrValueFields& object, DDataField*& badField) const
{
    const GrValueKind& kind = object.GetKind();
    // The order of the kind's list decides which error is reported, since the first failing field
    // ends the check.
    for (const char* key : kind.checks) {
        DDataField* field = object.FindField(key);
        // A field that the object lacks or that is not available cannot make the object invalid.
        if (!field || !field->IsAvailable())
            continue;
        // Every code other than kValid stops here, kValidNoMessage included, and the field is
        // handed back through badField.
        if (const int code = ValidateField(kind.type, *field); code != kValid) {
            badField = field;
            return code;
        }
    }
    // Either pointer may be null. A kind that uses MaxNotBelowMin or RangeAndScale must have both
    // fields, because those cases dereference them unchecked; RangeAndScale needs ScaleDiv and
    // ScaleTic as well.
    DDataField* minimum = object.FindField("MinValue");
    DDataField* maximum = object.FindField("MaxValue");
    switch (kind.rangeTest) {
    case GrRangeTest::None:
        return kValid;
    case GrRangeTest::MaxNotBelowMin:
        // Equal limits pass here: 50 and 50 are fine, 50 and 49 are not.
        if (NumberOf(*maximum) < NumberOf(*minimum)) {
            badField = minimum;
            return kErrMinNotBelowMax;
        }
        return kValid;
    case GrRangeTest::RangeAndScale: {
        const double low = NumberOf(*minimum);
        const double high = NumberOf(*maximum);
        // A scale needs a real span, so equal limits fail too, with a code of their own.
        // CheckScale runs only once the span is known to be positive.
        if (high <= low) {
            badField = minimum;
            return high < low ? kErrMinNotBelowMax : kErrMinEqualsMax;
        }
        const TDisplay* display = Display();
        return TOGrObject::CheckScale(*object.FindField("ScaleDiv"), *object.FindField("ScaleTic"), *minimum,
                                      *maximum, badField, display ? display->GetPixelWidth() : 0);
    }
    case GrRangeTest::LastRegister: {
        DIOValue* io = object.GetIO();
        // An empty I/O has no last register to test, so it passes.
        if (!io || io->IsEmpty())
            return kValid;
        const auto positions = std::int32_t(std::max(object.GetNumber("Positions"), 1.0));
        // Two positions share one step of the offset: 8 positions give (8 - 1) / 2 = 3, and 5 give
        // 2. Positions of 0 is raised to 1 first, which gives offset 0.
        const DIOValue last = io->Offset((positions - 1) / 2);
        // From 3 positions on the offset is at least 1, so a result equal to the start means that
        // the I/O could not be advanced. With 1 or 2 positions equality is expected.
        if ((positions > 2 && last == *io) || !last.IsValid()) {
            badField = io;
            return kErrEndIOAboveBound;
        }
        return kValid;
    }
    }
    return kValid;
}

// Fields without a row in the table keep the value they had, apart from the I/O, position, size,
// colours and font handled below. No validation runs here.
void TGrValueRules::SetDefaults(GrValueFields& object) const
{
    struct Default
    {
        std::uint32_t kind;
        const char* key;
        double value;
    };
    static constexpr Default kDefaults[] = {
        {kTypeGrAnaBar, "MaxValue", 100}, {kTypeGrAnaBar, "Gain", 1}, {kTypeGrAnaBar, "ScaleDiv", 20},
        {kTypeGrAnaBar, "ScaleTic", 10}, {kTypeGrAnaBar, "Scale", 1}, {kTypeGrAnaBar, "Box", 1},
        {kTypeGrAnaBar, "Direction", 1}, {kTypeGrAnaBar, "Indicator", 1}, {kTypeGrAnaBar, "Pattern", 1},
        {kTypeGrAnaSlide, "MaxValue", 100}, {kTypeGrAnaSlide, "Gain", 1}, {kTypeGrAnaSlide, "ScaleDiv", 20},
        {kTypeGrAnaSlide, "ScaleTic", 10}, {kTypeGrAnaSlide, "Direction", 1}, {kTypeGrAnaSlide, "Frame", 1},
        {kTypeGrAnaSMeter, "MaxValue", 100}, {kTypeGrAnaSMeter, "Gain", 1}, {kTypeGrAnaSMeter, "ScaleDiv", 20},
        {kTypeGrAnaSMeter, "ScaleTic", 10}, {kTypeGrAnaSMeter, "Angle", 300}, {kTypeGrAnaSMeter, "BarColor1", 11},
        {kTypeGrAnaSMeter, "BarColor2", 15}, {kTypeGrAnaSMeter, "BarColor3", 12},
        {kTypeGrAnaSMeter, "BarValue1", 10}, {kTypeGrAnaSMeter, "BarValue2", 90},
        {kTypeGrAnaVU, "MaxValue", 100}, {kTypeGrAnaVU, "Gain", 1}, {kTypeGrAnaVU, "ScaleDiv", 20},
        {kTypeGrAnaVU, "ScaleTic", 10}, {kTypeGrAnaVU, "ValueForm", 1}, {kTypeGrAnaVU, "Frame", 1},
        {kTypeGrAnaNumeric, "Positions", 5}, {kTypeGrAnaNumeric, "Adjust", 1},
        {kTypeGrAnaNumeric, "MinValue", -32768}, {kTypeGrAnaNumeric, "MaxValue", 32767},
        {kTypeGrAnaNumeric, "Gain", 1}, {kTypeGrAscii, "Positions", 8}, {kTypeGrAscii, "Adjust", 2},
        {kTypeGrClockAnalog, "Seconds", 1}, {kTypeGrAlarmBanner, "ListLineNo", 1},
        {kTypeGrAlarmBanner, "Positions", 30}, {kTypeGrAlarmBanner, "Ack", 1},
        {kTypeGrTCPIPCmdPrompt, "Frame", 1}, {kTypeGrTCPIPCmdPrompt, "Columns", 40},
        {kTypeGrTCPIPCmdPrompt, "Rows", 10}, {kTypeGrTCPIPCmdPrompt, "EnableAccKeys", 1}, {kTypeGrClockDigital, "Time", 1}, {kTypeGrClockDigital, "Frame", 1},
    };
    const std::uint32_t kind = object.GetKind().type;
    if (DIOValue* io = object.GetIO())
        io->SetText("");
    for (const Default& entry : kDefaults)
        if (entry.kind == kind)
            object.SetNumber(entry.key, entry.value);
    if (kind == kTypeGrAnaFill) {
        // GetBoundingRect ignores the size for this kind and works from the position alone.
        object.GetObject().SetX(0);
        object.GetObject().SetY(0);
        object.SetDefaultSize(1, 1);
    }
    // The system monitor and the prompt take the model's colours; the monitor covers the display
    // less the touch keys' column, the prompt starts in the corner in the terminal's first (second
    // from 321 pixels wide) prompt font.
    const Terminal* terminal = GetCurrentTerminal();
    // Without a terminal these two kinds get only their table rows.
    if (!terminal || (kind != kTypeGrSysMonitor && kind != kTypeGrTCPIPCmdPrompt))
        return;
    const DefaultColors colours = terminal->GetDefaultColors();
    object.SetNumber("BgColor", colours.background);
    object.SetNumber("TextColor", colours.foreground);
    object.GetObject().SetX(0);
    object.GetObject().SetY(0);
    const TDisplay* display = Display();
    const std::int32_t width = display ? display->GetPixelWidth() : 0;
    if (kind == kTypeGrSysMonitor) {
        // On a display of 320 by 240 pixels this gives 292 by 239.
        object.SetDefaultSize(width - 28, display ? display->GetPixelHeight() - 1 : 0);
    } else if (auto* prompt = dynamic_cast<DGrDynTextFixedFont*>(&object.GetObject())) {
        const std::string size = terminal->GetPromptFontName(width < 321 ? 1 : 2);
        // When the terminal names no font, the prompt keeps the size it has.
        if (!size.empty())
            prompt->GetFontField().SetSize(size);
    }
}

GrRect TGrValueRules::GetBoundingRect(const GrValueFields& object) const
{
    const DGrObject& graphic = object.GetObject();
    if (object.GetKind().type != kTypeGrAnaFill)
        return graphic.GetRect();
    const std::int32_t x = graphic.GetX();
    const std::int32_t y = graphic.GetY();
    // The position is the centre of a small square: (10, 20) gives 8, 18, 12, 22.
    return {x - 2, y - 2, x + 2, y + 2};
}

void TGrValueRules::GetScaleCircle(const GrValueFields& meter, const GrRect& rect, GrPoint& centre,
                                   std::int32_t& radius) const
{
    GrRect r = rect;
    // Corners may arrive swapped; the sides must be in order before the centre and radius are
    // taken from them.
    r.Normalize();
    const std::int32_t inset = meter.GetNumber("Frame") != 0 ? 4 : 0;
    centre = {(r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2};
    // A smaller side of 80 gives (80 - 1) / 2 = 39, or 35 inside a frame. The radius never falls
    // below 1, even for a rectangle smaller than its frame.
    radius = std::max((std::min(r.Width(), r.Height()) - 1) / 2 - inset, 1);
}

GrRect TGrValueRules::FitToArc(const GrValueFields& meter, const GrPoint& centre, std::int32_t radius) const
{
    // Adds back the 4 pixels that GetScaleCircle takes off for a frame, so the two must change
    // together. Centre (50, 50) with radius 35 and a frame reaches from 11 to 89.
    const std::int32_t reach = radius + (meter.GetNumber("Frame") != 0 ? 4 : 0);
    // Up to 180 degrees the rectangle ends at the centre's y, in the example at 50 instead of 89.
    const bool upperHalf = meter.GetNumber("Angle") <= 180;
    return {centre.x - reach, centre.y - reach, centre.x + reach, upperHalf ? centre.y : centre.y + reach};
}

std::uint32_t TGrValueRules::GetClockCharCount(const GrValueFields& clock) const
{
    std::uint32_t count = 0;
    for (const auto& [key, length] : {std::pair{"Weekday", 3u}, std::pair{"Date", 8u}, std::pair{"Time", 8u}})
        if (clock.GetNumber(key) != 0)
            count += (count != 0 ? 1 : 0) + length;
    return std::max(count, 1u);
}
