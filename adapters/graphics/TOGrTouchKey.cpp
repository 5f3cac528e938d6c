/*
 * Puts a touch key on the wire, reads it back, validates it and counts its memory for each
 * terminal variant. A variant pairs a generation with a background colour; generations are
 * compared by order, and that decides which key functions, events and optional fields exist.
 * SetDefaults supplies the reference key: writing leaves fields equal to it empty, and reading
 * starts from the same defaults, so both sides must agree on them. Fields are recognised by
 * position alone, so WriteObject and ReadObject have to visit them in the same order and under the
 * same conditions.
 */
#include "adapters/graphics/TOGrTouchKey.h"

#include "adapters/graphics/J700Painting.h"
#include "core/FieldChecks.h"
#include "model/TransferValues.h"

#include "adapters/graphics/GrRecord.h"
#include "core/FontSize.h"
#include "core/Validation.h"
#include "model/DGrKind.h"
#include "model/DGrTouchKey.h"
#include "model/DSymbolContainer.h"
#include "model/DSetupOnline.h"
#include "platform/Profile.h"
#include "project/ProjectAccessors.h"
#include "render/bitmap/SymbolBitmaps.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <charconv>
#include <optional>
#include <utility>

namespace {

using G = TouchKeyGeneration;

// From which family a key function is accepted.
enum class Accept : std::uint8_t {
    Always,         // every touch family
    Never,          // no family
    J710_400,
    J910_500,
    AppendRecipe,   // J910_500 while the user setting allows appending recipes; always from J910_600
    J910_600,
    Directories,    // J910_600 while the project's recipes have directories
};

struct TouchKeyFunction
{
    std::uint32_t function;
    std::string_view mnemonic;  // "BL" and "MACRO" are followed by a number
    Accept accept;
};
// The first row whose number or mnemonic matches decides, for reading, writing and validation
// alike. A row can be recognised and still refused: "INC" in a record is read as function 9, which
// CheckType then turns down for every family.
constexpr TouchKeyFunction kKeyFunctions[] = {
    {1, "", Accept::Always},                {2, "RET", Accept::Always},
    {3, "PGUP", Accept::Always},            {4, "PGDN", Accept::Always},
    {5, "ALMACK", Accept::Always},          {6, "ALMLIST", Accept::Always},
    {7, "INFO", Accept::Always},            {8, "MAIN", Accept::Always},
    {9, "INC", Accept::Never},              {10, "DEC", Accept::Never},
    {11, "BL", Accept::Always},             {12, "LOGIN", Accept::Always},
    {13, "LOGOUT", Accept::Always},         {14, "LOGSET", Accept::J710_400},
    {15, "RECRD", Accept::Always},          {16, "RECWR", Accept::Always},
    {17, "RECDEL", Accept::Always},         {18, "ZOOMUP", Accept::Always},
    {19, "ZOOMDN", Accept::Always},         {20, "ENTER", Accept::Always},
    {21, "DIAG", Accept::Always},           {22, "ALMINFO", Accept::Always},
    {23, "RECTOC", Accept::Always},         {24, "RECFRC", Accept::Always},
    {25, "RECDELC", Accept::Always},        {26, "PROJTOC", Accept::Always},
    {27, "PROJFRC", Accept::Always},        {28, "PROJDELC", Accept::Always},
    {29, "CONNECT", Accept::J910_500},      {30, "DISCONNECT", Accept::J910_500},
    {31, "RECAPND", Accept::AppendRecipe},  {32, "MACRO", Accept::J910_600},
    {33, "RECCD", Accept::Directories},     {34, "RECMD", Accept::Directories},
    {35, "RECDD", Accept::Directories},
};
constexpr std::string_view kBlockJumpPrefix = "BL";
constexpr std::string_view kMacroPrefix = "MACRO";

// The highest placement number, and also the one placement for which ValidateObject skips the
// symbol's size check.
constexpr std::uint32_t kPlacementFill = 10;
// Events from 6 up need an analog I/O value and the lower ones a digital one; ValidateObject
// enforces the pairing.
constexpr std::uint32_t kFirstAnalogEvent = 6;
// Added to the symbol's width and height before they are compared with the display: at 320 pixels
// across, a symbol may be at most 308 wide.
constexpr std::uint32_t kSymbolMargin = 12;

// The optional fields and the family that first uses them.
struct OptionalField
{
    std::string_view key;
    G from;
};
// A key without a row here is not optional: IsFieldUsed then answers true and IsOptionalFieldUsed
// false. A new optional field needs a row here as well as its place in WriteObject and ReadObject.
constexpr OptionalField kOptionalFields[] = {
    {"MaxValue", G::J910_620},     {"MinValue", G::J910_620}, {"Gain", G::J910_620},       {"Offset", G::J910_620},
    {"Adjust", G::J910_620},       {"TextColor", G::J910_620}, {"TextPosition", G::J910_620}, {"Text", G::J910_620},
    {"SymbolPosition", G::J910_620}, {"Symbol", G::J910_620}, {"EventValue", G::J910_600}, {"Value", G::J910_600},
};

// An adapter keeps a reference to its variant, not a copy, so the variants must outlive the
// adapters. As namespace constants they last for the whole run.
constexpr const TouchKeyVariant kJ710_200{G::J710_200, 7};
constexpr const TouchKeyVariant kJ710_400{G::J710_400, 7};
constexpr const TouchKeyVariant kJ910_500{G::J910_500, 7};
constexpr const TouchKeyVariant kJ910_600{G::J910_600, 7};
constexpr const TouchKeyVariant kJ910_620{G::J910_620, 7};
// Passes the same generation tests as J910_620. Only the background colour of a new key differs,
// and with it the colour that is sent as an empty field.
constexpr const TouchKeyVariant kTarvik41_420{G::J910_620, 15};

const AdapterCreatorRow kTouchKeyAdapters[] = {
    {"TOGrTouchKey_J710_200", &CreateVariantAdapter<TOGrTouchKey, kJ710_200>},
    {"TOGrTouchKey_J710_400", &CreateVariantAdapter<TOGrTouchKey, kJ710_400>},
    {"TOGrTouchKey_J910_500", &CreateVariantAdapter<TOGrTouchKey, kJ910_500>},
    {"TOGrTouchKey_J910_600", &CreateVariantAdapter<TOGrTouchKey, kJ910_600>},
    {"TOGrTouchKey_J910_620", &CreateVariantAdapter<TOGrTouchKey, kJ910_620>},
    {"TOGrTouchKey_TARVIK41_420", &CreateVariantAdapter<TOGrTouchKey, kTarvik41_420>},
};

// The head of the record: the rectangle and the background colour, each empty when it is the
// default key's.
using S = GrSource;
// Writing and reading share this table, so the order of its rows is the order of the first five
// fields of the record; changing it changes the wire format.
constexpr GrRecordField kHead[] = {
    {S::X, GrForm::Signed, nullptr, true},     {S::Y, GrForm::Signed, nullptr, true},
    {S::Right, GrForm::Signed, nullptr, true}, {S::Bottom, GrForm::Signed, nullptr, true},
    {S::Field, GrForm::Unsigned, "BgColor", true},
};

// Wire codes of the button faces (Circular, Rectangular, Invisible).
constexpr int kFaceCodes[] = {2, 1, 0};

// Face 1 gives code 2, face 2 gives 1 and face 3 gives 0. A number outside 1 to 3 also gives 0, so
// on the wire it looks like face 3.
int ButtonTypeToCode(std::uint32_t face)
{
    return face >= 1 && face <= 3 ? kFaceCodes[face - 1] : 0;
}

// Searches the same table backwards, so code 2 sets face 1. An unknown code leaves the field
// untouched, which during ReadObject means it keeps the default.
void ButtonTypeFromCode(int code, DEnumerated& field)
{
    for (std::uint32_t face = 1; face <= 3; ++face)
        if (kFaceCodes[face - 1] == code)
            field.SetValue(face);
}

// Events 2 to 9 become codes 1 to 8; event 1 and any number out of range become 0.
int IOEventToCode(std::uint32_t event)
{
    return event >= 2 && event <= 9 ? int(event) - 1 : 0;
}

// Codes 0 to 8 become events 1 to 9. Any other code is handed on as an unsigned number, so -1
// becomes 4294967295, far outside the 1 to 9 that ValidateField accepts at most.
std::uint32_t IOEventFromCode(int code)
{
    return code >= 0 && code <= 8 ? std::uint32_t(code + 1) : std::uint32_t(code);
}

// Placements 1 to 10 become codes 0 to 9; anything else is sent as -1, which PlacementFromCode
// ignores.
int PlacementToCode(std::uint32_t placement)
{
    return placement >= 1 && placement <= kPlacementFill ? int(placement) - 1 : -1;
}

void PlacementFromCode(int code, DEnumerated& field)
{
    if (code >= 0 && code < int(kPlacementFill))
        field.SetValue(std::uint32_t(code + 1));
}

// Parsing stops at the first character that is not a digit, so "12A" gives 12. Text without a
// leading digit, or a number too large for 32 bits, leaves the initial 0.
std::uint32_t NumberOf(std::string_view text)
{
    std::uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The name must belong to an enumerated field of the key, because the cast is unchecked.
DEnumerated& ChoiceOf(DGrTouchKey& key, std::string_view name)
{
    return static_cast<DEnumerated&>(*GrFieldOfKey(key, name));
}

std::int64_t ValueOf(const DGrTouchKey& key, std::string_view name)
{
    return FieldValue(*GrFieldOfKey(key, name));
}

// kValidNoMessage counts as a pass, so ValidateObject carries on after it.
bool Fails(int code)
{
    return code != kValid && code != kValidNoMessage;
}

// Writes a number, or an empty field when it equals the default key's.
int PutDifferential(TransferMessage& message, std::int64_t value, std::int64_t reference, GrForm form)
{
    // The comparison is made on what the caller passes, which for the button type and the event is
    // the wire code. Two field values that share a code therefore count as equal.
    if (value == reference)
        return message.PutEmptyField();
    // The 64-bit parameters can hold signed and unsigned fields alike; the form chooses which
    // 32-bit type the value is narrowed to.
    return form == GrForm::Signed ? message.PutShort(std::int32_t(value)) : message.PutUShort(std::uint32_t(value));
}

// Reads one field: its read result; value holds the number when the field came and was not empty.
int GetNumber(TransferMessage& message, std::optional<std::int32_t>& value)
{
    std::string text;
    // A missing field and an empty one both leave value as it was; only the return value tells
    // them apart. Callers that reuse one variable must reset it first.
    if (!message.GetField(text))
        return 0;
    if (!text.empty()) {
        std::int32_t number = 0;
        // std::from_chars does not accept a leading plus sign, so it is stepped over: "+15" gives
        // 15. Text that is not a number still counts as present and gives 0.
        std::from_chars(text.data() + (text[0] == '+' ? 1 : 0), text.data() + text.size(), number);
        value = number;
    }
    return 1;
}

} // namespace

std::uint32_t TOGrTouchKey::KeyFunctionFromMnemonic(std::string_view text)
{
    // Whole mnemonics are tried before the prefixes. The empty mnemonic of function 1 and the two
    // prefixes are left out here, so an empty text falls through to an I/O address and a bare "BL"
    // is caught by the prefix test below.
    for (const TouchKeyFunction& row : kKeyFunctions)
        if (!row.mnemonic.empty() && row.mnemonic != kBlockJumpPrefix && row.mnemonic != kMacroPrefix &&
            text == row.mnemonic)
            return row.function;
    // Only the beginning is tested, so any text starting with "BL" becomes a block jump, whatever
    // follows. ReadObject cuts the prefix off and parses the number itself.
    if (text.starts_with(kBlockJumpPrefix))
        return DGrTouchKey::kTypeBlockJump;
    if (text.starts_with(kMacroPrefix))
        return DGrTouchKey::kTypeMacro;
    return DGrTouchKey::kTypeIO;
}

std::string TOGrTouchKey::KeyFunctionMnemonic(std::uint32_t function)
{
    // Macro is skipped although it has a row; WriteObject joins that prefix and its number itself,
    // as it does for block jumps.
    for (const TouchKeyFunction& row : kKeyFunctions)
        if (row.function == function && function != DGrTouchKey::kTypeMacro)
            return std::string(row.mnemonic);
    return {};
}

// Finds the function's row and weighs its acceptance rule against this variant's generation. A
// number without a row is not valid.
int TOGrTouchKey::CheckType(std::uint32_t function) const
{
    for (const TouchKeyFunction& row : kKeyFunctions) {
        if (row.function != function)
            continue;
        bool accepted = false;
        switch (row.accept) {
        case Accept::Always: accepted = true; break;
        case Accept::Never: break;
        case Accept::J710_400: accepted = IsAtLeast(G::J710_400); break;
        case Accept::J910_500: accepted = IsAtLeast(G::J910_500); break;
        case Accept::AppendRecipe:
            // The user setting is consulted only for J910_500: newer generations are accepted by
            // the first test, and older ones fail before the profile is read.
            accepted = IsAtLeast(G::J910_600) ||
                       (IsAtLeast(G::J910_500) && Profile::GetString("General", "AppendRecipe") == "Yes");
            break;
        case Accept::J910_600: accepted = IsAtLeast(G::J910_600); break;
        case Accept::Directories: {
            const DSetupRecipeSignals* recipes = GetSetupRecipeSignals();
            // Without recipe settings in the project the pointer is null and the function is
            // refused, just as when directories are switched off.
            accepted = IsAtLeast(G::J910_600) && recipes && recipes->m_enableDirectories.GetValue();
            break;
        }
        }
        return accepted ? kValid : kErrNotValid;
    }
    return kErrNotValid;
}

int TOGrTouchKey::CheckKeyIO(const DIOValue& io) const
{
    if (const int code = CheckIO(const_cast<DIOValue&>(io)); code != kValid)
        return code;
    // An empty I/O value passes as a field. ValidateObject is the one to report it, and only when
    // the key's function is I/O.
    if (io.IsEmpty())
        return kValid;
    // Analog values are first allowed from J910_600, the same generation from which ValidateField
    // admits the analog events.
    if (!IsAtLeast(G::J910_600) && !io.IsDigital())
        return kErrIONotBit;
    // The terminal would read an address written like a key function as that function.
    return KeyFunctionFromMnemonic(IOToTransferText(GetTerminal(), io)) == DGrTouchKey::kTypeIO ? kValid
                                                                                                : kErrNotValid;
}

bool TOGrTouchKey::IsFieldUsed(const DDataField& field)
{
    if (field.IsKindOf(kKindSecurityLevel))
        return GetTerminal().GetTFSecurityLevel() != nullptr;
    // Membership in the table has to be tested first, because IsOptionalFieldUsed also answers
    // false for fields that are not optional at all.
    for (const OptionalField& row : kOptionalFields)
        if (row.key == field.GetKeyView())
            return IsOptionalFieldUsed(field);
    return true;
}

void TOGrTouchKey::SetDefaults(DGrTouchKey& key) const
{
    TGrTouchKeyRules::SetDefaults(key);
    // Must follow the general defaults, which would otherwise have the last word on the colour.
    // Writing, reading and size counting take their reference from here, so a change alters what
    // an empty field means in a record.
    key.GetBgColorField().SetValue(m_variant.bgColor);
}

bool TOGrTouchKey::IsOptionalFieldUsed(const DDataField& field) const
{
    for (const OptionalField& row : kOptionalFields)
        if (row.key == field.GetKeyView())
            return IsAtLeast(row.from);
    return false;
}

// Judges one field by its key, without regard to the other fields; conditions that span several
// fields are in ValidateObject. Keys not handled here go to the general touch-key rules.
int TOGrTouchKey::ValidateField(const DDataField& field) const
{
    const std::string_view key = field.GetKeyView();
    if (key == "Type")
        return CheckType(std::uint32_t(FieldValue(field)));
    if (key == "IOEvent") {
        // The highest event is 9 from J910_620, 8 for J910_600 and 4 before that, so event 9 is
        // valid on J910_620 but refused on J910_600.
        const std::int64_t last = IsAtLeast(G::J910_620) ? 9 : IsAtLeast(G::J910_600) ? 8 : 4;
        return FieldValue(field) >= 1 && FieldValue(field) <= last ? kValid : kErrNotValid;
    }
    if (key == "IO")
        return CheckKeyIO(static_cast<const DIOValue&>(field));
    // The value is judged as a signed 32-bit number, so 4294967295 turns into -1 and is reported
    // as too small.
    if (key == "Value")
        return std::int32_t(FieldValue(field)) < 0 ? kErrTooSmall : kValid;
    if (key == "EventValue")
        return kValid;
    if (key == "Symbol") {
        // A built-in symbol of the model or a symbol of the project.
        const std::string name = field.GetText();
        const DSymbolContainer* symbols = GetSymbolContainer();
        // When there is a symbol container its answer is final; the terminal is asked only in its
        // absence. An empty name is valid and means no symbol.
        const bool known = symbols ? symbols->IsKnownSymbolName(name) : GetTerminal().FindSymbolByName(name) != nullptr;
        return name.empty() || known ? kValid : kErrSymbolNotFound;
    }
    return TGrTouchKeyRules::ValidateField(field);
}

// Checks the fields in a fixed order and stops at the first failure, returning its code and
// pointing badField at the field to blame. The pointer refers into the key, so it is good only
// while the key lives. On success badField is not touched and the result is kValid.
int TOGrTouchKey::ValidateObject(const DGrTouchKey& constKey, const DDataField*& badField) const
{
    // The cast serves only to reach the field accessors; no field is set below.
    auto& key = const_cast<DGrTouchKey&>(constKey);
    const auto failsAt = [&](int code, const DDataField& field) {
        if (!Fails(code))
            return false;
        badField = &field;
        return true;
    };
    int code = kValid;
    const bool usesSymbol = IsOptionalFieldUsed(key.GetSymbolField());
    if (failsAt(code = ValidateField(key.GetTypeField()), key.GetTypeField()))
        return code;
    if (usesSymbol && failsAt(code = ValidateField(key.GetSymbolField()), key.GetSymbolField()))
        return code;
    if (failsAt(code = ValidateField(key.GetButtonTypeField()), key.GetButtonTypeField()))
        return code;
    if (GetTerminal().GetTFSecurityLevel() &&
        failsAt(code = GetTerminal().ValidateSecurityLevel(int(key.GetSecurityLevelField().GetValue())),
                key.GetSecurityLevelField()))
        return code;
    if (failsAt(code = ValidateField(key.GetBgColorField()), key.GetBgColorField()))
        return code;
    const std::uint32_t function = key.GetTypeField().GetValue();
    if (function == DGrTouchKey::kTypeBlockJump) {
        // A bad block number is reported at the type field, not at the block number field.
        if (failsAt(code = ValidateField(key.GetBlockNoField()), key.GetTypeField()))
            return code;
    } else {
        if (failsAt(code = ValidateField(key.GetIOEventField()), key.GetIOEventField()))
            return code;
        if (function == DGrTouchKey::kTypeIO) {
            const DIOValue& io = key.GetIOField();
            // Here an empty I/O value is an error, since a key whose function is I/O has nothing
            // to act on without one.
            if (failsAt(code = io.IsEmpty() ? int(kErrObjectWithoutIO) : ValidateField(io), io))
                return code;
            const bool analogEvent = key.GetIOEventField().GetValue() >= kFirstAnalogEvent;
            if (analogEvent && !io.IsAnalog() && failsAt(code = kErrAnalogEventDigitalIO, key.GetIOEventField()))
                return code;
            if (!analogEvent && !io.IsDigital() && failsAt(code = kErrDigitalEventAnalogIO, key.GetIOEventField()))
                return code;
        }
    }
    const std::string symbol = key.GetSymbolField().GetText();
    // Only a symbol that is supported, named and not placed with kPlacementFill is measured.
    // Without a display there is nothing to compare with, and the check is skipped.
    if (usesSymbol && !symbol.empty() && key.GetSymbolPositionField().GetValue() != kPlacementFill) {
        std::uint32_t width = 0, height = 0;
        GetSymbolSize(symbol, width, height);
        const TDisplay* display = GetTerminal().GetDisplay();
        if (display && (width + kSymbolMargin > std::uint32_t(display->GetPixelWidth()) ||
                        height + kSymbolMargin > std::uint32_t(display->GetPixelHeight()))) {
            badField = &key.GetSymbolField();
            return kErrSymbolTooBig;
        }
    }
    return kValid;
}

std::uint32_t TOGrTouchKey::GetMaxTextLength() const
{
    return IsAtLeast(G::J910_620) ? 40 : 0;
}

// Sends the head, then the fields common to all variants, then those the generation has. Each step
// runs only if the previous ones succeeded, so the first failed put ends the record and the result
// is 0.
int TOGrTouchKey::WriteObject(TransferMessage& message, DBase& object)
{
    auto& key = static_cast<DGrTouchKey&>(object);
    DGrTouchKey reference;
    SetDefaults(reference);
    const Terminal& terminal = GetTerminal();
    if (!WriteGrRecord(message, terminal, key, kHead, &reference))
        return 0;

    // The function travels as text: the I/O address, a mnemonic, or a prefix with its number, such
    // as "BL12" for block 12. A macro takes its number from the Value field.
    const std::uint32_t function = key.GetTypeField().GetValue();
    std::string functionText;
    if (function == DGrTouchKey::kTypeIO)
        functionText = IOToTransferText(terminal, key.GetIOField());
    else if (function == DGrTouchKey::kTypeBlockJump)
        functionText = std::string(kBlockJumpPrefix) + std::to_string(key.GetBlockNoField().GetValue());
    else if (function == DGrTouchKey::kTypeMacro)
        functionText = std::string(kMacroPrefix) + std::to_string(key.GetValueField().GetValue());
    else
        functionText = KeyFunctionMnemonic(function);
    // The function text is sent in full even when it matches the default key's; the three numbers
    // around it are left empty when equal.
    int fitted = PutDifferential(message, ButtonTypeToCode(key.GetButtonTypeField().GetValue()),
                                 ButtonTypeToCode(reference.GetButtonTypeField().GetValue()), GrForm::Signed) &&
                 message.PutString(functionText) &&
                 PutDifferential(message, key.GetSecurityLevelField().GetValue(),
                                 reference.GetSecurityLevelField().GetValue(), GrForm::Unsigned) &&
                 PutDifferential(message, IOEventToCode(key.GetIOEventField().GetValue()),
                                 IOEventToCode(reference.GetIOEventField().GetValue()), GrForm::Signed);
    // This field depends on whether the terminal has a macro event container, not on the
    // generation. ReadObject repeats the same test, and the two must stay alike or the later
    // fields shift.
    if (fitted && terminal.HasAdapterKind(AdapterKind::MacroEventContainer))
        fitted = message.PutString(key.GetEventValueField().GetText());
    fitted = fitted && message.PutUShort(key.GetObjectId().GetValue());

    const auto uses = [&](const DDataField& field) { return IsOptionalFieldUsed(field); };
    // The first text line answers for all lines, and also for the font, the style and the text
    // length.
    const bool usesText = uses(key.GetTextField(0));
    const DFFont& font = key.GetFontField();
    if (fitted && uses(key.GetSymbolField()))
        fitted = message.PutString(key.GetSymbolField().GetText());
    if (fitted && uses(key.GetSymbolPositionField()))
        fitted = message.PutShort(PlacementToCode(key.GetSymbolPositionField().GetValue()));
    for (int line = 0; fitted && usesText && line < DGrTouchKey::kTextLines; ++line)
        fitted = message.PutString(key.GetTextField(line).GetIndexText());
    if (fitted && uses(*GrFieldOfKey(key, "TextColor")))
        fitted = message.PutShort(std::int32_t(ValueOf(key, "TextColor")));
    if (fitted && usesText)
        fitted = message.PutShort(terminal.GetFontIndex(FontSize(int(font.GetWidth()), int(font.GetHeight()),
                                                                 font.GetSizeText())));
    if (fitted && uses(key.GetTextPositionField()))
        fitted = message.PutShort(PlacementToCode(key.GetTextPositionField().GetValue()));
    if (fitted && uses(*GrFieldOfKey(key, "Adjust")))
        fitted = message.PutShort(AdjustToTransferCode(std::uint32_t(ValueOf(key, "Adjust")), true));
    if (fitted && usesText)
        fitted = message.PutUShort(font.PackStyle()) && message.PutShort(std::int32_t(key.GetMaxTextLength()));
    // The minimum's answer stands for all four scaling values, which are sent as minimum, maximum,
    // offset and gain.
    if (fitted && uses(key.GetMinValueField()))
        fitted = message.PutDouble(key.GetMinValueField().GetValue()) &&
                 message.PutDouble(key.GetMaxValueField().GetValue()) &&
                 message.PutDouble(key.GetOffsetField().GetValue()) && message.PutDouble(key.GetGainField().GetValue());
    return fitted ? 1 : 0;
}

// Mirrors WriteObject field by field. Results up to the event value are gathered in read, apart
// from the function text's; from the object number on, a missing field simply keeps its default
// and does not change the result.
int TOGrTouchKey::ReadObject(TransferMessage& message, DBase& object)
{
    auto& key = static_cast<DGrTouchKey&>(object);
    SetDefaults(key);
    const Terminal& terminal = GetTerminal();
    int read = 0;
    ReadGrRecord(message, terminal, key, kHead, {true, false, -1}, read);

    std::optional<std::int32_t> number;
    // GetNumber stands before read so that the field is taken even after an earlier failure; the
    // other way round, the short circuit would skip it and shift the fields that follow.
    read = GetNumber(message, number) && read;
    if (number)
        ButtonTypeFromCode(*number, key.GetButtonTypeField());
    std::string text;
    if (message.GetField(text) && !text.empty()) {
        const std::uint32_t function = KeyFunctionFromMnemonic(text);
        key.GetTypeField().SetValue(function);
        if (function == DGrTouchKey::kTypeMacro) {
            // Cutting off the prefix leaves the number, so "MACRO7" stores 7 in the Value field.
            key.GetValueField().SetValue(NumberOf(std::string_view(text).substr(kMacroPrefix.size())));
        } else {
            // For a function other than I/O the address is cleared, so the key does not carry one
            // that its function does not use.
            key.GetIOField().SetText(function == DGrTouchKey::kTypeIO ? TransferTextToIO(text) : std::string());
            if (function == DGrTouchKey::kTypeBlockJump)
                key.GetBlockNoField().SetValue(NumberOf(std::string_view(text).substr(kBlockJumpPrefix.size())));
        }
    }
    // An empty field leaves number as it was; without the reset, the button type's code would be
    // stored as the security level.
    number.reset();
    read = GetNumber(message, number) && read;
    if (number)
        key.GetSecurityLevelField().SetValue(std::uint32_t(*number));
    number.reset();
    read = GetNumber(message, number) && read;
    if (number)
        key.GetIOEventField().SetValue(IOEventFromCode(*number));
    if (terminal.HasAdapterKind(AdapterKind::MacroEventContainer)) {
        const int ok = message.GetField(text);
        read = ok && read;
        if (ok && !text.empty())
            key.GetEventValueField().SetText(text);
    }
    // Every field below is stored only when it came and was not empty.
    const auto next = [&](std::optional<std::int32_t>& value) {
        value.reset();
        GetNumber(message, value);
        return value.has_value();
    };
    const auto uses = [&](const DDataField& field) { return IsOptionalFieldUsed(field); };
    const bool usesText = uses(key.GetTextField(0));
    if (next(number)) {
        key.GetObjectId().SetValue(std::uint32_t(*number));
    }
    // The support test comes first in this and the following conditions, so a generation without
    // the field takes nothing from the message.
    if (uses(key.GetSymbolField()) && message.GetField(text) && !text.empty())
        key.GetSymbolField().SetText(text);
    if (uses(key.GetSymbolPositionField()) && next(number))
        PlacementFromCode(*number, key.GetSymbolPositionField());
    for (int line = 0; usesText && line < DGrTouchKey::kTextLines; ++line)
        if (message.GetField(text) && !text.empty())
            key.GetTextField(line).AssignIndexText(text);
    if (uses(*GrFieldOfKey(key, "TextColor")) && next(number))
        SetFieldValue(*GrFieldOfKey(key, "TextColor"), *number);
    // An index for which the terminal has no font name leaves the default font in place.
    if (usesText && next(number))
        if (const std::string size = terminal.GetFontName(*number); !size.empty())
            key.GetFontField().SetSize(size);
    if (uses(key.GetTextPositionField()) && next(number))
        PlacementFromCode(*number, key.GetTextPositionField());
    if (uses(*GrFieldOfKey(key, "Adjust")) && next(number))
        TransferCodeToAdjust(*number, ChoiceOf(key, "Adjust"), true);
    if (usesText && next(number))
        key.GetFontField().UnpackStyle(std::uint8_t(*number));
    // The field must still be taken, or the scaling values after it would be read one place too
    // early.
    if (usesText)
        message.GetField(text);  // the character count follows from the texts
    if (uses(key.GetMinValueField())) {
        // The order has to match that in WriteObject. Text that does not parse as a number leaves
        // the default in place.
        DDouble* scaling[] = {&key.GetMinValueField(), &key.GetMaxValueField(), &key.GetOffsetField(),
                              &key.GetGainField()};
        for (DDouble* field : scaling) {
            double value = 0;
            if (message.GetField(text) && !text.empty() &&
                std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc())
                field->SetValue(value);
        }
    }
    return read;
}

// Adds the costs from the shared table to those that need their own rule. An object that is not a
// touch key gets only the terminal's overheads plus 2.
std::uint32_t TOGrTouchKey::GetMemorySize(const DBase& object)
{
    const Terminal& terminal = GetTerminal();
    const auto* key = dynamic_cast<const DGrTouchKey*>(&object);
    if (!key)
        return std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2()) + 2;
    // The fields costed alike; CountGrSize counts only those the model uses.
    static constexpr GrCost kCosts[] = {
        {"x", GrCostUnit::Coordinate},       {"y", GrCostUnit::Coordinate},      {"BgColor", GrCostUnit::Small},
        {"Type", GrCostUnit::Small},
        {"IO", GrCostUnit::IOReference},     {"SecurityLevel", GrCostUnit::Word}, {"SymbolPosition", GrCostUnit::Small},
        {"TextColor", GrCostUnit::Small},    {"TextPosition", GrCostUnit::Small}, {"Adjust", GrCostUnit::Small},
    };
    constexpr std::uint32_t kDynamicsCost = 3;
    DGrTouchKey reference;
    SetDefaults(reference);
    std::uint32_t size = CountGrSize(terminal, *key, reference, kCosts, kDynamicsCost);
    const std::uint32_t coordinate = std::uint32_t(terminal.GetPositionSize()) + 1;
    // Right and bottom are not in the cost table, so they are compared here; with a position size
    // of 2, each one that differs adds 3.
    size += key->GetRight() != reference.GetRight() ? coordinate : 0;
    size += key->GetBottom() != reference.GetBottom() ? coordinate : 0;
    // The event's code, the event value, the symbol's name, each text line and the font.
    size += key->GetIOEventField().GetText().empty() ? 0 : 2;
    auto& mutableKey = const_cast<DGrTouchKey&>(*key);
    size += mutableKey.GetEventValueField().GetText() != reference.GetEventValueField().GetText() ? 5 : 0;
    const std::string symbol = key->GetSymbolField().GetText();
    // A symbol costs the length of its name plus one: a name of four characters adds 5. A text
    // line costs a flat 2, whatever its length.
    if (IsOptionalFieldUsed(key->GetSymbolField()) && symbol != reference.GetSymbolField().GetText())
        size += std::uint32_t(symbol.size()) + 1;
    if (IsOptionalFieldUsed(key->GetTextField(0))) {
        for (int line = 0; line < DGrTouchKey::kTextLines; ++line)
            size += key->GetTextField(line).GetText() != reference.GetTextField(line).GetText() ? 2 : 0;
        const DFFont& font = key->GetFontField();
        const DFFont& defaultFont = reference.GetFontField();
        size += font.GetName() != defaultFont.GetName() ? 2 : 0;
        size += font.PackStyle() != defaultFont.PackStyle() ? 2 : 0;
    }
    return size;
}

void TOGrTouchKey::Paint(DGrObject& object)
{
    PaintTouchKey_J700(object);
}

void InstallTouchKeyAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kTouchKeyAdapters);
}
