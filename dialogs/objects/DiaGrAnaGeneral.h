#pragma once

#include "dialogs/objects/GraphicObjectSheet.h"
#include "dialogs/objects/PageRows.h"

#include <cstdint>

struct AnalogPageLayout;
class DDataField;
class QGridLayout;

// The General page of the objects that show one analog signal (bar graph, analog fill, slider,
// speedometer, VU meter): the signal through the sheet's "IO" binder, the scale and scaling values
// with the offset/gain calculator, and each kind's own controls as its layout row says. The bar graph
// and the slider turn their rectangle when the direction changes orientation; the speedometer's arc
// settings are open only while its bar is shown.
class DiaGrAnaGeneral : public GraphicSheetPage
{
    Q_OBJECT
public:
    DiaGrAnaGeneral(GraphicObjectSheet& sheet, unsigned captionId, const AnalogPageLayout& layout);
    ~DiaGrAnaGeneral() override;

    bool GetPageBinding(int index, ControlBinding& binding) override;

    // Leaving stores the page's values, then turns the rectangle when the orientation changed.
    bool OnKillActive() override;
    // Runs the offset/gain calculator on the page's range, offset and gain edits.
    void OnCalc();

    // Enters the page classes into the sheets' page registry.
    static void Register();

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;

private:
    void BuildSignal(QGridLayout& grid);
    DDataField* CopyField(const char* key) const;
    // The page's control of the id; null before the page is built.
    QWidget* RowControl(int id) const;
    void Remember();
    void ApplyOrientationRule();
    void ApplyBarRule();
    void InitSignal();

    const AnalogPageLayout& m_layout;
    PageRows m_rows;
    SignalControls m_signal;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::uint32_t m_direction = 0;
};
