/*
 * Performs a blocking GET on Qt's asynchronous network classes: a local event loop runs until the
 * reply finishes, while signal handlers pass stages and body bytes to the observer and a timer
 * asks it whether to go on. Both the size limit and the observer stop a request by aborting the
 * reply, which also finishes it, so the loop ends in one way.
 */
#include "links/QtWebClient.h"

#include <QEventLoop>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

constexpr int kPollMs = 100;

// The system's proxy settings, asked for every request.
class SystemProxies final : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override { return systemProxyForQuery(query); }
};

} // namespace

QtWebClient::QtWebClient(WebProxy proxy)
{
    if (proxy == WebProxy::Direct)
        m_network.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    else
        m_network.setProxyFactory(new SystemProxies);
}

WebGetResult QtWebClient::Get(const std::string& url, std::int64_t limitBytes, WebRequestObserver& observer)
{
    QNetworkRequest request(QUrl::fromEncoded(QByteArray::fromStdString(url)));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    observer.Stage(WebStage::RequestSent);
    std::int64_t received = 0;
    bool tooLarge = false;
    // Keeps what came; a body beyond the limit, or one the caller cannot keep, ends the request.
    const auto store = [&] {
        const QByteArray bytes = reply->readAll();
        received += bytes.size();
        // Store runs before the size test, so the observer also gets the chunk that crosses the
        // limit. With a limit of 1000 and chunks of 600 bytes, the second makes 1200 and aborts.
        if (!tooLarge && (!observer.Store({bytes.constData(), std::size_t(bytes.size())}) || received > limitBytes)) {
            tooLarge = true;
            reply->abort();
        }
    };
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        observer.Stage(WebStage::Receiving);
        store();
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop,
                     [&] { observer.Stage(WebStage::ResponseReceived); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!observer.Poll())
            reply->abort();
    });
    poll.start(kPollMs);
    // A quit sent before exec would be lost, leaving the loop waiting for a finished reply.
    if (!reply->isFinished())
        loop.exec();
    store();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooLarge)
        return {WebGetResult::TooLarge, {}};
    // A reply without an HTTP status attribute yields status 0.
    if (reply->error() == QNetworkReply::NoError && (status == 0 || status == 200))
        return {WebGetResult::Fetched, {}};
    return {WebGetResult::Failed, reply->errorString().toStdU16String()};
}
