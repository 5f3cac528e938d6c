/*
 * Runs the link over one stream at a time, held in m_socket, and every connection, read and write
 * works on that stream. Connect optionally logs in on the control port first, closes that
 * connection and then opens the transfer port; Disconnect closes the transfer connection and logs
 * in again to switch back. Login exchanges frames through SendFrame and ReceiveFrame, which rest
 * on the same Write and Receive that serve the transfer. Waiting loops call CheckStatus, whose
 * negative result ends them. Failures return false or -1 and leave their cause in m_linkError, so
 * a caller passes them on without setting another.
 */
#include "transfer/CTCPTransfer.h"

#include "core/MsTimer.h"
#include "platform/TextConversion.h"
#include "transfer/CTCPFrame.h"
#include "transfer/LinkDevices.h"
#include "transfer/LinkModule.h"
#include "transfer/TcpLinkError.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One wait of the socket: short, so that the user interface is pumped between the waits.
constexpr int kSliceMs = 1;
constexpr std::uint32_t kDefaultTimeoutMs = 10000;
// Bounds the prefix search in ReceiveFrame, so no other frame prefix may be longer than the raw
// one.
constexpr std::size_t kLongestPrefix = CTCPFrame::kRawPrefix.size();

// Login compares these with the start of the terminal's reason text, in this order; whatever
// follows the keyword is ignored.
constexpr std::pair<std::string_view, int> kRejectReasons[] = {
    {"USERNAME", kLinkUserRejected}, {"PASSWORD", kLinkPasswordRejected}, {"RUNMODE", kLinkRunMode}};

// Overwrites a secret before letting it go, so that it does not linger in memory after its use.
void Wipe(std::string& secret)
{
    // Writing through volatile keeps the compiler from dropping the stores as dead just before the
    // string is cleared.
    volatile char* bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i)
        bytes[i] = '\0';
    secret.clear();
}

} // namespace

struct CTCPTransfer::Socket
{
    explicit Socket(std::unique_ptr<TcpStream> stream) : tcp(std::move(stream)) {}

    std::unique_ptr<TcpStream> tcp;
};

// Constructor and destructor are defined here because destroying the unique_ptr needs the complete
// Socket, which the header only declares.
CTCPTransfer::CTCPTransfer() = default;

// Drops the connection without commanding the terminal back to run mode; only Disconnect does
// that.
CTCPTransfer::~CTCPTransfer()
{
    if (m_socket)
        m_socket->tcp->Abort();
    Wipe(m_password);
}

bool CTCPTransfer::StartSockets()
{
    m_socketsStarted = true;
    return true;
}

bool CTCPTransfer::IsConnected() const
{
    return m_socket && m_socket->tcp->IsConnected();
}

std::string CTCPTransfer::Dump() const
{
    return "WSAInitialized:" + std::to_string(int(m_socketsStarted)) +
           " Connected:" + std::to_string(int(IsConnected()));
}

// Always returns false, so that a failing step can record its error and leave in one statement.
bool CTCPTransfer::Fail(int error)
{
    m_linkError = error;
    return false;
}

int CTCPTransfer::LostOnRead()
{
    m_linkError = kLinkConnectionLost;
    return -1;
}

std::uint32_t CTCPTransfer::ReplyTimeout() const
{
    return GetOwner() ? GetOwner()->GetTimeout() : kDefaultTimeoutMs;
}

void CTCPTransfer::SetOwnerState(std::int32_t state)
{
    if (GetOwner())
        GetOwner()->SetState(state);
}

// Records the cancel itself, so callers that see a negative status must return without calling
// Fail, which would overwrite kLinkCancelled.
int CTCPTransfer::CheckStatus()
{
    const int status = PollOwnerWhenIdle();
    if (status < 0)
        m_linkError = kLinkCancelled;
    return status;
}

bool CTCPTransfer::PausePolling(std::uint32_t ms)
{
    MsTimer timer;
    while (timer.GetElapsed() < ms)
        if (CheckStatus() < 0)
            return false;
    return true;
}

bool CTCPTransfer::Connect(const std::string& host, std::uint16_t transferPort, std::uint16_t controlPort,
                           bool switchFlag, const std::string& user, const std::string& password)
{
    m_host = host;
    m_transferPort = transferPort;
    m_controlPort = controlPort;
    m_switchFlag = switchFlag;
    m_user = user;
    m_password = password;
    m_linkError = kLinkOk;
    if (!m_socketsStarted && !StartSockets())
        return Fail(kLinkConnectionLost);
    CloseSocket();

    SetOwnerState(kStateConnecting);
    if (!PausePolling(kConnectPauseMs))
        return false;
    if (!m_switchFlag)
        return ConnectNonBlocking(m_transferPort);
    if (!ConnectNonBlocking(m_controlPort))
        return false;
    SetOwnerState(kStateLoggingIn);
    const bool loggedIn = Login(CTCPFrame::kSwitchToTransfer);
    // Closed whether or not the login worked, since the transfer runs on a connection of its own.
    // CloseSocket leaves m_linkError alone, so the cause of a failed login survives.
    CloseSocket();
    return loggedIn && ConnectAfterSwitch();
}

