#include "transfer/CTCPTransfer.h"
#include "transfer/TcpLinkError.h"
#include "transfer/TransferMessage.h"

#include "core/MsTimer.h"
#include "platform/Clock.h"
#include "tests/support/ScopedPumpHook.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TcpTerminal.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr const char* kLocal = "127.0.0.1";

// A terminal behind TCP/IP, serviced whenever the link waits.
class TcpLink : public testing::Test
{
protected:
    TcpLink() { message.SetTimeout(5000); }

    int Open(bool switchFlag, const std::string& user = "operator", const std::string& password = "secret")
    {
        return message.OpenTcpLink(kLocal, tcp.TransferPort(), tcp.ControlPort(), switchFlag, user, password);
    }
    CTCPTransfer& Link() { return dynamic_cast<CTCPTransfer&>(*message.GetLink()); }

    TcpTerminal tcp;
    TransferMessage message{TransferVariant::J300};
    std::function<void()> onPump;
    ScopedPumpHook hook{[this] {
        tcp.Service();
        if (onPump)
            onPump();
    }};
};

TEST_F(TcpLink, LogsInSwitchesAndCarriesTheFramesOnTheTransferPort)
{
    ASSERT_EQ(Open(true), 0) << message.GetLinkErrorText();
    EXPECT_EQ(message.GetState(), kStateLoggingIn);
    EXPECT_EQ(tcp.Logins(), (std::vector<std::string>{"SWITCH_TO_TR operator"}));
    EXPECT_EQ(Link().Dump(), "WSAInitialized:1 Connected:1");

    tcp.Terminal().Script({TerminalAnswer::Nak, TerminalAnswer::Ack});
    message.BeginMessage(kCodeSetup);
    message.PutString("hello");
    EXPECT_TRUE(message.SendAndConfirm(5, false));
    const Bytes frame = RecordFrame("SU", "hello\n", 0, 4);
    EXPECT_EQ(tcp.Terminal().Frames(), (std::vector<Bytes>{frame, frame}));
    EXPECT_EQ(message.GetNakCount(), 1u);

    EXPECT_EQ(message.CloseTcpLink(), 1);
    EXPECT_EQ(message.GetLinkError(), kLinkOk);
    EXPECT_EQ(tcp.Logins(), (std::vector<std::string>{"SWITCH_TO_TR operator", "SWITCH_TO_RUN operator"}));
    EXPECT_EQ(tcp.ControlConnections(), 2);
    EXPECT_EQ(Link().Dump(), "WSAInitialized:1 Connected:0");

    // The closed link keeps no copy of the password: switching back once more logs in without one.
    EXPECT_EQ(message.CloseTcpLink(), 0);
    EXPECT_EQ(message.GetLinkError(), kLinkPasswordRejected);
}

TEST_F(TcpLink, WithoutTheSwitchFlagNoControlPortIsUsed)
{
    ASSERT_EQ(message.OpenTcpLink("localhost", tcp.TransferPort(), tcp.ControlPort(), false, "operator", "secret"), 0)
        << message.GetLinkErrorText();
    EXPECT_EQ(message.CloseTcpLink(), 1);
    tcp.Service();
    EXPECT_EQ(tcp.ControlConnections(), 0);
    EXPECT_EQ(tcp.TransferConnections(), 1);
    EXPECT_TRUE(tcp.Logins().empty());
}

