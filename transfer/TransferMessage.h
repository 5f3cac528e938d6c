#pragma once

#include "transfer/TransferCodes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class BaseIO;
class ProjectServices;

// The frame sizes of a terminal family. The terminal model chooses the variant of its transfers.
enum class TransferVariant {
    Base,    // 256-byte frames, 2 sequence digits, group end '#' (TransferMessage)
    ZAV90,   // 256-byte frames, 4 sequence digits, group end 0x01 (ZAV90_TransferMessage)
    J300,    // 512-byte frames (J300_TransferMessage)
    Size4k,  // 1015-byte frames (TransferMessage4k)
    J50,     // 100-byte frames (J50_TransferMessage)
};

// A frame being built for sending or last received, and what its header said.
struct TransferFrame
{
    std::vector<std::uint8_t> buffer;  // the variant's maximum frame length plus one byte
    std::size_t dataStart = 0;         // offset of the data: the header length
    std::uint32_t leadNumber = 1;
    std::uint32_t sequenceNumber = 0;  // 0 for a record's first frame, +1 for each continuation
    std::int32_t code = kCodeEmpty;    // RecordCode
    std::uint32_t dataLength = 0;
    std::uint32_t frameLength = 0;     // up to and including ETX
    bool etxOk = false;
    bool checksumOk = false;

    void Reset();
};

// The transfer dialog as the waiting loops see it: refreshed while a transfer runs.
class TransferStatusView
{
public:
    virtual ~TransferStatusView() = default;
    virtual void RefreshStatus() = 0;
};

// One transfer with a terminal: the frame being filled for sending and the frame last received,
// the text fields inside them, the exchange with acknowledgements and retries over the link it
// owns, and the state, counters and progress the transfer dialog shows.
//
// Every wait polls the link and pumps the user interface (platform/PumpHook.h), so Stop (the
// abort flag) is seen at the next wait; all times come from platform/Clock.h.
class TransferMessage
{
public:
    explicit TransferMessage(TransferVariant variant = TransferVariant::Base);
    ~TransferMessage();
    TransferMessage(const TransferMessage&) = delete;
    TransferMessage& operator=(const TransferMessage&) = delete;

    TransferVariant GetVariant() const { return m_variant; }

    // Frame layout of the variant.
    std::uint8_t GetGroupEnd() const;
    std::uint32_t GetMaxFrameLength() const;
    std::uint32_t GetMaxDataLength() const;
    std::uint32_t GetHeaderLength() const;
    std::uint32_t GetSequenceDigits() const;
    static constexpr std::uint32_t kLeadDigits = 2;
    static constexpr std::uint32_t kLengthDigits = 3;
    static constexpr std::uint32_t kCodeLetterCount = 2;
    static constexpr std::uint32_t kMinFrameLength = 6;

    // ---- Frames -------------------------------------------------------------------------------
    // Resets the send frame and builds it with code: an empty record frame ready for fields, or a
    // reply (ACK, NAK, EOT) for codes 1 to 3.
    void BeginMessage(std::int32_t code);
    void SetSendSequence(std::uint32_t sequence);
    // Writes header, checksum and ETX around the data of the send frame.
    void BuildFrame();
    const TransferFrame& GetSendFrame() const { return m_send; }
    std::span<const std::uint8_t> GetSendBytes() const;

    // Takes bytes as read from the link into the receive frame and judges them; true when sound.
    // Bytes beyond the maximum frame length are not looked at.
    bool ParseFrame(std::span<const std::uint8_t> bytes);
    const TransferFrame& GetReceivedFrame() const { return m_receive; }
    std::int32_t GetReceivedCode() const { return m_receive.code; }
    // Takes over another message's received frame; false (and nothing received) when it does not
    // fit this variant's buffer.
    bool CopyReceivedFrame(const TransferMessage& other);

    // Sum of the bytes modulo 256.
    static std::uint8_t Checksum(std::span<const std::uint8_t> bytes);

