/*
 * Checks how the TCP link's frames are built, parsed and dumped. Commands and texts are a prefix,
 * a body and a line end; raw data carries a two-byte length instead, so it may hold any byte.
 * Build and Parse both replace what the frame held, and a failure leaves it empty rather than with
 * its former content.
 */
#include "transfer/CTCPFrame.h"

#include "tests/support/SimulatedTerminal.h"

#include <gtest/gtest.h>

namespace {

TEST(TcpFrame, CommandsCarryTheirWordAndReadBackAsTheirCode)
{
    // The code goes into Build and comes out of Parse, but the bytes carry just the word, so both
    // directions depend on the same table.
    const std::pair<int, std::string> words[] = {{1, "SWITCH_TO_TR"}, {2, "SWITCH_TO_RUN"}, {3, "CHALLENGE"},
                                                 {4, "RESPONSE"},     {5, "ACCEPT"},        {6, "REJECT"}};
    for (const auto& [code, word] : words) {
        SCOPED_TRACE(word);
        CTCPFrame frame;
        ASSERT_TRUE(frame.Build(CTCPFrame::Command, std::string_view(), code));
        EXPECT_EQ(frame.GetBytes(), ToBytes("CMD:" + word + "\n"));
        CTCPFrame read;
        ASSERT_TRUE(read.Parse(frame.GetBytes()));
        EXPECT_EQ(read.GetKind(), CTCPFrame::Command);
        EXPECT_EQ(read.GetCommand(), code);
        EXPECT_EQ(read.GetPayloadText(), word);
    }
    CTCPFrame first;
    first.Build(CTCPFrame::Command, std::string_view(), 1);
    // 4 for "CMD:", 12 for SWITCH_TO_TR and 1 for the line end.
    EXPECT_EQ(first.GetLength(), 17u);
}

TEST(TcpFrame, RawDataAndTextFrames)
{
    const Bytes digest = ToBytes("0123456789abcdef");
    CTCPFrame raw;
    ASSERT_TRUE(raw.Build(CTCPFrame::Raw, digest));
    // 6 for "RDATA:", 2 for the length and 16 for the data.
    ASSERT_EQ(raw.GetLength(), 24u);
    // The length is stored high byte first, so 16 is 00 10. The explicit count of 8 keeps the
    // string from ending at that NUL.
    EXPECT_EQ(Bytes(raw.GetBytes().begin(), raw.GetBytes().begin() + 8), ToBytes(std::string("RDATA:\0\x10", 8)));
    CTCPFrame read;
    ASSERT_TRUE(read.Parse(raw.GetBytes()));
    EXPECT_EQ(read.GetKind(), CTCPFrame::Raw);
    EXPECT_EQ(Bytes(read.GetPayload().begin(), read.GetPayload().end()), digest);

    CTCPFrame text;
    ASSERT_TRUE(text.Build(CTCPFrame::Text, "operator"));
    EXPECT_EQ(text.GetBytes(), ToBytes("ADATA:operator\n"));
    // Only the frame is kept of what follows it in the stream.
    ASSERT_TRUE(read.Parse(ToBytes("ADATA:PASSWORD\nCMD:")));
    EXPECT_EQ(read.GetKind(), CTCPFrame::Text);
    EXPECT_EQ(read.GetPayloadText(), "PASSWORD");
    // 6 for "ADATA:", 8 for PASSWORD and 1 for the line end; the "CMD:" behind it is not counted.
    EXPECT_EQ(read.GetLength(), 15u);
}

TEST(TcpFrame, WhatCannotBeBuiltOrReadLeavesTheFrameEmpty)
{
    struct Build
    {
        CTCPFrame::Kind kind;
        std::string data;
        int code;
    };
    const Build builds[] = {
        {CTCPFrame::Raw, "", 0},            // raw data needs a byte
        {CTCPFrame::Command, "", 0},        // no such command
        {CTCPFrame::Command, "", 7},        // no such command
        {CTCPFrame::Text, "user\nCMD:", 0}, // a line end would end the text early
        {CTCPFrame::Empty, "x", 0},
    };
    for (const Build& c : builds) {
        SCOPED_TRACE(c.data + " " + std::to_string(c.code));
        CTCPFrame frame;
        // Filled first, so that an empty frame afterwards proves that the failed call cleared it.
        frame.Build(CTCPFrame::Text, "old");
        EXPECT_FALSE(frame.Build(c.kind, c.data, c.code));
        EXPECT_EQ(frame.GetKind(), CTCPFrame::Empty);
        EXPECT_EQ(frame.GetLength(), 0u);
    }
    const std::string reads[] = {
        "CMD:HELLO\n",                           // a word not in the table
        "CMD:ACCEPT",                            // no line end
        std::string("RDATA:\0\x10" "abc", 11),   // fewer bytes than the length says
        "RDATA:",                                // no length
        "XDATA:abc\n",
        "CMD",
        "",
    };
    for (const std::string& bytes : reads) {
        SCOPED_TRACE(bytes);
        CTCPFrame frame;
        frame.Build(CTCPFrame::Text, "old");
        EXPECT_FALSE(frame.Parse(ToBytes(bytes)));
        EXPECT_EQ(frame.GetKind(), CTCPFrame::Empty);
        EXPECT_EQ(frame.GetLength(), 0u);
    }
}

TEST(TcpFrame, DumpShowsTheKindAndTheBytes)
{
    CTCPFrame frame;
    frame.Build(CTCPFrame::Command, std::string_view(), 5);
    // The number in brackets is the command's code, and the bytes are the whole frame, prefix and
    // line end included.
    EXPECT_EQ(frame.Dump(), "Dump of TCPFrame\n\tFrameType: Command(5)\n\tFramedata: 43 4d 44 3a 41 43 43 45 50 54 0a");
    frame.Build(CTCPFrame::Raw, std::string("\x01\xff", 2));
    // 00 02 is the length of the two data bytes. The byte ff prints as two digits, without sign
    // extension.
    EXPECT_EQ(frame.Dump(), "Dump of TCPFrame\n\tFrameType: Raw\n\tFramedata: 52 44 41 54 41 3a 00 02 01 ff");
    // With no bytes to show, the text ends right at the colon, without a trailing space.
    EXPECT_EQ(CTCPFrame().Dump(), "Dump of TCPFrame\n\tFrameType: Empty\n\tFramedata:");
}

} // namespace
