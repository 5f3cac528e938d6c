/*
 * Turns a DGrTrend into a terminal's transfer record and back, and counts its memory, lays it out,
 * fits it and paints it for twelve named adapters. Constant families and variants select the
 * behaviour, so the single class TOGrTrend branches on its variant instead of having subclasses.
 * RecordOf builds the ordered field list that WriteObject and ReadObject both walk, and FieldFor
 * links its entries to the trend's data fields. GetPlotArea serves writing, fitting and painting
 * alike. Key names lead questions about a field to TGrTrendRules, or to TOGrObject when the key is
 * not in the trend table.
 */
#include "adapters/graphics/TOGrTrend.h"

#include "adapters/graphics/BasePainting.h"
#include "adapters/graphics/J300Painting.h"
#include "adapters/graphics/J700Painting.h"
#include "core/FieldChecks.h"
#include "model/TransferValues.h"

#include "adapters/graphics/GrRecord.h"
#include "core/DDataField.h"
#include "core/DFuncContainer.h"
#include "core/FontSize.h"
#include "model/DGrTrend.h"
#include "model/DGraphicBlock.h"
#include "raster/canvas/PlotLayout.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace {

using F = TrendField;

// Folds a field list into one mask by OR, so a field listed twice does no harm and an empty list
// gives 0.
constexpr std::uint32_t Bits(std::initializer_list<TrendField> fields)
{
    std::uint32_t bits = 0;
    for (TrendField field : fields)
        bits |= TrendBit(field);
    return bits;
}

// Each family mask below includes these bits; the other groups are added per family.
constexpr std::uint32_t kAlways = Bits({F::IO, F::XSampleInt, F::XTimeRange, F::YScale, F::TimeScaleDiv,
                                        F::TimeScaleTic, F::MinValue, F::MaxValue, F::ScaleDiv, F::ScaleTic});
constexpr std::uint32_t kColours = Bits({F::BgColor, F::ScaleColor, F::PlotColor, F::GridColor});
constexpr std::uint32_t kNamed = Bits({F::EnableIO, F::Name});
constexpr std::uint32_t kScaled = Bits({F::Frame, F::Gain, F::Offset}) | kColours;
// Offered by kJ600 and the six-curve families. Plain kJ700 lacks them, so the terms of CountSize
// that ask uses() about them add nothing there.
constexpr std::uint32_t kRegisters = Bits({F::YMinValueIO, F::YMaxValueIO, F::SampleFullLimit, F::SampleFullIO});
// Kept apart from kRegisters because kJ700_200 offers the registers without it; RecordOf then
// leaves the erase row out of that family's record.
constexpr std::uint32_t kErase = TrendBit(F::EraseTrendDataIO);
// kJ300 is the one family without this bit, which also turns off its counted history in
// GetHistorySize.
constexpr std::uint32_t kSamples = TrendBit(F::XSampleCount);
constexpr std::uint32_t kJ700 = kAlways | kSamples | kNamed | kScaled | TrendBit(F::Grid);
constexpr std::uint32_t kSixCurves = kJ700 | kRegisters;
// The largest 32-bit value, so no 32-bit size can exceed it.
constexpr std::uint32_t kNoLimit = 0xFFFFFFFF;

using G = TrendFamily;

// The families: curves, offered fields, generation, six-curve checks, curve data types, most
// samples, most memory, frame default, colours of curves 2 to 5.
constexpr TrendFamily kRoot{2, kAlways | kSamples | TrendBit(F::ValueForm), G::kRoot};
constexpr TrendFamily k9011{2, kAlways | kSamples | TrendBit(F::ValueForm) | kNamed, G::k9011};
constexpr TrendFamily kJ700Family{2, kJ700, G::kJ700};
constexpr TrendFamily kJ300{2, kAlways | kScaled, G::kJ700, false, false, 4800, 65535, 0};
constexpr TrendFamily kJ600{2, kAlways | kScaled | kSamples | kNamed | kRegisters | kErase, G::kJ700, false, false,
                            4800, 65535, 0};
// Differs from kJ700_400 only in the missing erase bit, which shortens the record by one field.
// Changing the bit therefore changes the transfer format as well as the offered fields.
constexpr TrendFamily kJ700_200{6, kSixCurves, G::kJ700, true, false, 4800, kNoLimit};
constexpr TrendFamily kJ700_400{6, kSixCurves | kErase, G::kJ700, true, false, 4800, kNoLimit};
constexpr TrendFamily kJ700_500{6, kSixCurves | kErase, G::kJ700, true, false, 13000, kNoLimit, 1, {3, 10, 0, 15}};
constexpr TrendFamily kJ700_600{6, kSixCurves | kErase, G::kJ700, true, false, 65534, kNoLimit, 1, {3, 10, 0, 15}};
constexpr TrendFamily kWithDataType{6, kSixCurves | kErase, G::kJ700, true, true, 65534, kNoLimit, 1, {3, 10, 0, 15}};
constexpr TrendFamily kTarvik41{6, kSixCurves | kErase, G::kJ700, true, true, 65534, kNoLimit, 1, {7, 7, 7, 7}};

using R = TrendVariant::Record;
using H = TrendVariant::History;

