/*
 * Decides which fields of a text-display object are offered, checks single fields and whole
 * objects, and sets the defaults of new ones. TTxDynamicRules forwards each question to the shared
 * base rules of the object's kind, and TTxTraitsRules answers it from its own rules record and the
 * table of kind traits. An object check runs the fields one by one in the kind's order and then a
 * final check across fields. Column and cell limits come from the current terminal at the time of
 * the call, so the same object can pass on one terminal and fail on another.
 */
#include "model/TTxDynamicRules.h"

#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DTxDynamicKinds.h"
#include "model/DTextLibrary.h"
#include "model/ItemFields.h"
#include "model/DSetupSystemSignals.h"
#include "model/TTextLibraryRules.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/ProjectAccessors.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

using T = TxFieldType;

// Without a current terminal the answer is true, as for a terminal that lacks touch keys.
bool NoTouchKeys()
{
    const Terminal* terminal = GetCurrentTerminal();
    return !terminal || !terminal->HasAdapterKind(AdapterKind::GrTouchKey);
}

std::uint32_t DisplayColumns()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // A negative column count is raised to 0 before the conversion, which would otherwise turn it
    // into a huge unsigned limit. Without a display the result is 0 too.
    return display ? std::uint32_t(std::max(display->GetTextCols(), 0)) : 0;
}

std::uint32_t DisplayCells()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display ? DisplayColumns() * std::uint32_t(std::max(display->GetTextRows(), 0)) : 0;
}

// A DDouble is read directly to keep its fraction; other fields go through FieldValue.
double NumberOf(const DDataField& field)
{
    if (const auto* number = dynamic_cast<const DDouble*>(&field))
        return number->GetValue();
    return double(FieldValue(field));
}

// Zero passes, although it lies below the smallest accepted magnitude. The sign does not matter:
// -1e39 is too large and -1e-38 too small.
int CheckMagnitude(double value)
{
    const double magnitude = std::fabs(value);
    if (magnitude > 3.4e38)
        return kErrAbsTooLarge;
    return magnitude != 0 && magnitude < 1e-37 ? kErrAbsTooSmall : kValid;
}

// kValidNoMessage counts as passing, so an object check goes on to the next field.
bool IsFailure(int code)
{
    return code != kValid && code != kValidNoMessage;
}

