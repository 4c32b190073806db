/*
 * Installs the window's handlers for copying text, copying credentials and opening links. Each
 * handler keeps a WindowHandle instead of the window itself and upgrades it when it runs, doing
 * nothing if the window is gone. Results of the platform calls are turned into messages in the
 * window, and follow-up work, such as removing a notice or clearing a secret, is left to
 * single-shot timers.
 */
#include "shell/clipboard_actions.hpp"

#include "asset_context/asset_context.hpp"
#include "shell/qt_text.hpp"
#include "shell/status_line.hpp"
#include "shell/window_handle.hpp"
#include "storage/text.hpp"

namespace norva::shell {

void install_copy_text(ui::AppWindowState& window, PlatformServices services) {
    window.on_copy_text(
        [handle = WindowHandle(window), services](const QString& text, const QString&) {
            ui::AppWindowState* w = handle.upgrade();
            if (!w)
                return;
            if (auto copied = services.clipboard.set_text(text); !copied) {
                show_status(*w, copied.error());
                return;
            }
            w->set_copied_notice(QStringLiteral("Copied"));
            // Each copy clears the notice on its own schedule: two quick copies end the notice
            // 1.6 s after the first.
            services.timers.single_shot(kCopiedNoticeDuration, [handle] {
                if (ui::AppWindowState* later = handle.upgrade())
                    later->set_copied_notice(QString());
            });
        });
}

void install_copy_secret(ui::AppWindowState& window, PlatformServices services) {
    window.on_copy_secret([handle = WindowHandle(window), services](bool secret) {
        ui::AppWindowState* w = handle.upgrade();
        if (!w)
            return;
        // Read when the user copies, not when the handler is installed. The timer below keeps its
        // own copy, so editing or locking the account afterwards does not change what the
        // clipboard is compared with.
        const QString text = secret ? w->account_secret() : w->account_user_name();
        if (text.isEmpty()) {
            show_status(*w, QStringLiteral("Unlock or enter credentials first"));
            return;
        }
        // A failed copy returns before the timer is started, so no later clean-up runs for text
        // that was never placed.
        if (!services.clipboard.set_text(text)) {
            show_status(*w, QStringLiteral("Clipboard is unavailable"));
            return;
        }
        show_success(*w, QStringLiteral("Copied; clipboard clears after 30 seconds if unchanged "
                                        "(clipboard history may retain a copy)"));
        // The clean-up needs no window: it runs even after the window has closed.
        Clipboard& clipboard = services.clipboard;
        // The clipboard is captured by reference, so it must stay alive until the timer has fired,
        // even if the window closes first.
        services.timers.single_shot(kSecretClipboardLifetime, [&clipboard, text] {
            clear_clipboard_if_unchanged(clipboard, text);
        });
    });
}

// The comparison keeps whatever the user copied in the meantime. It goes by text, not by which
// copy placed it: with the same secret copied at 0 and 20 seconds, the first timer empties the
// clipboard at 30, ten seconds after the second copy.
void clear_clipboard_if_unchanged(Clipboard& clipboard, const QString& copied) {
    const std::optional<QString> current = clipboard.text();
    if (current && *current == copied)
        clipboard.clear();
}

void install_open_url(ui::AppWindowState& window, PlatformServices services) {
    window.on_open_url(
        [handle = WindowHandle(window), services](const QString& protocol, const QString& address) {
            ui::AppWindowState* w = handle.upgrade();
            if (!w)
                return;
            // Only ASCII capitals fold: a look-alike letter must not turn into "http".
            const QString scheme = to_qstring(text::ascii_lower(text::trim(to_utf8(protocol))));
            // Compared after trimming and folding, so " HTTPS " passes as "https", while "ssh" or
            // an empty protocol only gets the message. The folded scheme, not the typed one, goes
            // into the address opened.
            if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
                w->set_ports_message(QStringLiteral(
                    "Only HTTP and HTTPS can open in a browser. Copy the SSH command or address "
                    "for other protocols."));
                return;
            }
            const QString url = scheme + QStringLiteral("://") + address;
            if (auto opened = services.browser.open(url); !opened) {
                w->set_ports_message(QStringLiteral("Could not open ") + url +
                                     QStringLiteral(": ") + opened.error());
                return;
            }
            w->set_ports_message(QStringLiteral("Opened without including stored credentials."));
        });
}

void install_open_documentation_link(ui::AppWindowState& window, PlatformServices services) {
    window.on_open_documentation_link(
        [handle = WindowHandle(window), services](const QString& url) {
            ui::AppWindowState* w = handle.upgrade();
            if (!w)
                return;
            // The check comes before the browser call, so a refused address is never handed to the
            // browser and the user sees the validator's own reason.
            if (Status valid = validate_documentation_url(to_utf8(url)); !valid) {
                show_status(*w, valid.error());
                return;
            }
            // A browser failure is not an import problem: it is shown in its own words.
            if (auto opened = services.browser.open(url); !opened)
                show_status(*w, QStringLiteral("Could not open documentation: ") + opened.error());
        });
}

} // namespace norva::shell