// record, history, trends in a project, text rows under the plot
constexpr TrendVariant kRootVariant{kRoot, R::ZAV90, H::None};
constexpr TrendVariant k9011Variant{k9011, R::ZAV90Named, H::None};
constexpr TrendVariant kJ700Variant{kJ700Family, R::J700, H::PerHundred};
// The only variant with a limit on trends: ten in a project.
constexpr TrendVariant kJ300Variant{kJ300, R::J300, H::PerHundred, 10};
constexpr TrendVariant kJ600Variant{kJ600, R::J600, H::PerHundred};
// This variant and the five after it share record, history and text rows; they differ only through
// their family, which sets limits, defaults, the data type check and the erase field.
constexpr TrendVariant kJ700_200Variant{kJ700_200, R::J700Tail, H::ByDataType, 0, 2};
constexpr TrendVariant kJ700_400Variant{kJ700_400, R::J700Tail, H::ByDataType, 0, 2};
constexpr TrendVariant kJ700_500Variant{kJ700_500, R::J700Tail, H::ByDataType, 0, 2};
constexpr TrendVariant kJ700_600Variant{kJ700_600, R::J700Tail, H::ByDataType, 0, 2};
constexpr TrendVariant kWithDataTypeVariant{kWithDataType, R::J700Tail, H::ByDataType, 0, 2};
constexpr TrendVariant kTarvik41Variant{kTarvik41, R::J700Tail, H::ByDataType, 0, 2};

// Maps adapter names to creators. Each creator is bound at compile time to a variant, and
// TOGrTrend keeps only a reference to it, so variants and families must stay objects of static
// lifetime. J700 and J710 share one variant and so behave alike.
const AdapterCreatorRow kTrendAdapters[] = {
    {"TOGrTrend", &CreateVariantAdapter<TOGrTrend, kRootVariant>},
    {"TOGrTrend_90_11", &CreateVariantAdapter<TOGrTrend, k9011Variant>},
    {"TOGrTrend_J700", &CreateVariantAdapter<TOGrTrend, kJ700Variant>},
    {"TOGrTrend_J710", &CreateVariantAdapter<TOGrTrend, kJ700Variant>},
    {"TOGrTrend_J300", &CreateVariantAdapter<TOGrTrend, kJ300Variant>},
    {"TOGrTrend_J600", &CreateVariantAdapter<TOGrTrend, kJ600Variant>},
    {"TOGrTrend_J700_200", &CreateVariantAdapter<TOGrTrend, kJ700_200Variant>},
    {"TOGrTrend_J700_400", &CreateVariantAdapter<TOGrTrend, kJ700_400Variant>},
    {"TOGrTrend_J700_500", &CreateVariantAdapter<TOGrTrend, kJ700_500Variant>},
    {"TOGrTrend_J700_600", &CreateVariantAdapter<TOGrTrend, kJ700_600Variant>},
    {"TOGrTrend_WithDataType", &CreateVariantAdapter<TOGrTrend, kWithDataTypeVariant>},
    {"TOGrTrend_TARVIK41_420", &CreateVariantAdapter<TOGrTrend, kTarvik41Variant>},
};

// What one field of the trend record carries.
enum class Src : std::uint8_t {
    // A new entry needs either a data field in FieldFor or a case of its own in both WriteObject
    // and ReadObject, because their default branches use the field pointer without a null test.
    X, Y, Right, Bottom, PlotLeft, PlotTop, PlotRight, PlotBottom, Block, YMin, YMax, SampleInt, SampleCount,
    TimeRange, YScale, YScaleDiv, YScaleTic, TimeDiv, TimeTic, CurveIO, CurveIOType, ValueForm, Frame, EnableIO,
    Name, Font, Offset, Gain, Reserved, Grid, BgColor, ScaleColor, GridColor, PlotColor, SampleFullLimit,
    SampleFullIO, YMinIO, YMaxIO, EraseIO, ObjectId,
};
// Picks the Put call when writing. Reading looks only at Text and Double: other numbers are parsed
// as whole numbers, whatever their width.
enum class Enc : std::uint8_t { Signed, Unsigned, Long, Double, Text };

struct Row
{
    // Says what is carried; form says how it goes into the message. The same source may have
    // different forms, as YMin does: Signed in the oldest record, Double in the J-series.
    Src source;
    Enc form;
    // Counted from 0. Rows that belong to no curve leave it at 0, and FieldFor ignores it for
    // them.
    int curve = 0;
};

