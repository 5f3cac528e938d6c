/*
 * Checks, sends, reads back and sizes alarms for a family of terminal models. A constant variant
 * decides which fields an alarm has, how long its text may be and which record layout is used.
 * WriteFields and ReadFields are mirror images and must keep the same field order for each layout.
 * Where the variant has embedded objects, they follow the record as groups: WriteJ sends them
 * after the fields, and ReadObject first rebuilds the text with its # placeholders and then lets
 * ReadEmbedded swap the placeholders for the objects that arrive.
 */
#include "adapters/core/TOAlarm.h"

#include "adapters/core/ItemAdapters.h"
#include "core/CCommaList.h"
#include "core/DIOValue.h"
#include "core/FieldChecks.h"
#include "core/ObjectTypeIds.h"
#include "core/ProjectServices.h"
#include "core/Validation.h"
#include "model/DAlarm.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DSetupNetServices.h"
#include "model/DTxStaticText.h"
#include "model/ItemRecord.h"
#include "model/ProjectAccessors.h"
#include "model/TaggedObjects.h"
#include "model/TransferValues.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using V = TOAlarm::Variant;

// condition, mailTo, alarmOnFalling, remoteAck, embeddedTypes, blockNo, groupName, embeddedObjects,
using L = TOAlarm::Layout;

// condition, mailTo, alarmOnFalling, remoteAck, embeddedTypes, blockNo, groupName, embeddedObjects,
// maxText, groupMustExist, analogSignal, layout, fixedSize
constexpr V kAlarm{false, false, false, false, false, false, false, false, 18, false, false, L::Old, 33};
// A nonzero fixedSize is the whole memory answer: MemorySize returns it without looking at the
// alarm. With 0 the size is added up from the fields.
constexpr V kAlarm90{false, false, false, false, false, false, false, false, 27, false, false, L::Old, 39};
constexpr V kJ700{false, false, false, false, true, false, true, true, 38, true, false, L::J700, 0};
constexpr V kJ700_200{false, false, false, false, true, true, true, true, 38, true, false, L::J700_200, 0};
// A maxText of 0 takes the text limit from the display width instead; see GetMaxTextLength.
constexpr V kJ200{false, false, false, false, true, false, false, false, 0, true, false, L::J700, 0};
constexpr V kJ900{false, false, false, false, true, true, true, true, 78, true, false, L::J700_200, 0};
// The Tarvik20 layout has no place for a block number, mail recipients or a condition, so a
// variant using it must leave those switches false.
constexpr V kTarvik20{false, false, false, true, true, false, false, false, 0, true, false, L::Tarvik20, 0};
constexpr V kJ200_400{false, false, true, true, true, false, false, false, 0, true, false, L::Tarvik20, 0};
constexpr V kJ700_400{false, false, true, true, true, true, true, true, 38, true, false, L::J700_400, 0};
constexpr V kJ900_400{false, false, true, true, true, true, true, true, 78, true, false, L::J700_400, 0};
constexpr V kJ900_500{false, true, true, true, true, true, true, true, 78, true, false, L::J700_400, 0};
constexpr V kJ700_500{false, true, true, true, true, true, true, true, 38, true, false, L::J700_400, 0};
constexpr V kJ900_600{true, true, true, true, true, true, true, true, 78, true, true, L::J700_400, 0};
constexpr V kJ700_600{true, true, true, true, true, true, true, true, 38, true, true, L::J700_400, 0};

// The switches of a new alarm; an alarm's record grows by a byte for each switch set otherwise.
struct SwitchDefault
{
    // A pointer to member lets SetDefaults and MemorySize walk the same table, so the values a new
    // alarm gets and the values its size is measured against cannot drift apart.
    DAlarm::Field<DBoolean> DAlarm::*field;
    bool value;
};
constexpr SwitchDefault kSwitchDefaults[] = {{&DAlarm::m_toPrinter, false},
                                             {&DAlarm::m_acknowledge, true},
                                             {&DAlarm::m_history, true},
                                             {&DAlarm::m_ackIOReset, false}};

