#pragma once

#include "dialogs/objects/BoundRowPage.h"

#include <cstdint>

struct AnalogPageLayout;

// The General page of the objects that show one analog signal (bar graph, analog fill, slider,
// speedometer, VU meter): the signal through the sheet's "IO" binder, the scale and scaling values
// with the offset/gain calculator, and each kind's own controls as its layout row says. The bar graph
// and the slider turn their rectangle when the direction changes orientation; the speedometer's arc
// settings are open only while its bar is shown.
class DiaGrAnaGeneral : public BoundRowPage
{
    Q_OBJECT
public:
    DiaGrAnaGeneral(GraphicObjectSheet& sheet, unsigned captionId, const AnalogPageLayout& layout);
    ~DiaGrAnaGeneral() override;

    // Leaving stores the page's values, then turns the rectangle when the orientation changed.
    bool OnKillActive() override;
    // Runs the offset/gain calculator on the page's range, offset and gain edits.
    void OnCalc();

    // Enters the page classes into the sheets' page registry.
    static void Register();

protected:
    void BuildControls(DialogBuilder& builder) override;
    void OnPostInit() override;

private:
    void Remember();
    void ApplyOrientationRule();
    void ApplyBarRule();
    void InitSignal();

    const AnalogPageLayout& m_layout;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::uint32_t m_direction = 0;
};
