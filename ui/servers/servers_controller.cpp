#include "ui/servers/servers_controller.hpp"

#include "base/text.hpp"
#include "db/settings.hpp"
#include "servers/servers.hpp"
#include "ui/common/page.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/common/record_choices.hpp"
#include "ui/common/responsibility_records.hpp"
#include "ui/grid/grid_page_writes.hpp"
#include "ui/inventory/inventory_controller.hpp"
#include "ui/servers/server_cells.hpp"
#include "ui/servers/server_columns.hpp"
#include "ui/servers/server_editor.hpp"
#include "ui/window/status_line.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace norva::ui {
namespace {

ServerInput server_input(const ui::ServersArea& area) {
    ServerInput input;
    input.name = to_utf8(area.server_name());
    // Every piece as typed, empty ones included: the store's validation decides about them.
    input.tags = text::split(to_utf8(area.server_tags()), ',');
    input.ip_address = to_utf8(area.server_ip_address());
    // A new server starts with SSH; its ports field is not used.
    input.ports = area.editing_server_id() >= 1 ? to_utf8(area.server_ports()) : std::string("22");
    input.environment = to_utf8(area.server_environment());
    input.status = to_utf8(area.server_status());
    input.purpose = to_utf8(area.server_purpose());
    return input;
}

QString first_of(const QStringList& labels) {
    return labels.isEmpty() ? QString() : labels.front();
}

} // namespace

ServersController::ServersController(ui::AppWindowState& window, Workspace& workspace,
                                     Navigation& navigation, InventoryController& inventory,
                                     QObject* parent)
    : ui::ServersArea(parent), m_window(window), m_workspace(workspace), m_navigation(navigation),
      m_inventory(inventory) {
    // Records of another store are never reused (their change mark could not match anyway);
    // dropping them frees the memory at once.
    connect(&workspace, &Workspace::store_switched, this, [this] { m_snapshot = {}; });
    // A refusal of the editor's fields ("Invalid IP address") is about a form no longer
    // shown once it closes: the line is emptied rather than left red under the grid.
    connect(this, &ui::ServersArea::show_server_editor_changed, this, [this] {
        if (!show_server_editor() && m_window.status_is_error())
            show_success(m_window, QString());
    });
    clear_cell_refusal_on_close(m_window, this, false);
    // Hide is offered on listed rows only, so the row names the server; after an import two
    // may share a name, and the question must say which one goes.
    connect(this, &ui::ServersArea::pending_hide_server_id_changed, this, [this] {
        set_pending_hide_server_name(
            ui::listed_record_name(server_rows_list(), pending_hide_server_id(),
                                   &ui::ServerRow::name, &ui::ServerRow::ip_address));
    });
}

Status ServersController::refresh(std::size_t first_rows) {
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
    return refresh_servers_page(*this, m_workspace.store(), m_list, m_snapshot, first_rows);
}

Status ServersController::refresh_from(ServersSnapshot snapshot) {
    m_snapshot = std::move(snapshot);
    return refresh();
}

bool ServersController::refresh_or_report() {
    return ui::refresh_or_report(m_window, [this] { return refresh(); });
}

bool ServersController::refresh_view_or_report() {
    return ui::refresh_view_or_report(m_window, [this] { return refresh(); });
}

void ServersController::server_search_changed(const QString& text) {
    // Mirrored so that a page built again (after another page, a rebuilt window) shows the
    // text its list is still filtered by, instead of an empty field over a narrowed list.
    set_server_search_text(text);
    m_list.search = to_utf8(text);
    refresh_or_report();
}

void ServersController::choose_server_tag_filter(const QString& tag) {
    m_list.tag_filter = to_utf8(tag);
    set_server_tag_filter(tag);
    refresh_or_report();
}

void ServersController::sort_server_grid(int key) {
    m_list.sort = key >= 1 ? static_cast<std::uint32_t>(key) : 0;
    refresh_view_or_report();
}

