#include "shell/servers_controller.hpp"

#include "base/text.hpp"
#include "db/settings.hpp"
#include "inventory/inventory_controller.hpp"
#include "servers/servers.hpp"
#include "shell/qt_text.hpp"
#include "shell/responsibility_records.hpp"
#include "shell/server_cells.hpp"
#include "shell/server_columns.hpp"
#include "shell/server_editor.hpp"
#include "shell/status_line.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace norva::shell {
namespace {

using Window = ui::AppWindowCallbacks;

constexpr int kServicesPage = 4;

ServerInput server_input(qint64 id, const QString& name, const QString& ip_address,
                         const QString& ports, const QString& environment, const QString& status,
                         const QString& purpose, const QString& tags) {
    ServerInput input;
    input.name = to_utf8(name);
    // Every piece as typed, empty ones included: the store's validation decides about them.
    input.tags = text::split(to_utf8(tags), ',');
    input.ip_address = to_utf8(ip_address);
    // A new server starts with SSH; its ports field is not used.
    input.ports = id >= 1 ? to_utf8(ports) : std::string("22");
    input.environment = to_utf8(environment);
    input.status = to_utf8(status);
    input.purpose = to_utf8(purpose);
    return input;
}

} // namespace

ServersController::ServersController(ui::AppWindowState& window, Workspace& workspace,
                                     Navigation& navigation, InventoryController& inventory,
                                     QObject* parent)
    : QObject(parent), m_window(window), m_workspace(workspace), m_navigation(navigation),
      m_inventory(inventory) {
    connect(&window, &Window::server_search_changed_requested, this,
            &ServersController::search_changed);
    connect(&window, &Window::server_tag_filter_changed_requested, this,
            &ServersController::tag_filter_changed);
    connect(&window, &Window::server_sort_changed_requested, this,
            &ServersController::sort_changed);
    connect(&window, &Window::show_hidden_servers_requested, this, &ServersController::show_hidden);
    connect(&window, &Window::save_server_requested, this, &ServersController::save_server);
    connect(&window, &Window::hide_server_requested, this, &ServersController::hide_server);
    connect(&window, &Window::restore_server_requested, this, &ServersController::restore_server);
    connect(&window, &Window::open_server_details_requested, this,
            &ServersController::open_server_details);
    connect(&window, &Window::show_server_services_requested, this,
            &ServersController::show_server_services);
    connect(&window, &Window::resize_server_column_requested, this,
            &ServersController::resize_column);
    connect(&window, &Window::save_server_column_widths_requested, this,
            &ServersController::save_widths_quietly);
    connect(&window, &Window::fit_server_columns_requested, this, &ServersController::fit_columns);
    connect(&window, &Window::open_server_cell_editor_requested, this,
            &ServersController::open_cell_editor);
    connect(&window, &Window::save_server_cell_requested, this, &ServersController::save_cell);
    // Records of another store are never reused (their change mark could not match anyway);
    // dropping them frees the memory at once.
    connect(&workspace, &Workspace::store_switched, this, [this] { m_snapshot = {}; });
}

Status ServersController::refresh() {
#ifndef NDEBUG
    // No change handler of the page invokes a callback while the page is rebuilt; a nested
    // rebuild would be overwritten by the outer one's older rows.
    Q_ASSERT(!m_refreshing);
    m_refreshing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_refreshing};
#endif
    return refresh_servers_page(m_window, m_workspace.store(), m_list, m_snapshot);
}

bool ServersController::refresh_or_report() {
    if (Status refreshed = refresh(); !refreshed) {
        show_status(m_window, refreshed.error());
        return false;
    }
    return true;
}

void ServersController::search_changed(const QString& text) {
    m_list.search = to_utf8(text);
    refresh_or_report();
}

void ServersController::tag_filter_changed(const QString& tag) {
    m_list.tag_filter = to_utf8(tag);
    m_window.set_server_tag_filter(tag);
    refresh_or_report();
}

void ServersController::sort_changed(int key) {
    m_list.sort = key >= 1 ? static_cast<std::uint32_t>(key) : 0;
    refresh_or_report();
}

void ServersController::show_hidden(bool show) {
    m_list.show_hidden = show;
    m_list.tag_filter.clear();
    m_window.set_show_hidden_servers(show);
    m_window.set_server_tag_filter(QString());
    reset_server_editor(m_window, m_workspace.store());
    refresh_or_report();
}

