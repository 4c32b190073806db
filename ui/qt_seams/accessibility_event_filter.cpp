// Filters the events sent to assistive technology through Qt's internal update handler: what it
// relies on, why and what breaks without it is said in the header. Checked against Qt 6.4.2
// (Debian 12).
#include "ui/qt_seams/accessibility_event_filter.hpp"

namespace norva::ui {
namespace {

/// The filter in place, and the handler that ran before it, if another part of the program put
/// one in; none means the platform's bridge.
QAccessible::UpdateHandler g_filter = nullptr;
QAccessible::UpdateHandler g_next_handler = nullptr;

} // namespace

void install_event_filter(QAccessible::UpdateHandler filter) {
    if (!filter || filter == g_filter)
        return;
    g_filter = filter;
    g_next_handler = QAccessible::installUpdateHandler(filter);
}

void pass_on(QAccessibleEvent* event) {
    if (g_next_handler) {
        g_next_handler(event);
        return;
    }
    // Qt gives an event to the platform's bridge only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(g_filter);
}

} // namespace norva::ui