void ServersController::choose_hidden_servers(bool show) {
    show_list(show);
    refresh_or_report();
}

void ServersController::show_list(bool hidden) {
    m_list.show_hidden = hidden;
    m_list.tag_filter.clear();
    set_show_hidden_servers(hidden);
    set_server_tag_filter(QString());
    // The editor is left as it is: it edits an active server or a new one, whichever list the
    // grid shows, and what is typed into it is the user's until it is saved or closed.
}

void ServersController::new_server() {
    open_server_details(0);
    set_editing_server_id(0);
    set_server_name(QString());
    set_server_ip_address(QString());
    set_server_ports(QString());
    // The first choices the editor lists, not fixed words.
    set_server_environment(first_of(m_window.environment_choice_labels()));
    set_server_status(first_of(m_window.status_choice_labels()));
    set_server_purpose(QString());
    set_server_tags(QString());
    m_window.set_status_text(QString());
    // A new form is read from its title down: the place the last one was scrolled to means
    // nothing for it.
    set_server_editor_scroll_y(0);
    set_show_server_editor(true);
}

void ServersController::edit_server(qint64 id) {
    // A copy: the writes below may rebuild the rows it comes from.
    const QList<ui::ServerRow> rows = server_rows_list();
    const auto row = std::ranges::find(rows, id, &ui::ServerRow::id);
    if (row == rows.end())
        return;
    const ui::ServerRow server = *row;
    set_show_server_editor(true);
    set_editing_server_id(server.id);
    open_server_details(server.id);
    set_server_name(server.name);
    set_server_ip_address(server.ip_address);
    set_server_ports(server.ports);
    set_server_environment(server.environment);
    set_server_status(server.status);
    set_server_purpose(server.purpose);
    set_server_tags(server.tags);
    m_window.set_status_text(QString());
}

void ServersController::save_server() {
    const qint64 id = editing_server_id();
    const bool update = id >= 1;
    const ServerInput input = server_input(*this);
    const norva::ResponsibilityRecord responsibility =
        responsibility_input_from_record(server_responsibility());
    Result<std::int64_t> saved = norva::save_server(
        m_workspace.store(), update ? std::optional<std::int64_t>(id) : std::nullopt, input,
        responsibility);
    if (!saved) {
        show_status(m_window, saved.error());
        return;
    }
    if (!refresh_or_report())
        return;
    set_editing_server_id(*saved);
    if (!update) {
        // The editor now edits the stored server: its next save sends the stored ports
        // (the SSH port the add gave it), not the empty field of the new-server form.
        const auto stored = std::ranges::find(m_snapshot.active, *saved, &ServerRecord::id);
        if (stored != m_snapshot.active.end())
            fill_server_editor(*this, *stored);
    }
    open_server_details(*saved);
    m_window.set_show_guide(false);
    // The text follows what the editor asked for, not what the store answered.
    show_success(m_window, update ? QStringLiteral("Server saved")
                                  : QStringLiteral("Server added. Review the pending SSH service "
                                                   "in Services."));
}

void ServersController::hide_server(qint64 id) {
    if (!report_failure(m_window, norva::hide_server(m_workspace.store(), id)))
        return;
    set_pending_hide_server_id(0);
    // Only the editor of the hidden server loses its contents: a draft of another server, or
    // of a new one, is the user's unsaved work.
    if (id != 0 && editing_server_id() == id)
        reset_server_editor(*this, m_window, m_workspace.store());
    if (refresh_or_report())
        show_success(m_window, QStringLiteral("Server hidden"));
}

void ServersController::restore_server(qint64 id) {
    if (!finish_grid_write(
            m_window, norva::restore_server(m_workspace.store(), id), [this] { return refresh(); },
            QStringLiteral("Server restored")))
        return;
    // The last hidden one listed restored leaves an empty list with nothing more to do in it:
    // the grid goes back to the active servers, where the restored one now is.
    if (!m_list.show_hidden || listed_server_count() > 0)
        return;
    show_list(false);
    if (refresh_or_report())
        emit restored_server_listed(id);
}

