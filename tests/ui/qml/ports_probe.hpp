#pragma once

#include "call_recorder.hpp"
#include "ui/areas/clipboard_area_double.hpp"
#include "ui/areas/ports_area_double.hpp"
#include "ui/common/gadget_rows.hpp"

namespace norva::test {

/// The Ports dialog's side of the shell, for its tests: records the actions the dialog and its
/// rows ask of the `Ports` double and the window callbacks they invoke (copy, browser) as
/// [name, arguments...] in the order they came (and does nothing else), and fills `port_rows`.
class PortsProbe : public CallRecorder {
    Q_OBJECT
  public:
    PortsProbe(ui::PortsAreaDouble& ports, QObject* parent) : CallRecorder(parent), m_ports(ports) {
        record_area_action<ui::ClipboardAreaDouble>("copy_text");
        record_area_action<ui::ClipboardAreaDouble>("open_url");
        connect(&m_ports, &ui::PortsAreaDouble::called, this,
                [this](const QVariantList& call) { add(call); });
    }

    /// Rows from maps of EndpointRow's field names.
    Q_INVOKABLE void set_port_rows(const QVariantList& rows) {
        m_ports.set_port_rows(ui::gadget_rows<ui::EndpointRow>(rows));
    }

  private:
    ui::PortsAreaDouble& m_ports;
};

} // namespace norva::test
