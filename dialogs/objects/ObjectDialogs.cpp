#include "dialogs/objects/ObjectDialogs.h"

#include "core/ObjectTypeIds.h"
#include "dialogs/objects/CDiaColor.h"
#include "dialogs/objects/DiaFont.h"
#include "dialogs/objects/DiaGrFieldPage.h"
#include "dialogs/objects/DiaGrSysMonitor.h"
#include "dialogs/objects/DiaInput.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "dialogs/objects/TextSheetSteps.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/PropertySheetLaunchers.h"

#include <cstdint>

void RegisterObjectDialogs()
{
    CColorSelectButton::SetColorPicker(&CDiaColor::Pick);
    SetPropertySheetFactory(kTypeGrSysMonitor, &DiaGrSysMonitor::Create);
    // The pages the graphic object sheets share.
    SetGraphicPageFactory("DiaFont", &DiaFont::Make);
    DiaInput::Register();
    RegisterTextObjectSheets();
    // The text, signal, jump, key box and message objects open their sheets with a General page of rows.
    DiaGrFieldPage::Register();
    for (const std::uint32_t type : {kTypeGrStaticText, kTypeGrAscii, kTypeGrDigText, kTypeGrMultipleChoice,
                                     kTypeGrDigFill, kTypeGrJump, kTypeGrKeyBox, kTypeGrLibText})
        SetPropertySheetFactory(type, &GraphicObjectSheet::Create);
}
