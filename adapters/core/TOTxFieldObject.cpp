/*
 * Describes the text dynamics as constant tables and interprets them with one adapter class. A
 * variant row names the family, the rules, the field order of the record and the kind data shared
 * by the variants. The adapter keeps a reference to its row: writing and reading turn the row's
 * record into a list of fields, and the J families' size compares the kind's size terms with a
 * fresh object. Records are positional, so the order of entries in a record table is the transfer
 * format, while the order of size terms is free. AddTextValueAdapterCreators registers the rows
 * under their class names.
 */
#include "adapters/core/TOTxFieldObject.h"

#include "adapters/core/ItemAdapters.h"
#include "core/DMultiLangString.h"
#include "model/DTxDynamicKinds.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <array>
#include <utility>

namespace {

using V = TOTxFieldObject::Variant;
using E = TOTxFieldObject::Entry;
using W = TOTxFieldObject::When;
using I = TxItem;
using K = AdapterKind;
using L = TxPositionsLimit;
// The family decides how a record is read: kBase and k50_3 read no position, k90 needs row and
// column first, and kJ starts from defaults and accepts a record that ends early.
constexpr TxFamily kBase = TxFamily::Base;
constexpr TxFamily k50_3 = TxFamily::Base50_3;
constexpr TxFamily k90 = TxFamily::F90;
constexpr TxFamily kJ = TxFamily::J;

// ---- analog numeric ----

// The old and J700 families' record; the J families write "Man" as 1/0.
constexpr E kNumericRecord[] = {
    {"IO", I::IOText},       {"IO", I::IOFormat},      {"Positions", I::Number}, {"Decimals", I::Number},
    {"Man", I::Flag},        {"MinValue", I::Decimal}, {"MaxValue", I::Decimal}, {"Offset", I::Decimal},
    {"Gain", I::Decimal},
};
// "ZeroFill" has to stay last: reading stops at the first field that is not there, so a record
// without it still fills the nine fields before it.
constexpr E kNumericRecordJ700_600[] = {
    {"IO", I::IOText},     {"IO", I::IOFormat},      {"Positions", I::Number}, {"Decimals", I::Number},
    {"Man", I::Flag},      {"MinValue", I::Decimal}, {"MaxValue", I::Decimal}, {"Offset", I::Decimal},
    {"Gain", I::Decimal},  {"ZeroFill", I::Flag, 0, W::Present},
};
// Serves the variants with and without zeroFill, since W::Present drops "ZeroFill" on writing when
// the object does not offer it. "SecurityLevel" comes before it, so the optional field is still
// the last one.
constexpr E kNumericRecordJ300[] = {
    {"IO", I::IOText},     {"IO", I::IOFormat},      {"Positions", I::Number}, {"Decimals", I::Number},
    {"Man", I::Flag},      {"MinValue", I::Decimal}, {"MaxValue", I::Decimal}, {"Offset", I::Decimal},
    {"Gain", I::Decimal},  {"SecurityLevel", I::UNumber}, {"ZeroFill", I::Flag, 0, W::Present},
};
// The format code has no entry because ItemTerm counts it with its reference. If only "Gain" and
// "Decimals" differ, the terms add 5 + 2 = 7 bytes.
constexpr E kNumericSize[] = {
    {"IO", I::IOText},        {"MinValue", I::Decimal}, {"MaxValue", I::Decimal}, {"Offset", I::Decimal},
    {"Gain", I::Decimal},     {"Positions", I::Number}, {"Decimals", I::Number},  {"Man", I::Flag},
    {"SecurityLevel", I::UNumber, 0, W::Available},     {"ZeroFill", I::Flag, 0, W::Available},
};
// trailingField matters for the kBase and k90 rows only, because ReadRecord returns from its J
// branch before it looks at the flag.
constexpr TOTxFieldObject::Kind kNumeric{
    .kind = K::TxAnaNumeric, .sizeTerms = kNumericSize, .sizeChecksModel = true, .trailingField = true};

// Rows of the old families state a fixed memorySize. The J rows leave it out, because MemorySize
// counts their bytes from kNumericSize instead.
constexpr auto kNumericVariants = std::to_array<V>({
    {"TOTxAnaNumeric", kBase, {.kind = K::TxAnaNumeric, .memorySize = 32}, kNumericRecord, &kNumeric},
    {"TOTxAnaNumeric_90", k90, {.kind = K::TxAnaNumeric, .memorySize = 32}, kNumericRecord, &kNumeric},
    {"TOTxAnaNumeric_J700", kJ, {.kind = K::TxAnaNumeric}, kNumericRecord, &kNumeric},
    {"TOTxAnaNumeric_J700_600", kJ, {.kind = K::TxAnaNumeric, .zeroFill = true}, kNumericRecordJ700_600, &kNumeric},
    {"TOTxAnaNumeric_J300", kJ, {.kind = K::TxAnaNumeric, .securityLevel = true}, kNumericRecordJ300, &kNumeric},
    {"TOTxAnaNumeric_J300_600", kJ, {.kind = K::TxAnaNumeric, .securityLevel = true, .zeroFill = true},
     kNumericRecordJ300, &kNumeric},
    {"TOTxAnaNumeric_J50", kJ, {.kind = K::TxAnaNumeric, .noScaling = true}, kNumericRecord, &kNumeric},
});

// ---- analog bar ----

constexpr E kBarRecord[] = {
    {"IO", I::IOText},        {"IO", I::IOFormat},      {"Positions", I::Number}, {"MinValue", I::Decimal},
    {"MaxValue", I::Decimal}, {"Offset", I::Decimal},   {"Gain", I::Decimal},     {"Direction", I::Direction},
};
// "Direction" moves from the end to just behind the format code. The list is also the size term
// table of kBar, so an entry added here changes both the transferred record and the counted size.
constexpr E kBarRecordJ[] = {
    {"IO", I::IOText},        {"IO", I::IOFormat},      {"Direction", I::Direction}, {"Positions", I::Number},
    {"MinValue", I::Decimal}, {"MaxValue", I::Decimal}, {"Offset", I::Decimal},      {"Gain", I::Decimal},
};
// Every field of the J record counts (its format code with its reference).
constexpr TOTxFieldObject::Kind kBar{.kind = K::TxAnaBar, .sizeTerms = kBarRecordJ, .readDefaults = true};

// TOTxAnaBar_J300 differs from TOTxAnaBar_J700 in its rules alone (positionsDefault), so both can
// share the record and the kind.
constexpr auto kBarVariants = std::to_array<V>({
    {"TOTxAnaBar", kBase, {.kind = K::TxAnaBar, .memorySize = 31}, kBarRecord, &kBar},
    {"TOTxAnaBar_50_3", k50_3, {.kind = K::TxAnaBar, .memorySize = 31}, kBarRecord, &kBar},
    {"TOTxAnaBar_90", k90, {.kind = K::TxAnaBar, .memorySize = 31}, kBarRecord, &kBar},
    {"TOTxAnaBar_J700", kJ, {.kind = K::TxAnaBar}, kBarRecordJ, &kBar},
    {"TOTxAnaBar_J300", kJ, {.kind = K::TxAnaBar, .positionsDefault = 20}, kBarRecordJ, &kBar},
});

// ---- digital text ----

constexpr E kDigTextRecord[] = {
    {"IO", I::IOText}, {"Man", I::Flag}, {"TextOff", I::Text}, {"TextOn", I::Text}, {"IO", I::IOFormat},
};
// Same five fields as the old record, but the format code follows its reference and "Man" comes
// after the texts. A record read with the wrong table would put a flag into a text.
constexpr E kDigTextRecordJ700[] = {
    {"IO", I::IOText}, {"IO", I::IOFormat}, {"TextOff", I::Text}, {"TextOn", I::Text}, {"Man", I::Flag},
};
// "SecurityLevel" carries no condition here, so it is transferred by each variant that uses this
// table without asking whether the object offers it.
constexpr E kDigTextRecordJ300[] = {
    {"IO", I::IOText}, {"IO", I::IOFormat}, {"TextOff", I::Text},
    {"TextOn", I::Text}, {"Man", I::Flag},  {"SecurityLevel", I::UNumber},
};
// In the size, unlike in the record, "SecurityLevel" counts only when it is offered. A differing
// "TextOff" with an index text of 5 characters adds 5 + 2 = 7 bytes.
constexpr E kDigTextSize[] = {
    {"IO", I::IOText}, {"TextOff", I::Text}, {"TextOn", I::Text}, {"Man", I::Flag},
    {"SecurityLevel", I::UNumber, 0, W::Available},
};
constexpr TOTxFieldObject::Kind kDigText{.kind = K::TxDigText, .sizeTerms = kDigTextSize, .sizeChecksModel = true};

// The row decides the limits and the record independently: the J300 and J200 rows differ in
// textLength only and share one record.
constexpr auto kDigTextVariants = std::to_array<V>({
    {"TOTxDigText", kBase, {.kind = K::TxDigText, .memorySize = 27}, kDigTextRecord, &kDigText},
    {"TOTxDigText_50_3", k50_3, {.kind = K::TxDigText, .memorySize = 28}, kDigTextRecord, &kDigText},
    {"TOTxDigText_90", k90, {.kind = K::TxDigText, .memorySize = 28}, kDigTextRecord, &kDigText},
    {"TOTxDigText_J700", kJ, {.kind = K::TxDigText}, kDigTextRecordJ700, &kDigText},
    {"TOTxDigText_J700_200", kJ, {.kind = K::TxDigText, .textLength = 30}, kDigTextRecordJ700, &kDigText},
    {"TOTxDigText_J300", kJ, {.kind = K::TxDigText, .securityLevel = true, .textLength = 30}, kDigTextRecordJ300,
     &kDigText},
    {"TOTxDigText_J200", kJ, {.kind = K::TxDigText, .securityLevel = true, .textLength = 0}, kDigTextRecordJ300,
     &kDigText},
    {"TOTxDigText_J50", kJ, {.kind = K::TxDigText, .textLength = 8}, kDigTextRecordJ300, &kDigText},
});

// ---- multiple choice ----

constexpr E kChoiceRecord[] = {
    {"IO", I::IOText, 0},   {"IO", I::IOText, 1},   {"IO", I::IOText, 2},   {"Text", I::Text, 0},
    {"Man", I::Flag, 0},    {"Text", I::Text, 1},   {"Man", I::Flag, 1},    {"Text", I::Text, 2},
    {"Man", I::Flag, 2},    {"Text", I::Text, 3},   {"Man", I::Flag, 3},    {"Text", I::Text, 4},
    {"Man", I::Flag, 4},    {"Text", I::Text, 5},   {"Man", I::Flag, 5},    {"Text", I::Text, 6},
    {"Man", I::Flag, 6},    {"Text", I::Text, 7},   {"Man", I::Flag, 7},    {"IO", I::IOFormat, 0},
    {"IO", I::IOFormat, 1}, {"IO", I::IOFormat, 2},
};
// Each of the three signals is followed by its format code, then come the eight texts and then the
// eight flags. The old record instead alternates text and flag and puts the format codes at the
// end.
constexpr E kChoiceRecordJ700[] = {
    {"IO", I::IOText, 0}, {"IO", I::IOFormat, 0}, {"IO", I::IOText, 1}, {"IO", I::IOFormat, 1},
    {"IO", I::IOText, 2}, {"IO", I::IOFormat, 2}, {"Text", I::Text, 0}, {"Text", I::Text, 1},
    {"Text", I::Text, 2}, {"Text", I::Text, 3},   {"Text", I::Text, 4}, {"Text", I::Text, 5},
    {"Text", I::Text, 6}, {"Text", I::Text, 7},   {"Man", I::Flag, 0},  {"Man", I::Flag, 1},
    {"Man", I::Flag, 2},  {"Man", I::Flag, 3},    {"Man", I::Flag, 4},  {"Man", I::Flag, 5},
    {"Man", I::Flag, 6},  {"Man", I::Flag, 7},
};
// Only the first signal is transferred here; entries 1 and 2 of "IO" are left out together with
// their format codes.
constexpr E kChoiceRecordJ300[] = {
    {"IO", I::IOText, 0}, {"IO", I::IOFormat, 0}, {"Text", I::Text, 0}, {"Text", I::Text, 1},
    {"Text", I::Text, 2}, {"Text", I::Text, 3},   {"Text", I::Text, 4}, {"Text", I::Text, 5},
    {"Text", I::Text, 6}, {"Text", I::Text, 7},   {"Man", I::Flag, 0},  {"Man", I::Flag, 1},
    {"Man", I::Flag, 2},  {"Man", I::Flag, 3},    {"Man", I::Flag, 4},  {"Man", I::Flag, 5},
    {"Man", I::Flag, 6},  {"Man", I::Flag, 7},    {"SecurityLevel", I::UNumber},
};
// The second and third signal count only on an object that does not offer "SecurityLevel". Where
// it is offered, a changed second signal adds nothing, and a changed level adds 2 bytes.
constexpr E kChoiceSize[] = {
    {"IO", I::IOText, 0},   {"IO", I::IOText, 1, W::NoSecurityLevel}, {"IO", I::IOText, 2, W::NoSecurityLevel},
    {"Text", I::Text, 0},   {"Text", I::Text, 1},  {"Text", I::Text, 2},  {"Text", I::Text, 3},
    {"Text", I::Text, 4},   {"Text", I::Text, 5},  {"Text", I::Text, 6},  {"Text", I::Text, 7},
    {"Man", I::Flag, 0},    {"Man", I::Flag, 1},   {"Man", I::Flag, 2},   {"Man", I::Flag, 3},
    {"Man", I::Flag, 4},    {"Man", I::Flag, 5},   {"Man", I::Flag, 6},   {"Man", I::Flag, 7},
    {"SecurityLevel", I::UNumber, 0, W::Available},
};
// With shownTextTerm a differing text of 5 shown characters counts 5 + 3 = 8 bytes, where the
// other kinds count the index text + 2.
constexpr TOTxFieldObject::Kind kChoice{.kind = K::TxMultipleChoice, .sizeTerms = kChoiceSize, .shownTextTerm = true};

// The three rows that set wordSignals are the ones that use the one-signal record; the two
// settings have to be changed together.
constexpr auto kChoiceVariants = std::to_array<V>({
    {"TOTxMultipleChoice", kBase, {.kind = K::TxMultipleChoice, .memorySize = 88}, kChoiceRecord, &kChoice},
    {"TOTxMultipleChoice_50_3", k50_3, {.kind = K::TxMultipleChoice, .memorySize = 91}, kChoiceRecord, &kChoice},
    {"TOTxMultipleChoice_90", k90, {.kind = K::TxMultipleChoice, .memorySize = 91}, kChoiceRecord, &kChoice},
    {"TOTxMultipleChoice_J700", kJ, {.kind = K::TxMultipleChoice}, kChoiceRecordJ700, &kChoice},
    {"TOTxMultipleChoice_J300", kJ,
     {.kind = K::TxMultipleChoice, .securityLevel = true, .wordSignals = true, .textLength = 30}, kChoiceRecordJ300,
     &kChoice},
    {"TOTxMultipleChoice_J200", kJ,
     {.kind = K::TxMultipleChoice, .securityLevel = true, .wordSignals = true, .textLength = 0}, kChoiceRecordJ300,
     &kChoice},
    {"TOTxMultipleChoice_J700_200", kJ, {.kind = K::TxMultipleChoice, .wordSignals = true, .textLength = 30},
     kChoiceRecordJ300, &kChoice},
});

// ---- text ----

constexpr E kTextRecord[] = {{"IO", I::IOText}, {"Positions", I::Number}, {"Man", I::Flag}, {"IO", I::IOFormat}};
// Moves the format code from the end of the record to directly behind its reference.
constexpr E kTextRecordJ700[] = {{"IO", I::IOText}, {"IO", I::IOFormat}, {"Positions", I::Number}, {"Man", I::Flag}};
constexpr E kTextRecordJ300[] = {
    {"IO", I::IOText}, {"IO", I::IOFormat}, {"Positions", I::Number}, {"Man", I::Flag}, {"SecurityLevel", I::UNumber},
};
// One list serves every J row: "SecurityLevel" drops out by its condition where the object does
// not offer it. Changed "Positions" and "Man" give 2 + 2 = 4 bytes.
constexpr E kTextSize[] = {
    {"IO", I::IOText}, {"Positions", I::Number}, {"Man", I::Flag}, {"SecurityLevel", I::UNumber, 0, W::Available},
};
constexpr TOTxFieldObject::Kind kText{.kind = K::TxText, .sizeTerms = kTextSize};

// TOTxText_J50 sets noMan but keeps the J700 record, in which "Man" is unconditional, so the flag
// still holds its place in the transfer.
constexpr auto kTextVariants = std::to_array<V>({
    {"TOTxText", kBase, {.kind = K::TxText, .memorySize = 13}, kTextRecord, &kText},
    {"TOTxText_50_3", k50_3, {.kind = K::TxText, .memorySize = 14}, kTextRecord, &kText},
    {"TOTxText_90", k90, {.kind = K::TxText, .memorySize = 14, .positions = L::Thirty}, kTextRecord, &kText},
    {"TOTxText_J700", kJ, {.kind = K::TxText, .positions = L::Thirty}, kTextRecordJ700, &kText},
    {"TOTxText_J300", kJ, {.kind = K::TxText, .securityLevel = true, .positions = L::Thirty}, kTextRecordJ300,
     &kText},
    {"TOTxText_J200", kJ, {.kind = K::TxText, .securityLevel = true, .positions = L::Columns}, kTextRecordJ300,
     &kText},
    {"TOTxText_J50", kJ, {.kind = K::TxText, .noMan = true, .positions = L::Columns}, kTextRecordJ700, &kText},
});

// ---- date and time ----

constexpr E kDateTimeRecord[] = {{"Weekday", I::Flag}, {"Date", I::Flag}, {"Time", I::Flag}, {"Man", I::Flag}};
constexpr E kDateTimeRecordJ300[] = {
    {"Weekday", I::Flag}, {"Date", I::Flag}, {"Time", I::Flag}, {"Man", I::Flag}, {"SecurityLevel", I::UNumber},
};
// "Time" stands before "Date" here and after it in the records. That is harmless, as the terms are
// looked up by key and summed.
constexpr E kDateTimeSize[] = {
    {"Weekday", I::Flag}, {"Time", I::Flag}, {"Date", I::Flag}, {"Man", I::Flag},
    {"SecurityLevel", I::UNumber, 0, W::Available},
};
// With sizeChecksModel a J model that counts no object memory gets 0 at once, before any field is
// compared.
constexpr TOTxFieldObject::Kind kDateTime{
    .kind = K::TxDateTime, .sizeTerms = kDateTimeSize, .sizeChecksModel = true};

// These dynamics have no signal, so their records hold flags and at most a level. A J700 object
// with two changed flags has 2 + 2 = 4 bytes of terms.
constexpr auto kDateTimeVariants = std::to_array<V>({
    {"TOTxDateTime", kBase, {.kind = K::TxDateTime, .memorySize = 11}, kDateTimeRecord, &kDateTime},
    {"TOTxDateTime_90", k90, {.kind = K::TxDateTime, .memorySize = 11}, kDateTimeRecord, &kDateTime},
    {"TOTxDateTime_J700", kJ, {.kind = K::TxDateTime}, kDateTimeRecord, &kDateTime},
    {"TOTxDateTime_J300", kJ, {.kind = K::TxDateTime, .securityLevel = true}, kDateTimeRecordJ300, &kDateTime},
});

// ---- library text ----

constexpr E kLibTextRecord[] = {
    {"IO", I::IOText},
    {"IO", I::IOFormat},
    {"No", I::Number},
    {"Positions", I::Number},
    {"SecurityLevel", I::Number, 0, W::Available},
    {"StartIndex", I::UNumber, 0, W::Available},
    {"EndIndex", I::UNumber, 0, W::Available},
};
// The explicit term 3 replaces the 2 bytes ItemTerm would give a number: changed "No" and
// "EndIndex" count 6, not 4. "SecurityLevel" depends on the model having levels, not on the field
// being offered.
constexpr E kLibTextSize[] = {
    {"IO", I::IOText},
    {"No", I::Number, 0, W::Always, 3},
    {"Positions", I::Number},
    {"StartIndex", I::UNumber, 0, W::Available, 3},
    {"EndIndex", I::UNumber, 0, W::Available, 3},
    {"SecurityLevel", I::Number, 0, W::SecurityLevels},
};
// needsPosition is tested in the J branch of ReadRecord only, which is enough because every row of
// this kind is of the kJ family.
constexpr TOTxFieldObject::Kind kLibText{.kind = K::TxLibText, .sizeTerms = kLibTextSize, .needsPosition = true};

// All rows share one record. Its W::Available entries are tested on writing and on reading alike,
// so a field that is not offered takes no place in either direction.
constexpr auto kLibTextVariants = std::to_array<V>({
    {"TOTxLibText", kJ, {.kind = K::TxLibText}, kLibTextRecord, &kLibText},
    {"TOTxLibText_J200", kJ, {.kind = K::TxLibText, .positions = L::Columns}, kLibTextRecord, &kLibText},
    {"TOTxLibText_J700_400", kJ, {.kind = K::TxLibText, .indexRange = true, .positions = L::Columns},
     kLibTextRecord, &kLibText},
    {"TOTxLibText_J300_400", kJ,
     {.kind = K::TxLibText, .securityLevel = true, .indexRange = true, .positions = L::Columns}, kLibTextRecord,
     &kLibText},
});

// The row index is a template argument, so each row gets a creator function of its own and the
// function pointer needs no extra data to find its variant. The table must have static storage to
// serve as a reference argument.
template <const auto& variants, std::size_t... Index>
void AddRows(NamedCreators<AdapterCreator>& creators, std::index_sequence<Index...>)
{
    const AdapterCreatorRow rows[] = {
        {variants[Index].name, &CreateVariantAdapterAt<TOTxFieldObject, variants, Index>}...};
    AddAdapterCreators(creators, rows);
}

// Takes the row count from the table: seven numeric rows give the indexes 0 to 6. A row added to a
// table is registered without further changes.
template <const auto& variants>
void AddTable(NamedCreators<AdapterCreator>& creators)
{
    AddRows<variants>(creators, std::make_index_sequence<variants.size()>());
}

} // namespace

