/*
 * Answers which fields of a text dynamic are offered, which values pass and what the defaults are,
 * from one constant traits record per adapter kind or named variant. Base and Variant look up a
 * shared rules object built on such a record. The virtual methods of TTxDynamicRules forward to
 * the base adapter of the object's kind, where TxTraitsRules overrides them and ends the
 * forwarding. An object check runs the field checks first and the kind's final check across fields
 * last. Several limits come from the current terminal and its display, so the same object can pass
 * on one terminal and fail on another.
 */
#include "model/blocks/TTxDynamicRules.h"

#include "adapters/core/TObject.h"
#include "adapters/core/TOTextLibrary.h"
#include "core/Validation.h"
#include "model/blocks/DTxDynamicKinds.h"
#include "model/items/DTextLibrary.h"
#include "model/items/ItemFields.h"
#include "model/setup/DSetupSystemSignals.h"
#include "project/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/ProjectAccessors.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

namespace {

using T = TxFieldType;

// Also true without a current terminal, so the fields that depend on it are then offered.
bool NoTouchKeys()
{
    const Terminal* terminal = GetCurrentTerminal();
    return !terminal || !terminal->HasAdapterKind(AdapterKind::GrTouchKey);
}

std::uint32_t DisplayColumns()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // A negative count is raised to 0 before the cast; as unsigned, -1 would turn into 4294967295
    // and lift the limit.
    return display ? std::uint32_t(std::max(display->GetTextCols(), 0)) : 0;
}

std::uint32_t DisplayCells()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display ? DisplayColumns() * std::uint32_t(std::max(display->GetTextRows(), 0)) : 0;
}

double NumberOf(const DDataField& field)
{
    if (const auto* number = dynamic_cast<const DDouble*>(&field))
        return number->GetValue();
    // Fields that are no DDouble go through the integer reading of TObject.
    return double(TObject::FieldValue(field));
}

int CheckMagnitude(double value)
{
    // The sign is ignored and zero passes: 0 and -5 are valid, 1e-40 is too small and -1e39 is too
    // large.
    const double magnitude = std::fabs(value);
    if (magnitude > 3.4e38)
        return kErrAbsTooLarge;
    return magnitude != 0 && magnitude < 1e-37 ? kErrAbsTooSmall : kValid;
}

bool IsFailure(int code)
{
    // kValidNoMessage counts as a pass, so a plain comparison with kValid is not enough.
    return code != kValid && code != kValidNoMessage;
}

// The type of a field of the object, by its flat index.
TxFieldType TypeOf(const DTxFieldObject& object, int field)
{
    // The field is recognised by its address: the specs of the kind are walked, repeated ones
    // entry by entry, until one resolves to the same field. A field that matches no spec is
    // treated as Unsigned.
    const DDataField* target = object.GetField(field);
    int index = 0;
    for (const TxFieldSpec& spec : object.GetKind().fields)
        for (int entry = 0; entry < spec.count; ++entry, ++index)
            if (object.FindField(spec.key, spec.count > 1 ? entry : 0) == target)
                return spec.type;
    return T::Unsigned;
}

bool LibraryIndexSignalSet()
{
    const DSetupSystemSignals* signals = GetSetupSystemSignals();
    return signals && signals->m_ioLibraryIndex.IsAvailable() && !signals->m_ioLibraryIndex.GetText().empty();
}

bool LibraryTableExists(std::uint32_t number)
{
    DProject* project = GetProject();
    auto* library = project ? project->Get<DTextLibrary>(DProject::kTextLibrary) : nullptr;
    return library && library->FindTableIndex(number) >= 0;
}

// What the base adapter of a kind and its named variants differ in.
struct KindTraits
{
    AdapterKind kind;
    std::uint32_t memorySize;
    // Fields by key in the order of the object check; null: the enumerator's order.
    std::span<const char* const> checkOrder;
    // Called after the field checks have passed; sets badField just when it returns a failure.
    int (*finalCheck)(const DTxFieldObject&, int& badField);
    // Field defaults of the base adapter by key; kByDisplay follows the display's columns.
    std::span<const std::pair<const char*, double>> defaults;
    bool securityLevel = false;   // "SecurityLevel" offered
    bool indexRange = false;      // "StartIndex" and "EndIndex" offered (without touch keys)
    bool wordSignals = false;     // the multiple choice's signals are words
    std::size_t textLength = 0;   // texts' limit; 0 the display's columns
};

