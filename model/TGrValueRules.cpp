/*
 * Validates, sets up and measures the graphic objects that show a value, such as bars, meters,
 * numeric tables and clocks. One set of rules serves every kind, because fields are reached by
 * text key and the kind number picks the special cases. Of() finds the rules for a kind.
 * ValidateObject then runs ValidateField over the kind's list of keys and ends with a test that
 * compares several fields. The table size helpers are shared by validation, measuring and fitting,
 * so a change there moves all three. The current terminal and model are asked afresh on each call,
 * so the same object can get another answer after a switch of model.
 */
#include "model/TGrValueRules.h"

#include "core/DIOValue.h"
#include "core/FieldChecks.h"
#include "core/FontSize.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "model/DGrDynText.h"
#include "model/DGrDynTextFixedFont.h"
#include "model/DGrValueObject.h"
#include "model/DSetupAlarm.h"
#include "model/ProjectAccessors.h"
#include "model/TGrDynTextRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace {

// Null without a terminal, so callers bring their own fallback: a width of 0, a size of 1 pixel,
// or no display check.
const TDisplay* Display()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

// Brings number fields to one type so that limits can be compared directly. ValidateField calls it
// before looking at the key, so it also runs on signal fields, whose result is then not used.
double NumberOf(const DDataField& field)
{
    if (const auto* number = dynamic_cast<const DDouble*>(&field))
        return number->GetValue();
    return double(FieldValue(field));
}

// 0, or a magnitude the terminal's single-precision numbers hold.
int CheckMagnitude(double value)
{
    // The sign does not count: -5e38 is too large just as 5e38 is.
    const double magnitude = std::fabs(value);
    if (magnitude > 3.4e38)
        return kErrAbsTooLarge;
    // Zero has to be let through by name, since it lies below the lower limit: 0 is valid, 1e-40
    // is too small.
    return magnitude != 0 && magnitude < 1e-37 ? kErrAbsTooSmall : kValid;
}

// Both ends belong to the range.
int CheckBetween(double value, double low, double high)
{
    return value >= low && value <= high ? kValid : kErrNotValid;
}

// The numeric field's positions and decimals: up to the display's text columns, at most 20.
double MostTextPositions()
{
    // A display of 16 text columns gives 16, one of 80 gives 20. Without a display the limit is 0,
    // so any position count above 0 is refused.
    const TDisplay* display = Display();
    return std::min(20, display ? display->GetTextCols() : 0);
}

// The bar colours match by prefix, so BarColor1, BarColor2 and BarColor3 need no entries of their
// own. A new colour key must be added here, or it is offered and checked like a plain number.
bool IsColorKey(std::string_view key)
{
    return key == "BgColor" || key == "ScaleColor" || key == "NeedleColor" || key == "TextColor" ||
           key == "FillColor" || key == "ButtonColor" || key == "HandColor" || key.starts_with("BarColor");
}

// IsFieldOffered asks this for kTypeGrAnaSMeter alone; kTypeGrAnaBar also has an Indicator and
// keeps it.
bool IsMeterBarKey(std::string_view key)
{
    return key == "ShowBar" || key.starts_with("BarColor") || key.starts_with("BarValue") || key == "Indicator";
}

// One value's text field of a numeric table: its characters in its font, the item frame adding
// 12 less the font's class on each axis.
GrPoint TableCell(const GrValueFields& table)
{
    // The cast is unchecked: the object must be a DGrDynText, so call this for tables only.
    const auto& text = static_cast<const DGrDynText&>(table.GetObject());
    const DFFont& font = text.GetFontField();
    const bool framed = table.GetNumber("ItemFrame") != 0;
    // Five characters of width 8 with an item frame and width class 1 take 8 * 5 + 12 - 1 = 51
    // pixels. The class is made signed before the subtraction, so that a class above 12 cannot
    // wrap around.
    return {GrClamp(std::int64_t(font.GetWidth()) * text.GetCharCount() + (framed ? 12 - std::int32_t(font.GetWidthClass()) : 0)),
            GrClamp(std::int64_t(font.GetHeight()) + (framed ? 12 - std::int32_t(font.GetHeightClass()) : 0))};
}

