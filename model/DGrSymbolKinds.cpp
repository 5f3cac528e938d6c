/*
 * Implements four symbol objects of a graphic block: digital, multiple, DGrOPC and static. Each
 * asks its rules for defaults on construction, lists its fields in an EnumFields table and prints
 * itself as either a compact or a full listing. The purge methods fit an object to the current
 * terminal: a multiple symbol may trade its move signals for a move dynamic, and a static symbol
 * may be replaced by a key box, before unsupported fields are reset. The static symbol also
 * decides how it is drawn and sized, depending on whether its picture is in the library, is loaded
 * by the terminal, or is missing.
 */
#include "model/DGrSymbolKinds.h"

#include "core/DFuncContainer.h"
#include "core/ModelQueries.h"
#include "core/NumberFormat.h"
#include "core/ObjectCopy.h"
#include "core/PrintContext.h"
#include "core/StringTable.h"
#include "model/DFunc.h"
#include "model/DGrKeyBox.h"
#include "model/SymbolBitmaps.h"
#include "model/TGrKindRules.h"
#include "platform/TextConversion.h"
#include "raster/canvas/RasterPrimitives.h"
#include "raster/canvas/RasterText.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Shared by the constructors below. While a copy is being made, or when the kind has no rules, the
// members keep what their own initialisation gave them.
template <class Kind>
void SetAdapterDefaults(Kind& object)
{
    if (IsMakingCopy())
        return;
    if (const TGrKindRules* rules = object.GetRules())
        rules->SetDefaults(object);
}

} // namespace

const RuntimeClass DGrDigSymbol::kRuntimeClass = {"DGrDigSymbol", 0, &DGrDynResize::kRuntimeClass,
                                                   [] { return std::unique_ptr<DBase>(new DGrDigSymbol); }};
const RuntimeClass DGrMultiSymbol::kRuntimeClass = {"DGrMultiSymbol", 0, &DGrDynResize::kRuntimeClass,
                                                     [] { return std::unique_ptr<DBase>(new DGrMultiSymbol); }};
const RuntimeClass DGrOPC::kRuntimeClass = {"DGrOPC", 0, &DGrDynResize::kRuntimeClass,
                                             [] { return std::unique_ptr<DBase>(new DGrOPC); }};
const RuntimeClass DGrStaticSymbol::kRuntimeClass = {"DGrStaticSymbol", 0, &DGrDynResize::kRuntimeClass,
                                                      [] { return std::unique_ptr<DBase>(new DGrStaticSymbol); }};

// ---- digital symbol

DGrDigSymbol::DGrDigSymbol()
{
    SetAdapterDefaults(*this);
}

bool DGrDigSymbol::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& symbol = static_cast<DGrDigSymbol&>(object);
    DDataField* const fields[] = {&symbol.m_io, &symbol.m_symbolOff, &symbol.m_symbolOn, &symbol.m_man,
                                  &symbol.m_securityLevel};
    return ref.SelectWhole(fields, index);
}

// ---- multiple symbol

DGrMultiSymbol::DGrMultiSymbol()
{
    SetAdapterDefaults(*this);
}

bool DGrMultiSymbol::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& symbol = static_cast<DGrMultiSymbol&>(object);
    DDataField* const fields[] = {&symbol.m_io, &symbol.m_ioMove, &symbol.m_ioMoveY};
    if (index >= 0 && index < int(std::size(fields)))
        return ref.Select(fields, index);
    // The signals take indexes 0 to 2, so index 5 is symbol 2 and carries repeat index 2. A
    // negative index also arrives here and is refused by the test for entry below 0.
    const int entry = index - int(std::size(fields));
    if (entry < 0 || entry >= kSymbolCount)
        return false;
    ref.field = &symbol.m_symbols[std::size_t(entry)];
    ref.repeatIndex = entry;
    return true;
}

std::vector<std::string> DGrMultiSymbol::GetSymbolNames() const
{
    std::vector<std::string> names;
    // Empty names are kept, so a position in the list equals the symbol's index.
    for (const SymbolField& symbol : m_symbols)
        names.push_back(symbol.GetText());
    return names;
}