// A marker, not a number: a default of exactly -1 cannot be written in these tables, because
// SetDefaults would replace it with the column count.
constexpr double kByDisplay = -1;

int MinBelowMax(const DTxFieldObject& object, int& badField)
{
    // Equal limits pass; only a maximum below the minimum fails, and the minimum is reported as
    // the bad field.
    if (object.GetNumber("MaxValue") < object.GetNumber("MinValue")) {
        badField = object.FindFieldIndex("MinValue");
        return kErrMinNotBelowMax;
    }
    return kValid;
}

int NumericFinal(const DTxFieldObject& object, int& badField)
{
    if (const int code = MinBelowMax(object, badField))
        return code;
    const double decimals = object.GetNumber("Decimals");
    // Decimals need two positions besides their own. With 5 positions, 3 decimals pass (3 + 2 = 5)
    // and 4 fail (6 > 5); 0 decimals skip the rule.
    if (decimals != 0 && decimals + 2 > object.GetNumber("Positions")) {
        badField = object.FindFieldIndex("Decimals");
        return kErrTooLarge;
    }
    return kValid;
}

int DigTextFinal(const DTxFieldObject& object, int& badField)
{
    // One of the two texts is enough. When both are empty, TextOn is reported.
    if (object.GetFieldText("TextOn").empty() && object.GetFieldText("TextOff").empty()) {
        badField = object.FindFieldIndex("TextOn");
        return kAllStringsBlank;
    }
    return kValid;
}

int DateTimeFinal(const DTxFieldObject& object, int& badField)
{
    // At least one of the three parts must be switched on, otherwise the object would show
    // nothing.
    if (object.GetNumber("Weekday") == 0 && object.GetNumber("Time") == 0 && object.GetNumber("Date") == 0) {
        badField = object.FindFieldIndex("Weekday");
        return kErrNoOptionSelected;
    }
    return kValid;
}

int LibTextFinal(const DTxFieldObject& object, int& badField)
{
    const int code = LibraryTextRules::CheckIndexRange(object.GetNumber("StartIndex"), object.GetNumber("EndIndex"));
    if (code != kValid)
        badField = object.FindFieldIndex("StartIndex");
    return code;
}

int MultipleChoiceFinal(const DTxFieldObject& object, int& badField)
{
    // One filled text among the eight is enough; the first one found ends the search.
    for (int k = 0; k < 8; ++k)
        if (!object.GetFieldText("Text", k).empty())
            return kValid;
    badField = object.FindFieldIndex("Text");
    return kAllStringsBlank;
}

int NoFinal(const DTxFieldObject&, int&)
{
    return kValid;
}

// The order decides which error is reported first when several fields are wrong. A key that the
// kind lacks is skipped by ValidateObject.
constexpr const char* kNumericOrder[] = {"IO",     "Man",  "Positions", "Decimals",     "MinValue",
                                         "MaxValue", "Offset", "Gain",    "SecurityLevel"};
constexpr const char* kDigTextOrder[] = {"IO", "TextOff", "TextOn", "Man", "SecurityLevel"};

constexpr std::pair<const char*, double> kNumericDefaults[] = {
    {"Positions", 5}, {"MinValue", -32768}, {"MaxValue", 32767}, {"Gain", 1}};
constexpr std::pair<const char*, double> kBarDefaults[] = {
    {"Positions", kByDisplay}, {"MaxValue", 100}, {"Gain", 1}, {"Direction", 2}};
constexpr std::pair<const char*, double> kDateTimeDefaults[] = {{"Time", 1}};
constexpr std::pair<const char*, double> kTextDefaults[] = {{"Positions", 8}};

