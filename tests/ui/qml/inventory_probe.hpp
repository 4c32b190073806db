#pragma once

#include "call_recorder.hpp"
#include "ui/areas/clipboard_area_double.hpp"
#include "ui/areas/inventory_area_double.hpp"
#include "ui/areas/ports_area_double.hpp"
#include "ui/common/gadget_rows.hpp"

namespace norva::test {

/// The Inventory page's side of the shell, for its tests: once `record()` is called, the
/// Inventory area's actions and the window callbacks the page invokes are recorded, in order,
/// as [name, arguments...] (and do nothing else); the setters fill the area's models.
class InventoryProbe : public CallRecorder {
    Q_OBJECT
  public:
    /// `ports` is the `Ports` double: the page asks it for the hosting-server details.
    InventoryProbe(ui::InventoryAreaDouble& area, ui::PortsAreaDouble& ports, QObject* parent)
        : CallRecorder(parent), m_area(area), m_ports(ports) {}

    Q_INVOKABLE void record() {
        if (!start_recording())
            return;
        record_area(m_area);
        connect(&m_ports, &ui::PortsAreaDouble::called, this, [this](const QVariantList& call) {
            if (call.value(0).toString() == QLatin1String("show_hosting_servers"))
                add(call);
        });
        record_area_action<ui::ClipboardAreaDouble>("copy_text");
        record_area_action<ui::ClipboardAreaDouble>("open_documentation_link");
    }

    /// Rows from maps with `cells` (a list of texts) and `id`.
    Q_INVOKABLE void set_rows(const QVariantList& rows) {
        m_area.set_inventory_rows(ui::gadget_rows<ui::GridRow>(rows));
    }
    /// Server choices from maps with `label`, `id` and `selected`.
    Q_INVOKABLE void set_host_choices(const QVariantList& rows) {
        m_area.set_inventory_host_choices(ui::gadget_rows<ui::InventoryChoice>(rows));
    }
    /// Relation rows from maps with `title` (the relation) and `detail` (its notes).
    Q_INVOKABLE void set_relations(const QVariantList& rows) {
        m_area.set_inventory_relation_rows(ui::gadget_rows<ui::InventoryDetailRow>(rows));
    }

  private:
    ui::InventoryAreaDouble& m_area;
    ui::PortsAreaDouble& m_ports;
};

} // namespace norva::test
