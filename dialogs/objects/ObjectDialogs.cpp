#include "dialogs/objects/ObjectDialogs.h"

#include "core/ObjectTypeIds.h"
#include "dialogs/objects/CDiaColor.h"
#include "dialogs/objects/DiaGrSysMonitor.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/PropertySheetLaunchers.h"

void RegisterObjectDialogs()
{
    CColorSelectButton::SetColorPicker(&CDiaColor::Pick);
    SetPropertySheetFactory(kTypeGrSysMonitor, &DiaGrSysMonitor::Create);
}