constexpr KindTraits kNumeric{AdapterKind::TxAnaNumeric, 32, kNumericOrder, &NumericFinal, kNumericDefaults};
constexpr KindTraits kBar{AdapterKind::TxAnaBar, 31, {}, &MinBelowMax, kBarDefaults};
// The values after the defaults are positional: security level, index range, word signals, text
// length. Here the first three are off and texts may have 7 characters; the shorter records leave
// all four at their initial values.
constexpr KindTraits kDigText{AdapterKind::TxDigText, 27, kDigTextOrder, &DigTextFinal, {}, false, false, false, 7};
constexpr KindTraits kJump{AdapterKind::TxJump, 9, {}, &NoFinal, {}};
constexpr KindTraits kDateTime{AdapterKind::TxDateTime, 11, {}, &DateTimeFinal, kDateTimeDefaults};
constexpr KindTraits kText{AdapterKind::TxText, 13, {}, &NoFinal, kTextDefaults};
constexpr KindTraits kLibText{AdapterKind::TxLibText, 0, {}, &LibTextFinal, {}};
constexpr KindTraits kLibTextJ700_400{AdapterKind::TxLibText, 0, {}, &LibTextFinal, {}, false, true};
constexpr KindTraits kLibTextJ300_400{AdapterKind::TxLibText, 0, {}, &LibTextFinal, {}, true, true};
constexpr KindTraits kChoice{AdapterKind::TxMultipleChoice, 0, {}, &MultipleChoiceFinal, {}, false, false, false, 7};
constexpr KindTraits kChoiceJ300{AdapterKind::TxMultipleChoice, 0, {}, &MultipleChoiceFinal, {}, true, false, true, 30};
// The closing 0 makes the text limit follow the display's columns, where kChoiceJ300 has a fixed
// 30.
constexpr KindTraits kChoiceJ200{AdapterKind::TxMultipleChoice, 0, {}, &MultipleChoiceFinal, {}, true, false, true, 0};
constexpr KindTraits kChoiceJ700_200{AdapterKind::TxMultipleChoice, 0, {}, &MultipleChoiceFinal, {}, false, false,
                                     true, 30};

// The base adapters and the named variants the text dynamics describe, answered from their traits.
class TxTraitsRules final : public TTxDynamicRules
{
public:
    explicit TxTraitsRules(const KindTraits& traits) : TTxDynamicRules(traits.memorySize), m_traits(traits) {}
    AdapterKind Kind() const { return m_traits.kind; }

    bool IsFieldOffered(const DTxFieldObject& object, int field) const override
    {
        switch (TypeOf(object, field)) {
        case T::SecurityLevel: return m_traits.securityLevel;
        case T::Man: return NoTouchKeys();
        case T::Switch: return false;  // the numeric object's zero fill
        // Unsigned covers the start and end index, and also a field that TypeOf could not match.
        case T::Unsigned: return m_traits.indexRange && NoTouchKeys();
        default: return true;
        }
    }

    int ValidateField(const DTxFieldObject& object, int field, const DDataField& candidate) const override
    {
        // The signal checks of TObject are handed a mutable reference, so the constness is cast
        // away for them.
        auto& value = const_cast<DDataField&>(candidate);
        const double number = NumberOf(candidate);
        // Digital texts use a bit signal, and so does a multiple choice unless its variant asks
        // for words; the remaining kinds use words.
        const bool bitSignals = m_traits.kind == AdapterKind::TxDigText ||
                                (m_traits.kind == AdapterKind::TxMultipleChoice && !m_traits.wordSignals);
        switch (TypeOf(object, field)) {
        case T::IO:
        case T::IOSystem: return bitSignals ? TObject::CheckBitIO(value) : TObject::CheckWordIO(value);
        // Library texts have their own rule, which can allow 0. Otherwise 0 fails, and the upper
        // limit is one row for a numeric value but the whole screen for other kinds: on 8 rows of
        // 40 columns, 40 against 320.
        case T::Positions:
            if (m_traits.kind == AdapterKind::TxLibText)
                return LibraryTextRules::CheckPositions(number);
            if (number == 0)
                return kErrTooSmall;
            return number > double(m_traits.kind == AdapterKind::TxAnaNumeric ? DisplayColumns() : DisplayCells())
                       ? kErrTooLarge
                       : kValid;
        case T::Decimals: return number > double(DisplayColumns()) ? kErrTooLarge : kValid;
        case T::Gain:
            // A gain of 0 is refused here, since CheckMagnitude lets zero pass; other gains fall
            // through to the magnitude check.
            if (number == 0)
                return kErrTooSmall;
            [[fallthrough]];
        case T::MinValue:
        case T::MaxValue:
        case T::Offset: return CheckMagnitude(number);
        case T::Direction: return number == 1 || number == 2 ? kValid : kErrNotValid;
        case T::SecurityLevel: return ValidateSecurityLevel(std::uint32_t(number));
        case T::TextOn:
        case T::TextOff:
        case T::Text: {
            const std::string text = candidate.GetText();
            // The length is counted in bytes of the field's text.
            if (text.size() > GetMaxTextLength(object, field))
                return kErrStringTooLong;
            // Reading the bytes as unsigned keeps those from 128 up out of the control range; as
            // signed char they would be negative and fail the test below 32.
            for (unsigned char ch : text)
                if (ch < 32)
                    return kErrInvalidCharacter;
            return kValid;
        }
        case T::No: return LibraryTextRules::CheckTableNo(std::uint32_t(number));
        case T::Unsigned: return number > 65535 ? kErrTooLarge : kValid;
        default: return kValid;
        }
    }

