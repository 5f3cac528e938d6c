/*
 * Decides which key functions a terminal family allows, checks the fields of a key and turns keys
 * into record fields and back. The behaviour rests on constant variant rows, each with a base, its
 * own rules, a field generation and a record layout; Decide climbs the bases until a rule settles
 * a function. Writing goes through FunctionText and GetMnemonic, reading through ParseFunction and
 * FunctionOfText. Both directions share kMnemonics and kLayouts, so a change to either table
 * alters what is sent and what is understood. The last function ties the rows to adapter names.
 */
#include "adapters/core/TOKey.h"

#include "adapters/core/ItemAdapters.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DJkey.h"
#include "model/DKey.h"
#include "model/DSetupOnline.h"
#include "model/ProjectAccessors.h"
#include "model/TransferValues.h"
#include "platform/Profile.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <charconv>
#include <string_view>

namespace {

using R = TOKey::Rule;
using G = TOKey::Generation;
using V = TOKey::Variant;
using L = TOKey::Layout;

// In these rule tables both ends of a range are included, and the first range that holds a
// function is the one Decide uses.
constexpr TOKey::TypeRule kRoot[] = {{1, 1, R::Allow}};
constexpr TOKey::TypeRule k50_3[] = {{2, 4, R::Allow}};
constexpr TOKey::TypeRule k90[] = {{5, 10, R::Allow}};
constexpr TOKey::TypeRule k90_11[] = {{11, 11, R::Allow}};
// A row's own rule goes before its base's: k90 allows 9 and 10 outright, but from here on they are
// refused on a model with touch keys.
constexpr TOKey::TypeRule kJ700[] = {{9, 10, R::AllowWithoutTouch}, {13, 22, R::Allow}};
constexpr TOKey::TypeRule kJ300[] = {{12, 12, R::AllowWithoutTouch}, {23, 23, R::Allow}};
// Function 15 is refused here with touch keys; without them the question climbs to kJ700, whose
// range 13 to 22 allows it.
constexpr TOKey::TypeRule kJ700_200[] = {
    {15, 15, R::RefuseWithTouch}, {24, 24, R::AllowWithoutTouch}, {25, 31, R::Allow}};
constexpr TOKey::TypeRule kFamilyMain[] = {{8, 8, R::RefuseForFamily}};
// Allows 15 again before the touch rule of kJ700_200 further down the chain can be reached.
constexpr TOKey::TypeRule kJ700_400[] = {{15, 15, R::Allow}};
constexpr TOKey::TypeRule kJ900_500[] = {{32, 33, R::Allow}, {34, 34, R::AllowWithAppendRecipe}};
// Function 34 is allowed outright, so the AppendRecipe setting that kJ900_500 asks for no longer
// matters in the rows that use this table.
constexpr TOKey::TypeRule k600[] = {{34, 35, R::Allow}, {36, 38, R::AllowWithDirectories}};
constexpr TOKey::TypeRule kJ200[] = {{19, 20, R::Refuse}, {24, 24, R::Allow}};
// Functions 5 and 6 now depend on the alarm adapter, and without it they are refused at once
// rather than passed to k90, which would allow them.
constexpr TOKey::TypeRule kJ100[] = {{5, 6, R::AllowWithAlarms}, {23, 23, R::Refuse}, {25, 25, R::Refuse}};
constexpr TOKey::TypeRule kJ50[] = {{1, 1, R::Allow}, {11, 11, R::Allow}};

// Only the rules are inherited through the base pointer. Generation, presetsKeys and layout are
// read from the adapter's own row, so each row has to state them in full even when they equal
// those of its base.
constexpr V kKey{nullptr, kRoot, G::Root, false, L::Old};
constexpr V kKey50_3{&kKey, k50_3, G::Root, false, L::Old};
constexpr V kKey90{&kKey50_3, k90, G::Root, false, L::Old};
constexpr V kKey90_11{&kKey90, k90_11, G::Series90_11, true, L::Old};
constexpr V kKeyJ700{&kKey90_11, kJ700, G::J700, false, L::J700};
constexpr V kKeyJ710{&kKeyJ700, {}, G::J700, false, L::J700};
constexpr V kKeyJ300{&kKeyJ710, kJ300, G::J700, false, L::J700};
constexpr V kKeyJ700_200{&kKeyJ300, kJ700_200, G::J700_200, false, L::J700_200};
// RefuseForFamily asks the terminal, not the row, so rows built on this table refuse 8 on a TARVIK
// model and let other models climb on to k90, which allows it.
constexpr V kKeyTarvik30{&kKeyJ700_200, kFamilyMain, G::J700_200, false, L::J700_200};
constexpr V kKeyTarvik70{&kKeyJ700_200, kFamilyMain, G::J700_200, false, L::J700_200};
constexpr V kKeyJ700_400{&kKeyTarvik70, kJ700_400, G::J700_200, false, L::J700_200};
constexpr V kKeyJ900_410{&kKeyJ700_400, {}, G::J900_410, false, L::J900_410};
constexpr V kKeyJ900_500{&kKeyJ900_410, kJ900_500, G::J900_410, false, L::J900_410};
constexpr V kKeyJ900_600{&kKeyJ900_500, k600, G::J900_410, false, L::J900_600};
constexpr V kKeyJ200{&kKeyJ700_200, kJ200, G::J700_200, false, L::J200};
constexpr V kKeyTarvik20{&kKeyJ200, kFamilyMain, G::J700_200, false, L::J200};
constexpr V kKeyJ200_600{&kKeyTarvik20, k600, G::J700_200, false, L::J200_600};
constexpr V kKeyJ100{&kKeyJ200, kJ100, G::J700_200, false, L::J200};
// Builds on kKeyJ100 rather than kKeyJ200_600, so the alarm condition on 5 and 6 and the refusal
// of 23 and 25 still hold.
constexpr V kKeyJ100_600{&kKeyJ100, k600, G::J700_200, false, L::J200_600};
// Only I/O keys and block jumps: a root of its own.
constexpr V kKeyJ50{nullptr, kJ50, G::J700_200, false, L::J200};

// The fields of a key record in order, and how the function text carries the I/O key's event.
enum class Part : std::uint8_t { Number, Function, SecurityLevel, EventCode, EventValue };
// How one layout puts a key into the record. kLayouts is indexed by the numeric value of
// TOKey::Layout, so its rows must stay in the order of that enum.
struct RecordLayout
{
    // WriteFields and ReadFields both walk this list, which makes its order the order of the
    // fields on the wire.
    std::span<const Part> parts;
    bool eventInFunction;       // "<reference>;<event code>"
    bool eventValueInFunction;  // then ";<event value>" for the grouped and analog events
    bool macroValue;            // "MACRO<value>"
};
constexpr Part kOldParts[] = {Part::Number, Part::Function};
constexpr Part kJ700Parts[] = {Part::Number, Part::Function, Part::SecurityLevel};
constexpr Part kJ200Parts[] = {Part::Number, Part::Function, Part::SecurityLevel, Part::EventCode};
constexpr Part kJ200_600Parts[] = {Part::Number, Part::Function, Part::SecurityLevel, Part::EventCode, Part::EventValue};
// By TOKey::Layout.
constexpr RecordLayout kLayouts[] = {
    {kOldParts, false, false, false},     {kJ700Parts, false, false, false}, {kJ700Parts, true, false, false},
    {kJ700Parts, true, true, false},      {kJ200Parts, false, false, false}, {kJ700Parts, true, true, true},
    {kJ200_600Parts, false, false, true},
};

// The record texts of the key functions 2 to 38; those marked carry a number after the mnemonic.
struct Mnemonic
{
    // One key function and its record text. Function 1, the I/O reference, has no row: a text that
    // matches no mnemonic is taken as a reference. No text that takes a number begins with another
    // such text, so the prefix search has one possible result.
    std::uint32_t function;
    std::string_view text;
    bool takesNumber;
};
constexpr Mnemonic kMnemonics[] = {
    {2, "RET", false},        {3, "PGUP", false},     {4, "PGDN", false},       {5, "ALMACK", false},
    {6, "ALMLIST", false},    {7, "INFO", false},     {8, "MAIN", false},       {9, "INC", true},
    {10, "DEC", true},        {11, "BL", true},       {12, "MOMENTARY", false}, {13, "LOGIN", false},
    {14, "LOGOUT", false},    {15, "LOGSET", false},  {16, "RECRD", false},     {17, "RECWR", false},
    {18, "RECDEL", false},    {19, "ZOOMUP", false},  {20, "ZOOMDN", false},    {21, "ENTER", false},
    {22, "DIAG", false},      {23, "LIST", false},    {24, "SET", true},        {25, "ALMINFO", false},
    {26, "RECTOC", false},    {27, "RECFRC", false},  {28, "RECDELC", false},   {29, "PROJTOC", false},
    {30, "PROJFRC", false},   {31, "PROJDELC", false}, {32, "CONNECT", false},  {33, "DISCONNECT", false},
    {34, "RECAPND", false},   {35, "MACRO", true},    {36, "RECCD", false},     {37, "RECMD", false},
    {38, "RECDD", false},
};

// A number of a record text; what is no number reads as 0.
std::uint32_t NumberOf(std::string_view text)
{
    // Leading digits are enough: "12x" gives 12. A minus sign or a number too large for 32 bits
    // gives 0.
    std::uint32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// The functions a new key 14 to 18 of the 90_11 keys starts with.
constexpr std::uint32_t kPresetFirst = 14;
// Indexed by key number less kPresetFirst: key 14 gets function 5 (ALMACK), 15 gets 6, 16 gets 7,
// 17 gets 8 and 18 gets 2 (RET).
constexpr std::uint32_t kPresets[] = {5, 6, 7, 8, 2};

// A null range stands for a key group the terminal lacks and holds no number; both ends of a range
// count as inside.
bool InRange(const TKey* range, std::int64_t number)
{
    return range && number >= range->GetFirst() && number <= range->GetLast();
}

// The comparison is exact, so a missing setting or another spelling such as "yes" counts as off.
bool AppendRecipeOn()
{
    return Profile::GetString("General", "AppendRecipe") == "Yes";
}

// A project without recipe signals counts as having its directories off.
bool RecipeDirectoriesOn()
{
    const DSetupRecipeSignals* recipes = GetSetupRecipeSignals();
    return recipes && recipes->m_enableDirectories.GetValue();
}

} // namespace

// Adapters keep a reference to their variant, so what is returned must outlive them; the rows are
// constants with static lifetime. The row is the same for whichever terminal the keyboard belongs
// to.
const TOKey::Variant& KeyboardKeyVariant()
{
    return kKeyJ900_600;
}

// Looks in the variant's own rules first, then calls itself on the base; a function that no row
// settles is refused at the root. Example: function 15 on kKeyJ700_200 without touch keys leaves
// the first row undecided, finds no match in kJ300 or the empty J710 row, and is allowed by kJ700.
int TOKey::Decide(const Variant& variant, std::uint32_t type) const
{
    const Terminal& terminal = GetTerminal();
    for (const TypeRule& rule : variant.rules) {
        if (type < rule.first || type > rule.last)
            continue;
        bool allowed = false;
        switch (rule.rule) {
        case Rule::Allow: return kValid;
        case Rule::Refuse: return kErrNotValid;
        case Rule::AllowWithoutTouch: return terminal.HasTouchKeys() ? kErrNotValid : kValid;
        case Rule::AllowWithAlarms: return terminal.HasAdapterKind(AdapterKind::Alarm) ? kValid : kErrNotValid;
        case Rule::RefuseWithTouch:
            if (terminal.HasTouchKeys())
                return kErrNotValid;
            break;
        case Rule::RefuseForFamily:
            if (terminal.IsTarvikModel())
                return kErrNotValid;
            break;
        case Rule::AllowWithAppendRecipe: allowed = AppendRecipeOn(); break;
        case Rule::AllowWithDirectories: allowed = RecipeDirectoriesOn(); break;
        }
        // A setting that is off does not refuse by itself, it hands the question to the base.
        // Function 34 on kKeyJ900_500 with AppendRecipe off meets no other rule on the way down
        // and so ends as kErrNotValid.
        if (allowed)
            return kValid;
        // Leaves the rule loop, not just the switch: once a matching rule is undecided, later
        // rules of the same row are not tried.
        break;
    }
    return variant.base ? Decide(*variant.base, type) : int(kErrNotValid);
}

int TOKey::ValidateType(std::uint32_t type) const
{
    return Decide(m_variant, type);
}

int TOKey::ValidateKeyNo(const Terminal& terminal, std::int64_t number)
{
    if (InRange(terminal.GetFunctionKeys(), number) || InRange(terminal.GetExtendedKeys(), number)
        || InRange(terminal.GetBlockFunctionKeys(), number))
        return kValid;
    // The keyboard's numbers count only on a terminal that has the keyboard adapter; the three
    // groups above need no such test, because a missing one is a null range.
    if (terminal.HasAdapterKind(AdapterKind::Jkey) && number >= DJkey::kFirstKey && number <= DJkey::GetLastKey())
        return kValid;
    return kErrOutOfRange;
}

int TOKey::ValidateIO(DDataField& field) const
{
    return IsAtLeast(Generation::J900_410) ? CheckIO(field) : CheckBitIO(field);
}

int TOKey::ValidateIOEventType(std::uint32_t event) const
{
    // kValidNoMessage says that the field does not apply to these keys, as distinct from a checked
    // and accepted value.
    if (!IsAtLeast(Generation::J700_200))
        return kValidNoMessage;
    // The J900_410 generation accepts events 1 to 8, J700_200 only 1 to 4. Event 0 is refused in
    // both.
    const std::uint32_t last = IsAtLeast(Generation::J900_410) ? 8 : 4;
    return event >= 1 && event <= last ? kValid : kErrNotValid;
}

bool TOKey::IsFieldUsed(const DDataField& field)
{
    const std::string_view key = field.GetKeyView();  // its length is known: no measuring per field
    if (key == "BlockNo")
        return IsAtLeast(Generation::Series90_11);
    if (key == "Value" || key == "IOEventType")
        return IsAtLeast(Generation::J700_200);
    if (key == "EventValue")
        return IsAtLeast(Generation::J900_410);
    // Names not listed above count as used in each generation.
    return true;
}

int TOKey::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    const std::int64_t value = FieldValue(field);
    if (key == "No")
        return ValidateKeyNo(GetTerminal(), value);
    if (key == "Type")
        return ValidateType(std::uint32_t(value));
    if (key == "IO")
        return ValidateIO(field);
    if (key == "IOEventType")
        return ValidateIOEventType(std::uint32_t(value));
    if (key == "Value") {
        if (!IsAtLeast(Generation::J700_200))
            return kValidNoMessage;
        return value < 0 ? kErrTooSmall : kValid;
    }
    // The block number is not judged here; ValidateKey accepts this code as well as kValid.
    if (key == "BlockNo")
        return kValidNoMessage;
    return kValid;
}