    // ---- Writers: 1 when written, 0 (frame unchanged) when the field does not fit -------------
    int PutField(std::string_view text, bool terminate);  // the text up to a NUL, LF when terminate
    int PutString(std::string_view text);                 // ANSI or OEM bytes as the record wants them
    int PutULong(std::uint32_t value);
    int PutLong(std::int32_t value);
    int PutUShort(std::uint32_t value);  // larger values keep their low five digits
    int PutShort(std::int32_t value);    // '-' and at most five digits of the magnitude
    int PutDouble(double value);         // "%g"
    int PutByte(std::uint8_t byte, bool terminate);  // a NUL byte writes only the LF
    int PutEmptyField();
    int PutEnq();
    int PutBel();
    int PutGroupEnd();
    int PutRecordTag(std::string_view tag);       // the object's record tag as a field
    int PutRaw(std::span<const std::uint8_t> bytes);  // NUL bytes are left out
    int PutEscapedByte(std::uint8_t byte);
    std::uint32_t GetFreeSpace() const;
    std::uint32_t GetDataLength() const { return m_send.dataLength; }
    std::uint32_t TruncateData(std::uint32_t mark);

    // Writes one group of fields that must not be split between frames: when writeGroup does not
    // fit, the frame is cut back, sent and confirmed, and the group goes again into the next frame
    // of the record. False when sending failed, or when the group does not fit even an empty frame
    // (state 38 and the info text say so); writeGroup returns whether all its fields fitted.
    template <typename Writer>
    bool WriteGroup(Writer&& writeGroup);

    // ---- Readers of the received record's data -------------------------------------------------
    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
    // The field up to LF or group end; keeps maxChars characters of it. 0 at a marker or the end.
    int GetField(std::string& text, std::size_t maxChars = kNoLimit);
    int GetString(std::string& text);  // a field of up to a frame's length; nothing in file mode
    int GetULong(std::uint32_t& value);
    int GetUInt(std::uint32_t& value) { return GetULong(value); }
    int GetLong(std::int32_t& value);
    int GetMagnitude(std::int32_t& value);
    int GetDouble(double& value);
    bool WasFieldEmpty() const { return m_fieldEmpty; }
    int SkipPastGroupEnd();
    int SkipPastEnq();
    std::uint8_t PeekByte() const;
    int GetByte(std::uint8_t& byte);
    int GetUntil(std::string& text, std::size_t maxChars, std::uint8_t stopByte);
    int GetRaw(std::span<std::uint8_t> bytes);
    int GetEscapedByte(std::uint8_t& byte);
    std::size_t GetBytesLeft() const { return m_readLeft; }

    // ---- Links ---------------------------------------------------------------------------------
    // Opens the serial port (index 0 is COM1) as the link; false when the port cannot be opened.
    bool OpenSerialLink(int portIndex, std::uint32_t baudRate, int parity, int dataBits, int stopBits);
    // Makes link the message's link (replacing and closing any other) with this message as owner.
    // In file mode frames are written without waiting and count as acknowledged.
    void AttachLink(std::unique_ptr<BaseIO> link, bool fileMode = false);
    BaseIO* GetLink() const { return m_link.get(); }
    bool IsFileMode() const { return m_fileMode; }
    // Opens the TCP/IP link to host (see CTCPTransfer): 0 when the transfer connection is up, else
    // the TcpLinkError (-1 when the link could not be made). Clears file mode.
    int OpenTcpLink(const std::string& host, std::uint16_t transferPort, std::uint16_t controlPort, bool switchFlag,
                    const std::string& user, const std::string& password);
    // Disconnects the TCP/IP link (switching the terminal back to run mode when the link switched it);
    // 1 for any other link. 0 when closing or the switch failed; GetLinkError says why.
    int CloseTcpLink();
    // Makes an existing transfer file the link and sets file mode: what is sent is appended to the
    // file when the link closes. 1 when open; throws FileError when the file cannot be opened.
    int OpenFileLink(const std::string& path);
    // Closes and deletes the link (the file link writes its file, which may throw FileError) and
    // clears file mode; 1.
    int CloseLink();
    // The TCP/IP link's last error (TcpLinkError), 0 for other links (kLinkNoModule when a serial
    // link could not open for want of the links module), and its message.
    int GetLinkError() const;
    std::string GetLinkErrorText() const;

