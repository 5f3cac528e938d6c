#pragma once

#include "adapters/core/TOGrObject.h"
#include "model/TGrTrendRules.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>

struct PlotRect;

// How a trend family writes its record "TR", keeps its sample history and lays out its plot area.
struct TrendVariant
{
    enum class Record : std::uint8_t {
        ZAV90,       // whole numbers with the plot area, two curves
        ZAV90Named,  // the same with the enable signal and the name
        J700,        // doubles, colours, gain and offset, grid, font
        J700Tail,    // the J700 record and the later curves, registers and signals
        J300,        // monochrome: no grid, colours, name or enable signal
        J600,        // monochrome with the name, samples, signals and registers
    };
    enum class History : std::uint8_t {
        None,        // the oldest families keep no counted history
        PerHundred,  // 644 bytes per hundred samples and curve
        ByDataType,  // blocks of 200 samples, their size by the curve's data type
    };

    const TrendFamily& family;
    Record record;
    History history;
    unsigned maxTrends = 0;  // in a project; 0: no limit
    int textRows = 1;        // text rows under the J-series plot
};

// The trend adapter of a terminal family: the trend rules with the family's record, memory size
// with its sample history, and the fitting of a trend's rectangle to its plot area.
class TOGrTrend : public TOGrObject, public TGrTrendRules
{
public:
    TOGrTrend(Terminal& owner, const TrendVariant& variant)
        : TOGrObject(owner), TGrTrendRules(variant.family), m_variant(variant)
    {
    }

    int WriteObject(TransferMessage& message, DBase& object) override;
    // The oldest families store every field as read; the J-series ones start from the defaults and
    // keep them for the fields that came empty.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // The ZAV90_100 trend: 58 + ceil(samples / 200) x 1200 per connected curve; ZAV90_110: 70; the
    // J-series: the fields that differ from a new trend and the sample history.
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return "TR"; }
    // Each family of records draws it with its own kit.
    void Paint(DGrObject& object) override;
    void InitNewObject(DGrObject& object) override;

    // Fields by their keys go to the family's answers; others to the root's.
    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;

    unsigned GetMaxTrendCount() const override { return m_variant.maxTrends; }
    // Into the display, then grown until the plot area is not empty.
    GrRect FitRect(const DGrTrend& trend, const GrRect& rect) const override;

    // The bytes of sample history the terminal keeps for the trend.
    std::uint32_t GetHistorySize(const DGrTrend& trend) const;
    // The plot area of a rectangle by the family's layout; fontCode gets the J-series font.
    PlotRect GetPlotArea(const DGrTrend& trend, const PlotRect& rect, int& fontCode) const;

private:
    std::uint32_t CountSize(const DGrTrend& trend) const;

    const TrendVariant& m_variant;
};

// The sample history of one connected curve on the families that size it by data type: blocks of
// 200 samples (one more than the samples need), each the model's three history headers and 1201
// bytes for the data types of up to 16 bits, 1601 for the wider ones, nothing for other types.
std::uint32_t TrendCurveHistoryBytes(const Terminal& terminal, std::uint32_t dataType, std::uint32_t samples);

void InstallTrendAdapters(NamedCreators<AdapterCreator>& creators);