// The terminal restarts in transfer mode after the switch and refuses the transfer port until then.
bool CTCPTransfer::ConnectAfterSwitch()
{
    MsTimer sinceSwitch;
    for (;;) {
        if (!PausePolling(kConnectPauseMs))
            return false;
        if (ConnectNonBlocking(m_transferPort))
            return true;
        // Only a refusal is worth another try, and a connection attempt that timed out counts as
        // one. The limit is looked at after a failed try, so a refusal at 9900 ms still leads to
        // one more pause and try, past the 10000 ms.
        if (m_linkError != kLinkRefused || sinceSwitch.GetElapsed() >= kRestartLimitMs)
            return false;
    }
}

// The password is needed up to the switch back to run mode; the closed link keeps no copy of it.
bool CTCPTransfer::Disconnect()
{
    const bool closed = SwitchBackAndClose();
    Wipe(m_password);
    return closed;
}

bool CTCPTransfer::SwitchBackAndClose()
{
    // Unsent bytes make the final result false, but with the switch flag the terminal is still
    // commanded back to run mode.
    bool sound = CloseSocket();
    if (!sound)
        m_linkError = kLinkConnectionLost;
    if (!m_switchFlag)
        return sound;
    SetOwnerState(kStateConnecting);
    if (!PausePolling(kConnectPauseMs) || !ConnectNonBlocking(m_controlPort))
        return false;
    SetOwnerState(kStateLoggingIn);
    const bool switched = Login(CTCPFrame::kSwitchToRun);
    CloseSocket();
    return sound && switched;
}

// True when closing discarded nothing: there was no socket, the peer had already gone, or the
// queue was empty. The queue must be looked at before Abort, which empties it.
bool CTCPTransfer::CloseSocket()
{
    if (!m_socket)
        return true;
    TcpStream& tcp = *m_socket->tcp;
    const bool sound = !tcp.IsConnected() || tcp.BytesToWrite() == 0;
    tcp.Abort();
    m_socket.reset();
    return sound;
}

bool CTCPTransfer::ConnectNonBlocking(std::uint16_t port)
{
    CloseSocket();
    // Set before the first step that can fail and cleared only on success, so every early return
    // leaves the port for GetUnreachedPort.
    m_unreachedPort = port;
    LinkDevices* devices = GetLinkDevices();
    if (!devices)
        return Fail(kLinkNoModule);
    const std::optional<std::uint32_t> address = devices->ResolveIPv4(AnsiToUtf16(m_host));
    if (!address)
        return Fail(kLinkConnectionLost);
    // The connection is made on a socket of our own: the socket class gives up a connection that is
    // not made within one short wait, and a terminal across a network takes longer than that.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Fail(kLinkConnectionLost);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(*address);
    // A non-blocking connect normally reports EINPROGRESS. After EINTR the attempt also goes on in
    // the background, so both are waited for below instead of calling connect again.
    int error = ::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0 ? 0 : errno;
    MsTimer timer;
    while (error == EINPROGRESS || error == EINTR) {
        pollfd test{fd, POLLOUT, 0};
        const int ready = ::poll(&test, 1, 0);
        if (ready > 0) {
            // Writable only means that the attempt has ended; SO_ERROR tells how, with 0 for a
            // connection made and, say, ECONNREFUSED for a refusal.
            socklen_t size = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
            break;
        }
        if (ready < 0 && errno != EINTR) {
            ::close(fd);
            return Fail(kLinkConnectionLost);
        }
        // A terminal that never answers is as good as one that refuses.
        if (timer.GetElapsed() >= ReplyTimeout())
            error = ETIMEDOUT;
        else if (CheckStatus() < 0)
            error = ECANCELED;
    }
    if (error != 0) {
        ::close(fd);
        // CheckStatus has already recorded the cancel. Other errors become kLinkRefused, the one
        // ConnectAfterSwitch retries on.
        return error == ECANCELED ? false : Fail(kLinkRefused);
    }
    std::unique_ptr<TcpStream> stream = devices->AdoptConnectedSocket(fd);
    // The descriptor belongs to the stream only once it is adopted; until then each way out has to
    // close it.
    if (!stream) {
        ::close(fd);
        return Fail(kLinkConnectionLost);
    }
    m_socket = std::make_unique<Socket>(std::move(stream));
    m_linkError = kLinkOk;
    m_unreachedPort = 0;
    return true;
}

