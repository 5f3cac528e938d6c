#pragma once

// A terminal for transfer tests: it records the frames it receives and answers them as a test
// scripts it. ScriptedTerminalLink puts it behind an in-process link; PtyTerminal runs it on the far
// end of a pseudo-terminal. Frames are built here by hand, independently of TransferMessage.
//
// Scripted answers come first. Without one, the terminal acknowledges every frame, unless
// BehaveAsTerminal was called: then it answers as a terminal does (see TerminalProfile).

#include "core/MsTimer.h"
#include "transfer/BaseIO.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Two upper-case hexadecimal digits of the byte sum, as frames carry it.
inline std::string ChecksumText(std::span<const std::uint8_t> bytes)
{
    unsigned sum = 0;
    for (std::uint8_t b : bytes)
        sum += b;
    char text[3];
    std::snprintf(text, sizeof text, "%02X", sum & 0xFF);
    return text;
}

// A frame of the protocol: the given body (everything before the checksum), checksum, ETX.
inline Bytes FrameOf(std::string_view body)
{
    Bytes frame = ToBytes(body);
    for (char c : ChecksumText(frame))
        frame.push_back(std::uint8_t(c));
    frame.push_back(0x03);
    return frame;
}

// A record frame: STX, lead "01", the sequence number, the letters, the data length, the data.
inline Bytes RecordFrame(std::string_view letters, std::string_view data, unsigned sequence = 0,
                         int sequenceDigits = 2)
{
    char header[48];
    std::snprintf(header, sizeof header, "\x02" "01%0*u%.2s%03zu", sequenceDigits, sequence, letters.data(),
                  data.size());
    return FrameOf(std::string(header) + std::string(data));
}

// A reply frame (ACK 0x06, NAK 0x15, EOT 0x04) with lead number 01.
inline Bytes ReplyFrame(std::uint8_t control)
{
    return FrameOf(std::string(1, char(control)) + "01");
}

// What a terminal says of the driver in one of its controller slots.
struct TerminalDriverEntry
{
    std::uint32_t code = 0;
    std::string name;
    unsigned major = 0, minor = 0, build = 0;
};

// One block of a driver image as it arrived: its load address and its bytes (raw blocks), or one
// text line (text images, address 0).
struct DriverBlock
{
    std::uint32_t address = 0;
    Bytes bytes;
};

// How a terminal answers once BehaveAsTerminal is on:
// - every record frame is checked (length, checksum, ETX); a bad one gets NAK, a good one ACK;
// - "VQ" is answered by "VS" with the two identity fields, "DD" by "DR" with the drivers below;
// - a driver "DL" (its sixth field a load address, "70000" or "78000") starts a driver image: raw
//   blocks (STX, 24-bit address, count, bytes, ETX, CRC-16) each answered by one ACK byte, the end
//   block (address 0xFFFFFF) by ACK and the CRC-16 of the whole image, high byte first; or text lines
//   answered by ACK frames up to the "Q" line. The loaded driver then takes the slot of its address
//   (size 0 at 78000 erases controller 2's);
// - every other record except the control records and the Unicode characters ("UC", which become
//   the terminal's fonts) is kept; the host's EOT makes the records kept
//   since the previous EOT the terminal's project (when there were any);
// - code 7 ("MP") is acknowledged and the project sent back: "PR" (byte count and four zero words),
//   the kept frames as they came, then EOT; "ML" sends back only the "TL" frames and EOT. Each frame
//   follows the host's ACK; a NAK gets the same frame again.
struct TerminalProfile
{
    int sequenceDigits = 2;       // 4 for the ZAV90 frame layout
    std::uint8_t groupEnd = '#';  // 0x01 for the ZAV90 frame layout
    // The terminal-version text the host makes of "VS" is field 2, a blank, field 1.
    std::string versionField1;
    std::string versionField2;
    bool textDriverImages = false;  // driver images come as text lines
    bool answersEot = false;        // the modem-transfer models answer the host's EOT with ACK
    std::vector<TerminalDriverEntry> drivers;  // controller 1 first; "DD" reports these
    std::vector<std::string> refused;     // letters of records the terminal answers with NAK (a fault)
    std::vector<std::string> unanswered;  // letters of records the terminal leaves unanswered (a fault)
    bool wrongImageCrc = false;           // answers the end of a raw driver image with a wrong CRC (a fault)
};

