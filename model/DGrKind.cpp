/*
 * Carries out, as free functions, work that graphic object kinds share: finding and checking
 * fields, verifying, supporting dynamics, handling symbol names, drawing and measuring symbols,
 * and printing. A caller passes its object, where needed with a type number or a GrKindInfo;
 * fields are found by the GrRole they carry, through the object's own enumerator. What the model
 * allows is asked of TGrKindRules, TSymbolRules or the current terminal at the time of the call,
 * and nothing is kept between calls, so answers can change with the terminal.
 */
#include "model/DGrKind.h"

#include "core/DFuncContainer.h"
#include "core/DString.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DFunc.h"
#include "model/SymbolBitmaps.h"
#include "model/TGrKindRules.h"
#include "model/TSymbolRules.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kStringDataType = 0x20000;
constexpr unsigned kIdsMan = 14428;

const TSymbolRules* SymbolAdapter()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? dynamic_cast<const TSymbolRules*>(terminal->GetAdapter(AdapterKind::Symbol)) : nullptr;
}

bool IsSymbolRole(GrRole role)
{
    return role == GrRole::SymbolOff || role == GrRole::SymbolOn || role == GrRole::Symbol;
}

// Calls visit with every own symbol-name field of the object.
template <class Visit>
void ForEachSymbolName(DBase& object, Visit&& visit)
{
    FieldEnumerator enumerator = object.GetFieldEnumerator(0);
    FieldRef ref;
    for (int i = 0; enumerator && DBase::GetFieldRef(object, enumerator, i, ref); ++i)
        if (const auto* roled = dynamic_cast<const GrRoled*>(ref.field); roled && IsSymbolRole(roled->GetRole()))
            if (auto* name = dynamic_cast<DString*>(ref.field))
                visit(*name);
}

} // namespace

namespace GrKind {

DDataField* FindField(const DBase& object, GrRole role, int entry)
{
    FieldEnumerator enumerator = object.GetFieldEnumerator(0);
    FieldRef ref;
    // Entry counts down on matches of the role only: with entry 1 the first match lowers it to 0
    // and the second is returned.
    for (int i = 0; enumerator && DBase::GetFieldRef(object, enumerator, i, ref); ++i)
        if (const auto* roled = dynamic_cast<const GrRoled*>(ref.field); roled && roled->GetRole() == role)
            if (entry-- == 0)
                return ref.field;
    return nullptr;
}

const TGrKindRules* Rules(std::uint32_t type)
{
    return TGrKindRules::Current(type);
}

bool IsFieldOffered(const DGrObject& object, std::uint32_t type, int role)
{
    // The OPC object's mask, codes and operator switch exist on every model.
    if (type == kTypeGrOPC &&
        (GrRole(role) == GrRole::Mask || GrRole(role) == GrRole::Man || GrRole(role) == GrRole::CodeOff ||
         GrRole(role) == GrRole::CodeOn))
        return true;
    // The rules come after the OPC case, so those fields are offered even without rules; any other
    // field is then not offered.
    const TGrKindRules* rules = Rules(type);
    return rules && rules->IsFieldOffered(object, role);
}

bool CheckFieldValue(const DGrObject& object, std::uint32_t type, int role, const DDataField& candidate)
{
    const TGrKindRules* rules = Rules(type);
    return rules && GetValidationText(rules->ValidateField(object, role, candidate));
}

std::size_t GetFieldMaxLength(std::uint32_t type)
{
    const TGrKindRules* rules = Rules(type);
    return rules ? rules->GetMaxChars() : 0;
}

bool Verify(DGrObject& object, const GrKindInfo& info)
{
    const TGrKindRules* rules = Rules(info.type);
    const DDataField* badField = nullptr;
    // The rules' verdict comes first and ends the check when it is bad, so an empty I/O is looked
    // at only in an object that otherwise passes.
    if (!object.ReportCheckResult(rules && GetValidationText(rules->ValidateObject(object, badField))))
        return false;
    if (info.ioRequired)
        if (const DDataField* io = FindField(object, GrRole::IO); io && !object.CheckFieldNotEmpty(*io))
            return false;
    return true;
}

bool SupportsDynamics(const GrKindInfo& info, GrKindInfo::Dynamics dynamics)
{
    if ((info.dynamics & dynamics) == 0)
        return false;
    // Expects a single flag: a combination passes the mask test when one bit matches, but fits no
    // case here and gives false.
    switch (dynamics) {
    case GrKindInfo::kDigital: return CurrentModelHasKind(kTypeDigitalProperty);
    case GrKindInfo::kAnalog: return CurrentModelHasKind(kTypeAnalogProperty);
    case GrKindInfo::kEvents: return CurrentModelHasKind(kTypeEvent);
    case GrKindInfo::kSize: return CurrentModelHasKind(kTypeSizeFunc);
    case GrKindInfo::kMove: return CurrentModelHasKind(kTypeMoveFunc);
    default: return false;
    }
}

bool HasCaseFreeSymbolNames()
{
    const TSymbolRules* adapter = SymbolAdapter();
    return adapter && adapter->HasCaseFreeNames();
}

void FoldSymbolNames(DBase& object)
{
    // Names change only where the model ignores case; upper case is then the one common form,
    // which suits the exact comparison in UsesSymbolName.
    if (HasCaseFreeSymbolNames())
        ForEachSymbolName(object, [](DString& name) { name.MakeUpperOem(); });
}

bool UsesSymbolName(DBase& object, std::string_view name)
{
    bool used = false;
    // An empty name matches no field, so unset fields never count as a use. The visitor cannot
    // stop the walk, so used keeps an earlier hit.
    ForEachSymbolName(object, [&](DString& field) { used = used || (!name.empty() && field.GetString() == name); });
    return used;
}

// Gives upper case throughout where names are case-free. Elsewhere only a name equal to a built-in
// symbol's, ignoring case, is changed: "Arrow" matching a built-in becomes "ARROW" or "arrow" as
// the adapter says, lower case without an adapter; other names keep their spelling.
std::string RecaseSymbolName(std::string_view name)
{
    const TSymbolRules* adapter = SymbolAdapter();
    const bool caseFree = adapter && adapter->HasCaseFreeNames();
    DString text("Symbol");
    text.SetText(name);
    if (caseFree)
        text.MakeUpperOem();
    const Terminal* terminal = GetCurrentTerminal();
    if (caseFree || !terminal)
        return text.GetString();
    for (int i = 0; const BuiltInSymbol* symbol = terminal->GetBuiltInSymbol(i); ++i)
        if (EqualsNoCase(symbol->name, text.GetString(), CodePage::Oem)) {
            if (adapter && adapter->HasUpperCaseBuiltInNames())
                text.MakeUpperOem();
            else
                text.MakeLowerOem();
            break;
        }
    return text.GetString();
}

void RecaseSymbolNames(DBase& object, bool apply)
{
    if (apply)
        ForEachSymbolName(object, [](DString& name) { name.SetText(RecaseSymbolName(name.GetString())); });
}

bool HasScaledSymbolSize(const DGrDynResize& object)
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->HasScalableSymbols() && object.GetStoredWidth() != 0 && object.GetStoredHeight() != 0;
}

