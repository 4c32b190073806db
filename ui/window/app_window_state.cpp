/*
 * Passes page requests to the navigator, when one is set, and turns focus requests into a signal.
 */
#include "ui/window/app_window_state.hpp"

namespace norva::ui {

AppWindowState::AppWindowState(QObject* parent) : AppArea(parent) {}

AppWindowState::~AppWindowState() = default;

void AppWindowState::navigate(int page) {
    if (m_navigator)
        m_navigator->navigate(page);
}

void AppWindowState::focus_navigation() {
    emit navigation_focus_requested();
}

} // namespace norva::ui