    // ---- Exchange ------------------------------------------------------------------------------
    // Sends the built send frame and waits for the reply, with retries; optionally wakes the
    // terminal with breakCount line breaks first. Returns and keeps a TransferResult.
    int SendFrameAndWait(std::uint32_t timeoutMs, bool sendBreak, int breakCount);
    int SendAndWaitAck();
    // Builds and sends the frame; true on an ACK, which adds dataSize to the bytes done and, with
    // startNext, begins the next frame of the record. Failure sets state 38 (37 after Stop).
    bool SendAndConfirm(std::uint32_t dataSize, bool startNext);
    // Reads one frame of an upload and answers it (ACK, or NAK to a bad frame).
    int ReceiveFrame();
    // Reads one reply frame (such as the answer to EOT) without answering it.
    int ReceiveReply();
    int ClassifyReply();
    // Polls once; false with state 37 after Stop, false once an end state is reached.
    bool KeepRunning();
    int Poll();          // -1 after Stop, else pumps once
    int WaitAndPump();   // pumps the user interface once and sleeps 1 ms; -1 after Stop

    // Driver load frames: a raw block (STX, 24-bit address, count, bytes, ETX, CRC-16) answered by
    // one byte, and a text block (STX, bytes, checksum, ETX).
    int SendRawBlock(std::uint32_t address, std::span<const std::uint8_t> bytes, std::uint32_t timeoutMs);
    int SendTextBlock(std::span<const std::uint8_t> bytes, std::uint32_t timeoutMs);
    static std::uint16_t Crc16(std::uint16_t crc, std::span<const std::uint8_t> bytes);

    // ---- State, counters and progress ----------------------------------------------------------
    void ResetCounters();
    int GetProgressPercent() const;

    std::int32_t GetState() const { return m_state; }
    void SetState(std::int32_t state) { m_state = state; }
    bool GetAbortFlag() const { return m_abort; }
    void SetAbortFlag(bool abort) { m_abort = abort; }  // Stop pressed
    std::uint32_t GetTimeout() const { return m_replyTimeout; }
    void SetTimeout(std::uint32_t ms) { m_replyTimeout = ms; }
    std::uint32_t GetRetries() const { return m_retries; }
    void SetRetries(std::uint32_t retries) { m_retries = retries; }
    std::int32_t GetLastResult() const { return m_lastResult; }
    std::uint32_t GetRepeatCount() const { return m_repeatCount; }
    std::uint32_t GetBadFrameCount() const { return m_badFrameCount; }
    std::uint32_t GetNoReplyCount() const { return m_noReplyCount; }
    std::uint32_t GetNakCount() const { return m_nakCount; }
    std::uint32_t GetBytesDone() const { return m_bytesDone; }
    void AddBytesDone(std::uint32_t bytes) { m_bytesDone += bytes; }
    std::uint32_t GetBytesExpected() const { return m_bytesExpected; }
    void SetBytesExpected(std::uint32_t bytes) { m_bytesExpected = bytes; }
    std::uint32_t GetBlockNumber() const { return m_blockNumber; }
    void SetBlockNumber(std::uint32_t number) { m_blockNumber = number; }
    std::uint32_t GetTextCursorRow() const { return m_textCursorRow; }
    std::uint32_t GetTextCursorColumn() const { return m_textCursorColumn; }
    void SetTextCursor(std::uint32_t row, std::uint32_t column);
    std::uint32_t GetSkippedObjects() const { return m_skippedObjects; }
    void AddSkippedObject() { ++m_skippedObjects; }
    std::uint32_t GetDetailCount() const { return m_detailCount; }
    void SetDetailCount(std::uint32_t count) { m_detailCount = count; }
    const std::string& GetCurrentName() const { return m_currentName; }
    void SetCurrentName(std::string name) { m_currentName = std::move(name); }
    // Texts 0 and 1 are the fields of the terminal's version answer, 2 the version text made of them.
    const std::string& GetTerminalText(int index) const;
    void SetTerminalText(int index, std::string text);
    const std::string& GetTerminalVersionText() const { return GetTerminalText(2); }
    // What an upload read but could not take as the terminal sent it, one line each, for the report
    // at its end; emptied with the counters.
    const std::vector<std::string>& GetUploadNotes() const { return m_uploadNotes; }
    void AddUploadNote(std::string note) { m_uploadNotes.push_back(std::move(note)); }
    const std::string& GetInfoText() const { return m_infoText; }
    void SetInfoText(std::string text) { m_infoText = std::move(text); }
    // What a reader carries from one received record to the next of the same transfer: records
    // that continue the one before them, and how many of them came so far.
    struct ReadSeries
    {
        bool armed = false;
        int count = 0;
    };
    ReadSeries& GetReadSeries() { return m_readSeries; }
    // 0 idle, 1 sending, 2 receiving (TransferDirection).
    std::int32_t GetDirection() const { return m_direction; }
    void SetDirection(std::int32_t direction) { m_direction = direction; }
    // Percent of the driver image sent so far.
    std::uint32_t GetDriverProgress() const { return m_driverProgress; }
    void SetDriverProgress(std::uint32_t percent) { m_driverProgress = percent; }
    ProjectServices* GetProject() const { return m_project; }
    void SetProject(ProjectServices* project) { m_project = project; }
    void SetDialog(TransferStatusView* dialog) { m_dialog = dialog; }
    TransferStatusView* GetDialog() const { return m_dialog; }

private:
    struct Layout;
    const Layout& GetLayout() const;