// Checks in a fixed order and stops at the first failure, so failing names one field at most. The
// fields of the I/O function are looked at last and only for a key of that function; leftovers in
// them do not make another key invalid.
int TOKey::ValidateKey(DKey& key, DDataField*& failing)
{
    const auto fail = [&](int code, DDataField& field) {
        failing = &field;
        return code;
    };
    failing = nullptr;
    if (const int code = ValidateField(key.m_no); code != kValid)
        return fail(code, key.m_no);
    if (const int code = ValidateField(key.m_type); code != kValid)
        return fail(code, key.m_type);
    // The level is checked only where the terminal has a security level field; elsewhere the
    // stored value is ignored.
    if (GetTerminal().GetTFSecurityLevel())
        if (const int code = GetTerminal().ValidateSecurityLevel(int(key.m_securityLevel.GetValue())); code != kValid)
            return fail(code, key.m_securityLevel);
    const std::uint32_t type = key.m_type.GetValue();
    if (type == kKeyFunctionBlockJump && IsFieldUsed(key.m_blockNo))
        if (const int code = ValidateField(key.m_blockNo); code != kValid && code != kValidNoMessage)
            return fail(code, key.m_type);
    if (type != kKeyFunctionIO)
        return kValid;
    if (const int code = ValidateIO(key.m_io); code != kValid)
        return fail(code, key.m_io);
    // The terminal reads a reference that looks like a mnemonic as that function.
    if (!key.m_io.IsEmpty() && FunctionOfText(IOToTransferText(GetTerminal(), key.m_io)) != kKeyFunctionIO)
        return fail(kErrNotValid, key.m_io);
    const std::uint32_t event = key.m_ioEventType.GetValue();
    // Events 6 to 8 need an analog reference. The other events need a digital one, but also accept
    // a blank reference.
    if (event >= 6 && event <= 8) {
        if (!key.m_io.IsAnalog())
            return fail(kErrAnalogEventDigitalIO, key.m_ioEventType);
    } else if (!key.m_io.IsEmpty() && !key.m_io.IsDigital()) {
        return fail(kErrDigitalEventAnalogIO, key.m_ioEventType);
    }
    return kValid;
}

