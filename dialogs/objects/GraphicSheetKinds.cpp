/*
 * Holds a constant table of the pages and signal binders that each object kind's sheet uses, and
 * picks the pages that apply to one object. A kind is looked up by its type id; SelectSheetPages
 * then puts the kind's page entries to IsShown, which asks the caller's facts about available
 * fields and dynamics. Whether a page appears can therefore differ between two objects of the same
 * kind. The lookups copy nothing: their results point into the table they were given, in table
 * order, and that order becomes the order of the sheet's pages.
 */
#include "dialogs/objects/GraphicSheetKinds.h"

#include "core/ObjectTypeIds.h"

namespace {

using R = SheetPageRole;
using C = SheetPageCondition;

constexpr SheetPageEntry General(const char* page) { return {R::General, page}; }
// Listing this entry does not guarantee the page: it appears only when the object's "Font" field
// is available.
constexpr SheetPageEntry Font() { return {R::Font, "DiaFont", C::Font}; }
constexpr SheetPageEntry Access(const char* page) { return {R::Access, page}; }
// One available key of the two is enough. For the alarm banner, listed with "SecurityLevel" and
// "Ack", the page appears even when only "Ack" is available. A key2 left null simply doesn't
// count.
constexpr SheetPageEntry AccessIf(const char* page, const char* key1, const char* key2 = nullptr)
{
    return {R::Access, page, C::Available, key1, key2};
}
constexpr SheetPageEntry Dynamics() { return {R::Dynamics, "DiaDynamics", C::Dynamics}; }
// A kind's own dynamics page, shown in place of the general one.
constexpr SheetPageEntry OwnDynamics(const char* page, const char* key1, const char* key2 = nullptr)
{
    // C::NoDynamics is the opposite of C::Dynamics, so a row can list both pages and never show
    // them together. The trend gets "DiaDynamics" when the object supports dynamics, and otherwise
    // "DiaGrTrendDynamics" if "YMaxValueIO" is available. Binders that name this page in the table
    // are skipped by the sheet when the page is absent.
    return {R::Dynamics, page, C::NoDynamics, key1, key2};
}

// The object kinds' sheets: caption, pages in order with their conditions, and signal binders.
const GraphicSheetKind kKinds[] = {
    {kTypeGrAlarmBanner, "DiaGrAlarmBanner", 21185, true, false, false, true,
     {General("DiaGrAlarmBannerGeneral"), Font(), AccessIf("DiaInputMini", "SecurityLevel", "Ack"), Dynamics()},
     {}},
    {kTypeGrAnaBar, "DiaGrAnaBar", 17113, false, true, true, true,
     {General("DiaGrAnaBarGeneral"), Font(), Dynamics()}, {{"IO"}}},
    {kTypeGrAnaFill, "DiaGrAnaFill", 21187, false, false, true, false,
     {General("DiaGrAnaFillGeneral")}, {{"IO"}}},
    {kTypeGrAnaNumeric, "DiaGrAnaNumeric", 14680, false, false, true, true,
     {General("DiaGrAnaNumericGeneral"), Font(), Access("DiaGrAnaNumericInput"), Dynamics()}, {{"IO"}}},
    {kTypeGrAnaSlide, "DiaGrAnaSlide", 17115, false, true, true, true,
     {General("DiaGrAnaSlideGeneral"), Font(), Access("DiaInputMini"), Dynamics()}, {{"IO"}}},
    {kTypeGrAnaSMeter, "DiaGrAnaSMeter", 17116, false, true, true, true,
     {General("DiaGrAnaSMeterGeneral"), Font(), Dynamics()}, {{"IO"}}},
    {kTypeGrAnaVU, "DiaGrAnaVU", 17112, false, true, true, true,
     {General("DiaGrAnaVUGeneral"), Font(), Dynamics()}, {{"IO"}}},
    {kTypeGrArc, "DiaGrArc", 14880, false, false, false, true, {General("DiaGrArcGeneral"), Dynamics()}, {}},
    {kTypeGrAscii, "DiaGrAscii", 14660, false, false, true, true,
     {General("DiaGrASCIIGeneral"), Font(), Access("DiaInputMini"), Dynamics()}, {{"IO"}}},
    {kTypeGrClockAnalog, "DiaGrClockAnalog", 14620, false, true, false, true,
     {General("DiaGrClockAnalogGeneral"), Dynamics()}, {}},
    {kTypeGrClockDigital, "DiaGrClockDigital", 14720, false, false, false, true,
     {General("DiaGrClockDigitalGeneral"), Font(), Access("DiaInputMini"), Dynamics()}, {}},
    {kTypeGrDiagram, "DiaGrDiagram", 17169, false, true, false, true,
     {General("DiaGrDiagramGeneral"), {R::Curves, "DiaGrDiagramCurves"}, Font(),
      AccessIf("DiaGrDiagramDynamics", "CurrentCursorIO"), Dynamics()},
     {{"XIO", 0}, {"YIO", 0}, {"XIO", 1}, {"YIO", 1}, {"CurrentCurveIO", 0, "DiaGrDiagramDynamics"},
      {"CurrentCursorIO", 0, "DiaGrDiagramDynamics"}}},
    {kTypeGrDigFill, "DiaGrDigFill", 14820, false, false, true, true,
     {General("DiaGrDigFillGeneral"), Access("DiaInputMini"), Dynamics()}, {{"IO"}}},
    {kTypeGrDigSymbol, "DiaGrDigSymbol", 14780, false, false, true, true,
     {General("DiaGrDigSymbolGeneral"), Access("DiaInputMini"), Dynamics()}, {{"IO"}}},
    {kTypeGrDigText, "DiaGrDigText", 14500, true, false, true, true,
     {General("DiaGrDigTextGeneral"), Font(), Access("DiaInputMini"), Dynamics()}, {{"IO"}}},
    {kTypeGrEllipse, "DiaGrEllipse", 14860, false, false, false, true,
     {General("DiaGrEllipseGeneral"), Dynamics()}, {}},
    {kTypeGrJump, "DiaGrJump", 21160, true, false, false, true, {General("DiaGrJumpGeneral"), Font(), Dynamics()}, {}},
    {kTypeGrKeyBox, "DiaGrKeyBox", 17182, false, false, false, true, {General("DiaGrKeyBoxGeneral"), Dynamics()}, {}},
    {kTypeGrLine, "DiaGrLine", 14900, false, false, false, true, {General("DiaGrLineGeneral"), Dynamics()}, {}},
    {kTypeGrMultipleChoice, "DiaGrMultipleChoice", 14700, true, false, true, true,
     {General("DiaGrMultiChoiceGeneral"), Font(), AccessIf("DiaInputSecurity", "SecurityLevel"), Dynamics()},
     {{"IO"}}},
    {kTypeGrMultiSymbol, "DiaGrMultiSymbol", 14800, false, false, true, true,
     {General("DiaGrMultiSymbolGeneral"), Dynamics(), OwnDynamics("DiaGrMultiSymbolDynamics", "IOMoveY", "IOMove")},
     {{"IO"}, {"IOMove"}, {"IOMoveY"}}},
    {kTypeGrOPC, "DiaGrOPC", 14624, false, false, true, true,
     {General("DiaGrOBCGeneral"), Access("DiaGrOBCInput"), Dynamics()}, {{"IO"}, {"CommandIO"}}},
    {kTypeGrRectangle, "DiaGrRect", 14840, false, false, false, true, {General("DiaGrRectGeneral"), Dynamics()}, {}},
    {kTypeGrTouchKey, "DiaGrTouchKey", 15425, true, false, true, true,
     {General("DiaGrTouchKeyGeneral"), {R::Text, "DiaGrTouchKeyText", C::Available, "Text"},
      {R::Font, "DiaFont", C::Available, "Text"}, {R::Symbol, "DiaGrTouchKeySymbol", C::Available, "Text"},
      AccessIf("DiaInputSecurity", "SecurityLevel"), Dynamics()},
     {{"IO"}}},
    {kTypeGrStaticSymbol, "DiaGrStaticSymbol", 14760, false, false, false, true,
     {General("DiaGrStaticSymbolGeneral"), Dynamics()}, {}},
    {kTypeGrStaticText, "DiaGrText", 14640, true, false, false, true, {General("DiaGrTextGeneral"), Font(), Dynamics()},
     {}},
    {kTypeGrTrend, "DiaGrTrend", 14560, false, true, false, true,
     {General("DiaGrTrendGeneral"), {R::Curves, "DiaGrTrendCurves"}, Font(), Dynamics(),
      OwnDynamics("DiaGrTrendDynamics", "YMaxValueIO")},
     {{"IO", 0}, {"IO", 1}, {"IO", 2}, {"IO", 3}, {"IO", 4}, {"IO", 5}, {"EnableIO"}, {"SampleFullIO"},
      {"EraseTrendDataIO"}, {"YMinValueIO", 0, "DiaGrTrendDynamics"}, {"YMaxValueIO", 0, "DiaGrTrendDynamics"}}},
    {kTypeGrLibText, "DiaGrLibText", 15450, false, false, true, true,
     {General("DiaGrLibTextGeneral"), Font(), Access("DiaLibTextInput"), Dynamics()}, {{"IO"}}},
    {kTypeGrNumericTable, "DiaGrNumericTable", 21186, false, false, true, true,
     {General("DiaGrNumericTableGeneral"), Font(), Access("DiaGrDiagramInput"), Dynamics()}, {{"StartIO"}}},
    {kTypeGrTCPIPCmdPrompt, "CDiaGrTCPIPCmdPrompt", 15503, false, false, false, true,
     {General("DiaGrTCPIPCmdPromptGeneral"), Font(), Dynamics()}, {}},
};

// Each key is tested for null before it is passed on, because the facts take a std::string_view,
// which must not be built from a null pointer. An entry with neither key yields false, so
// C::Available or C::NoDynamics without keys hides its page for good.
bool AnyAvailable(const SheetPageEntry& entry, const SheetPageFacts& facts)
{
    return (entry.key1 && facts.IsFieldAvailable(entry.key1)) || (entry.key2 && facts.IsFieldAvailable(entry.key2));
}

bool IsShown(const SheetPageEntry& entry, const SheetPageFacts& facts)
{
    switch (entry.condition) {
    case C::Always:
        return true;
    case C::Font:
        return facts.IsFieldAvailable("Font");
    case C::Dynamics:
        return facts.SupportsDynamics();
    case C::Available:
        return AnyAvailable(entry, facts);
    case C::NoDynamics:
        // Lack of dynamics alone is not enough: the multi-symbol's own page also needs "IOMoveY"
        // or "IOMove", and with neither available the sheet has no dynamics page at all.
        return !facts.SupportsDynamics() && AnyAvailable(entry, facts);
    }
    // Reached only by a condition that has no case above; its page stays hidden until one is
    // added.
    return false;
}

} // namespace