// Replaces the X and Y move signals by one move dynamic that serves both axes. With apply false it
// changes nothing and only reports whether a signal is waiting to be converted.
bool DGrMultiSymbol::ConvertMoveSignals(bool apply)
{
    if (!SupportsMoveDynamics())
        return false;
    const bool moveX = !m_ioMove.GetText().empty();
    const bool moveY = !m_ioMoveY.GetText().empty();
    if (!apply || (!moveX && !moveY))
        return moveX || moveY;
    // An object without dynamics has no container yet; it is created only once a dynamic is
    // certain to be added.
    if (!GetFuncContainer())
        SetFuncContainer(std::make_unique<DFuncContainer>());
    auto move = std::make_unique<DMoveFunc>();
    if (moveX) {
        // Position and signal value get the same bounds: on a 240 pixel display both run from 0 to
        // 240. The clamp keeps a negative width from turning into a huge unsigned number.
        const auto width = std::uint32_t(std::max(GetDisplayPixelWidth(), 0));
        move->GetIOX().Assign(m_ioMove);  // the whole value: controller and name too
        move->GetX1().SetValue(0);
        move->GetX2().SetValue(width);
        move->GetValLowX().SetValue(0);
        move->GetValHighX().SetValue(width);
        // The old signal is cleared only after it has been assigned to the dynamic. Once it is
        // empty, a later purge finds nothing left to convert and adds no second dynamic.
        m_ioMove.SetText("");
    }
    if (moveY) {
        const auto height = std::uint32_t(std::max(GetDisplayPixelHeight(), 0));
        move->GetIOY().Assign(m_ioMoveY);
        move->GetY1().SetValue(0);
        move->GetY2().SetValue(height);
        move->GetValLowY().SetValue(0);
        move->GetValHighY().SetValue(height);
        m_ioMoveY.SetText("");
    }
    GetFuncContainer()->AddTail(std::move(move));
    return true;
}

bool DGrMultiSymbol::PurgeUnsupported(bool apply)
{
    GrKind::RecaseSymbolNames(*this, apply);
    bool result = DGrDynResize::PurgeUnsupported(apply);
    // The conversion has to run before ApplyTerminalDefaults, which may reset the move signals as
    // fields the terminal does not offer. Calling it to the left of the || makes it run even when
    // the base already reported a change.
    result = ConvertMoveSignals(apply) || result;
    return ApplyTerminalDefaults(apply, &EnumFields) || result;
}

// ---- OPC object

DGrOPC::DGrOPC()
{
    SetAdapterDefaults(*this);
}

bool DGrOPC::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& opc = static_cast<DGrOPC&>(object);
    DDataField* const fields[] = {&opc.m_io,  &opc.m_mask,          &opc.m_symbolOff, &opc.m_symbolOn, &opc.m_man,
                                  &opc.m_securityLevel, &opc.m_commandIO, &opc.m_codeOff, &opc.m_codeOn};
    return ref.SelectWhole(fields, index);
}

// Reads the leading hex digits, at most four, and stops at the first other character: "1F" gives
// 31 and "00FFh" gives 255.
std::uint32_t DGrOPC::GetCodeValue() const
{
    const std::string mask = m_mask.GetText();
    std::size_t digits = 0;
    // The cast is needed because isxdigit is undefined for the negative values a plain char may
    // hold.
    while (digits < 4 && digits < mask.size() && std::isxdigit(static_cast<unsigned char>(mask[digits])))
        ++digits;
    return ParseHexN(mask, digits);
}

void DGrOPC::SetCodeValue(std::uint32_t value)
{
    // The width of 4 matches the number of digits GetCodeValue reads back.
    m_mask.SetText(FormatHexFixed(value, 4));
}

// ---- static symbol

DGrStaticSymbol::DGrStaticSymbol()
{
    SetAdapterDefaults(*this);
}

DGrStaticSymbol::DGrStaticSymbol(std::int32_t x, std::int32_t y) : DGrSymbolKind(x, y)
{
    SetAdapterDefaults(*this);
}

bool DGrStaticSymbol::EnumFields(DBase& object, int index, FieldRef& ref)
{
    DDataField* const fields[] = {&static_cast<DGrStaticSymbol&>(object).m_symbol};
    return ref.SelectWhole(fields, index);
}

// The name of a dynamic bitmap in upper case where the terminal scales symbols; empty for any other name.
std::string DGrStaticSymbol::DynamicBitmapName() const
{
    // The upper-casing is done on a separate string, so the stored symbol name keeps its case.
    DString upper("Symbol");
    upper.SetText(m_symbol.GetText());
    upper.MakeUpperOem();
    const std::string& name = upper.GetString();
    const Terminal* terminal = GetCurrentTerminal();
    // The length test asks for at least one character before the extension: "A.BMP" qualifies,
    // ".BMP" alone does not.
    return terminal && terminal->HasScalableSymbols() && name.size() >= 5 && name.ends_with(".BMP") ? name
                                                                                                  : std::string();
}

