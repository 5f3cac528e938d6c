/*
 * Runs the serial link over a pseudo-terminal, from port names in the settings up to confirmed
 * records. Host and terminal share one thread: the far side answers when pty.Service is called,
 * either from the pump hook while the link waits or directly by a test. SetUp maps COM3 to the
 * pseudo-terminal before a port is opened.
 */
#include "transfer/SIO.h"
#include "transfer/SerialIO.h"
#include "transfer/TransferMessage.h"

#include "platform/Profile.h"
#include "tests/support/ScopedPumpHook.h"
#include "tests/support/TestSettings.h"
#include "tests/support/PtyTerminal.h"

#include <gtest/gtest.h>

namespace {

// COM3 is the host side of a pseudo-terminal whose far side is a simulated terminal.
class SerialLink : public testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes first, as it would otherwise undo the port mapping written next.
        ResetTestSettings();
        Profile::WriteString("Serial ports", "COM3", pty.DevicePath());
    }

    // Port indexes count from zero, so 2 stands for COM3.
    static constexpr int kPortIndex = 2;
    PtyTerminal pty;
};

TEST_F(SerialLink, SendsAndConfirmsARecordThroughATty)
{
    ScopedPumpHook hook([&] { pty.Service(); });
    TransferMessage message(TransferVariant::J300);
    ASSERT_TRUE(message.OpenSerialLink(kPortIndex, 9600, 'N', 8, 1));
    message.SetTimeout(10000);
    // The Nak makes the host send the same frame again, so the terminal sees it twice with an
    // unchanged number, while the 5 bytes of the record are counted once.
    pty.Terminal().Script({TerminalAnswer::Nak, TerminalAnswer::Ack});

    message.BeginMessage(kCodeSetup);
    message.PutString("hello");
    EXPECT_TRUE(message.SendAndConfirm(5, false));
    const Bytes frame = RecordFrame("SU", "hello\n", 0, 4);
    EXPECT_EQ(pty.Terminal().Frames(), (std::vector<Bytes>{frame, frame}));
    EXPECT_EQ(message.GetNakCount(), 1u);
    EXPECT_EQ(message.GetBytesDone(), 5u);
}

TEST_F(SerialLink, StopEndsAWaitForTheRestOfAFrame)
{
    TransferMessage message;
    int pumps = 0;
    // Declared after the message and the counter it captures, so the hook is removed before they
    // are destroyed.
    ScopedPumpHook hook([&] {
        pty.Service();
        // By the 50th pump the link is waiting for the missing ETX; the flag must end that wait
        // long before a time-out would.
        if (++pumps == 50)
            message.SetAbortFlag(true);
    });
    ASSERT_TRUE(message.OpenSerialLink(kPortIndex, 9600, 'N', 8, 1));
    // The literal is split because "\x0601" would be read as one hex escape.
    pty.Terminal().Script({TerminalAnswer::Sending(ToBytes("\x06" "01"))});  // no ETX follows
    message.BeginMessage(kCodeSetup);
    EXPECT_FALSE(message.SendAndConfirm(0, false));
    EXPECT_EQ(message.GetState(), kStateAborted);
    EXPECT_EQ(message.GetLastResult(), kResultOther);
}

TEST_F(SerialLink, ReadingDropsNulBytesAndStopsAtTheEndByteOrTheMaximum)
{
    SIO link;
    ASSERT_TRUE(link.Open(kPortIndex, 19200, 'N', 8, 2));
    // The first read skips both NULs without counting them and stops at 0x03, giving 4 bytes. The
    // two z's stay queued: a one-byte span takes the first, and the purge drops the other.
    const Bytes sent = {0, 'a', 'b', 0, 'c', 0x03, 'z', 'z'};
    pty.Send(sent);

    std::uint8_t buffer[16] = {};
    ASSERT_EQ(link.ReadWait(buffer, 0x03, 5000), 4);
    EXPECT_EQ(Bytes(buffer, buffer + 4), ToBytes("abc\x03"));
    EXPECT_EQ(link.ReadWait(std::span(buffer, 1), 0x03, 5000), 1);
    EXPECT_EQ(buffer[0], 'z');
    EXPECT_EQ(link.GetRxQueueCount(), 1u);
    EXPECT_TRUE(link.PurgeRx());
    EXPECT_EQ(link.GetRxQueueCount(), 0u);
    EXPECT_EQ(link.ReadWait(buffer, 0x03, 20), 0);
    pty.Send(ToBytes("ab"));  // a frame cut short: the read ends a second after its last byte
    EXPECT_EQ(link.ReadWait(buffer, 0x03, 5000), 2);

    EXPECT_TRUE(link.SetBreak());
    EXPECT_TRUE(link.ClearBreak());
    EXPECT_TRUE(link.Write(ToBytes("xyz")));
    EXPECT_EQ(link.GetTxQueueCount(), 0u);
    // Service takes the three bytes from the tty but keeps them pending, as it hands over nothing
    // before an ETX.
    pty.Service();
    EXPECT_TRUE(pty.Terminal().Frames().empty());  // no ETX yet: not a frame
}

TEST_F(SerialLink, PortNamesMapToDevices)
{
    // Ports without a setting fall back to /dev/ttyS plus the index; an index below zero has no
    // name.
    EXPECT_EQ(SerialDeviceName(0), "/dev/ttyS0");
    EXPECT_EQ(SerialDeviceName(9), "/dev/ttyS9");
    EXPECT_EQ(SerialDeviceName(kPortIndex), pty.DevicePath());
    EXPECT_EQ(SerialDeviceName(-1), "");
    // A name without its /dev/ path and a path that steps out of /dev both map to an empty name.
    // The COM6 entry is well formed but has no device behind it, so it fails when opened.
    Profile::WriteString("Serial ports", "COM4", "ttyUSB0");
    Profile::WriteString("Serial ports", "COM5", "/dev/../etc/passwd");
    Profile::WriteString("Serial ports", "COM6", "/dev/no-such-tty");
    EXPECT_EQ(SerialDeviceName(3), "");
    EXPECT_EQ(SerialDeviceName(4), "");

    TransferMessage message;
    for (int index : {-1, 3, 4, 5}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(message.OpenSerialLink(index, 9600, 'N', 8, 1));
        // A failed open must leave no link behind.
        EXPECT_EQ(message.GetLink(), nullptr);
    }
    EXPECT_FALSE(message.OpenSerialLink(kPortIndex, 9600, 'N', 9, 1));  // no such data bits
    EXPECT_TRUE(message.OpenSerialLink(kPortIndex, 9600, 'x', 8, 1));   // an unknown parity is none
}

} // namespace