// The oldest families' fields 1 to 25.
constexpr Row kZAV90Rows[] = {
    {Src::X, Enc::Signed}, {Src::Y, Enc::Signed}, {Src::Right, Enc::Signed}, {Src::Bottom, Enc::Signed},
    {Src::PlotLeft, Enc::Signed}, {Src::PlotTop, Enc::Signed}, {Src::PlotRight, Enc::Signed},
    {Src::PlotBottom, Enc::Signed}, {Src::Block, Enc::Signed}, {Src::YMin, Enc::Signed}, {Src::YMax, Enc::Signed},
    {Src::SampleInt, Enc::Long}, {Src::SampleCount, Enc::Signed}, {Src::TimeRange, Enc::Long},
    {Src::YScale, Enc::Signed}, {Src::YScaleDiv, Enc::Signed}, {Src::YScaleTic, Enc::Signed},
    {Src::TimeDiv, Enc::Long}, {Src::TimeTic, Enc::Long}, {Src::CurveIO, Enc::Text, 0},
    {Src::CurveIOType, Enc::Signed, 0}, {Src::CurveIO, Enc::Text, 1}, {Src::CurveIOType, Enc::Signed, 1},
    {Src::ValueForm, Enc::Signed}, {Src::Frame, Enc::Signed},
};
// Fields 26 and 27, appended only for the named record.
constexpr Row kZAV90Named[] = {{Src::EnableIO, Enc::Text}, {Src::Name, Enc::Text}};
// The J-series fields 1 to 9 and 11 to 24 (field 10 is the sample count).
constexpr Row kJHead[] = {
    {Src::Block, Enc::Signed}, {Src::X, Enc::Signed}, {Src::Y, Enc::Signed}, {Src::Right, Enc::Signed},
    {Src::Bottom, Enc::Signed}, {Src::Font, Enc::Signed}, {Src::YMin, Enc::Double}, {Src::YMax, Enc::Double},
    {Src::SampleInt, Enc::Long},
};
// A part of its own because only the J700 records carry the count at field 10. J600 sends it
// later, as the second row of kTailBRows, and J300 does not send it.
constexpr Row kJSampleCount[] = {{Src::SampleCount, Enc::Signed}};
constexpr Row kJMiddle[] = {
    {Src::TimeRange, Enc::Long}, {Src::YScale, Enc::Signed}, {Src::YScaleDiv, Enc::Double},
    {Src::YScaleTic, Enc::Double}, {Src::TimeDiv, Enc::Long}, {Src::TimeTic, Enc::Long},
    {Src::CurveIO, Enc::Text, 0}, {Src::CurveIO, Enc::Text, 1}, {Src::Offset, Enc::Double, 0},
    {Src::Offset, Enc::Double, 1}, {Src::Gain, Enc::Double, 0}, {Src::Gain, Enc::Double, 1},
    {Src::Reserved, Enc::Signed}, {Src::Frame, Enc::Signed},
};
// The J700 fields 25 to 32.
constexpr Row kJ700End[] = {
    {Src::Grid, Enc::Signed}, {Src::EnableIO, Enc::Text}, {Src::Name, Enc::Text}, {Src::BgColor, Enc::Unsigned},
    {Src::ScaleColor, Enc::Unsigned}, {Src::GridColor, Enc::Unsigned}, {Src::PlotColor, Enc::Unsigned, 0},
    {Src::PlotColor, Enc::Unsigned, 1},
};
// The nine closing fields of J600, numbers 24 to 32. The erase signal is a fixed part here, while
// the J700Tail record takes it only when the family offers it.
constexpr Row kTailBRows[] = {
    {Src::Name, Enc::Text}, {Src::SampleCount, Enc::Signed}, {Src::EnableIO, Enc::Text},
    {Src::SampleFullLimit, Enc::Unsigned}, {Src::SampleFullIO, Enc::Text}, {Src::YMinIO, Enc::Text},
    {Src::YMaxIO, Enc::Text}, {Src::EraseIO, Enc::Text}, {Src::ObjectId, Enc::Unsigned},
};
// Ends before the erase signal so that RecordOf can put that optional row between these and the
// object id.
constexpr Row kSignalRows[] = {{Src::SampleFullLimit, Enc::Unsigned}, {Src::SampleFullIO, Enc::Text},
                               {Src::YMinIO, Enc::Text}, {Src::YMaxIO, Enc::Text}};
// Closes the J300 and J700Tail records; the plain J700 record ends with the second plot colour and
// has no id.
constexpr Row kObjectIdRow[] = {{Src::ObjectId, Enc::Unsigned}};
constexpr Row kEraseRow[] = {{Src::EraseIO, Enc::Text}};

void Append(std::vector<Row>& rows, std::span<const Row> part)
{
    rows.insert(rows.end(), part.begin(), part.end());
}

// The record of a variant, field by field.
std::vector<Row> RecordOf(const TrendVariant& variant, unsigned curves, bool erase)
{
    // The order of the rows is the transfer format itself: fields carry no tags, so moving, adding
    // or dropping a row shifts the meaning of those after it. Both directions call this with the
    // same arguments, which keeps them in step.
    std::vector<Row> rows;
    switch (variant.record) {
    case R::ZAV90:
    case R::ZAV90Named:
        Append(rows, kZAV90Rows);
        if (variant.record == R::ZAV90Named)
            Append(rows, kZAV90Named);
        return rows;
    case R::J300:
    case R::J600:
        Append(rows, kJHead);
        Append(rows, kJMiddle);
        // The explicit spans give both arms one type that keeps its length; bare arrays of
        // different lengths would decay to pointers. J300 gets 9 + 14 + 1 = 24 fields, J600 gets 9
        // + 14 + 9 = 32.
        Append(rows, variant.record == R::J300 ? std::span<const Row>(kObjectIdRow) : std::span<const Row>(kTailBRows));
        return rows;
    case R::J700:
    case R::J700Tail:
        Append(rows, kJHead);
        Append(rows, kJSampleCount);
        Append(rows, kJMiddle);
        Append(rows, kJ700End);
        if (variant.record == R::J700)
            return rows;
        // The later curves are grouped by property, not by curve: the IOs of curves 2 to 5, then
        // their offsets, gains and colours. With six curves that is 4 x 4 = 16 rows after the 32
        // of J700, so the full record has 32 + 16 + 4 + 1 + 1 = 54 fields, or 53 without the erase
        // row.
        for (Src source : {Src::CurveIO, Src::Offset, Src::Gain, Src::PlotColor})
            for (int c = 2; c < int(curves); ++c)
                rows.push_back({source, source == Src::CurveIO      ? Enc::Text
                                        : source == Src::PlotColor ? Enc::Unsigned
                                                                   : Enc::Double, c});
        Append(rows, kSignalRows);
        if (erase)
            Append(rows, kEraseRow);
        Append(rows, kObjectIdRow);
        return rows;
    }
    // Reached only if the variant holds a value outside the enumerators; the empty list then makes
    // the record empty.
    return rows;
}

// Seconds of a time text hh:mm:ss, without limits on its parts; 0 when it is no such text.
std::int32_t SecondsOf(std::string_view text)
{
    // Spaces around each part are skipped, so "1: 2:03" gives 3600 + 120 + 3 = 3723. Reading stops
    // after the third part.
    std::int32_t parts[3] = {};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        // The second and third parts must begin with a colon, and the increment consumes it. The
        // size test comes first, so a text that ends early returns 0 without reading past its end.
        if (i > 0 && (at >= text.size() || text[at++] != ':'))
            return 0;
        while (at < text.size() && text[at] == ' ')
            ++at;
        const std::size_t start = at;
        // At most six digits belong to a part. In the first two parts a seventh digit then fails
        // the colon test and the result is 0.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 6)
            parts[i] = parts[i] * 10 + (text[at++] - '0');
        // A part without digits, as in "1::3" or an empty text, makes the whole text invalid.
        if (at == start)
            return 0;
        while (at < text.size() && text[at] == ' ')
            ++at;
    }
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