// Hands one row to both bases: kind and family to the transfer side, the rules to the checks and
// defaults. Only a reference is kept, so the variant must outlive the adapter, as the constant
// tables do.
TOTxFieldObject::TOTxFieldObject(Terminal& owner, const Variant& variant)
    : TOTxObject(owner, variant.rules.kind, variant.family), TTxTraitsRules(variant.rules), m_variant(variant)
{
}

// Answers the rules side's question through the same virtual MemorySize that the transfer side
// overrides.
std::uint32_t TOTxFieldObject::GetMemorySize(const DTxFieldObject& object) const
{
    return MemorySize(&object);
}

// The cast is unchecked: the caller must pass an object that is a DTxFieldObject, as for the other
// methods here that take a DTxObject.
void TOTxFieldObject::SetDefaults(DTxObject& object) const
{
    TTxTraitsRules::SetDefaults(static_cast<DTxFieldObject&>(object));
}

// The normal defaults go first, since they would otherwise overwrite the range set here.
// CountedSize prepares its fresh object with this too, so a J bar from -32768 to 32767 pays
// nothing for its limits, while each other limit costs 5 bytes.
void TOTxFieldObject::SetReadDefaults(DTxObject& object) const
{
    SetDefaults(object);
    if (m_variant.kind->readDefaults) {
        auto& fields = static_cast<DTxFieldObject&>(object);
        fields.SetNumber("MinValue", -32768);
        fields.SetNumber("MaxValue", 32767);
    }
}

