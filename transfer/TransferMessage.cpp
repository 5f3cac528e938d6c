/*
 * Builds the frames sent to the terminal, judges the frames received, and keeps the link, state
 * and progress counters of a transfer. The variant selects a row of frame sizes, from which the
 * header length and data capacity follow. BeginMessage resets the send frame, and BuildFrame
 * writes header, checksum and ETX around data already lying at dataStart. Received bytes pass
 * through ParseReceived, which tests ETX, checksum and length field before SetReadableData opens
 * the data to the readers through m_readPos and m_readLeft.
 */
#include "transfer/TransferMessage.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "transfer/BaseIO.h"
#include "transfer/LinkDevices.h"
#include "transfer/SIO.h"
#include "transfer/TcpLinkError.h"

#include <algorithm>
#include <cstring>

// The frame sizes of one variant; the header lengths follow from them.
struct TransferMessage::Layout
{
    std::uint32_t maxFrameLength;
    std::uint32_t sequenceDigits;
    std::uint8_t groupEnd;
};

namespace {

bool IsHexDigit(std::uint8_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string_view AsText(const std::uint8_t* bytes, std::size_t count)
{
    return {reinterpret_cast<const char*>(bytes), count};
}

void WriteText(std::uint8_t* to, std::string_view text)
{
    std::memcpy(to, text.data(), text.size());
}

} // namespace

void TransferFrame::Reset()
{
    // ParseReceived takes a zero first byte for an empty frame, so the rest of the old contents
    // can stay.
    if (!buffer.empty())
        buffer[0] = 0;
    leadNumber = 1;
    sequenceNumber = 0;
    code = kCodeEmpty;
    dataLength = 0;
    frameLength = 0;
    etxOk = false;
    checksumOk = false;
}

TransferMessage::TransferMessage(TransferVariant variant) : m_variant(variant)
{
    for (TransferFrame* frame : {&m_send, &m_receive}) {
        frame->buffer.assign(GetMaxFrameLength() + 1, 0);
        // Set once, because the offset depends only on the variant and Reset leaves it alone.
        frame->dataStart = GetHeaderLength();
        frame->Reset();
    }
}

TransferMessage::~TransferMessage() = default;

const TransferMessage::Layout& TransferMessage::GetLayout() const
{
    // In the order of TransferVariant.
    static constexpr Layout kLayouts[] = {
        {256, 2, '#'}, {256, 4, 0x01}, {512, 4, 0x01}, {1015, 4, 0x01}, {100, 4, 0x01}};
    // The enum value is the row index, so a new variant needs its row at the same position.
    return kLayouts[static_cast<std::size_t>(m_variant)];
}

std::uint8_t TransferMessage::GetGroupEnd() const
{
    return GetLayout().groupEnd;
}

std::uint32_t TransferMessage::GetMaxFrameLength() const
{
    return GetLayout().maxFrameLength;
}

std::uint32_t TransferMessage::GetSequenceDigits() const
{
    return GetLayout().sequenceDigits;
}

std::uint32_t TransferMessage::GetHeaderLength() const
{
    // The leading 1 is the STX. Base gives 1 + 2 + 2 + 2 + 3 = 10, the variants with four sequence
    // digits 12.
    return 1 + kLeadDigits + GetSequenceDigits() + kCodeLetterCount + kLengthDigits;
}

std::uint32_t TransferMessage::GetMaxDataLength() const
{
    // The 3 is the trailer: two checksum digits and ETX. Base leaves 256 - 3 - 10 = 243 data
    // bytes, J50 leaves 100 - 3 - 12 = 85.
    return GetMaxFrameLength() - 3 - GetHeaderLength();
}

void TransferMessage::BeginMessage(std::int32_t code)
{
    m_send.Reset();
    m_send.code = code;
    BuildFrame();
}

void TransferMessage::SetSendSequence(std::uint32_t sequence)
{
    // The number reaches the buffer only with the next BuildFrame.
    m_send.sequenceNumber = sequence;
}

void TransferMessage::BuildFrame()
{
    std::uint8_t* bytes = m_send.buffer.data();
    std::size_t end = 0;
    if (m_send.code == kCodeEmpty) {
        bytes[end++] = 0;
    } else if (m_send.code >= kCodeAck && m_send.code <= kCodeEot) {
        // An ACK with lead number 1 is 0x06 and "01", then the checksum 6 + 48 + 49 = 103, written
        // as "67", then ETX: six bytes, exactly kMinFrameLength.
        bytes[end++] = std::uint8_t(GetMessageCodeText(m_send.code)[0]);
        WriteText(bytes + end, FormatDecimalFixed(m_send.leadNumber, kLeadDigits));
        end += kLeadDigits;
    } else {
        const std::string header = char(kStx) + FormatDecimalFixed(m_send.leadNumber, kLeadDigits) +
                                   FormatDecimalFixed(m_send.sequenceNumber, int(GetSequenceDigits())) +
                                   GetMessageCodeText(m_send.code) +
                                   FormatDecimalFixed(m_send.dataLength, kLengthDigits);
        WriteText(bytes, header);
        // The data is not moved, so the header text must be exactly GetHeaderLength() long to meet
        // it without a gap or overlap.
        end = m_send.dataStart + m_send.dataLength;
    }
    // The checksum covers everything from the first byte to the end of the data, but not its own
    // digits or the ETX.
    WriteText(bytes + end, FormatHexFixed(Checksum({bytes, end}), 2));
    bytes[end + 2] = kEtx;
    m_send.frameLength = std::uint32_t(end + 3);
}

std::span<const std::uint8_t> TransferMessage::GetSendBytes() const
{
    return {m_send.buffer.data(), m_send.frameLength};
}

std::uint8_t TransferMessage::Checksum(std::span<const std::uint8_t> bytes)
{
    unsigned sum = 0;
    for (std::uint8_t byte : bytes)
        sum += byte;
    // The cast keeps the low eight bits: a sum of 300 becomes 44.
    return std::uint8_t(sum);
}

bool TransferMessage::ParseFrame(std::span<const std::uint8_t> bytes)
{
    const std::size_t count = std::min(bytes.size(), m_receive.buffer.size());
    std::copy_n(bytes.begin(), count, m_receive.buffer.begin());
    return ParseReceived(count);
}

void TransferMessage::RejectReceived()
{
    m_receive.etxOk = false;
    m_receive.checksumOk = false;
    // Clearing the code keeps a caller that tests only the code from acting on the previous
    // frame's.
    m_receive.code = kCodeEmpty;
}

bool TransferMessage::ParseReceived(std::size_t count)
{
    m_receivedCount = count;
    // The read window is closed before any test, so a rejected frame leaves nothing to read.
    m_readPos = 0;
    m_readLeft = 0;
    TransferFrame& frame = m_receive;
    const std::uint8_t* bytes = frame.buffer.data();

    if (m_fileMode) {
        frame.etxOk = frame.checksumOk = true;
        frame.code = kCodeAck;
        return true;
    }

    // The frame ends at the first ETX; what follows it is not part of it.
    std::size_t length = 0;
    if (count > 0 && bytes[0] != 0) {
        const std::uint8_t* etx = std::find(bytes, bytes + count, kEtx);
        // Without an ETX the length is the whole count, and its last byte then fails the etxOk
        // test.
        length = etx == bytes + count ? count : std::size_t(etx - bytes) + 1;
    }
    frame.frameLength = std::uint32_t(length);
    frame.dataLength = 0;
    frame.etxOk = length > 0 && bytes[length - 1] == kEtx;
    frame.checksumOk = false;
    if (frame.etxOk && length >= kMinFrameLength) {
        const std::uint8_t* digits = bytes + length - 3;
        frame.checksumOk = IsHexDigit(digits[0]) && IsHexDigit(digits[1]) &&
                           ParseHexN(AsText(digits, 2), 2) == Checksum({bytes, length - 3});
    }
    if (!frame.etxOk || !frame.checksumOk) {
        RejectReceived();
        return false;
    }

    switch (bytes[0]) {
    case kStx: {
        // The length field comes from the wire: it must describe data inside this frame.
        const std::size_t header = GetHeaderLength();
        // Tested before the fields are read so that they all lie inside the frame: at least 13
        // bytes for Base, 15 for the other variants.
        if (length < header + 3) {
            RejectReceived();
            return false;
        }
        const std::uint8_t* field = bytes + 1;
        frame.leadNumber = ParseDecimalN(AsText(field, kLeadDigits), kLeadDigits);
        field += kLeadDigits;
        frame.sequenceNumber = ParseDecimalN(AsText(field, GetSequenceDigits()), GetSequenceDigits());
        field += GetSequenceDigits();
        // Unknown letters give code 0, yet the frame still counts as sound; the caller has to look
        // at the code.
        frame.code = ParseMessageCode(AsText(field, kCodeLetterCount));
        field += kCodeLetterCount;
        const std::uint32_t dataLength = ParseDecimalN(AsText(field, kLengthDigits), kLengthDigits);
        // A 20-byte Base frame has room for 20 - 13 = 7 data bytes, so a length field of 008 is
        // rejected. A smaller value is accepted and the bytes after the data are ignored.
        if (dataLength > GetMaxDataLength() || header + dataLength + 3 > length) {
            RejectReceived();
            return false;
        }
        frame.dataLength = dataLength;
        SetReadableData();
        break;
    }
    case kAck:
    case kNak:
    case kEot:
        frame.leadNumber = ParseDecimalN(AsText(bytes + 1, kLeadDigits), kLeadDigits);
        frame.code = bytes[0] == kAck ? kCodeAck : bytes[0] == kNak ? kCodeNak : kCodeEot;
        break;
    // The checksum was right but the first byte is foreign. RejectReceived clears checksumOk,
    // which makes the return below false.
    default:
        RejectReceived();
        break;
    }
    return frame.checksumOk;
}

bool TransferMessage::CopyReceivedFrame(const TransferMessage& other)
{
    // Variants differ in buffer size: a 400-byte J300 frame does not fit the 257 bytes of a Base
    // message.
    if (other.m_receivedCount > m_receive.buffer.size()) {
        m_receive.Reset();
        m_receivedCount = m_readPos = m_readLeft = 0;
        return false;
    }
    // Assigning the whole frame would also take over the other buffer and its size, so this one is
    // set aside, filled and put back.
    std::vector<std::uint8_t> buffer = std::move(m_receive.buffer);
    std::copy_n(other.m_receive.buffer.begin(), other.m_receivedCount, buffer.begin());
    m_receive = other.m_receive;
    m_receive.buffer = std::move(buffer);
    m_receivedCount = other.m_receivedCount;
    // Reading starts at the beginning of the data, however far the other message had read.
    SetReadableData();
    return true;
}

void TransferMessage::SetReadableData()
{
    m_readPos = m_readLeft = 0;
    // Only an STX record carries data; after a reply the window stays empty.
    if (!m_receive.checksumOk || m_fileMode || m_receive.buffer[0] != kStx)
        return;
    // Readers stop at a NUL as they stop at the end of the data.
    const std::uint8_t* data = m_receive.buffer.data() + m_receive.dataStart;
    m_readPos = m_receive.dataStart;
    // With ten data bytes and a NUL at offset 4, m_readLeft becomes 4.
    m_readLeft = std::size_t(std::find(data, data + m_receive.dataLength, 0) - data);
}

bool TransferMessage::OpenSerialLink(int portIndex, std::uint32_t baudRate, int parity, int dataBits, int stopBits)
{
    m_fileMode = false;
    m_link.reset();  // the old link closes its port before the new one opens it
    m_linkError = kLinkOk;
    auto link = std::make_unique<SIO>();
    if (!link->Open(portIndex, baudRate, parity, dataBits, stopBits)) {
        // Only the missing module is recorded; after other failures m_linkError stays kLinkOk and
        // the false result is the sole sign.
        if (link->GetLastError() == kSerialNoLinkModule)
            m_linkError = kLinkNoModule;
        return false;
    }
    AttachLink(std::move(link));
    return true;
}

void TransferMessage::AttachLink(std::unique_ptr<BaseIO> link, bool fileMode)
{
    // Without this, the move below would point m_link at the new link while the old one is still
    // being destroyed.
    m_link.reset();
    m_link = std::move(link);
    m_fileMode = fileMode;
    if (m_link)
        m_link->SetOwner(this);
}

void TransferMessage::ResetCounters()
{
    m_state = kStateIdle;
    m_abort = false;
    m_repeatCount = m_badFrameCount = m_noReplyCount = m_nakCount = 0;
    m_bytesDone = 0;
    m_bytesExpected = 110000;
    m_blockNumber = 0;
    m_detailCount = 0;
    m_driverProgress = 0;
    m_skippedObjects = 0;
    m_currentName.clear();
    // Text 2, the version text, outlives the reset, as do the info text, time-out and retry limit.
    m_terminalTexts[0].clear();
    m_terminalTexts[1].clear();
    m_readSeries = {};
    m_uploadNotes.clear();
}

int TransferMessage::GetProgressPercent() const
{
    if (m_state == kStateIdle)
        return 0;
    if (m_state == kStateReady)
        return 100;
    const std::uint64_t expected = m_bytesExpected < 2 ? 1 : m_bytesExpected;
    // The product is taken in 64 bits because 100 times the count can overflow 32. 55000 of 110000
    // gives 50; 120000 would give 109 and is held at 99, since 100 is kept for kStateReady.
    return int(std::min<std::uint64_t>(std::uint64_t(m_bytesDone) * 100 / expected, 99));
}

void TransferMessage::SetTextCursor(std::uint32_t row, std::uint32_t column)
{
    m_textCursorRow = row;
    m_textCursorColumn = column;
}

const std::string& TransferMessage::GetTerminalText(int index) const
{
    // at() throws std::out_of_range for an index outside 0 to 2; a negative one turns into a huge
    // unsigned value and throws too.
    return m_terminalTexts.at(std::size_t(index));
}

void TransferMessage::SetTerminalText(int index, std::string text)
{
    m_terminalTexts.at(std::size_t(index)) = std::move(text);
}

bool TransferMessage::FailGroupTooLarge()
{
    m_state = kStateError;
    m_infoText = LoadResString(kStringGroupTooLarge);
    // The fixed false lets WriteGroup return this call's result directly.
    return false;
}
