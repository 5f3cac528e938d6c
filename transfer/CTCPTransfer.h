#pragma once

#include "transfer/BaseIO.h"

#include <cstdint>
#include <memory>
#include <string>

class CTCPFrame;
class MsTimer;

// The TCP/IP link of a transfer: the frames of the transfer protocol as a plain byte stream on the
// terminal's transfer port. With the switch flag the link first logs in on the terminal's control
// port and commands it into transfer mode, and back into run mode when it disconnects; the login
// answers the terminal's challenge with the MD5 digest of the challenge and the password.
//
// The socket never blocks: every wait is a short poll that calls CheckStatus, so the user interface
// stays live and Stop ends the wait. Waits for a connection, a reply or a blocked send end after the
// owner's reply time-out. The password is kept for the login only and never shown in a dump.
class CTCPTransfer final : public BaseIO
{
public:
    // Longest text or command frame and longest challenge taken from a terminal.
    static constexpr std::size_t kMaxLineFrame = 1024;
    static constexpr std::size_t kMaxChallenge = 256;
    // The pause before connecting, and between the tries of the transfer port after a switch.
    static constexpr std::uint32_t kConnectPauseMs = 500;
    // How long the terminal may take to restart in transfer mode after the switch.
    static constexpr std::uint32_t kRestartLimitMs = 10000;

    CTCPTransfer();
    ~CTCPTransfer() override;
    CTCPTransfer(const CTCPTransfer&) = delete;
    CTCPTransfer& operator=(const CTCPTransfer&) = delete;

    // Connects to the transfer port; with switchFlag it logs in on the control port first and
    // commands the switch to transfer mode. True when the transfer connection is up.
    bool Connect(const std::string& host, std::uint16_t transferPort, std::uint16_t controlPort, bool switchFlag,
                 const std::string& user, const std::string& password);
    // Closes the connection; with the switch flag it logs in again and commands the terminal back
    // into run mode. True when both went well. The link forgets the password either way.
    bool Disconnect();
    // Marks the socket layer started, as the dump reports it; nothing needs starting here: always true.
    bool StartSockets();

    // 0, or the TcpLinkError of the last failure.
    int GetLinkError() const { return m_linkError; }
    // The host and the port of the connection that last failed to come up; port 0 when the last
    // failure was not one of making a connection.
    const std::string& GetHost() const { return m_host; }
    std::uint16_t GetUnreachedPort() const { return m_unreachedPort; }
    bool IsConnected() const;
    // "WSAInitialized:" and " Connected:" with the two flags.
    std::string Dump() const;

    int CheckStatus() override;
    bool SetBreak() override { return true; }
    bool ClearBreak() override { return true; }
    bool PurgeRx() override { return true; }
    bool PurgeTx() override { return true; }
    bool Write(std::span<const std::uint8_t> bytes) override;
    int Read(std::span<std::uint8_t> buffer, std::uint32_t firstTimeoutMs) override;
    int ReadWait(std::span<std::uint8_t> buffer, std::uint8_t endByte, std::uint32_t firstTimeoutMs) override;
    std::size_t GetTxQueueCount() override { return 0; }
    std::size_t GetRxQueueCount() override;

private:
    struct Socket;

    bool ConnectNonBlocking(std::uint16_t port);
    bool ConnectAfterSwitch();
    bool SwitchBackAndClose();
    bool Login(int command);
    bool SendFrame(const CTCPFrame& frame);
    bool ReceiveFrame(CTCPFrame& frame);
    // Reads into buffer; with a time-out the read ends with what came; -1 on a failure or Stop.
    int Receive(std::span<std::uint8_t> buffer, const std::uint8_t* endByte, std::uint32_t timeoutMs);
    bool ReceiveExactly(std::span<std::uint8_t> buffer, const MsTimer& frameTimer);
    bool PausePolling(std::uint32_t ms);
    bool CloseSocket();
    std::uint32_t ReplyTimeout() const;
    void SetOwnerState(std::int32_t state);
    bool Fail(int error);
    int LostOnRead();

    std::unique_ptr<Socket> m_socket;
    bool m_socketsStarted = false;
    bool m_switchFlag = false;
    std::string m_user;
    std::string m_password;
    std::string m_host;
    std::uint16_t m_controlPort = 0;
    std::uint16_t m_transferPort = 0;
    int m_linkError = 0;
    std::uint16_t m_unreachedPort = 0;
};
