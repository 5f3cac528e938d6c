#pragma once

#include "dialogs/objects/GraphicObjectSheet.h"
#include "dialogs/objects/PageRows.h"

struct ShapePageLayout;

// The General page of the drawing primitives (arc, ellipse, line, rectangle) and of the analog and
// digital clocks, as each page class's layout row says: line pattern and width, the arc's angles
// (0 to 360, checked by the page itself), fill, border, the clocks' parts and the colours.
class DiaGrShapeGeneral : public GraphicSheetPage
{
    Q_OBJECT
public:
    DiaGrShapeGeneral(GraphicObjectSheet& sheet, unsigned captionId, const ShapePageLayout& layout);
    ~DiaGrShapeGeneral() override;

    bool GetPageBinding(int index, ControlBinding& binding) override;

    // The arc's angles out of range keep the user on the page.
    bool OnKillActive() override;

    // Enters the page classes into the sheets' page registry and the digital clock's sheet step.
    static void Register();

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;

private:
    bool AnglesInRange();

    const ShapePageLayout& m_layout;
    PageRows m_rows;
};
