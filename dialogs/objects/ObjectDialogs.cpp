#include "dialogs/objects/ObjectDialogs.h"

#include "core/ObjectTypeIds.h"
#include "dialogs/objects/CDiaColor.h"
#include "dialogs/objects/DiaFont.h"
#include "dialogs/objects/DiaGrAlarmBannerGeneral.h"
#include "dialogs/objects/DiaGrSysMonitor.h"
#include "dialogs/objects/DiaGrTCPIPCmdPromptGeneral.h"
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
    DiaGrAlarmBannerGeneral::Register();
    SetPropertySheetFactory(kTypeGrAlarmBanner, &GraphicObjectSheet::Create);
    SetGraphicPageFactory("DiaGrTCPIPCmdPromptGeneral", &DiaGrTCPIPCmdPromptGeneral::Make);
    SetPropertySheetFactory(kTypeGrTCPIPCmdPrompt, &GraphicObjectSheet::Create);
}