void TOKey::SetDefaults(DKey& key) const
{
    key.m_no.SetValue(0);
    key.m_type.SetValue(kKeyFunctionIO);
    key.m_io.SetText("");
    key.m_blockNo.SetValue(0);
    // Keys before the J700 generation stop here, so their value and event fields keep what they
    // held.
    if (!IsAtLeast(Generation::J700))
        return;
    key.m_value.SetValue(0);
    static const std::string kZero = "0";
    key.m_eventValue.SetText(kZero);
    // Event 1 is code 0 on the wire, the same event that an unreadable code gives on reading.
    key.m_ioEventType.SetValue(1);
}

void TOKey::InitNewKey(std::uint32_t number, DKey& key) const
{
    SetDefaults(key);
    // Without presets the number is not used and m_no stays 0; a caller that needs the number has
    // to set it, as ApplyKeyDefaults does.
    if (!m_variant.presetsKeys)
        return;
    key.m_no.SetValue(number);
    // Key 16 becomes function 7, while 13 or 19 lies outside the preset range and stays an I/O
    // key.
    if (number >= kPresetFirst && number < kPresetFirst + std::size(kPresets))
        key.m_type.SetValue(kPresets[number - kPresetFirst]);
}

void TOKey::ApplyKeyDefaults(std::uint32_t number, DKey& key)
{
    InitNewKey(number, key);
    // Comes after InitNewKey, because the defaults set there reset m_no to 0.
    key.SetNumber(number);
}

