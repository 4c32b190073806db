#include "ui/workspace/workspace_controller.hpp"

#include "db/backups.hpp"
#include "db/settings.hpp"
#include "ui/common/page.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/settings/preferences.hpp"
#include "ui/window/status_line.hpp"

#include <algorithm>
#include <utility>

namespace norva::ui {

WorkspaceController::WorkspaceController(ui::AppWindowState& window, Workspace& workspace,
                                         Navigation& navigation, SettingsController& settings,
                                         DemoSeeder seed, QObject* parent)
    : ui::WorkspaceArea(parent), m_window(window), m_workspace(workspace), m_navigation(navigation),
      m_settings(settings), m_seed(std::move(seed)) {
    // Built once at start, before any copy of ours can be under way: whatever a copy or a
    // restore cut off by a crash or a kill left is of no use to anyone.
    if (const auto& path = m_workspace.store().database_path()) {
        remove_partial_copies(*path);
        remove_restore_leftovers(*path);
    }
}

void WorkspaceController::after_switch(const Preferences& shown) {
    apply_preferences(m_window, m_settings, shown);
    m_window.set_demo_active(m_workspace.demo_open());
    m_window.set_store_read_only(m_workspace.store().is_read_only());
    rebuild_pages();
}

void WorkspaceController::forget_pending_edits() {
    // Ids held by the window's own popups belong to the store that was in use: left standing,
    // a cell edit or a hide confirmed after the switch would reach the record of the same id
    // in the other store.
    m_window.set_edit_cell_column_index(-1);
    m_window.set_edit_cell_record_id(0);
    m_window.set_edit_cell_is_site(false);
    m_window.set_edit_cell_text(QString());
}

void WorkspaceController::rebuild_pages() {
    forget_pending_edits();
    show_success(m_window, QString());
    for (PageController* page : m_navigation.controllers())
        page->workspace_switched();
    Status options = m_settings.options().refresh();
    if (options)
        options = m_settings.options().load_views();
    if (!options)
        show_refresh_failure(m_window, QString(), options.error());
}

void WorkspaceController::say_switched(const QString& done) {
    // The switch has happened either way; a page left behind is said after it.
    if (m_window.status_is_error())
        show_status(m_window, done + QStringLiteral(". ") + m_window.status_text());
    else
        show_success(m_window, done);
}

void WorkspaceController::open_demo() {
    if (m_workspace.demo_open())
        return;
    // The demo works under the user's preferences as stored; its own are never read.
    const Preferences users = load_settings(m_workspace.store());
    Result<Store> demo = open_memory_store();
    if (!demo) {
        show_status(m_window, demo.error());
        return;
    }
    if (m_seed) {
        if (Status seeded = m_seed(*demo); !seeded) {
            show_status(m_window, seeded.error());
            return;
        }
    }
    if (!m_workspace.open_demo(std::move(*demo)))
        return;
    after_switch(users);
    m_window.set_current_page(ui::Page::Servers);
    say_switched(QStringLiteral("Demo workspace opened — real data is untouched"));
}

void WorkspaceController::reset_demo() {
    if (!m_window.demo_active() || !m_workspace.demo_open())
        return;
    if (m_seed) {
        if (Status seeded = m_seed(m_workspace.store()); !seeded) {
            show_status(m_window, seeded.error());
            return;
        }
    }
    rebuild_pages();
    say_switched(QStringLiteral("Demo reset"));
    emit m_workspace.store_refilled();
}

void WorkspaceController::exit_demo() {
    if (!m_workspace.exit_demo())
        return;
    after_switch(load_settings(m_workspace.store()));
    m_window.set_current_page(ui::Page::Settings);
    say_switched(QStringLiteral("Returned to your workspace"));
}

} // namespace norva::ui
