#pragma once

#include "base/app_error.hpp"
#include "servers/ports_dialog.hpp"
#include "shell/servers_controller.hpp"
#include "shell/workspace.hpp"
#include "window/app_window_state.hpp"

#include <QList>
#include <QObject>

namespace norva::shell {

/// The rows of the Ports dialog as the window shows them: the protocol trimmed and in ASCII
/// capitals, the address and the SSH command built from the server's host (see
/// endpoint_address.hpp). A host that cannot stand in a command line (beginning with "-", for
/// one) gives every row an empty command, and its address only as a text to read.
[[nodiscard]] QList<ui::EndpointRow> endpoint_rows_for_window(const PortsDialogView& view);

/// The Ports dialog and the hosting-server details popup: serves load_server_ports,
/// save_port, remove_port and show_hosting_servers. The dialog's own actions report in its
/// message line (`ports_message`), never in the status line; only a dialog that cannot be
/// opened, and hosting details that cannot be built, go to the status line as errors.
class PortsController : public QObject {
    Q_OBJECT

  public:
    /// `servers` is rebuilt after every stored change of a port (its ports column follows).
    PortsController(ui::AppWindowState& window, Workspace& workspace, ServersController& servers,
                    QObject* parent = nullptr);

    /// load_server_ports: make the server the dialog's, empty its message and its form, load
    /// its title and rows and open the dialog (an open one stays open and shows them). A
    /// failed load shows its error in the status line and leaves the dialog as it was.
    void load_server_ports(qint64 server_id);
    /// save_port: store the form as a new port (no port being edited) or over the edited one,
    /// then reload the dialog and the Servers page, empty the message and the form. Any
    /// failure goes to the message line and keeps the form as typed.
    void save_port();
    /// remove_port: delete the port of the dialog's server, then as save_port.
    void remove_port(qint64 endpoint_id);
    /// show_hosting_servers: fill the popup's text for the entry, then open it. A failure goes
    /// to the status line and changes neither the text nor the popup.
    void show_hosting_servers(qint64 entry_id);

    /// The store in use switched or was refilled: its ids mean other servers now, so the
    /// dialog and the popup close and forget what they showed.
    void workspace_switched();

  private:
    /// Read the dialog's server and its ports, then write them; a failure writes nothing.
    [[nodiscard]] Status reload();
    /// What follows a stored change (`stored`): the reloads, then the message and the form.
    void after_change(const Status& stored);

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    ServersController& m_servers;
};

} // namespace norva::shell
