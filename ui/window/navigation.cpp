/*
 * Maps page numbers to controllers and runs a page change in a fixed order. Several pages may
 * share one controller, and a page without one still becomes current.
 */
#include "ui/window/navigation.hpp"

#include "ui/common/page.hpp"
#include "ui/window/status_line.hpp"

#include <algorithm>

namespace norva::ui {

Navigation::Navigation(ui::AppWindowState& window) : m_window(window) {
    window.set_navigator(this);
}

Navigation::~Navigation() {
    m_window.set_navigator(nullptr);
}

void Navigation::register_page(int page, PageController& controller) {
    m_pages[page] = &controller;
    // A controller registered for a second page is not listed twice.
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
    // Emptied last, so that a status text set by the entry action goes too.
    m_window.set_status_text(QString());
}

void Navigation::reset_panel(int page) {
    if (PageController* controller = controller_of(page))
        controller->reset_panel(page);
}

} // namespace norva::ui