// The size of a table in the scalable font at pixels per character and row: 10 pixels per cell and
// 10 more with a table frame, and 4 pixels of spacing per cell. Counts from a file can be as large
// as their fields hold: the size stops at the limits.
GrPoint ScalableTableSize(const GrValueFields& table, std::int64_t pixels)
{
    const auto& text = static_cast<const DGrDynText&>(table.GetObject());
    const bool framed = table.GetNumber("TableFrame") != 0;
    const auto columns = std::int64_t(std::int32_t(table.GetNumber("Columns")));
    const auto rows = std::int64_t(std::int32_t(table.GetNumber("Rows")));
    // Two columns and two rows of five characters at 8 pixels with a table frame give 80 + 30 + 8
    // = 118 across and 16 + 30 + 8 = 54 down.
    return {GrClamp(columns * text.GetCharCount() * pixels + (framed ? columns * 10 + 10 : 0) + columns * 4),
            GrClamp(rows * pixels + (framed ? rows * 10 + 10 : 0) + rows * 4)};
}

// The least size of a table in the scalable font: 5 pixels per character and row.
GrPoint LeastScalableTable(const GrValueFields& table)
{
    // The display check and FitTableToRect both use this floor, so a fitted table is never made
    // smaller than the size the check assumes.
    return ScalableTableSize(table, 5);
}

bool IsScalableTable(const GrValueFields& table)
{
    return static_cast<const DGrDynText&>(table.GetObject()).GetFontField().IsResizable();
}

// 0, or 1004 naming the columns (rows) when the table needs more than the display's width
// (height): the fixed fonts' cells with 5 pixels each and the table frame must stay below it.
int CheckTableOnDisplay(GrValueFields& table, DDataField*& badField)
{
    const TDisplay* display = Display();
    // With no display there is nothing to measure against, so the table passes.
    if (!display)
        return kValid;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t room = 0;
    std::int64_t roomY = 0;
    const auto columns = std::int64_t(table.GetNumber("Columns"));
    const auto rows = std::int64_t(table.GetNumber("Rows"));
    if (IsScalableTable(table)) {
        const GrPoint least = LeastScalableTable(table);
        // The 4 pixels of spacing per cell are taken off here and off the room below, so they
        // cancel out. With the 1 added to the room, a scalable table may fill the display exactly:
        // on 320 pixels a least width of 320 passes and 321 fails.
        width = least.x - columns * 4;
        height = least.y - rows * 4;
        room = display->GetPixelWidth() - columns * 4 + 1;
        roomY = display->GetPixelHeight() - rows * 4 + 1;
    } else {
        const GrPoint cell = TableCell(table);
        const std::int64_t frame = table.GetNumber("TableFrame") != 0 ? 10 : 0;
        // Two framed columns with cells of 51 pixels need (51 + 5) * 2 + 10 = 122 pixels. The
        // arithmetic is in 64 bits because the counts may be very large.
        width = (std::int64_t(cell.x) + 5) * columns + frame;
        height = (std::int64_t(cell.y) + 5) * rows + frame;
        room = display->GetPixelWidth();
        roomY = display->GetPixelHeight();
    }
    const bool wide = width >= room;
    const bool high = height >= roomY;
    // The scalable font's height finding comes before its width finding, the fixed fonts' after.
    if (high && (IsScalableTable(table) || !wide))
        badField = table.FindField("Rows");
    else if (wide)
        badField = table.FindField("Columns");
    else
        return kValid;
    return kErrTooLarge;
}

} // namespace