TEST_F(TcpLink, ARejectedLoginSendsNothingOnTheTransferPort)
{
    struct Case
    {
        std::string user, password;
        bool locked;
        int error;
        std::string text;
    };
    const Case cases[] = {
        {"guest", "secret", false, kLinkUserRejected,
         "The userid is either wrong or the user does not have the right to use this service"},
        {"operator", "guess", false, kLinkPasswordRejected, "Wrong password"},
        {"operator", "secret", true, kLinkRunMode, "Terminal can not switch from run-mode"},
        // A user name that would end its frame early never leaves the station.
        {"operator\nCMD:ACCEPT", "secret", false, kLinkUserRejected,
         "The userid is either wrong or the user does not have the right to use this service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tcp.Control().lockedInRunMode = c.locked;
        EXPECT_EQ(Open(true, c.user, c.password), c.error);
        EXPECT_EQ(message.GetLinkError(), c.error);
        EXPECT_EQ(message.GetLinkErrorText(), c.text);
        tcp.Service();
        EXPECT_EQ(tcp.TransferConnections(), 0);
        EXPECT_EQ(tcp.TransferBytes(), 0u);
    }
}

TEST_F(TcpLink, MalformedOrOversizedControlFramesAreProtocolErrors)
{
    const std::string cases[] = {
        "CMD:ACCEPT\n",                                    // not the challenge
        "CMD:HELLO\n",                                     // a word not in the table
        "XDATA:abc\n",                                     // an unknown prefix
        "CMDCMDCMD:",                                      // no prefix within its longest length
        "CMD:" + std::string(2000, 'A') + "\n",            // a line longer than 1 KiB
        "ADATA:" + std::string(1100, 'x') + "\n",
        "CMD:CHALLENGE\nADATA:abc\n",                      // a text in place of the challenge bytes
        "CMD:CHALLENGE\nRDATA:\x01\x01" + std::string(257, 'c'),  // a challenge longer than 256 bytes
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 20));
        tcp.Control().inPlaceOfChallenge = ToBytes(bytes);
        EXPECT_EQ(Open(true), kLinkProtocolError);
        EXPECT_EQ(message.GetLinkErrorText(), "Protocol error!");
        tcp.Service();
        EXPECT_EQ(tcp.TransferConnections(), 0);
    }
}

TEST_F(TcpLink, ARefusedTransferPortIsTriedAgainUntilTheTerminalHasRestarted)
{
    tcp.Control().restart = std::chrono::milliseconds(1200);
    MsTimer timer;
    ASSERT_EQ(Open(true), 0) << message.GetLinkErrorText();
    EXPECT_GE(timer.GetElapsed(), 1200u);
    tcp.Service();
    EXPECT_EQ(tcp.TransferConnections(), 1);
}

TEST_F(TcpLink, ATerminalThatDoesNotComeBackIsGivenUpAfterTenSeconds)
{
    // Time passes only with the link's sleeps, and never while it is connected and waits for the
    // terminal: no wait for an answer can run out, however late the sockets deliver it.
    tcp.Control().restart = std::chrono::milliseconds(-1);
    SteppedClock clock(Clock::NowMs());
    std::optional<std::uint32_t> switchedAt;
    onPump = [&] {
        if (!switchedAt && !tcp.TransferPortOpen())
            switchedAt = clock.Now();
        clock.Hold(Link().IsConnected());
    };
    EXPECT_EQ(Open(true), kLinkRefused);
    onPump = {};
    EXPECT_EQ(message.GetLinkErrorText(), "Unable to connect to terminal (host 127.0.0.1, port " +
                                              std::to_string(tcp.TransferPort()) + ")");
    ASSERT_TRUE(switchedAt);
    EXPECT_GE(clock.Now() - *switchedAt, CTCPTransfer::kRestartLimitMs);
    // The last try may start just before the limit: its pause and its connect wait still run.
    EXPECT_LE(clock.Now() - *switchedAt, CTCPTransfer::kRestartLimitMs + CTCPTransfer::kConnectPauseMs +
                                             message.GetTimeout());
}

TEST_F(TcpLink, StopEndsEveryWaitOfTheLink)
{
    // Stop in the pause before connecting, while the login is unanswered, and while the terminal
    // restarts in transfer mode. Time passes with the link's sleeps, except while it waits on a
    // connection for what the terminal is sure to send.
    struct Case
    {
        const char* name;
        bool silent;
        bool afterLogin;
    };
    const Case cases[] = {{"pause", false, false}, {"login", true, true}, {"restart", false, true}};
    tcp.Control().restart = std::chrono::milliseconds(-1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tcp.Control().silent = c.silent;
        message.ResetCounters();
        const std::size_t logins = tcp.Logins().size();
        SteppedClock clock(Clock::NowMs());
        const std::uint32_t start = clock.Now();
        int pumps = 0;
        onPump = [&] {
            clock.Hold(Link().IsConnected());
            if ((!c.afterLogin || tcp.Logins().size() > logins) && ++pumps == 20)
                message.SetAbortFlag(true);
        };
        EXPECT_EQ(Open(true), kLinkCancelled);
        EXPECT_EQ(message.GetLinkErrorText(), "Cancelled by user");
        EXPECT_EQ(tcp.Logins().size(), logins + (c.afterLogin ? 1 : 0));
        EXPECT_LT(clock.Now() - start, 4000u);
        onPump = {};
    }
}