std::string TimeTextOf(std::int32_t seconds)
{
    // Three printed ints with sign, two colons and the terminator fit in 40 bytes.
    char text[40];
    // The inverse of SecondsOf: 3723 becomes "01:02:03". Hours are not wrapped at a day and may
    // take more than two digits, so 360000 gives "100:00:00".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// The scale side's code: 0 none, 1 left, 2 right, 3 both.
int YScaleCode(const DGrTrend& trend)
{
    // The cast serves only to reach getters that are called on a non-const trend; nothing is set
    // through it. The same holds for the casts in the sizing and layout methods.
    const std::uint32_t value = const_cast<DGrTrend&>(trend).GetYScale().GetValue();
    // The model counts from 1, the record from 0: stored 3 gives code 2. Values outside 1 to 4
    // count as no scale. ReadObject adds the 1 back.
    return value >= 1 && value <= 4 ? int(value) - 1 : 0;
}

std::int64_t ParseWhole(std::string_view text, bool magnitude)
{
    // Takes an optional minus and then digits up to the first other character: "-35" gives -35, or
    // 35 when magnitude is set, and "12.7" gives 12. An empty text gives 0.
    const bool negative = !text.empty() && text[0] == '-';
    std::int64_t value = 0;
    for (std::size_t c = negative ? 1 : 0; c < text.size() && text[c] >= '0' && text[c] <= '9'; ++c)
        value = value * 10 + (text[c] - '0');
    return negative && !magnitude ? -value : value;
}

double ParseDouble(std::string_view text)
{
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are removed first.
    // It also ignores the locale, so the decimal separator is a point everywhere.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text that is no number, or one out of range for a double, yields 0. Characters after a valid
    // number are ignored.
    return result.ec == std::errc() ? value : 0;
}

std::uint32_t GraphicBlockNumber(const DGrTrend& trend)
{
    // A trend without a block reports 0, which goes into the record as it is and makes CountSize
    // charge the smaller block cost.
    const DGraphicBlock* block = trend.GetGraphicBlock();
    return block ? block->GetNumber() : 0;
}

constexpr std::uint32_t kHistoryShort = 1201;
constexpr std::uint32_t kHistoryLong = 1601;
constexpr std::uint32_t kShortTypes[] = {2, 4, 8, 1024, 4096};
constexpr std::uint32_t kLongTypes[] = {16, 32, 64, 128, 256, 2048, 8192, 16384, 32768};

PlotRect PlotOf(const GrRect& rect)
{
    // Copies the four edges unchanged, from the adapter's rectangle type to the one the layout
    // functions take.
    return {rect.Left(), rect.Top(), rect.Right(), rect.Bottom()};
}

} // namespace

std::uint32_t TrendCurveHistoryBytes(const Terminal& terminal, std::uint32_t dataType, std::uint32_t samples)
{
    // Rounds up to whole blocks and adds one: 500 samples give 3 + 1 = 4 blocks, and 0 samples
    // still give 1. With headers of 12 bytes together, 500 samples of a short type take 4 x (12 +
    // 1201) = 4852 bytes.
    const std::uint32_t blocks = (samples + 199) / 200 + 1;
    const auto overhead = std::uint32_t(terminal.GetObjectHeaderSize1() + terminal.GetObjectHeaderSize2() +
                                        terminal.GetObjectHeaderSize3());
    // The two lists must stay disjoint; a type in both would be charged at the short size because
    // this test comes first.
    if (std::find(std::begin(kShortTypes), std::end(kShortTypes), dataType) != std::end(kShortTypes))
        return blocks * (overhead + kHistoryShort);
    if (std::find(std::begin(kLongTypes), std::end(kLongTypes), dataType) != std::end(kLongTypes))
        return blocks * (overhead + kHistoryLong);
    return 0;
}

namespace {
// Ties a data field's key name to the enumerator that the family masks use.
struct KeyedField
{
    std::string_view key;
    TrendField field;
};

// A trend field missing from this table is not answered by the family: IsFieldUsed and
// ValidateField pass it on to TOGrObject.
constexpr KeyedField kKeys[] = {
    {"IO", F::IO},
    {"EnableIO", F::EnableIO},
    {"MinValue", F::MinValue},
    {"MaxValue", F::MaxValue},
    {"ValueForm", F::ValueForm},
    {"XSampleInt", F::XSampleInt},
    {"XSampleCount", F::XSampleCount},
    {"XTimeRange", F::XTimeRange},
    {"YScale", F::YScale},
    {"ScaleDiv", F::ScaleDiv},
    {"ScaleTic", F::ScaleTic},
    {"TimeScaleDiv", F::TimeScaleDiv},
    {"TimeScaleTic", F::TimeScaleTic},
    {"Name", F::Name},
    {"Frame", F::Frame},
    {"BgColor", F::BgColor},
    {"ScaleColor", F::ScaleColor},
    {"PlotColor", F::PlotColor},
    {"Gain", F::Gain},
    {"Offset", F::Offset},
    {"Grid", F::Grid},
    {"GridColor", F::GridColor},
    {"YMinValueIO", F::YMinValueIO},
    {"YMaxValueIO", F::YMaxValueIO},
    {"SampleFullLimit", F::SampleFullLimit},
    {"SampleFullIO", F::SampleFullIO},
    {"EraseTrendDataIO", F::EraseTrendDataIO},
};

std::optional<TrendField> FieldOfKey(std::string_view key)
{
    // The match is exact, including case. No match is a normal result that tells the caller to use
    // the base class.
    for (const KeyedField& row : kKeys)
        if (row.key == key)
            return row.field;
    return std::nullopt;
}

} // namespace

