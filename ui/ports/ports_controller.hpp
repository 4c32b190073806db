#pragma once

#include "base/app_error.hpp"
#include "servers/ports_dialog.hpp"
#include "ui/areas/ports_area.hpp"
#include "ui/common/workspace.hpp"
#include "ui/servers/servers_controller.hpp"
#include "ui/window/app_window_state.hpp"

#include <QList>

namespace norva::ui {

/// The rows of the Ports dialog as the window shows them: the protocol trimmed and in ASCII
/// capitals, the address and the SSH command built from the server's host (see
/// endpoint_address.hpp). A host that cannot stand in a command line (beginning with "-", for
/// one) gives every row an empty command, and its address only as a text to read.
[[nodiscard]] QList<ui::EndpointRow> endpoint_rows_for_window(const PortsDialogView& view);

/// The Ports area (QML `Ports`): the Ports dialog of a server and the hosting-server details
/// popup. The dialog's own actions report in its message line (`ports_message`), never in the
/// status line; only a dialog that cannot be opened, and hosting details that cannot be built,
/// go to the status line as errors. The dialog edits the ports of the server in the Servers
/// area's editor, whose ports text and page it brings up to date.
class PortsController final : public ui::PortsArea {
    Q_OBJECT

  public:
    /// `servers` is rebuilt after every stored change of a port (its ports column follows).
    PortsController(ui::AppWindowState& window, Workspace& workspace, ServersController& servers,
                    QObject* parent = nullptr);

    // The area's actions.

    /// Make the server the dialog's, empty its message and its form, load its title and rows
    /// and open the dialog (an open one stays open and shows them). A failed load shows its
    /// error in the status line and leaves the dialog as it was.
    void load_server_ports(qint64 server_id) override;
    /// Store the form as a new port (no port being edited) or over the edited one, then reload
    /// the dialog and the Servers page, empty the message and the form. Any failure goes to the
    /// message line and keeps the form as typed.
    void save_port() override;
    /// Delete the port of the dialog's server, then as save_port.
    void remove_port(qint64 endpoint_id) override;
    /// Empty the form: no port edited, every field blank, the transport Unspecified.
    void reset_port_form() override;
    /// Fill the popup's text for the entry, then open it. A failure goes to the status line
    /// and changes neither the text nor the popup.
    void show_hosting_servers(qint64 entry_id) override;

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

} // namespace norva::ui