std::string TOKey::GetMnemonic(std::uint32_t function, std::uint32_t value) const
{
    for (const Mnemonic& mnemonic : kMnemonics) {
        if (mnemonic.function != function)
            continue;
        std::string text(mnemonic.text);
        // Macro follows the record layout, the other functions the generation. Increment with
        // value 5 gives "INC5" from J700_200 on and "INC" before; Macro with value 3 gives
        // "MACRO3" only in the J900_600 and J200_600 layouts.
        const bool withValue = function == kKeyFunctionMacro ? kLayouts[std::size_t(m_variant.layout)].macroValue
                                                             : IsAtLeast(Generation::J700_200);
        // A block jump comes back as a bare "BL", since its number lives in m_blockNo, which
        // FunctionText appends itself.
        if (mnemonic.takesNumber && function != kKeyFunctionBlockJump && withValue)
            text += std::to_string(value);
        return text;
    }
    // Function 1 and unknown numbers have no mnemonic and give an empty text.
    return {};
}

// The argument is a view into the caller's text and is valid only as long as that text lives.
std::uint32_t TOKey::FunctionOfText(std::string_view text, std::string_view* argument)
{
    // Whole mnemonics first, then those a number follows, in the order of their functions.
    for (const Mnemonic& mnemonic : kMnemonics)
        if (!mnemonic.takesNumber && text == mnemonic.text) {
            if (argument)
                *argument = {};
            return mnemonic.function;
        }
    // The text need only begin with the mnemonic: "SET7" gives function 24 with argument "7", but
    // "BLX" also reads as function 11 with argument "X". ValidateKey therefore refuses a reference
    // that would be taken for a function.
    for (const Mnemonic& mnemonic : kMnemonics)
        if (mnemonic.takesNumber && text.starts_with(mnemonic.text)) {
            if (argument)
                *argument = text.substr(mnemonic.text.size());
            return mnemonic.function;
        }
    // Retries with the part before the first semicolon, so a mnemonic followed by ";0" is still
    // found. That part holds no semicolon, so the call nests once at most.
    if (const std::size_t semicolon = text.find(';'); semicolon != std::string_view::npos) {
        const std::string_view head = text.substr(0, semicolon);
        const std::uint32_t function = FunctionOfText(head, argument);
        if (function == kKeyFunctionIO && argument)
            *argument = head;
        return function;
    }
    if (argument)
        *argument = text;
    return kKeyFunctionIO;
}

