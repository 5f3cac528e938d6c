#include "dialogs/objects/TextSheetSteps.h"

#include "core/DDataField.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/objects/DiaInput.h"
#include "dialogs/objects/DiaTxGeneral.h"
#include "dialogs/objects/TextSheetKinds.h"
#include "editors/text/TextBlockEngine.h"
#include "model/DBlock.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/PropertySheetLaunchers.h"

#include <QAbstractButton>
#include <QCheckBox>

#include <string>

namespace {

constexpr int kIdOffset = 226;
constexpr int kIdGain = 227;
constexpr int kIdCalc = 341;
constexpr int kIdDecimals = 223;
constexpr int kIdPositions = 222;
constexpr int kIdMinimum = 224;
constexpr int kIdMaximum = 225;
constexpr int kIdMinimumLabel = 153;
constexpr int kIdMaximumLabel = 154;
constexpr int kIdDate = 347;
constexpr int kIdTime = 346;
constexpr const char* kNumericAccess = "DiaGrAnaNumericInput";

DiaTxGeneral* GeneralOf(GraphicObjectSheet& sheet)
{
    return sheet.GetPageCount() > 0 ? dynamic_cast<DiaTxGeneral*>(sheet.GetPage(0)) : nullptr;
}

DTxFieldObject& CopyOf(GraphicObjectSheet& sheet)
{
    return dynamic_cast<DTxFieldObject&>(sheet.GetCopy());
}

bool IsAvailable(GraphicObjectSheet& sheet, const char* key)
{
    const DDataField* field = CopyOf(sheet).FindField(key);
    return field && field->IsAvailable();
}

// An object in an alarm text shows a value the operator cannot enter.
bool IsInAlarm(GraphicObjectSheet& sheet)
{
    const DBase* owner = sheet.GetOriginal().GetParent();
    return owner && owner->GetType() == kTypeAlarm;
}

void Disable(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        if (control)
            control->setEnabled(false);
}

// The sheets edit no place: the object stays in the cell its editor gave it, also where the editor
// placed a new object on Apply while the copy still holds the cell it was made with.
void KeepCell(GraphicObjectSheet& sheet)
{
    if (auto* original = dynamic_cast<const DTxObject*>(&sheet.GetOriginal()))
        CopyOf(sheet).SetCell(original->GetCell());
}

// ---- bar graph ----

void BarPostInit(GraphicObjectSheet& sheet)
{
    DiaTxGeneral* general = GeneralOf(sheet);
    IOFieldBinder* binder = sheet.GetBinder("IO");
    if (!general || !binder)
        return;
    // The driver's data type information is not applied here.
    binder->SetScalingControls(general->ControlOf(kIdOffset), general->ControlOf(kIdGain), general->ControlOf(kIdCalc),
                               nullptr, nullptr, general->ControlOf(kIdMinimum), general->ControlOf(kIdMaximum), false,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// ---- analog numeric ----

// The binder keeps the scaling in step with the signal's data type. Where the terminal's adapter
// has no scaling (the J50 family) a data type changes only the Access page's limits.
void HandNumericScaling(GraphicObjectSheet& sheet)
{
    DiaTxGeneral* general = GeneralOf(sheet);
    auto* access = dynamic_cast<DiaInput*>(sheet.FindPage(kNumericAccess));
    IOFieldBinder* binder = sheet.GetBinder("IO");
    if (!general || !access || !binder)
        return;
    QWidget* low = access->GetMinimumEdit();
    QWidget* high = access->GetMaximumEdit();
    if (IsAvailable(sheet, "Gain"))
        binder->SetScalingControls(general->ControlOf(kIdOffset), general->ControlOf(kIdGain),
                                   general->ControlOf(kIdCalc), general->ControlOf(kIdDecimals),
                                   general->ControlOf(kIdPositions), nullptr, nullptr, true, low, high,
                                   general->RealOf(kIdGain), general->RealOf(kIdOffset), &access->minimum,
                                   &access->maximum, general, access);
    else
        binder->SetScalingControls(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true, low, high,
                                   nullptr, nullptr, &access->minimum, &access->maximum, general, access);
}

void NumericPostInit(GraphicObjectSheet& sheet)
{
    HandNumericScaling(sheet);
    if (DiaTxGeneral* general = GeneralOf(sheet))
        if (QWidget* calc = general->ControlOf(kIdCalc))
            calc->setEnabled(IsAvailable(sheet, "Gain"));
}

void NumericPageActivate(GraphicObjectSheet& sheet, CPropertyPageGeneral& page)
{
    auto* access = dynamic_cast<DiaInput*>(&page);
    if (!access || access != sheet.FindPage(kNumericAccess))
        return;
    // Its limit edits exist from now on.
    HandNumericScaling(sheet);
    if (IsInAlarm(sheet))
        Disable({FindControl(page, kIdMinimumLabel), access->GetMinimumEdit(), FindControl(page, kIdMaximumLabel),
                 access->GetMaximumEdit(), access->GetInputCheck()});
}

// ---- digital text ----

void DigTextPageActivate(GraphicObjectSheet& sheet, CPropertyPageGeneral& page)
{
    auto* access = dynamic_cast<DiaInput*>(&page);
    if (access && IsInAlarm(sheet))
        Disable({access->GetInputCheck()});
}

// ---- date and time ----

// Whether the object shows the date or the time: the General page's boxes once it was shown, else
// the copy's fields.
bool ShowsDateOrTime(GraphicObjectSheet& sheet)
{
    DiaTxGeneral* general = GeneralOf(sheet);
    if (general && general->IsCreated()) {
        const auto* date = qobject_cast<QAbstractButton*>(general->ControlOf(kIdDate));
        const auto* time = qobject_cast<QAbstractButton*>(general->ControlOf(kIdTime));
        return (date && date->isChecked()) || (time && time->isChecked());
    }
    const DTxFieldObject& copy = CopyOf(sheet);
    return copy.GetNumber("Date") != 0 || copy.GetNumber("Time") != 0;
}

// A weekday alone cannot be entered: operator input goes off (and its level with it).
void DateTimePageActivate(GraphicObjectSheet& sheet, CPropertyPageGeneral& page)
{
    auto* access = dynamic_cast<DiaInput*>(&page);
    QCheckBox* input = access ? access->GetInputCheck() : nullptr;
    if (!input)
        return;
    const bool settable = ShowsDateOrTime(sheet);
    if (!settable) {
        access->inputEnabled = 0;
        if (input->isChecked())
            input->click();
    }
    input->setEnabled(settable && IsAvailable(sheet, "Man"));
}

// The same rule when the Access page was never opened.
void DateTimeBeforeStore(GraphicObjectSheet& sheet)
{
    KeepCell(sheet);
    if (ShowsDateOrTime(sheet))
        return;
    DTxFieldObject& copy = CopyOf(sheet);
    copy.SetNumber("Man", 0);
    if (IsAvailable(sheet, "SecurityLevel"))
        copy.SetNumber("SecurityLevel", 0);
}

// ---- jump ----

// The number of the block that holds the object; a new object not yet placed is in the block of the
// editor that makes it.
void JumpPreInit(GraphicObjectSheet& sheet)
{
    DiaTxGeneral* general = GeneralOf(sheet);
    if (!general)
        return;
    const DBase* owner = sheet.GetOriginal().GetParent();
    const auto* block = dynamic_cast<const DBlock*>(owner);
    if (!block)
        if (auto* text = dynamic_cast<const DTxObject*>(&sheet.GetOriginal()))
            if (auto* engine = dynamic_cast<const TextBlockEngine*>(text->GetEditor()))
                block = engine->GetBlock();
    general->SetCurrentBlock(block ? std::to_string(block->GetNumber()) : std::string());
}

const GraphicSheetSteps kBarSteps{.postInit = &BarPostInit, .beforeStore = &KeepCell};
const GraphicSheetSteps kNumericSteps{
    .postInit = &NumericPostInit, .beforeStore = &KeepCell, .pageActivate = &NumericPageActivate};
const GraphicSheetSteps kDigTextSteps{.beforeStore = &KeepCell, .pageActivate = &DigTextPageActivate};
const GraphicSheetSteps kDateTimeSteps{.beforeStore = &DateTimeBeforeStore, .pageActivate = &DateTimePageActivate};
const GraphicSheetSteps kJumpSteps{.preInit = &JumpPreInit, .beforeStore = &KeepCell};
const GraphicSheetSteps kPlainSteps{.beforeStore = &KeepCell};

} // namespace

void RegisterTextObjectSheets()
{
    DiaTxGeneral::Register();
    SetGraphicSheetSteps(kTypeTxAnaBar, &kBarSteps);
    SetGraphicSheetSteps(kTypeTxAnaNumeric, &kNumericSteps);
    SetGraphicSheetSteps(kTypeTxDigText, &kDigTextSteps);
    SetGraphicSheetSteps(kTypeTxDateTime, &kDateTimeSteps);
    SetGraphicSheetSteps(kTypeTxJump, &kJumpSteps);
    for (std::uint32_t type : {kTypeTxMultipleChoice, kTypeTxText, kTypeTxLibText})
        SetGraphicSheetSteps(type, &kPlainSteps);
    for (const GraphicSheetKind* kind : TextSheetKinds())
        SetPropertySheetFactory(kind->typeId, &CreateTextObjectSheet);
}
