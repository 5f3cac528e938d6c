/*
 * Drives a transfer message through whole exchanges with a simulated terminal and checks the
 * results, counters, states and exact bytes that crossed the link. A test scripts the terminal's
 * answers, fills a record and calls a sending or receiving method, which waits on a stepped clock.
 * Where no answer is scripted the terminal acknowledges, so tests of plain success need no script.
 * Pump hooks run code in the middle of a wait, for instance to raise the abort flag.
 */
#include "transfer/TransferMessage.h"

#include "core/StringTable.h"
#include "tests/support/ScopedPumpHook.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"

#include <gtest/gtest.h>

namespace {

Bytes SendBytes(const TransferMessage& message)
{
    auto bytes = message.GetSendBytes();
    return Bytes(bytes.begin(), bytes.end());
}

// A message whose link is a scripted terminal, on a clock that only moves while something waits.
class TransferExchange : public testing::Test
{
protected:
    TransferExchange() { Attach(false); }

    // The raw pointer is taken before the move, which leaves owned null, and is renewed on each
    // call so that it refers to the link now in use.
    void Attach(bool fileMode)
    {
        auto owned = std::make_unique<ScriptedTerminalLink>(terminal);
        link = owned.get();
        message.AttachLink(std::move(owned), fileMode);
    }

    // Begins a record with one field and builds its frame.
    void BuildRecord()
    {
        message.BeginMessage(kCodeAlarm);
        message.PutString("alarm");
        message.BuildFrame();
    }

