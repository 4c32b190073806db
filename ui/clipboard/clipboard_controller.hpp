#pragma once

#include "ui/areas/clipboard_area.hpp"
#include "ui/areas/ports_area.hpp"
#include "ui/common/platform_services.hpp"
#include "ui/window/app_window_state.hpp"

#include <QString>

#include <chrono>

namespace norva::ui {

/// How long "Copied" shows after a copy, and how long a copied secret may stay.
inline constexpr std::chrono::milliseconds kCopiedNoticeDuration{1600};
inline constexpr std::chrono::milliseconds kSecretClipboardLifetime{30000};

/// The Clipboard area (QML `Clipboard`): the clipboard and the browser, for every page, and
/// the copies of secrets other areas hand it.
class ClipboardController final : public ui::ClipboardArea {
    Q_OBJECT

  public:
    /// `ports` shows what a browser action of the Ports dialog came to, in its message line.
    ClipboardController(ui::AppWindowState& window, PlatformServices services, ui::PortsArea& ports,
                        QObject* parent = nullptr);

    /// Put the text on the clipboard, show "Copied" for 1.6 s and report the copy by its
    /// label (`copy_reported`, "Address" read as "address"), never by the text. A clipboard
    /// failure goes to the status line.
    void copy_text(const QString& text, const QString& label) override;
    /// Copy an account's secret or user name; 30 s later the clipboard is emptied if it still
    /// holds that copy (nothing was copied since). An empty text: "Unlock or enter credentials
    /// first".
    void copy_secret(const QString& text);
    /// Open protocol + "://" + address in the browser for http and https only; the
    /// outcome goes to the Ports dialog's message line, never to the status line.
    void open_url(const QString& protocol, const QString& address) override;
    /// Check a documentation address and open it as given; a refusal
    /// or a browser failure goes to the status line, a success leaves it alone.
    void open_documentation_link(const QString& url) override;

  private:
    ui::AppWindowState& m_window;
    PlatformServices m_services;
    ui::PortsArea& m_ports;
};

} // namespace norva::ui
