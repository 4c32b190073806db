#pragma once

#include "shell/platform_services.hpp"
#include "window/app_window_state.hpp"

#include <QString>

#include <chrono>

namespace norva::shell {

/// How long "Copied" shows after a copy, and how long a copied secret may stay.
inline constexpr std::chrono::milliseconds kCopiedNoticeDuration{1600};
inline constexpr std::chrono::milliseconds kSecretClipboardLifetime{30000};

/// copy_text: put the text on the clipboard and show "Copied" for 1.6 s (the label argument
/// is not used). A clipboard failure goes to the status line.
void install_copy_text(ui::AppWindowState& window, PlatformServices services);

/// copy_secret: copy the account's secret (true) or user name (false); 30 s later the
/// clipboard is emptied if it still holds exactly that text.
void install_copy_secret(ui::AppWindowState& window, PlatformServices services);

/// open_url: open protocol + "://" + address in the browser for http and https only; the
/// outcome goes to the Ports dialog's message line, never to the status line.
void install_open_url(ui::AppWindowState& window, PlatformServices services);

/// open_documentation_link: check a documentation address and open it as given; a refusal
/// or a browser failure goes to the status line, a success leaves it alone.
void install_open_documentation_link(ui::AppWindowState& window, PlatformServices services);

/// Empty the clipboard when it still holds exactly `copied`; leave it alone otherwise or when
/// it cannot be read.
void clear_clipboard_if_unchanged(Clipboard& clipboard, const QString& copied);

} // namespace norva::shell