// Available and Present get the same answer here; they differ only in Fields, which skips this
// test for Present entries on reading.
bool TOTxFieldObject::Applies(const DTxFieldObject& object, const Entry& entry) const
{
    switch (entry.when) {
    case When::Always: return true;
    case When::Available:
    case When::Present: return IsFieldOffered(object, object.FindFieldIndex(entry.key, entry.entry));
    // Asks the model, not the object, so the answer is the same for every object of one terminal.
    case When::SecurityLevels: return GetTerminal().GetTFSecurityLevel() != nullptr;
    case When::NoSecurityLevel: return !IsFieldOffered(object, object.FindFieldIndex("SecurityLevel"));
    }
    return false;
}

// Turns table entries into pointers to the object's own fields, in table order. The list is valid
// only as long as the object, and each key in a table must exist there, because the items are used
// without a null test.
std::vector<TxRecordField> TOTxFieldObject::Fields(DTxObject& base, std::span<const Entry> entries,
                                                   bool reading) const
{
    auto& object = static_cast<DTxFieldObject&>(base);
    std::vector<TxRecordField> fields;
    fields.reserve(entries.size());
    // On reading, a Present field is taken from the message even if the object does not offer it.
    for (const Entry& entry : entries)
        if ((reading && entry.when == When::Present) || Applies(object, entry))
            fields.push_back({object.FindField(entry.key, entry.entry), entry.item});
    return fields;
}

