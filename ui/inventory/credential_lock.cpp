/*
 * Maps unlocking, showing and hiding onto two single-shot timers; whether each timer is active is
 * the only state kept, so the queries simply ask the timers.
 */
#include "ui/inventory/credential_lock.hpp"

#include <utility>

namespace norva::ui {

CredentialLock::CredentialLock(ui::TimerFactory& timers, std::function<void()> relock,
                               std::function<void()> hide)
    : m_relock(timers.create_timer(true, std::move(relock))),
      m_hide(timers.create_timer(true, std::move(hide))) {}

void CredentialLock::unlocked() {
    m_relock->start(kUnlockedAccountLifetime);
}

void CredentialLock::shown() {
    // Without this check, repeated calls during a showing would keep postponing the hide.
    if (!m_hide->is_active())
        m_hide->start(kUnlockedAccountLifetime);
}

void CredentialLock::hidden() {
    m_hide->stop();
}

void CredentialLock::cancel() {
    m_relock->stop();
    m_hide->stop();
}

bool CredentialLock::pending() const {
    return m_relock->is_active();
}

bool CredentialLock::showing() const {
    return m_hide->is_active();
}

} // namespace norva::ui