void TOKey::ParseFunction(std::string_view text, DKey& key) const
{
    std::string_view argument;
    const std::uint32_t function = FunctionOfText(text, &argument);
    key.m_type.SetValue(function);
    const RecordLayout& layout = kLayouts[std::size_t(m_variant.layout)];
    switch (function) {
    case kKeyFunctionIO: {
        key.m_io.SetText(TransferTextToIO(argument));
        if (!layout.eventInFunction)
            return;
        // Splits the full text again, because the argument from FunctionOfText stops before the
        // first semicolon. For "A;5;20" the reference is "A", code 5 becomes event 6, and "20" is
        // stored as event value if the layout carries it and HasEventValue accepts event 6.
        const std::size_t first = text.find(';');
        if (first == std::string_view::npos)
            return;
        std::string_view rest = text.substr(first + 1);
        const std::size_t second = rest.find(';');
        std::int32_t code = 0;
        // Without a second semicolon, second is npos, the largest size, so the minimum takes the
        // whole rest. Text that is no number leaves code at 0, which reads as event 1.
        std::from_chars(rest.data(), rest.data() + std::min(second, rest.size()), code);
        key.m_ioEventType.SetValue(EventFromCode(code));
        if (layout.eventValueInFunction && second != std::string_view::npos
            && HasEventValue(key.m_ioEventType.GetValue()))
            key.m_eventValue.SetText(std::string(rest.substr(second + 1)));
        return;
    }
    case kKeyFunctionBlockJump:
        key.m_blockNo.SetValue(NumberOf(argument));
        break;
    case kKeyFunctionMacro:
        // In a layout without macro values the key's value is left as it was before the call.
        if (layout.macroValue)
            key.m_value.SetValue(NumberOf(argument));
        break;
    case kKeyFunctionIncrement:
    case kKeyFunctionDecrement:
    case kKeyFunctionSet:
        if (IsAtLeast(Generation::J700_200))
            key.m_value.SetValue(NumberOf(argument));
        break;
    default:
        break;
    }
    // Reached by functions other than I/O, whose case returns earlier; it clears a reference left
    // from before.
    key.m_io.SetText("");
}

