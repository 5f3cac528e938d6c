/*
 * Plays the terminal's side of a transfer: cuts a byte stream into frames, checks them and builds
 * the answers. Feed passes complete frames to Answer, which goes on to Act once BehaveAsTerminal
 * is on and no scripted answer is queued; Act sorts them into host replies, driver image blocks
 * and records. m_load is set from a driver "DL" until its image ends or EOT comes, and decides how
 * Feed and Act read what follows. Records gather in m_received and become m_project at EOT; "MP"
 * and "ML" fill m_sending, which the host's ACK and NAK step through.
 */
#include "tests/support/SimulatedTerminal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint8_t kStxByte = 0x02, kEtxByte = 0x03, kEotByte = 0x04, kEnqByte = 0x05, kAckByte = 0x06,
                       kNakByte = 0x15;
// The value "78000" of a "DL" has once read as hexadecimal; FinishDriverLoad picks controller 2 by
// it.
constexpr std::uint32_t kSecondImageAddress = 0x78000;
// The highest 24-bit address, which marks the end block and so cannot be the address of a data
// block.
constexpr std::uint32_t kEndAddress = 0xFFFFFF;

// The records that steer the terminal; they are not part of the project it keeps.
bool IsControlRecord(const std::string& letters)
{
    for (const char* control : {"VQ", "VS", "PM", "MP", "ML", "ET", "ER", "AD", "SD", "SC", "TF", "RU", "QS", "BS",
                                "DD"})
        if (letters == control)
            return true;
    return false;
}

// The CRC so far goes in as crc, so a CRC over several blocks is made by passing the last result
// on; a new one starts at 0.
std::uint16_t Crc16Arc(std::uint16_t crc, std::span<const std::uint8_t> bytes)
{
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    return crc;
}

std::string LettersOf(const Bytes& frame, int sequenceDigits)
{
    // The letters follow STX and the two lead digits, so they start at index 5 with two sequence
    // digits and at 7 with four.
    const std::size_t at = 3 + std::size_t(sequenceDigits);
    if (frame.size() < at + 2)
        return {};
    return std::string(frame.begin() + std::ptrdiff_t(at), frame.begin() + std::ptrdiff_t(at + 2));
}

// A field counts only when a line feed ends it: "a\nb\nc" gives "a" and "b", and the rest is
// dropped.
std::vector<std::string> Fields(const std::string& data)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = data.find('\n', start)) != std::string::npos; start = end + 1)
        fields.push_back(data.substr(start, end - start));
    return fields;
}

// The body includes the STX. The sum is taken modulo 256, and lower-case digits are accepted too.
// An ACK reply sums 0x06 + 0x30 + 0x31 = 0x67, so its digits are "67".
bool SameChecksum(std::span<const std::uint8_t> body, std::uint8_t high, std::uint8_t low)
{
    const std::string expected = ChecksumText(body);
    return std::toupper(high) == expected[0] && std::toupper(low) == expected[1];
}

} // namespace

Bytes SimulatedTerminal::Feed(std::span<const std::uint8_t> bytes)
{
    m_stream.insert(m_stream.end(), bytes.begin(), bytes.end());
    Bytes answers;
    // The frame form is chosen anew in each round, because answering one frame can start or end a
    // driver load for the bytes right behind it.
    for (;;) {
        std::size_t length = 0;
        // A raw block may hold the ETX value in its address, data or CRC, so its end comes from
        // the count byte: 16 data bytes make 5 + 16 + 3 = 24. Host replies during a load do not
        // start with STX and are still cut at ETX.
        if (m_load && !m_profile.textDriverImages && !m_stream.empty() && m_stream[0] == kStxByte) {
            if (m_stream.size() >= 5 && m_stream.size() >= 5u + m_stream[4] + 3u)
                length = 5u + m_stream[4] + 3u;
        } else if (auto etx = std::find(m_stream.begin(), m_stream.end(), kEtxByte); etx != m_stream.end()) {
            length = std::size_t(etx - m_stream.begin()) + 1;
        }
        if (length == 0)
            return answers;
        const Bytes frame(m_stream.begin(), m_stream.begin() + std::ptrdiff_t(length));
        m_stream.erase(m_stream.begin(), m_stream.begin() + std::ptrdiff_t(length));
        const Bytes answer = Answer(frame);
        answers.insert(answers.end(), answer.begin(), answer.end());
    }
}

