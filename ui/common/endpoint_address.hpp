#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace norva::ui {

/// What the Ports dialog's copy and browser actions are built from: a host that can stand in
/// an address, a URL and an SSH command line, and a port in decimal digits only. Nothing here
/// glues a URL together from text: QUrl checks the host and writes the brackets of an IPv6
/// address itself.

/// The server's address as a URL host (an IPv6 address in its normal form), or nothing when it
/// cannot be one: empty, with blanks or control characters, beginning with "-" (it would read
/// as an option on an SSH command line) or refused by QUrl's strict host check.
[[nodiscard]] std::optional<QString> connection_host(const QString& address);

/// "host:port", or "[host]:port" for an IPv6 host. `host` comes from connection_host.
[[nodiscard]] QString endpoint_address(const QString& host, std::uint16_t port);

/// "ssh -p <port> <host>", the host without brackets. `host` comes from connection_host.
[[nodiscard]] QString ssh_command(const QString& host, std::uint16_t port);

/// The browser address of an endpoint: `scheme` ("http" or "https"), the host and the port read
/// back from an address as endpoint_address writes it ("host", "host:port" or
/// "[v6-host]:port"). Nothing when the scheme is another one, the port is not 1 to 65535 in
/// digits only, or the host is not a connection host.
[[nodiscard]] std::optional<QUrl> browser_url(const QString& scheme, const QString& address);

} // namespace norva::ui
