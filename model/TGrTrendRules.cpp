/*
 * Decides which trend fields a family offers, how each value is checked and what a new trend
 * contains. The methods are driven by the table behind m_family: its offered bits, generation and
 * limits select the branches, so families can differ by data as well as by overriding.
 * ValidateObject sends the fields through CheckFieldValue first and then tests them against each
 * other: limits, memory, value scale and time axis. That order matters, because the later steps
 * read values the earlier ones have checked and, for times, possibly rewritten.
 */
#include "model/TGrTrendRules.h"

#include "core/DIOValue.h"
#include "core/FieldChecks.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DGrTrend.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

using F = TrendField;

constexpr std::uint32_t kAlways = TrendBit(F::IO) | TrendBit(F::XSampleInt) | TrendBit(F::XTimeRange) |
                                  TrendBit(F::YScale) | TrendBit(F::TimeScaleDiv) | TrendBit(F::TimeScaleTic) |
                                  TrendBit(F::MinValue) | TrendBit(F::MaxValue) | TrendBit(F::ScaleDiv) |
                                  TrendBit(F::ScaleTic);
// These fields need more than their offered bit: IsFieldUsed also asks whether the model has
// colours.
constexpr std::uint32_t kColours =
    TrendBit(F::BgColor) | TrendBit(F::ScaleColor) | TrendBit(F::PlotColor) | TrendBit(F::GridColor);

// The answers of the base trend adapter.
constexpr TrendFamily kRootFamily{2, kAlways | TrendBit(F::XSampleCount) | TrendBit(F::ValueForm)};

constexpr std::uint32_t kStringDataType1 = 4096;
constexpr std::uint32_t kStringDataType2 = 8192;
constexpr unsigned kTooManyTimeDivisionsText = 472;
constexpr unsigned kTooManyTimeTicsText = 471;

bool Passes(int code)
{
    return code == kValid || code == kValidNoMessage;
}

double NumberOf(const DDataField& field)
{
    // Floating-point fields are read directly; whatever else comes in is read as an integer
    // through FieldValue and converted.
    if (auto* number = dynamic_cast<const DRangedField<double>*>(&field))
        return number->GetValue();
    return double(FieldValue(field));
}

// Checks a time and also normalises it: an accepted "0:4:0" is written back to the field as
// "00:04:00". Callers must therefore expect the candidate to change. With notZero set, a
// well-formed time of zero seconds is refused as well.
int CheckTimeText(DDataField& field, bool notZero, bool clamped)
{
    int seconds = 0;
    std::string fixed;
    if (!TGrTrendRules::ReadTime(field.GetText(), seconds, &fixed, clamped))
        return kErrInvalidTime;
    // The field is written only when the text differs, so a time already in normal form is left
    // alone.
    if (fixed != field.GetText())
        field.SetText(fixed);
    return notZero && seconds == 0 ? kErrInvalidTime : kValid;
}

int CheckColour(const DDataField& field)
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->ValidateColor(int(FieldValue(field))) : kErrColor;
}

int CheckWordRegister(DDataField& field)
{
    if (const int code = CheckIO(field); code != kValid)
        return code;
    auto& io = static_cast<DIOValue&>(field);
    constexpr std::uint32_t kDoubleWord = 4;
    // A double word gets its own error code, so it has to be caught before the general word test.
    // An empty address passes both.
    if (!io.IsEmpty() && io.GetDataType() == kDoubleWord)
        return kErrDoubleWord;
    return io.IsEmpty() || IsAnalogIO(io) ? kValid : kErrIONotWord;
}

std::int32_t DisplayHeight()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display ? display->GetPixelHeight() : 0;
}

} // namespace

// The other methods use m_family without a null test, so it must point to a table from
// construction on, and that table must outlive the rules.
TGrTrendRules::TGrTrendRules() : m_family(&kRootFamily) {}

const TGrTrendRules* TGrTrendRules::Current()
{
    ModelQueries* model = GetCurrentModel();
    return model ? Of(*model) : nullptr;
}

const TGrTrendRules* TGrTrendRules::Of(ModelQueries& model)
{
    // The model's own adapter has priority; the shared base rules answer only if the model has
    // trends at all.
    if (const auto* rules = dynamic_cast<const TGrTrendRules*>(model.FindAdapter(kTypeGrTrend)))
        return rules;
    static const TGrTrendRules base;
    return model.HasObjectKind(kTypeGrTrend) ? &base : nullptr;
}