// The alarm text runs to the end of its line: its placeholders begin with the character that ends
// a group in some frame layouts. False when no field is left.
bool ReadTextLine(TransferMessage& message, DDataField& field)
{
    if (message.GetBytesLeft() == 0)
        return false;
    // An empty line still counts as a field: the result is true and the target keeps the value it
    // had.
    std::string text;
    message.GetUntil(text, TransferMessage::kNoLimit, '\n');
    std::uint8_t end = 0;
    // Takes the newline as well, so that the next read starts at the following field. A text at
    // the very end of the data may come without one.
    if (message.GetBytesLeft() > 0 && message.PeekByte() == '\n')
        message.GetByte(end);
    if (!text.empty())
        field.SetText(text);
    return true;
}

bool IsMultiLanguageActive()
{
    // Without project services the answer is false, and group names are then compared as plain
    // text.
    ProjectServices* services = GetProjectServices();
    return services && services->IsMultiLanguageActive();
}

} // namespace

bool TOAlarm::AcceptsEmbeddedType(std::uint32_t type) const
{
    return m_variant.embeddedTypes && (type == kTypeTxAnaNumeric || type == kTypeTxDigText);
}

std::size_t TOAlarm::GetMaxTextLength() const
{
    if (m_variant.maxText > 0)
        return std::size_t(m_variant.maxText);
    // On a 20-column display the limit is 18. With no display, or one of two columns or fewer, it
    // is 0, and ValidateText then refuses any text.
    const TDisplay* display = GetTerminal().GetDisplay();
    const int columns = display ? display->GetTextCols() : 0;
    return columns > 2 ? std::size_t(columns - 2) : 0;
}

// Tells whether the variant has the field. A key not named here counts as used, so a new field
// that some models lack needs its own case.
bool TOAlarm::IsFieldUsed(const DDataField& field)
{
    const std::string_view key = field.GetKeyView();  // its length is known: no measuring per field
    if (key == "IORemoteAck")
        return SupportsIORemoteAck();
    if (key == "GroupName")
        return SupportsGroupName();
    if (key == "BlockNo")
        return SupportsBlockNo();
    if (key == "AlarmOnFalling")
        return SupportsAlarmOnFalling();
    if (key == "MailTo")
        return SupportsMailTo();
    if (key == "Repeat" || key == "Condition" || key == "ConditionValue")
        return SupportsCondition();
    return true;
}

// Checks one field by its key, and a key without a case passes. Condition and ConditionValue are
// among those: their checks also need the signal, which ValidateAlarm hands them.
int TOAlarm::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyView();  // its length is known: no measuring per field
    if (key == "IOActive")
        return ValidateIOActive(field);
    if (key == "IOAck")
        return ValidateIOAck(field);
    if (key == "IORemoteAck")
        return ValidateIORemoteAck(field);
    if (key == "Text")
        return ValidateText(field.GetText());
    if (key == "GroupName")
        return ValidateGroupName(field);
    if (key == "BlockNo")
        return ValidateBlockNo();
    if (key == "MailTo")
        return ValidateMailTo(field.GetText());
    return kValid;
}

int TOAlarm::ValidateIOActive(DDataField& field) const
{
    // Without analog support the signal must be a bit. With it, the reference must pass CheckIO
    // and then be empty, digital or analog.
    if (!m_variant.analogSignal)
        return CheckBitIO(field);
    if (const int code = CheckIO(field); code != kValid)
        return code;
    const auto* io = dynamic_cast<const DIOValue*>(&field);
    return !io || io->IsEmpty() || io->IsDigital() || io->IsAnalog() ? kValid : int(kErrIONotBit);
}

int TOAlarm::ValidateIORemoteAck(DDataField& field) const
{
    return SupportsIORemoteAck() ? CheckBitIO(field) : int(kValidNoMessage);
}

int TOAlarm::ValidateText(std::string_view text) const
{
    if (text.size() > GetMaxTextLength())
        return kErrStringTooLong;
    if (text.empty())
        return kErrMustNotBeBlank;
    // The cast matters where char is signed: a character from 128 up would otherwise be negative
    // and be refused as a control character. Refusing the newline also protects the record, since
    // ReadTextLine ends the text at the first one.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32)
            return kErrInvalidCharacter;
    return kValid;
}

