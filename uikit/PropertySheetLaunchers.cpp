#include "uikit/PropertySheetLaunchers.h"

#include "adapters/core/TObject.h"
#include "core/DBase.h"
#include "core/ObjectTypeIds.h"
#include "core/PropertySheets.h"
#include "model/TTxDynamicRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/CPropertySheetGeneral.h"

#include <QDialog>

#include <utility>

namespace {

constexpr int kMinTextChoices = 20;

// Object kind -> caption of its sheet.
PropertySheetKind g_kinds[] = {
    {kTypeGrAlarmBanner, 21185, nullptr},  {kTypeGrAnaBar, 17113, nullptr},
    {kTypeGrAnaFill, 21187, nullptr},      {kTypeGrAnaNumeric, 14680, nullptr},
    {kTypeGrAnaSlide, 17115, nullptr},     {kTypeGrAnaSMeter, 17116, nullptr},
    {kTypeGrAnaVU, 17112, nullptr},        {kTypeGrArc, 14880, nullptr},
    {kTypeGrAscii, 14660, nullptr},        {kTypeGrClockAnalog, 14620, nullptr},
    {kTypeGrClockDigital, 14720, nullptr}, {kTypeGrDiagram, 17169, nullptr},
    {kTypeGrDigFill, 14820, nullptr},      {kTypeGrDigSymbol, 14780, nullptr},
    {kTypeGrDigText, 14500, nullptr},      {kTypeGrEllipse, 14860, nullptr},
    {kTypeGrJump, 21160, nullptr},         {kTypeGrKeyBox, 17182, nullptr},
    {kTypeGrLine, 14900, nullptr},         {kTypeGrMultipleChoice, 14700, nullptr},
    {kTypeGrMultiSymbol, 14800, nullptr},  {kTypeGrOPC, 14624, nullptr},
    {kTypeGrRectangle, 14840, nullptr},    {kTypeGrTouchKey, 15425, nullptr},
    {kTypeGrSysMonitor, 0, nullptr},       {kTypeGrStaticSymbol, 14760, nullptr},
    {kTypeGrStaticText, 14640, nullptr},   {kTypeGrTrend, 14560, nullptr},
    {kTypeGrLibText, 15450, nullptr},      {kTypeGrNumericTable, 21186, nullptr},
    {kTypeGrTCPIPCmdPrompt, 15503, nullptr}, {kTypeTxAnaBar, 21193, nullptr},
    {kTypeTxAnaNumeric, 15320, nullptr},   {kTypeTxDateTime, 21194, nullptr},
    {kTypeTxDigText, 15300, nullptr},      {kTypeTxJump, 21160, nullptr},
    {kTypeTxMultipleChoice, 15420, nullptr}, {kTypeTxText, 15360, nullptr},
    {kTypeTxLibText, 15470, nullptr},
};

// A text multiple choice opens only on a model whose adapter takes 20 choices or more.
bool MayOpen(const DBase& object)
{
    if (object.GetType() != kTypeTxMultipleChoice)
        return true;
    Terminal* terminal = GetCurrentTerminal();
    const auto* capacity =
        terminal ? dynamic_cast<const TextChoiceCapacity*>(terminal->GetAdapter(AdapterKind::TxMultipleChoice)) : nullptr;
    return capacity && capacity->GetChoiceCount() >= kMinTextChoices;
}

// DBase::EditProperties counts an accepted change itself, from the size before the sheet opened:
// the parent is handed back what the sheet's Apply counted, so that the change counts once. A new
// object is counted by the holder that takes it.
bool LaunchForKernel(DBase& object, int page, bool newObject)
{
    if (newObject)
        return LaunchPropertySheet(object, true, page);
    const std::uint32_t before = object.GetSize();
    if (!LaunchPropertySheet(object, false, page))
        return false;
    if (DBase* parent = object.GetParent())
        parent->AdjustChildrenSize(int(before) - int(object.GetSize()));
    return true;
}

} // namespace

PropertySheetKind* FindPropertySheetKind(std::uint32_t typeId)
{
    for (PropertySheetKind& kind : g_kinds)
        if (kind.typeId == typeId)
            return &kind;
    return nullptr;
}

PropertySheetFactory SetPropertySheetFactory(std::uint32_t typeId, PropertySheetFactory factory)
{
    PropertySheetKind* kind = FindPropertySheetKind(typeId);
    return kind ? std::exchange(kind->factory, factory) : nullptr;
}

bool LaunchPropertySheet(DBase& object, bool newObject, int page)
{
    const PropertySheetKind* kind = FindPropertySheetKind(object.GetType());
    if (!kind || !kind->factory || !MayOpen(object))
        return false;
    std::unique_ptr<QDialog> dialog = kind->factory(object, page);
    if (!dialog)
        return false;
    auto* sheet = qobject_cast<CPropertySheetGeneral*>(dialog.get());
    if (sheet)
        sheet->SetNewObject(newObject);
    const std::uint32_t sizeBefore = object.GetSize();
    const int result = dialog->exec();
    // What an Apply already counted is not counted again; a new object that its holder took on an
    // Apply counts what changed after it, as any other. Both are read before the sheet goes.
    const std::uint32_t counted = sheet ? sheet->GetCountedSize() : sizeBefore;
    const bool stillNew = sheet ? sheet->IsNewObject() : newObject;
    dialog.reset();
    DBase* parent = object.GetParent();
    if (parent && !stillNew) {
        object.RecalcSize();
        parent->AdjustChildrenSize(int(object.GetSize()) - int(counted));
    }
    return result == QDialog::Accepted;
}

void RegisterPropertySheetLaunchers()
{
    for (const PropertySheetKind& kind : g_kinds)
        RegisterPropertySheet(kind.typeId, LaunchForKernel);
}
