#include "ui/inventory/credential_lock.hpp"

#include <utility>

namespace norva::ui {

CredentialLock::CredentialLock(ui::TimerFactory& timers, std::function<void()> relock)
    : m_timer(timers.create_timer(true, std::move(relock))) {}

void CredentialLock::restart() {
    m_timer->start(kUnlockedAccountLifetime);
}

void CredentialLock::cancel() {
    m_timer->stop();
}

bool CredentialLock::pending() const {
    return m_timer->is_active();
}

} // namespace norva::ui