void DrawSymbolObject(const DGrDynResize& object, const std::vector<std::string>& names)
{
    const auto shown = std::ranges::find_if(names, [](const std::string& name) { return !name.empty(); });
    const std::string name = shown != names.end() ? *shown : std::string();
    const bool scaled = HasScaledSymbolSize(object);
    const int x = object.GetX();
    const int y = object.GetY();
    // Right and bottom are inclusive, hence the - 1: x 10 and width 20 give 29. Zeros are passed
    // for a symbol that is not scaled.
    DrawSymbol(name, x, y, scaled ? x + object.GetStoredWidth() - 1 : 0, scaled ? y + object.GetStoredHeight() - 1 : 0);
}

void GetSymbolExtent(const DGrDynResize& object, const std::vector<std::string>& names, std::uint32_t start,
                     std::uint32_t& width, std::uint32_t& height)
{
    if (HasScaledSymbolSize(object)) {
        width = std::uint32_t(object.GetStoredWidth());
        height = std::uint32_t(object.GetStoredHeight());
        return;
    }
    width = start;
    height = start;
    // Width and height grow separately, so the result can be larger than each single symbol: start
    // 8 with symbols of 16 x 40 and 32 x 10 gives 32 x 40.
    for (const std::string& name : names) {
        std::uint32_t w = 0;
        std::uint32_t h = 0;
        GetSymbolSize(name, w, h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
}

void SetSymbolRect(DGrDynResize& object, const GrRect& rect)
{
    object.SetX(rect.Left());
    object.SetY(rect.Top());
    // An object with both stored sizes 0 stays without a size and is only moved; storing one here
    // could turn it into a scaled symbol.
    if (object.GetStoredWidth() != 0 || object.GetStoredHeight() != 0) {
        object.SetStoredWidth(rect.Width());
        object.SetStoredHeight(rect.Height());
    }
}

std::uint32_t GetDynamicTextLength(const DBase& object, std::initializer_list<std::string_view> propertyNames)
{
    const DFuncContainer* functions = object.GetFuncContainer();
    if (!functions)
        return 0;
    std::size_t longest = 0;
    for (const auto& child : functions->Children()) {
        const auto* prop = dynamic_cast<const DProp*>(child.get());
        if (!prop || std::find(propertyNames.begin(), propertyNames.end(), prop->GetPropertyName().GetText()) ==
                         propertyNames.end())
            continue;
        // A digital property counts its longer text, an analog one its length field and only for a
        // string I/O: texts of 6 and 4 characters and a string length of 20 give 20.
        if (child->GetType() == kTypeDigitalProperty) {
            longest = std::max<std::size_t>({longest, prop->GetOffValue().GetText().size(), prop->GetOnValue().GetText().size()});
        } else if (child->GetType() == kTypeAnalogProperty && !prop->GetIO().IsEmpty() && prop->GetIO().IsAnalog() &&
                   prop->GetIO().GetDataType() == kStringDataType) {
            longest = std::max<std::size_t>(longest, prop->GetLength().GetValue());
        }
    }
    return std::uint32_t(longest);
}

bool IsCompactListing(const PrintSelection& selection)
{
    return selection.compact != 0;
}

std::string SignalListing(PrintContext& context, DIOValue& signal)
{
    return DBase::FormatFieldListing(context, signal, "", 0);
}

std::string ManText(const DBoolean& man)
{
    return man.GetValue() != 0 ? LoadResString(kIdsMan) : std::string();
}

bool PrintYesNoLine(PrintContext& context, unsigned labelId, const DBoolean& flag)
{
    // An unavailable flag prints nothing and still returns true, so that the caller does not take
    // it for a failed print.
    return !flag.IsAvailable() || context.PrintLabelValueById(labelId, DBase::FormatYesNoText(flag.GetValue() != 0));
}

} // namespace GrKind