Bytes SimulatedTerminal::Act(std::span<const std::uint8_t> frame)
{
    if (frame.empty())
        return {};
    if (frame[0] != kStxByte)
        return ActOnReply(frame[0]);
    if (m_load)
        return ActOnDriverBlock(frame);
    // STX, lead "01", the sequence number, two letters, three length digits, data, checksum, ETX.
    const std::size_t header = 1 + 2 + std::size_t(m_profile.sequenceDigits) + 2 + 3;
    // The three bytes beyond the header are the two checksum digits and ETX, so this is the size
    // of a frame without data: 13 with two sequence digits, 15 with four.
    if (frame.size() < header + 3 || frame.back() != kEtxByte)
        return ReplyFrame(kNakByte);
    const std::string head(frame.begin(), frame.begin() + std::ptrdiff_t(header));
    const std::size_t length = std::strtoul(head.substr(header - 3).c_str(), nullptr, 10);
    if (frame.size() != header + length + 3 ||
        !SameChecksum(frame.first(header + length), frame[header + length], frame[header + length + 1]))
        return ReplyFrame(kNakByte);
    const std::string letters = head.substr(header - 5, 2);
    const std::string data(frame.begin() + std::ptrdiff_t(header), frame.begin() + std::ptrdiff_t(header + length));
    auto listed = [&](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), letters) != list.end();
    };
    // The faults come before the record is acted on, so a refused or unanswered record changes
    // nothing and is not kept.
    if (listed(m_profile.refused))
        return ReplyFrame(kNakByte);
    if (listed(m_profile.unanswered))
        return {};
    if (IsControlRecord(letters))
        return ActOnRecord(letters, data);
    // The record is acted on before it is kept, because a driver "DL" shows itself by setting
    // m_load. Any other "DL" leaves it unset and is kept with the project.
    const Bytes answer = ActOnRecord(letters, data);
    // A driver "DL" belongs to no project; the Unicode characters "UC" become the terminal's fonts
    // and never go back.
    if (!m_load && letters != "UC")
        m_received.emplace_back(frame.begin(), frame.end());
    return answer;
}

// The sequence number is carried over and the length and checksum are made anew. The length has
// three digits, so edit must return at most 999 bytes.
int SimulatedTerminal::EditProjectRecords(std::string_view letters,
                                          const std::function<std::string(const std::string&)>& edit)
{
    const std::size_t digits = std::size_t(m_profile.sequenceDigits);
    const std::size_t header = 1 + 2 + digits + 2 + 3;
    int edited = 0;
    for (Bytes& frame : m_project) {
        if (frame.size() < header + 3 || LettersOf(frame, m_profile.sequenceDigits) != letters)
            continue;
        const std::string head(frame.begin(), frame.begin() + std::ptrdiff_t(header));
        const auto sequence = unsigned(std::strtoul(head.substr(3, digits).c_str(), nullptr, 10));
        const std::size_t length = std::strtoul(head.substr(header - 3).c_str(), nullptr, 10);
        const std::string data(frame.begin() + std::ptrdiff_t(header),
                               frame.begin() + std::ptrdiff_t(std::min(frame.size(), header + length)));
        frame = RecordFrame(letters, edit(data), sequence, m_profile.sequenceDigits);
        ++edited;
    }
    return edited;
}

Bytes SimulatedTerminal::ActOnRecord(const std::string& letters, const std::string& data)
{
    if (letters == "VQ")
        return Record("VS", m_profile.versionField1 + "\n" + m_profile.versionField2 + "\n");
    // The reply is the driver count, then the drivers, the first led by ENQ and the later ones by
    // the group end byte. Without drivers it is just "0\n".
    if (letters == "DD") {
        std::string reply = std::to_string(m_profile.drivers.size()) + "\n";
        for (std::size_t i = 0; i < m_profile.drivers.size(); ++i) {
            const TerminalDriverEntry& d = m_profile.drivers[i];
            reply += char(i == 0 ? kEnqByte : m_profile.groupEnd);
            reply += std::to_string(d.code) + "\n" + d.name + "\n" + std::to_string(d.major) + "\n" +
                     std::to_string(d.minor) + "\n" + std::to_string(d.build) + "\n";
        }
        return Record("DR", reply);
    }
    if (letters == "MP" || letters == "ML") {
        std::vector<Bytes> frames;
        // The byte count covers whole frames, from STX to ETX, not just their data.
        std::size_t total = 0;
        for (const Bytes& frame : m_project)
            total += frame.size();
        if (letters == "MP")
            frames.push_back(Record("PR", std::to_string(total) + "\n0\n0\n0\n0\n"));
        for (const Bytes& frame : m_project)
            if (letters == "MP" || LettersOf(frame, m_profile.sequenceDigits) == "TL")
                frames.push_back(frame);
        frames.push_back(ReplyFrame(kEotByte));
        // The ACK and the first frame go out together, as the host sends nothing between them. For
        // "ML" on a project without "TL" frames, that first frame is the EOT.
        Bytes answer = ReplyFrame(kAckByte);
        const Bytes first = StartSending(std::move(frames));
        answer.insert(answer.end(), first.begin(), first.end());
        return answer;
    }
    if (letters == "DL") {
        const std::vector<std::string> fields = Fields(data);
        // The fields used are code, name, "major.minor.build", size and, as the sixth, the load
        // address. The size is read as decimal, the address as hexadecimal.
        if (fields.size() >= 6 && (fields[5] == "70000" || fields[5] == "78000")) {
            DriverLoad load;
            load.driver.code = std::uint32_t(std::strtoul(fields[0].c_str(), nullptr, 10));
            load.driver.name = fields[1];
            std::sscanf(fields[2].c_str(), "%u.%u.%u", &load.driver.major, &load.driver.minor, &load.driver.build);
            load.size = std::uint32_t(std::strtoul(fields[3].c_str(), nullptr, 10));
            load.address = std::uint32_t(std::strtoul(fields[5].c_str(), nullptr, 16));
            m_load = load;
            m_image.clear();
        }
    }
    return ReplyFrame(kAckByte);
}

