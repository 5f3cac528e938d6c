#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One frame of the control exchange with a terminal's TCP/IP control service:
//   command   "CMD:" word LF
//   text      "ADATA:" text LF
//   raw data  "RDATA:" 16-bit length (most significant byte first) and that many bytes
class CTCPFrame
{
public:
    enum Kind { Empty = 0, Raw = 1, Text = 2, Command = 3 };
    enum CommandCode {
        kSwitchToTransfer = 1,  // "SWITCH_TO_TR"
        kSwitchToRun = 2,       // "SWITCH_TO_RUN"
        kChallenge = 3,         // "CHALLENGE"
        kResponse = 4,          // "RESPONSE"
        kAccept = 5,            // "ACCEPT"
        kReject = 6,            // "REJECT"
    };

    static constexpr std::string_view kRawPrefix = "RDATA:";
    static constexpr std::string_view kTextPrefix = "ADATA:";
    static constexpr std::string_view kCommandPrefix = "CMD:";
    static constexpr std::size_t kRawHeaderLength = 8;  // prefix and the two length bytes

    // The word of a command code; empty for a code without one.
    static std::string_view CommandWord(int code);

    // Builds a frame of kind: raw data needs 1 to 65535 bytes; a text must not hold LF (it would
    // end the frame early); a command takes the code and ignores data. False (and the frame empty)
    // otherwise.
    bool Build(Kind kind, std::span<const std::uint8_t> data, int commandCode = 0);
    bool Build(Kind kind, std::string_view text, int commandCode = 0);
    // Reads a frame from bytes; false (and the frame empty) when the prefix is unknown, the frame is
    // cut short or a command word is not one of the table.
    bool Parse(std::span<const std::uint8_t> bytes);

    Kind GetKind() const { return m_kind; }
    int GetCommand() const { return m_command; }
    std::size_t GetPayloadLength() const { return m_payloadLength; }
    std::span<const std::uint8_t> GetPayload() const;
    std::string_view GetPayloadText() const;
    const std::vector<std::uint8_t>& GetBytes() const { return m_bytes; }
    std::size_t GetLength() const { return m_bytes.size(); }

    // The diagnostic dump: the kind and the bytes in hexadecimal.
    std::string Dump() const;

private:
    void Clear();

    Kind m_kind = Empty;
    int m_command = 0;
    std::size_t m_payloadLength = 0;
    std::size_t m_payloadOffset = 0;
    std::vector<std::uint8_t> m_bytes;
};