namespace {

// The trend's field behind a record field; null for the computed ones.
DDataField* FieldFor(DGrTrend& trend, Src source, int curve)
{
    // References into the trend are returned as pointers, so they are valid only as long as the
    // trend and stay owned by it. The curve index matters only for IO, offset, gain and plot
    // colour.
    switch (source) {
    case Src::YMin: return &trend.GetMinValue();
    case Src::YMax: return &trend.GetMaxValue();
    case Src::SampleInt: return &trend.GetXSampleInt();
    case Src::SampleCount: return &trend.GetXSampleCount();
    case Src::TimeRange: return &trend.GetXTimeRange();
    case Src::YScaleDiv: return &trend.GetScaleDiv();
    case Src::YScaleTic: return &trend.GetScaleTic();
    case Src::TimeDiv: return &trend.GetTimeScaleDiv();
    case Src::TimeTic: return &trend.GetTimeScaleTic();
    case Src::CurveIO: return &trend.GetCurveIO(curve);
    case Src::Frame: return &trend.GetFrameField();
    case Src::EnableIO: return &trend.GetEnableIO();
    case Src::Name: return &trend.GetName();
    case Src::Offset: return &trend.GetOffset(curve);
    case Src::Gain: return &trend.GetGain(curve);
    case Src::Grid: return &trend.GetGrid();
    case Src::BgColor: return &trend.GetBgColorField();
    case Src::ScaleColor: return &trend.GetScaleColorField();
    case Src::GridColor: return &trend.GetGridColor();
    case Src::PlotColor: return &trend.GetPlotColor(curve);
    case Src::SampleFullLimit: return &trend.GetSampleFullLimit();
    case Src::SampleFullIO: return &trend.GetSampleFullIO();
    case Src::YMinIO: return &trend.GetYMinValueIO();
    case Src::YMaxIO: return &trend.GetYMaxValueIO();
    case Src::EraseIO: return &trend.GetEraseTrendDataIO();
    case Src::ObjectId: return &trend.GetObjectId();
    // Position, plot edges, block, scale side, IO type, value form, font and the reserved field
    // end here; both record methods handle each of them before their default branch.
    default: return nullptr;
    }
}

double NumberOf(const DDataField& field)
{
    // Fields of doubles must be tried first, since the general path goes through a whole value and
    // has no fraction.
    if (const auto* number = dynamic_cast<const DRangedField<double>*>(&field))
        return number->GetValue();
    return double(FieldValue(field));
}

void SetNumber(DDataField& field, double value)
{
    // The counterpart of NumberOf. For a field that does not hold doubles the fraction is cut
    // towards zero.
    if (auto* number = dynamic_cast<DRangedField<double>*>(&field))
        number->SetValue(value);
    else
        SetFieldValue(field, std::int64_t(value));
}

bool IsTime(Src source)
{
    // The model holds these four as hh:mm:ss text while the record carries seconds, so both
    // directions must convert them.
    return source == Src::SampleInt || source == Src::TimeRange || source == Src::TimeDiv || source == Src::TimeTic;
}

} // namespace

int TOGrTrend::WriteObject(TransferMessage& message, DBase& object)
{
    // The cast is unchecked, so the caller must pass a DGrTrend; ReadObject and GetMemorySize rely
    // on the same.
    auto& trend = static_cast<DGrTrend&>(object);
    const Terminal& terminal = GetTerminal();
    int font = 0;
    // Worked out once before the loop. Only the oldest records send the plot edges; the font code
    // is not used here, because the Font row asks the terminal for its own index.
    const PlotRect plot = GetPlotArea(trend, PlotOf(trend.GetRect()), font);
    for (const Row& row : RecordOf(m_variant, GetCurveCount(), TGrTrendRules::IsFieldUsed(F::EraseTrendDataIO))) {
        DDataField* field = FieldFor(trend, row.source, row.curve);
        double value = 0;
        std::string text;
        switch (row.source) {
        case Src::X: value = trend.GetX(); break;
        case Src::Y: value = trend.GetY(); break;
        case Src::Right: value = trend.GetRight(); break;
        case Src::Bottom: value = trend.GetBottom(); break;
        case Src::PlotLeft: value = plot.left; break;
        case Src::PlotTop: value = plot.top; break;
        case Src::PlotRight: value = plot.right; break;
        case Src::PlotBottom: value = plot.bottom; break;
        case Src::Block: value = GraphicBlockNumber(trend); break;
        case Src::YScale: value = YScaleCode(trend); break;
        // The record knows only two forms: stored 2 goes out as 1, any other value as 0.
        // ReadObject turns 1 back into 2 and everything else into 1.
        case Src::ValueForm: value = trend.GetValueForm().GetValue() == 2 ? 1 : 0; break;
        case Src::CurveIOType: value = GetIOTypeCode(terminal, trend.GetCurveIO(row.curve)); break;
        case Src::Font: {
            const DFFont& f = trend.GetFontField();
            value = terminal.GetFontIndex(FontSize(int(f.GetWidth()), int(f.GetHeight()), f.GetSizeText()));
            break;
        }
        case Src::Reserved: value = 0; break;
        default:
            // Must come before the Text test: IO rows have the Text form too, but their text has
            // to be translated for the terminal, not copied from the field.
            if (auto* io = dynamic_cast<DIOValue*>(field))
                text = IOToTransferText(terminal, *io);
            else if (row.form == Enc::Text)
                text = field->GetText();
            else if (IsTime(row.source))
                value = SecondsOf(field->GetText());
            else
                value = NumberOf(*field);
        }
        int written = 0;
        switch (row.form) {
        // Cuts the fraction towards zero, which matters for the oldest record's value range: 12.9
        // is sent as 12 and -3.7 as -3.
        case Enc::Signed: written = message.PutShort(std::int32_t(std::trunc(value))); break;
        case Enc::Unsigned: written = message.PutUShort(std::uint32_t(value)); break;
        case Enc::Long: written = message.PutLong(std::int32_t(value)); break;
        case Enc::Double: written = message.PutDouble(value); break;
        case Enc::Text: written = message.PutString(text); break;
        }
        // The first failed Put ends the record with 0; this method does not take back the fields
        // already put.
        if (!written)
            return 0;
    }
    return 1;
}

