/*
 * Moves text dynamics between objects and transfer messages and counts their memory. A subclass
 * supplies RecordFields, a list of fields with their item types; PutFields and GetFields walk that
 * list, and the item type picks the conversion. The family decides about the position and about
 * empty fields. For the size, CountedSize builds a new object with the read defaults and adds a
 * cost for what differs from it.
 */
#include "adapters/core/TOTxObject.h"

#include "core/DIOValue.h"
#include "core/DMultiLangString.h"
#include "core/DNumericFields.h"
#include "core/FieldChecks.h"
#include "model/DTxObject.h"
#include "model/TransferValues.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The tags of the kinds: digits in the base and _50_3 families, two letters from the _90 family on.
struct KindTags
{
    AdapterKind kind;
    const char* old;
    const char* from90;
    const char* j;
};

// A null tag makes GetKindTag fall back to the TObject answer. The columns can differ for one
// kind: TxText is "8", then "TX", then "TE".
constexpr KindTags kKindTags[] = {
    {AdapterKind::TxAnaNumeric, "2", "TA", "TA"},      {AdapterKind::TxAnaBar, "6", "TB", "TB"},
    {AdapterKind::TxDigText, "1", "TD", "TD"},         {AdapterKind::TxMultipleChoice, "9", "TM", "TM"},
    {AdapterKind::TxText, "8", "TX", "TE"},            {AdapterKind::TxDateTime, "5", "TT", "TT"},
    {AdapterKind::TxStaticChar, "", "CH", "CH"},       {AdapterKind::TxStaticString, nullptr, nullptr, "ST"},
    {AdapterKind::TxJump, "3", "TJ", "TJ"},            {AdapterKind::TxLibText, nullptr, nullptr, "XT"},
};

// Decimals may sit in a double field or in an integer one. Going through FieldValue alone would
// not read the double field as such.
double NumberOf(const DDataField& field)
{
    if (const auto* number = dynamic_cast<const DRangedField<double>*>(&field))
        return number->GetValue();
    return double(FieldValue(field));
}

// The counterpart of NumberOf; a value for a field that is not a double field loses its fraction.
void SetNumberOf(DDataField& field, double value)
{
    if (auto* number = dynamic_cast<DRangedField<double>*>(&field))
        number->SetValue(value);
    else
        SetFieldValue(field, std::int64_t(value));
}

} // namespace

std::string TOTxObject::GetKindTag() const
{
    for (const KindTags& tags : kKindTags)
        if (tags.kind == m_kind) {
            const char* tag = m_family == TxFamily::J ? tags.j : m_family == TxFamily::F90 ? tags.from90 : tags.old;
            return tag ? tag : TObject::GetKindTag();
        }
    return TObject::GetKindTag();
}

int TOTxObject::WriteObject(TransferMessage& message, DBase& object)
{
    auto* tx = dynamic_cast<DTxObject*>(&object);
    return tx ? WriteFields(message, *tx, tx->GetRow(), tx->GetCol()) : 0;
}

// Row and column are read into locals and stored only after success, so a failed read leaves the
// object's position as it was.
int TOTxObject::ReadObject(TransferMessage& message, DBase& object)
{
    auto* tx = dynamic_cast<DTxObject*>(&object);
    if (!tx)
        return 0;
    // The old readers carry no position: the one the text block gave the object stays.
    std::uint32_t row = tx->GetRow();
    std::uint32_t column = tx->GetCol();
    if (!ReadFields(message, *tx, row, column))
        return 0;
    tx->SetRow(row);
    tx->SetCol(column);
    return 1;
}

// The position goes in front of the fields, and a failure there stops the record before any field
// is written.
int TOTxObject::WriteRecord(TransferMessage& message, DTxObject& object, std::uint32_t row, std::uint32_t column)
{
    if (WritesPosition() && !PutPosition(message, row, column))
        return 0;
    return PutFields(message, RecordFields(object));
}

// Fails only when an F90 record lacks its position. Missing fields at the end are accepted, and J
// records always give 1 here; subclasses that need more check the count of ReadRecordJ themselves.
int TOTxObject::ReadRecord(TransferMessage& message, DTxObject& object, std::uint32_t& row, std::uint32_t& column)
{
    switch (m_family) {
    case TxFamily::J: ReadRecordJ(message, object, row, column); return 1;
    case TxFamily::F90:
        if (!GetPosition90(message, row, column))
            return 0;
        break;
    case TxFamily::Base:
    case TxFamily::Base50_3: break;
    }
    GetFields(message, ReadRecordFields(object));
    return 1;
}

