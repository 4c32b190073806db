#include "window/app_window_state.hpp"

#include <QJSEngine>

#include <chrono>
#include <limits>

namespace norva::ui {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kCredentialTimerInterval = 30s;

QPointer<AppWindowState>& provided_instance() {
    static QPointer<AppWindowState> instance;
    return instance;
}

} // namespace

AppWindowState::AppWindowState(QObject* parent)
    : AppWindowCallbacks(parent), m_timer_factory(&qt_timer_factory()) {
    connect(this, &AppWindowProperties::credentials_unlocked_changed, this,
            &AppWindowState::update_credential_timer);
}

AppWindowState::~AppWindowState() = default;

AppWindowState* AppWindowState::create(QQmlEngine*, QJSEngine*) {
    if (AppWindowState* state = provided_instance()) {
        // The application owns this one; the engine must never delete it.
        QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
        return state;
    }
    return new AppWindowState(nullptr);
}

void AppWindowState::provide_instance(AppWindowState* state) {
    provided_instance() = state;
}

void AppWindowState::set_timer_factory(TimerFactory& factory) {
    // A running timer belongs to the old factory; the new one takes over from the next start.
    m_credential_timer.reset();
    m_timer_factory = &factory;
    update_credential_timer();
}

bool AppWindowState::credential_timer_running() const {
    return m_credential_timer && m_credential_timer->is_active();
}

void AppWindowState::update_credential_timer() {
    if (!credentials_unlocked()) {
        if (m_credential_timer)
            m_credential_timer->stop();
        return;
    }
    if (credential_timer_running() && m_credential_timer->interval() == kCredentialTimerInterval)
        return;
    if (!m_credential_timer) {
        QPointer<AppWindowState> self(this);
        m_credential_timer = m_timer_factory->create_timer(false, [self] {
            if (self)
                self->invoke_credential_timer_triggered();
        });
    }
    m_credential_timer->start(kCredentialTimerInterval);
}

void AppWindowState::invoke_reset_port_form() {
    set_port_edit_id(0);
    set_port_number_text(QString());
    set_port_transport_index(0);
    set_port_protocol(QString());
    set_port_purpose(QString());
}

void AppWindowState::invoke_focus_navigation() {
    emit navigation_focus_requested();
}

void AppWindowState::invoke_work_view_reset() {
    set_work_scroll_offset(0);
    if (work_view_reset_count() < std::numeric_limits<int>::max())
        set_work_view_reset_count(work_view_reset_count() + 1);
    set_work_view_reset_pending(true);
    emit navigation_focus_requested();
}

void AppWindowState::invoke_credential_timer_triggered() {
    set_credentials_unlocked(false);
}

} // namespace norva::ui
