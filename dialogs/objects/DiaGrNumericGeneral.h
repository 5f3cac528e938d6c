#pragma once

#include "dialogs/objects/PageRows.h"

#include <span>

class CPropertyPageGeneral;
class QPushButton;
struct NumericPageLayout;

// The General page of the analog numeric and of the numeric table, as the page class's layout
// says: the signal ("IO" or the table's "StartIO"), the table's columns and rows, positions, zero
// fill, decimals, alignment, border styles, scaling with its calculator, and the colours.
class DiaGrNumericGeneral : public GraphicSheetPage
{
public:
    DiaGrNumericGeneral(GraphicObjectSheet& sheet, unsigned captionId, const NumericPageLayout& layout);
    ~DiaGrNumericGeneral() override;

    bool GetPageBinding(int index, ControlBinding& binding) override;
    // The Access page and its limits, which the calculator takes and changes.
    void SetLimitSource(CPropertyPageGeneral* page, double* low, double* high);
    void OnCalc();
    bool OnKillActive() override;
    QWidget* Control(int id) const;

    // Enters both page classes into the sheets.
    static void Register();

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;

private:
    const NumericPageLayout& m_layout;
    PageRows m_rows;
    SignalControls m_signal;
    QPushButton* m_calc = nullptr;
    CPropertyPageGeneral* m_limitPage = nullptr;
    double* m_low = nullptr;
    double* m_high = nullptr;
};