    std::size_t GetMaxTextLength(const DTxFieldObject&, int) const override
    {
        // Without a display the column count is 0, so a kind with no fixed limit then accepts just
        // the empty text.
        return m_traits.textLength != 0 ? m_traits.textLength : DisplayColumns();
    }

    void SetDefaults(DTxFieldObject& object) const override
    {
        // Clears the fields first and writes the kind's defaults second; in the opposite order the
        // clearing would wipe the defaults.
        for (int i = 0; i < object.GetFieldCount(); ++i) {
            DDataField& field = *object.GetField(i);
            // Zero must not be written here, because ValidateField accepts only 1 and 2 for a
            // direction.
            if (TypeOf(object, i) == T::Direction)
                continue;  // the default below; a fresh field holds 1
            if (dynamic_cast<DIOValue*>(&field) || dynamic_cast<DMultiLangString*>(&field))
                field.SetText("");
            else
                SetZero(object, i);
        }
        // On a display of 40 columns a bar gets Positions 40, while its other defaults are taken
        // as listed.
        for (const auto& [key, value] : m_traits.defaults)
            object.SetNumber(key, value == kByDisplay ? double(DisplayColumns()) : value);
    }

    int ValidateObject(const DTxFieldObject& object, int& badField) const override
    {
        // Returns 0 for a field that is absent, or that is a security level or index not offered
        // here, so a leftover value in such a field cannot fail the object.
        const auto check = [&](int field) {
            if (field < 0 || (TypeOf(object, field) == T::SecurityLevel && !IsFieldOffered(object, field)) ||
                (TypeOf(object, field) == T::Unsigned && !IsFieldOffered(object, field)))
                return int(kValid);
            const int code = CheckField(object, field);
            if (IsFailure(code))
                badField = field;
            // Turns kValidNoMessage into kValid, as the loops below stop at the first nonzero
            // code.
            return IsFailure(code) ? code : int(kValid);
        };
        if (m_traits.checkOrder.empty()) {
            for (int i = 0; i < object.GetFieldCount(); ++i)
                if (const int code = check(i))
                    return code;
        } else
            for (const char* key : m_traits.checkOrder)
                if (const int code = check(object.FindFieldIndex(key)))
                    return code;
        return m_traits.finalCheck(object, badField);
    }

private:
    static void SetZero(DTxFieldObject& object, int index)
    {
        // A field of another type is left unchanged.
        DDataField& field = *object.GetField(index);
        if (auto* number = dynamic_cast<DDouble*>(&field))
            number->SetValue(0);
        else if (auto* count = dynamic_cast<DUnsigned*>(&field))
            count->SetValue(0);
        else if (auto* flag = dynamic_cast<DBoolean*>(&field))
            flag->SetValue(0);
    }

    // Held by reference, so the traits must outlive the rules; the constants above last as long as
    // the program.
    const KindTraits& m_traits;
};

} // namespace