int TOAlarm::ValidateGroupName(const DDataField& field) const
{
    if (!m_variant.groupMustExist)
        return kValidNoMessage;
    // An empty name means no group and passes, while a nonempty one must match an existing group
    // in full.
    const auto* name = dynamic_cast<const DMultiLangString*>(&field);
    if (!name || name->GetText().empty())
        return kValid;
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    if (!groups)
        return kErrUndefinedAlarmGroup;
    const bool wide = IsMultiLanguageActive();
    for (const auto& child : groups->Children()) {
        // The unchecked cast relies on the container holding nothing but alarm groups.
        const auto& group = static_cast<const DAlarmGroup&>(*child);
        if (wide ? group.m_groupName.GetWideText() == name->GetWideText()
                 : group.m_groupName.GetText() == name->GetText())
            return kValid;
    }
    return kErrUndefinedAlarmGroup;
}

int TOAlarm::ValidateBlockNo() const
{
    return SupportsBlockNo() ? int(kValid) : int(kValidNoMessage);
}

int TOAlarm::ValidateMailTo(std::string_view list) const
{
    if (!SupportsMailTo())
        return kValidNoMessage;
    if (list.empty())
        return kValid;
    DSetupNetServices* services = GetSetupNetServices();
    auto* client = services ? dynamic_cast<DSetupNetServiceSMTPClient*>(services->FindService(kTypeNetServiceSMTPClnt))
                            : nullptr;
    // With no mail client set up there are no addresses to check against, so the list passes.
    if (!client)
        return kValid;
    // The list holds recipient numbers. For "1,3" with addresses 1 and 3 filled in, both entries
    // are removed and the list is valid; if address 3 is blank, "3" is left over and the result is
    // kErrUndefinedEmail.
    CCommaList entries(list);
    // Each recipient in use takes away one entry of its number.
    for (int n = 1; n <= 16; ++n) {
        const DString* address = client->GetAddress(n);
        if (!address || address->GetText().empty())
            continue;
        entries.Remove(std::to_string(n));
    }
    return entries.empty() ? int(kValid) : int(kErrUndefinedEmail);
}

// Ties the condition to the kind of signal: a digital signal must not have a comparison, and an
// analog one must have one. A signal that counts as both kinds or as neither passes.
int TOAlarm::ValidateCondition(std::uint32_t condition, const DDataField& ioActive)
{
    const bool digital = IsDigitalIO(ioActive);
    const bool analog = IsAnalogIO(ioActive);
    if (digital && !analog && IsComparison(condition))
        return kErrNotValid;
    if (analog && !digital && !IsComparison(condition))
        return kErrMustNotBeBlank;
    return kValid;
}

// The same rule for the value compared with: it must be empty for a digital signal and filled in
// for an analog one.
int TOAlarm::ValidateConditionValue(std::string_view value, const DDataField& ioActive)
{
    const bool digital = IsDigitalIO(ioActive);
    const bool analog = IsAnalogIO(ioActive);
    if (digital && !analog && !value.empty())
        return kErrNotValid;
    if (analog && !digital && value.empty())
        return kErrMustNotBeBlank;
    return kValid;
}

// Runs the field checks in a fixed order and returns at the first failure, so an alarm with
// several errors reports one at a time. The caller gets the code and, through failing, the field
// it belongs to.
int TOAlarm::ValidateAlarm(DAlarm& alarm, DDataField*& failing)
{
    failing = nullptr;
    int code = ValidateIOActive(alarm.m_ioActive);
    if (FailsAt(code, alarm.m_ioActive, failing))
        return code;
    if (code = ValidateText(alarm.m_text.GetString()); FailsAt(code, alarm.m_text, failing))
        return code;
    // ValidateText measured the stored text; this length is worked out by the alarm itself and
    // held to the same limit. No field check produced this error, so failing is set by hand.
    if (alarm.UpdateTextLength() > GetMaxTextLength()) {
        failing = &alarm.m_text;
        return kErrStringTooLong;
    }
    if (code = ValidateIOAck(alarm.m_ioAck); FailsAt(code, alarm.m_ioAck, failing))
        return code;
    if (code = ValidateGroupName(alarm.m_groupName); FailsAt(code, alarm.m_groupName, failing))
        return code;
    if (code = ValidateBlockNo(); FailsAt(code, alarm.m_blockNo, failing))
        return code;
    if (SupportsIORemoteAck())
        if (code = ValidateIORemoteAck(alarm.m_ioRemoteAck); FailsAt(code, alarm.m_ioRemoteAck, failing))
            return code;
    if (SupportsMailTo())
        if (code = ValidateMailTo(alarm.m_mailTo.GetString()); FailsAt(code, alarm.m_mailTo, failing))
            return code;
    // The two condition checks ask whether the signal is digital or analog, so they come after the
    // signal has passed its own check.
    if (code = ValidateCondition(alarm.m_condition.GetValue(), alarm.m_ioActive);
        FailsAt(code, alarm.m_condition, failing))
        return code;
    if (code = ValidateConditionValue(alarm.m_conditionValue.GetString(), alarm.m_ioActive);
        FailsAt(code, alarm.m_conditionValue, failing))
        return code;
    return kValid;
}

