#include "adapters/graphics/TOGrTrend.h"

#include "core/DDataField.h"

#include <optional>
#include <string_view>

namespace {

using F = TrendField;

constexpr std::uint32_t Bits(std::initializer_list<TrendField> fields)
{
    std::uint32_t bits = 0;
    for (TrendField field : fields)
        bits |= TrendBit(field);
    return bits;
}

constexpr std::uint32_t kAlways = Bits({F::IO, F::XSampleInt, F::XTimeRange, F::YScale, F::TimeScaleDiv,
                                        F::TimeScaleTic, F::MinValue, F::MaxValue, F::ScaleDiv, F::ScaleTic});
constexpr std::uint32_t kColours = Bits({F::BgColor, F::ScaleColor, F::PlotColor, F::GridColor});
constexpr std::uint32_t kNamed = Bits({F::EnableIO, F::Name});
constexpr std::uint32_t kScaled = Bits({F::Frame, F::Gain, F::Offset}) | kColours;
constexpr std::uint32_t kRegisters = Bits({F::YMinValueIO, F::YMaxValueIO, F::SampleFullLimit, F::SampleFullIO});
constexpr std::uint32_t kErase = TrendBit(F::EraseTrendDataIO);
constexpr std::uint32_t kSamples = TrendBit(F::XSampleCount);
constexpr std::uint32_t kJ700 = kAlways | kSamples | kNamed | kScaled | TrendBit(F::Grid);
constexpr std::uint32_t kSixCurves = kJ700 | kRegisters;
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
constexpr TrendFamily kJ700_200{6, kSixCurves, G::kJ700, true, false, 4800, kNoLimit};
constexpr TrendFamily kJ700_400{6, kSixCurves | kErase, G::kJ700, true, false, 4800, kNoLimit};
constexpr TrendFamily kJ700_500{6, kSixCurves | kErase, G::kJ700, true, false, 13000, kNoLimit, 1, {3, 10, 0, 15}};
constexpr TrendFamily kJ700_600{6, kSixCurves | kErase, G::kJ700, true, false, 65534, kNoLimit, 1, {3, 10, 0, 15}};
constexpr TrendFamily kWithDataType{6, kSixCurves | kErase, G::kJ700, true, true, 65534, kNoLimit, 1, {3, 10, 0, 15}};
constexpr TrendFamily kTarvik41{6, kSixCurves | kErase, G::kJ700, true, true, 65534, kNoLimit, 1, {7, 7, 7, 7}};

const AdapterCreatorRow kTrendAdapters[] = {
    {"TOGrTrend", &CreateVariantAdapter<TOGrTrend, kRoot>},
    {"TOGrTrend_90_11", &CreateVariantAdapter<TOGrTrend, k9011>},
    {"TOGrTrend_J700", &CreateVariantAdapter<TOGrTrend, kJ700Family>},
    {"TOGrTrend_J710", &CreateVariantAdapter<TOGrTrend, kJ700Family>},
    {"TOGrTrend_J300", &CreateVariantAdapter<TOGrTrend, kJ300>},
    {"TOGrTrend_J600", &CreateVariantAdapter<TOGrTrend, kJ600>},
    {"TOGrTrend_J700_200", &CreateVariantAdapter<TOGrTrend, kJ700_200>},
    {"TOGrTrend_J700_400", &CreateVariantAdapter<TOGrTrend, kJ700_400>},
    {"TOGrTrend_J700_500", &CreateVariantAdapter<TOGrTrend, kJ700_500>},
    {"TOGrTrend_J700_600", &CreateVariantAdapter<TOGrTrend, kJ700_600>},
    {"TOGrTrend_WithDataType", &CreateVariantAdapter<TOGrTrend, kWithDataType>},
    {"TOGrTrend_TARVIK41_420", &CreateVariantAdapter<TOGrTrend, kTarvik41>},
};

struct KeyedField
{
    std::string_view key;
    TrendField field;
};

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
    for (const KeyedField& row : kKeys)
        if (row.key == key)
            return row.field;
    return std::nullopt;
}

} // namespace

bool TOGrTrend::IsFieldUsed(const DDataField& field)
{
    const std::optional<TrendField> trendField = FieldOfKey(field.GetKeyName());
    return trendField ? TGrTrendRules::IsFieldUsed(*trendField) : TOGrObject::IsFieldUsed(field);
}

int TOGrTrend::ValidateField(DDataField& field)
{
    const std::optional<TrendField> trendField = FieldOfKey(field.GetKeyName());
    return trendField ? CheckField(*trendField, field) : TOGrObject::ValidateField(field);
}

void InstallTrendAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kTrendAdapters);
}