TEST_F(TcpLink, AnUnansweredLoginEndsAtTheReplyTimeOut)
{
    message.SetTimeout(300);
    tcp.Control().silent = true;
    // Time passes only with the link's sleeps: the silent terminal's login wait runs out in them.
    SteppedClock clock(Clock::NowMs());
    const std::uint32_t start = clock.Now();
    EXPECT_EQ(Open(true), kLinkConnectionLost);
    EXPECT_EQ(message.GetLinkErrorText(), "Connection lost");
    EXPECT_LT(clock.Now() - start, 3000u);
}

TEST_F(TcpLink, AClosedPortIsUnableToConnectAndALostConnectionFailsTheExchange)
{
    tcp.SetTransferPortOpen(false);
    EXPECT_EQ(Open(false), kLinkRefused);
    tcp.Service();
    EXPECT_EQ(tcp.ControlConnections(), 0);

    tcp.SetTransferPortOpen(true);
    ASSERT_EQ(Open(false), 0) << message.GetLinkErrorText();
    tcp.Service();
    tcp.DropTransferConnection();
    message.SetRetries(0);
    message.BeginMessage(kCodeSetup);
    EXPECT_FALSE(message.SendAndConfirm(0, false));
    EXPECT_EQ(message.GetLinkError(), kLinkConnectionLost);
    EXPECT_EQ(message.GetState(), kStateError);
}

TEST_F(TcpLink, ASendThatCannotGoEndsAtTheReplyTimeOutOrAtStop)
{
    // More than the socket buffers of both ends hold, to a terminal that reads nothing.
    const Bytes flood(16 << 20, 'x');
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Stop" : "time-out");
        message.ResetCounters();
        message.SetTimeout(stop ? 60000 : 300);
        ASSERT_EQ(Open(false), 0) << message.GetLinkErrorText();
        tcp.Service();
        tcp.StallTransfer(true);
        int pumps = 0;
        onPump = [&] {
            if (stop && ++pumps == 200)
                message.SetAbortFlag(true);
        };
        // Time passes only with the link's sleeps, so the wait of the send runs out in them.
        SteppedClock clock(Clock::NowMs());
        const std::uint32_t start = clock.Now();
        EXPECT_FALSE(Link().Write(flood));
        EXPECT_EQ(message.GetLinkError(), stop ? kLinkCancelled : kLinkConnectionLost);
        EXPECT_LT(clock.Now() - start, 10000u);
        onPump = {};
        tcp.StallTransfer(false);
    }
}

TEST_F(TcpLink, AConnectionThatNeverCameUpNamesTheHostAndThePortTried)
{
    tcp.SetTransferPortOpen(false);
    EXPECT_EQ(Open(false), kLinkRefused);
    EXPECT_EQ(message.GetLinkErrorText(),
              "Unable to connect to terminal (host 127.0.0.1, port " + std::to_string(tcp.TransferPort()) + ")");
}

TEST(TcpLinkError, EveryErrorHasItsMessage)
{
    const std::pair<int, std::string> messages[] = {
        {-1, "Out of memory"},
        {1, "Connection lost"},
        {2, "The userid is either wrong or the user does not have the right to use this service"},
        {3, "Wrong password"},
        {4, "Terminal can not switch from run-mode"},
        {5, "Cancelled by user"},
        {6, "Protocol error!"},
        {7, "Unable to connect to terminal"},
        {0, "Unknown error"},
        {8, "Unknown error"},
    };
    for (const auto& [error, text] : messages)
        EXPECT_EQ(GetTcpLinkErrorMessage(error), text) << error;
}

} // namespace