// Gives the alarm the values ReadFields relies on when a record leaves a field empty.
void TOAlarm::SetDefaults(DAlarm& alarm) const
{
    alarm.m_ioActive.SetText("");
    alarm.m_text.SetText("");
    alarm.m_ioAck.SetText("");
    for (const SwitchDefault& flag : kSwitchDefaults)
        (alarm.*flag.field).SetValue(flag.value);
    alarm.m_groupName.SetText("");
    alarm.m_blockNo.SetValue(0);
    alarm.m_alarmOnFalling.SetValue(false);
}

bool TOAlarm::HasTextLibrary() const
{
    return GetTerminal().HasAdapterKind(AdapterKind::SetupMultiLanguage);
}

std::string TOAlarm::TerminalText(DAlarm& alarm)
{
    // The stored text can go out as it is when the model has neither embedded objects nor a text
    // library. Otherwise the alarm builds the text, within the length limit.
    if (!SupportsEmbeddedObjects() && !HasTextLibrary())
        return alarm.m_text.GetString();
    return alarm.BuildTerminalText(GetMaxTextLength());
}

// Puts the alarm's fields into the message in the order of the layout. A false result means the
// record did not fit, and WriteOld and WriteJ then fail it as too large.
bool TOAlarm::WriteFields(TransferMessage& message, DAlarm& alarm)
{
    const Terminal& terminal = GetTerminal();
    RecordWriter record(message, terminal);
    const Layout layout = m_variant.layout;
    if (layout == Layout::Old)
        return record.IO(alarm.m_ioActive)
            .YN(alarm.m_toPrinter.GetValue())
            .YN(alarm.m_ackIOReset.GetValue())
            .Text(alarm.m_text.GetString())
            .IO(alarm.m_ioAck)
            .YN(alarm.m_history.GetValue())
            .YN(alarm.m_acknowledge.GetValue())
            .Fitted();
    if (layout == Layout::J700 || layout == Layout::J700_200) {
        // The reset flag of the acknowledge signal travels as 4 or 0, not as 1 or 0. ReadFields
        // takes any nonzero number as set, so both forms read back alike.
        record.IO(alarm.m_ioActive)
            .Short(alarm.m_toPrinter.GetValue())
            .Short(alarm.m_acknowledge.GetValue())
            .Short(alarm.m_history.GetValue())
            .IO(alarm.m_ioAck)
            .Short(alarm.m_ackIOReset.GetValue() ? 4 : 0)
            .Text(TerminalText(alarm));
        if (layout == Layout::J700_200)
            record.Short(std::int32_t(alarm.m_blockNo.GetValue()));
        return record.Fitted();
    }
    // The later layouts: the signal with its edge, the acknowledge signal with its reset flag.
    if (SupportsAlarmOnFalling() ? !WriteIOFieldWithEdge(message, terminal, alarm.m_ioActive, alarm.m_alarmOnFalling)
                                 : !record.IO(alarm.m_ioActive).Fitted())
        return false;
    // The acknowledge signal and its reset flag share one field, written by WriteIOField outside
    // the record chain, so the fields before it are tested for fit first.
    if (!record.Short(alarm.m_toPrinter.GetValue())
             .Short(alarm.m_acknowledge.GetValue())
             .Short(alarm.m_history.GetValue())
             .Fitted()
        || !WriteIOField(message, terminal, alarm.m_ioAck, alarm.m_ackIOReset))
        return false;
    record.Text(TerminalText(alarm));
    if (layout == Layout::J700_400)
        record.Short(std::int32_t(alarm.m_blockNo.GetValue()));
    record.IO(alarm.m_ioRemoteAck);
    // The order is mail, repeat, condition value, condition. ReadFields tests the same switches in
    // the same order; a field written but not read there would shift the ones behind it.
    if (layout == Layout::J700_400) {
        if (SupportsMailTo())
            record.Text(alarm.m_mailTo.GetString());
        if (SupportsRepeat())
            record.Short(alarm.m_repeat.GetValue());
        if (SupportsCondition()) {
            // A condition that is not a comparison goes out as 0, which ReadFields takes as no
            // condition.
            const std::uint32_t condition = alarm.m_condition.GetValue();
            record.Text(alarm.m_conditionValue.GetString()).UShort(IsComparison(condition) ? condition : 0);
        }
    }
    return record.Fitted();
}