// What the terminal does with the next frame.
struct TerminalAnswer
{
    enum Kind { Ack, Nak, Silent, BadChecksum, Send, RefuseWrite };
    TerminalAnswer(Kind kind = Ack, Bytes bytes = {}) : kind(kind), bytes(std::move(bytes)) {}
    static TerminalAnswer Sending(Bytes answer) { return {Send, std::move(answer)}; }

    Kind kind;
    Bytes bytes;  // the answer of kind Send
};

class SimulatedTerminal
{
public:
    // Answers to the next frames, in order; when they are used up every frame is acknowledged.
    void Script(std::vector<TerminalAnswer> answers) { m_script.assign(answers.begin(), answers.end()); }
    void Add(TerminalAnswer answer) { m_script.push_back(std::move(answer)); }

    // True (and the answer used) when the next frame is to be refused before it reaches the terminal.
    bool TakeRefusal()
    {
        if (m_script.empty() || m_script.front().kind != TerminalAnswer::RefuseWrite)
            return false;
        m_script.pop_front();
        return true;
    }

    // The transmissions of an upload: the first goes out at once (TakeUpload), each of the others
    // answers the host's next reply (ACK or NAK), so a resent frame is simply the next one listed.
    void Upload(std::vector<Bytes> transmissions) { m_uploads.assign(transmissions.begin(), transmissions.end()); }
    Bytes TakeUpload()
    {
        if (m_uploads.empty())
            return {};
        Bytes next = std::move(m_uploads.front());
        m_uploads.pop_front();
        return next;
    }

    // Answers as a terminal from now on (when no scripted answer is queued).
    void BehaveAsTerminal(TerminalProfile profile)
    {
        m_profile = std::move(profile);
        m_acting = true;
    }
    TerminalProfile& Profile() { return m_profile; }
    // The records of the last download, as their frames came.
    const std::vector<Bytes>& Project() const { return m_project; }
    // Changes the kept project as a change made on the terminal itself would: the data of each record
    // of those letters goes through edit and is framed again. The number of records changed.
    int EditProjectRecords(std::string_view letters, const std::function<std::string(const std::string&)>& edit);
    // The blocks of the last driver image, in order.
    const std::vector<DriverBlock>& DriverImage() const { return m_image; }

    // Takes bytes as they come over a byte stream and answers every complete frame.
    Bytes Feed(std::span<const std::uint8_t> bytes);

    // Records a frame and gives the bytes of the answer.
    Bytes Answer(std::span<const std::uint8_t> frame)
    {
        m_frames.emplace_back(frame.begin(), frame.end());
        TerminalAnswer answer;
        if (!m_script.empty()) {
            answer = std::move(m_script.front());
            m_script.pop_front();
        } else if (m_acting) {
            return Act(frame);
        }
        if (frame.empty() || frame[0] != 0x02)
            return TakeUpload();
        switch (answer.kind) {
        case TerminalAnswer::Ack: return ReplyFrame(0x06);
        case TerminalAnswer::Nak: return ReplyFrame(0x15);
        case TerminalAnswer::BadChecksum: return ToBytes("\x06" "0100\x03");
        case TerminalAnswer::Send: return answer.bytes;
        case TerminalAnswer::Silent:
        case TerminalAnswer::RefuseWrite: break;
        }
        return {};
    }

