#pragma once

#include "ui/common/timer_factory.hpp"

#include <QString>

#include <expected>
#include <optional>

namespace norva::ui {

/// The system's plain-text clipboard.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    /// Put `text` on the clipboard; the platform's error text on failure.
    virtual std::expected<void, QString> set_text(const QString& text) = 0;
    /// Put a secret on the clipboard, marked so that clipboard managers keep no history of it
    /// (the `x-kde-passwordManagerHint: secret` hint); the platform's error text on failure.
    virtual std::expected<void, QString> set_secret_text(const QString& text) = 0;
    /// The clipboard's current text; nothing when it cannot be read.
    virtual std::optional<QString> text() const = 0;
    /// Empty the clipboard (failures are not reported: nobody could act on them).
    virtual void clear() = 0;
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