// Reads the fields in the order WriteFields sends them. Only a missing active signal makes it
// return false; the results of the later reads are not tested, so a record that ends early still
// counts as read.
bool TOAlarm::ReadFields(TransferMessage& message, DAlarm& alarm)
{
    RecordReader record(message);
    if (m_variant.layout == Layout::Old) {
        if (!record.IO(alarm.m_ioActive))
            return false;
        record.YN(alarm.m_toPrinter);
        record.YN(alarm.m_ackIOReset);
        ReadTextLine(message, alarm.m_text);
        record.IO(alarm.m_ioAck);
        record.YN(alarm.m_history);
        record.YN(alarm.m_acknowledge);
        return true;
    }
    // This has to come before the reads: an empty switch or text leaves its field alone, and
    // without the reset the alarm would keep what it held before.
    SetDefaults(alarm);
    // A switch is set by any nonzero number; an empty field keeps the default.
    const auto flag = [&message](DBoolean& field) {
        std::int32_t value = 0;
        if (message.GetLong(value) && !message.WasFieldEmpty())
            field.SetValue(value != 0);
    };
    const Terminal& terminal = GetTerminal();
    const Layout layout = m_variant.layout;
    const bool later = layout == Layout::Tarvik20 || layout == Layout::J700_400;
    if (later && SupportsAlarmOnFalling()) {
        // The result of the edge read below is not used, so the end of the data is tested for
        // here.
        if (message.GetBytesLeft() == 0)
            return false;
        ReadIOFieldWithEdge(message, alarm.m_ioActive, alarm.m_alarmOnFalling);
    } else if (!record.IO(alarm.m_ioActive)) {
        return false;
    }
    flag(alarm.m_toPrinter);
    flag(alarm.m_acknowledge);
    flag(alarm.m_history);
    // Later layouts carry the reset flag inside the acknowledge signal's field, earlier ones as a
    // number of its own behind it.
    if (later) {
        ReadIOField(message, terminal, alarm.m_ioAck, alarm.m_ackIOReset);
    } else {
        record.IO(alarm.m_ioAck);
        flag(alarm.m_ackIOReset);
    }
    ReadTextLine(message, alarm.m_text);
    if (layout == Layout::J700_200 || layout == Layout::J700_400)
        record.Number(alarm.m_blockNo);
    if (later)
        record.IO(alarm.m_ioRemoteAck);
    if (layout == Layout::J700_400) {
        if (SupportsMailTo())
            record.Text(alarm.m_mailTo);
        if (SupportsRepeat())
            flag(alarm.m_repeat);
        if (SupportsCondition()) {
            // The value comes in as a number and is stored as decimal text, while WriteFields
            // sends the stored text.
            std::int32_t value = 0;
            if (message.GetLong(value) && !message.WasFieldEmpty())
                alarm.m_conditionValue.SetText(std::to_string(value));
            // A code that is not a comparison is stored as 0.
            std::int32_t condition = 0;
            if (message.GetLong(condition) && !message.WasFieldEmpty())
                alarm.m_condition.SetValue(IsComparison(std::uint32_t(condition)) ? std::uint32_t(condition) : 0);
            // A value means nothing without a condition, so it is dropped. A record with value 50
            // and condition 0 ends up with an empty value.
            if (alarm.m_condition.GetValue() == 0)
                alarm.m_conditionValue.SetText("");
        }
    }
    // The group is not a field of the record: WriteFields does not send it, and here it comes from
    // the message's current name.
    if (SupportsGroupName())
        alarm.m_groupName.SetText(message.GetCurrentName());
    return true;
}