// The counterpart of ParseFunction. A block jump to 12 gives "BL12"; an I/O key on "A" with event
// 6 gives "A" in the J700 layout and "A;5" in J700_200, where event values are not part of the
// text.
std::string TOKey::FunctionText(const DKey& key) const
{
    const std::uint32_t function = key.m_type.GetValue();
    if (function == kKeyFunctionBlockJump)
        return std::string("BL").append(std::to_string(key.m_blockNo.GetValue()));
    if (function != kKeyFunctionIO)
        return GetMnemonic(function, key.m_value.GetValue());
    std::string text = IOToTransferText(GetTerminal(), key.m_io);
    const RecordLayout& layout = kLayouts[std::size_t(m_variant.layout)];
    if (layout.eventInFunction) {
        const std::uint32_t event = key.m_ioEventType.GetValue();
        text.append(";").append(std::to_string(GetEventCode(event)));
        if (layout.eventValueInFunction && HasEventValue(event))
            text.append(";").append(key.m_eventValue.GetText());
    }
    return text;
}

std::uint32_t TOKey::FirstExtendedKey() const
{
    const TFKey* keys = GetTerminal().GetExtendedKeys();
    // With no extended keys the first is taken as 1, which makes the renumbering in WriteFields
    // and ReadFields change nothing.
    return keys ? std::uint32_t(keys->GetFirst()) : 1;
}

int TOKey::WriteFields(TransferMessage& message, const DKey& key) const
{
    std::uint32_t number = key.GetNumber();
    // With an extended range starting at 21, key 23 is sent as 3, and ReadFields turns 3 back into
    // 23. Both sides must use the same frame code and first key.
    if (message.GetSendFrame().code == kCodeExtendedKey)
        number = number - FirstExtendedKey() + 1;
    for (const Part part : kLayouts[std::size_t(m_variant.layout)].parts) {
        int fitted = 0;
        switch (part) {
        case Part::Number: fitted = message.PutUShort(number); break;
        case Part::Function: fitted = message.PutString(FunctionText(key)); break;
        case Part::SecurityLevel: fitted = message.PutUShort(key.m_securityLevel.GetValue()); break;
        case Part::EventCode: fitted = message.PutShort(GetEventCode(key.m_ioEventType.GetValue())); break;
        case Part::EventValue: fitted = message.PutString(key.m_eventValue.GetText()); break;
        }
        // Stops at the first field that does not fit. Fields already put are not taken back here,
        // so on 0 the caller is left with a partly written key.
        if (!fitted)
            return 0;
    }
    return 1;
}

