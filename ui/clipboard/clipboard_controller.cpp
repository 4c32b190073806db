#include "ui/clipboard/clipboard_controller.hpp"

#include "asset_context/asset_context.hpp"
#include "base/text.hpp"
#include "ui/common/endpoint_address.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/window/status_line.hpp"

#include <expected>

namespace norva::ui {

ClipboardController::ClipboardController(ui::AppWindowState& window, PlatformServices services,
                                         ui::PortsArea& ports, QObject* parent)
    : ui::ClipboardArea(parent), m_window(window), m_services(services), m_ports(ports) {}

namespace {

/// A label as it reads inside a sentence: "Access address" → "access address", while a
/// word in capitals keeps them ("SSH command").
QString in_sentence(const QString& label) {
    if (label.size() > 1 && label.at(0).isUpper() && !label.at(1).isUpper())
        return label.at(0).toLower() + label.mid(1);
    return label;
}

} // namespace

void ClipboardController::copy_text(const QString& text, const QString& label) {
    if (auto copied = m_services.clipboard.set_text(text); !copied) {
        show_status(m_window, copied.error());
        return;
    }
    m_window.set_copied_notice(QStringLiteral("Copied"));
    // The notice is only seen; what was copied is said, the copied text never.
    emit copy_reported(in_sentence(label.trimmed()));
    // Each copy clears the notice on its own schedule: two quick copies end the notice 1.6 s
    // after the first. Closing the window first cancels it.
    m_services.timers.single_shot(kCopiedNoticeDuration, m_window,
                                  [&window = m_window] { window.set_copied_notice(QString()); });
}

void ClipboardController::copy_secret(const QString& text) {
    if (text.isEmpty()) {
        show_status(m_window, QStringLiteral("Unlock or enter credentials first"));
        return;
    }
    const std::expected<SecretCopy, QString> copied = m_services.clipboard.set_secret_text(text);
    if (!copied) {
        show_status(m_window, QStringLiteral("Clipboard is unavailable"));
        return;
    }
    show_success(m_window, QStringLiteral("Copied; clipboard clears after 30 seconds if unchanged "
                                          "(clipboard history may retain a copy)"));
    // The clipboard knows its copy by number: nothing of the secret waits here for the clean-up,
    // and a later copy, ours or another program's, is never emptied by this one's timer. The
    // clean-up needs no window: it runs even after the window has closed.
    Clipboard& clipboard = m_services.clipboard;
    m_services.timers.single_shot(kSecretClipboardLifetime,
                                  [&clipboard, copy = *copied] { clipboard.clear_secret(copy); });
}

void ClipboardController::open_url(const QString& protocol, const QString& address) {
    // Only ASCII capitals fold: a look-alike letter must not turn into "http".
    const QString scheme = to_qstring(text::ascii_lower(text::trim(to_utf8(protocol))));
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        m_ports.set_ports_message(
            QStringLiteral("Only HTTP and HTTPS can open in a browser. Copy the SSH command or "
                           "address for other protocols."));
        return;
    }
    const std::optional<QUrl> parsed = browser_url(scheme, address);
    if (!parsed) {
        m_ports.set_ports_message(QStringLiteral("Could not open ") + address +
                                  QStringLiteral(": use a host name or IP address with a port "
                                                 "from 1 to 65535."));
        return;
    }
    const QString url = parsed->toString(QUrl::FullyEncoded);
    if (auto opened = m_services.browser.open(url); !opened) {
        m_ports.set_ports_message(QStringLiteral("Could not open ") + url + QStringLiteral(": ") +
                                  opened.error());
        return;
    }
    m_ports.set_ports_message(QStringLiteral("Opened without including stored credentials."));
}

void ClipboardController::open_documentation_link(const QString& url) {
    if (Status valid = validate_documentation_url(to_utf8(url)); !valid) {
        show_status(m_window, valid.error());
        return;
    }
    // A browser failure is not an import problem: it is shown in its own words.
    if (auto opened = m_services.browser.open(url); !opened)
        show_status(m_window, QStringLiteral("Could not open documentation: ") + opened.error());
}

} // namespace norva::ui