// Splits the text into child objects, each at its column. "T=#-- C" becomes the string "T=" at
// column 0, the placeholder "#--" at column 2 and the string " C" at column 5.
void TOAlarm::RebuildObjects(DAlarm& alarm) const
{
    const std::string text = alarm.m_text.GetString();
    const bool library = HasTextLibrary();
    DTxStaticString* current = nullptr;
    std::uint32_t column = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '#') {
            std::size_t end = i + 1;
            // The dashes behind a # belong to the same placeholder and give it its width; a second
            // # starts a new one.
            while (end < text.size() && text[end] == '-')
                ++end;
            alarm.AddStaticText(std::string_view(text).substr(i, end - i), column, 0);
            column += std::uint32_t(end - i);
            i = end;
            // Ends the running string, so that text behind the placeholder starts a new one at its
            // own column.
            current = nullptr;
        } else if (text[i] == '@' && library) {
            // A library reference takes the rest of the text.
            if (DTxStaticString* reference = alarm.AddStaticText(std::string_view(), column, 0))
                reference->GetTextField().AssignIndexText(text.substr(i));
            // The index i has not moved in this branch, so going round the loop again would add
            // the same reference without end.
            return;
        } else {
            // A string is created at its first character and then grows by one character per pass.
            // If it cannot be created, the column still moves on and later objects keep their
            // places.
            if (!current)
                current = alarm.AddStaticText(std::string_view(), column, 0);
            if (current)
                current->SetText(current->GetTextString() + text[i]);
            ++column;
            ++i;
        }
    }
}

int TOAlarm::WriteObject(TransferMessage& message, DBase& object)
{
    auto& alarm = static_cast<DAlarm&>(object);
    return m_variant.layout == Layout::Old ? WriteOld(message, alarm) : WriteJ(message, alarm);
}

int TOAlarm::WriteOld(TransferMessage& message, DAlarm& alarm)
{
    message.BeginMessage(kCodeAlarm);
    if (!WriteFields(message, alarm))
        return FailRecordTooLarge(message, "AO");
    return message.SendAndConfirm(m_variant.fixedSize, false) ? 1 : 0;
}

bool TOAlarm::WriteEmbedded(TransferMessage& message, DBase& child)
{
    // Asks the terminal for the handler of the child's type, which supplies both the group's tag
    // and the child's size.
    auto* adapter = dynamic_cast<TObject*>(GetTerminal().GetObjectHandler(child.GetType()));
    if (!adapter)
        return true;  // a kind the model lacks is left out
    // The flag lives outside the function passed to WriteGroup because that function can run a
    // second time when the group moves to the next frame.
    bool numbered = false;
    const bool written = message.WriteGroup([&] {
        if (!message.PutRecordTag(adapter->GetRecordTag(child)))
            return false;
        // Written again into the next frame, the object keeps the number it was given.
        const bool fields = numbered ? child.WriteAgainToTerminal(message) : child.WriteToTerminal(message);
        numbered = true;
        return fields && message.PutGroupEnd() != 0;
    });
    // Counted here and not inside the group function, so a group that is written twice adds its
    // size once.
    if (written)
        message.AddBytesDone(adapter->GetMemorySize(child));
    return written;
}

// Sends an alarm in one of the J layouts: the fields, then for models with embedded objects an
// ENQ, one group per object and a closing BEL. Returns 1 when the message was sent and confirmed,
// otherwise 0.
int TOAlarm::WriteJ(TransferMessage& message, DAlarm& alarm)
{
    const TransferFrame& frame = message.GetSendFrame();
    // The code and sequence number are copied before BeginMessage, because frame is a reference
    // and would then show the new message. If the frame before was an alarm with number 3, a model
    // without embedded objects sends this one with 4.
    const bool following = frame.code == kCodeAlarm;
    const std::uint32_t sequence = frame.sequenceNumber;
    message.BeginMessage(kCodeAlarm);
    // Alarms without objects count their frames on.
    if (!SupportsEmbeddedObjects() && following)
        message.SetSendSequence(sequence + 1);
    if (!WriteFields(message, alarm))
        return FailRecordTooLarge(message, "AO");
    if (SupportsEmbeddedObjects()) {
        // The ENQ parts the fields from the object groups; ReadObject skips past it before it
        // reads the objects.
        if (!message.PutEnq())
            return FailRecordTooLarge(message, "AO");
        std::vector<DBase*> children;
        alarm.AppendChildrenTo(children);
        for (DBase* child : children) {
            // Static characters and strings get no group of their own, since their content is
            // already in the text that WriteFields sent.
            const std::uint32_t type = child->GetType();
            if (type != kTypeTxStaticChar && type != kTypeTxStaticString && !WriteEmbedded(message, *child))
                return 0;
        }
        // The closing BEL goes through WriteGroup like the objects, so it can move to the next
        // frame if this one is full.
        if (!message.WriteGroup([&message] { return message.PutBel() != 0; }))
            return 0;
    }
    return message.SendAndConfirm(0, false) ? 1 : 0;
}