int TTxDynamicRules::CheckField(const DTxFieldObject& object, int field) const
{
    const DDataField* value = object.GetField(field);
    // An index without a field passes, so callers need not test it first.
    return value ? ValidateField(object, field, *value) : int(kValid);
}

bool TTxDynamicRules::IsFieldOffered(const DTxFieldObject& object, int field) const
{
    // The lookup result is used without a null test here and in the four methods below, so the
    // object's kind must be one of the eight listed in Base.
    return Base(int(object.GetKind().adapterKind))->IsFieldOffered(object, field);
}

int TTxDynamicRules::ValidateField(const DTxFieldObject& object, int field, const DDataField& candidate) const
{
    return Base(int(object.GetKind().adapterKind))->ValidateField(object, field, candidate);
}

std::size_t TTxDynamicRules::GetMaxTextLength(const DTxFieldObject& object, int field) const
{
    return Base(int(object.GetKind().adapterKind))->GetMaxTextLength(object, field);
}

void TTxDynamicRules::SetDefaults(DTxFieldObject& object) const
{
    Base(int(object.GetKind().adapterKind))->SetDefaults(object);
}

int TTxDynamicRules::ValidateObject(const DTxFieldObject& object, int& badField) const
{
    // From here on the base adapter's own methods are called. A variant that overrides just
    // ValidateField or IsFieldOffered is therefore not asked during this check; it has to override
    // ValidateObject as well.
    return Base(int(object.GetKind().adapterKind))->ValidateObject(object, badField);
}

const TTxDynamicRules* TTxDynamicRules::Base(int adapterKind)
{
    // Built on the first call and kept until the program ends, so callers may hold the pointer but
    // must not delete it. A new kind needs an entry here.
    static const TxTraitsRules rules[] = {TxTraitsRules(kNumeric), TxTraitsRules(kBar),      TxTraitsRules(kDigText),
                                          TxTraitsRules(kJump),    TxTraitsRules(kDateTime), TxTraitsRules(kText),
                                          TxTraitsRules(kLibText), TxTraitsRules(kChoice)};
    for (const TxTraitsRules& candidate : rules)
        if (int(candidate.Kind()) == adapterKind)
            return &candidate;
    return nullptr;
}

const TTxDynamicRules* TTxDynamicRules::Variant(const char* name)
{
    if (!name)
        return nullptr;
    static const std::pair<const char*, TxTraitsRules> variants[] = {
        {"TOTxLibText_J700_400", TxTraitsRules(kLibTextJ700_400)},
        {"TOTxLibText_J300_400", TxTraitsRules(kLibTextJ300_400)},
        {"TOTxMultipleChoice_J300", TxTraitsRules(kChoiceJ300)},
        {"TOTxMultipleChoice_J200", TxTraitsRules(kChoiceJ200)},
        {"TOTxMultipleChoice_J700_200", TxTraitsRules(kChoiceJ700_200)},
    };
    // The name must match exactly, including case. A variant shares its kind with a base adapter,
    // so it is found by name and not through Base.
    for (const auto& [variantName, rules] : variants)
        if (std::strcmp(variantName, name) == 0)
            return &rules;
    return nullptr;
}

int LibraryTextRules::CheckTableNo(std::uint32_t number)
{
    return LibraryTableExists(number) ? kValid : kErrUndefinedMessageLibrary;
}

int LibraryTextRules::CheckPositions(double positions)
{
    const Terminal* terminal = GetCurrentTerminal();
    // Without a current terminal there is no upper limit, and just the rule for 0 remains.
    if (terminal && positions > double(MaxLibraryTextLength(*terminal, false)))
        return kErrOutOfRange;
    return positions == 0 && LibraryIndexSignalSet() ? kErrZeroPositionsWithLibraryIndex : kValid;
}

int LibraryTextRules::CheckIndexRange(double start, double end)
{
    // The difference decides: 0 to 63 passes, 0 to 64 fails. Equal indexes pass.
    return start > end ? kErrMinNotBelowMax : end - start >= 64 ? kErrOutOfRange : kValid;
}