// The type of a field of the object, by its flat index.
TxFieldType TypeOf(const DTxFieldObject& object, int field)
{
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

// A project whose message library holds no table names none that could be missing.
bool LibraryTableMissing(std::uint32_t number)
{
    DProject* project = GetProject();
    auto* library = project ? project->Get<DTextLibrary>(DProject::kTextLibrary) : nullptr;
    return library && library->GetTableAt(0) && library->FindTableIndex(number) < 0;
}

// Marker in the defaults tables, replaced by the display's columns in SetDefaults. A real default
// of -1 can therefore not be written there.
constexpr double kByDisplay = -1;

// Equal limits pass; a minimum of 10 with a maximum of 5 fails and names MinValue.
int MinBelowMax(const DTxFieldObject& object, int& badField)
{
    if (object.GetNumber("MaxValue") < object.GetNumber("MinValue")) {
        badField = object.FindFieldIndex("MinValue");
        return kErrMinNotBelowMax;
    }
    return kValid;
}

// A decimal count that leaves no room for the point and a digit replaces a min/max failure.
int NumericFinal(const DTxFieldObject& object, int& badField)
{
    const int code = MinBelowMax(object, badField);
    const double decimals = object.GetNumber("Decimals");
    // With 3 decimals, 5 positions are just enough and 4 fail. Zero decimals need no point, so
    // they skip the test.
    if (decimals != 0 && decimals + 2 > object.GetNumber("Positions")) {
        badField = object.FindFieldIndex("Decimals");
        return kErrTooLarge;
    }
    return code;
}

// One of the two texts is enough; when both are empty, the failure names TextOn.
int DigTextFinal(const DTxFieldObject& object, int& badField)
{
    if (object.GetFieldText("TextOn").empty() && object.GetFieldText("TextOff").empty()) {
        badField = object.FindFieldIndex("TextOn");
        return kAllStringsBlank;
    }
    return kValid;
}

// No part shown names no field.
int DateTimeFinal(const DTxFieldObject& object, int&)
{
    if (object.GetNumber("Weekday") == 0 && object.GetNumber("Time") == 0 && object.GetNumber("Date") == 0)
        return kErrNoOptionSelected;
    return kValid;
}

// Either kind of range failure names StartIndex, even when EndIndex is the value that was changed.
int LibTextFinal(const DTxFieldObject& object, int& badField)
{
    const int code = LibraryTextRules::CheckIndexRange(object.GetNumber("StartIndex"), object.GetNumber("EndIndex"));
    if (code != kValid)
        badField = object.FindFieldIndex("StartIndex");
    return code;
}

// One text among the eight is enough, so gaps between filled texts are accepted.
int MultipleChoiceFinal(const DTxFieldObject& object, int& badField)
{
    for (int k = 0; k < 8; ++k)
        if (!object.GetFieldText("Text", k).empty())
            return kValid;
    badField = object.FindFieldIndex("Text");
    return kAllStringsBlank;
}

// Fills the table for kinds without a cross-field rule, so that ValidateObject can call finalCheck
// without a null test.
int NoFinal(const DTxFieldObject&, int&)
{
    return kValid;
}

// What a kind decides whatever the variant: the order of its object check, the check of the
// whole object, and its defaults (kByDisplay follows the display's columns).
struct KindTraits
{
    AdapterKind kind;
    std::span<const char* const> checkOrder;  // empty: the fields' order
    int (*finalCheck)(const DTxFieldObject&, int& badField);
    // Applied after the fields were cleared, so just the values that differ from zero need an
    // entry.
    std::span<const std::pair<const char*, double>> defaults;
};

// The order decides which of several failures is reported. When a kind has such a list,
// ValidateObject checks just the keys in it, so a new field must be added here to be checked.
constexpr const char* kNumericOrder[] = {"IO",     "Man",  "Positions", "Decimals",     "MinValue",
                                         "MaxValue", "Offset", "Gain",    "SecurityLevel"};
constexpr const char* kDigTextOrder[] = {"IO", "TextOff", "TextOn", "Man", "SecurityLevel"};

constexpr std::pair<const char*, double> kNumericDefaults[] = {
    {"Positions", 5}, {"MinValue", -32768}, {"MaxValue", 32767}, {"Gain", 1}};
// MinValue has no entry and stays 0. Direction needs one because the clearing pass of SetDefaults
// skips it.
constexpr std::pair<const char*, double> kBarDefaults[] = {
    {"Positions", kByDisplay}, {"MaxValue", 100}, {"Gain", 1}, {"Direction", 2}};
// With all three parts at 0 a new object would fail DateTimeFinal.
constexpr std::pair<const char*, double> kDateTimeDefaults[] = {{"Time", 1}};
constexpr std::pair<const char*, double> kTextDefaults[] = {{"Positions", 8}};

constexpr KindTraits kKindTraits[] = {
    {AdapterKind::TxAnaNumeric, kNumericOrder, &NumericFinal, kNumericDefaults},
    {AdapterKind::TxAnaBar, {}, &MinBelowMax, kBarDefaults},
    {AdapterKind::TxDigText, kDigTextOrder, &DigTextFinal, {}},
    {AdapterKind::TxJump, {}, &NoFinal, {}},
    {AdapterKind::TxDateTime, {}, &DateTimeFinal, kDateTimeDefaults},
    {AdapterKind::TxText, {}, &NoFinal, kTextDefaults},
    {AdapterKind::TxLibText, {}, &LibTextFinal, {}},
    {AdapterKind::TxMultipleChoice, {}, &MultipleChoiceFinal, {}},
};

const KindTraits& TraitsOf(AdapterKind kind)
{
    for (const KindTraits& traits : kKindTraits)
        if (traits.kind == kind)
            return traits;
    // The fallback is found by position: entry 3 is TxJump, with no check order, no final check of
    // substance and no defaults. Inserting or moving rows above it changes what unknown kinds get.
    return kKindTraits[3];  // a kind of no fields of its own
}

// A field of any other type is left as it is.
void SetZero(DDataField& field)
{
    if (auto* number = dynamic_cast<DDouble*>(&field))
        number->SetValue(0);
    else if (auto* count = dynamic_cast<DUnsigned*>(&field))
        count->SetValue(0);
    else if (auto* flag = dynamic_cast<DBoolean*>(&field))
        flag->SetValue(0);
}

} // namespace

// Manual and index fields depend on both the variant's record and the terminal: a model with touch
// keys does not offer them, whatever the record says.
bool TTxTraitsRules::IsFieldOffered(const DTxFieldObject& object, int field) const
{
    switch (TypeOf(object, field)) {
    case T::SecurityLevel: return m_rules.securityLevel;
    case T::Man: return !m_rules.noMan && NoTouchKeys();
    case T::Switch: return m_rules.zeroFill;
    case T::Unsigned: return m_rules.indexRange && NoTouchKeys();
    case T::Gain:
    case T::Offset:
    case T::Decimals: return !m_rules.noScaling;
    default: return true;
    }
}