int TOAlarm::ReadObject(TransferMessage& message, DBase& object)
{
    auto& alarm = static_cast<DAlarm&>(object);
    // An alarm with embedded objects can span several frames. Number 0 brings the fields; a later
    // frame brings more objects, and reading fields from it would reset the alarm and add the text
    // objects a second time.
    const bool continuation = m_variant.layout != Layout::Old && SupportsEmbeddedObjects()
                              && message.GetReceivedFrame().sequenceNumber != 0;
    if (!continuation) {
        if (!ReadFields(message, alarm)) {
            message.SetState(kStateMemoryAllocFailed);
            return 0;
        }
        if (m_variant.layout != Layout::Old)
            message.SkipPastEnq();
        // This must come before ReadEmbedded, because PlaceEmbedded looks for the placeholders
        // created here.
        RebuildObjects(alarm);
        // Counts the alarm itself, once per alarm; PlaceEmbedded adds the size of each object it
        // places.
        message.AddBytesDone(MemorySize(&alarm));
    }
    if (m_variant.layout == Layout::Old || !SupportsEmbeddedObjects())
        return 1;
    return ReadEmbedded(message, alarm);
}

// Puts a received object in the place of the first placeholder still left. With placeholders at
// columns 2 and 9, the first object takes column 2 and removes that placeholder, so the second
// finds column 9. An object that is not a text object, or that finds no placeholder, is dropped.
void TOAlarm::PlaceEmbedded(TransferMessage& message, DAlarm& alarm, std::unique_ptr<DBase> object)
{
    auto* placed = dynamic_cast<DTxObject*>(object.get());
    if (!placed)
        return;
    for (const auto& child : alarm.Children()) {
        const auto* placeholder = dynamic_cast<const DTxStaticString*>(child.get());
        if (!placeholder || placeholder->GetTextString().substr(0, 1) != "#")
            continue;
        // The object takes its column from the placeholder, and its row is 0 because an alarm text
        // has one line.
        placed->SetRow(0);
        placed->SetCol(placeholder->GetCol());
        ObjectAdapter* adapter = GetTerminal().GetObjectHandler(placed->GetType());
        const std::uint32_t size = adapter ? adapter->GetMemorySize(*placed) : 0;
        DContainer::Position at = alarm.Find(child.get());
        // The placeholder marks where the object goes, so it is deleted only after the insert has
        // worked. If the insert fails, the placeholder stays and the object is counted as skipped.
        if (alarm.InsertAfter(at, object)) {
            message.AddBytesDone(size);
            alarm.DeleteAt(at);
        } else {
            message.AddSkippedObject();
        }
        // Leaving at once is needed: the container has changed, and the loop's iterator may no
        // longer be valid.
        return;
    }
}

// Reads one group after another, each beginning with its tag, until no further tag is found.
int TOAlarm::ReadEmbedded(TransferMessage& message, DAlarm& alarm)
{
    Terminal& terminal = GetTerminal();
    constexpr std::size_t kMaxTagLength = 80;
    std::string tag;
    while (message.GetField(tag, kMaxTagLength)) {
        std::unique_ptr<DBase> object = CreateObjectForTag(terminal, tag);
        if (!object) {
            // The tag has a known type, so the object could not be created and the read stops with
            // an error. An unknown tag is merely counted as skipped, and reading goes on.
            if (terminal.GetTypeForTag(tag) != 0) {
                message.SetState(kStateMemoryAllocFailed);
                return 0;
            }
            message.AddSkippedObject();
        } else if (object->ReadFromTerminal(message)) {
            PlaceEmbedded(message, alarm, std::move(object));
        }
        // Runs whether the object was placed, skipped or failed to read, so that the next pass
        // starts at a tag.
        message.SkipPastGroupEnd();
    }
    // Puts the children in order of column, from left to right. The casts rely on the alarm
    // holding text objects and no other kind.
    alarm.Sort([](const DBase& a, const DBase& b) {
        const std::uint32_t left = static_cast<const DTxObject&>(a).GetCol();
        const std::uint32_t right = static_cast<const DTxObject&>(b).GetCol();
        return left < right ? -1 : left > right ? 1 : 0;
    });
    return 1;
}

