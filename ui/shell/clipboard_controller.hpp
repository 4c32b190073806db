#pragma once

#include "areas/ports_area.hpp"
#include "platform/secret_bytes.hpp"
#include "shell/platform_services.hpp"
#include "window/app_window_state.hpp"

#include <QObject>
#include <QString>

#include <chrono>

namespace norva::shell {

/// How long "Copied" shows after a copy, and how long a copied secret may stay.
inline constexpr std::chrono::milliseconds kCopiedNoticeDuration{1600};
inline constexpr std::chrono::milliseconds kSecretClipboardLifetime{30000};

/// The clipboard and the browser: serves copy_text, open_url and open_documentation_link, and
/// copies the secrets other areas hand it.
class ClipboardController : public QObject {
    Q_OBJECT

  public:
    /// `ports` shows what a browser action of the Ports dialog came to, in its message line.
    ClipboardController(ui::AppWindowState& window, PlatformServices services, ui::PortsArea& ports,
                        QObject* parent = nullptr);

    /// copy_text: put the text on the clipboard and show "Copied" for 1.6 s (the label
    /// argument is not used). A clipboard failure goes to the status line.
    void copy_text(const QString& text, const QString& label);
    /// Copy an account's secret or user name; 30 s later the clipboard is emptied if it still
    /// holds exactly that text. An empty text: "Unlock or enter credentials first".
    void copy_secret(const QString& text);
    /// open_url: open protocol + "://" + address in the browser for http and https only; the
    /// outcome goes to the Ports dialog's message line, never to the status line.
    void open_url(const QString& protocol, const QString& address);
    /// open_documentation_link: check a documentation address and open it as given; a refusal
    /// or a browser failure goes to the status line, a success leaves it alone.
    void open_documentation_link(const QString& url);

  private:
    ui::AppWindowState& m_window;
    PlatformServices m_services;
    ui::PortsArea& m_ports;
};

/// Empty the clipboard when it still holds exactly `copied` (UTF-8 bytes compared); leave it
/// alone otherwise or when it cannot be read.
void clear_clipboard_if_unchanged(Clipboard& clipboard, const platform::SecretBytes& copied);

} // namespace norva::shell