// An adapter that carries these rules wins; otherwise the kind gets one shared base object that
// lives until the program ends. The result is null when there is no such adapter and the model
// lacks the kind, so callers must test it.
const TGrValueRules* TGrValueRules::Of(std::uint32_t kind)
{
    if (const auto* rules = dynamic_cast<const TGrValueRules*>(FindCurrentAdapter(kind)))
        return rules;
    static const TGrValueRules base;
    return CurrentModelHasKind(kind) ? &base : nullptr;
}

// Works by exclusion: a key that no test rules out is offered, including keys unknown here.
bool TGrValueRules::IsFieldOffered(std::uint32_t kind, const DDataField& field) const
{
    const std::string_view key = field.GetKeyView();
    if (kind == kTypeGrAlarmBanner)
        return false;  // its own queries decide over fields of later families only
    if (key == "Pattern")
        return kind == kTypeGrAnaBar;
    // Must stay ahead of the general colour test below, which refuses colour keys for the other
    // kinds. Without a current model the table has no colours either.
    if (kind == kTypeGrNumericTable && IsColorKey(key)) {
        const ModelQueries* model = GetCurrentModel();
        return model && model->HasColors();
    }
    if (IsColorKey(key) || (kind == kTypeGrAnaSMeter && IsMeterBarKey(key)))
        return false;
    return key != "AMPM";
}

// The first test that matches the key decides, so tests for one kind must stand before the general
// test of the same key. Only the candidate itself is judged; rules between fields belong to
// ValidateObject. Callers must take both 0 and 1001 as success.
int TGrValueRules::ValidateField(std::uint32_t kind, const DDataField& candidate) const
{
    const std::string_view key = candidate.GetKeyView();
    const double value = NumberOf(candidate);
    // CheckWordIO takes a field that is not const, hence the cast.
    if (key == "IO" || key == "StartIO")
        return CheckWordIO(const_cast<DDataField&>(candidate));
    if (key == "MinValue" || key == "MaxValue" || key == "Offset" || key.starts_with("BarValue"))
        return CheckMagnitude(value);
    // Zero needs its own refusal because CheckMagnitude accepts it. Negative gains pass.
    if (key == "Gain")
        return value == 0 ? kErrTooSmall : CheckMagnitude(value);
    if (key == "Columns" || key == "Rows")
        return value < 1 ? kErrTooSmall : kValid;
    if (key == "Direction" && kind == kTypeGrNumericTable)
        return kValid;
    // Bars know four directions, the remaining kinds two; numeric tables have already returned
    // above with any value.
    if (key == "Direction")
        return CheckBetween(value, 1, kind == kTypeGrAnaBar ? 4 : 2);
    if (key == "Indicator")
        return kind == kTypeGrAnaBar ? CheckBetween(value, 1, 4) : kValid;
    if (kind == kTypeGrTCPIPCmdPrompt && (key == "Columns" || key == "Rows"))
        return value < 1 ? kErrTooSmall : kValid;
    // The banner's limit of 40 must be tested before the general Positions rule, which would stop
    // it at 20 or less.
    if (kind == kTypeGrAlarmBanner && key == "Positions")
        return value < 1 ? kErrTooSmall : value > 40 ? kErrTooLarge : kValid;
    if (kind == kTypeGrAlarmBanner && key == "Index")
        return value < 4 ? kValid : kErrOutOfRange;
    // Lines count from 1 up to and including the list length of the alarm setup. Without a setup
    // no line is valid.
    if (kind == kTypeGrAlarmBanner && key == "ListLineNo") {
        const DSetupAlarm* setup = GetSetupAlarm();
        return value >= 1 && setup && value <= setup->m_listLength.GetValue() ? kValid : kErrUndefinedAlarmListLine;
    }
    // A full circle of 360 is still valid. FitToArc draws its own line at 180.
    if (key == "Angle")
        return value == 0 ? kErrNotValid : value > 360 ? kErrTooLarge : kValid;
    if (key == "Positions") {
        // The limit of 45 for kTypeGrAscii is fixed; the others depend on the display's text
        // columns.
        const double most = kind == kTypeGrAscii ? 45 : MostTextPositions();
        return value == 0 ? kErrTooSmall : value > most ? kErrTooLarge : kValid;
    }
    // Zero decimals are valid. The number is not compared with Positions here.
    if (key == "Decimals")
        return value > MostTextPositions() ? kErrTooLarge : kValid;
    // Value 2 is accepted too, but with code 1001 instead of 0.
    if (key == "ValueForm")
        return value == 1 ? kValid : value == 2 ? kValidNoMessage : kErrNotValid;
    if (key == "Adjust")
        return value == 2 || value == 3 ? kValid : kErrNotPositiveOrZero;
    const Terminal* terminal = GetCurrentTerminal();
    // The terminal decides which frames exist, so without one every frame value fails, even 0.
    if (key == "Frame" || key == "TableFrame" || key == "ItemFrame")
        return terminal ? terminal->ValidateFrameType(int(value)) : kErrFrameType;
    if (key == "SecurityLevel")
        return terminal ? terminal->ValidateSecurityLevel(int(value)) : kErrSecurityLevel;
    // These two kinds have their colours checked by the terminal. The test must come before the
    // next one, which accepts any colour with 1001.
    if ((kind == kTypeGrSysMonitor || kind == kTypeGrTCPIPCmdPrompt) && IsColorKey(key))
        return terminal ? terminal->ValidateColor(int(value)) : kErrNotValid;
    if (IsColorKey(key))
        return kValidNoMessage;
    return kValid;
}

