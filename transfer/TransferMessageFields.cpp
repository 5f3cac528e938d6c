// The text fields, markers and raw bytes inside the data of a record frame.
#include "transfer/TransferMessage.h"

#include "core/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Data bytes that must not appear raw are sent as this byte and a second one.
constexpr std::uint8_t kEscape = 0x80;
// The second byte of every other escape pair has its top bit set, so 'y' (0x79) cannot be mistaken
// for one.
constexpr std::uint8_t kEscapedEscape = 'y';

bool NeedsEscape(std::uint8_t byte)
{
    return byte <= kBel || byte == kNak;
}

std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// '-' for a negative value, then the last maxDigits digits of the magnitude.
std::string SignedText(std::int32_t value, std::size_t maxDigits)
{
    // Negating as unsigned gives the magnitude even of the smallest value, -2147483648, where a
    // signed negation would overflow.
    std::string text = FormatDecimal(value < 0 ? 0u - std::uint32_t(value) : std::uint32_t(value));
    if (text.size() > maxDigits)
        text.erase(0, text.size() - maxDigits);
    if (value < 0)
        text.insert(text.begin(), '-');
    return text;
}

} // namespace

// ---- Writers -------------------------------------------------------------------------------------

std::uint32_t TransferMessage::GetFreeSpace() const
{
    if (m_send.code >= kCodeEmpty && m_send.code <= kCodeEot)
        return 0;
    // Four bytes stay free for the markers that close a record.
    const std::uint32_t limit = GetMaxDataLength() - 4;
    // Gives 0 instead of wrapping once the limit is passed. With a maximum of 100, the limit is
    // 96: 90 bytes used leave 6, and 98 leave 0.
    return m_send.dataLength < limit ? limit - m_send.dataLength : 0;
}

std::uint8_t* TransferMessage::SendDataEnd()
{
    return m_send.buffer.data() + m_send.dataStart + m_send.dataLength;
}

// All the writers below end here. It stores the whole span or nothing, and returns 1 or 0, so a
// refused call leaves dataLength as it was.
int TransferMessage::PutBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > GetFreeSpace())
        return 0;
    std::copy(bytes.begin(), bytes.end(), SendDataEnd());
    m_send.dataLength += std::uint32_t(bytes.size());
    return 1;
}

// Takes back data written after mark, an earlier dataLength, for instance when a later field did
// not fit. It never lengthens the data: with 52 bytes, mark 40 gives 40 and mark 60 leaves 52.
std::uint32_t TransferMessage::TruncateData(std::uint32_t mark)
{
    m_send.dataLength = std::min(m_send.dataLength, mark);
    return m_send.dataLength;
}

int TransferMessage::PutField(std::string_view text, bool terminate)
{
    // Text ends at its first NUL. The terminator is added before the single PutBytes call, so a
    // field is never stored without its end mark.
    std::string field(text.substr(0, text.find('\0')));
    if (terminate)
        field += char(kFieldEnd);
    return PutBytes(AsBytes(field));
}

int TransferMessage::PutString(std::string_view text)
{
    return PutField(text, true);
}

int TransferMessage::PutRecordTag(std::string_view tag)
{
    return PutField(tag, true);
}

int TransferMessage::PutULong(std::uint32_t value)
{
    return PutString(FormatDecimal(value));
}

int TransferMessage::PutLong(std::int32_t value)
{
    return PutString(SignedText(value, 10));
}

int TransferMessage::PutUShort(std::uint32_t value)
{
    return PutString(FormatDecimal5(value));
}

// Only the last five digits are kept, so -123456 is sent as "-23456".
int TransferMessage::PutShort(std::int32_t value)
{
    return PutString(SignedText(value, 5));
}

int TransferMessage::PutDouble(double value)
{
    // The "%g" form, independent of the locale the user interface runs in.
    char text[32];
    // Six significant digits turn 1234567 into "1.23457e+06". The longest such text is far below
    // 32 characters, so the conversion cannot run out of room.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return PutString(std::string_view(text, std::size_t(result.ptr - text)));
}

int TransferMessage::PutByte(std::uint8_t byte, bool terminate)
{
    std::string field;
    // A zero byte is left out: with terminate it becomes an empty field, without it nothing is
    // stored and the call still returns 1.
    if (byte != 0)
        field += char(byte);
    if (terminate)
        field += char(kFieldEnd);
    return PutBytes(AsBytes(field));
}

