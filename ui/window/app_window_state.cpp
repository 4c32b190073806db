#include "window/app_window_state.hpp"

#include <QJSEngine>

#include <chrono>
#include <limits>

namespace norva::ui {
namespace {

QPointer<AppWindowState>& provided_instance() {
    static QPointer<AppWindowState> instance;
    return instance;
}

} // namespace

AppWindowState::AppWindowState(QObject* parent)
    : AppWindowCallbacks(parent), m_timer_factory(&qt_timer_factory()) {}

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
    m_timer_factory = &factory;
}

void AppWindowState::invoke_focus_navigation() {
    emit navigation_focus_requested();
}

} // namespace norva::ui