// Returns how many fields were present, row and column included: a full jump record gives 2 + 1 =
// 3. Defaults are set first so that empty or missing fields keep them, and without a complete
// position no field is read.
int TOTxObject::ReadRecordJ(TransferMessage& message, DTxObject& object, std::uint32_t& row,
                            std::uint32_t& column) const
{
    SetReadDefaults(object);
    row = column = 0;
    const int position = GetPositionJ(message, row, column);
    return position < 2 ? position : position + GetFields(message, ReadRecordFields(object));
}

int TOTxObject::PutPosition(TransferMessage& message, std::uint32_t row, std::uint32_t column)
{
    return message.PutUShort(row) && message.PutUShort(column);
}

int TOTxObject::PutText(TransferMessage& message, const DMultiLangString& text)
{
    return message.PutString(text.GetIndexText());
}

// The J families write a flag as 1 or 0, the old ones as a Y/N text. The casts trust the item
// type, so a record table must pair each key with the item that fits its field class.
int TOTxObject::PutItem(TransferMessage& message, const TxRecordField& entry) const
{
    const DDataField& field = *entry.field;
    switch (entry.item) {
    case TxItem::Number: return message.PutShort(std::int32_t(FieldValue(field)));
    case TxItem::UNumber: return message.PutUShort(std::uint32_t(FieldValue(field)));
    case TxItem::Flag:
        return IsJFamily() ? message.PutShort(FieldValue(field) != 0 ? 1 : 0)
                           : message.PutString(BoolToYN(FieldValue(field) != 0));
    case TxItem::Decimal: return message.PutDouble(NumberOf(field));
    case TxItem::IOText: return message.PutString(IOToTransferText(GetTerminal(), static_cast<const DIOValue&>(field)));
    case TxItem::IOFormat: return message.PutShort(GetTerminal().GetIOFormatCode(static_cast<const DIOValue&>(field)));
    case TxItem::Text: return PutText(message, static_cast<const DMultiLangString&>(field));
    // Direction 1 goes out as 1 and any other as 0; GetItem turns a code other than 1 into 2, so 1
    // and 2 survive the round trip.
    case TxItem::Direction: return message.PutShort(FieldValue(field) == 1 ? 1 : 0);
    }
    return 0;
}

// Stops at the first item that does not fit; the items before it have already been put into the
// message.
int TOTxObject::PutFields(TransferMessage& message, std::span<const TxRecordField> fields) const
{
    for (const TxRecordField& field : fields)
        if (!PutItem(message, field))
            return 0;
    return 1;
}

// Both values are read before either is stored, so a record with only a row leaves the caller's
// position unchanged.
bool TOTxObject::GetPosition90(TransferMessage& message, std::uint32_t& row, std::uint32_t& column)
{
    std::uint32_t readRow = 0;
    std::uint32_t readColumn = 0;
    if (!message.GetUInt(readRow) || !message.GetUInt(readColumn))
        return false;
    row = readRow;
    column = readColumn;
    return true;
}

// An empty field counts as present but leaves its target alone. An empty row followed by column 5
// returns 2, with the row still at the caller's 0.
int TOTxObject::GetPositionJ(TransferMessage& message, std::uint32_t& row, std::uint32_t& column)
{
    int present = 0;
    for (std::uint32_t* target : {&row, &column}) {
        std::uint32_t value = 0;
        if (!message.GetUInt(value))
            break;
        ++present;
        if (!message.WasFieldEmpty())
            *target = value;
    }
    return present;
}

