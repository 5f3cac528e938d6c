/*
 * Writes, reads, validates and sizes static, off/on and multiple symbol objects for several
 * terminal families, using one adapter class driven by constant rows. A row gives the record to
 * write, the record to read, the defaults, the check order and the size rule, and the creator
 * table binds each row to an adapter name. Writing and reading walk the row's stretches in order,
 * so the order in the tables is the order in the transfer message. Validation goes field by field
 * through the kind's rules, except where the terminal itself decides. Whether the terminal resizes
 * symbols governs both the size numbers in the record and the bytes counted for them.
 */
#include "adapters/graphics/TOGrSymbols.h"

#include "adapters/graphics/TOSymbol.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DGrKind.h"
#include "model/DGrSymbolKinds.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "project/ProjectAccessors.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cctype>

namespace {

using S = GrSource;
using F = GrForm;
using P = SymbolRecordPart;
using R = GrRole;

// ---- Records

constexpr GrRecordField kXY[] = {{S::X}, {S::Y}};
constexpr GrRecordField kObjectId[] = {{S::Field, F::Unsigned, "ObjectId"}};
constexpr GrRecordField kSkipThenObjectId[] = {{S::Reserved}, {S::Field, F::Unsigned, "ObjectId"}};

// The two numbers are the first and last entry, counted from 1 and both included; 1 to 1 is a
// single name.
constexpr SymbolRecordStretch kSymbolName{P::Names, {}, 1, 1, R::Symbol};
constexpr SymbolRecordStretch kStatic[] = {{P::Fields, kXY}, kSymbolName, {P::Fields, kObjectId}};
// The oldest family's terminal sends one more number before the object's number.
constexpr SymbolRecordStretch kStaticRead[] = {{P::Fields, kXY}, kSymbolName, {P::Fields, kSkipThenObjectId}};
// The size pair must follow the coordinates, because reading turns each edge back into a side with
// the X and Y already stored.
constexpr SymbolRecordStretch kStaticJ700[] = {{P::Fields, kXY}, kSymbolName, {P::SizePair}, {P::Fields, kObjectId}};

// The signal fills two places from the one field: its text, then the type code taken from it.
constexpr GrRecordField kDigitalIO[] = {{S::X}, {S::Y}, {S::Field, F::Text, "IO"}, {S::IOType, F::Signed, "IO"}};
constexpr GrRecordField kMan[] = {{S::Field, F::Signed, "Man"}};
constexpr GrRecordField kManSecurityLevel[] = {{S::Field, F::Signed, "Man"}, {S::Field, F::Unsigned, "SecurityLevel"}};
constexpr SymbolRecordStretch kDig[] = {{P::Fields, kDigitalIO}, {P::Names, {}, 1, 1, R::SymbolOff},
                                        {P::Names, {}, 1, 1, R::SymbolOn}, {P::Fields, kMan}};
constexpr SymbolRecordStretch kDigJ700[] = {{P::Fields, kDigitalIO},        {P::Names, {}, 1, 1, R::SymbolOff},
                                            {P::Names, {}, 1, 1, R::SymbolOn}, {P::Fields, kManSecurityLevel},
                                            {P::SizeTriple},                  {P::Fields, kObjectId}};

// Each signal is followed at once by its own type code; the J300 record continues this pattern
// with the vertical move signal.
constexpr GrRecordField kMultiIO[] = {{S::X},
                                      {S::Y},
                                      {S::Field, F::Text, "IO"},
                                      {S::IOType, F::Signed, "IO"},
                                      {S::Field, F::Text, "IOMove"},
                                      {S::IOType, F::Signed, "IOMove"}};
// One type code serves both move signals.
constexpr GrRecordField kMultiIOJ700[] = {{S::X},
                                          {S::Y},
                                          {S::Field, F::Text, "IO"},
                                          {S::IOType, F::Signed, "IO"},
                                          {S::Field, F::Text, "IOMove"},
                                          {S::Field, F::Text, "IOMoveY"},
                                          {S::IOType, F::Signed, "IOMove"}};
constexpr GrRecordField kMoveY[] = {{S::Field, F::Text, "IOMoveY"}, {S::IOType, F::Signed, "IOMoveY"}};
constexpr SymbolRecordStretch kNames1to8{P::Names, {}, 1, 8, R::Symbol};
// The two zeros stand where the J700 record has its size pair, ahead of the object's number.
constexpr SymbolRecordStretch kMulti[] = {
    {P::Fields, kMultiIO}, kNames1to8, {P::Zero}, {P::Zero}, {P::Fields, kObjectId}};
constexpr SymbolRecordStretch kMultiJ700[] = {
    {P::Fields, kMultiIOJ700}, kNames1to8, {P::SizePair}, {P::Fields, kObjectId}};
// Names 9 to 16 come after the object's number, so the part before them has the same layout as the
// shorter J700 record.
constexpr SymbolRecordStretch kMultiJ700_620[] = {
    {P::Fields, kMultiIOJ700}, kNames1to8, {P::SizePair}, {P::Fields, kObjectId}, {P::Names, {}, 9, 16, R::Symbol}};
constexpr SymbolRecordStretch kMultiJ300[] = {
    {P::Fields, kMultiIO}, {P::Fields, kMoveY}, kNames1to8, {P::SizePair}, {P::Fields, kObjectId}};

// ---- Defaults and checks

constexpr GrDefault kAtOrigin[] = {{"x", 0}, {"y", 0}};
constexpr GrDefault kNoMoveY[] = {{"IOMoveY", 0}};

// The order of roles decides which error is reported, since validation stops at the first failing
// field.
constexpr R kStaticOrder[] = {R::Symbol};
constexpr R kDigOrder[] = {R::IO, R::SymbolOff, R::SymbolOn};
// At least one of these must have text: an empty off symbol passes when the on symbol is named,
// but both empty is an error.
constexpr R kDigBlank[] = {R::SymbolOff, R::SymbolOn};
constexpr R kDigAfterJ700[] = {R::SecurityLevel};
constexpr R kMultiOrder[] = {R::IO, R::IOMove, R::Symbol};
constexpr R kMultiBlank[] = {R::Symbol};
// Besides being checked last, this list being present is what makes the vertical move signal an
// offered field, so removing it from a row also hides the field.
constexpr R kMultiAfterJ[] = {R::IOMoveY};

// Sizes of the oldest family.
constexpr std::uint32_t kStaticSize = 12;
constexpr std::uint32_t kDigSize = 24;
constexpr std::uint32_t kMultiSize = 75;

using V = SymbolObjectVariant;
// This is the one row whose read record differs from its written one. Its fixed size is not zero,
// so memory is never counted from the object.
constexpr V kStaticSymbol{kTypeGrStaticSymbol, "SY", kStatic, kStaticRead, false, {}, {}, kStaticOrder, {}, {},
                          false, kStaticSize, 0};
// A fixed size of 0 makes GetMemorySize count the bytes from the object's content.
constexpr V kStaticSymbolJ700{kTypeGrStaticSymbol, "SB", kStaticJ700, kStaticJ700, true, {}, kAtOrigin,
                              kStaticOrder, {}, {}, false, 0, 0};
constexpr V kDigSymbol{kTypeGrDigSymbol, "DS", kDig, kDig, false, {}, {}, kDigOrder, kDigBlank, {}, false, kDigSize, 0};
constexpr V kDigSymbolJ700{kTypeGrDigSymbol, "DS", kDigJ700, kDigJ700, true, kAtOrigin, {}, kDigOrder, kDigBlank,
                           kDigAfterJ700, false, 0, 0};
constexpr V kMultiSymbol{kTypeGrMultiSymbol, "MS", kMulti, kMulti, false, {}, {}, kMultiOrder, kMultiBlank, {},
                         false, kMultiSize, 8};
constexpr V kMultiSymbolJ700{kTypeGrMultiSymbol, "MS", kMultiJ700, kMultiJ700, true, kNoMoveY, {}, kMultiOrder,
                             kMultiBlank, kMultiAfterJ, false, 0, 8};
// The one row that asks for scalable fonts rather than scalable symbols when deciding whether
// sizes are transferred and counted.
constexpr V kMultiSymbolJ300{kTypeGrMultiSymbol, "MS", kMultiJ300, kMultiJ300, true, kNoMoveY, {}, kMultiOrder,
                             kMultiBlank, kMultiAfterJ, true, 0, 8};
// The symbol count of 16 has to match the two name stretches of the record, 1 to 8 and 9 to 16; a
// smaller count would leave the later names out of the memory size.
constexpr V kMultiSymbolJ700_620{kTypeGrMultiSymbol, "MS", kMultiJ700_620, kMultiJ700_620, true, kNoMoveY, {},
                                 kMultiOrder, kMultiBlank, kMultiAfterJ, false, 0, 16};

// All rows create the same class and differ only in the variant bound as template argument, so a
// new family needs a variant and a row here but no new class.
const AdapterCreatorRow kSymbolObjectAdapters[] = {
    {"TOGrStaticSymbol", &CreateVariantAdapter<TOGrSymbolObject, kStaticSymbol>},
    {"TOGrStaticSymbol_J700", &CreateVariantAdapter<TOGrSymbolObject, kStaticSymbolJ700>},
    {"TOGrDigSymbol", &CreateVariantAdapter<TOGrSymbolObject, kDigSymbol>},
    {"TOGrDigSymbol_J700", &CreateVariantAdapter<TOGrSymbolObject, kDigSymbolJ700>},
    {"TOGrMultiSymbol", &CreateVariantAdapter<TOGrSymbolObject, kMultiSymbol>},
    {"TOGrMultiSymbol_J700", &CreateVariantAdapter<TOGrSymbolObject, kMultiSymbolJ700>},
    {"TOGrMultiSymbol_J300", &CreateVariantAdapter<TOGrSymbolObject, kMultiSymbolJ300>},
    {"TOGrMultiSymbol_J700_620", &CreateVariantAdapter<TOGrSymbolObject, kMultiSymbolJ700_620>},
};

// The limit includes the extension: PICTURE1.BMP has 12 characters and fits, PICTURE12.BMP has 13
// and does not.
constexpr std::size_t kMaxFileNameLength = 12;

// Two codes count as passing, so a check that answers kValidNoMessage does not stop the validation
// of the fields after it.
bool IsFailure(int code)
{
    return code != kValid && code != kValidNoMessage;
}

// Needs at least one character before the extension, so ".BMP" alone is no file name. Only the
// name is converted to upper case, which is why the literal must stay in capitals.
bool IsBitmapFileName(std::string_view name)
{
    return name.size() >= 5 && std::equal(name.end() - 4, name.end(), ".BMP", [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

// Null when the terminal's symbol adapter is absent or of another class; the caller then falls
// back to the base name length.
const TOSymbol* SymbolAdapterOf(const Terminal& terminal)
{
    return dynamic_cast<const TOSymbol*>(terminal.GetAdapter(AdapterKind::Symbol));
}

// The terminal's own symbols are asked first, then the shared library, which may be absent.
bool IsKnownSymbol(const Terminal& terminal, std::string_view name)
{
    const DSymbolContainer* library = GetSymbolContainer();
    return terminal.FindSymbolByName(name) || (library && library->FindByName(name));
}

// The edge of a stored side: x + side - 1, or 0 without a stored side.
std::int32_t StoredEdge(std::int32_t origin, std::int32_t side)
{
    return side == 0 ? 0 : origin + side - 1;
}

// The inverse of StoredEdge: an origin of 10 and a side of 20 give the edge 29, and 29 - 10 + 1
// gives 20 again. An edge of 0 means no stored side.
std::int32_t SideFromEdge(std::int32_t origin, std::int32_t edge)
{
    return edge == 0 ? 0 : edge - origin + 1;
}

} // namespace

TOGrSymbolObject::TOGrSymbolObject(Terminal& owner, const SymbolObjectVariant& variant)
    : TOGrObject(owner), TGrKindRules(variant.type), m_variant(variant)
{
}

bool TOGrSymbolObject::IsResizable() const
{
    return m_variant.sizeByScalableFonts ? GetTerminal().HasScalableFonts() : GetTerminal().HasScalableSymbols();
}

// Sends the stretches in table order and returns 0 at the first one that fails, leaving the
// earlier ones already in the message. The object must be a DGrDynResize, as the cast does not
// check it.
int TOGrSymbolObject::WriteObject(TransferMessage& message, DBase& object)
{
    auto& symbol = static_cast<DGrDynResize&>(object);
    const Terminal& terminal = GetTerminal();
    for (const SymbolRecordStretch& stretch : m_variant.record) {
        int written = 1;
        switch (stretch.part) {
        case P::Fields: written = WriteGrRecord(message, terminal, symbol, stretch.fields); break;
        case P::SizePair:
        case P::SizeTriple:
            // A terminal without resizing gets no size numbers at all, not zeros, and the reader
            // skips the same stretch; both must ask the same question or the later fields would
            // shift.
            if (!IsResizable())
                break;
            written = message.PutShort(StoredEdge(symbol.GetX(), symbol.GetStoredWidth()))
                      && message.PutShort(StoredEdge(symbol.GetY(), symbol.GetStoredHeight()))
                      && (stretch.part == P::SizePair || message.PutShort(0));
            break;
        case P::Names:
            // The table counts entries from 1 and FindField from 0. An entry without a field is
            // sent as an empty string, so the number of strings stays what the reader expects.
            for (int entry = stretch.first - 1; written && entry < stretch.last; ++entry) {
                const DDataField* name = GrKind::FindField(symbol, stretch.role, entry);
                written = message.PutString(name ? name->GetText() : std::string());
            }
            break;
        case P::Zero: written = message.PutShort(0); break;
        }
        if (!written)
            return 0;
    }
    return 1;
}

int TOGrSymbolObject::ReadObject(TransferMessage& message, DBase& object)
{
    auto& symbol = static_cast<DGrDynResize&>(object);
    const Terminal& terminal = GetTerminal();
    // Defaults go in before the first field is read, because under keepsEmpty an empty field
    // leaves the object's value alone and would otherwise keep whatever it held before.
    if (m_variant.keepsEmpty) {
        SetDefaults(symbol);
        ApplyGrDefaults(symbol, terminal, m_variant.readDefaults);
    }
    const GrReadRule rule{m_variant.keepsEmpty, false, -1};
    for (const SymbolRecordStretch& stretch : m_variant.read) {
        int read = 0;
        std::string text;
        switch (stretch.part) {
        case P::Fields: ReadGrRecord(message, terminal, symbol, stretch.fields, rule, read); break;
        case P::SizePair:
        case P::SizeTriple: {
            if (!IsResizable())
                break;
            std::int32_t right = 0;
            std::int32_t bottom = 0;
            const bool gotRight = message.GetLong(right) && !message.WasFieldEmpty();
            const bool gotBottom = message.GetLong(bottom) && !message.WasFieldEmpty();
            // The edge is relative to the X just read, so the coordinates must come earlier in the
            // record. Under keepsEmpty an empty edge leaves the default width.
            if (gotRight || !m_variant.keepsEmpty)
                symbol.SetStoredWidth(SideFromEdge(symbol.GetX(), right));
            if (gotBottom || !m_variant.keepsEmpty)
                symbol.SetStoredHeight(SideFromEdge(symbol.GetY(), bottom));
            // The third number is taken from the message and dropped, so that the next stretch
            // starts at its own field.
            if (stretch.part == P::SizeTriple)
                message.GetField(text);
            break;
        }
        case P::Names:
            for (int entry = stretch.first - 1; entry < stretch.last; ++entry) {
                // The string is read even if the object has no field for this entry, which keeps
                // the message position in step with the table.
                const bool got = message.GetString(text) && !message.WasFieldEmpty();
                if (DDataField* name = GrKind::FindField(symbol, stretch.role, entry); name && (got || !m_variant.keepsEmpty))
                    name->SetText(got ? text : std::string());
            }
            break;
        case P::Zero: message.GetField(text); break;
        }
    }
    return 1;
}

std::uint32_t TOGrSymbolObject::GetMemorySize(const DBase& object)
{
    if (m_variant.fixedSize)
        return m_variant.fixedSize;
    const auto* symbol = dynamic_cast<const DGrObject*>(&object);
    return symbol ? CountJ700Size(*symbol) : 0;
}

// Adds up the bytes from the terminal's coordinate and signal sizes and the lengths of the names.
// A static symbol named PUMP with 2-byte coordinates takes 2 * 2 + 1 + 4 = 9, plus 4 more where it
// can be resized, plus the record overhead.
std::uint32_t TOGrSymbolObject::CountJ700Size(const DGrObject& object) const
{
    const Terminal& terminal = GetTerminal();
    const auto c = std::uint32_t(terminal.GetPositionSize());
    const auto r = std::uint32_t(terminal.GetIOReferenceSize());
    const bool resizable = IsResizable();
    const auto length = [&object](R role, int entry = 0) {
        const DDataField* field = GrKind::FindField(object, role, entry);
        return field ? std::uint32_t(field->GetText().size()) : 0u;
    };
    switch (m_variant.type) {
    case kTypeGrStaticSymbol:
        return 2 * c + 1 + length(R::Symbol) + (resizable ? 2 * c : 0) + GrRecordOverhead(terminal);
    // The security level's 2 bytes depend on the terminal and not on the level set in the object.
    case kTypeGrDigSymbol:
        return r + 2 * c + 1 + length(R::SymbolOff) + length(R::SymbolOn) + 5
               + (terminal.GetTFSecurityLevel() ? 2 : 0) + (resizable ? 2 * c + 5 : 0) + GrRecordOverhead(terminal);
    default: break;
    }
    // The multiple symbol counts what differs from a new one.
    static constexpr GrCost kPlaces[] = {{"x", GrCostUnit::Coordinate},       {"y", GrCostUnit::Coordinate},
                                         {"IO", GrCostUnit::IOReference},     {"IOMove", GrCostUnit::IOReference},
                                         {"IOMoveY", GrCostUnit::IOReference}};
    static constexpr GrCost kSides[] = {{"xSize", GrCostUnit::Coordinate}, {"ySize", GrCostUnit::Coordinate}};
    const DGrMultiSymbol reference;
    std::uint32_t size = CountGrSize(terminal, object, reference, kPlaces, 3);
    // The count of a new object against itself is subtracted, so only what the changed sides add
    // remains and sides equal to the defaults cost nothing.
    if (resizable)
        size += CountGrSize(terminal, object, reference, kSides, 0)
                - CountGrSize(terminal, reference, reference, kSides, 0);
    // A name equal to a new object's costs nothing; a changed one costs its length plus 3, so
    // VALVE adds 8. The row's symbol count limits the loop to the names this family has.
    for (int entry = 0; entry < m_variant.symbolCount; ++entry) {
        const DDataField* name = GrKind::FindField(object, R::Symbol, entry);
        const DDataField* fresh = GrKind::FindField(reference, R::Symbol, entry);
        if (name && fresh && name->GetText() != fresh->GetText())
            size += 3 + std::uint32_t(name->GetText().size());
    }
    return size;
}

bool TOGrSymbolObject::IsFieldOffered(const DGrObject& object, int role) const
{
    // The J families check the vertical move signal after the rest: those have it.
    if (R(role) == R::IOMoveY && m_variant.type == kTypeGrMultiSymbol)
        return !m_variant.checkAfter.empty();
    return TGrKindRules::IsFieldOffered(object, role);
}

// Takes over two cases and leaves the rest to the kind's rules: a static symbol's name, which
// depends on the terminal, and the vertical move signal where the family offers it.
int TOGrSymbolObject::ValidateField(const DGrObject& object, int role, const DDataField& candidate) const
{
    if (m_variant.type == kTypeGrStaticSymbol && R(role) == R::Symbol)
        return CheckStaticSymbol(candidate.GetText());
    if (R(role) == R::IOMoveY && IsFieldOffered(object, role))
        return CheckWordIO(const_cast<DDataField&>(candidate));
    return TGrKindRules::ValidateField(object, role, candidate);
}

// Checks run from blank through characters and length to existence, and the first failure is the
// answer. A name ending in .BMP counts as a file only with option 237; otherwise it is checked
// like any symbol name.
int TOGrSymbolObject::CheckStaticSymbol(std::string_view name) const
{
    if (name.empty())
        return kErrFieldBlank;
    const bool file = GetTerminal().IsOption237() && IsBitmapFileName(name);
    if (file) {
        // The extension is cut off first, so only the part before it has to follow the rules for
        // symbol names.
        if (DSymbol::ValidateName(name.substr(0, name.size() - 4)) != kValid)
            return kErrInvalidCharacter;
        if (name.size() > kMaxFileNameLength)
            return kErrStringTooLong;
    } else if (DSymbol::ValidateName(name) != kValid) {
        return kErrInvalidCharacter;
    }
    const TOSymbol* symbols = SymbolAdapterOf(GetTerminal());
    const std::size_t longest = symbols ? symbols->GetMaxNameLength(file) : DSymbol::kBaseMaxNameLength;
    if (name.size() > longest)
        return kErrStringTooLong;
    // A file name passes without a lookup; a symbol name must be found on the terminal or in the
    // library.
    return file || IsKnownSymbol(GetTerminal(), name) ? kValid : kErrSymbolNotFound;
}

// Runs the main checks, then the rule against all names being blank, then the late checks.
// badField is set only when an error is returned.
int TOGrSymbolObject::ValidateObject(const DGrObject& object, const DDataField*& badField) const
{
    // Goes through the entries of each role until FindField returns null, so one role can cover a
    // single field or a whole list of names.
    const auto check = [&](std::span<const R> roles) {
        for (const R role : roles)
            for (int entry = 0; const DDataField* field = GrKind::FindField(object, role, entry); ++entry)
                if (const int code = ValidateField(object, int(role), *field); IsFailure(code)) {
                    badField = field;
                    return code;
                }
        return int(kValid);
    };
    if (const int code = check(m_variant.checkOrder); code != kValid)
        return code;
    if (!m_variant.notAllBlank.empty()) {
        const DDataField* first = nullptr;
        bool anyName = false;
        for (const R role : m_variant.notAllBlank)
            for (int entry = 0; const DDataField* field = GrKind::FindField(object, role, entry); ++entry) {
                first = first ? first : field;
                anyName = anyName || !field->GetText().empty();
            }
        // The error points at the first name of the group, for example the off symbol when both
        // off and on are empty. A group without fields raises no error.
        if (first && !anyName) {
            badField = first;
            return kErrFieldBlank;
        }
    }
    return check(m_variant.checkAfter);
}

// The variant's defaults are applied after the kind's, so they win where both set a field.
// ReadObject also starts from here when empty fields are kept.
void TOGrSymbolObject::SetDefaults(DGrObject& object) const
{
    TGrKindRules::SetDefaults(object);
    ApplyGrDefaults(object, GetTerminal(), m_variant.extraDefaults);
}

void InstallSymbolObjectAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kSymbolObjectAdapters);
}
