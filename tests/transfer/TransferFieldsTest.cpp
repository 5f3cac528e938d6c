/*
 * Checks how single fields are written into a record's data and read back, without a terminal.
 * Writers append text to a begun message and return 1, or return 0 and leave the data alone when
 * the room is too small. Readers move a shared position through the data of a parsed frame, so the
 * order of the calls in a reader test matters. Group end, ENQ and BEL stop a field reader and have
 * to be passed explicitly.
 */
#include "transfer/TransferMessage.h"

#include "tests/support/SimulatedTerminal.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Cuts the data out from between the header and the closing checksum. It also works before
// BuildFrame, since the data length follows each write.
std::string DataOf(const TransferMessage& message)
{
    auto bytes = message.GetSendBytes();
    return std::string(bytes.begin() + message.GetHeaderLength(), bytes.begin() + message.GetHeaderLength() +
                                                                      message.GetDataLength());
}

TEST(TransferFields, WritersAppendTheirTextForm)
{
    const std::uint8_t withNul[] = {'a', 0, 'b'};
    // UShort and Short keep the last five decimal digits of a wide value, so 1234567 becomes 34567
    // and not the 54919 of a 16-bit wrap. Doubles carry six significant digits. NUL bytes are not
    // written: they end a string and are dropped from raw data. An escaped byte is sent as 0x80
    // and the byte with its top bit flipped, so 0x15 becomes 0x80 0x95 and 0x80 itself becomes
    // 0x80 0x79, the letter y.
    const struct
    {
        const char* name;
        std::function<int(TransferMessage&)> write;
        std::string expected;
    } rows[] = {
        {"ULong max", [](auto& m) { return m.PutULong(4294967295u); }, "4294967295\n"},
        {"Long -5", [](auto& m) { return m.PutLong(-5); }, "-5\n"},
        {"Long min", [](auto& m) { return m.PutLong(std::numeric_limits<std::int32_t>::min()); }, "-2147483648\n"},
        {"UShort 0", [](auto& m) { return m.PutUShort(0); }, "0\n"},
        {"UShort wide", [](auto& m) { return m.PutUShort(1234567); }, "34567\n"},
        {"Short -32768", [](auto& m) { return m.PutShort(-32768); }, "-32768\n"},
        {"Short wide", [](auto& m) { return m.PutShort(-1234567); }, "-34567\n"},
        {"Double 0.1", [](auto& m) { return m.PutDouble(0.1); }, "0.1\n"},
        {"Double rounded", [](auto& m) { return m.PutDouble(1234567.0); }, "1.23457e+06\n"},
        {"Double small", [](auto& m) { return m.PutDouble(-2.5e-7); }, "-2.5e-07\n"},
        {"Double zero", [](auto& m) { return m.PutDouble(0.0); }, "0\n"},
        {"String up to NUL", [](auto& m) { return m.PutString(std::string("ab\0cd", 5)); }, "ab\n"},
        {"Field unterminated", [](auto& m) { return m.PutField("ab", false); }, "ab"},
        {"Record tag", [](auto& m) { return m.PutRecordTag("ST"); }, "ST\n"},
        {"Byte", [](auto& m) { return m.PutByte('A', true); }, "A\n"},
        {"Byte unterminated", [](auto& m) { return m.PutByte('A', false); }, "A"},
        {"NUL byte", [](auto& m) { return m.PutByte(0, true); }, "\n"},
        {"Empty field", [](auto& m) { return m.PutEmptyField(); }, "\n"},
        {"Markers", [](auto& m) { return m.PutEnq() && m.PutBel() && m.PutGroupEnd(); }, "\x05\x07#"},
        {"Raw without NUL", [&](auto& m) { return m.PutRaw(withNul); }, "ab"},
        {"Escaped NUL", [](auto& m) { return m.PutEscapedByte(0x00); }, "\x80\x80"},
        {"Escaped BEL", [](auto& m) { return m.PutEscapedByte(0x07); }, "\x80\x87"},
        {"Escaped NAK byte", [](auto& m) { return m.PutEscapedByte(0x15); }, "\x80\x95"},
        {"Escaped escape", [](auto& m) { return m.PutEscapedByte(0x80); }, "\x80y"},
        {"Plain 0x08", [](auto& m) { return m.PutEscapedByte(0x08); }, "\x08"},
        {"Plain LF", [](auto& m) { return m.PutEscapedByte(0x0A); }, "\n"},
        {"Plain 0xFF", [](auto& m) { return m.PutEscapedByte(0xFF); }, "\xFF"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TransferMessage message;
        message.BeginMessage(kCodeSetup);
        EXPECT_EQ(row.write(message), 1);
        EXPECT_EQ(DataOf(message), row.expected);
    }
}

TEST(TransferFields, AWriterThatDoesNotFitWritesNothing)
{
    TransferMessage message;  // 239 bytes of room
    message.BeginMessage(kCodeSetup);
    // Written without an LF, the 238 bytes leave exactly one free, and each refused call below
    // needs two.
    ASSERT_EQ(message.PutField(std::string(238, 'x'), false), 1);
    const std::string before = DataOf(message);

    const std::uint8_t two[] = {'a', 'b'};
    const std::uint8_t twoWithNul[] = {'a', 0};
    EXPECT_EQ(message.PutEscapedByte(0x00), 0);
    EXPECT_EQ(message.PutEscapedByte(0x80), 0);
    EXPECT_EQ(message.PutRaw(two), 0);
    EXPECT_EQ(message.PutRaw(twoWithNul), 0);  // room is checked for every byte given
    EXPECT_EQ(message.PutByte('a', true), 0);
    EXPECT_EQ(message.PutUShort(7), 0);
    EXPECT_EQ(DataOf(message), before);

    EXPECT_EQ(message.PutByte('a', false), 1);
    EXPECT_EQ(message.GetFreeSpace(), 0u);
    EXPECT_EQ(message.PutByte(0, false), 1);  // writes nothing
    EXPECT_EQ(message.PutEnq(), 0);

    // Truncating cannot lengthen the data: asking for 300 keeps the 239 bytes there are. The
    // result is the length that remains.
    EXPECT_EQ(message.TruncateData(300), 239u);
    EXPECT_EQ(message.TruncateData(10), 10u);
    EXPECT_EQ(DataOf(message), std::string(10, 'x'));
}

TEST(TransferFields, ReadersFollowFieldsMarkersAndLimits)
{
    TransferMessage message;
    ASSERT_TRUE(message.ParseFrame(RecordFrame("SU", "12\n#-7\n-7\n\nabcdef\n\x05" "x#\x07")));
    std::uint32_t unsignedValue = 0;
    EXPECT_EQ(message.GetULong(unsignedValue), 1);
    EXPECT_EQ(unsignedValue, 12u);
    // A preset value shows that a failed read leaves the caller's variable untouched.
    unsignedValue = 99;
    EXPECT_EQ(message.GetULong(unsignedValue), 0);  // at the group end
    EXPECT_EQ(unsignedValue, 99u);
    EXPECT_EQ(message.SkipPastGroupEnd(), 1);

    std::int32_t value = 0;
    // Both fields hold -7; GetMagnitude drops the sign and GetLong keeps it.
    EXPECT_EQ(message.GetMagnitude(value), 1);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(message.GetLong(value), 1);
    EXPECT_EQ(value, -7);

    std::string text = "old";
    // An empty field is a successful read, and WasFieldEmpty tells it apart from a failed one,
    // which returns 0 and reports false.
    EXPECT_EQ(message.GetField(text), 1);
    EXPECT_TRUE(message.WasFieldEmpty());
    EXPECT_EQ(text, "");
    EXPECT_EQ(message.GetField(text, 3), 1);  // the rest of the field is passed over
    EXPECT_FALSE(message.WasFieldEmpty());
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(message.GetField(text), 0);  // at the ENQ
    EXPECT_FALSE(message.WasFieldEmpty());
    EXPECT_EQ(message.SkipPastGroupEnd(), 0);  // stops before the ENQ
    EXPECT_EQ(message.PeekByte(), kEnq);
    EXPECT_EQ(message.SkipPastEnq(), 1);

    EXPECT_EQ(message.GetField(text), 1);  // "x", ended by the group end
    EXPECT_EQ(text, "x");
    // The group end finished the field but was not consumed, so it still has to be skipped.
    EXPECT_EQ(message.PeekByte(), '#');
    EXPECT_EQ(message.SkipPastGroupEnd(), 1);
    EXPECT_EQ(message.SkipPastEnq(), 0);  // stops before the BEL
    std::uint8_t byte = 0;
    EXPECT_EQ(message.GetByte(byte), 1);
    EXPECT_EQ(byte, kBel);
    // At the end of the data GetByte sets its output to 0, unlike the failed GetULong above.
    EXPECT_EQ(message.GetByte(byte), 0);
    EXPECT_EQ(byte, 0);
    EXPECT_EQ(message.PeekByte(), 0);
    EXPECT_EQ(message.GetField(text), 0);
}

TEST(TransferFields, ReadersOfNumbersRawBytesAndUntil)
{
    TransferMessage message(TransferVariant::ZAV90);
    // The variant's sequence number has four digits, hence the 4 passed to RecordFrame; with
    // another width the header would not line up.
    ASSERT_TRUE(message.ParseFrame(RecordFrame("SU", "  +1.5e3\nabc\n 42x\n--5\nraw|tail\x01", 0, 4)));
    double number = 0;
    EXPECT_EQ(message.GetDouble(number), 1);
    EXPECT_EQ(number, 1500.0);
    number = 3;
    // Text that is no number still counts as a field that was read: the call returns 1 and
    // overwrites the 3 with 0.
    EXPECT_EQ(message.GetDouble(number), 1);
    EXPECT_EQ(number, 0.0);
    std::uint32_t unsignedValue = 0;
    // Leading blanks are passed over and the number ends at the first other character, so the x is
    // ignored along with the rest of the field.
    EXPECT_EQ(message.GetUInt(unsignedValue), 1);
    EXPECT_EQ(unsignedValue, 42u);
    std::int32_t value = 0;
    EXPECT_EQ(message.GetLong(value), 1);
    EXPECT_EQ(value, 5);

    std::string text;
    // GetUntil stops in front of the delimiter without taking it. A second call therefore finds
    // nothing to read, and GetRaw has to remove the bar first.
    EXPECT_EQ(message.GetUntil(text, 100, '|'), 1);
    EXPECT_EQ(text, "raw");
    EXPECT_EQ(message.GetUntil(text, 100, '|'), 0);
    std::uint8_t bar[1];
    EXPECT_EQ(message.GetRaw(bar), 1);
    // The limit of 2 leaves the rest of the text in place, whereas a limited GetField drops what
    // is left of its field.
    EXPECT_EQ(message.GetUntil(text, 2, '|'), 1);
    EXPECT_EQ(text, "ta");
    std::uint8_t four[4];
    EXPECT_EQ(message.GetRaw(four), 0);  // only three left: nothing is taken
    EXPECT_EQ(message.GetBytesLeft(), 3u);
    EXPECT_EQ(message.GetField(text), 1);
    EXPECT_EQ(text, "il");
    EXPECT_EQ(message.GetField(text), 0);  // 0x01 ends a group in this variant
    EXPECT_EQ(message.SkipPastGroupEnd(), 1);
}

TEST(TransferFields, EscapedBytesRoundTripWithoutControlBytes)
{
    // All 256 values need at least 256 data bytes, more than the 239 of the base variant; J300 has
    // room for 493.
    TransferMessage sender(TransferVariant::J300);
    sender.BeginMessage(kCodeSymbol);
    for (unsigned b = 0; b < 256; ++b)
        ASSERT_EQ(sender.PutEscapedByte(std::uint8_t(b)), 1);
    sender.BuildFrame();
    // A NUL would end the data on the receiving side, and ENQ or BEL would be taken for markers,
    // so none of them may appear unescaped. Reading as uint8_t keeps bytes from 0x80 up from
    // turning negative.
    for (std::uint8_t b : DataOf(sender))
        EXPECT_TRUE(b > kBel && b != kNak) << int(b);

    TransferMessage receiver(TransferVariant::J300);
    ASSERT_TRUE(receiver.ParseFrame(sender.GetSendBytes()));
    for (unsigned b = 0; b < 256; ++b) {
        std::uint8_t byte = 0;
        ASSERT_EQ(receiver.GetEscapedByte(byte), 1);
        EXPECT_EQ(byte, b);
    }
    std::uint8_t byte = 0;
    EXPECT_EQ(receiver.GetEscapedByte(byte), 0);

    // An escape byte with nothing behind it is incomplete, so the read fails.
    ASSERT_TRUE(receiver.ParseFrame(RecordFrame("SY", "\x80", 0, 4)));
    EXPECT_EQ(receiver.GetEscapedByte(byte), 0);
}

TEST(TransferFields, FileModeReadsNoStrings)
{
    TransferMessage message;
    // Parsing takes its bytes straight from the caller, so file mode can be set without a link.
    message.AttachLink(nullptr, true);
    ASSERT_TRUE(message.ParseFrame(RecordFrame("SU", "abc\n")));
    // The frame carries SU, yet in file mode the received code is reported as an ACK.
    EXPECT_EQ(message.GetReceivedCode(), kCodeAck);
    std::string text = "old";
    // A refused string read still clears the caller's text.
    EXPECT_EQ(message.GetString(text), 0);
    EXPECT_EQ(text, "");
}

} // namespace
