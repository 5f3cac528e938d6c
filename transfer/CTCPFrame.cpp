/*
 * Builds and parses single frames of a terminal's control exchange. A frame keeps its complete
 * wire bytes, and the payload is an offset and a length into them, so the getters return views
 * instead of copies. Build and Parse both start by clearing the old frame and set kind and bytes
 * once their checks have passed. CommandWord and Parse share one word table, which translates
 * command codes in both directions.
 */
#include "transfer/CTCPFrame.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr std::uint8_t kLineEnd = 0x0A;

// The index is the command code, so the order must match CommandCode. The empty first entry fills
// code 0, which has no word.
constexpr std::array<std::string_view, 7> kCommandWords = {
    "", "SWITCH_TO_TR", "SWITCH_TO_RUN", "CHALLENGE", "RESPONSE", "ACCEPT", "REJECT"};

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view prefix)
{
    // The size test comes first because std::equal would otherwise read past the end of a short
    // input.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

void Append(std::vector<std::uint8_t>& bytes, std::string_view text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

} // namespace

std::string_view CTCPFrame::CommandWord(int code)
{
    return code >= kSwitchToTransfer && code <= kReject ? kCommandWords[std::size_t(code)] : std::string_view();
}

void CTCPFrame::Clear()
{
    m_kind = Empty;
    m_command = 0;
    m_payloadLength = m_payloadOffset = 0;
    m_bytes.clear();
}

bool CTCPFrame::Build(Kind kind, std::span<const std::uint8_t> data, int commandCode)
{
    Clear();
    std::vector<std::uint8_t> bytes;
    switch (kind) {
    case Raw:
        // The length field has 16 bits, so 65535 bytes is the most it can express.
        if (data.empty() || data.size() > 0xFFFF)
            return false;
        Append(bytes, kRawPrefix);
        // 300 bytes, 0x012C, are sent as 01 then 2C; the conversion to uint8_t drops the higher
        // bits.
        bytes.push_back(std::uint8_t(data.size() >> 8));
        bytes.push_back(std::uint8_t(data.size()));
        m_payloadOffset = bytes.size();
        m_payloadLength = data.size();
        bytes.insert(bytes.end(), data.begin(), data.end());
        break;
    case Text:
        if (std::find(data.begin(), data.end(), kLineEnd) != data.end())
            return false;
        Append(bytes, kTextPrefix);
        m_payloadOffset = bytes.size();
        m_payloadLength = data.size();
        bytes.insert(bytes.end(), data.begin(), data.end());
        bytes.push_back(kLineEnd);
        break;
    case Command: {
        // An unknown code yields an empty word and is refused before anything of the frame is set.
        const std::string_view word = CommandWord(commandCode);
        if (word.empty())
            return false;
        Append(bytes, kCommandPrefix);
        m_payloadOffset = bytes.size();
        m_payloadLength = word.size();
        Append(bytes, word);
        bytes.push_back(kLineEnd);
        m_command = commandCode;
        break;
    }
    default:
        return false;
    }
    m_kind = kind;
    m_bytes = std::move(bytes);
    return true;
}

bool CTCPFrame::Build(Kind kind, std::string_view text, int commandCode)
{
    return Build(kind, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), commandCode);
}

bool CTCPFrame::Parse(std::span<const std::uint8_t> bytes)
{
    Clear();
    std::size_t end = 0;
    if (StartsWith(bytes, kRawPrefix)) {
        if (bytes.size() < kRawHeaderLength)
            return false;
        // The two length bytes follow the six characters of the prefix. A length of 0 is accepted
        // here, although Build refuses empty raw data.
        m_payloadLength = std::size_t(bytes[6]) << 8 | bytes[7];
        m_payloadOffset = kRawHeaderLength;
        end = m_payloadOffset + m_payloadLength;
        if (bytes.size() < end)
            return false;
        m_kind = Raw;
    } else {
        const bool text = StartsWith(bytes, kTextPrefix);
        if (!text && !StartsWith(bytes, kCommandPrefix))
            return false;
        m_payloadOffset = text ? kTextPrefix.size() : kCommandPrefix.size();
        // The first LF ends the frame. In "CMD:ACCEPT" and LF the payload starts at 4 and the LF
        // is at 10, so end is 11 and the payload length 6.
        const auto lineEnd = std::find(bytes.begin() + std::ptrdiff_t(m_payloadOffset), bytes.end(), kLineEnd);
        if (lineEnd == bytes.end()) {
            Clear();
            return false;
        }
        end = std::size_t(lineEnd - bytes.begin()) + 1;
        m_payloadLength = end - 1 - m_payloadOffset;
        if (text) {
            m_kind = Text;
        } else {
            const std::string_view word(reinterpret_cast<const char*>(bytes.data()) + m_payloadOffset, m_payloadLength);
            // The search starts at the second entry, so that an empty command word does not match
            // the placeholder for code 0. "ACCEPT" is found at index 5, which is its code.
            const auto found = std::find(kCommandWords.begin() + 1, kCommandWords.end(), word);
            if (found == kCommandWords.end()) {
                Clear();
                return false;
            }
            m_command = int(found - kCommandWords.begin());
            m_kind = Command;
        }
    }
    // Only the frame itself is kept. Bytes behind it are ignored, and GetLength tells the caller
    // how many were used.
    m_bytes.assign(bytes.begin(), bytes.begin() + std::ptrdiff_t(end));
    return true;
}

// The view points into m_bytes, so it is valid only until the next Build or Parse or the end of
// the frame object. For text and commands it leaves out the closing LF.
std::span<const std::uint8_t> CTCPFrame::GetPayload() const
{
    return std::span(m_bytes).subspan(m_payloadOffset, m_payloadLength);
}

std::string_view CTCPFrame::GetPayloadText() const
{
    const std::span<const std::uint8_t> payload = GetPayload();
    return {reinterpret_cast<const char*>(payload.data()), payload.size()};
}

std::string CTCPFrame::Dump() const
{
    std::string text = "Dump of TCPFrame\n\tFrameType: ";
    switch (m_kind) {
    case Empty: text += "Empty"; break;
    case Raw: text += "Raw"; break;
    case Text: text += "Text"; break;
    case Command: text += "Command(" + std::to_string(m_command) + ")"; break;
    default: text += "UNKNOWN"; break;
    }
    text += "\n\tFramedata:";
    for (std::uint8_t byte : m_bytes) {
        // Four characters hold the space, two digits and the terminating zero.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", byte);
        text += hex;
    }
    return text;
}