// Returns false only when the message has no further field to give; an empty field that keeps its
// default still counts as read.
bool TOTxObject::GetItem(TransferMessage& message, const TxRecordField& entry) const
{
    DDataField& field = *entry.field;
    // The old families store an empty field as read; the J families keep the default.
    const auto keep = [&] { return IsJFamily() && message.WasFieldEmpty(); };
    switch (entry.item) {
    case TxItem::Number: {
        std::int32_t value = 0;
        if (!message.GetLong(value))
            return false;
        if (!keep())
            SetFieldValue(field, value);
        return true;
    }
    case TxItem::UNumber: {
        std::uint32_t value = 0;
        if (!message.GetUInt(value))
            return false;
        if (!keep())
            SetFieldValue(field, value);
        return true;
    }
    case TxItem::Decimal: {
        double value = 0;
        if (!message.GetDouble(value))
            return false;
        if (!keep())
            SetNumberOf(field, value);
        return true;
    }
    case TxItem::IOFormat: {
        std::int32_t code = 0;
        if (!message.GetLong(code))
            return false;
        if (!keep())
            GetTerminal().SetIOFormatFromCode(static_cast<DIOValue&>(field), code);
        return true;
    }
    case TxItem::Direction: {
        std::int32_t code = 0;
        if (!message.GetLong(code))
            return false;
        if (!keep())
            SetFieldValue(field, code == 1 ? 1 : 2);
        return true;
    }
    case TxItem::Flag:
    case TxItem::IOText:
    case TxItem::Text: break;
    }
    // The three text-borne items share one read. A J flag is parsed as a number, so "1" is true
    // and "0" is false.
    std::string text;
    if (!message.GetString(text))
        return false;
    if (keep())
        return true;
    if (entry.item == TxItem::Flag)
        SetFieldValue(field, IsJFamily() ? std::atoi(text.c_str()) != 0 : YNToBool(text));
    else if (entry.item == TxItem::IOText)
        field.SetTextNormalized(TransferTextToIO(text));
    else
        static_cast<DMultiLangString&>(field).AssignIndexText(text);
    return true;
}

// Fields are positional, so the first one missing ends the record; the count tells the caller how
// far it went.
int TOTxObject::GetFields(TransferMessage& message, std::span<const TxRecordField> fields) const
{
    int present = 0;
    for (const TxRecordField& field : fields) {
        if (!GetItem(message, field))
            break;
        ++present;
    }
    return present;
}

std::uint32_t TOTxObject::TextSizeTerm(const DDataField& field) const
{
    const auto* text = dynamic_cast<const DMultiLangString*>(&field);
    return std::uint32_t((text ? text->GetIndexText() : field.GetText()).size()) + 2;
}

std::uint32_t TOTxObject::Overheads() const
{
    return std::uint32_t(GetTerminal().GetObjectOverhead() + GetTerminal().GetObjectOverhead2());
}

// The bytes of one differing field: 2 for a number or flag, 5 for a decimal, the reference size +
// 1 for a signal.
std::uint32_t TOTxObject::ItemTerm(const TxRecordField& entry) const
{
    switch (entry.item) {
    case TxItem::IOText: return std::uint32_t(GetTerminal().GetIOReferenceSize()) + 1;
    case TxItem::Decimal: return 5;
    case TxItem::Text: return TextSizeTerm(*entry.field);
    case TxItem::Number:
    case TxItem::UNumber:
    case TxItem::Flag:
    case TxItem::Direction: return 2;
    case TxItem::IOFormat: break;  // counted with its reference
    }
    return 0;
}

// Compares the two records index by index. The shorter length is the limit, because a conditional
// field may be in one list and not in the other.
std::uint32_t TOTxObject::DifferingTerms(DTxObject& object, DTxObject& fresh) const
{
    std::uint32_t size = 0;
    const std::vector<TxRecordField> mine = RecordFields(object);
    const std::vector<TxRecordField> defaults = RecordFields(fresh);
    for (std::size_t i = 0; i < std::min(mine.size(), defaults.size()); ++i)
        if (mine[i].field->IsAvailable() && !mine[i].field->IsEqual(*defaults[i].field))
            size += ItemTerm(mine[i]);
    return size;
}

// A null object, or one that cannot make a new one, costs just 1 + overheads + 1. If the column
// and one decimal differ, the result is 1 + 3 + 5 + 1 = 10 plus the overheads.
std::uint32_t TOTxObject::CountedSize(const DBase* base, bool checksModel) const
{
    if (checksModel && !GetTerminal().CountsMemorySize())
        return 0;
    std::uint32_t size = 1;
    const auto* object = dynamic_cast<const DTxObject*>(base);
    const std::unique_ptr<DBase> made = object ? object->CreateNew() : nullptr;
    if (auto* fresh = dynamic_cast<DTxObject*>(made.get())) {
        // The read defaults are the yardstick, so a field left out of a J record costs nothing
        // after reading.
        SetReadDefaults(*fresh);
        size += (object->GetRow() != fresh->GetRow() ? 3 : 0) + (object->GetCol() != fresh->GetCol() ? 3 : 0);
        // The fields are only read here.
        size += DifferingTerms(const_cast<DTxObject&>(*object), *fresh);
    }
    return size + Overheads() + 1;
}
