#pragma once

#include "transfer/LinkDevices.h"

#include <QNetworkAccessManager>

// An HTTP(S) client on QNetworkAccessManager; each request runs an event loop of its own until it
// ends, polling the caller between the network's events.
class QtWebClient final : public WebClient
{
public:
    explicit QtWebClient(WebProxy proxy);

    WebGetResult Get(const std::string& url, std::int64_t limitBytes, WebRequestObserver& observer) override;

private:
    QNetworkAccessManager m_network;
};
