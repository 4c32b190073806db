/*
 * Splits a service's web address with Qt's strict URL parser, refuses it at the first part out of
 * place, and assembles a fresh URL from scheme, host and port alone.
 */
#include "ui/inventory/service_links.hpp"

namespace norva::ui {

std::optional<QUrl> service_browser_url(const QString& address) {
    const QUrl parsed(address, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    const QString scheme = parsed.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    if (!parsed.userInfo().isEmpty() || !parsed.path().isEmpty() || parsed.hasQuery() ||
        parsed.hasFragment())
        return std::nullopt;
    const QString host = parsed.host(QUrl::FullyDecoded);
    // A host read as an option by whatever receives it is never passed on.
    if (host.isEmpty() || host.startsWith(QLatin1Char('-')))
        return std::nullopt;
    const int port = parsed.port();
    if (port < 1 || port > 65535)
        return std::nullopt;

    QUrl url;
    url.setScheme(scheme);
    url.setHost(host, QUrl::StrictMode);
    url.setPort(port);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace norva::ui