std::vector<TxRecordField> TOTxFieldObject::RecordFields(DTxObject& object) const
{
    return Fields(object, m_variant.record);
}

// The two lists differ only for Present entries; a record without such entries is read and written
// with the same fields.
std::vector<TxRecordField> TOTxFieldObject::ReadRecordFields(DTxObject& object) const
{
    return Fields(object, m_variant.record, true);
}

// Returns 1 for a record that was accepted, which does not mean that it was complete: fields
// missing at its end are no failure.
int TOTxFieldObject::ReadRecord(TransferMessage& message, DTxObject& object, std::uint32_t& row,
                                std::uint32_t& column)
{
    const Kind& kind = *m_variant.kind;
    if (IsJFamily()) {
        // The count includes row and column, so 2 or more means that both were there. A record
        // holding just a row gives 1: a library text then fails, the other kinds still succeed.
        const int present = ReadRecordJ(message, object, row, column);
        return !kind.needsPosition || present >= 2 ? 1 : 0;
    }
    // The base reader sets no defaults for the old families, so a bar gets them here, before the
    // fields that are present overwrite them.
    if (kind.readDefaults)
        SetReadDefaults(object);
    if (!TOTxObject::ReadRecord(message, object, row, column))
        return 0;
    // The result of this read is ignored, so a record that ends without the extra field is
    // accepted as well.
    if (kind.trailingField) {
        std::int32_t unused = 0;
        message.GetLong(unused);
    }
    return 1;
}

