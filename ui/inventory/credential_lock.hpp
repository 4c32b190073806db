#pragma once

#include "ui/common/timer_factory.hpp"

#include <chrono>
#include <functional>
#include <memory>

namespace norva::ui {

/// How long an unlocked saved account stays revealed after the latest unlock.
inline constexpr std::chrono::milliseconds kUnlockedAccountLifetime{30000};

/// The re-lock of an unlocked saved account: one single-shot timer shared by every unlock.
/// Each `restart` gives the account 30 seconds from now; when they pass, `relock` runs once.
/// The record editor owns the one lock of the window and decides what re-locking forgets.
class CredentialLock {
  public:
    CredentialLock(ui::TimerFactory& timers, std::function<void()> relock);

    /// Start the 30 seconds afresh, whether or not they were running.
    void restart();
    /// Forget the pending re-lock (the account was already forgotten another way).
    void cancel();
    /// True while a re-lock is pending.
    [[nodiscard]] bool pending() const;

  private:
    std::unique_ptr<ui::Timer> m_timer;
};

} // namespace norva::ui
