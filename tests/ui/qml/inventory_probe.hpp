#pragma once

#include "areas/clipboard_area_double.hpp"
#include "call_recorder.hpp"
#include "window/gadget_rows.hpp"

namespace norva::test {

/// The Inventory page's side of the shell, for its tests: once `record()` is called, the
/// callbacks the page invokes are recorded as [name, arguments...] (and do nothing else);
/// the setters fill the models QML cannot build.
class InventoryProbe : public CallRecorder {
    Q_OBJECT
  public:
    using CallRecorder::CallRecorder;

    Q_INVOKABLE void record() {
        if (!start_recording())
            return;
        using W = ui::AppWindowCallbacks;
        record_as("open_inventory_entry", &W::open_inventory_entry_requested);
        record_as("inventory_panel_reset", &W::inventory_panel_reset_requested);
        record_as("hide_inventory_entry", &W::hide_inventory_entry_requested);
        record_as("show_hosting_servers", &W::show_hosting_servers_requested);
        record_as("sort_column", &W::sort_column_requested);
        record_as("inventory_refresh", &W::inventory_refresh_requested);
        record_as("unlock_credentials", &W::unlock_credentials_requested);
        record_area_action<ui::ClipboardAreaDouble>("copy_secret");
        record_area_action<ui::ClipboardAreaDouble>("copy_text");
        record_as("open_service", &W::open_service_requested);
        record_as("save_inventory_entry", &W::save_inventory_entry_requested);
        record_area_action<ui::ClipboardAreaDouble>("open_documentation_link");
    }

    /// Rows from maps with `cells` (a list of texts) and `id`.
    Q_INVOKABLE void set_rows(const QVariantList& rows) {
        m_state.set_inventory_rows(ui::gadget_rows<ui::GridRow>(rows));
    }
    /// Server choices from maps with `label`, `id` and `selected`.
    Q_INVOKABLE void set_host_choices(const QVariantList& rows) {
        m_state.set_inventory_host_choices(ui::gadget_rows<ui::InventoryChoice>(rows));
    }
    /// Relation rows from maps with `title` (the relation) and `detail` (its notes).
    Q_INVOKABLE void set_relations(const QVariantList& rows) {
        m_state.set_inventory_detail_rows_b(ui::gadget_rows<ui::InventoryDetailRow>(rows));
    }
};

} // namespace norva::test