// Parses three numbers separated by colons into seconds. On failure it returns false and leaves
// both seconds and fixed untouched, so a caller that ignores the result keeps its starting value.
bool TGrTrendRules::ReadTime(std::string_view text, int& seconds, std::string* fixed, bool clamped)
{
    int parts[3] = {};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != ':')
                return false;
            ++at;
        }
        const std::size_t start = at;
        // Each part takes one to four digits, which also keeps the sum small. In "12345:00:00" the
        // fifth digit stands where the colon is expected, so the text is refused.
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 4)
            parts[i] = parts[i] * 10 + (text[at++] - '0');
        if (at == start)
            return false;
    }
    // Anything after the third number, even a space, makes the text invalid.
    if (at != text.size())
        return false;
    // Clamping comes before the range test and turns too large parts into the highest allowed
    // ones: "120:75:10" becomes 99:59:10, or 359950 seconds. Unclamped, the same text is refused.
    if (clamped) {
        parts[0] = std::min(parts[0], 99);
        parts[1] = std::min(parts[1], 59);
        parts[2] = std::min(parts[2], 59);
    }
    // The hours may reach 23, or 23 + 76 = 99 when clamped.
    if (parts[0] > 23 + (clamped ? 76 : 0) || parts[1] > 59 || parts[2] > 59)
        return false;
    seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
    if (fixed) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", parts[0], parts[1], parts[2]);
        *fixed = buffer;
    }
    return true;
}

bool TGrTrendRules::IsFieldUsed(TrendField field) const
{
    // The family's table is asked first; a field missing there is unused even on a model with
    // colours.
    if ((m_family->offered & TrendBit(field)) == 0)
        return false;
    if ((kColours & TrendBit(field)) == 0)
        return true;
    // Without a current model the colour fields count as unused.
    const ModelQueries* model = GetCurrentModel();
    return model && model->HasColors();
}

bool TGrTrendRules::IsCurveDataTypeAllowed(std::uint32_t dataType) const
{
    // A family open to any curve type still excludes the two string types; the others accept 2 and
    // 1024 and nothing else.
    if (m_family->anyCurveDataType)
        return dataType != kStringDataType1 && dataType != kStringDataType2;
    return dataType == 2 || dataType == 1024;
}

int TGrTrendRules::CheckName(std::string_view name) const
{
    const TrendFamily::Generation generation = m_family->generation;
    // The name rules tighten by generation: the root has none, later ones limit length and
    // characters but let an empty name pass, and kJ700 also demands a name that is filled in and
    // unique.
    if (generation == TrendFamily::kRoot)
        return kValidNoMessage;
    if (name.size() > GetTextFieldMaxLength())
        return kErrStringTooLong;
    if (name == "DATABUFF")
        return kErrNotValid;
    // The cast is needed because isalnum is undefined for negative char values.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return kErrInvalidCharacter;
    if (generation != TrendFamily::kJ700)
        return kValid;
    if (name.empty())
        return kErrFieldBlank;
    // One use is allowed, which leaves room for the trend being checked; a second one makes the
    // name ambiguous.
    return DGrTrend::CountNameUses(name) > 1 ? kErrNameNotUnique : kValid;
}

int TGrTrendRules::CheckField(TrendField field, DDataField& candidate) const
{
    // ValidateObject calls CheckFieldValue directly, so it does not pass through this method.
    return CheckFieldValue(field, candidate);
}