// A symbol the library no longer has (deleted or renamed in the symbol manager) keeps its place as
// a placeholder that names it, so that the object can still be found, selected and mended.
bool DGrStaticSymbol::ShowsMissingSymbol() const
{
    // Absence from the library is not enough. A dynamic bitmap is drawn as a named box and a
    // symbol with a scaled size has an extent of its own, so neither gets the placeholder.
    return IsMissingSymbol(m_symbol.GetString()) && DynamicBitmapName().empty() && !GrKind::HasScaledSymbolSize(*this);
}

void DGrStaticSymbol::GetSymbolExtent(std::uint32_t& width, std::uint32_t& height) const
{
    // Draw asks the same question, so the reported extent and the picture shown belong to the same
    // case.
    if (ShowsMissingSymbol())
        GetMissingSymbolSize(m_symbol.GetString(), width, height);
    else
        GrKind::GetSymbolExtent(*this, GetSymbolNames(), 0, width, height);
}

void DGrStaticSymbol::Draw()
{
    const int x = GetX();
    const int y = GetY();
    if (ShowsMissingSymbol()) {
        // The far corner is inclusive, hence the - 1: a symbol at x 10 with width 20 ends at 29.
        DrawMissingSymbol(m_symbol.GetString(), x, y, x + GetWidth() - 1, y + GetHeight() - 1);
        return;
    }
    const std::string name = DynamicBitmapName();
    if (name.empty()) {
        GrKind::DrawSymbolObject(*this, GetSymbolNames());
        return;
    }
    // A dynamic bitmap is loaded by the terminal at run time: its place is shown as a named box.
    DrawBevelBox(x, y, x + GetStoredWidth() - 1, y + GetStoredHeight() - 1, 7, true, 1, true);
    // The name is held in the OEM character set and has to be converted before it is drawn. The
    // offset of 2 pixels keeps it off the corner of the box.
    DrawRasterText(x + 2, y + 2, TextFromOem(name).View(), 0, 7, 0);
}

void DGrStaticSymbol::SetRect(const GrRect& rect)
{
    DGrObject::SetRect(rect);
    // A stored size of 0 by 0 means the object has none of its own, and it stays that way here. If
    // either value is set, both are replaced by the new rectangle's.
    if (GetStoredWidth() != 0 || GetStoredHeight() != 0) {
        SetStoredWidth(rect.Width());
        SetStoredHeight(rect.Height());
    }
}

bool DGrStaticSymbol::PurgeUnsupported(bool apply)
{
    // Renaming and replacing happen only with apply; otherwise just the two calls at the end run
    // and report.
    if (apply) {
        if (GrKind::HasCaseFreeSymbolNames())
            m_symbol.MakeUpperOem();
        // Read after the upper-casing, so that "keyfld" is recognised too where symbol names are
        // case free.
        const std::string name = m_symbol.GetText();
        // The key-field pictures of the older models become real key boxes; one in no container
        // or group stays a symbol.
        const bool oneKey = name == "ONEKEY" && CurrentModelHasKind(kTypeGrKeyBox) && GetParent();
        if (name == "KEYFLD" || oneKey) {
            // ONEKEY asks for exactly one position; KEYFLD passes no number and leaves the choice
            // to ReplaceWithDefault.
            const std::optional<std::uint32_t> positions = oneKey ? std::optional<std::uint32_t>(1) : std::nullopt;
            // No member may be touched once the replacement has succeeded. If it fails, the
            // picture is treated like any other symbol.
            if (DGrKeyBox::ReplaceWithDefault(*this, positions))
                return true;  // this symbol is deleted
        }
        m_symbol.SetText(GrKind::RecaseSymbolName(name));
    }
    const bool purged = DGrDynResize::PurgeUnsupported(apply);
    return ApplyTerminalDefaults(apply, &EnumFields) || purged;
}

// ---- printing

namespace {

// String resource ids for the listings. kIdsSecurityLevel and kIdsSecuritylevel differ in one
// letter's case but are separate texts: DGrOPC prints the first, the digital symbol the second.
enum : unsigned {
    kIdsDigitalSignal = 15301,
    kIdsManeuverable = 15304,
    kIdsSecurityLevel = 15305,
    kIdsAnalogSignal = 15321,
    kIdsSymbolOffUpper = 28685,
    kIdsSymbolOnUpper = 28686,
    kIdsSecuritylevel = 30121,
    kIdsMoveSignal = 30124,
    kIdsSymbol = 30125,
    kIdsSignal = 30127,
    kIdsMask = 30128,
    kIdsSymbolOff = 30129,
    kIdsSymbolOn = 30130,
    kIdsCommandSignal = 30131,
    kIdsCodeOff = 30132,
    kIdsCodeOn = 30133,
};

// Takes the off text first, while FormatStateTexts is given the on text first; swapping either
// order would exchange the states in the listing.
std::string StateTexts(const DDataField& off, const DDataField& on, const DBoolean& man)
{
    return FormatStateTexts(on.GetText(), off.GetText()) + " " + GrKind::ManText(man);
}

} // namespace