// Stops at the first failure and names its field. Single fields come first, so the range tests
// work on values that have passed their own checks, as far as the kind lists them.
int TGrValueRules::ValidateObject(GrValueFields& object, DDataField*& badField) const
{
    const GrValueKind& kind = object.GetKind();
    for (const char* key : kind.checks) {
        DDataField* field = object.FindField(key);
        // A field that the object lacks or that is not available cannot fail the object.
        if (!field || !field->IsAvailable())
            continue;
        // 1001 (valid, nothing to report) lets the later checks run.
        if (const int code = ValidateField(kind.type, *field); code != kValid && code != kValidNoMessage) {
            badField = field;
            return code;
        }
    }
    // Either may be null for kinds without a range. The tests below that compare them do not check
    // again, so a kind given such a test must have both fields.
    DDataField* minimum = object.FindField("MinValue");
    DDataField* maximum = object.FindField("MaxValue");
    switch (kind.rangeTest) {
    case GrRangeTest::None:
        return kValid;
    case GrRangeTest::MaxNotBelowMin:
        // Equal limits pass in this test; only a maximum below the minimum fails.
        if (NumberOf(*maximum) < NumberOf(*minimum)) {
            badField = minimum;
            return kErrMinNotBelowMax;
        }
        return kValid;
    case GrRangeTest::RangeAndScale: {
        const double low = NumberOf(*minimum);
        const double high = NumberOf(*maximum);
        // A scale needs a real span, so equal limits fail here, with a code of their own: 100 to 0
        // is reversed, 50 to 50 is equal.
        if (high <= low) {
            badField = minimum;
            return high < low ? kErrMinNotBelowMax : kErrMinEqualsMax;
        }
        const TDisplay* display = Display();
        return CheckScale(*object.FindField("ScaleDiv"), *object.FindField("ScaleTic"), *minimum, *maximum, badField,
                          display ? display->GetPixelWidth() : 0);
    }
    case GrRangeTest::LastRegister: {
        DIOValue* io = object.GetIO();
        // An object without a signal has no last register to check.
        if (!io || io->IsEmpty())
            return kValid;
        // Two characters share a register: 5 positions reach (5 - 1) / 2 = 2 registers past the
        // first. The floor of 1 keeps the offset from going negative.
        const auto positions = std::int32_t(std::max(object.GetNumber("Positions"), 1.0));
        const DIOValue last = io->Offset((positions - 1) / 2);
        // An offset that yields the same signal although it should have moved counts as past the
        // end. With 1 or 2 positions the offset is 0 and the same signal is right.
        if ((positions > 2 && last == *io) || !last.IsValid()) {
            badField = io;
            return kErrEndIOAboveBound;
        }
        return kValid;
    }
    case GrRangeTest::TableRun: {
        DIOValue* io = object.GetIO();
        if (io && !io->IsEmpty()) {
            // Each cell takes one step of the signal: 2 columns by 2 rows end at offset 3.
            const auto cells = std::int32_t(std::max(object.GetNumber("Columns") * object.GetNumber("Rows"), 1.0));
            DIOValue last = io->Offset(cells - 1);
            // As for the last register, an unmoved signal means the end was passed; a single cell
            // is exempt. The last signal must also pass CheckIO.
            if ((cells > 1 && last == *io) || !last.IsValid() || CheckIO(last) != kValid) {
                badField = io;
                return kErrEndIOAboveBound;
            }
        }
        if (NumberOf(*maximum) < NumberOf(*minimum)) {
            badField = minimum;
            return kErrMinNotBelowMax;
        }
        return CheckTableOnDisplay(object, badField);
    }
    }
    return kValid;
}

