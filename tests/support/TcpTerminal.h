#pragma once

#include "tests/support/SimulatedTerminal.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;

// A simulated terminal behind TCP/IP on 127.0.0.1: its transfer port carries the frames of the
// transfer protocol to a SimulatedTerminal, its control port takes logins that switch the terminal
// between run and transfer mode. The test services it from the pump hook; nothing blocks.
//
// A login: CMD with the switch command, ADATA with the user name; the terminal answers CMD CHALLENGE
// and RDATA with its challenge; the host sends CMD RESPONSE and RDATA with the MD5 digest of the
// challenge and the password; the terminal answers CMD ACCEPT, or CMD REJECT and ADATA with the reason.
class TcpTerminal
{
public:
    struct ControlService
    {
        std::string user = "operator";
        std::string password = "secret";
        bool lockedInRunMode = false;  // rejects the switch to transfer mode with RUNMODE
        Bytes challenge = ToBytes("0123456789ABCDEF");
        std::optional<Bytes> inPlaceOfChallenge;  // sent instead of the challenge (faults)
        bool silent = false;                      // takes logins and never answers them
        // After an accepted switch to transfer mode the terminal restarts: its transfer port
        // refuses connections this long (negative: for good).
        std::chrono::milliseconds restart{0};
    };

    TcpTerminal();  // throws std::runtime_error when a port cannot be opened
    ~TcpTerminal();
    TcpTerminal(const TcpTerminal&) = delete;
    TcpTerminal& operator=(const TcpTerminal&) = delete;

    std::uint16_t TransferPort() const { return m_transferPort; }
    std::uint16_t ControlPort() const { return m_controlPort; }
    SimulatedTerminal& Terminal() { return m_terminal; }
    ControlService& Control() { return m_control; }

    // Takes connections and answers what came on them.
    void Service();

    // The switch commands of the logins, in order, each with the user name that came with it.
    const std::vector<std::string>& Logins() const { return m_logins; }
    int ControlConnections() const { return m_controlConnections; }
    int TransferConnections() const { return m_transferConnections; }
    // Bytes that came on the transfer port.
    std::size_t TransferBytes() const { return m_transferBytes; }
    // Closes the transfer port (connections are refused) or opens it again on the same number.
    void SetTransferPortOpen(bool open);
    bool TransferPortOpen() const { return m_closedTransferPort < 0; }
    // Closes the connection on the transfer port, as a terminal that is switched off.
    void DropTransferConnection();
    // A terminal that hangs: it keeps its connections but reads nothing more from its transfer port.
    void StallTransfer(bool stalled) { m_stalled = stalled; }

private:
    struct Session;
    void ServiceControl();
    void ServiceTransfer();
    void AnswerControlFrames();
    void Send(QTcpSocket& socket, const Bytes& bytes);

    SimulatedTerminal m_terminal;
    ControlService m_control;
    std::unique_ptr<QTcpServer> m_controlServer;
    std::unique_ptr<QTcpServer> m_transferServer;
    std::uint16_t m_controlPort = 0;
    std::uint16_t m_transferPort = 0;
    // While the transfer port is closed, a socket bound to it without listening keeps the port ours,
    // so connections are refused and no other process's server takes the number meanwhile.
    int m_closedTransferPort = -1;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<QTcpSocket> m_transfer;
    std::optional<std::chrono::steady_clock::time_point> m_reopenAt;
    std::vector<std::string> m_logins;
    int m_controlConnections = 0;
    int m_transferConnections = 0;
    std::size_t m_transferBytes = 0;
    bool m_stalled = false;
};
