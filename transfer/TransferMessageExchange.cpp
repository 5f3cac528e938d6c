// Sending frames and waiting for the terminal's replies, with retries, on the user-interface thread.
#include "transfer/TransferMessage.h"

#include "core/MsTimer.h"
#include "core/NumberFormat.h"
#include "platform/Clock.h"
#include "platform/PumpHook.h"
#include "transfer/BaseIO.h"

#include <array>

namespace {

// Sends a block of bytes over m_link, waits for the reply and sorts it into a result code,
// repeating until a reply is accepted or the retries run out. Exchange does this for record
// frames, raw blocks and text blocks alike; they differ in how the bytes are built and how long a
// reply may be. The waiting loops call Poll, which pumps events, so other code can run in the
// middle of an exchange and set m_abort, and the loops end as soon as they see it. In file mode a
// successful write counts as an acknowledgement.
constexpr std::uint32_t kBreakMs = 50;
constexpr std::uint32_t kRefreshIntervalMs = 1000;
constexpr std::size_t kTextBlockReplyLength = 6;

// CRC-16/ARC: reflected polynomial 0xA001.
constexpr std::array<std::uint16_t, 256> MakeCrcTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        // Each entry is the CRC of one byte value after eight shifts: entry 1 goes 0x0001, 0xA001,
        // 0xF001 and so on to 0xC0C1.
        std::uint16_t crc = std::uint16_t(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

} // namespace

int TransferMessage::Poll()
{
    return m_abort ? -1 : WaitAndPump();
}

int TransferMessage::WaitAndPump()
{
    // PumpEvents can run handlers that poll again; such a nested call returns at once, without
    // pumping, refreshing or sleeping.
    if (m_pumpBusy)
        return 0;
    m_pumpBusy = true;
    struct BusyGuard
    {
        bool& busy;
        // Clearing the flag in a destructor covers an exception from the pump or the dialog too; a
        // flag left set would turn later polls into no-ops.
        ~BusyGuard() { busy = false; }
    } guard{m_pumpBusy};

    PumpEvents();
    if (m_dialog && !m_fileMode) {
        // A clock that went backwards gives a huge difference and refreshes too.
        const std::uint32_t now = Clock::NowMs();
        // Progress shows on the next poll, while an unchanged state is redrawn only after more
        // than 1000 ms: last drawn at 5000, it waits at 6000 and refreshes at 6001.
        if (m_bytesDone != m_refreshedBytesDone || m_detailCount != m_refreshedDetailCount ||
            now - m_lastRefresh > kRefreshIntervalMs) {
            m_refreshedBytesDone = m_bytesDone;
            m_refreshedDetailCount = m_detailCount;
            m_lastRefresh = now;
            m_dialog->RefreshStatus();
        }
    }
    Clock::SleepMs(1);
    // m_abort is read again because the events just pumped may have set it.
    return m_abort ? -1 : 0;
}

bool TransferMessage::KeepRunning()
{
    Poll();
    if (m_abort) {
        m_state = kStateAborted;
        return false;
    }
    return m_state < kStateReady;
}

int TransferMessage::Finish(int result)
{
    m_lastResult = result;
    return result;
}

int TransferMessage::Stopped()
{
    m_state = kStateAborted;
    return kResultOther;
}

// Returns false only on an abort. The time is tested before each poll, so 0 ms succeeds without
// polling.
bool TransferMessage::WaitPolling(std::uint32_t ms)
{
    MsTimer timer;
    while (timer.GetElapsed() < ms)
        if (Poll() < 0)
            return false;
    return true;
}

bool TransferMessage::SendBreaks(int breakCount)
{
    for (int i = 0; i < breakCount; ++i) {
        m_link->SetBreak();
        const bool held = WaitPolling(kBreakMs);
        // The break is cleared before the result is looked at, so an abort during the wait does
        // not leave the line held.
        m_link->ClearBreak();
        // A single break is followed by a pause of 1000 ms, several by 500 ms each: three breaks
        // take at least 3 * (50 + 500) = 1650 ms.
        if (!held || !WaitPolling(breakCount <= 1 ? 1000 : 500))
            return false;
    }
    m_link->PurgeTx();
    m_link->PurgeRx();
    return true;
}

int TransferMessage::SendFrameAndWait(std::uint32_t timeoutMs, bool sendBreak, int breakCount)
{
    // A transfer file cannot answer a version query; it counts as answered.
    if (m_fileMode && m_send.code == kCodeVersionQuery) {
        m_receive.code = kCodeVersionQuery;
        return Finish(kResultOk);
    }
    return Exchange(GetSendBytes(), timeoutMs, sendBreak, breakCount, GetMaxFrameLength());
}

int TransferMessage::SendAndWaitAck()
{
    return SendFrameAndWait(m_replyTimeout, false, 1);
}

// Makes up to m_retries + 1 attempts and returns the result of the last one. A missing link counts
// as a refused write on each attempt. An abort or a negative read count ends the loop at once,
// without using the remaining retries.
int TransferMessage::Exchange(std::span<const std::uint8_t> bytes, std::uint32_t timeoutMs, bool sendBreak,
                              int breakCount, std::size_t maxReply)
{
    int result = kResultWriteRefused;
    for (std::uint32_t attempt = 0; attempt <= m_retries; ++attempt) {
        if (m_link && sendBreak && !SendBreaks(breakCount))
            return Finish(Stopped());
        if (attempt > 0)
            ++m_repeatCount;
        if (!m_link || !m_link->Write(bytes)) {
            result = kResultWriteRefused;
            continue;
        }
        if (m_fileMode) {
            m_receive.code = kCodeAck;
            return Finish(kResultOk);
        }
        // The reply timer starts only when the transmit queue is empty, so a long block on a slow
        // line does not use up the reply time.
        while (m_link->GetTxQueueCount() > 0)
            if (Poll() < 0)
                return Finish(Stopped());

        m_receive.code = kCodeEmpty;
        MsTimer timer;
        // Waiting here for the first byte keeps events pumped; ReadWait then gets the full
        // timeoutMs again, so an attempt can last longer than one timeout.
        while (m_link->GetRxQueueCount() == 0 && timer.GetElapsed() < timeoutMs)
            if (Poll() < 0)
                return Finish(Stopped());
        int count = 0;
        if (m_link->GetRxQueueCount() > 0) {
            count = m_link->ReadWait({m_receive.buffer.data(), maxReply}, kEtx, timeoutMs);
            if (count < 0)
                return Finish(m_abort ? Stopped() : kResultOther);
        }
        if (m_abort)
            return Finish(Stopped());
        m_receivedCount = std::size_t(count);
        result = maxReply == 1 ? ClassifySingleByteReply() : ClassifyReply();
        if (result == kResultOk)
            break;
        // Leftovers of a damaged reply would otherwise be read as the start of the reply to the
        // next attempt.
        if (result == kResultBadFrame)
            m_link->PurgeRx();
    }
    return Finish(result);
}

// Needs both an accepted exchange and an ACK code, since Exchange also accepts other codes. Only
// then does m_bytesDone grow, which makes the next poll refresh the dialog.
bool TransferMessage::SendAndConfirm(std::uint32_t dataSize, bool startNext)
{
    if (m_abort) {
        m_state = kStateAborted;
        return false;
    }
    BuildFrame();
    if (SendAndWaitAck() != kResultOk || m_receive.code != kCodeAck) {
        m_state = m_abort ? kStateAborted : kStateError;
        return false;
    }
    m_bytesDone += dataSize;
    if (startNext) {
        // Code and number are copied before BeginMessage starts the new message, which then
        // carries the same code and the next number: 7 is followed by 8.
        const std::int32_t code = m_send.code;
        const std::uint32_t sequence = m_send.sequenceNumber;
        BeginMessage(code);
        SetSendSequence(sequence + 1);
    }
    return true;
}

// Depends on ParseReceived having set code and frameLength. When parsing fails, a frameLength of 0
// means silence and any other value a damaged frame; each case has its own counter.
int TransferMessage::ClassifyReply()
{
    if (ParseReceived(m_receivedCount)) {
        if (m_receive.code == kCodeEmpty)
            return kResultOther;
        if (m_receive.code == kCodeNak) {
            ++m_nakCount;
            return kResultNak;
        }
        return kResultOk;
    }
    if (m_receive.frameLength == 0) {
        ++m_noReplyCount;
        return kResultNoReply;
    }
    ++m_badFrameCount;
    return kResultBadFrame;
}

// A driver block is answered by one control byte instead of a frame.
int TransferMessage::ClassifySingleByteReply()
{
    m_readPos = m_readLeft = 0;
    m_receive.frameLength = std::uint32_t(m_receivedCount);
    // With nothing received, 0 stands in so that an old buffer byte is not taken for a reply; the
    // count test below then reports no reply. EOT is accepted like ACK, so callers must look at
    // the code.
    const std::uint8_t reply = m_receivedCount == 1 ? m_receive.buffer[0] : 0;
    m_receive.code = reply == kAck ? kCodeAck : reply == kNak ? kCodeNak : reply == kEot ? kCodeEot : kCodeEmpty;
    if (m_receivedCount == 0) {
        ++m_noReplyCount;
        return kResultNoReply;
    }
    if (m_receive.code == kCodeNak) {
        ++m_nakCount;
        return kResultNak;
    }
    if (m_receive.code == kCodeEmpty) {
        ++m_badFrameCount;
        return kResultBadFrame;
    }
    return kResultOk;
}

// Waits for a frame the terminal sends and acknowledges a good one. Silence and read errors are
// retried without an answer, and only a damaged frame is answered with NAK.
int TransferMessage::ReceiveFrame()
{
    if (m_fileMode)
        return Finish(kResultOk);
    int result = kResultOther;
    for (std::uint32_t attempt = 0; attempt <= m_retries; ++attempt) {
        if (attempt > 0)
            ++m_repeatCount;
        m_receive.code = kCodeEmpty;
        const int count =
            m_link ? m_link->ReadWait({m_receive.buffer.data(), GetMaxFrameLength()}, kEtx, m_replyTimeout) : -1;
        if (m_abort)
            return Finish(Stopped());
        if (count <= 0) {
            result = kResultOther;
            continue;
        }
        m_receivedCount = std::size_t(count);
        result = ClassifyReply();
        if (result == kResultOk) {
            ReplyToReceived(kCodeAck);
            break;
        }
        // No NAK goes out on the last attempt, because nobody would read the frame sent again in
        // response.
        if (result == kResultBadFrame && attempt < m_retries)
            ReplyToReceived(kCodeNak);
    }
    return Finish(result);
}

// Reads once, with no retry and no acknowledgement. A count of 0 goes through ClassifyReply and is
// counted as no reply, while a negative count is kResultOther.
int TransferMessage::ReceiveReply()
{
    if (m_fileMode) {
        m_receive.code = kCodeAck;
        return Finish(kResultOk);
    }
    m_receive.code = kCodeEmpty;
    const int count =
        m_link ? m_link->ReadWait({m_receive.buffer.data(), GetMaxFrameLength()}, kEtx, m_replyTimeout) : -1;
    if (m_abort)
        return Finish(Stopped());
    if (count < 0)
        return Finish(kResultOther);
    m_receivedCount = std::size_t(count);
    return Finish(ClassifyReply());
}

void TransferMessage::ReplyToReceived(std::int32_t code)
{
    BeginMessage(code);
    // The purge comes before the write, so it cannot discard the answer to this NAK. Callers reach
    // this point only after a successful read, so m_link is set.
    if (code == kCodeNak)
        m_link->PurgeRx();
    m_link->Write(GetSendBytes());
}

int TransferMessage::SendRawBlock(std::uint32_t address, std::span<const std::uint8_t> bytes, std::uint32_t timeoutMs)
{
    // The count travels in one byte.
    if (bytes.size() > 255)
        return Finish(kResultWriteRefused);
    // The address travels as its low 24 bits, high byte first: 0x012345 becomes 01 23 45.
    std::vector<std::uint8_t> frame = {kStx, std::uint8_t(address >> 16), std::uint8_t(address >> 8),
                                       std::uint8_t(address), std::uint8_t(bytes.size())};
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    // Computed before ETX is appended, so the CRC covers address, count and data but neither STX
    // nor ETX. It follows ETX, high byte first.
    const std::uint16_t crc = Crc16(0, std::span(frame).subspan(1));
    frame.push_back(kEtx);
    frame.push_back(std::uint8_t(crc >> 8));
    frame.push_back(std::uint8_t(crc));
    return Exchange(frame, timeoutMs, false, 1, 1);
}

int TransferMessage::SendTextBlock(std::span<const std::uint8_t> bytes, std::uint32_t timeoutMs)
{
    std::vector<std::uint8_t> frame = {kStx};
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    // The checksum is taken over STX and the data, before its own digits and ETX are added.
    for (char digit : FormatHexFixed(Checksum(frame), 2))
        frame.push_back(std::uint8_t(digit));
    frame.push_back(kEtx);
    return Exchange(frame, timeoutMs, false, 1, kTextBlockReplyLength);
}

// The crc argument lets a sum continue over several pieces. From 0, the single byte 0x01 picks
// entry 1 and gives 0xC0C1.
std::uint16_t TransferMessage::Crc16(std::uint16_t crc, std::span<const std::uint8_t> bytes)
{
    for (std::uint8_t byte : bytes)
        crc = std::uint16_t(kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8));
    return crc;
}