int TOGrTrend::ReadObject(TransferMessage& message, DBase& object)
{
    auto& trend = static_cast<DGrTrend&>(object);
    const Terminal& terminal = GetTerminal();
    // Also true for J300 and J600, whose families are declared with the kJ700 generation.
    const bool keepsEmpty = Family().generation == TrendFamily::kJ700;
    // Has to run before the loop, or it would overwrite values just read.
    if (keepsEmpty)
        SetDefaults(trend);
    for (const Row& row : RecordOf(m_variant, GetCurveCount(), TGrTrendRules::IsFieldUsed(F::EraseTrendDataIO))) {
        std::string text;
        // GetField stands first so that it runs for each row, including rows whose value is thrown
        // away; otherwise later fields would be read from the wrong position. A missing field
        // counts as an empty one.
        const bool got = message.GetField(text) && !message.WasFieldEmpty() && !text.empty();
        if (!got && keepsEmpty)
            continue;
        // Times drop their sign: "-90" becomes 90 and is stored as "00:01:30".
        const std::int64_t whole = ParseWhole(text, IsTime(row.source));
        DDataField* field = FieldFor(trend, row.source, row.curve);
        switch (row.source) {
        case Src::X: trend.SetX(std::int32_t(whole)); break;
        case Src::Y: trend.SetY(std::int32_t(whole)); break;
        case Src::Right: trend.SetRight(std::int32_t(whole)); break;
        case Src::Bottom: trend.SetBottom(std::int32_t(whole)); break;
        // Codes 1 to 3 become the stored values 2 to 4; 0 and unknown codes become 1, no scale.
        case Src::YScale: trend.GetYScale().SetValue(whole >= 1 && whole <= 3 ? std::uint32_t(whole) + 1 : 1); break;
        case Src::ValueForm: trend.GetValueForm().SetValue(whole == 1 ? 2 : 1); break;
        // In the record the type code follows the IO of the same curve, so it is applied after the
        // IO text has been set.
        case Src::CurveIOType: SetIOTypeFromCode(terminal, trend.GetCurveIO(row.curve), int(whole)); break;
        case Src::Font: {
            const std::string name = terminal.GetFontName(int(whole));
            // An index for which the terminal gives no name leaves the trend's font as it was.
            if (!name.empty())
                trend.GetFontField().SetSize(name);
            break;
        }
        case Src::Grid: trend.GetGrid().SetValue(whole != 0 ? 1 : 0); break;
        // Read past but not stored. The plot area is worked out again from the rectangle and the
        // fields whenever it is needed, and the block number is taken from the trend's graphic
        // block.
        case Src::PlotLeft: case Src::PlotTop: case Src::PlotRight: case Src::PlotBottom: case Src::Block:
        case Src::Reserved:
            break;
        default:
            // As in WriteObject, the IO test precedes the Text test, so that the terminal's
            // notation is turned back before it is stored.
            if (auto* io = dynamic_cast<DIOValue*>(field))
                io->SetText(TransferTextToIO(text));
            else if (row.form == Enc::Text)
                field->SetText(text);
            else if (IsTime(row.source))
                field->SetText(TimeTextOf(std::int32_t(whole)));
            else
                SetNumber(*field, row.form == Enc::Double ? ParseDouble(text) : double(whole));
        }
    }
    // Reading reports success even for a short record; rows that found no field were treated as
    // empty.
    return 1;
}

std::uint32_t TOGrTrend::GetMemorySize(const DBase& object)
{
    const auto& trend = static_cast<const DGrTrend&>(object);
    switch (m_variant.record) {
    case R::ZAV90: {
        // Blocks of 200 samples per connected curve.
        auto& t = const_cast<DGrTrend&>(trend);
        std::uint32_t connected = 0;
        for (int c = 0; c < int(GetCurveCount()); ++c)
            connected += t.GetCurveIO(c).IsEmpty() ? 0 : 1;
        // The division rounds up before the multiplications: 500 samples on two connected curves
        // give 58 + 3 x 2 x 1200 = 7258 bytes. With no connected curve only the 58 remain.
        const std::uint32_t samples = t.GetXSampleCount().GetValue();
        return 58 + (samples + 199) / 200 * connected * 1200;
    }
    case R::ZAV90Named: return 70;
    default: return CountSize(trend) + GetHistorySize(trend);
    }
}

std::uint32_t TOGrTrend::GetHistorySize(const DGrTrend& object) const
{
    auto& trend = const_cast<DGrTrend&>(object);
    const std::uint32_t samples = trend.GetXSampleCount().GetValue();
    std::uint32_t size = 0;
    for (int c = 0; c < int(GetCurveCount()); ++c) {
        DIOValue& io = trend.GetCurveIO(c);
        // A curve without an IO keeps no samples and costs nothing, whatever the sample count.
        if (io.IsEmpty())
            continue;
        // The count is samples / 100 rounded down plus one, so both 200 and 250 samples give 3 x
        // 644 = 1932 bytes per curve. J300 does not offer the sample count, so its history adds 0.
        if (m_variant.history == H::PerHundred && TGrTrendRules::IsFieldUsed(F::XSampleCount))
            size += (samples / 100 + 1) * 644;
        else if (m_variant.history == H::ByDataType)
            size += TrendCurveHistoryBytes(GetTerminal(), io.GetDataType(), samples);
    }
    return size;
}