// Answers by generation and family flags and does not ask IsFieldUsed; ValidateObject does that
// beforehand. kValidNoMessage stands for a field the family does not check. The candidate is not
// const because the time checks may rewrite its text.
int TGrTrendRules::CheckFieldValue(TrendField field, DDataField& candidate) const
{
    const TrendFamily::Generation generation = m_family->generation;
    const bool later = generation == TrendFamily::kJ700;
    switch (field) {
    case F::IO: {
        if (const int code = CheckIO(candidate); code != kValid)
            return code;
        auto& io = static_cast<DIOValue&>(candidate);
        const std::uint32_t dataType = io.GetDataType();
        // An address without a data type of its own takes the driver's default.
        return io.IsEmpty() || dataType == 0 || io.IsDataTypeAllowed(dataType) ? kValid : kErrIONotWord;
    }
    case F::EnableIO:
        return generation == TrendFamily::kRoot ? kValidNoMessage : CheckBitIO(candidate);
    case F::EraseTrendDataIO:
        return CheckBitIO(candidate);
    case F::SampleFullIO:
        // The sample-full and Y-limit fields are checked together or not at all, depending on this
        // one flag of the family.
        return m_family->sixCurveChecks ? CheckBitIO(candidate) : kValidNoMessage;
    case F::YMinValueIO:
    case F::YMaxValueIO:
        return m_family->sixCurveChecks ? CheckWordRegister(candidate) : kValidNoMessage;
    case F::SampleFullLimit:
        return m_family->sixCurveChecks ? kValid : kValidNoMessage;
    case F::MinValue:
    case F::MaxValue:
    case F::ScaleDiv:
    case F::ScaleTic:
        return kValid;
    case F::YScale: {
        const std::int64_t value = FieldValue(candidate);
        return value >= 1 && value <= 4 ? kValid : kErrNotValid;
    }
    case F::ValueForm: {
        if (later)
            return kValidNoMessage;
        const std::int64_t value = FieldValue(candidate);
        // Form 1 is fully valid, form 2 passes with kValidNoMessage, and other values are refused.
        return value == 1 ? kValid : value == 2 ? kValidNoMessage : kErrNotValid;
    }
    case F::XSampleInt:
    case F::XTimeRange:
        // The sampling interval and the time range must be longer than zero.
        return CheckTimeText(candidate, true, later);
    case F::TimeScaleDiv:
    // Division and tic may be zero, unlike the interval and the range above.
    case F::TimeScaleTic:
        return CheckTimeText(candidate, false, later);
    case F::XSampleCount: {
        const std::int64_t count = FieldValue(candidate);
        if (count == 0)
            return kErrNotPositive;
        return count > std::int64_t(m_family->maxSampleCount) ? kErrTooLarge : kValid;
    }
    case F::Name:
        return CheckName(candidate.GetText());
    case F::Gain: {
        if (!later)
            return kValidNoMessage;
        const double gain = NumberOf(candidate);
        // Zero has its own code and is tested first, since the range check is only about the
        // number's size.
        return gain == 0 ? kErrTooSmall : CheckFloatRange(gain);
    }
    case F::Offset:
        return later ? CheckFloatRange(NumberOf(candidate)) : kValidNoMessage;
    case F::Frame: {
        if (!later)
            return kValidNoMessage;
        const Terminal* terminal = GetCurrentTerminal();
        return terminal ? terminal->ValidateFrameType(int(FieldValue(candidate))) : kErrFrameType;
    }
    case F::BgColor:
    case F::ScaleColor:
    case F::PlotColor:
    case F::GridColor:
        return later ? CheckColour(candidate) : kValidNoMessage;
    case F::Grid:
        return later ? kValid : kValidNoMessage;
    }
    return kValidNoMessage;
}