Bytes SimulatedTerminal::ActOnDriverBlock(std::span<const std::uint8_t> frame)
{
    if (m_profile.textDriverImages) {
        // STX, the line, two checksum digits, ETX; answered by an ACK frame.
        if (frame.size() < 4 || frame.back() != kEtxByte ||
            !SameChecksum(frame.first(frame.size() - 3), frame[frame.size() - 3], frame[frame.size() - 2]))
            return ReplyFrame(kNakByte);
        const Bytes line(frame.begin() + 1, frame.end() - 3);
        // The closing line is "Q" and four more characters; it ends the load and is not stored in
        // the image.
        if (!line.empty() && line[0] == 'Q' && line.size() == 5)
            FinishDriverLoad();
        else
            m_image.push_back({0, line});
        return ReplyFrame(kAckByte);
    }
    // STX, 24-bit address, count, bytes, ETX, CRC-16 high and low; answered by one byte.
    if (frame.size() < 8 || frame.size() != 5u + frame[4] + 3u || frame[frame.size() - 3] != kEtxByte ||
        Crc16Arc(0, frame.subspan(1, 4u + frame[4])) != ((frame[frame.size() - 2] << 8) | frame.back()))
        return {kNakByte};
    const std::uint32_t address = (std::uint32_t(frame[1]) << 16) | (std::uint32_t(frame[2]) << 8) | frame[3];
    if (address != kEndAddress) {
        m_image.push_back({address, Bytes(frame.begin() + 5, frame.begin() + 5 + frame[4])});
        return {kAckByte};
    }
    // The image CRC runs over the data bytes alone, in the order the blocks arrived, without
    // addresses or counts.
    std::uint16_t crc = 0;
    for (const DriverBlock& block : m_image)
        crc = Crc16Arc(crc, block.bytes);
    FinishDriverLoad();
    // The complement differs in all 16 bits, so it can never match by chance: 0x1234 becomes
    // 0xEDCB. The driver has taken its slot by then all the same.
    if (m_profile.wrongImageCrc)
        crc = std::uint16_t(~crc);
    return {kAckByte, std::uint8_t(crc >> 8), std::uint8_t(crc)};
}

// Needs m_load to be set. The load is copied out first, since the reset ends the life of the
// original.
void SimulatedTerminal::FinishDriverLoad()
{
    const DriverLoad load = *m_load;
    m_load.reset();
    auto& drivers = m_profile.drivers;
    const std::size_t slot = load.address == kSecondImageAddress ? 1 : 0;
    if (slot == 1 && load.size == 0) {
        // Keeps controller 1's driver; an empty list stays empty.
        drivers.resize(std::min<std::size_t>(drivers.size(), 1));
        return;
    }
    // A driver loaded for controller 2 alone leaves a blank entry, code 0 and no name, in
    // controller 1's slot.
    if (drivers.size() <= slot)
        drivers.resize(slot + 1);
    drivers[slot] = load.driver;
}

Bytes SimulatedTerminal::ActOnReply(std::uint8_t control)
{
    switch (control) {
    case kEotByte:
        // An EOT with no records since the last one, such as after a driver load or an upload,
        // leaves the project as it is.
        if (!m_received.empty())
            m_project = std::move(m_received);
        m_received.clear();
        m_load.reset();
        return m_profile.answersEot ? ReplyFrame(kAckByte) : Bytes();
    case kAckByte:
        // The front frame stays queued until this ACK, so that a NAK can get it again. The ACK of
        // the closing EOT empties the queue and gets no answer.
        if (!m_sending.empty())
            m_sending.pop_front();
        return m_sending.empty() ? Bytes() : m_sending.front();
    case kNakByte: return m_sending.empty() ? Bytes() : m_sending.front();
    default: return {};
    }
}

Bytes SimulatedTerminal::StartSending(std::vector<Bytes> frames)
{
    // Replaces whatever an earlier, unfinished sending left in the queue.
    m_sending.assign(frames.begin(), frames.end());
    return m_sending.empty() ? Bytes() : m_sending.front();
}
