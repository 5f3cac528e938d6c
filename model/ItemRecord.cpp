/*
 * Moves item fields into the fields of a transfer record and back, and sends a finished record. A
 * caller begins the record in the message, chains the writer's calls on it and passes Fitted() to
 * SendWholeRecord, which sends one frame or reports the record as too large. The writer remembers
 * the first field that failed, while the reader tells by each return value whether a field was
 * there. Both work on the caller's message by reference, so it must outlive them.
 */
#include "model/ItemRecord.h"

#include "core/DIOValue.h"
#include "core/FieldChecks.h"
#include "core/StringTable.h"
#include "model/TransferValues.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

namespace {

constexpr unsigned kStringRecordTooLarge = 28700;

} // namespace

int FailRecordTooLarge(TransferMessage& message, const char* recordName)
{
    // The name goes in by replacement, so a translated text cannot bring format codes.
    std::string text = LoadResString(kStringRecordTooLarge);
    // Only the first "%s" is replaced; a text without one is shown as it stands, without the
    // record's name.
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, recordName);
    message.SetState(kStateError);
    message.SetInfoText(std::move(text));
    return 0;
}

int SendWholeRecord(TransferMessage& message, bool fitted, const char* recordName, bool twice)
{
    if (!fitted)
        return FailRecordTooLarge(message, recordName);
    message.BuildFrame();
    // Both must hold: the send returns 0 and the code received is an acknowledgement. Any other
    // reply ends in the error state, just as a failed send does.
    if (message.SendAndWaitAck() == 0 && message.GetReceivedCode() == kCodeAck) {
        if (twice)
            message.SendAndWaitAck();
        return 1;
    }
    message.SetState(kStateError);
    return 0;
}

RecordWriter& RecordWriter::Put(int result)
{
    // The flag can only fall: results 1, 0, 1 leave it false, so a later field that fits cannot
    // hide the gap.
    m_fitted = m_fitted && result != 0;
    return *this;
}

RecordWriter& RecordWriter::Text(std::string_view text)
{
    // m_fitted is tested before the call because PutString, as Put's argument, would have written
    // the field before Put could refuse it.
    return m_fitted ? Put(m_message.PutString(text)) : *this;
}

RecordWriter& RecordWriter::IO(const DDataField& io)
{
    // A field that is not a DIOValue has no address to convert and goes out as its plain text.
    const auto* value = dynamic_cast<const DIOValue*>(&io);
    return Text(value ? IOToTransferText(m_terminal, *value) : io.GetText());
}

RecordWriter& RecordWriter::UShort(std::uint32_t value)
{
    return m_fitted ? Put(m_message.PutUShort(value)) : *this;
}

RecordWriter& RecordWriter::Short(std::int32_t value)
{
    return m_fitted ? Put(m_message.PutShort(value)) : *this;
}

RecordWriter& RecordWriter::Long(std::int32_t value)
{
    return m_fitted ? Put(m_message.PutLong(value)) : *this;
}

RecordWriter& RecordWriter::YN(bool value)
{
    return Text(BoolToYN(value ? 1 : 0));
}

RecordWriter& RecordWriter::Empty()
{
    return m_fitted ? Put(m_message.PutEmptyField()) : *this;
}

RecordWriter& RecordWriter::GroupEnd()
{
    if (m_fitted)
        m_message.PutGroupEnd();
    return *this;
}

bool RecordReader::Raw(std::string& text, bool& empty)
{
    if (!m_message.GetField(text))
        return false;
    // Either sign is enough: the message's own flag or a text of no length.
    empty = m_message.WasFieldEmpty() || text.empty();
    return true;
}

bool RecordReader::Text(DDataField& field)
{
    std::string text;
    bool empty = true;
    if (!Raw(text, empty))
        return false;
    // An empty field still counts as read: the target keeps its value and the caller goes on to
    // the next field.
    if (!empty)
        field.SetText(text);
    return true;
}

bool RecordReader::IO(DDataField& io)
{
    std::string text;
    bool empty = true;
    if (!Raw(text, empty))
        return false;
    if (!empty)
        io.SetText(TransferTextToIO(text));
    return true;
}

bool RecordReader::Number(DDataField& field)
{
    std::int32_t value = 0;
    if (!m_message.GetLong(value))
        return false;
    // Without this test an empty field would be stored as a number instead of leaving the target
    // alone.
    if (!m_message.WasFieldEmpty())
        SetFieldValue(field, value);
    return true;
}

bool RecordReader::YN(DDataField& field)
{
    std::string text;
    bool empty = true;
    if (!Raw(text, empty))
        return false;
    if (!empty)
        SetFieldValue(field, YNToBool(text) ? 1 : 0);
    return true;
}

bool RecordReader::SkipGroupEnd()
{
    return m_message.SkipPastGroupEnd() != 0;
}
