#pragma once

#include "dialogs/objects/PageRows.h"

#include <array>
#include <cstdint>

class DGrDiagram;

// The signal binders of a diagram's sheet; the current graph and cursor signals only with the
// diagram's Access page, the second curve's only on models with two curves.
struct DiaGrDiagram
{
    static IOFieldBinder* GetXSignalBinder(const GraphicObjectSheet& sheet, int curve);
    static IOFieldBinder* GetYSignalBinder(const GraphicObjectSheet& sheet, int curve);
    static IOFieldBinder* GetCurrentCurveBinder(const GraphicObjectSheet& sheet);
    static IOFieldBinder* GetCurrentCursorBinder(const GraphicObjectSheet& sheet);
    // The model's number of curves (1 or 2).
    static unsigned CurveCount();
    // Enters the diagram's pages into the sheets.
    static void Register();
};

// A page of the diagram's sheet, laid out from a table of rows; rows of a second curve the model
// lacks take no part.
class DiaGrDiagramPage : public SignalSheetPage
{
public:
    DiaGrDiagramPage(GraphicObjectSheet& sheet, unsigned captionId, std::span<const PageRow> rows,
                     std::size_t secondCurveRow);
    ~DiaGrDiagramPage() override;

    bool GetPageBinding(int index, ControlBinding& binding) override;

protected:
    void DoDataExchange(DataExchange& dx) override;
    DGrDiagram& Diagram() const;
    std::uint64_t Omitted() const;

    PageRows m_rows;

private:
    std::size_t m_secondCurveRow;  // the first row of the second curve
};

// The X and Y axes, border, grid and colours.
class DiaGrDiagramGeneral : public DiaGrDiagramPage
{
public:
    DiaGrDiagramGeneral(GraphicObjectSheet& sheet, unsigned captionId);

protected:
    void BuildControls(DialogBuilder& builder) override;
    void OnPostInit() override;
};

// The two curves: graph name, X and Y signals, register pair count, value form, colour; and the
// line thickness.
class DiaGrDiagramCurves : public DiaGrDiagramPage
{
public:
    DiaGrDiagramCurves(GraphicObjectSheet& sheet, unsigned captionId);
    bool Validate(CPropertySheetGeneral& sheet, PageValidationResult& result) override;

protected:
    void BuildControls(DialogBuilder& builder) override;
    void OnPostInit() override;

private:
    // X and Y of curve 1, then of curve 2.
    std::array<SignalControls, 4> m_signals;
};

// The diagram's operation from the terminal: current graph and cursor signals, edit steps and the
// operator input of each curve.
class DiaGrDiagramDynamics : public DiaGrDiagramPage
{
public:
    DiaGrDiagramDynamics(GraphicObjectSheet& sheet, unsigned captionId);
    bool Validate(CPropertySheetGeneral& sheet, PageValidationResult& result) override;

protected:
    void BuildControls(DialogBuilder& builder) override;
    void OnPostInit() override;

private:
    std::array<SignalControls, 2> m_signals;
};