int TransferMessage::PutEmptyField()
{
    return PutBytes(std::span(&kFieldEnd, 1));
}

int TransferMessage::PutEnq()
{
    return PutBytes(std::span(&kEnq, 1));
}

int TransferMessage::PutBel()
{
    return PutBytes(std::span(&kBel, 1));
}

int TransferMessage::PutGroupEnd()
{
    const std::uint8_t groupEnd = GetGroupEnd();
    return PutBytes(std::span(&groupEnd, 1));
}

int TransferMessage::PutRaw(std::span<const std::uint8_t> bytes)
{
    // Room is needed for the full input, zeros included: 12 bytes of which 4 are zero need 12
    // free, though only 8 are stored.
    if (bytes.size() > GetFreeSpace())
        return 0;
    std::vector<std::uint8_t> kept;
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(kept), [](std::uint8_t b) { return b != 0; });
    return PutBytes(kept);
}

// Returns 0 when the byte, or both bytes of a pair, do not fit; a pair is never split. 0x03 is
// sent as 0x80 0x83.
int TransferMessage::PutEscapedByte(std::uint8_t byte)
{
    if (byte == kEscape) {
        const std::uint8_t escaped[] = {kEscape, kEscapedEscape};
        return PutBytes(escaped);
    }
    if (NeedsEscape(byte)) {
        const std::uint8_t escaped[] = {kEscape, std::uint8_t(byte | 0x80)};
        return PutBytes(escaped);
    }
    return PutBytes(std::span(&byte, 1));
}

// ---- Readers -------------------------------------------------------------------------------------

const std::uint8_t* TransferMessage::ReadPointer() const
{
    return m_receive.buffer.data() + m_readPos;
}

// count must not exceed m_readLeft, or the unsigned subtraction wraps; the readers check this
// before calling.
void TransferMessage::Consume(std::size_t count)
{
    m_readPos += count;
    m_readLeft -= count;
}

// Returns 0 and consumes nothing at the end of the data or in front of a group end, ENQ or BEL, so
// the caller can tell that the list of fields is over. An empty field returns 1 with empty text
// and sets m_fieldEmpty.
int TransferMessage::GetField(std::string& text, std::size_t maxChars)
{
    text.clear();
    const std::uint8_t next = PeekByte();
    if (m_readLeft == 0 || next == GetGroupEnd() || next == kEnq || next == kBel)
        return 0;
    if (next == kFieldEnd) {
        m_fieldEmpty = true;
        Consume(1);
        return 1;
    }
    m_fieldEmpty = false;
    const std::uint8_t* start = ReadPointer();
    const std::uint8_t* end = std::find_if(start, start + m_readLeft, [this](std::uint8_t b) {
        return b == kFieldEnd || b == GetGroupEnd();
    });
    const std::size_t length = std::size_t(end - start);
    // Characters beyond maxChars are dropped but still consumed: "12345" with a limit of 3 yields
    // "123", and the next read starts at the following field.
    text.assign(reinterpret_cast<const char*>(start), std::min(length, maxChars));
    // The LF belongs to the field; a group end stays for the next reader.
    Consume(length + (length < m_readLeft && *end == kFieldEnd ? 1 : 0));
    return 1;
}

int TransferMessage::GetString(std::string& text)
{
    if (m_fileMode) {
        text.clear();
        return 0;
    }
    return GetField(text, GetMaxFrameLength());
}

// Like the other number readers, leaves value untouched when there is no field to read.
int TransferMessage::GetULong(std::uint32_t& value)
{
    std::string text;
    if (!GetField(text))
        return 0;
    value = std::uint32_t(ToLong(text));
    return 1;
}

int TransferMessage::GetLong(std::int32_t& value)
{
    std::string text;
    if (!GetField(text))
        return 0;
    const bool negative = !text.empty() && text[0] == '-';
    const long number = ToLong(negative ? std::string_view(text).substr(1) : std::string_view(text));
    // The sign is applied in unsigned arithmetic, which cannot overflow: "-5" gives 0u - 5 =
    // 0xFFFFFFFB, which is -5 as a signed value.
    value = std::int32_t(negative ? 0u - std::uint32_t(number) : std::uint32_t(number));
    return 1;
}

