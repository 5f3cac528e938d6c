#include "dialogs/objects/ObjectDialogs.h"

#include "core/ObjectTypeIds.h"
#include "dialogs/objects/CDiaColor.h"
#include "dialogs/objects/DiaFont.h"
#include "dialogs/objects/DiaGrDiagramInput.h"
#include "dialogs/objects/DiaGrDiagramPages.h"
#include "dialogs/objects/DiaGrNumericGeneral.h"
#include "dialogs/objects/DiaGrSysMonitor.h"
#include "dialogs/objects/DiaGrTrendPages.h"
#include "dialogs/objects/DiaInput.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/PropertySheetLaunchers.h"

void RegisterObjectDialogs()
{
    CColorSelectButton::SetColorPicker(&CDiaColor::Pick);
    SetPropertySheetFactory(kTypeGrSysMonitor, &DiaGrSysMonitor::Create);
    // The pages the graphic object sheets share.
    SetGraphicPageFactory("DiaFont", &DiaFont::Make);
    DiaInput::Register();
    // The trend, the diagram and the two numeric kinds.
    DiaGrTrend::Register();
    DiaGrDiagram::Register();
    DiaGrNumericGeneral::Register();
    SetGraphicPageFactory("DiaGrDiagramInput", &DiaGrDiagramInput::Make);
    for (std::uint32_t type : {kTypeGrTrend, kTypeGrDiagram, kTypeGrAnaNumeric, kTypeGrNumericTable})
        SetPropertySheetFactory(type, &GraphicObjectSheet::Create);
}