    SteppedClock clock;
    // Declared before message so that it outlives it: members are destroyed in reverse order, and
    // the link held by message works on this terminal.
    SimulatedTerminal terminal;
    TransferMessage message;
    ScriptedTerminalLink* link = nullptr;
};

TEST_F(TransferExchange, RepliesDecideTheResultAndRetries)
{
    using A = TerminalAnswer;
    const Bytes unknown = RecordFrame("UC", "");
    // Four writes are the first send plus three retries, after which refused, silent and unknown
    // answers give up. A refused write is retried too but raises none of the three counters. A
    // known record such as SU counts as success here although it is no ACK.
    const struct
    {
        const char* name;
        std::vector<A> script;
        int result;
        int writes;
        std::int32_t replyCode;
        std::uint32_t naks, badFrames, noReplies;
    } rows[] = {
        {"acknowledged", {{A::Ack}}, kResultOk, 1, kCodeAck, 0, 0, 0},
        {"refused then acknowledged", {{A::Nak}, {A::Ack}}, kResultOk, 2, kCodeAck, 1, 0, 0},
        {"always refused", {{A::Nak}, {A::Nak}, {A::Nak}, {A::Nak}}, kResultNak, 4, kCodeNak, 4, 0, 0},
        {"silent", {{A::Silent}, {A::Silent}, {A::Silent}, {A::Silent}}, kResultNoReply, 4, kCodeEmpty, 0, 0, 4},
        {"bad checksum then acknowledged", {{A::BadChecksum}, {A::Ack}}, kResultOk, 2, kCodeAck, 0, 1, 0},
        {"write refused then acknowledged", {{A::RefuseWrite}, {A::Ack}}, kResultOk, 2, kCodeAck, 0, 0, 0},
        {"unknown record code", {A::Sending(unknown), A::Sending(unknown), A::Sending(unknown), A::Sending(unknown)},
         kResultOther, 4, kCodeEmpty, 0, 0, 0},
        {"a record instead of a reply", {A::Sending(RecordFrame("SU", "1\n"))}, kResultOk, 1, kCodeSetup, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedTerminal fresh;
        // Swapping the contents keeps the terminal object in place, so the attached link goes on
        // using it, now without old frames or leftover answers.
        std::swap(terminal, fresh);
        message.ResetCounters();
        // The link stays attached from row to row and its count keeps growing, so a row is judged
        // by the difference.
        const int writesBefore = link->Writes();
        terminal.Script(row.script);
        BuildRecord();

        EXPECT_EQ(message.SendAndWaitAck(), row.result);
        EXPECT_EQ(message.GetLastResult(), row.result);
        EXPECT_EQ(link->Writes() - writesBefore, row.writes);
        EXPECT_EQ(message.GetRepeatCount(), std::uint32_t(row.writes - 1));
        EXPECT_EQ(message.GetReceivedCode(), row.replyCode);
        EXPECT_EQ(message.GetNakCount(), row.naks);
        EXPECT_EQ(message.GetBadFrameCount(), row.badFrames);
        EXPECT_EQ(message.GetNoReplyCount(), row.noReplies);
        for (const Bytes& frame : terminal.Frames())
            EXPECT_EQ(frame, SendBytes(message));
    }
}

TEST_F(TransferExchange, ConfirmedFramesCountAndStartTheNextFrame)
{
    message.BeginMessage(kCodeAlarm);
    message.SetSendSequence(4);
    message.PutString("alarm");
    // SendAndConfirm builds the frame itself, so BuildFrame is not called first. After the ACK it
    // adds 10 to the bytes done and, as called here, begins an empty frame with the same code and
    // sequence number 5.
    ASSERT_TRUE(message.SendAndConfirm(10, true));
    EXPECT_EQ(message.GetBytesDone(), 10u);
    EXPECT_EQ(terminal.Frames().back(), RecordFrame("AO", "alarm\n", 4));
    EXPECT_EQ(message.GetSendFrame().code, kCodeAlarm);
    EXPECT_EQ(message.GetSendFrame().sequenceNumber, 5u);
    EXPECT_EQ(message.GetDataLength(), 0u);

    // SendAndWaitAck takes such an answer as kResultOk, but SendAndConfirm insists on an ACK: it
    // fails and does not add its 10 bytes.
    terminal.Script({TerminalAnswer::Sending(RecordFrame("SU", ""))});
    EXPECT_FALSE(message.SendAndConfirm(10, false));
    EXPECT_EQ(message.GetState(), kStateError);
    EXPECT_EQ(message.GetBytesDone(), 10u);

    // With the flag already set, the call has to end before anything is written.
    message.SetAbortFlag(true);
    const int writes = link->Writes();
    EXPECT_FALSE(message.SendAndConfirm(10, false));
    EXPECT_EQ(message.GetState(), kStateAborted);
    EXPECT_EQ(link->Writes(), writes);
}

TEST_F(TransferExchange, StopDuringTheWaitEndsTheExchange)
{
    terminal.Script({{TerminalAnswer::Silent}});
    int pumps = 0;
    // The flag goes up inside the wait, on the hundredth pump. The exchange must stop right there:
    // no further pump, no retry, and kResultOther instead of the kResultNoReply that silence alone
    // gives.
    ScopedPumpHook hook([&] {
        if (++pumps == 100)
            message.SetAbortFlag(true);
    });
    BuildRecord();
    EXPECT_FALSE(message.SendAndConfirm(5, false));
    EXPECT_EQ(message.GetLastResult(), kResultOther);
    EXPECT_EQ(message.GetState(), kStateAborted);
    EXPECT_EQ(link->Writes(), 1);
    EXPECT_EQ(pumps, 100);

    // The stop left the state at kStateAborted, so both flag and state are set back before
    // KeepRunning is tried again.
    message.SetAbortFlag(false);
    message.SetState(kStateBlock);
    EXPECT_TRUE(message.KeepRunning());
    message.SetState(kStateReady);
    EXPECT_FALSE(message.KeepRunning());
    message.SetAbortFlag(true);
    EXPECT_FALSE(message.KeepRunning());
    EXPECT_EQ(message.GetState(), kStateAborted);
}

TEST_F(TransferExchange, LineBreaksWakeTheTerminalBeforeTheFrame)
{
    message.BeginMessage(kCodeTransferMode);
    message.BuildFrame();
    // The 2 asks for two breaks, each cleared before the next begins. The purges come once, after
    // the last break.
    EXPECT_EQ(message.SendFrameAndWait(4000, true, 2), kResultOk);
    const std::vector<std::string> expected = {"break", "clear break", "break", "clear break", "purge tx", "purge rx"};
    // The event list has no entry for the frame itself, so its arrival is checked at the terminal.
    EXPECT_EQ(link->Events(), expected);
    EXPECT_EQ(terminal.Frames().size(), 1u);
}

TEST_F(TransferExchange, GroupsMoveWholeIntoTheNextFrame)
{
    // The first group takes 150 + LF + group end = 152 of the 239 data bytes, leaving 87. The
    // second needs 102, so the first frame goes out alone and the whole second group starts the
    // next one, where the BEL still fits behind it.
    const std::string first(150, 'a');
    const std::string second(100, 'b');
    message.BeginMessage(kCodeAlarm);
    message.SetSendSequence(0);
    EXPECT_TRUE(message.WriteGroup([&] { return message.PutString(first) && message.PutGroupEnd(); }));
    EXPECT_TRUE(message.WriteGroup([&] { return message.PutString(second) && message.PutGroupEnd(); }));
    EXPECT_TRUE(message.WriteGroup([&] { return message.PutBel(); }));
    EXPECT_TRUE(message.SendAndConfirm(0, false));
    ASSERT_EQ(terminal.Frames().size(), 2u);
    EXPECT_EQ(terminal.Frames()[0], RecordFrame("AO", first + "\n#", 0));
    EXPECT_EQ(terminal.Frames()[1], RecordFrame("AO", second + "\n#\x07", 1));
}

TEST_F(TransferExchange, AGroupLargerThanAFrameFailsTheStep)
{
    // With its LF this needs 240 bytes, one more than an empty frame has room for, so sending the
    // earlier group first cannot help.
    const std::string tooLong(239, 'x');
    for (const std::string& before : {std::string(), std::string("small")}) {
        SCOPED_TRACE(before.size());
        const std::size_t framesBefore = terminal.Frames().size();
        // The first pass ends in kStateError, so the state is put back before the second.
        message.SetState(kStateAlarms);
        message.BeginMessage(kCodeAlarm);
        if (!before.empty()) {
            ASSERT_TRUE(message.WriteGroup([&] { return message.PutString(before); }));
        }
        EXPECT_FALSE(message.WriteGroup([&] { return message.PutString(tooLong); }));
        EXPECT_EQ(message.GetState(), kStateError);
        EXPECT_EQ(message.GetInfoText(), LoadResString(kStringGroupTooLarge));
        EXPECT_FALSE(message.GetInfoText().empty());
        // Only the frame holding the earlier group went out.
        EXPECT_EQ(terminal.Frames().size(), framesBefore + (before.empty() ? 0 : 1));
    }
}

TEST_F(TransferExchange, ReceivedFramesAreAnswered)
{
    Bytes corrupt = RecordFrame("AO", "7\n");
    // Flips one bit of the last checksum digit, which sits just ahead of the ETX.
    corrupt[corrupt.size() - 2] ^= 1;
    terminal.Upload({corrupt, RecordFrame("AO", "7\n")});
    // Both frames are queued at once. A single ReceiveFrame call answers the corrupt one with NAK,
    // then reads the good one and answers it with ACK.
    link->Queue(terminal.TakeUpload());

    EXPECT_EQ(message.ReceiveFrame(), kResultOk);
    EXPECT_EQ(message.GetReceivedCode(), kCodeAlarm);
    std::uint32_t value = 0;
    EXPECT_EQ(message.GetULong(value), 1);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(terminal.Frames(), (std::vector<Bytes>{ReplyFrame(kNak), ReplyFrame(kAck)}));
    EXPECT_EQ(message.GetRepeatCount(), 1u);
    EXPECT_EQ(message.GetBadFrameCount(), 1u);

    // A terminal that sends nothing: every attempt times out, no reply is written.
    EXPECT_EQ(message.ReceiveFrame(), kResultOther);
    // Repeats add up over calls: one from the corrupt frame plus three from the silent attempts.
    EXPECT_EQ(message.GetRepeatCount(), 4u);
    EXPECT_EQ(terminal.Frames().size(), 2u);

    int pumps = 0;
    ScopedPumpHook hook([&] {
        if (++pumps == 10)
            message.SetAbortFlag(true);
    });
    // The result is the same as after plain timeouts; the state tells a stop from silence.
    EXPECT_EQ(message.ReceiveFrame(), kResultOther);
    EXPECT_EQ(message.GetState(), kStateAborted);
}

TEST_F(TransferExchange, FileModeWritesWithoutWaiting)
{
    Attach(true);
    // An exchange that waited would fail on these silent answers, so the successes below show that
    // no reply is awaited.
    terminal.Script({{TerminalAnswer::Silent}, {TerminalAnswer::Silent}});
    message.BeginMessage(kCodeVersionQuery);
    message.BuildFrame();
    // In this mode a version query is not written at all and its own code is left as the received
    // one, whereas the record below is written once.
    EXPECT_EQ(message.SendAndWaitAck(), kResultOk);
    EXPECT_EQ(message.GetReceivedCode(), kCodeVersionQuery);
    EXPECT_EQ(link->Writes(), 0);

    BuildRecord();
    EXPECT_TRUE(message.SendAndConfirm(3, false));
    EXPECT_EQ(link->Writes(), 1);
    EXPECT_EQ(message.ReceiveFrame(), kResultOk);
    EXPECT_EQ(link->Writes(), 1);
}

TEST_F(TransferExchange, DriverBlocks)
{
    std::uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // 0xBB3D is the well-known check value of CRC-16/ARC for these nine digits, starting from 0.
    EXPECT_EQ(TransferMessage::Crc16(0, check), 0xBB3D);

    terminal.Script({TerminalAnswer::Sending({kNak}), TerminalAnswer::Sending({kAck})});
    EXPECT_EQ(message.SendRawBlock(0x123456, {}, 1000), kResultOk);
    // The CRC covers these four bytes but neither STX nor ETX, and follows the ETX with its high
    // byte first.
    const std::uint8_t crcBytes[] = {0x12, 0x34, 0x56, 0x00};
    const std::uint16_t crc = TransferMessage::Crc16(0, crcBytes);
    const Bytes raw = {kStx, 0x12, 0x34, 0x56, 0x00, kEtx, std::uint8_t(crc >> 8), std::uint8_t(crc)};
    EXPECT_EQ(terminal.Frames(), (std::vector<Bytes>{raw, raw}));
    EXPECT_EQ(message.GetNakCount(), 1u);

    const std::uint8_t text[] = {'A', 'B'};
    EXPECT_EQ(message.SendTextBlock(text, 1000), kResultOk);
    // The literal is split because A and B are hex digits and would otherwise be read as part of
    // the \x02 escape.
    EXPECT_EQ(terminal.Frames().back(), FrameOf("\x02" "AB"));
}

TEST_F(TransferExchange, PumpRefreshesTheDialogWhenSomethingChanged)
{
    struct View : TransferStatusView
    {
        int refreshes = 0;
        void RefreshStatus() override { ++refreshes; }
    } view;
    message.SetDialog(&view);
    int pumps = 0;
    // The hook runs inside WaitAndPump, so a nested call that pumped would recurse without end.
    ScopedPumpHook hook([&] {
        ++pumps;
        message.WaitAndPump();  // a nested wait does not pump again
    });

    message.WaitAndPump();
    EXPECT_EQ(view.refreshes, 1);
    EXPECT_EQ(pumps, 1);
    message.WaitAndPump();
    EXPECT_EQ(view.refreshes, 1);
    message.AddBytesDone(5);
    message.WaitAndPump();
    EXPECT_EQ(view.refreshes, 2);
    // Nothing has changed since the last refresh; the passing of time alone brings this one.
    clock.Advance(1001);
    message.WaitAndPump();
    EXPECT_EQ(view.refreshes, 3);

    Attach(true);
    message.AddBytesDone(5);
    message.WaitAndPump();
    EXPECT_EQ(view.refreshes, 3);
}

TEST(TransferProgress, PercentOfBytesDone)
{
    // A running transfer is capped at 99, even at 50 of 10 bytes, and 100 is left to kStateReady.
    // Zero expected bytes must give 0 instead of a division by zero. In the last row 3000000000 *
    // 100 does not fit 32 bits, so the calculation has to avoid that overflow to reach 75.
    const struct
    {
        std::int32_t state;
        std::uint32_t expected;
        std::uint32_t done;
        int percent;
    } rows[] = {
        {kStateIdle, 10, 5, 0},          {kStateBlock, 10, 5, 50},         {kStateBlock, 10, 10, 99},
        {kStateBlock, 10, 50, 99},       {kStateReady, 10, 5, 100},        {kStateBlock, 0, 0, 0},
        {kStateBlock, 1, 0, 0},          {kStateAlarms, 4000000000u, 3000000000u, 75},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.percent);
        TransferMessage message;
        message.SetState(row.state);
        message.SetBytesExpected(row.expected);
        message.AddBytesDone(row.done);
        EXPECT_EQ(message.GetProgressPercent(), row.percent);
    }
}

} // namespace
