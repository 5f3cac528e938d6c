/*
 * Puts the simulated terminal behind two local TCP ports: a control port, where a host logs in by
 * challenge and digest, and a transfer port, whose bytes go through m_terminal's Feed and back.
 * Nothing here runs by itself or waits: Service must be called again and again, and each call
 * takes up what has arrived by then. The two ports meet in the restart: an accepted "SWITCH_TO_TR"
 * can close the transfer port, and a later Service opens it again when its time has come.
 */
#include "tests/support/TcpTerminal.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

// The payload is held without its framing: no length bytes for "RDATA", no line feed for the other
// prefixes.
struct ControlFrame
{
    std::string prefix;  // "CMD", "ADATA" or "RDATA"
    Bytes payload;
    std::string Text() const { return std::string(payload.begin(), payload.end()); }
};

// Takes the next complete control frame off the front of stream; nothing while it is incomplete.
std::optional<ControlFrame> TakeFrame(Bytes& stream)
{
    const auto colon = std::find(stream.begin(), stream.end(), ':');
    if (colon == stream.end())
        return std::nullopt;
    ControlFrame frame{std::string(stream.begin(), colon), {}};
    auto end = stream.end();
    if (frame.prefix == "RDATA") {
        // The colon and the two size bytes must be there before the size can be read. It comes
        // high byte first: 0x01 0x02 means 258. Raw data may contain line feeds, so its end is
        // found by counting.
        if (stream.end() - colon < 3)
            return std::nullopt;
        const std::size_t size = std::size_t(colon[1]) << 8 | colon[2];
        if (std::size_t(stream.end() - colon) < 3 + size)
            return std::nullopt;
        frame.payload.assign(colon + 3, colon + 3 + std::ptrdiff_t(size));
        end = colon + 3 + std::ptrdiff_t(size);
    } else {
        const auto lineEnd = std::find(colon, stream.end(), '\n');
        if (lineEnd == stream.end())
            return std::nullopt;
        frame.payload.assign(colon + 1, lineEnd);
        end = lineEnd + 1;
    }
    // The erase invalidates colon and end; prefix and payload are copies by now.
    stream.erase(stream.begin(), end);
    return frame;
}

