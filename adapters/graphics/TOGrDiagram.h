#pragma once

#include "adapters/core/TOGrObject.h"
#include "model/TGrDiagramRules.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>

struct PlotRect;

// How a diagram family writes its record "DG".
struct DiagramVariant
{
    enum class Record : std::uint8_t {
        ZAV90,  // whole-number geometry with the plot area, one curve, 50 bytes
        J700,   // font, frame, colours and grid
        J300,   // the J700 record without colours and grid, then the object's number
        J900,   // the J700 record, the second curve, thickness, edit steps, cursor signals, names
    };
    DiagramFamily family;
    Record record;
};

// The diagram adapter of a terminal family: the diagram rules with the family's record, counted
// memory size and the fitting of the rectangle to a plot area that is not empty.
class TOGrDiagram : public TOGrObject, public TGrDiagramRules
{
public:
    TOGrDiagram(Terminal& owner, const DiagramVariant& variant)
        : TOGrObject(owner), TGrDiagramRules(variant.family), m_record(variant.record)
    {
    }

    int WriteObject(TransferMessage& message, DBase& object) override;
    // The oldest family stores every field as read; the others start from the defaults and keep
    // them for the fields that came empty.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // 50 in the oldest family; else the fields that differ from a new diagram.
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return "DG"; }
    // Each family of records draws it with its own kit.
    void Paint(DGrObject& object) override;
    void InitNewObject(DGrObject& object) override;

    // The diagram's fields go to the family's answers; others to the root's.
    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;

    // Widened to the least side, into the display, then grown until the plot area is not empty.
    GrRect FitRect(const DGrDiagram& diagram, const GrRect& rect) const override;
    // The plot area of a rectangle by the family's layout; fontCode gets the J-series font.
    PlotRect GetPlotArea(const DGrDiagram& diagram, const PlotRect& rect, int& fontCode) const;

private:
    DiagramVariant::Record m_record;
};

void InstallDiagramAdapters(NamedCreators<AdapterCreator>& creators);