int TGrTrendRules::ValidateObject(DGrTrend& trend, DDataField*& failing) const
{
    // The field checks in the family's order; each where the family offers the field.
    const auto check = [&](TrendField field, DDataField& value, bool always = false) -> int {
        // always lets the curve addresses be checked without asking the family's offered bits.
        if (!always && !IsFieldUsed(field))
            return kValid;
        const int code = CheckFieldValue(field, value);
        if (!Passes(code))
            failing = &value;
        // Folds kValidNoMessage into kValid, so the steps below can go on with a plain comparison
        // to kValid.
        return Passes(code) ? kValid : code;
    };
    // The loop is bounded by the family's curve count and by the curves a trend stores, so a
    // larger family count cannot run past them. A curve is finished before the next begins: a bad
    // gain on curve 0 is reported before a bad address on curve 1.
    for (int c = 0; c < int(GetCurveCount()) && c < DGrTrend::kCurves; ++c) {
        int code = check(F::IO, trend.GetCurveIO(c), true);
        if (code == kValid)
            code = check(F::PlotColor, trend.GetPlotColor(c));
        if (code == kValid)
            code = check(F::Offset, trend.GetOffset(c));
        if (code == kValid)
            code = check(F::Gain, trend.GetGain(c));
        if (code != kValid)
            return code;
    }
    // The frame is checked only where the background colour is in use too; otherwise its entry is
    // null and the loop passes over it.
    const bool framed = IsFieldUsed(F::BgColor);
    // The table's order decides which error is reported first. The time entries may be normalised
    // here, before the time axis reads them further down.
    const std::pair<TrendField, DDataField*> fields[] = {
        {F::YScale, &trend.GetYScale()},
        {F::ValueForm, &trend.GetValueForm()},
        {F::XSampleInt, &trend.GetXSampleInt()},
        {F::XTimeRange, &trend.GetXTimeRange()},
        {F::TimeScaleTic, &trend.GetTimeScaleTic()},
        {F::TimeScaleDiv, &trend.GetTimeScaleDiv()},
        {F::Frame, framed ? &trend.GetFrameField() : nullptr},
        {F::BgColor, &trend.GetBgColorField()},
        {F::ScaleColor, &trend.GetScaleColorField()},
        {F::Grid, &trend.GetGrid()},
        {F::GridColor, &trend.GetGridColor()},
        {F::Name, &trend.GetName()},
    };
    for (const auto& [field, value] : fields)
        if (value)
            if (const int code = check(field, *value); code != kValid)
                return code;

    const double minimum = trend.GetMinValue().GetValue();
    const double maximum = trend.GetMaxValue().GetValue();
    // Must come before the scale check, which takes these two as its ends. Equal limits get a code
    // of their own: 5 and 5 gives kErrMinEqualsMax, 6 and 5 gives kErrMinNotBelowMax.
    if (minimum >= maximum) {
        failing = &trend.GetMinValue();
        return minimum > maximum ? kErrMinNotBelowMax : kErrMinEqualsMax;
    }
    // Only an adapter can tell the memory size, so a trend without one skips this test. An
    // oversized trend is reported on its sample count.
    if (ObjectAdapter* adapter = trend.GetAdapter(); adapter && adapter->GetMemorySize(trend) > GetMaxMemorySize()) {
        failing = &trend.GetXSampleCount();
        return kErrObjectTooLarge;
    }
    if (CheckFieldValue(F::XSampleCount, trend.GetXSampleCount()) != kValid) {
        failing = &trend.GetXSampleCount();
        return kErrTooLarge;
    }

    // The Y scale in whole numbers, at most one mark per pixel row.
    const int rows = DisplayHeight();
    // Temporary fields carry the truncated values, 20.7 as 20, so the trend keeps its fractions.
    // Their very wide limits keep the field's own range out of the check.
    DDouble division("ScaleDiv", -1.7e300, 1.7e300, std::trunc(trend.GetScaleDiv().GetValue()));
    DDouble tic("ScaleTic", -1.7e300, 1.7e300, std::trunc(trend.GetScaleTic().GetValue()));
    const DDouble low("MinValue", -1.7e300, 1.7e300, std::trunc(minimum));
    const DDouble high("MaxValue", -1.7e300, 1.7e300, std::trunc(maximum));
    DDataField* scaleFailing = nullptr;
    if (const int code = CheckScale(division, tic, low, high, scaleFailing, rows); code != kValid) {
        // CheckScale points at one of the temporaries, which end with this call, so the result has
        // to be translated to the trend's own field. Whatever is not the division is reported on
        // the tic.
        failing = scaleFailing == &division ? static_cast<DDataField*>(&trend.GetScaleDiv()) : &trend.GetScaleTic();
        return code;
    }

    // The time axis in seconds.
    int range = 0, timeDivision = 0, timeTic = 0;
    const bool clamped = m_family->generation == TrendFamily::kJ700;
    // The results are ignored: a text that cannot be read leaves its variable at 0. clamped has to
    // match the mode used in the field checks, or hours above 23 would be refused here.
    ReadTime(trend.GetXTimeRange().GetText(), range, nullptr, clamped);
    ReadTime(trend.GetTimeScaleDiv().GetText(), timeDivision, nullptr, clamped);
    ReadTime(trend.GetTimeScaleTic().GetText(), timeTic, nullptr, clamped);
    // The defaults give a range of 240 and a tic of 30 seconds and pass; a tic of 00:05:00 is 300
    // seconds and fails.
    if (timeTic > range) {
        failing = &trend.GetTimeScaleTic();
        return kErrScaleTic;
    }
    // The time axis reuses the value-scale check by treating it as a scale from 0 to the range in
    // seconds, again with temporaries and the same row limit.
    DDouble timeDivisionField("TimeScaleDiv", -1.7e300, 1.7e300, timeDivision);
    DDouble timeTicField("TimeScaleTic", -1.7e300, 1.7e300, timeTic);
    const DDouble zero("MinValue", -1.7e300, 1.7e300, 0.0);
    const DDouble span("MaxValue", -1.7e300, 1.7e300, range);
    scaleFailing = nullptr;
    int code = CheckScale(timeDivisionField, timeTicField, zero, span, scaleFailing, rows);
    if (code == kValid)
        return kValid;
    failing = scaleFailing == &timeDivisionField ? static_cast<DDataField*>(&trend.GetTimeScaleDiv())
                                                 : &trend.GetTimeScaleTic();
    // For these two codes a text about the time axis is stored first, and kComposedMessage is
    // returned in place of the code. Callers that look for the original codes will see them for
    // the value scale only.
    if (code == kErrTooManyScaleDivisions || code == kErrTooManyScaleTics) {
        SetPendingMessage(LoadResString(code == kErrTooManyScaleDivisions ? kTooManyTimeDivisionsText
                                                                          : kTooManyTimeTicsText));
        code = kComposedMessage;
    }
    return code;
}

