/*
 * Implements four graphic objects that show named symbols. Each constructor takes its defaults
 * from the rules of the terminal's adapter, and each EnumFields gives the fields a fixed index
 * order. The multiple and the static symbol also adapt themselves to a changed model: symbol names
 * are recased, unsupported parts are purged by the base class, and the terminal's defaults are
 * applied last. For the multiple symbol, this step also turns its two move signals into a move
 * function.
 */
#include "model/graphics/DGrSymbolKinds.h"

#include "core/DFuncContainer.h"
#include "core/NumberFormat.h"
#include "model/graphics/DFunc.h"
#include "model/graphics/TGrKindRules.h"
#include "project/DMain.h"

#include <algorithm>
#include <cctype>

namespace {

// Called from the constructor bodies, when the object's fields already exist. Without rules they
// keep their initial values.
template <class Kind>
void SetAdapterDefaults(Kind& object)
{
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
    // The symbols follow the single fields: index 3 is symbol 0, index 5 is symbol 2. The repeat
    // index tells apart entries that share one field definition.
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
    for (const SymbolField& symbol : m_symbols)
        names.push_back(symbol.GetText());
    return names;
}

// With apply false nothing changes, and the result says whether there is a signal to convert. With
// apply true, both signals end up in one move function.
bool DGrMultiSymbol::ConvertMoveSignals(bool apply)
{
    if (!SupportsMoveDynamics())
        return false;
    const bool moveX = !m_ioMove.GetText().empty();
    const bool moveY = !m_ioMoveY.GetText().empty();
    if (!apply || (!moveX && !moveY))
        return moveX || moveY;
    // Created only once a conversion is certain, so an object without move signals gets no empty
    // container.
    if (!GetFuncContainer())
        SetFuncContainer(std::make_unique<DFuncContainer>());
    auto move = std::make_unique<DMoveFunc>();
    if (moveX) {
        // Position and signal value get the same range. On a display 320 pixels wide both run from
        // 0 to 320, so the signal gives the position in pixels.
        const auto width = std::uint32_t(std::max(GetDisplayPixelWidth(), 0));
        move->GetIOX().SetText(m_ioMove.GetText());
        move->GetX1().SetValue(0);
        move->GetX2().SetValue(width);
        move->GetValLowX().SetValue(0);
        move->GetValHighX().SetValue(width);
        // Clearing the old field after its text is copied keeps a second call from adding the same
        // move again.
        m_ioMove.SetText("");
    }
    if (moveY) {
        const auto height = std::uint32_t(std::max(GetDisplayPixelHeight(), 0));
        move->GetIOY().SetText(m_ioMoveY.GetText());
        move->GetY1().SetValue(0);
        move->GetY2().SetValue(height);
        move->GetValLowY().SetValue(0);
        move->GetValHighY().SetValue(height);
        m_ioMoveY.SetText("");
    }
    // The container takes ownership; move is empty afterwards.
    GetFuncContainer()->AddTail(std::move(move));
    return true;
}

bool DGrMultiSymbol::PurgeUnsupported(bool apply)
{
    GrKind::RecaseSymbolNames(*this, apply);
    bool result = DGrDynResize::PurgeUnsupported(apply);
    // The call stands left of the || so that it runs even when the base class already reported a
    // change; the same holds for the line below.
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

std::uint32_t DGrOPC::GetCodeValue() const
{
    const std::string mask = m_mask.GetText();
    // Counts the leading hex digits, four at most, and parses just those: "12G4" gives two digits
    // and the value 18. The cast is needed because isxdigit is undefined for negative characters.
    std::size_t digits = 0;
    while (digits < 4 && digits < mask.size() && std::isxdigit(static_cast<unsigned char>(mask[digits])))
        ++digits;
    return ParseHexN(mask, digits);
}

void DGrOPC::SetCodeValue(std::uint32_t value)
{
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

void DGrStaticSymbol::GetSymbolExtent(std::uint32_t& width, std::uint32_t& height) const
{
    // There is a single symbol, so its name is at index 0.
    GrKind::GetSymbolExtent(*this, GetSymbolNames(), 0, width, height);
}

void DGrStaticSymbol::SetRect(const GrRect& rect)
{
    DGrObject::SetRect(rect);
    // A size of 0 by 0 means that none is stored, and it stays so. Otherwise the size follows the
    // rectangle, whose edges are inclusive: left 10 and right 19 give a width of 10.
    if (GetStoredWidth() != 0 || GetStoredHeight() != 0) {
        SetStoredWidth(rect.Right() - rect.Left() + 1);
        SetStoredHeight(rect.Bottom() - rect.Top() + 1);
    }
}

bool DGrStaticSymbol::PurgeUnsupported(bool apply)
{
    // The upper-case step must come first, as the recasing works on its result. A changed name
    // alone does not make the method return true.
    if (apply) {
        if (GrKind::HasCaseFreeSymbolNames())
            m_symbol.MakeUpperOem();
        m_symbol.SetText(GrKind::RecaseSymbolName(m_symbol.GetText()));
    }
    // Purged before the defaults are applied, and kept in a variable so that both steps run
    // whatever the first one returns.
    const bool purged = DGrDynResize::PurgeUnsupported(apply);
    return ApplyTerminalDefaults(apply, &EnumFields) || purged;
}