    int PutBytes(std::span<const std::uint8_t> bytes);
    std::uint8_t* SendDataEnd();
    const std::uint8_t* ReadPointer() const;
    void Consume(std::size_t count);
    bool ParseReceived(std::size_t count);
    void RejectReceived();
    void SetReadableData();
    bool FailGroupTooLarge();
    // One exchange: writes bytes and reads the reply of at most maxReply bytes, with retries.
    int Exchange(std::span<const std::uint8_t> bytes, std::uint32_t timeoutMs, bool sendBreak, int breakCount,
                 std::size_t maxReply);
    bool SendBreaks(int breakCount);
    bool WaitPolling(std::uint32_t ms);
    int Finish(int result);
    int Stopped();
    int ClassifySingleByteReply();
    void ReplyToReceived(std::int32_t code);

    TransferVariant m_variant;
    TransferFrame m_send;
    TransferFrame m_receive;
    std::size_t m_receivedCount = 0;  // bytes of the receive buffer that came from the link

    std::size_t m_readPos = 0;   // offset of the next unread data byte in the receive buffer
    std::size_t m_readLeft = 0;
    bool m_fieldEmpty = false;

    std::int32_t m_state = kStateIdle;
    bool m_abort = false;
    bool m_fileMode = false;
    std::uint32_t m_replyTimeout = 4000;
    std::uint32_t m_retries = 3;
    std::int32_t m_lastResult = kResultOk;
    std::uint32_t m_repeatCount = 0;
    std::uint32_t m_badFrameCount = 0;
    std::uint32_t m_noReplyCount = 0;
    std::uint32_t m_nakCount = 0;
    std::uint32_t m_bytesDone = 0;
    std::uint32_t m_bytesExpected = 110000;
    std::uint32_t m_blockNumber = 0;
    std::uint32_t m_textCursorRow = 0;
    std::uint32_t m_textCursorColumn = 0;
    std::uint32_t m_skippedObjects = 0;
    std::uint32_t m_detailCount = 0;
    std::int32_t m_direction = 0;
    std::uint32_t m_driverProgress = 0;
    std::string m_currentName;
    std::array<std::string, 3> m_terminalTexts;
    std::string m_infoText;
    std::vector<std::string> m_uploadNotes;
    ReadSeries m_readSeries;
    ProjectServices* m_project = nullptr;   // borrowed: the project being transferred
    TransferStatusView* m_dialog = nullptr; // borrowed
    std::unique_ptr<BaseIO> m_link;
    std::int32_t m_linkError = 0;  // TcpLinkError when the TCP/IP link could not be made

    bool m_pumpBusy = false;
    std::uint32_t m_lastRefresh = 0;
    std::uint32_t m_refreshedBytesDone = 0;
    std::uint32_t m_refreshedDetailCount = 0;
};

template <typename Writer>
bool TransferMessage::WriteGroup(Writer&& writeGroup)
{
    const std::uint32_t mark = GetDataLength();
    if (writeGroup())
        return true;
    TruncateData(mark);
    if (mark != 0) {
        if (!SendAndConfirm(0, true))
            return false;
        if (writeGroup())
            return true;
        TruncateData(0);
    }
    return FailGroupTooLarge();
}