// The result is a flag, not a count: 1 when a read would return at once, with bytes or with the
// loss of the connection.
std::size_t CTCPTransfer::GetRxQueueCount()
{
    if (!m_socket)
        return 0;
    TcpStream& tcp = *m_socket->tcp;
    // A closed connection reads as readable, so the reader finds out at once.
    return tcp.PollBytesAvailable() > 0 || !tcp.IsConnected() ? 1 : 0;
}

bool CTCPTransfer::Write(std::span<const std::uint8_t> bytes)
{
    if (!IsConnected())
        return Fail(kLinkConnectionLost);
    TcpStream& tcp = *m_socket->tcp;
    if (tcp.Write(bytes) != std::int64_t(bytes.size()))
        return Fail(kLinkConnectionLost);
    // One timer covers the whole write, and progress does not restart it. After a time-out or Stop
    // the unsent rest stays queued, which CloseSocket then reports.
    MsTimer timer;
    while (tcp.BytesToWrite() > 0) {
        tcp.WaitForBytesWritten(kSliceMs);
        // Tested before the connection, so a peer that closes right after the last byte was sent
        // does not turn the write into a failure.
        if (tcp.BytesToWrite() == 0)
            break;
        if (!tcp.IsConnected() || timer.GetElapsed() >= ReplyTimeout())
            return Fail(kLinkConnectionLost);
        if (CheckStatus() < 0)
            return false;
    }
    return true;
}

int CTCPTransfer::Receive(std::span<std::uint8_t> buffer, const std::uint8_t* endByte, std::uint32_t timeoutMs)
{
    if (!m_socket)
        return LostOnRead();
    TcpStream& tcp = *m_socket->tcp;
    MsTimer timer;
    std::size_t count = 0;
    while (count < buffer.size()) {
        // Ready bytes are taken before the connection is tested, so what arrived ahead of a close
        // is still delivered. A time-out is not an error here: with 4 of 10 bytes in, the result
        // is 4 and m_linkError stays as it was.
        if (tcp.PollBytesAvailable() > 0) {
            // Up to the end byte the bytes are taken one by one, so nothing behind it is consumed.
            const std::size_t wanted = endByte ? 1 : buffer.size() - count;
            const std::int64_t got = tcp.Read(buffer.subspan(count, wanted));
            if (got <= 0)
                return LostOnRead();
            count += std::size_t(got);
            if (endByte && buffer[count - 1] == *endByte)
                break;
            continue;
        }
        if (!tcp.IsConnected())
            return LostOnRead();
        if (timer.GetElapsed() >= timeoutMs)
            break;
        if (CheckStatus() < 0)
            return -1;
    }
    return int(count);
}

int CTCPTransfer::Read(std::span<std::uint8_t> buffer, std::uint32_t firstTimeoutMs)
{
    return Receive(buffer, nullptr, firstTimeoutMs);
}

// The end byte is stored and counted too; a result without it at the end means a full buffer or a
// time-out.
int CTCPTransfer::ReadWait(std::span<std::uint8_t> buffer, std::uint8_t endByte, std::uint32_t firstTimeoutMs)
{
    return Receive(buffer, &endByte, firstTimeoutMs);
}

bool CTCPTransfer::ReceiveExactly(std::span<std::uint8_t> buffer, const MsTimer& frameTimer)
{
    const std::uint32_t elapsed = frameTimer.GetElapsed();
    const std::uint32_t timeout = ReplyTimeout();
    // Each part gets what the frame has left: with a time-out of 10000 ms and 9200 gone, 800. Past
    // the limit it is 0, which avoids unsigned wrap-around and still takes bytes that are ready.
    const int count = Receive(buffer, nullptr, elapsed < timeout ? timeout - elapsed : 0);
    if (count == int(buffer.size()))
        return true;
    // A terminal that stops answering in the middle of the login has lost the connection.
    if (count >= 0)
        m_linkError = kLinkConnectionLost;
    return false;
}

bool CTCPTransfer::SendFrame(const CTCPFrame& frame)
{
    return Write(frame.GetBytes());
}