int TTxTraitsRules::ValidateField(const DTxFieldObject& object, int field, const DDataField& candidate) const
{
    // The signal checks are handed the field without its const; the other cases just read it.
    auto& value = const_cast<DDataField&>(candidate);
    const double number = NumberOf(candidate);
    const AdapterKind kind = m_rules.kind;
    // Digital texts use bit signals. A multiple choice does so too unless its variant takes one
    // word signal; the remaining kinds use word signals.
    const bool bitSignals =
        kind == AdapterKind::TxDigText || (kind == AdapterKind::TxMultipleChoice && !m_rules.wordSignals);
    switch (TypeOf(object, field)) {
    case T::IO:
    case T::IOSystem: return bitSignals ? CheckBitIO(value) : CheckWordIO(value);
    case T::Positions: {
        const bool byColumns = m_rules.positions == TxPositionsLimit::Columns;
        // Library texts branch off before the zero test because 0 positions can be valid for them.
        // A limit of 0 makes CheckPositions use the model's library text length.
        if (kind == AdapterKind::TxLibText)
            return LibraryTextRules::CheckPositions(number, byColumns ? DisplayColumns() : 0);
        if (number == 0)
            return kErrTooSmall;
        // The variant's fixed limit comes first. Numeric fields must fit one row, while other
        // kinds may fill the whole screen unless limited to columns: on 4 rows of 20, a numeric
        // field gets at most 20 positions and a text 80.
        const double limit = m_rules.positions == TxPositionsLimit::Thirty ? 30
                           : byColumns || kind == AdapterKind::TxAnaNumeric ? double(DisplayColumns())
                                                                            : double(DisplayCells());
        return number > limit ? kErrTooLarge : kValid;
    }
    case T::Decimals: return number > double(DisplayColumns()) ? kErrTooLarge : kValid;
    case T::Gain:
        if (number == 0)
            return kErrTooSmall;
        // A gain other than 0 still has to pass the magnitude check shared with the limits and the
        // offset, where 0 is allowed.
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
        if (text.size() > GetMaxTextLength(object, field))
            return kErrStringTooLong;
        // The character is read as unsigned, because codes from 128 up could be negative in a
        // plain char and would then be rejected as control characters.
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

std::size_t TTxTraitsRules::GetMaxTextLength(const DTxFieldObject&, int) const
{
    // A record length of 0 means that the text follows the display's columns.
    return m_rules.textLength != 0 ? m_rules.textLength : DisplayColumns();
}

// Uses the same figure as the longest text, so a change of textLength moves both.
int TTxTraitsRules::GetChoiceCount() const
{
    return int(m_rules.textLength != 0 ? m_rules.textLength : DisplayColumns());
}

// Works in three steps whose order matters: clear the fields, apply the kind's defaults, then let
// the variant's own position count override the kind's. A bar on a 40-column display gets 40
// positions, or 10 if the variant's default is 10.
void TTxTraitsRules::SetDefaults(DTxFieldObject& object) const
{
    for (int i = 0; i < object.GetFieldCount(); ++i) {
        DDataField& field = *object.GetField(i);
        const TxFieldType type = TypeOf(object, i);
        // The direction's default is set below (a fresh field holds 1); a multiple choice keeps the
        // security level its object was given.
        if (type == T::Direction || (type == T::SecurityLevel && m_rules.kind == AdapterKind::TxMultipleChoice))
            continue;
        // Signals and texts are emptied through their text, since SetZero handles just numbers and
        // flags.
        if (dynamic_cast<DIOValue*>(&field) || dynamic_cast<DMultiLangString*>(&field))
            field.SetText("");
        else
            SetZero(field);
    }
    for (const auto& [key, value] : TraitsOf(m_rules.kind).defaults)
        object.SetNumber(key, value == kByDisplay ? double(DisplayColumns()) : value);
    if (m_rules.positionsDefault != 0)
        object.SetNumber("Positions", m_rules.positionsDefault);
}

int TTxTraitsRules::ValidateObject(const DTxFieldObject& object, int& badField) const
{
    // These are null when the object has no such signal; the check below tests value first so that
    // a null never matches them.
    const DDataField* second = object.FindField("IO", 1);
    const DDataField* third = object.FindField("IO", 2);
    // Checks one field by flat index and sets badField just on failure. A negative index, as for a
    // key the object lacks, passes. The result is 0 for anything but a failure, because the loops
    // below stop at the first nonzero code. The casts give all returns the type int, which the
    // lambda's deduced return type requires.
    const auto check = [&](int field) {
        if (field < 0)
            return int(kValid);
        const TxFieldType type = TypeOf(object, field);
        // Just these two types are skipped when not offered. Manual and scaling fields are checked
        // even when the variant does not offer them.
        if ((type == T::SecurityLevel || type == T::Unsigned) && !IsFieldOffered(object, field))
            return int(kValid);
        // One signal chooses the text: the others are not checked.
        const DDataField* value = object.GetField(field);
        if (m_rules.wordSignals && value && (value == second || value == third))
            return int(kValid);
        const int code = CheckField(object, field);
        if (IsFailure(code))
            badField = field;
        return IsFailure(code) ? code : int(kValid);
    };
    const KindTraits& traits = TraitsOf(m_rules.kind);
    if (traits.checkOrder.empty()) {
        for (int i = 0; i < object.GetFieldCount(); ++i)
            if (const int code = check(i))
                return code;
    } else
        for (const char* key : traits.checkOrder)
            if (const int code = check(object.FindFieldIndex(key)))
                return code;
    // Reached when each checked field has passed, so the cross-field rules work on values that are
    // valid by themselves.
    return traits.finalCheck(object, badField);
}

// Checks the value the object holds now, where ValidateField takes a proposed one. A missing field
// passes.
int TTxDynamicRules::CheckField(const DTxFieldObject& object, int field) const
{
    const DDataField* value = object.GetField(field);
    return value ? ValidateField(object, field, *value) : int(kValid);
}

// This and the next four methods need an object whose kind is in Base's table, since the result of
// Base is used directly.
bool TTxDynamicRules::IsFieldOffered(const DTxFieldObject& object, int field) const
{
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
    return Base(int(object.GetKind().adapterKind))->ValidateObject(object, badField);
}

// The rules are built once and live until the program ends, so callers may keep the pointer. A new
// kind needs an entry in both arrays here and a row in kKindTraits; without that row its checks
// and defaults would be those of TxJump.
const TTxDynamicRules* TTxDynamicRules::Base(int adapterKind)
{
    using K = AdapterKind;
    static constexpr TxRules kBases[] = {
        {.kind = K::TxAnaNumeric, .memorySize = 32}, {.kind = K::TxAnaBar, .memorySize = 31},
        {.kind = K::TxDigText, .memorySize = 27},    {.kind = K::TxJump, .memorySize = 9},
        {.kind = K::TxDateTime, .memorySize = 11},   {.kind = K::TxText, .memorySize = 13},
        {.kind = K::TxLibText},                      {.kind = K::TxMultipleChoice},
    };
    static const TTxTraitsRules rules[] = {TTxTraitsRules(kBases[0]), TTxTraitsRules(kBases[1]),
                                           TTxTraitsRules(kBases[2]), TTxTraitsRules(kBases[3]),
                                           TTxTraitsRules(kBases[4]), TTxTraitsRules(kBases[5]),
                                           TTxTraitsRules(kBases[6]), TTxTraitsRules(kBases[7])};
    for (const TTxTraitsRules& candidate : rules)
        if (int(candidate.GetRules().kind) == adapterKind)
            return &candidate;
    return nullptr;
}

int LibraryTextRules::CheckTableNo(std::uint32_t number)
{
    return LibraryTableMissing(number) ? kErrUndefinedMessageLibrary : kValid;
}

// A limit of 0 stands for the model's library text length, and without a terminal there is then no
// upper bound. Zero positions are accepted unless the system signals name a library index signal.
int LibraryTextRules::CheckPositions(double positions, std::size_t limit)
{
    const Terminal* terminal = GetCurrentTerminal();
    if (positions < 0 || (limit != 0 && positions > double(limit)) ||
        (limit == 0 && terminal && positions > double(MaxLibraryTextLength(*terminal, false))))
        return kErrOutOfRange;
    return positions == 0 && LibraryIndexSignalSet() ? kErrZeroPositionsWithLibraryIndex : kValid;
}

int LibraryTextRules::CheckIndexRange(double start, double end)
{
    // Both ends count, so a range holds at most 64 texts: 10 to 73 passes and 10 to 74 fails.
    // Equal ends select one text.
    return start > end ? kErrMinNotBelowMax : end - start >= 64 ? kErrOutOfRange : kValid;
}
