#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace norva::ui {

/// The browser address of a service's web address ("http://" or "https://", host, ":" and
/// port), rebuilt part by part from what parses, so nothing else of the text reaches the
/// browser. Nothing for another scheme, a user name, a path, query or fragment, a missing host
/// or one beginning with "-", or a port that is not 1 to 65535.
[[nodiscard]] std::optional<QUrl> service_browser_url(const QString& address);

} // namespace norva::ui
