/*
 * Connects the object dialogs to the code that opens them by entering function pointers in several
 * registries. Sheet factories are entered by object type and page factories by page name, while
 * some page classes do this through a Register function of their own. The closing loop then gives
 * a long list of graphic types the same sheet, GraphicObjectSheet, so these types differ in their
 * pages and not in their sheet factory.
 */
#include "dialogs/objects/ObjectDialogs.h"

#include "core/ObjectTypeIds.h"
#include "dialogs/objects/CDiaColor.h"
#include "dialogs/objects/DiaDynamics.h"
#include "dialogs/objects/DiaFont.h"
#include "dialogs/objects/DiaGrAlarmBannerGeneral.h"
#include "dialogs/objects/DiaGrAnaGeneral.h"
#include "dialogs/objects/DiaGrDiagramInput.h"
#include "dialogs/objects/DiaGrDiagramPages.h"
#include "dialogs/objects/DiaGrDigSymbolGeneral.h"
#include "dialogs/objects/DiaGrFieldPage.h"
#include "dialogs/objects/DiaGrMultiSymbolDynamics.h"
#include "dialogs/objects/DiaGrMultiSymbolGeneral.h"
#include "dialogs/objects/DiaGrNumericGeneral.h"
#include "dialogs/objects/DiaGrOBCGeneral.h"
#include "dialogs/objects/DiaGrOBCInput.h"
#include "dialogs/objects/DiaGrShapeGeneral.h"
#include "dialogs/objects/DiaGrStaticSymbolGeneral.h"
#include "dialogs/objects/DiaGrSysMonitor.h"
#include "dialogs/objects/DiaGrTCPIPCmdPromptGeneral.h"
#include "dialogs/objects/DiaGrTouchKeyGeneral.h"
#include "dialogs/objects/DiaGrTrendPages.h"
#include "dialogs/objects/DiaInput.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "dialogs/objects/TextSheetSteps.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/PropertySheetLaunchers.h"

#include <cstdint>

// A further kind that uses the common sheet needs two entries here: the registration of its pages
// and its type in the list of the closing loop.
void RegisterObjectDialogs()
{
    // The colour buttons get their picker as a function pointer, so the button class needs no
    // knowledge of the dialog.
    CColorSelectButton::SetColorPicker(&CDiaColor::Pick);
    // This type has a dialog of its own and is therefore left out of the closing loop, which would
    // enter GraphicObjectSheet for it instead.
    SetPropertySheetFactory(kTypeGrSysMonitor, &DiaGrSysMonitor::Create);
    // The pages the graphic object sheets share.
    SetGraphicPageFactory("DiaFont", &DiaFont::Make);
    SetGraphicPageFactory("DiaDynamics", &DiaDynamics::Make);
    DiaInput::Register();
    // The text-block objects' sheets.
    RegisterTextObjectSheets();
    // The General pages of the kinds.
    DiaGrAnaGeneral::Register();
    DiaGrShapeGeneral::Register();
    DiaGrAlarmBannerGeneral::Register();
    DiaGrFieldPage::Register();
    DiaGrTrend::Register();
    DiaGrDiagram::Register();
    DiaGrNumericGeneral::Register();
    DiaGrTouchKeyGeneral::Register();
    // These pages are entered directly by name with their Make function; the string must be
    // spelled exactly as the code that asks for the page spells it.
    SetGraphicPageFactory("DiaGrDiagramInput", &DiaGrDiagramInput::Make);
    SetGraphicPageFactory("DiaGrTCPIPCmdPromptGeneral", &DiaGrTCPIPCmdPromptGeneral::Make);
    // The symbol objects' and the OBC's pages.
    SetGraphicPageFactory("DiaGrDigSymbolGeneral", &DiaGrDigSymbolGeneral::Make);
    SetGraphicPageFactory("DiaGrMultiSymbolGeneral", &DiaGrMultiSymbolGeneral::Make);
    SetGraphicPageFactory("DiaGrMultiSymbolDynamics", &DiaGrMultiSymbolDynamics::Make);
    SetGraphicPageFactory("DiaGrStaticSymbolGeneral", &DiaGrStaticSymbolGeneral::Make);
    SetGraphicPageFactory("DiaGrOBCGeneral", &DiaGrOBCGeneral::Make);
    SetGraphicPageFactory("DiaGrOBCInput", &DiaGrOBCInput::Make);
    // The kinds whose General page is in: their objects open the graphic object sheet.
    for (const std::uint32_t type :
         {kTypeGrAnaBar, kTypeGrAnaFill, kTypeGrAnaSlide, kTypeGrAnaSMeter, kTypeGrAnaVU, kTypeGrArc, kTypeGrEllipse,
          kTypeGrLine, kTypeGrRectangle, kTypeGrClockAnalog, kTypeGrClockDigital, kTypeGrAlarmBanner,
          kTypeGrTCPIPCmdPrompt, kTypeGrStaticText, kTypeGrAscii, kTypeGrDigText, kTypeGrMultipleChoice,
          kTypeGrDigFill, kTypeGrJump, kTypeGrKeyBox, kTypeGrLibText, kTypeGrTrend, kTypeGrDiagram,
          kTypeGrAnaNumeric, kTypeGrNumericTable, kTypeGrTouchKey, kTypeGrDigSymbol, kTypeGrMultiSymbol,
          kTypeGrStaticSymbol, kTypeGrOPC})
        SetPropertySheetFactory(type, &GraphicObjectSheet::Create);
}