int TOKey::ReadFields(TransferMessage& message, DKey& key) const
{
    // Defaults come first, so fields that are empty or absent in the record end up with them.
    SetDefaults(key);
    const bool old = m_variant.layout == Layout::Old;
    std::string text;
    for (const Part part : kLayouts[std::size_t(m_variant.layout)].parts) {
        // No field at the number means the record has no further key, hence 0. A record that ends
        // later still gives a key, with the remaining fields at their defaults.
        if (!message.GetField(text)) {
            if (part == Part::Number)
                return 0;
            break;
        }
        // Empty fields are skipped, except the function text of the Old layout, which is parsed
        // even when empty and then yields an I/O key.
        if (message.WasFieldEmpty() && !(old && part == Part::Function))
            continue;
        switch (part) {
        case Part::Number: {
            std::uint32_t number = NumberOf(text);
            if (message.GetReceivedCode() == kCodeExtendedKey)
                number = number + FirstExtendedKey() - 1;
            key.SetNumber(number);
            break;
        }
        case Part::Function: ParseFunction(text, key); break;
        case Part::SecurityLevel: key.m_securityLevel.SetValue(NumberOf(text)); break;
        case Part::EventCode: {
            // Stays 0 when the text is no number, so the event becomes 1. This part exists in the
            // J200 layouts, which send the event as a field of its own instead of inside the
            // function text.
            std::int32_t code = 0;
            std::from_chars(text.data(), text.data() + text.size(), code);
            key.m_ioEventType.SetValue(EventFromCode(code));
            break;
        }
        case Part::EventValue: key.m_eventValue.SetText(text); break;
        }
    }
    return 1;
}

int TOKey::WriteObject(TransferMessage& message, DBase& object)
{
    // The cast is unchecked: the object passed in must be a DKey, here and in ReadObject.
    return WriteFields(message, static_cast<DKey&>(object));
}

int TOKey::ReadObject(TransferMessage& message, DBase& object)
{
    return ReadFields(message, static_cast<DKey&>(object));
}

void AddKeyAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    // Each row is passed as a template argument, which requires a constant with static lifetime. A
    // new variant needs its row above and an entry here before it can be created by name.
    const AdapterCreatorRow rows[] = {
        {"TOKey", &CreateVariantAdapter<TOKey, kKey>},
        {"TOKey_50_3", &CreateVariantAdapter<TOKey, kKey50_3>},
        {"TOKey_90", &CreateVariantAdapter<TOKey, kKey90>},
        {"TOKey_90_11", &CreateVariantAdapter<TOKey, kKey90_11>},
        {"TOKey_J700", &CreateVariantAdapter<TOKey, kKeyJ700>},
        {"TOKey_J710", &CreateVariantAdapter<TOKey, kKeyJ710>},
        {"TOKey_J300", &CreateVariantAdapter<TOKey, kKeyJ300>},
        {"TOKey_J700_200", &CreateVariantAdapter<TOKey, kKeyJ700_200>},
        {"TOKey_TARVIK30", &CreateVariantAdapter<TOKey, kKeyTarvik30>},
        {"TOKey_TARVIK70", &CreateVariantAdapter<TOKey, kKeyTarvik70>},
        {"TOKey_J700_400", &CreateVariantAdapter<TOKey, kKeyJ700_400>},
        {"TOKey_J900_410", &CreateVariantAdapter<TOKey, kKeyJ900_410>},
        {"TOKey_J900_500", &CreateVariantAdapter<TOKey, kKeyJ900_500>},
        {"TOKey_J900_600", &CreateVariantAdapter<TOKey, kKeyJ900_600>},
        {"TOKey_J200", &CreateVariantAdapter<TOKey, kKeyJ200>},
        {"TOKey_TARVIK20", &CreateVariantAdapter<TOKey, kKeyTarvik20>},
        {"TOKey_J200_600", &CreateVariantAdapter<TOKey, kKeyJ200_600>},
        {"TOKey_J100", &CreateVariantAdapter<TOKey, kKeyJ100>},
        {"TOKey_J100_600", &CreateVariantAdapter<TOKey, kKeyJ100_600>},
        {"TOKey_J50", &CreateVariantAdapter<TOKey, kKeyJ50>},
    };
    AddAdapterCreators(creators, rows);
}
