/*
 * Switches the window between pages and routes requests to open a resource to the controller
 * registered for its page. Controllers are held as plain pointers and not owned. A page without a
 * controller can still be shown; the calls to its controller are just left out.
 */
#include "shell/navigation.hpp"

#include "shell/qt_text.hpp"
#include "shell/status_line.hpp"
#include "window/page.hpp"

#include <algorithm>

namespace norva::shell {

Navigation::Navigation(ui::AppWindowState& window, QObject* parent)
    : QObject(parent), m_window(window) {
    connect(&window, &ui::AppWindowCallbacks::navigate_requested, this, &Navigation::navigate);
    connect(&window, &ui::AppWindowCallbacks::open_resource_requested, this,
            &Navigation::open_resource);
}

// Registering a page again replaces its controller. One controller may serve several pages, yet it
// enters `m_order` once, at its first registration.
void Navigation::register_page(int page, PageController& controller) {
    m_pages[page] = &controller;
    if (std::ranges::find(m_order, &controller) == m_order.end())
        m_order.push_back(&controller);
}

PageController* Navigation::controller_of(int page) const {
    const auto found = m_pages.find(page);
    return found == m_pages.end() ? nullptr : found->second;
}

void Navigation::navigate(int page) {
    m_window.set_current_page(page);
    if (PageController* controller = controller_of(page))
        controller->enter_page(page);
    // Cleared last, so a text set while the page was being entered goes too.
    m_window.set_status_text(QString());
}

void Navigation::reset_panel(int page) {
    if (PageController* controller = controller_of(page))
        controller->reset_panel(page);
}

void Navigation::open_resource(const QString& kind, qint64 id) {
    if (kind == QLatin1String("domain") || kind == QLatin1String("service")) {
        const int page = kind == QLatin1String("domain") ? ui::Page::Domains : ui::Page::Services;
        // Must come before `open_record`: it clears the status text and would wipe out a failure
        // reported earlier.
        navigate(page);
        if (PageController* controller = controller_of(page))
            report_failure(m_window, controller->open_record(page, id));
        return;
    }
    if (kind == QLatin1String("business")) {
        // Both resets precede `navigate`, so the page is entered with hidden businesses off and no
        // business chosen.
        m_window.set_show_hidden_businesses(false);
        m_window.set_business_id(0);
        navigate(ui::Page::Businesses);
        if (PageController* controller = controller_of(ui::Page::Businesses))
            report_failure(m_window, controller->open_record(ui::Page::Businesses, id));
        return;
    }
    // Anything else names a server.
    PageController* servers = controller_of(ui::Page::Servers);
    if (!servers)
        return;
    // The current page isn't changed on this path, and a failure goes to the connections message
    // instead of the status line.
    if (Status opened = servers->open_record(ui::Page::Servers, id); !opened)
        m_window.set_connections_message(to_qstring(error_message(opened.error())));
}

} // namespace norva::shell