// Writes only the listed keys, then the values that depend on the terminal. Fields without an
// entry keep what they hold, so this suits a new object and is no full reset.
void TGrValueRules::SetDefaults(GrValueFields& object) const
{
    struct Default
    {
        std::uint32_t kind;
        const char* key;
        double value;
    };
    // One row per kind and key, applied in order, so a later row for the same pair would win. The
    // numeric kinds start with the full range of a signed 16-bit number.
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
        {kTypeGrNumericTable, "Positions", 5}, {kTypeGrNumericTable, "Adjust", 1},
        {kTypeGrNumericTable, "MinValue", -32768}, {kTypeGrNumericTable, "MaxValue", 32767},
        {kTypeGrNumericTable, "Gain", 1}, {kTypeGrNumericTable, "TableFrame", 1},
        {kTypeGrNumericTable, "ItemFrame", 1}, {kTypeGrNumericTable, "Columns", 2},
        {kTypeGrNumericTable, "Rows", 2}, {kTypeGrNumericTable, "Direction", 2},
        {kTypeGrClockAnalog, "Seconds", 1}, {kTypeGrAlarmBanner, "ListLineNo", 1},
        {kTypeGrAlarmBanner, "Positions", 30}, {kTypeGrAlarmBanner, "Ack", 1},
        {kTypeGrTCPIPCmdPrompt, "Frame", 1}, {kTypeGrTCPIPCmdPrompt, "Columns", 40},
        {kTypeGrTCPIPCmdPrompt, "Rows", 10}, {kTypeGrTCPIPCmdPrompt, "EnableAccKeys", 1},
        {kTypeGrClockDigital, "Time", 1}, {kTypeGrClockDigital, "Frame", 1},
    };
    const std::uint32_t kind = object.GetKind().type;
    if (DIOValue* io = object.GetIO())
        io->SetText("");
    for (const Default& entry : kDefaults)
        if (entry.kind == kind)
            object.SetNumber(entry.key, entry.value);
    if (kind == kTypeGrAnaFill || kind == kTypeGrNumericTable) {
        object.GetObject().SetX(0);
        object.GetObject().SetY(0);
    }
    if (kind == kTypeGrAnaFill)
        object.SetDefaultSize(1, 1);
    // Table colours come from the terminal and are left as they are when there is none.
    if (const Terminal* terminal = GetCurrentTerminal(); terminal && kind == kTypeGrNumericTable) {
        object.SetNumber("TextColor", terminal->GetDefaultFgColor());
        object.SetNumber("BgColor", terminal->GetDefaultColors().background);
    }
    // The system monitor and the prompt take the model's colours; the monitor covers the display
    // less the touch keys' column, the prompt starts in the corner in the terminal's first (second
    // from 321 pixels wide) prompt font.
    const Terminal* terminal = GetCurrentTerminal();
    // The other kinds are finished here. Without a terminal the monitor and the prompt get neither
    // colours nor a position.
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
        // A display of 320 by 240 gives a monitor of 292 by 239.
        object.SetDefaultSize(width - 28, display ? display->GetPixelHeight() - 1 : 0);
    } else if (auto* prompt = dynamic_cast<DGrDynTextFixedFont*>(&object.GetObject())) {
        // A width of 320 takes prompt font 1, a width of 321 font 2. An empty name leaves the font
        // as it was.
        const std::string size = terminal->GetPromptFontName(width < 321 ? 1 : 2);
        if (!size.empty())
            prompt->GetFontField().SetSize(size);
    }
}