    // Every frame received, in order.
    const std::vector<Bytes>& Frames() const { return m_frames; }

private:
    Bytes Act(std::span<const std::uint8_t> frame);
    Bytes ActOnRecord(const std::string& letters, const std::string& data);
    Bytes ActOnDriverBlock(std::span<const std::uint8_t> frame);
    Bytes ActOnReply(std::uint8_t control);
    Bytes StartSending(std::vector<Bytes> frames);
    Bytes Record(std::string_view letters, std::string_view data) const
    {
        return RecordFrame(letters, data, 0, m_profile.sequenceDigits);
    }
    void FinishDriverLoad();

    std::deque<TerminalAnswer> m_script;
    std::deque<Bytes> m_uploads;
    std::vector<Bytes> m_frames;

    bool m_acting = false;
    TerminalProfile m_profile;
    std::vector<Bytes> m_received;  // records kept since the last EOT
    std::vector<Bytes> m_project;
    std::deque<Bytes> m_sending;    // what is still to go back to the host; front: the frame last sent
    Bytes m_stream;                 // bytes fed that do not yet make a frame
    struct DriverLoad
    {
        TerminalDriverEntry driver;
        std::uint32_t address = 0;
        std::uint32_t size = 0;
    };
    std::optional<DriverLoad> m_load;
    std::vector<DriverBlock> m_image;
};

// An in-process link to a SimulatedTerminal. Waits poll the owning message like a real link, so a
// SteppedClock lets time-outs pass at once.
class ScriptedTerminalLink final : public BaseIO
{
public:
    explicit ScriptedTerminalLink(SimulatedTerminal& terminal) : m_terminal(terminal) {}

    // Bytes the terminal sends unasked, such as the first frame of an upload.
    void Queue(std::span<const std::uint8_t> bytes) { m_rx.insert(m_rx.end(), bytes.begin(), bytes.end()); }
    // What happened on the line besides frames: "break", "clear break", "purge rx", "purge tx".
    const std::vector<std::string>& Events() const { return m_events; }
    int Writes() const { return m_writes; }

    int CheckStatus() override { return PollOwnerWhenIdle(); }
    bool SetBreak() override { return Log("break"); }
    bool ClearBreak() override { return Log("clear break"); }
    bool PurgeRx() override
    {
        m_rx.clear();
        return Log("purge rx");
    }
    bool PurgeTx() override { return Log("purge tx"); }
    bool Write(std::span<const std::uint8_t> bytes) override
    {
        ++m_writes;
        if (m_terminal.TakeRefusal())
            return false;
        Queue(m_terminal.Answer(bytes));
        return true;
    }
    int Read(std::span<std::uint8_t> buffer, std::uint32_t firstTimeoutMs) override
    {
        return Receive(buffer, std::nullopt, firstTimeoutMs);
    }
    int ReadWait(std::span<std::uint8_t> buffer, std::uint8_t endByte, std::uint32_t firstTimeoutMs) override
    {
        return Receive(buffer, endByte, firstTimeoutMs);
    }
    std::size_t GetTxQueueCount() override { return 0; }
    std::size_t GetRxQueueCount() override { return m_rx.size(); }

private:
    int Receive(std::span<std::uint8_t> buffer, std::optional<std::uint8_t> endByte, std::uint32_t firstTimeoutMs)
    {
        MsTimer timer;
        while (m_rx.empty()) {
            if (timer.GetElapsed() >= firstTimeoutMs)
                return 0;
            if (const int status = CheckStatus(); status < 0)
                return status;
        }
        std::size_t count = 0;
        while (count < buffer.size() && !m_rx.empty()) {
            buffer[count] = m_rx.front();
            m_rx.pop_front();
            if (buffer[count++] == endByte)
                break;
        }
        return int(count);
    }

    bool Log(const char* event)
    {
        m_events.emplace_back(event);
        return true;
    }

    SimulatedTerminal& m_terminal;
    std::deque<std::uint8_t> m_rx;
    std::vector<std::string> m_events;
    int m_writes = 0;
};
