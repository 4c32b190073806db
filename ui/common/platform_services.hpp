#pragma once

#include "ui/common/timer_factory.hpp"

#include <QString>

#include <cstdint>
#include <expected>

namespace norva::ui {

/// Which secret copy the clipboard was given, so that its clean-up empties that copy and no
/// later one.
using SecretCopy = std::uint64_t;

/// The system's plain-text clipboard.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    /// Put `text` on the clipboard; the platform's error text on failure.
    virtual std::expected<void, QString> set_text(const QString& text) = 0;
    /// Put a secret on the clipboard, marked so that clipboard managers keep no history of it
    /// (the `x-kde-passwordManagerHint: secret` hint); the platform's error text on failure.
    /// The clipboard holds a UTF-8 copy of its own, shares no buffer with `text` (wiping
    /// `text` leaves the copy whole) and wipes the copy when it lets it go.
    virtual std::expected<SecretCopy, QString> set_secret_text(const QString& text) = 0;
    /// Empty the clipboard when it still holds `copy`: nothing was copied since, in this
    /// program or another. The clipboard is not read for it (failures are not reported:
    /// nobody could act on them).
    virtual void clear_secret(SecretCopy copy) = 0;
};

/// Hands addresses to the default browser.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    /// Open `url`; the platform's error text on failure.
    virtual std::expected<void, QString> open(const QString& url) = 0;
};

/// The platform facilities the handlers use, replaceable as a whole by tests.
struct PlatformServices {
    ui::TimerFactory& timers;
    Clipboard& clipboard;
    UrlOpener& browser;
};

/// The clipboard and browser of the running Qt application and Qt's timers.
PlatformServices qt_platform_services();

} // namespace norva::ui