// Works in two stages: values for every generation, then position, name, grid, font and colours
// for kJ700 alone. Other generations keep whatever those later fields already held.
void TGrTrendRules::SetDefaults(DGrTrend& trend) const
{
    // Resets every stored curve, including those beyond the family's curve count.
    for (int c = 0; c < DGrTrend::kCurves; ++c) {
        trend.GetCurveIO(c).SetText("");
        trend.GetGain(c).SetValue(1.0);
        trend.GetOffset(c).SetValue(0.0);
    }
    trend.GetMinValue().SetValue(0.0);
    trend.GetMaxValue().SetValue(100.0);
    trend.GetValueForm().SetValue(1);
    trend.GetXSampleInt().SetText("00:00:10");
    trend.GetXSampleCount().SetValue(100);
    // The time defaults fit together: 240 seconds hold 2 divisions of 120 and 8 tics of 30.
    trend.GetXTimeRange().SetText("00:04:00");
    trend.GetYScale().SetValue(3);
    trend.GetScaleDiv().SetValue(20.0);
    trend.GetScaleTic().SetValue(10.0);
    trend.GetTimeScaleDiv().SetText("00:02:00");
    trend.GetTimeScaleTic().SetText("00:00:30");
    trend.GetFrameField().SetValue(0);
    if (m_family->generation != TrendFamily::kJ700)
        return;

    trend.SetX(0);
    trend.SetY(0);
    trend.SetRight(0);
    trend.SetBottom(0);
    // Replaces the 0 set above with the family's own frame, so this line has to come later.
    trend.GetFrameField().SetValue(m_family->frameDefault);
    trend.GetGrid().SetValue(1);
    trend.GetEnableIO().SetText("");
    trend.GetName().SetText("");
    const Terminal* terminal = GetCurrentTerminal();
    if (terminal) {
        const std::string font = terminal->GetFontName(0);
        // An empty font name leaves the font field as it was.
        if (!font.empty())
            trend.GetFontField().SetSize(font);
    }
    // Without a terminal the colours come from a default-constructed DefaultColors, so the fields
    // are still set.
    const DefaultColors colours = terminal ? terminal->GetDefaultColors() : DefaultColors{};
    trend.GetBgColorField().SetValue(std::uint32_t(colours.background));
    trend.GetScaleColorField().SetValue(std::uint32_t(colours.foreground));
    trend.GetGridColor().SetValue(std::uint32_t(colours.trendGrid));
    // The terminal supplies colours for the first two curves only; the family's table covers the
    // rest.
    trend.GetPlotColor(0).SetValue(std::uint32_t(colours.trendCurve1));
    trend.GetPlotColor(1).SetValue(std::uint32_t(colours.trendCurve2));
    // Curve 2 takes entry 0, curve 3 entry 1, so the table needs kCurves - 2 entries. Raising
    // kCurves means extending it in every kJ700 family.
    for (int c = 2; c < DGrTrend::kCurves; ++c)
        trend.GetPlotColor(c).SetValue(m_family->laterCurveColors[std::size_t(c - 2)]);
}
