#pragma once

#include "ui/common/timer_factory.hpp"

#include <chrono>
#include <functional>
#include <memory>

namespace norva::ui {

/// How long an unlocked saved account stays revealed after the latest unlock, and how long
/// the account stays shown in clear after it was shown.
inline constexpr std::chrono::milliseconds kUnlockedAccountLifetime{30000};

/// The two clocks of a revealed account, each a single-shot timer:
///   - the re-lock, 30 seconds after the latest unlock (each `unlocked` starts them afresh);
///     when they pass, `relock` runs once;
///   - the showing, 30 seconds after the account was shown in clear (`shown` while it is
///     already shown changes nothing); when they pass, `hide` runs once.
/// The two are independent: showing the account never moves the re-lock, so an unlock is
/// over 30 seconds after it whatever was shown since. The record editor owns the one lock
/// of the window and decides what each of them forgets.
class CredentialLock {
  public:
    CredentialLock(ui::TimerFactory& timers, std::function<void()> relock,
                   std::function<void()> hide);

    /// An unlock: the re-lock comes 30 seconds from now, whether or not it was pending.
    void unlocked();
    /// The account was shown in clear: it is hidden 30 seconds from now, unless a showing is
    /// already counting.
    void shown();
    /// The account is no longer shown: its showing's clock stops.
    void hidden();
    /// Forget both clocks (the account was already forgotten another way).
    void cancel();
    /// True while a re-lock is pending.
    [[nodiscard]] bool pending() const;
    /// True while a showing counts towards its end.
    [[nodiscard]] bool showing() const;

  private:
    std::unique_ptr<ui::Timer> m_relock;
    std::unique_ptr<ui::Timer> m_hide;
};

} // namespace norva::ui