std::uint32_t TOGrTrend::CountSize(const DGrTrend& object) const
{
    auto& trend = const_cast<DGrTrend&>(object);
    // The yardstick for the whole method: a plainly constructed trend. A field equal to its value
    // there adds nothing; a different one adds a fixed number of bytes, however large the
    // difference.
    DGrTrend fresh;
    const Terminal& terminal = GetTerminal();
    // Coordinates, IO references and colours each cost one byte more than the size the terminal
    // gives for them.
    const std::uint32_t coordinate = std::uint32_t(terminal.GetPositionSize()) + 1;
    const std::uint32_t io = std::uint32_t(terminal.GetIOReferenceSize()) + 1;
    const std::uint32_t colour = std::uint32_t(terminal.GetColorSize()) + 1;
    // The block is always charged: 3 bytes when its number is not 0, otherwise 1.
    std::uint32_t size = GraphicBlockNumber(trend) != 0 ? 3 : 1;
    // Compares texts, which works for any kind of field; numeric fields below are mostly compared
    // by value.
    const auto differs = [](const DDataField& a, const DDataField& b) { return a.GetText() != b.GetText(); };
    const auto add = [&](bool when, std::uint32_t bytes) { size += when ? bytes : 0; };
    // The class's own IsFieldUsed hides the one of TGrTrendRules, so the qualified name is needed
    // to ask by enumerator.
    const auto uses = [&](TrendField field) { return TGrTrendRules::IsFieldUsed(field); };

    add(trend.GetX() != fresh.GetX(), coordinate);
    add(trend.GetY() != fresh.GetY(), coordinate);
    add(trend.GetRight() != fresh.GetRight(), coordinate);
    add(trend.GetBottom() != fresh.GetBottom(), coordinate);
    add(differs(trend.GetFontField(), fresh.GetFontField()), 2);
    add(trend.GetMinValue().GetValue() != fresh.GetMinValue().GetValue(), 5);
    add(trend.GetMaxValue().GetValue() != fresh.GetMaxValue().GetValue(), 5);
    add(differs(trend.GetXSampleInt(), fresh.GetXSampleInt()), 5);
    add(trend.GetSampleFullLimit().GetValue() != fresh.GetSampleFullLimit().GetValue(), 3);
    add(differs(trend.GetXTimeRange(), fresh.GetXTimeRange()), 5);
    add(trend.GetYScale().GetValue() != fresh.GetYScale().GetValue(), 2);
    add(trend.GetScaleDiv().GetValue() != fresh.GetScaleDiv().GetValue(), 5);
    add(trend.GetScaleTic().GetValue() != fresh.GetScaleTic().GetValue(), 5);
    add(differs(trend.GetTimeScaleDiv(), fresh.GetTimeScaleDiv()), 5);
    add(differs(trend.GetTimeScaleTic(), fresh.GetTimeScaleTic()), 5);
    // Only the family's curves are counted; values in curves beyond them do not add to the size.
    for (int c = 0; c < int(GetCurveCount()); ++c) {
        add(differs(trend.GetCurveIO(c), fresh.GetCurveIO(c)), io);
        add(trend.GetOffset(c).GetValue() != fresh.GetOffset(c).GetValue(), 5);
        add(trend.GetGain(c).GetValue() != fresh.GetGain(c).GetValue(), 5);
        add(uses(F::PlotColor) && trend.GetPlotColor(c).GetValue() != fresh.GetPlotColor(c).GetValue(), colour);
    }
    add(uses(F::ValueForm) && trend.GetValueForm().GetValue() != fresh.GetValueForm().GetValue(), 2);
    add(trend.GetFrameField().GetValue() != fresh.GetFrameField().GetValue(), 2);
    add(uses(F::BgColor) && trend.GetBgColorField().GetValue() != fresh.GetBgColorField().GetValue(), colour);
    add(uses(F::ScaleColor) && trend.GetScaleColorField().GetValue() != fresh.GetScaleColorField().GetValue(), colour);
    add(uses(F::GridColor) && trend.GetGridColor().GetValue() != fresh.GetGridColor().GetValue(), colour);
    add(uses(F::XSampleCount) && trend.GetXSampleCount().GetValue() != fresh.GetXSampleCount().GetValue(), 3);
    add(uses(F::EnableIO) && differs(trend.GetEnableIO(), fresh.GetEnableIO()), io);
    // A changed name is charged at the longest length the terminal allows, not at the length of
    // its text.
    add(uses(F::Name) && differs(trend.GetName(), fresh.GetName()), 2 + std::uint32_t(GetTextFieldMaxLength()));
    add(uses(F::Grid) && trend.GetGrid().GetValue() != fresh.GetGrid().GetValue(), 2);
    add(uses(F::YMinValueIO) && differs(trend.GetYMinValueIO(), fresh.GetYMinValueIO()), io);
    add(uses(F::YMaxValueIO) && differs(trend.GetYMaxValueIO(), fresh.GetYMaxValueIO()), io);
    add(uses(F::SampleFullLimit) && trend.GetSampleFullLimit().GetValue() != fresh.GetSampleFullLimit().GetValue(), 3);
    add(uses(F::SampleFullIO) && differs(trend.GetSampleFullIO(), fresh.GetSampleFullIO()), io);
    add(uses(F::EraseTrendDataIO) && differs(trend.GetEraseTrendDataIO(), fresh.GetEraseTrendDataIO()), io);
    // The terminal keeps the two value-range registers twice.
    add(uses(F::YMaxValueIO) && !trend.GetYMaxValueIO().IsEmpty(), io);
    // With IO references of 4 bytes, a set register that differs from the new trend costs 5 bytes
    // above and 5 again here.
    add(uses(F::YMinValueIO) && !trend.GetYMinValueIO().IsEmpty(), io);
    const DFuncContainer* functions = trend.GetFuncContainer();
    // Functions cost 3 bytes in total, not each, and only on terminals with the digital property
    // adapter. The pointer is tested before the count because a trend may have no container.
    add(terminal.HasAdapterKind(AdapterKind::DigitalProperty) && functions && functions->GetCount(), 3);
    return size + 1 + std::uint32_t(terminal.GetRecordOverheadA() + terminal.GetRecordOverheadB());
}

