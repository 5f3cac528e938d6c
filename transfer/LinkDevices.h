#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The devices behind the links to a terminal and the driver download: a serial port, a TCP stream
// and an HTTP(S) client. The links module (links/) implements them; the program loads it the first
// time a link is opened (transfer/LinkModule.h), so that a start that opens no link never loads the
// libraries they need.

// Why a serial port failed: the numbers a serial link has always reported, and one for a program
// that could not load the links module.
enum SerialError : int {
    kSerialNoError = 0,
    kSerialDeviceNotFound = 1,
    kSerialPermission = 2,
    kSerialOpen = 3,
    kSerialWrite = 4,
    kSerialRead = 5,
    kSerialResource = 6,
    kSerialUnsupportedOperation = 7,
    kSerialUnknown = 8,
    kSerialTimeout = 9,
    kSerialNotOpen = 10,
    kSerialNoLinkModule = 11,
};

enum class SerialParity { None, Odd, Even, Mark, Space };
enum class SerialStopBits { One, OneAndHalf, Two };

struct SerialSettings
{
    std::uint32_t baudRate = 9600;
    int dataBits = 8;  // 5 to 8
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
};

// A serial port, polled: nothing waits.
class SerialDevice
{
public:
    virtual ~SerialDevice() = default;

    // Opens the device (a path under /dev/) exclusively for reading and writing: 0, or the
    // SerialError that refused it.
    virtual int Open(const std::string& devicePath) = 0;
    // Applies the settings without flow control: 0, or the SerialError that refused them, and the
    // port is closed.
    virtual int Apply(const SerialSettings& settings) = 0;
    // Raises DTR and RTS. Devices without modem lines (pseudo-terminals, some adapters) refuse
    // them; the link works without, so that is no error.
    virtual void RaiseModemLines() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    virtual bool ClearInput() = 0;
    virtual bool ClearOutput() = 0;
    // The bytes ready to read, after a look at the device that does not wait.
    virtual std::size_t PollBytesAvailable() = 0;
    // The next byte, or -1 when none is ready.
    virtual int GetByte() = 0;
    virtual std::size_t BytesToWrite() const = 0;
    // Hands what it can of the queued bytes to the device, without waiting.
    virtual void Flush() = 0;
    // Queues one byte; false when refused.
    virtual bool WriteByte(std::uint8_t byte) = 0;
    virtual bool SetBreak(bool on) = 0;
};

// A TCP stream over a socket already connected, polled: nothing waits longer than asked.
class TcpStream
{
public:
    virtual ~TcpStream() = default;

    virtual bool IsConnected() const = 0;
    // The bytes ready to read, after a look at the socket that does not wait.
    virtual std::size_t PollBytesAvailable() = 0;
    // Reads up to buffer.size() ready bytes: the count read; 0 or less on a failure.
    virtual std::int64_t Read(std::span<std::uint8_t> buffer) = 0;
    // Queues the bytes: the count queued, which is all of them unless the stream failed.
    virtual std::int64_t Write(std::span<const std::uint8_t> bytes) = 0;
    virtual std::size_t BytesToWrite() const = 0;
    // Sends what is queued, waiting at most ms for the socket.
    virtual void WaitForBytesWritten(int ms) = 0;
    // Drops the connection and whatever is queued.
    virtual void Abort() = 0;
};

// How a web client reaches the server.
enum class WebProxy { Direct, System };

// What a request is doing, to show under the operation's own text.
enum class WebStage { RequestSent, ResponseReceived, Receiving };

// The caller's side of one request.
class WebRequestObserver
{
public:
    virtual void Stage(WebStage stage) = 0;
    // Called every 100 ms while the request waits: pumps the user interface; false cancels it.
    virtual bool Poll() = 0;
    // Takes the next part of the body; false when it could not be kept, which ends the request.
    virtual bool Store(std::span<const char> bytes) = 0;

protected:
    ~WebRequestObserver() = default;
};

struct WebGetResult
{
    enum Outcome { Fetched, TooLarge, Failed };
    Outcome outcome = Failed;
    std::u16string error;  // why it Failed, as the network library tells it
};

// An HTTP(S) client; one per choice of how to connect, used for request after request.
class WebClient
{
public:
    virtual ~WebClient() = default;

    // GETs url (in its encoded form) from the network, never a cache. The body goes to the
    // observer; a body beyond limitBytes, or one the observer cannot keep, ends as TooLarge. An
    // HTTP status of 200, or none (a scheme without one), is Fetched; any other, an error of the
    // network or a cancel is Failed with the reason.
    virtual WebGetResult Get(const std::string& url, std::int64_t limitBytes, WebRequestObserver& observer) = 0;
};

// What the links module makes.
class LinkDevices
{
public:
    virtual std::unique_ptr<SerialDevice> MakeSerialDevice() = 0;
    // A stream taking over fd, a socket connected already; null when it cannot take it (the
    // descriptor is then still the caller's).
    virtual std::unique_ptr<TcpStream> AdoptConnectedSocket(int fd) = 0;
    // An IPv4 address of host (host byte order): a dotted address as it stands, else the first one
    // the name resolves to; none for an address of another kind or a name without one.
    virtual std::optional<std::uint32_t> ResolveIPv4(std::u16string_view host) = 0;
    virtual std::unique_ptr<WebClient> MakeWebClient(WebProxy proxy) = 0;

protected:
    ~LinkDevices() = default;
};

// The module's one exported function, kLinkModuleEntryName: its devices. The program loads only the
// module file its own build made (LinkModule.h), so both sides of these interfaces are of one build.
inline constexpr const char* kLinkModuleEntryName = "TarvikDivaLinkModule";
using LinkModuleEntryFunction = LinkDevices* ();
