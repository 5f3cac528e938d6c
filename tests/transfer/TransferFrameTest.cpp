/*
 * Pins down the frame format byte by byte, for building as well as parsing, across the protocol
 * variants. Expected frames come from independent helpers or are spelled out, and a built frame is
 * also handed to a second message to be parsed. Received bytes are first judged as sound or not by
 * ParseFrame, and ClassifyReply then turns the outcome into a result. The remaining tests cover
 * where the data ends, copying between variants, and the display texts of codes and states.
 */
#include "transfer/TransferMessage.h"

#include "tests/support/SimulatedTerminal.h"

#include <gtest/gtest.h>

namespace {

Bytes SendBytes(const TransferMessage& message)
{
    auto bytes = message.GetSendBytes();
    return Bytes(bytes.begin(), bytes.end());
}

// maxData includes the four bytes held back for closing markers, so fields can use four less.
// sequenceDigits sets the width of the sequence number and thereby the length of the header.
struct VariantCase
{
    const char* name;
    TransferVariant variant;
    std::uint32_t maxData;
    int sequenceDigits;
    std::uint8_t groupEnd;
};

constexpr VariantCase kVariants[] = {
    {"Base", TransferVariant::Base, 243, 2, '#'},   {"ZAV90", TransferVariant::ZAV90, 241, 4, 0x01},
    {"J300", TransferVariant::J300, 497, 4, 0x01},  {"Size4k", TransferVariant::Size4k, 1000, 4, 0x01},
    {"J50", TransferVariant::J50, 85, 4, 0x01},
};

TEST(TransferFrame, EveryVariantFramesRecordsWithinItsSize)
{
    for (const VariantCase& row : kVariants) {
        SCOPED_TRACE(row.name);
        TransferMessage message(row.variant);
        message.BeginMessage(kCodeBlock);
        // BeginMessage alone already leaves a complete, empty frame with a valid checksum.
        EXPECT_EQ(SendBytes(message), RecordFrame("TX", "", 0, row.sequenceDigits));

        // Four bytes stay free for the closing markers; a field needs room for its LF too.
        ASSERT_EQ(message.GetFreeSpace(), row.maxData - 4);
        // For Base this is 238 characters, which with the LF fill the 239 usable bytes exactly.
        // One character more must be refused as a whole.
        const std::string longest(row.maxData - 5, 'x');
        EXPECT_EQ(message.PutString(longest + "y"), 0);
        EXPECT_EQ(message.GetDataLength(), 0u);
        EXPECT_EQ(message.PutString(longest), 1);
        EXPECT_EQ(message.GetFreeSpace(), 0u);
        EXPECT_EQ(message.PutEmptyField(), 0);

        message.SetSendSequence(7);
        message.BuildFrame();
        EXPECT_EQ(SendBytes(message), RecordFrame("TX", longest + "\n", 7, row.sequenceDigits));
        // For Base, 239 data bytes and 13 bytes of framing make 252, four short of the 256-byte
        // maximum.
        EXPECT_EQ(message.GetSendFrame().frameLength, message.GetMaxFrameLength() - 4);

        // The receiver needs the same variant, because the header width depends on it.
        TransferMessage receiver(row.variant);
        ASSERT_TRUE(receiver.ParseFrame(message.GetSendBytes()));
        EXPECT_EQ(receiver.GetReceivedCode(), kCodeBlock);
        EXPECT_EQ(receiver.GetReceivedFrame().sequenceNumber, 7u);
        std::string text;
        EXPECT_EQ(receiver.GetString(text), 1);
        EXPECT_EQ(text, longest);

        message.BeginMessage(kCodeSetup);
        EXPECT_EQ(message.PutGroupEnd(), 1);
        EXPECT_EQ(message.GetSendBytes()[message.GetHeaderLength()], row.groupEnd);
    }
}

TEST(TransferFrame, BuildsHeadersRepliesAndWrappingSequenceNumbers)
{
    TransferMessage base;
    base.BeginMessage(kCodeSetup);
    // The checksum is the sum of all bytes from the STX on, modulo 256, as two hex digits. Here
    // the sum is 0x1FB, which gives FB; adding hell and its LF and changing the length to 005
    // makes it 0x3AF, so AF.
    EXPECT_EQ(SendBytes(base), ToBytes("\x02" "0100SU000FB\x03"));  // 13 bytes
    base.PutString("hell");
    base.BuildFrame();
    EXPECT_EQ(SendBytes(base), ToBytes("\x02" "0100SU005hell\n" "AF\x03"));

    base.BeginMessage(kCodeAck);
    // A reply has no sequence number, code or length: 0x06 + 0x30 + 0x31 = 0x67 closes it, and
    // there is no room for data.
    EXPECT_EQ(SendBytes(base), ToBytes("\x06" "0167\x03"));
    EXPECT_EQ(base.GetFreeSpace(), 0u);
    EXPECT_EQ(base.PutString("x"), 0);
    base.BeginMessage(kCodeNak);
    EXPECT_EQ(SendBytes(base), ToBytes("\x15" "0176\x03"));
    base.BeginMessage(kCodeEmpty);
    EXPECT_EQ(base.PutString("x"), 0);

    // Sequence numbers wrap at the width of their field: 99 and 9999 still fit, while 100 in two
    // digits and 10000 in four start again at zero.
    const struct
    {
        TransferVariant variant;
        std::int32_t code;
        std::uint32_t sequence;
        Bytes expected;
    } rows[] = {
        {TransferVariant::Base, kCodeEraseProjectAlt, 100, RecordFrame("MP", "", 0, 2)},
        {TransferVariant::Base, kCodeDriverLoad, 99, RecordFrame("DL", "", 99, 2)},
        {TransferVariant::ZAV90, kCodeLogger, 9999, RecordFrame("LG", "", 9999, 4)},
        {TransferVariant::J50, kCodeUnicodeTable, 10000, RecordFrame("UC", "", 0, 4)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sequence);
        TransferMessage message(row.variant);
        message.BeginMessage(row.code);
        message.SetSendSequence(row.sequence);
        message.BuildFrame();
        EXPECT_EQ(SendBytes(message), row.expected);
    }
}

TEST(TransferFrame, JudgesReceivedFrames)
{
    Bytes lowerCase = RecordFrame("SU", "a\n");
    std::transform(lowerCase.end() - 3, lowerCase.end() - 1, lowerCase.end() - 3, ::tolower);
    Bytes trailing = ReplyFrame(0x06);
    // The frame ends at its first ETX, so these bytes, with an ETX of their own, must not count.
    trailing.insert(trailing.end(), {'x', 'y', 0x03});
    Bytes badChecksum = RecordFrame("SU", "a\n");
    badChecksum[badChecksum.size() - 2] ^= 1;

    // A frame can be sound and still have an unknown code, which gives kResultOther. Reading does
    // not mirror writing: DL is written for kCodeDriverLoad but read as kCodeDataBuffer, and UC is
    // written for kCodeUnicodeTable but unknown on receipt. No bytes, or a leading NUL, count as
    // no reply; other damage is a bad frame. FrameOf adds a valid checksum, so its rows fail for
    // their first byte, length or header alone.
    const struct
    {
        const char* name;
        Bytes bytes;
        bool sound;
        std::int32_t code;
        int result;
    } rows[] = {
        {"ACK", ReplyFrame(0x06), true, kCodeAck, kResultOk},
        {"NAK", ReplyFrame(0x15), true, kCodeNak, kResultNak},
        {"EOT", ReplyFrame(0x04), true, kCodeEot, kResultOk},
        {"record", RecordFrame("SU", "a\n"), true, kCodeSetup, kResultOk},
        {"lower-case checksum", lowerCase, true, kCodeSetup, kResultOk},
        {"bytes after ETX", trailing, true, kCodeAck, kResultOk},
        {"VS reads as VQ", RecordFrame("VS", "x\n"), true, kCodeVersionQuery, kResultOk},
        {"VQ", RecordFrame("VQ", ""), true, kCodeVersionQuery, kResultOk},
        {"DL reads as 21", RecordFrame("DL", ""), true, kCodeDataBuffer, kResultOk},
        {"UC unknown", RecordFrame("UC", ""), true, kCodeEmpty, kResultOther},
        {"QS unknown", RecordFrame("QS", ""), true, kCodeEmpty, kResultOther},
        {"nothing", {}, false, kCodeEmpty, kResultNoReply},
        {"NUL first", ToBytes(std::string("\0" "0167\x03", 6)), false, kCodeEmpty, kResultNoReply},
        {"five bytes with ETX", ToBytes("\x06" "016\x03"), false, kCodeEmpty, kResultBadFrame},
        {"no ETX", ToBytes("\x06" "0167"), false, kCodeEmpty, kResultBadFrame},
        {"bad checksum", badChecksum, false, kCodeEmpty, kResultBadFrame},
        {"checksum not hex", ToBytes("\x06" "01G7\x03"), false, kCodeEmpty, kResultBadFrame},
        {"foreign first byte", FrameOf("A01"), false, kCodeEmpty, kResultBadFrame},
        {"length beyond frame", FrameOf("\x02" "0100SU009abc"), false, kCodeEmpty, kResultBadFrame},
        // 257 bytes: the whole buffer, but one data byte more than a frame may carry.
        {"length beyond data size", FrameOf("\x02" "0100SU244" + std::string(244, 'a')), false, kCodeEmpty,
         kResultBadFrame},
        {"header cut short", FrameOf("\x02" "0100S"), false, kCodeEmpty, kResultBadFrame},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TransferMessage message;
        EXPECT_EQ(message.ParseFrame(row.bytes), row.sound);
        EXPECT_EQ(message.GetReceivedCode(), row.code);
        EXPECT_EQ(message.GetReceivedFrame().checksumOk, row.sound);
        EXPECT_EQ(message.ClassifyReply(), row.result);
        // A rejected frame must leave nothing for the readers to pick up.
        if (!row.sound) {
            EXPECT_EQ(message.GetBytesLeft(), 0u);
        }
    }
}

TEST(TransferFrame, ShorterLengthFieldReadsOnlyItsDataAndNulEndsTheData)
{
    TransferMessage message;
    // The length says 2 although six data bytes follow, so the field ends with the data instead of
    // at an LF.
    ASSERT_TRUE(message.ParseFrame(FrameOf("\x02" "0100SU002ab\ncd\n")));
    std::string text;
    EXPECT_EQ(message.GetField(text), 1);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(message.GetField(text), 0);

    // The explicit size of 16 keeps the embedded NUL, which would otherwise end the literal. The
    // length field covers all six data bytes, yet reading stops at the NUL after the first field.
    ASSERT_TRUE(message.ParseFrame(FrameOf(std::string("\x02" "0100SU006ab\n\0d\n", 16))));
    EXPECT_EQ(message.GetField(text), 1);
    EXPECT_EQ(message.GetField(text), 0);
    EXPECT_EQ(message.GetBytesLeft(), 0u);
}

TEST(TransferFrame, CopiesAReceivedFrameThatFits)
{
    TransferMessage large(TransferVariant::J300);
    ASSERT_TRUE(large.ParseFrame(RecordFrame("AO", "12\n", 3, 4)));
    TransferMessage copy(TransferVariant::ZAV90);
    // The two variants differ in size, but what counts is whether this frame's data fits the
    // target.
    ASSERT_TRUE(copy.CopyReceivedFrame(large));
    EXPECT_EQ(copy.GetReceivedCode(), kCodeAlarm);
    std::uint32_t value = 0;
    EXPECT_EQ(copy.GetULong(value), 1);
    EXPECT_EQ(value, 12u);

    // 300 data bytes fit J300 with its 497 but not ZAV90 with 241. The failed copy also discards
    // the alarm frame copied before, so old data cannot be taken for new.
    ASSERT_TRUE(large.ParseFrame(RecordFrame("AO", std::string(300, 'a'), 0, 4)));
    EXPECT_FALSE(copy.CopyReceivedFrame(large));
    EXPECT_EQ(copy.GetReceivedCode(), kCodeEmpty);
    EXPECT_EQ(copy.GetBytesLeft(), 0u);
}

TEST(TransferCodes, TextsOfCodesAndStates)
{
    EXPECT_EQ(GetMessageCodeText(0), "??");
    EXPECT_EQ(GetMessageCodeText(51), "??");
    EXPECT_EQ(GetMessageCodeText(kCodeNak), "\x15");
    EXPECT_EQ(GetMessageCodeText(kCodeEraseProjectAlt), "MP");

    // 44 is the last state with a text of its own here; 45 and the largest unsigned value, which
    // is what -1 converts to, fall back to question marks. State 0 yields a blank, not an empty
    // text.
    const struct
    {
        std::uint32_t state;
        const char* text;
    } rows[] = {{0, " "},
                {1, "Setting transfer speed"},
                {19, "Checking driver version"},
                {27, "Macro"},
                {30, "Unicode characters"},
                {31, "U-Padlix"},
                {32, "Data logging"},
                {37, "Transmission aborted"},
                {44, "Waiting for terminal to connect"},
                {45, "???"},
                {4294967295u, "???"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        EXPECT_EQ(GetTransferStateText(row.state), row.text);
    }
}

} // namespace