// The old families never look at the object, so a null one is fine there.
std::uint32_t TOTxFieldObject::MemorySize(const DBase* object) const
{
    if (!IsJFamily())
        return m_variant.rules.memorySize;
    return CountedSize(object, m_variant.kind->sizeChecksModel);
}

// Replaces the base's comparison of whole records, because the size terms may leave out record
// fields, put conditions on them or give them fixed costs.
std::uint32_t TOTxFieldObject::DifferingTerms(DTxObject& base, DTxObject& freshBase) const
{
    auto& object = static_cast<DTxFieldObject&>(base);
    auto& fresh = static_cast<DTxFieldObject&>(freshBase);
    std::uint32_t size = 0;
    for (const Entry& entry : m_variant.kind->sizeTerms) {
        DDataField* mine = object.FindField(entry.key, entry.entry);
        const DDataField* made = fresh.FindField(entry.key, entry.entry);
        // A field adds nothing when either object lacks it, when its condition fails, or when it
        // still equals the default.
        if (!mine || !made || !Applies(object, entry) || mine->IsEqual(*made))
            continue;
        // A term of 0 means "by the item": for a library text "No" takes its fixed 3, while
        // "Positions" falls through to ItemTerm and gets 2.
        size += entry.term != 0 ? entry.term : ItemTerm({mine, entry.item});
    }
    return size;
}

// Called through ItemTerm for text items. The shown text is used only for kinds with
// shownTextTerm; a field that is not a DMultiLangString always takes the base's way.
std::uint32_t TOTxFieldObject::TextSizeTerm(const DDataField& field) const
{
    const auto* text = dynamic_cast<const DMultiLangString*>(&field);
    if (m_variant.kind->shownTextTerm && text)
        return std::uint32_t(text->GetTextShown().size()) + 3;
    return TOTxObject::TextSizeTerm(field);
}

// A new table has to be added here too, otherwise its class names get no creator.
void AddTextValueAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    AddTable<kNumericVariants>(creators);
    AddTable<kBarVariants>(creators);
    AddTable<kDigTextVariants>(creators);
    AddTable<kChoiceVariants>(creators);
    AddTable<kTextVariants>(creators);
    AddTable<kDateTimeVariants>(creators);
    AddTable<kLibTextVariants>(creators);
}
