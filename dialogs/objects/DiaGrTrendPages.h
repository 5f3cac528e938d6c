#pragma once

#include "dialogs/objects/GraphicObjectSheet.h"
#include "dialogs/objects/PageRows.h"

#include <array>
#include <cstdint>
#include <memory>

class DGrTrend;
class QLabel;
class QPushButton;

// The signal binders of a trend's sheet; null when the sheet has none (the Y registers without
// the trend's own dynamics page).
struct DiaGrTrend
{
    static IOFieldBinder* GetCurveBinder(const GraphicObjectSheet& sheet, int curve);
    static IOFieldBinder* GetEnableBinder(const GraphicObjectSheet& sheet);
    static IOFieldBinder* GetSampleFullBinder(const GraphicObjectSheet& sheet);
    static IOFieldBinder* GetEraseBinder(const GraphicObjectSheet& sheet);
    static IOFieldBinder* GetYMinBinder(const GraphicObjectSheet& sheet);
    static IOFieldBinder* GetYMaxBinder(const GraphicObjectSheet& sheet);
    // Enters the trend's pages and steps into the sheets.
    static void Register();
};

// A page of the trend's sheet.
class DiaGrTrendPage : public SignalSheetPage
{
public:
    using SignalSheetPage::SignalSheetPage;

protected:
    DGrTrend& Trend() const;
};

// The trend's name, sampling, control signals, Y scale (as real or as integer editors, as the
// model keeps its limits), time scale, border, grid and colours.
class DiaGrTrendGeneral : public DiaGrTrendPage
{
public:
    DiaGrTrendGeneral(GraphicObjectSheet& sheet, unsigned captionId);
    ~DiaGrTrendGeneral() override;

    bool GetPageBinding(int index, ControlBinding& binding) override;
    bool Validate(CPropertySheetGeneral& sheet, PageValidationResult& result) override;

    double& RealMinimum();
    double& RealMaximum();
    std::int32_t& IntegerMinimum();
    std::int32_t& IntegerMaximum();
    QWidget* Control(int id) const;

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;

private:
    std::uint64_t Omitted() const;

    PageRows m_rows;
    std::array<SignalControls, 3> m_signals;
};

// Up to six curves: signal, colour, offset and gain, and the calculator of each curve. Curves the
// model lacks are disabled and neither stored nor checked.
class DiaGrTrendCurves : public DiaGrTrendPage
{
public:
    DiaGrTrendCurves(GraphicObjectSheet& sheet, unsigned captionId);
    ~DiaGrTrendCurves() override;

    bool GetPageBinding(int index, ControlBinding& binding) override;
    bool Validate(CPropertySheetGeneral& sheet, PageValidationResult& result) override;
    // Where the calculator takes and returns the panel range: the General page's Y limits.
    void SetLimitSource(DiaGrTrendGeneral* page, double* low, double* high);
    void SetIntegerLimitSource(std::int32_t* low, std::int32_t* high);
    // Runs the calculator of curve (0 to 5).
    void OnCalc(int curve);
    static unsigned CurveCount();

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;

private:
    std::uint64_t Omitted() const;

    PageRows m_rows;
    std::array<SignalControls, 6> m_signals;
    std::array<QPushButton*, 6> m_calc{};
    DiaGrTrendGeneral* m_general = nullptr;
    double* m_low = nullptr;
    double* m_high = nullptr;
    std::int32_t* m_intLow = nullptr;
    std::int32_t* m_intHigh = nullptr;
};

// The registers of the Y scale's minimum and maximum.
class DiaGrTrendDynamics : public DiaGrTrendPage
{
public:
    using DiaGrTrendPage::DiaGrTrendPage;
    bool Validate(CPropertySheetGeneral& sheet, PageValidationResult& result) override;

protected:
    void BuildControls(DialogBuilder& builder) override;
    void OnPostInit() override;

private:
    std::array<SignalControls, 2> m_signals;
};
