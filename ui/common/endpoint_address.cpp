#include "ui/common/endpoint_address.hpp"

namespace norva::ui {
namespace {

constexpr int kLargestPort = 65535;

/// A port written in ASCII digits only, 1 to 65535 (leading zeros allowed, as the store reads
/// ports); no sign, no blank.
std::optional<std::uint16_t> digits_only_port(QStringView text) {
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < 1 || value > kLargestPort)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace

std::optional<QString> connection_host(const QString& address) {
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')))
        return std::nullopt;
    for (QChar c : address) {
        // Brackets belong to the address text around an IPv6 host, never to the host itself.
        if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('[') ||
            c == QLatin1Char(']'))
            return std::nullopt;
    }
    QUrl url;
    url.setHost(address, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // The encoded form: an international name in its ASCII form, an IPv6 address without
    // brackets and in its normal spelling.
    QString host = url.host(QUrl::FullyEncoded);
    if (host.isEmpty() || host.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return host;
}

QString endpoint_address(const QString& host, std::uint16_t port) {
    QUrl url;
    url.setHost(host, QUrl::StrictMode);
    url.setPort(port);
    return url.authority(QUrl::FullyEncoded);
}

QString ssh_command(const QString& host, std::uint16_t port) {
    return QStringLiteral("ssh -p %1 %2").arg(port).arg(host);
}

std::optional<QUrl> browser_url(const QString& scheme, const QString& address) {
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    QStringView host_text;
    std::optional<QStringView> port_text;
    if (address.startsWith(QLatin1Char('['))) {
        const qsizetype close = address.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        host_text = QStringView(address).mid(1, close - 1);
        const QStringView rest = QStringView(address).mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return std::nullopt;
            port_text = rest.mid(1);
        }
        // Only an IPv6 address stands in brackets.
        if (!host_text.contains(QLatin1Char(':')))
            return std::nullopt;
    } else {
        const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
        host_text = colon < 0 ? QStringView(address) : QStringView(address).left(colon);
        if (colon >= 0)
            port_text = QStringView(address).mid(colon + 1);
        // An unbracketed host with a colon left is an IPv6 address whose port cannot be told
        // from its last group.
        if (host_text.contains(QLatin1Char(':')))
            return std::nullopt;
    }
    const std::optional<QString> host = connection_host(host_text.toString());
    if (!host)
        return std::nullopt;
    QUrl url;
    url.setScheme(scheme);
    url.setHost(*host, QUrl::StrictMode);
    if (port_text) {
        const std::optional<std::uint16_t> port = digits_only_port(*port_text);
        if (!port)
            return std::nullopt;
        url.setPort(*port);
    }
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace norva::ui
