#pragma once

#include <cstdint>
#include <string>

// Why the TCP/IP link failed; 0 while the link is sound. The transfer dialog shows the message of
// the error that OpenTcpLink returned. kLinkNoModule stands for a serial link's open too: its
// message is the loader's (LinkModuleFailure), which TransferMessage::GetLinkErrorText gives.
enum TcpLinkError : int {
    kLinkOk = 0,
    kLinkNoObject = -1,         // the link object could not be made
    kLinkConnectionLost = 1,    // name lookup, socket, send or receive failed, or the peer closed
    kLinkUserRejected = 2,      // the terminal rejected the user name
    kLinkPasswordRejected = 3,  // the terminal rejected the password
    kLinkRunMode = 4,           // the terminal cannot leave run mode
    kLinkCancelled = 5,         // Stop was pressed while the link waited
    kLinkProtocolError = 6,     // an unexpected, malformed or oversized control frame
    kLinkRefused = 7,           // the terminal refused or did not take the connection
    kLinkNoModule = 8,          // the links module could not be loaded
};

// The message of a link error ("Unknown error" for a number without one).
std::string GetTcpLinkErrorMessage(int error);
// The message of an error met while making the connection, naming the host and the port tried.
std::string GetTcpConnectErrorMessage(int error, const std::string& host, std::uint16_t port);