void TOGrTrend::InitNewObject(DGrObject& object)
{
    // Sets only the starting size; position and data fields stay as they are.
    object.SetWidth(100);
    object.SetHeight(50);
}

PlotRect TOGrTrend::GetPlotArea(const DGrTrend& object, const PlotRect& rect, int& fontCode) const
{
    auto& trend = const_cast<DGrTrend&>(object);
    const int timeDivision = SecondsOf(trend.GetTimeScaleDiv().GetText());
    // A time division of a minute or more asks the layout for long labels: "00:01:00" does,
    // "00:00:59" does not. An unreadable text counts as 0 seconds and gives short ones.
    const bool longLabels = timeDivision >= 60;
    const float minimum = float(trend.GetMinValue().GetValue());
    const float maximum = float(trend.GetMaxValue().GetValue());
    // Cleared before the layout, so the caller's starting value has no effect and the oldest
    // families return 0.
    fontCode = 0;
    switch (m_variant.record) {
    case R::ZAV90:
    case R::ZAV90Named:
        // The oldest layout works with whole bounds, so fractions of the range are cut here, as
        // WriteObject does for its signed fields.
        return LayoutTrendAreaZAV90(rect, std::int32_t(minimum), std::int32_t(maximum), YScaleCode(trend), longLabels);
    default: {
        // Touch keys influence the layout only for the two J700 records; J300 and J600 share this
        // branch but pass false.
        const bool touch = (m_variant.record == R::J700 || m_variant.record == R::J700Tail) &&
                           GetTerminal().HasAdapterKind(AdapterKind::GrTouchKey);
        return LayoutTrendAreaJ(rect, minimum, maximum, YScaleCode(trend), longLabels,
                                int(trend.GetFrameField().GetValue()), float(timeDivision), touch,
                                m_variant.textRows, fontCode);
    }
    }
}

GrRect TOGrTrend::FitRect(const DGrTrend& trend, const GrRect& rect) const
{
    const TDisplay* display = GetTerminal().GetDisplay();
    // Without a display there are no bounds to fit into, so the rectangle is returned unchanged.
    if (!display)
        return rect;
    const bool oldest = m_variant.record == R::ZAV90 || m_variant.record == R::ZAV90Named;
    // The callback lets FitPlotRect try rectangles against the trend's real layout, so scale,
    // labels and frame all count. The oldest records and the J-series use different growth modes.
    const PlotRect fitted = FitPlotRect(PlotOf(rect), display->GetPixelWidth(), display->GetPixelHeight(),
                                       oldest ? PlotGrowth::ByPixel : PlotGrowth::ByDifference,
                                       [&](const PlotRect& area) {
                                           // GetPlotArea needs somewhere to put the font code; it
                                           // is not used while fitting.
                                           int font = 0;
                                           return GetPlotArea(trend, area, font);
                                       });
    return {fitted.left, fitted.top, fitted.right, fitted.bottom};
}

bool TOGrTrend::IsFieldUsed(const DDataField& field)
{
    // The lookup goes by key name, not by the field's address, so it works for a field of any
    // trend.
    const std::optional<TrendField> trendField = FieldOfKey(field.GetKeyName());
    return trendField ? TGrTrendRules::IsFieldUsed(*trendField) : TOGrObject::IsFieldUsed(field);
}

int TOGrTrend::ValidateField(DDataField& field)
{
    const std::optional<TrendField> trendField = FieldOfKey(field.GetKeyName());
    // Known trend keys go to CheckField and skip the base check; the base class sees only the
    // remaining fields.
    return trendField ? CheckField(*trendField, field) : TOGrObject::ValidateField(field);
}

void TOGrTrend::Paint(DGrObject& object)
{
    // A checked cast, unlike in the record methods: an object that is no trend is simply not
    // drawn.
    auto* trend = dynamic_cast<DGrTrend*>(&object);
    if (!trend)
        return;
    switch (m_variant.record) {
    case R::J700:
    case R::J700Tail: {
        int font = 1;
        const PlotRect plot = GetPlotArea(*trend, PlotOf(trend->GetRect()), font);
        std::array<std::uint8_t, 6> colours{};
        // Fills the colours of all the model's curves, even for two-curve families. The array has
        // six places, so it must grow if kCurves ever does.
        for (int i = 0; i < DGrTrend::kCurves; ++i)
            colours[std::size_t(i)] = std::uint8_t(trend->GetPlotColor(i).GetValue());
        // The time texts are converted here, so the painter gets plain seconds. The last argument
        // tells it whether the record is J700Tail.
        PaintTrend_J700(object, plot, font, SecondsOf(trend->GetXTimeRange().GetText()),
                        SecondsOf(trend->GetTimeScaleDiv().GetText()), SecondsOf(trend->GetTimeScaleTic().GetText()),
                        YScaleCode(*trend), colours, GetTerminal().HasAdapterKind(AdapterKind::GrTouchKey),
                        m_variant.record == R::J700Tail);
        break;
    }
    case R::J300:
    case R::J600: PaintJ300Trend(*this, object); break;
    case R::ZAV90:
    case R::ZAV90Named: PaintBaseTrend(*this, object); break;
    }
}

void InstallTrendAdapters(NamedCreators<AdapterCreator>& creators)
{
    // The adapters can be created by name only after this has run; a new variant needs a row in
    // kTrendAdapters to be reachable this way.
    AddAdapterCreators(creators, kTrendAdapters);
}
