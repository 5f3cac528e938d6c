#pragma once

#include "model/GrRect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class DDataField;
class DGrTrend;
class ModelQueries;

// The trend's fields as the trend rules name them; curve fields stand for all their elements.
enum class TrendField : std::uint8_t {
    IO, EnableIO, MinValue, MaxValue, ValueForm, XSampleInt, XSampleCount, XTimeRange, YScale, ScaleDiv, ScaleTic,
    TimeScaleDiv, TimeScaleTic, Name, Frame, BgColor, ScaleColor, PlotColor, Gain, Offset, Grid, GridColor,
    YMinValueIO, YMaxValueIO, SampleFullLimit, SampleFullIO, EraseTrendDataIO,
};

constexpr std::uint32_t TrendBit(TrendField field)
{
    return std::uint32_t(1) << unsigned(field);
}

// What one trend family offers and how it checks. The families form a tree; each record states its
// answers in full.
struct TrendFamily
{
    enum Generation : std::uint8_t {
        kRoot,   // the oldest family: no name, enable signal, colours, frame, gain or offset checks
        k9011,   // checks the name (its characters) and the enable signal
        kJ700,   // the later families: names unique and not empty, gain, offset, colour, frame checks,
                 // and the terminal's defaults (colours, grid, raised frame, a one-pixel rectangle)
    };

    unsigned curves = 2;
    // TrendBit of every field the family offers; the colour fields also need a model that works
    // with colour schemes.
    std::uint32_t offered = 0;
    Generation generation = kRoot;
    bool sixCurveChecks = false;       // the register, sample-full limit and signal checks
    bool anyCurveDataType = false;     // curve signals of every driver data type but 4096 and 8192
    std::uint32_t maxSampleCount = 4800;
    std::uint32_t maxMemorySize = 65535;
    std::uint32_t frameDefault = 1;    // of the later families
    std::array<std::uint32_t, 4> laterCurveColors{3, 2, 5, 15};  // curves 2 to 5, later families
};

// What the trend adapter of a model decides: which fields apply, the checks of values and of the
// whole trend, the defaults of a new trend, the number of curves and the name rule that trends and
// data loggers share. A family's adapter derives from TObject and from these rules and hands them
// its family record; an adapter that does not answers as the oldest family written here.
class TGrTrendRules
{
public:
    TGrTrendRules();
    explicit TGrTrendRules(const TrendFamily& family) : m_family(&family) {}
    virtual ~TGrTrendRules() = default;

    const TrendFamily& Family() const { return *m_family; }
    // The curves a trend has on the model, and the most curves other kinds may refer to.
    virtual unsigned GetCurveCount() const { return m_family->curves; }
    virtual unsigned GetMaxCurves() const { return GetCurveCount(); }

    bool IsFieldUsed(TrendField field) const;
    // The validation code of a temporary field holding a value of that trend field; 0 and 1001
    // are valid. Time texts are rewritten in their fixed form in the field.
    int CheckField(TrendField field, DDataField& candidate) const;
    // The name rule that trends and data loggers share.
    virtual int CheckName(std::string_view name) const;
    bool IsCurveDataTypeAllowed(std::uint32_t dataType) const;
    // How the gain calculator of the curve page works: 1 in the two oldest families, else 0.
    unsigned GetGainCalcMode() const { return m_family->generation == TrendFamily::kJ700 ? 0 : 1; }
    // The two oldest families keep the Y scale's limits, division and ticks as integers.
    bool HasIntegerLimits() const { return m_family->generation != TrendFamily::kJ700; }
    // The longest name, time division and time tick.
    static constexpr std::size_t GetTextFieldMaxLength() { return 8; }
    std::uint32_t GetMaxMemorySize() const { return m_family->maxMemorySize; }

    // The most trends a project may hold; 0: no limit.
    virtual unsigned GetMaxTrendCount() const { return 0; }
    // The rectangle a trend takes when asked for rect: the family's adapter keeps it inside the
    // display with a plot area that is not empty; as asked without an adapter.
    virtual GrRect FitRect(const DGrTrend&, const GrRect& rect) const { return rect; }

    // The check of a whole trend: the first failing code and its field, or 0.
    int ValidateObject(DGrTrend& trend, DDataField*& failing) const;
    void SetDefaults(DGrTrend& trend) const;

    // The time of a "hh:mm:ss" text in seconds (hours at most 23, minutes and seconds at most 59)
    // and its fixed form; false when the text is no such time. Clamped, hours above 99 count as 99
    // and minutes and seconds above 59 as 59 (the later families' form).
    static bool ReadTime(std::string_view text, int& seconds, std::string* fixed = nullptr, bool clamped = false);

    // The current model's trend rules; null when the model has no trend kind.
    static const TGrTrendRules* Current();
    // The same for a given model.
    static const TGrTrendRules* Of(ModelQueries& model);

private:
    int CheckFieldValue(TrendField field, DDataField& candidate) const;

    const TrendFamily* m_family;
};
