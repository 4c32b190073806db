/*
 * Drives the Ports dialog and the hosting-server popup, carrying data from the store into the
 * area's properties and the form's fields back to the store. Saving and deleting both hand their
 * result to after_change(), which reloads the dialog, refreshes the Servers page and reports the
 * outcome. reload() and both store calls work on the server named by ports_server_id(), so that id
 * has to be set before them. A switched or refilled store closes both views and drops the ids they
 * held.
 */
#include "ui/ports/ports_controller.hpp"

#include "base/text.hpp"
#include "servers/endpoints.hpp"
#include "ui/common/endpoint_address.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/ports/hosting_details.hpp"
#include "ui/window/status_line.hpp"

#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace norva::ui {
namespace {

/// The transport word of the form's choice; anything but 1 and 2 is "Unspecified".
std::string_view transport_word(int index) {
    // The returned views point at string literals, so they stay valid after the call.
    switch (index) {
    case 1:
        return "TCP";
    case 2:
        return "UDP";
    default:
        return "Unspecified";
    }
}

/// The port form's field a refusal names ("port", "protocol", ...); empty for any other error.
QString refused_field(const AppError& error) {
    // get_if gives null for every other kind of error, which then marks no field.
    const auto* refusal = std::get_if<errors::InvalidImport>(&error.value);
    return refusal ? to_qstring(refusal->field) : QString();
}

std::optional<std::uint16_t> row_port(const std::string& port) {
    // toUShort() fails on text that is no number and on values above 65535, so "70000", "abc" and
    // "0" all give nothing. A row with such a port shows its stored address and gets no command.
    bool ok = false;
    const ushort value = to_qstring(port).toUShort(&ok);
    if (!ok || value == 0)
        return std::nullopt;
    return value;
}

} // namespace

QList<ui::EndpointRow> endpoint_rows_for_window(const PortsDialogView& view) {
    // Worked out once, since all rows share the dialog's host.
    const std::optional<QString> host = connection_host(to_qstring(view.host));
    QList<ui::EndpointRow> rows;
    rows.reserve(static_cast<qsizetype>(view.rows.size()));
    for (const EndpointRowData& data : view.rows) {
        ui::EndpointRow row;
        row.port = to_qstring(data.port);
        // Trimming here makes a protocol of blanks count as empty when the acting protocol is
        // chosen below.
        row.protocol = to_qstring(text::ascii_upper(text::trim(data.protocol)));
        row.purpose = to_qstring(data.purpose);
        row.service_protocol = to_qstring(data.service_protocol);
        row.transport = to_qstring(data.transport);
        row.id = data.id;
        // The row acts as its protocol says, or, where it says none, as its service does.
        const QString& acting = row.protocol.isEmpty() ? row.service_protocol : row.protocol;
        const std::optional<std::uint16_t> port = row_port(data.port);
        // With a usable host and port, a protocol stored as " ssh " has become "SSH" and gets the
        // SSH command, while "HTTP" gets the plain address as its command.
        if (host && port) {
            row.address = endpoint_address(*host, *port);
            row.command = acting == QLatin1String("SSH") ? ssh_command(*host, *port) : row.address;
        } else {
            row.address = to_qstring(data.address);
        }
        rows.append(std::move(row));
    }
    return rows;
}

PortsController::PortsController(ui::AppWindowState& window, Workspace& workspace,
                                 ServersController& servers, QObject* parent)
    : ui::PortsArea(parent), m_window(window), m_workspace(workspace), m_servers(servers) {
    connect(&workspace, &Workspace::store_switched, this, &PortsController::workspace_switched);
    // A reset refills the demo store in place: its servers are new records under old ids.
    connect(&workspace, &Workspace::store_refilled, this, &PortsController::workspace_switched);
}

Status PortsController::reload() {
    NORVA_TRY(const PortsDialogView view,
              refresh_ports_dialog(m_workspace.store(), ports_server_id(),
                                   m_servers.editing_server_id()));
    // The rows are converted before the first property is set; from here on nothing can return an
    // error.
    QList<ui::EndpointRow> rows = endpoint_rows_for_window(view);
    set_ports_server_label(to_qstring(view.title));
    // Set only when the refresh supplies text for the Servers editor; otherwise the editor's ports
    // text is left alone.
    if (view.editor_ports_text)
        m_servers.set_server_ports(to_qstring(*view.editor_ports_text));
    set_port_rows(std::move(rows));
    return {};
}

void PortsController::load_server_ports(qint64 server_id) {
    set_ports_server_id(server_id);
    set_ports_message(QString());
    reset_port_form();
    if (Status loaded = reload(); !loaded) {
        show_status(m_window, loaded.error());
        return;
    }
    set_show_ports_dialog(true);
}

// Each step runs only if the one before it succeeded, so `done` ends as the first failure: a
// refused save skips both reloads, and a failed reload skips the Servers refresh.
void PortsController::after_change(const Status& stored) {
    Status done = stored;
    if (done)
        done = reload();
    if (done)
        done = m_servers.refresh();
    if (!done) {
        // The field and the message are both set before the signal, so its receivers read the two
        // parts of the same outcome. The success path below keeps that order with both empty.
        set_ports_message_field(refused_field(done.error()));
        set_ports_message(status_message(done.error()));
        emit ports_message_reported();
        return;
    }
    set_ports_message_field(QString());
    set_ports_message(QString());
    emit ports_message_reported();
    reset_port_form();
}

void PortsController::save_port() {
    // The port number goes on as typed, not parsed here; a refusal comes back in the Status and
    // after_change() shows it beside the form.
    after_change(save_endpoint(m_workspace.store(), ports_server_id(), port_edit_id(),
                               to_utf8(port_number_text()), transport_word(port_transport_index()),
                               to_utf8(port_protocol()), to_utf8(port_purpose())));
}

void PortsController::remove_port(qint64 endpoint_id) {
    after_change(delete_endpoint(m_workspace.store(), ports_server_id(), endpoint_id));
}

void PortsController::reset_port_form() {
    // Id 0 means no port is being edited, so the next save adds one instead of overwriting.
    set_port_edit_id(0);
    set_port_number_text(QString());
    set_port_transport_index(0);
    set_port_protocol(QString());
    set_port_purpose(QString());
}

void PortsController::show_hosting_servers(qint64 entry_id) {
    Result<std::string> text = ui::hosting_details_text(m_workspace.store(), entry_id);
    if (!text) {
        show_status(m_window, text.error());
        return;
    }
    // The text is in place before the popup opens, so it never opens on the previous entry's
    // details.
    set_hosting_details_text(to_qstring(*text));
    set_show_hosting_details(true);
}

void PortsController::workspace_switched() {
    // Both views close before their contents are emptied, and the server id returns to 0 so that
    // no id from the earlier data stays in use.
    set_show_ports_dialog(false);
    set_show_hosting_details(false);
    set_ports_server_id(0);
    set_ports_server_label(QString());
    set_port_rows({});
    set_ports_message(QString());
    reset_port_form();
    set_hosting_details_text(QString());
}

} // namespace norva::ui
