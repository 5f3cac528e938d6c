/*
 * Holds the table of property sheets for the text-block object kinds and makes a sheet from it. A
 * type id selects a row, and the row tells the common GraphicObjectSheet which pages and signal
 * binders to set up. The table is constant, and callers get pointers to its rows, not copies.
 */
#include "dialogs/objects/TextSheetKinds.h"

#include "core/ObjectTypeIds.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "model/DTxObject.h"

#include <QDialog>

namespace {

using R = SheetPageRole;
using C = SheetPageCondition;

// These two helpers give only role and page name; a row whose page depends on a condition writes
// its entry out in full.
constexpr SheetPageEntry General(const char* page) { return {R::General, page}; }
constexpr SheetPageEntry Access(const char* page) { return {R::Access, page}; }

// Caption, pages and the signal binder of each text kind. No font page: the objects sit in their
// block's character cells. The kinds that carry library texts copy under the shared-text mode.
const GraphicSheetKind kKinds[] = {
    {kTypeTxAnaBar, "DiaTxAnaBarGraph", 21193, false, false, true, true,
     {General("DiaTxAnaBarGraphGeneral")}, {{"IO"}}},
    {kTypeTxAnaNumeric, "DiaTxAnaNumeric", 15320, false, false, true, true,
     {General("DiaTxAnaNumericGeneral"), Access("DiaGrAnaNumericInput")}, {{"IO"}}},
    {kTypeTxDateTime, "DiaTxDateTime", 21194, false, false, false, true,
     {General("DiaTxDateTimeGeneral"), Access("DiaInputMini")}, {}},
    {kTypeTxDigText, "DiaTxDigText", 15300, true, false, true, true,
     {General("DiaTxDigTextGeneral"), Access("DiaInputMini")}, {{"IO"}}},
    {kTypeTxJump, "DiaTxJump", 21160, true, false, false, true, {General("DiaTxJumpGeneral")}, {}},
    // The sheet edits the first of the object's three signals.
    {kTypeTxMultipleChoice, "DiaTxMultipleChoiceAnaIO", 15420, true, false, true, true,
     {General("DiaTxMultipleChoiceAnaIOGeneral"), {R::Access, "DiaInputSecurity", C::Available, "SecurityLevel"},
      {R::Dynamics, "DiaDynamics", C::Dynamics}},
     {{"IO", 0}}},
    {kTypeTxText, "DiaTxText", 15360, true, false, true, true,
     {General("DiaTxTextGeneral"), Access("DiaInputMini")}, {{"IO"}}},
    {kTypeTxLibText, "DiaTxLibText", 15470, false, false, true, true,
     {General("DiaTxLibTextGeneral"), Access("DiaLibTextInput")}, {{"IO"}}},
};

} // namespace

const GraphicSheetKind* FindTextSheetKind(std::uint32_t typeId)
{
    return FindKindIn(kKinds, typeId);
}

const std::vector<const GraphicSheetKind*>& TextSheetKinds()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<const GraphicSheetKind*> kinds = KindsOf(kKinds);
    return kinds;
}

std::unique_ptr<QDialog> CreateTextObjectSheet(DBase& object, int page)
{
    auto* text = dynamic_cast<DTxObject*>(&object);
    const GraphicSheetKind* kind = FindTextSheetKind(object.GetType());
    // Both tests must pass: the object has to be a text object and its type has to have a row in
    // the table.
    if (!text || !kind)
        return nullptr;
    std::unique_ptr<GraphicObjectSheet> sheet = GraphicObjectSheet::OnObject(*kind, *text);
    // Page 0 needs no call, and a number past the last page is ignored. With two pages only 1
    // switches; 2 or -1 leaves the sheet on its opening page.
    if (page > 0 && page < sheet->GetPageCount())
        sheet->SetActivePage(sheet->GetPage(page));
    return sheet;
}