// The first match wins, so a second row with the same type id would never be found. The span
// doesn't own its rows: the table must outlive the pointer returned.
const GraphicSheetKind* FindKindIn(std::span<const GraphicSheetKind> table, std::uint32_t typeId)
{
    for (const GraphicSheetKind& kind : table)
        if (kind.typeId == typeId)
            return &kind;
    return nullptr;
}

std::vector<const GraphicSheetKind*> KindsOf(std::span<const GraphicSheetKind> table)
{
    std::vector<const GraphicSheetKind*> all;
    // The loop variable has to be a reference; with a copy, every stored pointer would refer to a
    // local that is gone after its turn.
    for (const GraphicSheetKind& kind : table)
        all.push_back(&kind);
    return all;
}

const GraphicSheetKind* FindGraphicSheetKind(std::uint32_t typeId)
{
    // Null for a type without a row; GraphicObjectSheet::Create then returns no dialog.
    return FindKindIn(kKinds, typeId);
}

const std::vector<const GraphicSheetKind*>& GraphicSheetKinds()
{
    // Built once, on the first call, and shared by all callers through the reference, which stays
    // valid until the program ends.
    static const std::vector<const GraphicSheetKind*> kinds = KindsOf(kKinds);
    return kinds;
}

// Entries with a null page class are empty places in the row and are passed over before their
// condition is looked at. The pointers lead into kind.pages, so the kind must outlive the result;
// the sheet keeps them beside its pages. Being selected is not yet being shown: the sheet still
// drops an entry whose page class has no factory.
std::vector<const SheetPageEntry*> SelectSheetPages(const GraphicSheetKind& kind, const SheetPageFacts& facts)
{
    std::vector<const SheetPageEntry*> pages;
    for (const SheetPageEntry& entry : kind.pages)
        if (entry.pageClass && IsShown(entry, facts))
            pages.push_back(&entry);
    return pages;
}