Bytes Concat(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes Command(const std::string& word)
{
    return ToBytes("CMD:" + word + "\n");
}

// The size has two bytes, so at most 65535 bytes fit; 16 bytes are announced as 0x00 0x10.
Bytes RawData(const Bytes& bytes)
{
    Bytes frame = ToBytes("RDATA:");
    frame.push_back(std::uint8_t(bytes.size() >> 8));
    frame.push_back(std::uint8_t(bytes.size()));
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    return frame;
}

std::unique_ptr<QTcpSocket> Accept(QTcpServer& server)
{
    // The wait of 0 ms lets Qt notice a new connection without an event loop and without blocking.
    if (!server.isListening() || (!server.hasPendingConnections() && !server.waitForNewConnection(0)))
        return nullptr;
    std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
    // Qt makes the socket a child of the server, which would delete it along with itself; without
    // a parent the unique_ptr is the sole owner.
    if (socket)
        socket->setParent(nullptr);
    return socket;
}

// A local socket bound to port (0: any free one) that others may bind too while it lives, so the
// port can pass from a listening server to a merely bound socket and back without a gap; -1 when
// it cannot be made.
int ShareableLocalSocket(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The option must be set before bind, and on every socket that is to share the port.
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Finds the port the system picked when the socket was bound to port 0; 0 when it cannot be told.
std::uint16_t LocalPortOf(int fd)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// Makes the bound socket fd listen as server's socket; the server owns it from then on.
bool ListenOn(QTcpServer& server, int fd)
{
    // On failure fd is closed here, so the caller must not use or close it afterwards.
    if (::listen(fd, 8) != 0 || !server.setSocketDescriptor(fd)) {
        ::close(fd);
        return false;
    }
    return true;
}

Bytes ReadAll(QTcpSocket& socket)
{
    // With no event loop running, this wait makes Qt fetch what has arrived. A closed connection
    // skips it but still yields the bytes already buffered.
    if (socket.bytesAvailable() == 0 && socket.state() == QAbstractSocket::ConnectedState)
        socket.waitForReadyRead(0);
    const QByteArray data = socket.readAll();
    return Bytes(data.begin(), data.end());
}

} // namespace

// The state of one login. A new control connection gets a new Session, so it starts at step 0
// without bytes left over from the one before.
struct TcpTerminal::Session
{
    std::unique_ptr<QTcpSocket> socket;
    Bytes stream;
    int step = 0;  // 0 switch command, 1 user name, 2 RESPONSE, 3 digest, 4 done
    std::string command;
    std::string user;
};

TcpTerminal::TcpTerminal()
    : m_controlServer(std::make_unique<QTcpServer>()), m_transferServer(std::make_unique<QTcpServer>())
{
    // The control port stays open throughout and can be left to Qt, but the transfer port changes
    // hands later and needs a shareable socket from the start.
    const int transferSocket = ShareableLocalSocket(0);
    if (!m_controlServer->listen(QHostAddress::LocalHost) || transferSocket < 0)
        throw std::runtime_error("no local TCP port");
    // The number is kept because closing the port means binding a second socket to the same one.
    m_transferPort = LocalPortOf(transferSocket);
    if (!ListenOn(*m_transferServer, transferSocket))
        throw std::runtime_error("no local TCP port");
    m_controlPort = m_controlServer->serverPort();
}

TcpTerminal::~TcpTerminal()
{
    // The servers close their own sockets; this one, held while the transfer port is closed,
    // belongs to no server.
    if (m_closedTransferPort >= 0)
        ::close(m_closedTransferPort);
}

void TcpTerminal::SetTransferPortOpen(bool open)
{
    // A repeated call must stop here: closing twice would overwrite, and so lose, the socket that
    // keeps the port.
    if (open == m_transferServer->isListening())
        return;
    if (!open) {
        // The second socket is bound before the server closes, so the port is never free for
        // another program to take. A transfer connection already accepted stays open.
        m_closedTransferPort = ShareableLocalSocket(m_transferPort);
        if (m_closedTransferPort < 0)
            throw std::runtime_error("the transfer port cannot be kept while closed");
        m_transferServer->close();
    } else {
        // The member is cleared first, because ListenOn either gives the socket to the server or
        // closes it, and the destructor must not close it again.
        const int fd = std::exchange(m_closedTransferPort, -1);
        if (!ListenOn(*m_transferServer, fd))
            throw std::runtime_error("the transfer port cannot be opened again");
    }
}

void TcpTerminal::DropTransferConnection()
{
    // Unlike a normal close, abort drops unsent bytes and ends the connection at once. The port
    // itself goes on listening.
    if (m_transfer)
        m_transfer->abort();
    m_transfer.reset();
}

void TcpTerminal::Service()
{
    // This is real time, which a SteppedClock does not move. Opening the port first lets a host
    // connect in the same call.
    if (m_reopenAt && std::chrono::steady_clock::now() >= *m_reopenAt) {
        m_reopenAt.reset();
        SetTransferPortOpen(true);
    }
    ServiceControl();
    ServiceTransfer();
}

void TcpTerminal::Send(QTcpSocket& socket, const Bytes& bytes)
{
    socket.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    // The flush writes what the system takes without blocking; the rest stays queued for a later
    // Service call to flush.
    socket.flush();
}

void TcpTerminal::ServiceControl()
{
    if (auto socket = Accept(*m_controlServer)) {
        ++m_controlConnections;
        m_session = std::make_unique<Session>();
        m_session->socket = std::move(socket);
    }
    if (!m_session)
        return;
    const Bytes data = ReadAll(*m_session->socket);
    m_session->stream.insert(m_session->stream.end(), data.begin(), data.end());
    AnswerControlFrames();
    if (m_session->socket->bytesToWrite() > 0)
        m_session->socket->flush();
}

void TcpTerminal::AnswerControlFrames()
{
    Session& session = *m_session;
    // A silent terminal still goes through the steps, so logins are noted and a restart happens
    // even though the host hears nothing.
    const auto reply = [&](const Bytes& bytes) {
        if (!m_control.silent)
            Send(*session.socket, bytes);
    };
    while (std::optional<ControlFrame> frame = TakeFrame(session.stream)) {
        // The step moves on before the frame is handled, so a case may set another one; from 4
        // upwards frames are taken and ignored.
        switch (session.step++) {
        case 0:
            // A first frame that is not a command does not end the login; it is noted with "?" in
            // place of the command.
            session.command = frame->prefix == "CMD" ? frame->Text() : "?";
            break;
        case 1:
            session.user = frame->Text();
            m_logins.push_back(session.command + " " + session.user);
            reply(m_control.inPlaceOfChallenge ? *m_control.inPlaceOfChallenge
                                               : Concat(Command("CHALLENGE"), RawData(m_control.challenge)));
            break;
        case 2:
            // Any other frame here ends the exchange without an answer, as step 5 ignores all that
            // follows.
            if (frame->prefix != "CMD" || frame->Text() != "RESPONSE")
                session.step = 5;
            break;
        case 3: {
            // The digest is MD5 over the challenge followed by the password, compared as 16 raw
            // bytes. The challenge is read from m_control again, so it must not change between
            // sending it and this step.
            QCryptographicHash md5(QCryptographicHash::Md5);
            md5.addData(QByteArray(reinterpret_cast<const char*>(m_control.challenge.data()),
                                   qsizetype(m_control.challenge.size())));
            md5.addData(QByteArray::fromStdString(m_control.password));
            const QByteArray digest = md5.result();
            // The first reason that holds is the one sent: an unknown user with a wrong digest
            // gets "USERNAME". Run mode matters just for "SWITCH_TO_TR".
            const char* reason = session.user != m_control.user                    ? "USERNAME"
                                 : frame->payload != Bytes(digest.begin(), digest.end()) ? "PASSWORD"
                                 : m_control.lockedInRunMode && session.command == "SWITCH_TO_TR" ? "RUNMODE"
                                                                                                 : nullptr;
            if (reason) {
                reply(Concat(Command("REJECT"), ToBytes(std::string("ADATA:") + reason + "\n")));
                break;
            }
            reply(Command("ACCEPT"));
            // A restart of 0 leaves the port open, a positive one closes it for that long, and a
            // negative one closes it without setting a time to open it again.
            if (session.command == "SWITCH_TO_TR" && m_control.restart.count() != 0) {
                SetTransferPortOpen(false);
                if (m_control.restart.count() > 0)
                    m_reopenAt = std::chrono::steady_clock::now() + m_control.restart;
            }
            break;
        }
        default:
            break;
        }
    }
}

void TcpTerminal::ServiceTransfer()
{
    if (auto socket = Accept(*m_transferServer)) {
        ++m_transferConnections;
        m_transfer = std::move(socket);
    }
    // While stalled, connections are still accepted but their bytes stay unread, and are answered
    // once the stall ends.
    if (!m_transfer || m_stalled)
        return;
    const Bytes data = ReadAll(*m_transfer);
    m_transferBytes += data.size();
    // Feed keeps an incomplete frame for the next call, so it does not matter how TCP splits the
    // bytes.
    if (!data.empty())
        Send(*m_transfer, m_terminal.Feed(data));
    else if (m_transfer->bytesToWrite() > 0)
        m_transfer->flush();
}