void ServersController::open_server_details(qint64 server_id) {
    set_server_responsibility(ui::ResponsibilityRecord{});
    if (server_id == 0)
        return;
    Result<AssetContextRecord> context =
        load_asset_context(m_workspace.store(), "server", server_id);
    if (!context) {
        show_status(m_window, context.error());
        return;
    }
    set_server_responsibility(responsibility_record_from_context(*context));
}

void ServersController::show_server_services(qint64 server_id) {
    m_window.set_current_page(ui::Page::Services);
    m_inventory.show_server_services(server_id);
}

void ServersController::save_server_column_widths() {
    // The widths are saved as they stand; nobody could act on a failure, so none is shown.
    (void)save_column_widths(m_workspace.store(), server_widths_of(*this));
}

void ServersController::resize_server_column(int column, double width) {
    // Called on every pointer move of a drag: the width is shown at once and stored when the
    // drag ends (save_server_column_widths).
    clear_grid_status(m_window);
    (void)set_area_column_width(*this, std::max(column, 0), width);
}

void ServersController::fit_columns_to_rows() {
    fit_server_columns_to_rows(*this);
}

void ServersController::fit_server_columns() {
    clear_grid_status(m_window);
    fit_and_save_columns();
}

void ServersController::fit_and_save_columns() {
    fit_server_columns_to_rows(*this);
    set_server_grid_scroll_x(0);
    // The store keeps every width within 96..420, so the ports column's 0 is saved as 96;
    // the next refresh makes it 0 again.
    save_server_column_widths();
}

void ServersController::open_server_cell_editor(qint64 row, int column, const QString& text) {
    // A negative column leaves the popup closed, as the popup's own rule has it.
    if (column >= 0 && !is_server_grid_column(column, server_custom_column_count()))
        return;
    open_grid_cell_editor(m_window, false, row, column, text);
}

void ServersController::save_server_cell(qint64 row, int column, const QString& text) {
    const int field = std::max(column, 0);
    // The grid's own numbering decides: a column it does not show is nobody's cell.
    if (!is_server_grid_column(field, server_custom_column_count()))
        return;
    finish_grid_cell_save(m_window,
                          norva::save_server_cell(m_workspace.store(), row,
                                                  static_cast<std::size_t>(field), to_utf8(text)),
                          [this] { return refresh(); });
}

void ServersController::enter_page(int) {
    // Entering the page empties the status line's text itself and leaves its flag.
    if (m_window.fit_columns_on_open())
        fit_and_save_columns();
}

Status ServersController::open_record(int, std::int64_t id) {
    NORVA_TRY(auto active, list_servers(m_workspace.store(), false));
    const auto found = std::ranges::find(active, id, &ServerRecord::id);
    if (found == active.end())
        return fail(invalid("Server no longer exists"));
    const ServerRecord server = std::move(*found);
    m_navigation.navigate(ui::Page::Servers);
    set_editing_server_id(id);
    open_server_details(id);
    fill_server_editor(*this, server);
    set_show_server_editor(true);
    return {};
}

void ServersController::workspace_switched() {
    // An editor left on a record of the other store would save over the record of the same
    // id in this one.
    // A hide confirmed after the switch would reach the server of the same id in the other store.
    set_pending_hide_server_id(0);
    reset_server_editor(*this, m_window, m_workspace.store());
    set_server_editor_scroll_y(0);
    // Another store starts unfiltered: a search or tag typed for the other one would hide
    // this one's servers ("0 servers") behind a choice made for records that are not here.
    m_list.search.clear();
    m_list.tag_filter.clear();
    set_server_search_text(QString());
    set_server_tag_filter(QString());
    refresh_or_report();
}

} // namespace norva::ui
