#pragma once

#include "areas/clipboard_area_double.hpp"
#include "call_recorder.hpp"
#include "window/gadget_rows.hpp"

namespace norva::test {

/// The Ports dialog's side of the shell, for its tests: records the callbacks the dialog and
/// its rows invoke as [name, arguments...] (and does nothing else), and fills `port_rows`.
class PortsProbe : public CallRecorder {
    Q_OBJECT
  public:
    PortsProbe(ui::AppWindowState& state, QObject* parent) : CallRecorder(state, parent) {
        using W = ui::AppWindowCallbacks;
        record_as("save_port", &W::save_port_requested);
        record_as("remove_port", &W::remove_port_requested);
        record_area_action<ui::ClipboardAreaDouble>("copy_text");
        record_area_action<ui::ClipboardAreaDouble>("open_url");
        record_as("load_server_ports", &W::load_server_ports_requested);
    }

    /// Rows from maps of EndpointRow's field names.
    Q_INVOKABLE void set_port_rows(const QVariantList& rows) {
        m_state.set_port_rows(ui::gadget_rows<ui::EndpointRow>(rows));
    }
};

} // namespace norva::test