// Reads one control frame, bounded: the prefix up to ':', then a line of at most kMaxLineFrame bytes
// or a raw block of at most kMaxChallenge bytes.
bool CTCPTransfer::ReceiveFrame(CTCPFrame& frame)
{
    // Shared by all reads of this frame, so a terminal sending byte by byte cannot stretch the
    // time-out.
    const MsTimer frameTimer;
    std::vector<std::uint8_t> bytes;
    std::uint8_t byte = 0;
    do {
        if (bytes.size() == kLongestPrefix)
            return Fail(kLinkProtocolError);
        if (!ReceiveExactly({&byte, 1}, frameTimer))
            return false;
        bytes.push_back(byte);
    } while (byte != ':');

    // This view points into bytes and must not be used once bytes grows, which may move its
    // storage.
    const std::string_view prefix(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (prefix == CTCPFrame::kRawPrefix) {
        std::uint8_t length[2] = {};
        if (!ReceiveExactly(length, frameTimer))
            return false;
        // The length comes high byte first: 01 00 is 256, the largest accepted, and 01 01 is 257
        // and refused.
        const std::size_t size = std::size_t(length[0]) << 8 | length[1];
        if (size > kMaxChallenge)
            return Fail(kLinkProtocolError);
        // The length goes back behind the prefix because Parse takes the whole frame. The block is
        // then read in place after the header; a size of 0 reads nothing and succeeds.
        bytes.insert(bytes.end(), length, length + 2);
        bytes.resize(bytes.size() + size);
        if (!ReceiveExactly(std::span(bytes).subspan(CTCPFrame::kRawHeaderLength), frameTimer))
            return false;
    } else if (prefix == CTCPFrame::kTextPrefix || prefix == CTCPFrame::kCommandPrefix) {
        do {
            // The limit counts the prefix and the line end, so a frame of exactly 1024 bytes still
            // passes.
            if (bytes.size() == kMaxLineFrame)
                return Fail(kLinkProtocolError);
            if (!ReceiveExactly({&byte, 1}, frameTimer))
                return false;
            bytes.push_back(byte);
        } while (byte != '\n');
    } else {
        return Fail(kLinkProtocolError);
    }
    return frame.Parse(bytes) || Fail(kLinkProtocolError);
}

// Needs an open control connection and leaves it open for the caller to close. The order is fixed:
// command and user name out, challenge in, digest out, then accept or a reject followed by its
// reason.
bool CTCPTransfer::Login(int command)
{
    CTCPFrame commandFrame;
    CTCPFrame userFrame;
    // A user name with a line end would end its frame early and smuggle a frame of its own.
    if (!commandFrame.Build(CTCPFrame::Command, std::string_view(), command) ||
        !userFrame.Build(CTCPFrame::Text, m_user))
        return Fail(kLinkUserRejected);
    if (!SendFrame(commandFrame) || !SendFrame(userFrame))
        return false;

    CTCPFrame frame;
    if (!ReceiveFrame(frame))
        return false;
    if (frame.GetKind() != CTCPFrame::Command || frame.GetCommand() != CTCPFrame::kChallenge)
        return Fail(kLinkProtocolError);
    if (!ReceiveFrame(frame))
        return false;
    if (frame.GetKind() != CTCPFrame::Raw)
        return Fail(kLinkProtocolError);

    QCryptographicHash md5(QCryptographicHash::Md5);
    // A view into frame, so it has to be hashed before the next ReceiveFrame reuses that frame.
    const std::span<const std::uint8_t> challenge = frame.GetPayload();
    md5.addData(QByteArrayView(reinterpret_cast<const char*>(challenge.data()), qsizetype(challenge.size())));
    // The challenge goes in first and the password second; the other order gives a different
    // digest. The view hashes the password in place, without another copy to wipe.
    md5.addData(QByteArrayView(m_password.data(), qsizetype(m_password.size())));
    const QByteArray digest = md5.result();
    CTCPFrame response;
    response.Build(CTCPFrame::Command, std::string_view(), CTCPFrame::kResponse);
    if (!SendFrame(response))
        return false;
    // The size is passed along because a digest may contain zero bytes, which would cut a C string
    // short.
    response.Build(CTCPFrame::Raw, std::string_view(digest.constData(), std::size_t(digest.size())));
    if (!SendFrame(response))
        return false;

    if (!ReceiveFrame(frame))
        return false;
    if (frame.GetKind() == CTCPFrame::Command && frame.GetCommand() == CTCPFrame::kAccept)
        return true;
    if (frame.GetKind() != CTCPFrame::Command || frame.GetCommand() != CTCPFrame::kReject)
        return Fail(kLinkProtocolError);
    if (!ReceiveFrame(frame))
        return false;
    if (frame.GetKind() != CTCPFrame::Text)
        return Fail(kLinkProtocolError);
    for (const auto& [reason, error] : kRejectReasons)
        if (frame.GetPayloadText().starts_with(reason))
            return Fail(error);
    // A reject with a reason not in the table is treated as a protocol error.
    return Fail(kLinkProtocolError);
}