bool DGrDigSymbol::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    if (GrKind::IsCompactListing(selection))
        return PrintListingLineById(context, kInfo.kindNameId, GrKind::SignalListing(context, m_io),
                                    StateTexts(m_symbolOff, m_symbolOn, m_man), "");
    // The lines are chained with &&, so the first one that fails ends the listing and makes the
    // result false.
    return PrintTitleLineById(context, kInfo.kindNameId) && PrintListingLineId(context, kIdsDigitalSignal, m_io, "") &&
           context.PrintFieldById(kIdsSymbolOffUpper, m_symbolOff) &&
           context.PrintFieldById(kIdsSymbolOnUpper, m_symbolOn) &&
           GrKind::PrintYesNoLine(context, kIdsManeuverable, m_man) &&
           context.PrintFieldById(kIdsSecuritylevel, m_securityLevel);
}

bool DGrMultiSymbol::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    const bool compact = GrKind::IsCompactListing(selection);
    if (compact) {
        if (!PrintListingLineById(context, kInfo.kindNameId, GrKind::SignalListing(context, m_io), "", ""))
            return false;
        // The compact listing shows this signal only when it is set; the full listing below prints
        // both axes even when they are empty.
        if (!m_ioMove.GetText().empty() &&
            !PrintColumnsLine(context, LoadResString(kIdsMoveSignal) + "\t", GrKind::SignalListing(context, m_ioMove)))
            return false;
    } else {
        const std::string move = LoadResString(kIdsMoveSignal);
        if (!PrintTitleLineById(context, kInfo.kindNameId) || !context.PrintRule(false) ||
            !PrintListingLineId(context, kIdsAnalogSignal, m_io, "") ||
            !PrintListingLine(context, "X " + move, m_ioMove, "") || !PrintListingLine(context, "Y " + move, m_ioMoveY, ""))
            return false;
    }
    // Empty entries are skipped without renumbering, so if only symbols 0 and 3 are set they are
    // listed as 0 and 3.
    for (int i = 0; i < kSymbolCount; ++i) {
        const SymbolField& symbol = m_symbols[std::size_t(i)];
        if (symbol.GetText().empty())
            continue;
        char line[64];
        std::snprintf(line, sizeof line, "\t\t\t\t%1d\t", i);
        // The compact line is built as plain text, so the name is converted from OEM to ANSI here;
        // the full listing hands over the field itself.
        const bool printed = compact ? PrintColumnsLine(context, line + OemToAnsi(symbol.GetText()) + "\t")
                                     : context.PrintField(LoadResString(kIdsSymbol) + " " + std::to_string(i), symbol);
        if (!printed)
            return false;
    }
    return true;
}

bool DGrOPC::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    // The mask, the command signal and the two codes appear only in the full listing.
    if (GrKind::IsCompactListing(selection))
        return PrintListingLineById(context, kInfo.kindNameId, GrKind::SignalListing(context, m_io),
                                    StateTexts(m_symbolOff, m_symbolOn, m_man), "");
    return PrintTitleLineById(context, kInfo.kindNameId) && PrintListingLineId(context, kIdsSignal, m_io, "") &&
           context.PrintFieldById(kIdsMask, m_mask) && context.PrintFieldById(kIdsSymbolOff, m_symbolOff) &&
           context.PrintFieldById(kIdsSymbolOn, m_symbolOn) &&
           context.PrintFieldById(kIdsSecurityLevel, m_securityLevel) &&
           GrKind::PrintYesNoLine(context, kIdsManeuverable, m_man) &&
           PrintListingLineId(context, kIdsCommandSignal, m_commandIO, "") &&
           context.PrintFieldById(kIdsCodeOff, m_codeOff) && context.PrintFieldById(kIdsCodeOn, m_codeOn);
}

bool DGrStaticSymbol::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    // There is no signal or state text to show, so those columns stay empty and the symbol name
    // goes into the last one.
    if (GrKind::IsCompactListing(selection))
        return PrintListingLineById(context, kInfo.kindNameId, "", "", OemToAnsi(m_symbol.GetText()));
    return PrintTitleLineById(context, kInfo.kindNameId) && context.PrintFieldById(kIdsSymbol, m_symbol);
}