// kTypeGrAnaFill is treated as a point and gets a box reaching 2 pixels each way: a point at 10,
// 10 gives 8, 8 to 12, 12. Other kinds use their own rectangle.
GrRect TGrValueRules::GetBoundingRect(const GrValueFields& object) const
{
    const DGrObject& graphic = object.GetObject();
    if (object.GetKind().type != kTypeGrAnaFill)
        return graphic.GetRect();
    const std::int32_t x = graphic.GetX();
    const std::int32_t y = graphic.GetY();
    return {x - 2, y - 2, x + 2, y + 2};
}

// Finds the largest circle around the middle of the rectangle, less 4 pixels for a frame. FitToArc
// goes the other way.
void TGrValueRules::GetScaleCircle(const GrValueFields& meter, const GrRect& rect, GrPoint& centre,
                                   std::int32_t& radius) const
{
    // A copy is put in order, so the corners may come in swapped.
    GrRect r = rect;
    r.Normalize();
    const std::int32_t inset = meter.GetNumber("Frame") != 0 ? 4 : 0;
    // The sum is made in 64 bits, since two large coordinates could overflow 32.
    centre = {std::int32_t((std::int64_t(r.Left()) + r.Right()) / 2),
              std::int32_t((std::int64_t(r.Top()) + r.Bottom()) / 2)};
    // A framed rectangle 101 wide and 81 high gives (81 - 1) / 2 - 4 = 36. Very small rectangles
    // still get a radius of 1.
    radius = std::max((std::min(r.Width(), r.Height()) - 1) / 2 - inset, 1);
}

// Adds back the 4 frame pixels that GetScaleCircle takes off, so both must change together. A
// framed radius of 36 around 50, 50 gives 10, 10 to 90, 90.
GrRect TGrValueRules::FitToArc(const GrValueFields& meter, const GrPoint& centre, std::int32_t radius) const
{
    const std::int32_t reach = radius + (meter.GetNumber("Frame") != 0 ? 4 : 0);
    // An arc of up to 180 degrees needs only the upper half, so the rectangle then ends at the
    // centre's height.
    const bool upperHalf = meter.GetNumber("Angle") <= 180;
    const std::int64_t x = centre.x;
    const std::int64_t y = centre.y;
    return {GrClamp(x - reach), GrClamp(y - reach), GrClamp(x + reach), upperHalf ? centre.y : GrClamp(y + reach)};
}

std::uint32_t TGrValueRules::GetClockCharCount(const GrValueFields& clock) const
{
    std::uint32_t count = 0;
    // One separator goes between shown parts, none before the first: all three take 3 + 1 + 8 + 1
    // + 8 = 21 characters, the date alone 8.
    for (const auto& [key, length] : {std::pair{"Weekday", 3u}, std::pair{"Date", 8u}, std::pair{"Time", 8u}})
        if (clock.GetNumber(key) != 0)
            count += (count != 0 ? 1 : 0) + length;
    // A clock that shows nothing still counts one character, so its width cannot become zero.
    return std::max(count, 1u);
}