void ServersController::save_server(qint64 id, const QString& name, const QString& ip_address,
                                    const QString& ports, const QString& environment,
                                    const QString& status, const QString& purpose,
                                    const QString& tags) {
    const bool update = id >= 1;
    const ServerInput input =
        server_input(id, name, ip_address, ports, environment, status, purpose, tags);
    const ResponsibilityRecord responsibility =
        responsibility_input_from_record(m_window.server_responsibility());
    Result<std::int64_t> saved = norva::save_server(
        m_workspace.store(), update ? std::optional<std::int64_t>(id) : std::nullopt, input,
        responsibility);
    if (!saved) {
        show_status(m_window, saved.error());
        return;
    }
    if (!refresh_or_report())
        return;
    m_window.set_editing_server_id(*saved);
    if (!update) {
        // The editor now edits the stored server: its next save sends the stored ports
        // (the SSH port the add gave it), not the empty field of the new-server form.
        const auto stored = std::ranges::find(m_snapshot.active, *saved, &ServerRecord::id);
        if (stored != m_snapshot.active.end())
            fill_server_editor(m_window, *stored);
    }
    open_server_details(*saved);
    m_window.set_show_guide(false);
    // The text follows what the editor asked for, not what the store answered.
    show_success(m_window, update ? QStringLiteral("Server saved")
                                  : QStringLiteral("Server added. Review the pending SSH service "
                                                   "in Services."));
}

void ServersController::hide_server(qint64 id) {
    if (Status hidden = norva::hide_server(m_workspace.store(), id); !hidden) {
        show_status(m_window, hidden.error());
        return;
    }
    m_window.set_pending_hide_server_id(0);
    // Only the editor of the hidden server loses its contents: a draft of another server, or
    // of a new one, is the user's unsaved work.
    if (id != 0 && m_window.editing_server_id() == id)
        reset_server_editor(m_window, m_workspace.store());
    if (refresh_or_report())
        show_success(m_window, QStringLiteral("Server hidden"));
}

void ServersController::restore_server(qint64 id) {
    if (Status restored = norva::restore_server(m_workspace.store(), id); !restored) {
        show_status(m_window, restored.error());
        return;
    }
    if (refresh_or_report())
        show_success(m_window, QStringLiteral("Server restored"));
}

void ServersController::open_server_details(qint64 server_id) {
    m_window.set_server_responsibility(ui::ResponsibilityRecord{});
    if (server_id == 0)
        return;
    Result<AssetContextRecord> context =
        load_asset_context(m_workspace.store(), "server", server_id);
    if (!context) {
        show_status(m_window, context.error());
        return;
    }
    m_window.set_server_responsibility(responsibility_record_from_context(*context));
}

void ServersController::show_server_services(qint64 server_id) {
    m_window.set_current_page(kServicesPage);
    m_inventory.show_server_services(server_id);
}

void ServersController::save_widths_quietly() {
    // The widths are saved as they stand; nobody could act on a failure, so none is shown.
    (void)save_column_widths(m_workspace.store(), server_widths_of(m_window));
}

void ServersController::resize_column(int column, double width) {
    // Called on every pointer move of a drag: the width is shown at once and stored when the
    // drag ends (save_server_column_widths).
    (void)set_window_column_width(m_window, std::max(column, 0), width);
}

void ServersController::fit_columns() {
    fit_server_columns_to_rows(m_window);
    m_window.set_server_grid_scroll_x(0);
    // The store keeps every width within 96..420, so the ports column's 0 is saved as 96;
    // the next refresh makes it 0 again.
    save_widths_quietly();
}

void ServersController::open_cell_editor(qint64 row, int column, const QString& text) {
    // A negative column leaves the popup closed, as the popup's own rule has it.
    if (column >= 0 && !is_server_grid_column(column, m_window.server_custom_column_count()))
        return;
    m_window.set_edit_cell_is_site(false);
    m_window.set_edit_cell_record_id(row);
    m_window.set_edit_cell_column_index(column);
    m_window.set_edit_cell_text(text);
}

void ServersController::save_cell(qint64 row, int column, const QString& text) {
    const int field = std::max(column, 0);
    // The grid's own numbering decides: a column it does not show is nobody's cell.
    if (!is_server_grid_column(field, m_window.server_custom_column_count()))
        return;
    if (Status saved = save_server_cell(m_workspace.store(), row, static_cast<std::size_t>(field),
                                        to_utf8(text));
        !saved) {
        show_status(m_window, saved.error());
        return;
    }
    m_window.set_edit_cell_column_index(-1);
    if (refresh_or_report())
        show_success(m_window, QStringLiteral("Cell saved"));
}

void ServersController::enter_page(int) {
    if (m_window.fit_columns_on_open())
        fit_columns();
}

Status ServersController::open_record(int, std::int64_t id) {
    NORVA_TRY(auto active, list_servers(m_workspace.store(), false));
    const auto found = std::ranges::find(active, id, &ServerRecord::id);
    if (found == active.end())
        return fail(invalid("Server no longer exists"));
    const ServerRecord server = std::move(*found);
    m_navigation.navigate(0);
    m_window.set_editing_server_id(id);
    open_server_details(id);
    fill_server_editor(m_window, server);
    m_window.set_show_server_editor(true);
    return {};
}

void ServersController::workspace_switched() {
    // An editor left on a record of the other store would save over the record of the same
    // id in this one.
    reset_server_editor(m_window, m_workspace.store());
    m_window.set_server_editor_scroll_y(0);
    (void)refresh();
}

} // namespace norva::shell