std::uint32_t TOAlarm::GetMemorySize(const DBase& object)
{
    // MemorySize takes a pointer to a non-const alarm, hence the cast; a null pointer there asks
    // for the size without any contents.
    return MemorySize(const_cast<DAlarm*>(static_cast<const DAlarm*>(&object)));
}

// Adds up the size for variants without a fixed one. With overheads 4 and 2 the base is 1 + 7 = 8;
// a 4-byte active signal adds 5 and the text "FIRE" adds 4 + 2, which makes 19 before the terms
// that depend on the variant.
std::uint32_t TOAlarm::MemorySize(DAlarm* alarm)
{
    if (m_variant.fixedSize != 0)
        return m_variant.fixedSize;
    const Terminal& terminal = GetTerminal();
    const auto overhead = std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2() + 1);
    if (!alarm)
        return 1 + overhead;
    const auto ioSize = std::uint32_t(terminal.GetIOReferenceSize());
    // Measured against a new alarm's values: empty signals, the default switches, no condition.
    std::uint32_t size = 1 + overhead;
    if (!alarm->m_ioActive.IsEmpty())
        size += ioSize + 1;
    if (!alarm->m_ioAck.IsEmpty())
        size += ioSize;
    // Measures the text as built for the terminal and cut to the model's limit, which can differ
    // from the stored text.
    size += std::uint32_t(alarm->BuildTerminalText(GetMaxTextLength()).size()) + 2;
    for (const SwitchDefault& flag : kSwitchDefaults)
        size += (alarm->*flag.field).GetValue() != flag.value ? 1 : 0;
    // From here to the repeat flag the model decides: a supported field costs its bytes even when
    // the alarm leaves it empty.
    if (SupportsBlockNo())
        size += 2;
    if (SupportsAlarmOnFalling())
        size += 1;
    if (SupportsIORemoteAck())
        size += ioSize;
    if (SupportsMailTo())
        size += 8;
    if (SupportsRepeat())
        size += 1;
    // Unlike the terms above, these depend on the alarm: an empty value and a default condition
    // cost nothing.
    if (SupportsCondition()) {
        size += alarm->m_conditionValue.GetString().empty() ? 0 : 2;
        size += alarm->m_condition.GetValue() != DAlarm::ConditionField().GetValue() ? 1 : 0;
    }
    return size;
}

void AddAlarmAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    // One class serves all the rows. The variant is a template argument, so the name looked up in
    // the table decides which fields and layout the adapter works with, and a new model needs a
    // constant above and a row here.
    const AdapterCreatorRow rows[] = {
        {"TOAlarm", &CreateVariantAdapter<TOAlarm, kAlarm>},
        {"TOAlarm_90", &CreateVariantAdapter<TOAlarm, kAlarm90>},
        {"TOAlarm_J700", &CreateVariantAdapter<TOAlarm, kJ700>},
        {"TOAlarm_J700_200", &CreateVariantAdapter<TOAlarm, kJ700_200>},
        {"TOAlarm_J200", &CreateVariantAdapter<TOAlarm, kJ200>},
        {"TOAlarm_J900", &CreateVariantAdapter<TOAlarm, kJ900>},
        {"TOAlarm_TARVIK20", &CreateVariantAdapter<TOAlarm, kTarvik20>},
        {"TOAlarm_J200_400", &CreateVariantAdapter<TOAlarm, kJ200_400>},
        {"TOAlarm_J700_400", &CreateVariantAdapter<TOAlarm, kJ700_400>},
        {"TOAlarm_J900_400", &CreateVariantAdapter<TOAlarm, kJ900_400>},
        {"TOAlarm_J900_500", &CreateVariantAdapter<TOAlarm, kJ900_500>},
        {"TOAlarm_J700_500", &CreateVariantAdapter<TOAlarm, kJ700_500>},
        {"TOAlarm_J900_600", &CreateVariantAdapter<TOAlarm, kJ900_600>},
        {"TOAlarm_J700_600", &CreateVariantAdapter<TOAlarm, kJ700_600>},
    };
    AddAdapterCreators(creators, rows);
}
