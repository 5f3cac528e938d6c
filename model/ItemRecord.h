#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class DDataField;
class Terminal;
class TransferMessage;

// A record whose fields did not all fit: state 38 and an info text naming the record; 0.
int FailRecordTooLarge(TransferMessage& message, const char* recordName);

// Sends the record begun in the message, whose fields are written, in one frame. A record whose
// fields did not all fit is not sent: state 38 and an info text naming the record. The old families
// take the frame twice; the reply to the second send does not count. 1 when the terminal acknowledged
// the frame, else state 38 and 0.
int SendWholeRecord(TransferMessage& message, bool fitted, const char* recordName, bool twice);

// Writes the fields of an item record one after the other. Once a field does not fit, nothing
// more is written, so a record is never sent with a gap in it; Fitted tells whether all went in.
class RecordWriter
{
public:
    RecordWriter(TransferMessage& message, const Terminal& terminal) : m_message(message), m_terminal(terminal) {}

    RecordWriter& Text(std::string_view text);
    RecordWriter& IO(const DDataField& io);  // the reference as the record's text of it
    RecordWriter& UShort(std::uint32_t value);
    RecordWriter& Short(std::int32_t value);
    RecordWriter& Long(std::int32_t value);
    RecordWriter& YN(bool value);
    RecordWriter& Empty();
    // A group end; whether it fitted does not count.
    RecordWriter& GroupEnd();
    bool Fitted() const { return m_fitted; }

private:
    RecordWriter& Put(int result);

    TransferMessage& m_message;
    const Terminal& m_terminal;
    bool m_fitted = true;
};

// Reads the fields of an item record in the writer's order. Each reader returns false when no
// field could be read (at a marker or the end of the data) and stores only a field that was not
// empty.
class RecordReader
{
public:
    explicit RecordReader(TransferMessage& message) : m_message(message) {}

    bool Text(DDataField& field);
    bool IO(DDataField& io);
    bool Number(DDataField& field);  // a signed decimal number
    bool YN(DDataField& field);      // true when the text begins with "Y" or "y"
    // The next field as it stands; empty says whether it was empty.
    bool Raw(std::string& text, bool& empty);
    bool SkipGroupEnd();

private:
    TransferMessage& m_message;
};