GrPoint TGrValueRules::GetTableSize(const GrValueFields& table) const
{
    const DFFont& font = static_cast<const DGrDynText&>(table.GetObject()).GetFontField();
    if (IsScalableTable(table)) {
        // A scalable font stores the size of the whole table, not of one character. While either
        // side is 0, the size is worked out at 8 pixels per character and row instead.
        if (font.GetWidth() != 0 && font.GetHeight() != 0)
            return {std::int32_t(font.GetWidth()), std::int32_t(font.GetHeight())};
        return ScalableTableSize(table, 8);
    }
    // Cells and counts from a file can be as large as their fields hold: the size stops at the limits.
    const GrPoint cell = TableCell(table);
    const std::int64_t frame = table.GetNumber("TableFrame") != 0 ? 10 : 0;
    // Two framed columns with cells of 51 pixels give (51 + 4) * 2 + 1 + 10 = 121.
    // CheckTableOnDisplay allows 5 pixels per cell and gets 122 for the same table.
    return {GrClamp((std::int64_t(cell.x) + 4) * std::int32_t(table.GetNumber("Columns")) + 1 + frame),
            GrClamp((std::int64_t(cell.y) + 4) * std::int32_t(table.GetNumber("Rows")) + 1 + frame)};
}

// Moves the table to the rectangle's corner, changes its font to suit the size, and last pulls it
// back onto the display. Columns and rows stay as they are.
void TGrValueRules::FitTableToRect(GrValueFields& table, const GrRect& rect) const
{
    auto& object = static_cast<DGrDynText&>(table.GetObject());
    object.SetX(rect.Left());
    object.SetY(rect.Top());
    const TDisplay* display = Display();
    // Without a display the limit of 1 makes a scalable table fall to its least size.
    const std::int32_t displayWidth = display ? display->GetPixelWidth() : 1;
    const std::int32_t displayHeight = display ? display->GetPixelHeight() : 1;
    DGrDynText::FontField& font = object.GetFontField();
    const ModelQueries* model = GetCurrentModel();
    if (IsScalableTable(table)) {
        // The scalable font holds the table's size.
        const GrPoint least = LeastScalableTable(table);
        // The least size is applied last and so wins over both the rectangle and the display.
        const std::int32_t width = std::max(std::min(rect.Width(), displayWidth), least.x);
        const std::int32_t height = std::max(std::min(rect.Height(), displayHeight), least.y);
        font.SetResizableSize(std::uint32_t(width), std::uint32_t(height));
    } else {
        // The fixed sizes from the largest down; the smallest accepted one stays when none fits.
        for (int i = font.DFFixedFont::GetSizeCount() - 1; i >= 0 && model; --i) {
            // Sizes are tried on a separate font, so one the model refuses never reaches the
            // table.
            DGrDynText::FontField candidate;
            candidate.SetSize(font.DFFixedFont::GetSizeChoice(i));
            if (model->ValidateFontSize(FontSize(int(candidate.GetWidth()), int(candidate.GetHeight()),
                                                 candidate.GetSizeText())) != kValid)
                continue;
            // The size must be set before measuring, because GetTableSize reads the table's own
            // font. This is also why the last accepted size stays when the loop ends without a
            // fit.
            font.SetSize(candidate.GetSizeText());
            // An empty rectangle accepts no size, so the loop runs down to the smallest. The width
            // must also fit the display; the height is held against the rectangle alone.
            const GrPoint size = GetTableSize(table);
            if (rect.Width() > 0 && rect.Height() > 0 && size.x <= rect.Width() && size.y <= rect.Height() &&
                size.x <= displayWidth)
                break;
        }
    }
    // Has to come last, since it depends on the final size; it may move the table away from the
    // corner asked for.
    TGrDynTextRules::KeepOnDisplay(object);
}
