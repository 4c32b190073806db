/*
 * Turns the guide's actions into changes of the window's page and guide flag, handing the rest to
 * the servers and import controllers it holds by reference.
 */
#include "ui/guide/guide_controller.hpp"

#include "ui/common/page.hpp"

namespace norva::ui {

GuideController::GuideController(ui::AppWindowState& window, ImportController& import,
                                 ServersController& servers, QObject* parent)
    : ui::GuideArea(parent), m_window(window), m_import(import), m_servers(servers) {}

void GuideController::open_guide() {
    m_window.set_show_guide(true);
}

void GuideController::close_guide() {
    m_window.set_show_guide(false);
}

void GuideController::add_first_server() {
    m_window.set_current_page(ui::Page::Servers);
    m_servers.set_show_server_editor(true);
    m_window.set_show_guide(false);
}

void GuideController::import_table() {
    m_window.set_current_page(ui::Page::Servers);
    m_window.set_show_guide(false);
    // open_import_dialog resets the defaults and any loaded table but not the path, so an earlier
    // file's path would otherwise still show.
    m_import.set_import_file_path(QString());
    // False selects servers, not sites.
    m_import.open_import_dialog(false);
}

} // namespace norva::ui
