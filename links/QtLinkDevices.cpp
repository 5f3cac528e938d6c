// The links module's one entry: the devices of the links on Qt's serial port and network classes.
#include "transfer/LinkDevices.h"

#include "links/QtSerialDevice.h"
#include "links/QtTcpStream.h"
#include "links/QtWebClient.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QString>

namespace {

class QtLinkDevices final : public LinkDevices
{
public:
    std::unique_ptr<SerialDevice> MakeSerialDevice() override { return std::make_unique<QtSerialDevice>(); }

    std::unique_ptr<TcpStream> AdoptConnectedSocket(int fd) override
    {
        auto stream = std::make_unique<QtTcpStream>();
        // On failure the stream is destroyed here and the caller gets null, still holding fd.
        return stream->Adopt(fd) ? std::move(stream) : nullptr;
    }

    std::optional<std::uint32_t> ResolveIPv4(std::u16string_view host) override
    {
        const QString name = QString::fromUtf16(host.data(), qsizetype(host.size()));
        QHostAddress address;
        // A literal address is parsed without a lookup, and an IPv6 literal ends here with no
        // result.
        if (address.setAddress(name)) {
            if (address.protocol() != QAbstractSocket::IPv4Protocol)
                return std::nullopt;
            return address.toIPv4Address();
        }
        // The lookup blocks until it ends. A failed one gives an empty list and so no result;
        // otherwise the first IPv4 address is taken.
        for (const QHostAddress& candidate : QHostInfo::fromName(name).addresses())
            if (candidate.protocol() == QAbstractSocket::IPv4Protocol)
                return candidate.toIPv4Address();
        return std::nullopt;
    }

    std::unique_ptr<WebClient> MakeWebClient(WebProxy proxy) override { return std::make_unique<QtWebClient>(proxy); }
};

} // namespace

extern "C" Q_DECL_EXPORT LinkDevices* TarvikDivaLinkModule()
{
    // Built on the first call and owned by the module, so the caller must not delete it.
    static QtLinkDevices devices;
    return &devices;
}