// Drops a leading minus instead of applying it, so "-5" and "5" both give 5.
int TransferMessage::GetMagnitude(std::int32_t& value)
{
    std::string text;
    if (!GetField(text))
        return 0;
    value = std::int32_t(ToLong(text.starts_with('-') ? std::string_view(text).substr(1) : std::string_view(text)));
    return 1;
}

int TransferMessage::GetDouble(double& value)
{
    std::string text;
    if (!GetField(text))
        return 0;
    // As the C library reads a number: leading blanks and a '+' are allowed; no number gives 0.
    std::string_view number(text);
    // std::from_chars accepts neither leading blanks nor '+', so both are removed first. For
    // all-blank text the search finds nothing, and min limits the removal to the whole text.
    number.remove_prefix(std::min(number.find_first_not_of(" \t\n\v\f\r"), number.size()));
    if (number.starts_with('+'))
        number.remove_prefix(1);
    double parsed = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    // Characters after the number are ignored, so "12.5x" gives 12.5, while a value out of range
    // gives 0.
    value = result.ec == std::errc() ? parsed : 0;
    return 1;
}

// Skips the unread fields of a group. ENQ and BEL rank above a group end, so the search stops in
// front of them and returns 0, leaving them for the caller.
int TransferMessage::SkipPastGroupEnd()
{
    while (m_readLeft > 0) {
        const std::uint8_t next = PeekByte();
        if (next == kEnq || next == kBel)
            return 0;
        Consume(1);
        if (next == GetGroupEnd())
            return 1;
    }
    return 0;
}

// One level up from SkipPastGroupEnd: group ends are passed over and only BEL stops the search
// early, unread.
int TransferMessage::SkipPastEnq()
{
    while (m_readLeft > 0) {
        const std::uint8_t next = PeekByte();
        if (next == kBel)
            return 0;
        Consume(1);
        if (next == kEnq)
            return 1;
    }
    return 0;
}

// A result of 0 can be a received zero byte or the end of the data; m_readLeft or GetByte's return
// value tells them apart.
std::uint8_t TransferMessage::PeekByte() const
{
    return m_readLeft > 0 ? *ReadPointer() : 0;
}

int TransferMessage::GetByte(std::uint8_t& byte)
{
    byte = PeekByte();
    if (m_readLeft == 0)
        return 0;
    Consume(1);
    return 1;
}

// The stop byte stays unread. Unlike GetField, text beyond maxChars also stays: with 7 bytes
// before the stop byte and a limit of 4, two calls return 4 and 3 bytes and the third returns 0.
int TransferMessage::GetUntil(std::string& text, std::size_t maxChars, std::uint8_t stopByte)
{
    text.clear();
    if (m_readLeft == 0 || PeekByte() == stopByte)
        return 0;
    const std::uint8_t* start = ReadPointer();
    const std::uint8_t* end = std::find(start, start + std::min(m_readLeft, maxChars), stopByte);
    text.assign(reinterpret_cast<const char*>(start), std::size_t(end - start));
    Consume(text.size());
    return 1;
}

// Fills the whole span or reads nothing; the bytes are copied as they stand, without undoing
// escapes.
int TransferMessage::GetRaw(std::span<std::uint8_t> bytes)
{
    if (bytes.size() > m_readLeft)
        return 0;
    std::copy_n(ReadPointer(), bytes.size(), bytes.begin());
    Consume(bytes.size());
    return 1;
}

int TransferMessage::GetEscapedByte(std::uint8_t& byte)
{
    if (m_readLeft == 0)
        return 0;
    const std::uint8_t first = PeekByte();
    if (first != kEscape) {
        byte = first;
        Consume(1);
        return 1;
    }
    // An escape byte with no partner is left unread, and byte is not changed.
    if (m_readLeft < 2)
        return 0;
    const std::uint8_t second = ReadPointer()[1];
    // Adding 0x80 wraps in eight bits and clears the top bit set by PutEscapedByte: 0x83 + 0x80 =
    // 0x103, stored as 0x03.
    byte = second == kEscapedEscape ? kEscape : std::uint8_t(second + kEscape);
    Consume(2);
    return 1;
}
