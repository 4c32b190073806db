#pragma once

#include "call_recorder.hpp"
#include "ui/areas/clipboard_area_double.hpp"
#include "ui/areas/servers_area_double.hpp"
#include "ui/areas/settings_area_double.hpp"
#include "ui/common/gadget_rows.hpp"
#include "ui/common/row_list_model.hpp"

namespace norva::test {

/// The Servers page's side of the shell, for its tests: once `record()` is called, every
/// action the page and its confirmation ask of the `Servers` double, and every window callback
/// they invoke (copying a cell, the auto-fit preference), is recorded as [name, arguments...]
/// in the order they came (and does nothing else); `set_server_rows` fills the servers grid,
/// which QML cannot build, and `update_server_rows` changes its rows by server id, as a refresh
/// of the page does.
class ServersProbe : public CallRecorder {
    Q_OBJECT
  public:
    ServersProbe(ui::ServersAreaDouble& servers, QObject* parent)
        : CallRecorder(parent), m_servers(servers) {}

    Q_INVOKABLE void record() {
        if (!start_recording())
            return;
        record_area_action<ui::SettingsAreaDouble>("set_fit_columns_on_open");
        record_area_action<ui::ClipboardAreaDouble>("copy_text");
        connect(&m_servers, &ui::ServersAreaDouble::called, this,
                [this](const QVariantList& call) { add(call); });
    }

    /// Rows from maps of ServerRow's field names; missing fields keep their defaults.
    Q_INVOKABLE void set_server_rows(const QVariantList& rows) {
        m_servers.set_server_rows(ui::gadget_rows<ui::ServerRow>(rows));
    }

    Q_INVOKABLE void update_server_rows(const QVariantList& rows) {
        m_servers.server_rows()->update_by_key(ui::gadget_rows<ui::ServerRow>(rows),
                                               &ui::ServerRow::id);
    }

  private:
    ui::ServersAreaDouble& m_servers;
};

} // namespace norva::test
